// Broken copies of the first mine: each one lacks a collaborator a component needs (a field left out or
// given as null, an object deleted or renamed, a component taken off its object) or sets a value that
// would break the mine in play (a level number past the unlock, a clock that never runs out, a camera or
// a field with no size). Every one must be
// refused at load, naming the file, the object, the component and the field, and leave the engine able to
// load the intact mine and take its first tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/grid.hpp"
#include "tests/support/mine_card.hpp"
#include "tests/support/temp_content.hpp"

namespace {

using Json = nlohmann::json;

/// A component's field in the scene file.
struct Site {
    std::string object;
    std::string component;
    std::string field;
};

enum class Edit { DropField, NullField, SetField, DropObject, RenameObject, DropComponent };

/// One broken mine: the edit made to the real scene, and where and why its load must fail.
struct BrokenMine {
    std::string name;
    Edit edit;
    /// What the edit applies to: the object, its component (DropComponent, fields) and the field.
    Site target;
    Site failure;
    std::string reason;
    /// The value SetField gives the field.
    Json value = nullptr;
};

/// Failures name the case, not its bytes.
void PrintTo(const BrokenMine& c, std::ostream* os) {
    *os << c.name;
}

// Where the load names a broken collaborator: the object, the component and the field.
Site OfManager(const char* field) {
    return {"GameplayManager", "GameplayManager", field};
}
Site OfGrid(const char* field) {
    return {"Grid", "Grid", field};
}
Site OfCamera(const char* field) {
    return {"Main Camera", "CameraControll", field};
}

/// Every required field of the mine's components, each left out and given as null in turn.
std::vector<BrokenMine> FieldCases() {
    const std::vector<Site> required = {
        OfGrid("gameBounds"),
        OfGrid("diggable"),
        OfGrid("fow"),
        OfGrid("dirtBlock"),
        OfGrid("goldBlock"),
        OfGrid("stoneBlock"),
        OfGrid("fowBlock"),
        OfCamera("Bounds"),
        OfCamera("player"),
        {"CloudCatcher", "CloudCather", "cloudSpawner"},
        OfManager("playground"),
        OfManager("footsteps"),
        OfManager("ladder"),
        OfManager("emptyNotDiggable"),
        OfManager("player"),
        OfManager("grid"),
        OfManager("path"),
        OfManager("timeSlider"),
        OfManager("audioSource"),
        OfManager("canvas"),
        OfManager("ladderParent"),
        OfManager("footprintsParent"),
        {"MineCard", "MineCard", "gameplayManager"},
        {"MineCard", "MineCard", "title"},
        {"MineCard", "MineCard", "timeLabel"},
    };
    std::vector<BrokenMine> out;
    for (const Site& s : required) {
        out.push_back(
            {s.component + "_" + s.field + "_missing", Edit::DropField, s, s, "missing required field"});
        out.push_back(
            {s.component + "_" + s.field + "_null", Edit::NullField, s, s, "required field cannot be null"});
    }
    return out;
}

BrokenMine Deleted(const std::string& object, Site failure) {
    return {object + "_deleted", Edit::DropObject, {object}, failure, "no object named '" + object + "'"};
}
BrokenMine Renamed(const std::string& object, Site failure) {
    return {object + "_renamed", Edit::RenameObject, {object}, failure, "no object named '" + object + "'"};
}
BrokenMine Without(const std::string& object, const std::string& component, Site failure) {
    return {object + "_without_" + component,
            Edit::DropComponent,
            {object, component},
            failure,
            "object '" + object + "' has no component of the expected type"};
}

/// Collaborators gone from the scene itself; the load fails at the first reference that names them.
std::vector<BrokenMine> ObjectCases() {
    return {
        Deleted("Miner", OfCamera("player")),
        Without("Miner", "Player", OfCamera("player")),
        Deleted("Grid", OfManager("grid")),
        Without("Grid", "Grid", OfManager("grid")),
        Without("Grid", "Pathfinding", OfManager("path")),
        Without("TimeBar", "Slider", OfManager("timeSlider")),
        Without("GameplayManager", "AudioSource", OfManager("audioSource")),
        Renamed("Canvas", OfManager("canvas")),
        Renamed("Ladder", OfManager("ladderParent")),
        Renamed("Footprints", OfManager("footprintsParent")),
        Renamed("Diggable", OfGrid("diggable")),
        Renamed("FOW", OfGrid("fow")),
        Deleted("GameBounds", OfGrid("gameBounds")),
        Deleted("Playground", OfManager("playground")),
        Deleted("CameraBounds", OfCamera("Bounds")),
        Deleted("CloudSpawner", {"CloudCatcher", "CloudCather", "cloudSpawner"}),
    };
}

BrokenMine Set(const std::string& name, Site site, Json value, std::string reason, Site failure = {}) {
    Site at = failure.object.empty() ? site : failure;
    return {name, Edit::SetField, std::move(site), std::move(at), std::move(reason), std::move(value)};
}

/// Values each field's type takes but the mine cannot play with.
std::vector<BrokenMine> ValueCases() {
    const Site camera{"Main Camera", "Camera", "orthographicSize"};
    return {
        Set("nrPoziomu_largest_int", OfManager("nrPoziomu"), 2147483647,
            "nrPoziomu must be 1 to 9999 (got 2147483647)"),
        Set("nrPoziomu_zero", OfManager("nrPoziomu"), 0, "nrPoziomu must be 1 to 9999 (got 0)"),
        Set("nrPoziomu_negative", OfManager("nrPoziomu"), -5, "nrPoziomu must be 1 to 9999 (got -5)"),
        Set("czasPlanszaSek_negative", OfManager("czasPlanszaSek"), -1,
            "czasPlanszaSek must be 0 to 86400 (got -1)"),
        Set("orthographicSize_zero", camera, 0, "orthographicSize must be 0.5 to 10000 (got 0)"),
        Set("orthographicSize_negative", camera, -5.5, "orthographicSize must be 0.5 to 10000 (got -5.5)"),
        Set("GameBounds_without_size", {"GameBounds", "BoxCollider2D", "size"}, Json::array({0, 0}),
            "the bounds give a field of 0 x 0 cells; a mine has at least one cell each way",
            OfGrid("gameBounds")),
    };
}

std::vector<BrokenMine> AllCases() {
    std::vector<BrokenMine> all = FieldCases();
    for (auto* more : {&ObjectCases, &ValueCases})
        for (BrokenMine& c : more())
            all.push_back(std::move(c));
    return all;
}

/// The list holding the object named `name` (searched through the children), and its place in it.
std::pair<Json*, size_t> FindObject(Json& objects, const std::string& name) {
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].value("name", "") == name)
            return {&objects, i};
        if (objects[i].contains("children"))
            if (auto found = FindObject(objects[i]["children"], name); found.first)
                return found;
    }
    return {nullptr, 0};
}

