// Content files that once crashed the loader or ran it out of memory or stack: each now fails the load
// with a message naming the file (and the object and field where there is one). Templates inside
// templates, which one of them broke, build.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/content_error.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {

/// A component with whole-number fields of two widths.
class Tally : public Behaviour {
  public:
    // Holds the whole-number cases: 1e20 fits no integer field, 18446744073709551615 would turn
    // into -1 if it were simply cut to 32 signed bits, and 2.5 is not whole.
    int32_t count = 0;
    // One byte wide, so 256 is the first value past its range and would wrap to 0 if it were
    // stored unchecked.
    uint8_t small = 0;
    static void DeclareFields(FieldTable<Tally>& t) {
        t.Field("count", &Tally::count).Field("small", &Tally::small);
    }
};

/// A file of the case's content folder; no text makes a folder in the file's place.
struct File {
    // Relative to the content folder. An entry for layers.json takes the place of the table that
    // WriteFiles puts there first.
    std::string path;
    // Optional because an empty text and no text differ: "" writes a file of 0 bytes
    // (EmptySpriteFile), while nullopt makes a folder (SceneFileIsAFolder).
    std::optional<std::string> text;
};

// A row of content that must be refused. WriteFiles lays out its files, LoadError fetches the
// message, and the test searches that message for the parts in `says`.
struct BadContent {
    // Ends up as the last part of the test's name, so gtest needs it to be unique and made of
    // letters and digits, without spaces.
    const char* name;
    std::vector<File> files;
    /// Every one of these must appear in the message.
    std::vector<std::string> says;
};

/// `depth` objects each holding the next in its children.
std::string NestedChildren(int depth) {
    // Built front to back in one pass: wrapping the string 20,000 times copied gigabytes at every start
    // of the test program (the case table is built when the tests register).
    const std::string open = R"({"name": "N", "children": [)";
    std::string node;
    // The text is depth - 1 openings, the leaf, then depth - 1 closings, so the leaf counts as the
    // last level. Depth 3 gives two N objects around Leaf, closed by "]}]}"; depth 1 gives the
    // leaf alone.
    for (int i = 0; i < depth - 1; ++i)
        node += open;
    node += R"({"name": "Leaf"})";
    for (int i = 0; i < depth - 1; ++i)
        node += "]}";
    return node;
}

// `objects` is the inside of a JSON array, with commas between objects when there are several. An
// empty string gives a scene without objects, which is enough for the layer-table cases because
// they fail before a scene is loaded.
std::string SceneOf(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// The default component of ObjectA, so the position, rotation and scale cases run on an object
// that carries a collider.
const char* const kBox = R"({"type": "BoxCollider2D", "size": [1, 1]})";
// A complete picture. SpriteFileCutShort keeps its first 90 characters, which end in the middle of
// the rect element, so the closing svg tag is missing.
const char* const kRockSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#808080"/><circle cx="4" cy="4" r="2" fill="#404040"/></svg>)";
// Refers to the sprite by its bare name; the cases put the matching file at sprites/rock.svg.
const char* const kRockSprite = R"({"type": "SpriteRenderer", "sprite": "rock", "size": [1, 1]})";

/// A picture of one path of `segments` line segments.
std::string PathOf(int segments) {
    // The points stay within the 8 by 8 picture: i = 1 goes to (1, 3), i = 2 to (2, 6) and i = 3
    // to (3, 1), as 9 wraps to 1. Each segment adds 5 characters, so 5000 of them come to about
    // 25,000 bytes. That is under the 65536-byte limit for the file, which leaves the path limit
    // as the one that refuses it.
    std::string d = "M0 0";
    for (int i = 0; i < segments; ++i)
        d += " L" + std::to_string(i % 8) + " " + std::to_string((i * 3) % 8);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><path d=")" + d +
           R"(" fill="#000"/></svg>)";
}

/// An object named A carrying `components` and the header keys `header` (JSON, with a trailing comma).
std::string ObjectA(const std::string& header, const std::string& components = kBox) {
    // The header lands directly before the "components" key, hence its trailing comma; an empty
    // header is fine too. `components` is the inside of the array, so it may hold one component or
    // several with commas between them.
    return SceneOf(R"({"name": "A", )" + header + R"( "components": [)" + components + "]}");
}

