#pragma once
// Small mines for tests and benchmarks: a temp content folder holding the real layers and block
// templates, plus scene files written per case.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/scene.hpp"
#include "engine/runtime/engine.hpp"
#include "game/world/block.hpp"
#include "game/world/grid.hpp"
#include "tests/support/temp_content.hpp"

namespace minetest {

/// The shipped content (layers and templates) as the build copied it.
inline std::string RealContentDir() {
    return TARROWBY_BUILD_CONTENT_DIR;
}

/// Copies the real layer table, templates, sprites and animations into `dir` (the templates name
/// sprites and animations, which must exist for them to load); scenes and sounds stay behind.
inline void CopyRealContent(const testsupport::TempDir& dir) {
    namespace fs = std::filesystem;
    fs::path from(RealContentDir()), to(dir.path());
    fs::copy_file(from / "layers.json", to / "layers.json", fs::copy_options::overwrite_existing);
    for (const char* folder : {"prefabs", "sprites", "animations"})
        if (fs::is_directory(from / folder))
            fs::copy(from / folder, to / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

/// What a test mine holds besides the standard objects.
struct MineLayout {
    int width = 4;
    int height = 10;
    /// Object descriptions (JSON, comma-separated) placed under "Diggable" beforehand.
    std::string placedBlocks;
    /// Further top-level object descriptions (JSON, comma-separated).
    std::string extraObjects;
    /// The Grid's unwalkableMask as a JSON list.
    std::string unwalkableMask = R"(["Border", "Marker"])";
};

/// A mine scene like the shipped one: bounds covering width x height cells with cell (0, 0) at the
/// origin, "Diggable", "FOW" and the Grid with the real templates and penalties.
inline std::string MineSceneJson(const MineLayout& layout) {
    std::ostringstream s;
    s << R"({"objects": [
  {"name": "GameBounds", "layer": "Ignore Raycast", "position": [)"
      << (layout.width - 1) / 2.0 << ", " << (layout.height - 1) / 2.0 << R"(, 0],
   "components": [{"type": "BoxCollider2D", "size": [)"
      << layout.width << ", " << layout.height << R"(]}]},
  {"name": "Diggable", "children": [)"
      << layout.placedBlocks << R"(]},
  {"name": "FOW"},
  {"name": "Grid", "components": [
    {"type": "Grid", "unwalkableMask": )"
      << layout.unwalkableMask << R"(, "gameBounds": "GameBounds", "diggable": "Diggable", "fow": "FOW",
     "nodeRadius": 0.5,
     "walkableRegions": [{"terrainMask": ["Dirt"], "terrainPenalty": 1},
                         {"terrainMask": ["Gold"], "terrainPenalty": 2},
                         {"terrainMask": ["Stone"], "terrainPenalty": 3}],
     "dirtBlock": ["Prefabs/Dirt1", "Prefabs/Dirt2", "Prefabs/Dirt3"],
     "goldBlock": ["Prefabs/Gold1", "Prefabs/Gold2", "Prefabs/Gold3"],
     "stoneBlock": ["Prefabs/Stone1", "Prefabs/Stone2", "Prefabs/Stone3"],
     "fowBlock": "Prefabs/FowBlock"},
    {"type": "Pathfinding"}]})"
      << (layout.extraObjects.empty() ? "" : ",\n  " + layout.extraObjects) << "\n]}\n";
    return s.str();
}

/// A cell's integer coordinates from an object's world position.
inline std::pair<int, int> CellOf(const engine::GameObject& go) {
    engine::Vector3 p = go.transform().position();
    return {engine::Mathf::RoundToInt(p.x), engine::Mathf::RoundToInt(p.y)};
}

/// Objects by the cell they stand in. Looking up an empty cell adds nothing.
class CellMap {
  public:
    using Cell = std::pair<int, int>;
    using Objects = std::vector<engine::GameObject*>;
    void Add(Cell c, engine::GameObject* go) { cells_[c].push_back(go); }
    /// The objects in cell (x, y), none when empty.
    const Objects& at(int x, int y) const {
        static const Objects none;
        auto it = cells_.find({x, y});
        return it == cells_.end() ? none : it->second;
    }
    bool empty() const { return cells_.empty(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  private:
    std::map<Cell, Objects> cells_;
};

/// The children of a named object, by cell.
inline CellMap ChildrenByCell(engine::Scene& scene, const char* parent) {
    CellMap out;
    engine::GameObject* root = scene.Find(parent);
    if (!root)
        return out;
    for (engine::GameObject* child : root->transform().children())
        out.Add(CellOf(*child), child);
    return out;
}

/// An engine over a content folder with one mine scene loaded and built (one frame run).
struct LoadedMine {
    std::unique_ptr<engine::Engine> engine;
    game::Grid* grid = nullptr;

    /// `beforeStart` runs once the scene is loaded, before its first frame (to set up the run state).
    LoadedMine(const std::string& contentDir, const std::string& scene, uint64_t seed,
               const std::function<void()>& beforeStart = {}) {
        engine::Engine::Options o;
        o.contentDir = contentDir;
        o.seed = seed;
        engine = std::make_unique<engine::Engine>(o);
        if (!engine->LoadSceneNow(scene))
            return;
        if (beforeStart)
            beforeStart();
        engine->Frame(0.02f);  // Start: the grid builds the mine
        grid = engine->activeScene()->FindObjectOfType<game::Grid>();
    }
    engine::Scene& scene() const { return *engine->activeScene(); }
};

}  // namespace minetest
