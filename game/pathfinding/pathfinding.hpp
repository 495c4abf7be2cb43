#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"
#include "game/pathfinding/heap.hpp"
#include "game/pathfinding/search_step.hpp"
#include "game/world/grid.hpp"
#include "game/world/node.hpp"

namespace game {

/// A* over the mine grid, side steps only. Entering a cell costs 10 plus 20 times its movement penalty;
/// the estimate is GetDistance. Publishes the cheapest route in Grid::path, or leaves it untouched when
/// there is none. Lives on the same object as its Grid.
class Pathfinding : public engine::Behaviour {
  public:
    /// The Grid on this object, found when the component wakes.
    engine::Ref<Grid> grid;

    void Awake() override;

    /// Searches from the cell at `startPosition` to the cell at `targetPosition` and, on success,
    /// replaces Grid::path with the route (first step first, target last, start cell left out; an empty
    /// route when both are the same cell). Points off the grid or an unreachable target leave the path
    /// as it was. The start cell is expanded whether or not it is walkable, and no node's costs are
    /// reset first. True when a route (possibly empty) was published.
    bool FindPath(engine::Vector2 startPosition, engine::Vector2 targetPosition);

    /// Step distance between two cells: 14 per diagonal-equivalent and 10 per straight step.
    static int32_t GetDistance(const Node& nodeA, const Node& nodeB);

    static void DeclareFields(engine::FieldTable<Pathfinding>& t);

  private:
    void RetracePath(Node& startNode, Node& endNode);
    /// Gives the nodes the search reached their costs, links and slots, as the search left them.
    void WriteBackReached(Grid& g, int32_t startCell);

    // Storage reused from one search to the next; each search starts from an empty open set and an
    // empty closed set, exactly as with fresh ones. The steps are indexed like the grid's nodes.
    Heap<SearchStep> openSet_;
    std::vector<SearchStep> steps_;
    std::vector<uint8_t> states_;   // where each cell stands in the running search
    std::vector<int32_t> parents_;  // the cell each reached one was reached from
    std::vector<int32_t> reached_;  // the cells reached, in the order reached
};

}  // namespace game
