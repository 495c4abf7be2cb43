// The "grid" and "path" keys of the automation dump: the walkability grid as the last CreateGrid built
// it, and the current route as cells. Both are null when the scene has no Grid (and "path" also before
// the first successful search).
#include "game/world/grid_dump.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/dump_hooks.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "game/world/grid.hpp"

namespace game {
namespace {
Grid* SceneGrid(engine::RunContext& run) {
    engine::Scene* scene = run.activeScene();
    return scene ? scene->FindObjectOfType<Grid>() : nullptr;
}

nlohmann::json DumpGrid(engine::RunContext& run) {
    Grid* grid = SceneGrid(run);
    if (!grid)
        return nullptr;
    nlohmann::json walkable = nlohmann::json::array();
    nlohmann::json penalty = nlohmann::json::array();
    for (int32_t x = 0; x < grid->gridSizeX; ++x) {
        nlohmann::json w = nlohmann::json::array(), p = nlohmann::json::array();
        for (int32_t y = 0; y < grid->gridSizeY; ++y) {
            // Before the first CreateGrid there are no nodes yet: the cells read as not walkable.
            bool built = grid->Contains(x, y);
            w.push_back(built && grid->NodeAt(x, y).walkable);
            p.push_back(built ? grid->NodeAt(x, y).movementPenalty : 0);
        }
        walkable.push_back(std::move(w));
        penalty.push_back(std::move(p));
    }
    return {{"sizeX", grid->gridSizeX},
            {"sizeY", grid->gridSizeY},
            {"walkable", std::move(walkable)},
            {"movementPenalty", std::move(penalty)}};
}

nlohmann::json DumpPath(engine::RunContext& run) {
    Grid* grid = SceneGrid(run);
    if (!grid || !grid->path)
        return nullptr;
    nlohmann::json cells = nlohmann::json::array();
    for (const Node& node : *grid->path)
        cells.push_back({node.gridX, node.gridY});
    return cells;
}

}  // namespace

void RegisterGridDumpHooks() {
    engine::DumpHooks::Add("grid", DumpGrid);
    engine::DumpHooks::Add("path", DumpPath);
}

}  // namespace game
