// Scene and template files: references, layer masks, templates, and the errors for broken files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/prefab_ref.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// An element type with its own field table, so a list of records is read by the same mechanism as
// a component. A bad value inside one is reported by its index, as in 'penalties[0].mask'.
struct Penalty {
    LayerMask mask;
    int32_t penalty = 0;
    static void DeclareFields(FieldTable<Penalty>& t) {
        t.Field("mask", &Penalty::mask).Field("penalty", &Penalty::penalty);
    }
};

// Holds one field of each kind the tests feed through the loader: object, component and template
// references, a list of templates, a list of records, a mask, plain values and a colour.
class Wiring : public Behaviour {
  public:
    Ref<GameObject> target;
    Ref<BoxCollider2D> box;
    PrefabRef spawn;
    std::vector<PrefabRef> variants;
    std::vector<Penalty> penalties;
    LayerMask mask;
    float speed = 0;
    bool flag = false;
    std::string label;
    Color tint;
    static void DeclareFields(FieldTable<Wiring>& t) {
        // The names here are the JSON keys, used both for loading and for the dump. Only "speed"
        // passes true, which makes it required: leaving it out or giving null fails the load,
        // while a missing optional field such as "flag" does not.
        t.Field("target", &Wiring::target)
            .Field("box", &Wiring::box)
            .Field("spawn", &Wiring::spawn)
            .Field("variants", &Wiring::variants)
            .Field("penalties", &Wiring::penalties)
            .Field("mask", &Wiring::mask)
            .Field("speed", &Wiring::speed, true)
            .Field("flag", &Wiring::flag)
            .Field("label", &Wiring::label)
            .Field("tint", &Wiring::tint);
    }
};

// Gives each test its own content folder and engine, so no scene is active when a test starts. The
// content folder is filled before the engine is built on it.
struct LoaderFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        RegisterComponent<Wiring>("Wiring");
        testsupport::WriteLayers(dir);
        dir.Write("prefabs/Crate.json", R"({"name": "Crate", "layer": "Dirt", "tag": "Box",
            "components": [{"type": "BoxCollider2D", "size": [1, 1]}],
            "children": [{"name": "Lid", "position": [0, 0.5]}]})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 3;
        engine = std::make_unique<Engine>(o);
    }
    /// Loads a scene whose one object carries `component`; returns stderr.
    std::string LoadWith(const std::string& component, bool expectOk) {
        // Each call overwrites the same t.json, so a loop over cases relies on the loader reading
        // the file again on every load. Target carries a collider, so it can serve both object and
        // component references; Holder has only the component under test.
        dir.Write("scenes/t.json", R"({"objects": [
            {"name": "Target", "position": [1, 2], "components": [{"type": "BoxCollider2D", "size": [2, 3]}]},
            {"name": "Holder", "components": [)" +
                                       component + R"(]}]})");
        // GoogleTest allows one stderr capture at a time, so the capture is closed right after the
        // load, before the check that prints the text on a mismatch.
        testing::internal::CaptureStderr();
        bool ok = engine->LoadSceneNow("t");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, expectOk) << err;
        return err;
    }
};
}  // namespace

TEST_F(LoaderFixture, FieldsReferencesMasksAndTemplatesLoad) {
    LoadWith(R"({"type": "Wiring", "target": "Target", "box": "Target", "spawn": "Prefabs/Crate",
        "variants": ["Prefabs/Crate", "Prefabs/Crate"], "penalties": [{"mask": ["Stone"], "penalty": 3}],
        "mask": ["Dirt", "Ladder"], "speed": 0.5, "flag": true, "label": "Złoto", "tint": [1, 0.5, 0, 1]})",
             true);
    Scene& s = *engine->activeScene();
    auto* w = s.Find("Holder")->GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->target.get(), s.Find("Target"));
    // 2 is the width of Target's own collider (2 by 3), which shows that naming an object in a
    // component field finds the component on that object.
    EXPECT_EQ(w->box->size().x, 2.0f);
    // Layer names become bits: Dirt is layer 8 and Ladder layer 10, giving 256 + 1024 = 1280. An
    // object's own layer stays a plain index, so the crate below has 8, not 256.
    EXPECT_EQ(w->mask.value, (1u << 8) | (1u << 10));
    // Fatal on a wrong size, because the next lines index element 0.
    ASSERT_EQ(w->penalties.size(), 1u);
    EXPECT_EQ(w->penalties[0].mask.value, 1u << 9);
    EXPECT_EQ(w->penalties[0].penalty, 3);
    EXPECT_EQ(w->variants.size(), 2u);
    EXPECT_EQ(w->label, "Złoto");
    EXPECT_EQ(w->tint, (Color{1, 0.5f, 0, 1}));

    // The position is in world space even with a parent: Target stands at (1, 2), yet the crate
    // must end at (4, 5), not at (5, 7).
    GameObject* crate = s.Instantiate(w->spawn, Vector3(4, 5, 0), -90.0f, s.Find("Target"));
    EXPECT_EQ(crate->name, "Crate");
    EXPECT_EQ(crate->tag, "Box");
    EXPECT_EQ(crate->layer, 8);
    EXPECT_EQ(crate->transform().parent(), s.Find("Target"));
    EXPECT_TRUE(crate->transform().position() == Vector3(4, 5, 0));
    EXPECT_FLOAT_EQ(crate->transform().rotation(), -90.0f);
    ASSERT_EQ(crate->transform().childCount(), 1);
    // The lid sits 0.5 up in the crate's frame: a quarter turn clockwise puts it to the right.
    Vector3 lid = crate->transform().GetChild(0)->transform().position();
    // The offset (0, 0.5) turned by -90 degrees becomes (0.5, 0), and added to (4, 5) gives (4.5,
    // 5). The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(lid.x, 4.5f, 1e-5f);
    EXPECT_NEAR(lid.y, 5.0f, 1e-5f);

    // The dump uses the same field table.
    Json d = w->Type()->Dump(*w);
    // References and masks come back as names, not as pointers or bits, in the same form the scene
    // file uses.
    EXPECT_EQ(d["target"], "Target");
    EXPECT_EQ(d["mask"], Json::array({"Dirt", "Ladder"}));
    EXPECT_EQ(d["spawn"], "Prefabs/Crate");
    EXPECT_EQ(d["penalties"][0]["penalty"], 3);
}