/// A chain of `n` templates, each holding the next.
std::vector<File> TemplateChain(int n) {
    // The scene refers to T0 alone and the rest is reached through it. The chain therefore has n
    // templates, T0 to T(n-1), and needs n of at least 1, or T0 has no file.
    std::vector<File> files{{"scenes/t.json", SceneOf(R"({"prefab": "Prefabs/T0"})")}};
    for (int i = 0; i < n; ++i) {
        // The last template gets no children, which ends the chain. With n = 2, T0 holds a
        // reference to Prefabs/T1 and T1 is just a name.
        std::string children =
            i + 1 < n ? R"(, "children": [{"prefab": "Prefabs/T)" + std::to_string(i + 1) + R"("}])" : "";
        files.push_back({"prefabs/T" + std::to_string(i) + ".json",
                         R"({"name": "T)" + std::to_string(i) + "\"" + children + "}"});
    }
    return files;
}

// The rows sit close to the rule they test, so that another check does not answer first. Both bad
// colours are seven characters long, like "#rrggbb", which leaves the digits as the fault. 1e39 is
// past the largest float (about 3.4e38), while 3e38 and 1e20 still fit a float and must be refused
// by the engine's own limits. TemplatesNestingObjectsTooDeep puts 100 levels from a template under
// one object of the scene, so depth has to be counted across files: 1 + 100 is over 100.
std::vector<BadContent> Cases() {
    // Some expected numbers are worked out from the input. The oversized sprite is 5 + 70000 + 6 =
    // 70011 bytes, and the long text is 1 << 20 = 1048576 bytes. In the scaled-parents case each
    // scale is under the 1000000 limit, but 900000 * 900000 = 8.1e11 stretches a box one unit wide
    // far past 100000000, so the check must use the combined scale. In the chain of 20, T0 to T15
    // are the sixteen allowed levels and T16 is the first one too many.
    return {
        {"NullTemplate",
         {{"scenes/t.json", SceneOf(R"({"prefab": null})")}},
         {"t.json: field 'prefab': expected a template path such as \"Prefabs/Ladder\", got null"}},
        {"ExponentOverflowInTheScene",
         {{"scenes/t.json", SceneOf(R"({"name": "A", "position": [1e400, 0, 0]})")}},
         {"t.json: not valid JSON", "number overflow parsing '1e400'"}},
        {"ExponentOverflowInATemplate",
         {{"scenes/t.json", SceneOf(R"({"prefab": "Prefabs/Crate"})")},
          {"prefabs/Crate.json", R"({"name": "Crate", "scale": [1, -1e999, 1]})"}},
         {"t.json: field 'prefab': template 'Prefabs/Crate' cannot be used", "Crate.json: not valid JSON",
          "number overflow"}},
        {"ExponentOverflowInTheLayers",
         {{"layers.json", R"({"layers": ["Default", 1e400]})"}, {"scenes/t.json", SceneOf("")}},
         {"layers.json: not valid JSON", "number overflow"}},
        {"PositionTooLargeForAFloatOnACollider",
         {{"scenes/t.json", ObjectA(R"("position": [1e39, 0, 0],)")}},
         {"t.json: object 'A': field 'position': value 1e+39 out of range (at most 1000000 either way)"}},
        {"PositionPastTheLargestCoordinate",
         {{"scenes/t.json", ObjectA(R"("position": [0, -2000000],)")}},
         {"object 'A': field 'position': value -2000000 out of range"}},
        {"RotationTooLargeForAFloat",
         {{"scenes/t.json", ObjectA(R"("rotation": 1e39,)")}},
         {"object 'A': field 'rotation': number out of range (too large for a float)"}},
        {"RotationPastTheLargestAngle",
         {{"scenes/t.json", ObjectA(R"("rotation": 1e30,)")}},
         {"object 'A': field 'rotation': rotation out of range (at most 1000000 degrees either way)"}},
        {"HugeScale",
         {{"scenes/t.json", ObjectA(R"("scale": [1e7, 1, 1],)")}},
         {"object 'A': field 'scale': value 10000000.0 out of range"}},
        {"HugeBoxSize",
         {{"scenes/t.json", ObjectA("", R"({"type": "BoxCollider2D", "size": [1e39, 1]})")}},
         {"object 'A': component 'BoxCollider2D': field 'size': value 1e+39 out of range"}},
        {"HugeBoxOffset",
         {{"scenes/t.json",
           ObjectA("", R"({"type": "BoxCollider2D", "size": [1, 1], "offset": [0, 3e38]})")}},
         {"object 'A': component 'BoxCollider2D': field 'offset': value 3e+38 out of range"}},
        {"CircleRadiusTooLargeForAFloat",
         {{"scenes/t.json", ObjectA("", R"({"type": "CircleCollider2D", "radius": 1e39})")}},
         {"object 'A': component 'CircleCollider2D': field 'radius': number out of range"}},
        {"CircleRadiusPastWhatPhysicsHolds",
         {{"scenes/t.json", ObjectA("", R"({"type": "CircleCollider2D", "radius": 1e20})")}},
         {"object 'A': component 'CircleCollider2D': field 'radius': the collider's world box",
          "reaches past 100000000"}},
        {"ScaledParentsCarryAColliderPastWhatPhysicsHolds",
         {{"scenes/t.json", SceneOf(R"({"name": "Outer", "scale": [900000, 900000, 1], "children": [
              {"name": "Inner", "scale": [900000, 1, 1], "children": [
                {"name": "C", "position": [1, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]}]})")}},
         {"object 'C': component 'BoxCollider2D': field 'size': the collider's world box"}},
        {"ChildrenNestedTwentyThousandDeep",
         {{"scenes/t.json", SceneOf(NestedChildren(20000))}},
         {"t.json: object 'N': field 'children': objects nested more than 100 deep"}},
        {"TemplatesNestingObjectsTooDeep",
         {{"scenes/t.json", SceneOf(R"({"name": "Top", "children": [{"prefab": "Prefabs/Tower"}]})")},
          {"prefabs/Tower.json", NestedChildren(100)}},
         {"Tower.json: object 'N': field 'children': objects nested more than 100 deep"}},
        {"SceneFileIsAFolder", {{"scenes/t.json", std::nullopt}}, {"scenes/t.json: is a folder, not a file"}},
        {"TemplateFileIsAFolder",
         {{"scenes/t.json", SceneOf(R"({"prefab": "Prefabs/Marker"})")},
          {"prefabs/Marker.json", std::nullopt}},
         {"template 'Prefabs/Marker' cannot be used", "prefabs/Marker.json: is a folder, not a file"}},
        {"SpriteFileIsAFolder",
         {{"sprites/rock.svg", std::nullopt},
          {"scenes/t.json", ObjectA("", R"({"type": "SpriteRenderer", "sprite": "rock"})")}},
         {"object 'A': component 'SpriteRenderer': field 'sprite': no sprite 'rock'"}},
        {"EmptySpriteFile",
         {{"sprites/rock.svg", ""}, {"scenes/t.json", ObjectA("", kRockSprite)}},
         {"object 'A': component 'SpriteRenderer': field 'sprite': sprite 'rock' cannot be drawn",
          "sprites/rock.svg: the file is empty (0 bytes)"}},
        {"SpriteFileCutShort",
         {{"sprites/rock.svg", std::string(kRockSvg).substr(0, 90)},
          {"scenes/t.json", ObjectA("", kRockSprite)}},
         {"field 'sprite'", "sprites/rock.svg: the file is cut short (it does not end with </svg>)"}},
        {"SpriteFileNotAPicture",
         {{"sprites/rock.svg", "rock"}, {"scenes/t.json", ObjectA("", kRockSprite)}},
         {"sprites/rock.svg: not an SVG picture"}},
        {"SpritePathTooComplex",
         {{"sprites/rock.svg", PathOf(5000)}, {"scenes/t.json", ObjectA("", kRockSprite)}},
         {"sprites/rock.svg: the picture's paths hold", "more than the 2000 a sprite may hold"}},
        {"SpriteFileTooLarge",
         {{"sprites/rock.svg", "<svg>" + std::string(70000, ' ') + "</svg>"},
          {"scenes/t.json", ObjectA("", kRockSprite)}},
         {"sprites/rock.svg: the file is 70011 bytes, more than the 65536 a sprite may hold"}},
        {"SpriteSizeFillingGigabytes",
         {{"sprites/rock.svg", kRockSvg},
          {"scenes/t.json",
           ObjectA("", R"({"type": "SpriteRenderer", "sprite": "rock", "size": [2000, 2000]})")}},
         {"object 'A': component 'SpriteRenderer': field 'size': size must be at most 1000 world units"}},
        {"CameraZoomedToAPoint",
         {{"scenes/t.json", ObjectA("", R"({"type": "Camera", "orthographicSize": 0.0001})")}},
         {"object 'A': component 'Camera': field 'orthographicSize': orthographicSize must be 0.5 to 10000 "
          "(got 0.0001)"}},
        {"CanvasReferenceOfAMillionthOfAPixel",
         {{"scenes/t.json",
           ObjectA("", R"({"type": "Canvas", "referenceResolution": [0.000001, 0.000001]})")}},
         {"component 'Canvas': field 'referenceResolution': referenceResolution must be 64 to 16384"}},
        {"TextOfAMegabyte",
         {{"scenes/t.json",
           ObjectA("", R"({"type": "Text", "text": ")" + std::string(1 << 20, 'x') + R"("})")}},
         {"component 'Text': field 'text': text is 1048576 bytes, more than the 4096 a text may hold"}},
        {"LayerTableIsAFolder",
         {{"layers.json", std::nullopt}, {"scenes/t.json", SceneOf("")}},
         {"layers.json: is a folder, not a file"}},
        {"TemplateCycle",
         {{"scenes/t.json", SceneOf(R"({"prefab": "Prefabs/Ping"})")},
          {"prefabs/Ping.json", R"({"name": "Ping", "children": [{"prefab": "Prefabs/Pong"}]})"},
          {"prefabs/Pong.json", R"({"name": "Pong", "children": [{"prefab": "Prefabs/Ping"}]})"}},
         {"Ping.json: the template contains itself"}},
        {"TemplatesNestedTooDeep", TemplateChain(20), {"T16.json: templates nested more than 16 deep"}},
        {"WholeNumberWrittenAsAHugeFraction",
         {{"scenes/t.json", ObjectA("", R"({"type": "Tally", "count": 1e20})")}},
         {"component 'Tally': field 'count': number out of range (-2147483648 to 2147483647)"}},
        {"WholeNumberPastTheLargestSigned",
         {{"scenes/t.json", ObjectA("", R"({"type": "Tally", "count": 18446744073709551615})")}},
         {"field 'count': number out of range (-2147483648 to 2147483647)"}},
        {"WholeNumberPastASmallField",
         {{"scenes/t.json", ObjectA("", R"({"type": "Tally", "small": 256})")}},
         {"field 'small': number out of range (0 to 255)"}},
        {"ColourWithSignsForDigits",
         {{"scenes/t.json", ObjectA("", R"({"type": "SpriteRenderer", "color": "#+f+f+f"})")}},
         {"component 'SpriteRenderer': field 'color': expected a colour \"#rrggbb\""}},
        {"ColourWithASpaceForADigit",
         {{"scenes/t.json", ObjectA("", R"({"type": "SpriteRenderer", "color": "#12 456"})")}},
         {"field 'color': expected a colour \"#rrggbb\""}},
        {"WholeNumberWithAFraction",
         {{"scenes/t.json", ObjectA("", R"({"type": "Tally", "count": 2.5})")}},
         {"field 'count': expected a whole number, got a fractional number"}},
    };
}

/// A content folder with the test layers and the files of a case.
void WriteFiles(const testsupport::TempDir& dir, const std::vector<File>& files) {
    // Comes first so that a case's own layers.json, or a folder of that name, replaces the
    // standard table instead of being overwritten by it.
    testsupport::WriteLayers(dir);
    for (const File& f : files) {
        std::filesystem::path p = std::filesystem::path(dir.path()) / f.path;
        // Clears what an earlier call or WriteLayers left at this path; create_directories would
        // fail on a regular file of the same name. Removing a path that does not exist is no
        // error, but a folder with something in it would throw.
        std::filesystem::remove(p);
        // The folder branch also creates missing parents, such as sprites for sprites/rock.svg.
        if (f.text)
            dir.Write(f.path, *f.text);
        else
            std::filesystem::create_directories(p);
    }
}

/// Starts an engine on `dir` and loads scene "t"; the loader's message, or nullopt when it loaded.
std::optional<std::string> LoadError(const testsupport::TempDir& dir, std::unique_ptr<Engine>& engine) {
    // Callers must have written the content before this point, as the engine reads the layer table
    // while it is being built.
    Engine::Options o;
    o.contentDir = dir.path();
    o.seed = 1;
    try {
        // A throw happens before the assignment, so `engine` keeps its old value, which is null in
        // the parameterised test. On a second call the new engine is built while the previous one
        // still exists, and the previous one goes when the assignment is done.
        engine = std::make_unique<Engine>(o);
    } catch (const ContentError& e) {
        // The layer table is read when the engine starts; an engine refused there is not left current.
        EXPECT_FALSE(RunContext::Exists());
        return std::string(e.what());
    }
    // A scene that cannot be loaded is reported on stderr with a false result, not by an
    // exception, so the message has to be captured. The capture covers the load alone.
    testing::internal::CaptureStderr();
    bool ok = engine->LoadSceneNow("t");
    // Fetched before the result is looked at, because this call also ends the capture. gtest
    // allows one stderr capture at a time, so returning early with it open would break the next
    // one.
    std::string err = testing::internal::GetCapturedStderr();
    if (ok)
        return std::nullopt;
    // May be an empty string if the load failed silently. That still counts as a failure here, and
    // the search for the expected parts then reports it.
    return err;
}

class BadContentFiles : public ::testing::TestWithParam<BadContent> {
  protected:
    // Runs before each case, so Tally is registered many times over. The registry accepts the same
    // type under the same name again and keeps its first entry.
    void SetUp() override { RegisterComponent<Tally>("Tally"); }
};

TEST_P(BadContentFiles, FailTheLoadNamingTheFileAndField) {
    // Declared before the engine so that it is destroyed after it: the content folder outlasts the
    // engine that reads from it.
    testsupport::TempDir dir;
    WriteFiles(dir, GetParam().files);
    std::unique_ptr<Engine> engine;
    std::optional<std::string> err = LoadError(dir, engine);
    // Must be an ASSERT, since the loop below dereferences `err`.
    ASSERT_TRUE(err.has_value()) << "loaded";
    // Each part is checked on its own, so one run lists all the missing parts along with the full
    // message.
    for (const std::string& part : GetParam().says)
        EXPECT_NE(err->find(part), std::string::npos) << "expected: " << part << "\n got: " << *err;
    // The engine is null when the layer table was refused at the start. In the other cases it
    // runs, and a refused load must not leave a half-built scene active.
    if (engine) {
        EXPECT_EQ(engine->activeScene(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContentFiles, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadContent>& i) {
                             // Without this the cases would be numbered. With it a test reads
                             // Cases/BadContentFiles.FailTheLoadNamingTheFileAndField/NullTemplate.
                             return std::string(i.param.name);
                         });

// Content that must load, as a counterpart to the table above. The folder is declared before the
// engine and so is removed after it.
struct NestedTemplates : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    // Writes the files but starts no engine, so a test can still replace the scene before it calls
    // LoadError. Each Dirt1 holds two markers: one inside the plain object Cap, and one directly
    // below the block, renamed Side.
    void SetUp() override {
        // A block with a marker of its own, the shape content wants: a template among a template's children.
        WriteFiles(dir, {{"prefabs/Marker.json", R"({"name": "Marker", "layer": "Stone",
                              "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})"},
                         {"prefabs/Dirt1.json", R"({"name": "Dirt1", "layer": "Dirt",
                              "components": [{"type": "BoxCollider2D", "size": [1, 1]}],
                              "children": [{"name": "Cap", "children": [{"prefab": "Prefabs/Marker", "position": [0, 1]}]},
                                           {"prefab": "Prefabs/Marker", "name": "Side", "position": [1, 0]}]})"},
                         {"scenes/t.json", SceneOf(R"({"name": "Field", "children": [
                              {"prefab": "Prefabs/Dirt1", "position": [2, 0]},
                              {"prefab": "Prefabs/Dirt1", "name": "Second", "position": [5, 0]}]})")}});
    }
};

TEST_F(NestedTemplates, BuildInScenesAndCopies) {
    std::optional<std::string> err = LoadError(dir, engine);
    // The streamed *err is evaluated only when the assertion fails, which is when there is a
    // message to show.
    ASSERT_FALSE(err.has_value()) << *err;
    Scene& s = *engine->activeScene();
    // Used for blocks from the scene file and for one made at run time, which must come out alike.
    // A failing ASSERT in here leaves the lambda, not the test, so the other blocks are still
    // checked.
    auto check = [](GameObject* block, Vector3 at) {
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->transform().position() == at);
        ASSERT_EQ(block->transform().childCount(), 2);
        GameObject* cap = block->transform().GetChild(0);
        GameObject* side = block->transform().GetChild(1);
        EXPECT_EQ(cap->name, "Cap");
        ASSERT_EQ(cap->transform().childCount(), 1);
        GameObject* top = cap->transform().GetChild(0);
        EXPECT_EQ(top->name, "Marker");
        // The marker keeps the layer of its own template, Stone, although the block around it is
        // on Dirt.
        EXPECT_EQ(top->layer, 9);
        // Cap has no offset of its own, so the marker stands one unit above the block: for the
        // block at (2, 0, 0) that is (2, 1, 0).
        EXPECT_TRUE(top->transform().position() == at + Vector3(0, 1, 0));
        // A name given beside the template reference wins over the template's own name, Marker.
        EXPECT_EQ(side->name, "Side");
        EXPECT_TRUE(side->transform().position() == at + Vector3(1, 0, 0));
        EXPECT_NE(side->GetComponent<BoxCollider2D>(), nullptr);
    };
    // The scene's other block is renamed Second, so this name fits one object until the
    // Instantiate call below adds another.
    check(s.Find("Dirt1"), Vector3(2, 0, 0));
    check(s.Find("Second"), Vector3(5, 0, 0));
    check(s.Instantiate("Prefabs/Dirt1", Vector3(-3, 4, 0)), Vector3(-3, 4, 0));
    // One Field, plus three blocks of four objects each (the block, Cap, its Marker and Side),
    // makes 13.
    EXPECT_EQ(s.AllObjects().size(), 1u + 4u * 3u);
}

TEST_F(NestedTemplates, NestObjectsUpToTheLimit) {
    // Replaces the scene from SetUp. A depth of 100 is 99 N objects and the leaf, exactly the
    // limit.
    dir.Write("scenes/t.json", SceneOf(NestedChildren(100)));
    std::optional<std::string> err = LoadError(dir, engine);
    ASSERT_FALSE(err.has_value()) << *err;
    EXPECT_EQ(engine->activeScene()->objectCount(), 100u);

    // Sixteen templates deep is allowed.
    WriteFiles(dir, TemplateChain(16));
    // Starts a second engine on the changed folder, which takes the place of the first in
    // `engine`.
    err = LoadError(dir, engine);
    ASSERT_FALSE(err.has_value()) << *err;
    // The last of the sixteen templates, T0 to T15; finding it shows that the whole chain was
    // built.
    EXPECT_NE(engine->activeScene()->Find("T15"), nullptr);
}

/// Links in the content folder: followed while they stay inside it, refused where they lead out.
TEST(ContentLinks, StayInsideTheContentFolder) {
    // A second folder beside the content folder. Its files are well formed, so a refusal can come
    // from their place alone and not from their contents.
    testsupport::TempDir outside;
    outside.Write("Crate.json", R"({"name": "Crate"})");
    outside.Write("rock.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>)");
    struct Case {
        const char* what;
        // Where the link is made, relative to the content folder.
        const char* link;
        // A relative target is resolved from the folder of the link, so Box.json means
        // prefabs/Box.json. It is a std::string because the outside paths are put together at run
        // time.
        std::string target;
        const char* scene;
        const char* says;  ///< nullptr: it loads
    } cases[] = {
        {"template inside", "prefabs/Crate.json", "Box.json", R"({"prefab": "Prefabs/Crate"})", nullptr},
        {"template outside", "prefabs/Crate.json", outside.path() + "/Crate.json",
         R"({"prefab": "Prefabs/Crate"})",
         "template 'Prefabs/Crate' cannot be used: 'prefabs/Crate.json': content paths may not leave the "
         "content "
         "folder"},
        {"sprite outside", "sprites/rock.svg", outside.path() + "/rock.svg",
         R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "rock"}]})",
         "field 'sprite': no sprite 'rock'"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        WriteFiles(dir, {{"prefabs/Box.json", R"({"name": "Crate"})"}, {"scenes/t.json", SceneOf(c.scene)}});
        // create_symlink does not make missing folders, and nothing has made sprites by this
        // point.
        std::filesystem::create_directories(std::filesystem::path(dir.path() + "/" + c.link).parent_path());
        // The target comes first and the link second.
        std::filesystem::create_symlink(c.target, dir.path() + "/" + c.link);
        std::unique_ptr<Engine> engine;
        std::optional<std::string> err = LoadError(dir, engine);
        if (!c.says) {
            EXPECT_FALSE(err.has_value()) << c.what << ": " << *err;
            continue;
        }
        // Leaves the whole test, so the cases after a failing one are not run.
        ASSERT_TRUE(err.has_value()) << c.what << ": loaded";
        // The two outside links are reported differently: the template error states the rule about
        // leaving the folder, while the sprite counts as not found.
        EXPECT_NE(err->find(c.says), std::string::npos) << c.what << ": " << *err;
    }
}

}  // namespace
