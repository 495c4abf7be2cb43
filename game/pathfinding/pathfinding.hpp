#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/vector.hpp"
#include "game/pathfinding/open_set.hpp"
#include "game/world/grid.hpp"
#include "game/world/node.hpp"

namespace game {

/// A* over the mine grid, side steps only. Entering a cell costs 10 plus 20 times its movement penalty;
/// the estimate is GetDistance. Publishes the cheapest route in Grid::path, or leaves it untouched when
/// there is none. Lives on the same object as its Grid.
class Pathfinding : public engine::Behaviour, private OwedNodeValues {
  public:
    /// The Grid on this object, found when the component wakes.
    engine::Ref<Grid> grid;

    ~Pathfinding() override;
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
    /// The search over the codes from the start to the target, with the open set ordered by `Key`. True
    /// when the target was reached.
    template <class Key>
    bool Search(Grid& g, OpenSet<Key>& openSet, const Key& key, int32_t startG, int32_t startH);
    /// Builds the route from the links the search left and stores it in Grid::path.
    void RetracePath(Node& startNode, Node& endNode);
    /// Gives the nodes the last search reached their costs, links and slots, as it left them.
    void WriteInto(Grid& g) override;
    // A grid cell's position in the search's arrays, and back.
    int32_t Padded(int32_t cell) const;
    int32_t Unpadded(int32_t at) const;
    // What the last search left at one position it reached: the estimate, the slot in the open set,
    // the position it was reached from.
    int32_t HCostOf(int32_t at) const;
    int32_t SlotOf(int32_t at) const;
    int32_t ReachedFrom(int32_t at) const;

    // Storage reused from one search to the next; each search starts from an empty open set and an
    // empty closed set, exactly as with fresh ones. Both hold the grid's cells column by column, as the
    // nodes do, inside a border of closed cells one cell wide.
    std::vector<uint8_t> codes_;   // each cell's state, the side it was reached from and its penalty
    std::vector<int32_t> gCosts_;  // the cost of the best route found to each reached cell
    // The open set: keys packed with the position into one word where the costs allow, else wide.
    OpenSet<PackedKey> packedOpen_;
    OpenSet<WideKey> wideOpen_;
    // The last search: the grid's rows and the arrays' (two more), the neighbours' offsets, which open
    // set it used, its ends and the start's own estimate.
    int32_t rows_ = 0;
    int32_t stride_ = 0;
    // How far each side neighbour lies in the arrays, in the grid's order: left, below, above, right.
    std::array<int32_t, 4> sideOffset_{};
    bool usedWide_ = false;
    int32_t start_ = 0;
    int32_t target_ = 0;
    int32_t startH_ = 0;
};

}  // namespace game