TEST_F(LoaderFixture, BrokenFilesNameTheFileObjectAndFieldAndDoNotLoad) {
    struct Case {
        const char* component;
        const char* expect;
    };
    // Except where speed itself is tested, or the type is unknown, each case gives a valid speed
    // so that the missing required field cannot be the error reported instead.
    const Case cases[] = {
        {R"({"type": "Nope"})", "component 'Nope': unknown component type"},
        {R"({"type": "Wiring", "speed": 1, "sped": 1})", "field 'sped': unknown field"},
        {R"({"type": "Wiring", "speed": "fast"})", "field 'speed': expected a number, got a text"},
        {R"({"type": "Wiring", "speed": 1, "flag": 1})", "field 'flag': expected true or false"},
        {R"({"type": "Wiring", "speed": 1, "target": "Nobody"})", "field 'target': no object named 'Nobody'"},
        {R"({"type": "Wiring", "speed": 1, "box": "Holder"})",
         "field 'box': object 'Holder' has no component"},
        {R"({"type": "Wiring", "speed": 1, "mask": ["Lava"]})", "field 'mask': unknown layer 'Lava'"},
        {R"({"type": "Wiring", "speed": 1, "penalties": [{"mask": ["Lava"]}]})",
         "field 'penalties[0].mask': unknown layer"},
        {R"({"type": "Wiring", "speed": 1, "spawn": "Prefabs/Missing"})",
         "field 'spawn': template 'Prefabs/Missing'"},
        {R"({"type": "Wiring", "speed": 1, "spawn": "../../etc/passwd"})",
         "may not leave the content folder"},
        {R"({"type": "Wiring"})", "field 'speed': missing required field"},
        {R"({"type": "Wiring", "speed": null})", "field 'speed': required field cannot be null"},
    };
    for (const Case& c : cases) {
        std::string err = LoadWith(c.component, false);
        // The file and object must be named whichever field is at fault; the case's own text is
        // matched as a substring, so it may stop before the end of the message.
        EXPECT_NE(err.find("t.json: object 'Holder'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "expected: " << c.expect << "\n got: " << err;
        // No earlier load succeeded in this test, so null here means that a failed load leaves no
        // half-built scene active.
        EXPECT_EQ(engine->activeScene(), nullptr);
    }

    dir.Write("scenes/bad.json", "{\"objects\": [ {\"name\": \"X\",, } ]}");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->LoadSceneNow("bad"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.json: not valid JSON"), std::string::npos) << err;
    EXPECT_NE(err.find("line 1"), std::string::npos) << err;

    // The layer belongs to the object itself, so the message goes from object to field with no
    // component between them.
    dir.Write("scenes/badlayer.json", R"({"objects": [{"name": "X", "layer": "Lava"}]})");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->LoadSceneNow("badlayer"));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("object 'X': field 'layer': unknown layer 'Lava'"), std::string::npos) << err;

    // A broken template fails the scene that uses it, naming the template's file.
    dir.Write("prefabs/Broken.json",
              R"({"name": "B", "components": [{"type": "BoxCollider2D", "size": 3}]})");
    // The scene's own JSON is valid here; the load fails because the template gives size as a
    // single number where the other files give a pair.
    err = LoadWith(R"({"type": "Wiring", "speed": 1, "spawn": "Prefabs/Broken"})", false);
    EXPECT_NE(err.find("Broken.json: object 'B': component 'BoxCollider2D': field 'size'"), std::string::npos)
        << err;
}