/// Applies `c.edit` to the scene; false when its target is not in the scene.
bool Apply(Json& scene, const BrokenMine& c) {
    auto [list, at] = FindObject(scene["objects"], c.target.object);
    if (!list)
        return false;
    Json& object = (*list)[at];
    if (c.edit == Edit::DropObject) {
        list->erase(at);
        return true;
    }
    if (c.edit == Edit::RenameObject) {
        object["name"] = c.target.object + "Renamed";
        return true;
    }
    Json& components = object["components"];
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i]["type"] != c.target.component)
            continue;
        if (c.edit == Edit::DropComponent) {
            components.erase(i);
            return true;
        }
        if (!components[i].contains(c.target.field))
            return false;
        if (c.edit == Edit::SetField)
            components[i][c.target.field] = c.value;
        else if (c.edit == Edit::DropField)
            components[i].erase(c.target.field);
        else
            components[i][c.target.field] = nullptr;
        return true;
    }
    return false;
}

class BrokenMineScene : public ::testing::TestWithParam<BrokenMine> {
  protected:
    void SetUp() override {
        // The built content (templates, sprites, animations, generated sounds) with the mine to break.
        std::filesystem::copy(
            TARROWBY_BUILD_CONTENT_DIR, content.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        intact = Json::parse(std::ifstream(std::filesystem::path(content.path()) / "scenes/01_mine1.json"));
        engine::Engine::Options o;
        o.contentDir = content.path();
        o.dataDir = data.path();
        o.seed = 5;
        engine = std::make_unique<engine::Engine>(o);
        engine->AddModule(&input);
        game::PrefsManager::SetHelpDone(1);
    }
    void TearDown() override { engine.reset(); }

    testsupport::TempDir content;
    testsupport::TempDir data;
    Json intact;
    engine::InputModule input;
    std::unique_ptr<engine::Engine> engine;
};

TEST_P(BrokenMineScene, IsRefusedAtLoadNamingTheFileObjectComponentAndField) {
    const BrokenMine& c = GetParam();
    Json scene = intact;
    ASSERT_TRUE(Apply(scene, c)) << "the shipped mine no longer has what this case breaks";
    content.Write("scenes/01_mine1.json", scene.dump(1));

    testing::internal::CaptureStderr();
    const bool loaded = engine->LoadSceneNow("01_mine1");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(engine->activeScene(), nullptr);
    const std::string expected = "01_mine1.json: object '" + c.failure.object + "': component '" +
                                 c.failure.component + "': field '" + c.failure.field + "': " + c.reason;
    EXPECT_NE(err.find(expected), std::string::npos) << "expected: " << expected << "\n     got: " << err;

    // Nothing of the refused load lingers: the intact mine loads in the same engine and routes a tap.
    content.Write("scenes/01_mine1.json", intact.dump(1));
    ASSERT_TRUE(engine->LoadSceneNow("01_mine1"));
    engine->Frame(0.02f);
    ASSERT_TRUE(testsupport::TapAwayMineCard(*engine)) << "the mine opens with its card";
    ASSERT_NE(engine::Camera::main(), nullptr);
    engine::Vector3 px = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(3, 16, 0));
    engine::Input::InjectTap({px.x, px.y});
    engine->Frame(0.02f);
    const game::Grid* grid = engine->activeScene()->FindObjectOfType<game::Grid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->path.has_value()) << "the tap found no route";
    EXPECT_FALSE(grid->path->empty());
}

INSTANTIATE_TEST_SUITE_P(Mine1, BrokenMineScene, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<BrokenMine>& p) { return p.param.name; });

}  // namespace
