#include "game/pathfinding/pathfinding.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/state/saturating.hpp"

namespace game {

namespace {
// Cost of entering a cell: one step plus this much per point of its penalty.
constexpr int64_t kPenaltyWeight = 20;
}  // namespace

void Pathfinding::DeclareFields(engine::FieldTable<Pathfinding>& t) {
    t.ReadOnly<engine::Ref<Grid>>("grid", [](const Pathfinding& p) { return p.grid; });
}

void Pathfinding::Awake() {
    grid = engine::Ref<Grid>(GetComponent<Grid>());
    if (!grid)
        engine::Log::Error("Pathfinding on '" + gameObject()->name + "' has no Grid beside it");
}

namespace {
/// Step distance between cells (ax, ay) and (bx, by), as GetDistance.
int32_t Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int64_t dstX = std::llabs(static_cast<int64_t>(ax) - bx);
    const int64_t dstY = std::llabs(static_cast<int64_t>(ay) - by);
    // 14 per step along the shorter side and 10 for the rest: 10 * longer + 4 * shorter, which is
    // 7 * (the sum) + 3 * (the difference). Written so, it needs no branch on which side is longer.
    return Saturating::Clamp(7 * (dstX + dstY) + 3 * std::llabs(dstX - dstY));
}
// A side step: the distance between neighbours.
constexpr int64_t kSideStep = 10;

// Each cell's code in a running search, one byte: where it stands (the low two bits), the side of the
// cell it was reached from (the next two, as an index into the four sides), and its penalty (the high
// four). A penalty of 0 .. 14 is held in the byte; any other is read from the grid.
constexpr uint8_t kStateBits = 0x03, kSideBits = 0x0C, kPenaltyBits = 0xF0;
constexpr int kSideShift = 2, kPenaltyShift = 4;
constexpr uint8_t kWidePenalty = 15;
// Where a cell stands; the last two may not be entered.
constexpr uint8_t kUnseen = 0, kOpen = 1, kClosed = 2, kWall = 3;

uint8_t CodeOf(bool walkable, int32_t penalty) {
    if (!walkable)
        return kWall;
    const uint8_t held =
        penalty >= 0 && penalty < kWidePenalty ? static_cast<uint8_t>(penalty) : kWidePenalty;
    return static_cast<uint8_t>(held << kPenaltyShift);
}
}  // namespace

int32_t Pathfinding::GetDistance(const Node& nodeA, const Node& nodeB) {
    return Distance(nodeA.gridX, nodeA.gridY, nodeB.gridX, nodeB.gridY);
}

bool Pathfinding::FindPath(engine::Vector2 startPosition, engine::Vector2 targetPosition) {
    Grid* g = grid.get();
    if (!g)
        return false;
    Node* startNode = g->NodeFromWorldPoint(startPosition);
    Node* targetNode = g->NodeFromWorldPoint(targetPosition);
    if (!startNode || !targetNode)
        return false;

    const int32_t cells = g->MaxSize();
    codes_.resize(static_cast<size_t>(cells));
    gCosts_.resize(static_cast<size_t>(cells));
    // A cell that may not be entered is closed from the start: one look at a neighbour's code says
    // whether to go on, and what entering it costs.
    bool penaltiesBelowZero = false;
    {
        const uint8_t* walkable = g->walkableCells().data();
        const int32_t* penalties = g->movementPenalties().data();
        uint8_t* codes = codes_.data();
        for (int32_t i = 0; i < cells; ++i) {
            codes[i] = CodeOf(walkable[i] != 0, penalties[i]);
            penaltiesBelowZero |= walkable[i] != 0 && penalties[i] < 0;
        }
    }
    reached_.clear();

    const auto startCell = static_cast<int32_t>(g->IndexOf(*startNode));
    const auto targetCell = static_cast<int32_t>(g->IndexOf(*targetNode));
    // The packed open set serves when no cost can fall below the start's, and every key fits a word:
    // no estimate exceeds the grid's own diagonal.
    const int32_t longestH = Distance(0, 0, g->columns() - 1, g->rows() - 1);
    usedWide_ = !(PackedKey::Fits(cells, longestH) && !penaltiesBelowZero && startNode->gCost >= 0 &&
                  startNode->hCost >= 0 && startNode->hCost <= longestH);
    startCell_ = startCell;
    targetCell_ = targetCell;
    startH_ = startNode->hCost;
    const bool found =
        usedWide_ ? Search(*g, wideOpen_, WideKey{}, *startNode, startCell, targetCell)
                  : Search(*g, packedOpen_, PackedKey(cells, longestH), *startNode, startCell, targetCell);
    if (found)
        RetracePath(*startNode, *targetNode);
    // The nodes reached get their values when somebody looks at them; on a tap nobody does before the
    // next tap's CreateGrid makes them new again.
    g->Owe(this);
    return found;
}

template <class Key>
bool Pathfinding::Search(Grid& g, OpenSet<Key>& openSet, const Key& key, const Node& startNode,
                         int32_t startCell, int32_t targetCell) {
    const int32_t columns = g.columns(), rows = g.rows();
    uint8_t* codes = codes_.data();
    int32_t* gCosts = gCosts_.data();
    const int32_t* penalties = g.movementPenalties().data();
    const int32_t targetX = targetCell / rows, targetY = targetCell - targetX * rows;

    // The start goes in with the costs its node has, whatever they are, walkable or not.
    openSet.Reset(key, g.MaxSize());
    gCosts[startCell] = startNode.gCost;
    codes[startCell] = static_cast<uint8_t>((codes[startCell] & ~kStateBits) | kOpen);
    openSet.Add(key.Make(startNode.gCost, startNode.hCost, startCell));
    reached_.push_back(startCell);

    while (openSet.Count() > 0) {
        const int32_t cell = openSet.RemoveFirst();
        codes[cell] = static_cast<uint8_t>((codes[cell] & ~kStateBits) | kClosed);
        if (cell == targetCell)
            return true;
        const int32_t x = cell / rows, y = cell - x * rows;
        const int32_t gCost = gCosts[cell];
        // The side neighbours in the grid's order: left, below, above, right. One off the grid stands in
        // for the current cell, which is closed.
        const int32_t side[4] = {x > 0 ? cell - rows : cell, y > 0 ? cell - 1 : cell,
                                 y + 1 < rows ? cell + 1 : cell, x + 1 < columns ? cell + rows : cell};
        const int32_t sideX[4] = {x - 1, x, x, x + 1}, sideY[4] = {y, y - 1, y + 1, y};
        // Which of them may be entered is read for all four before any is visited (a visit changes only
        // its own cell), so that the loop runs over those alone.
        uint8_t sideCode[4];
        unsigned enterable = 0;
        for (unsigned k = 0; k < 4; ++k) {
            sideCode[k] = codes[side[k]];
            enterable |= static_cast<unsigned>((sideCode[k] & kStateBits) < kClosed) << k;
        }
        while (enterable != 0) {
            const auto k = static_cast<unsigned>(std::countr_zero(enterable));
            enterable &= enterable - 1;
            const int32_t next = side[k];
            const uint8_t code = sideCode[k];
            const uint8_t held = code >> kPenaltyShift;
            const int64_t penalty = held != kWidePenalty ? held : penalties[next];
            const int32_t newMovementCostToNeighbour =
                Saturating::Clamp(static_cast<int64_t>(gCost) + kSideStep + penalty * kPenaltyWeight);
            const auto reachedFrom = static_cast<uint8_t>(k << kSideShift);
            if ((code & kStateBits) == kOpen) {
                if (newMovementCostToNeighbour < gCosts[next]) {
                    gCosts[next] = newMovementCostToNeighbour;
                    codes[next] = static_cast<uint8_t>((code & ~kSideBits) | reachedFrom);
                    // The estimate stays: the same target.
                    openSet.Lift(key.Make(newMovementCostToNeighbour,
                                          Distance(sideX[k], sideY[k], targetX, targetY), next));
                }
                continue;
            }
            gCosts[next] = newMovementCostToNeighbour;
            codes[next] = static_cast<uint8_t>((code & kPenaltyBits) | reachedFrom | kOpen);
            openSet.Add(
                key.Make(newMovementCostToNeighbour, Distance(sideX[k], sideY[k], targetX, targetY), next));
            reached_.push_back(next);
        }
    }
    return false;
}

int32_t Pathfinding::HCostOf(int32_t cell, int32_t rows) const {
    if (cell == startCell_)
        return startH_;  // the start keeps the estimate it came with
    const int32_t x = cell / rows, targetX = targetCell_ / rows;
    return Distance(x, cell - x * rows, targetX, targetCell_ - targetX * rows);
}

int32_t Pathfinding::SlotOf(int32_t cell) const {
    return usedWide_ ? wideOpen_.SlotOf(cell) : packedOpen_.SlotOf(cell);
}

int32_t Pathfinding::ReachedFrom(int32_t cell, int32_t rows) const {
    // The cell each side leads to, from the one that took it: left, below, above, right.
    const int32_t sideStep[4] = {-rows, -1, 1, rows};
    return cell - sideStep[(codes_[static_cast<size_t>(cell)] & kSideBits) >> kSideShift];
}

void Pathfinding::WriteInto(Grid& g) {
    Node* nodes = g.UnsettledNodes();
    const uint8_t* codes = codes_.data();
    const int32_t* gCosts = gCosts_.data();
    const int32_t rows = g.rows();
    auto write = [&](int32_t cell) {
        Node& node = nodes[cell];
        node.gCost = gCosts[cell];
        node.hCost = HCostOf(cell, rows);
        if (cell != startCell_)  // the start keeps the link it had
            node.parent = &nodes[ReachedFrom(cell, rows)];
        node.SetHeapIndex(SlotOf(cell));
    };
    if (reached_.size() > codes_.size() / 8) {
        // Much of the field: in the nodes' own order, front to back.
        const auto cells = static_cast<int32_t>(codes_.size());
        for (int32_t cell = 0; cell < cells; ++cell) {
            const uint8_t state = codes[cell] & kStateBits;
            if (state == kOpen || state == kClosed)
                write(cell);
        }
    } else {
        for (int32_t cell : reached_)
            write(cell);
    }
    g.NoteSearched(reached_);
}

Pathfinding::~Pathfinding() {
    // Values still owed are written while this search's arrays still hold them.
    if (Grid* g = grid.get())
        g->Settle();
}

void Pathfinding::RetracePath(Node& startNode, Node& endNode) {
    Grid& g = *grid;
    const Node* nodes = g.UnsettledNodes();
    const int32_t rows = g.rows();
    const auto startCell = static_cast<int32_t>(g.IndexOf(startNode));
    std::vector<Node> route;
    // A route never has more steps than the grid has cells; the bound only guards a broken chain.
    const size_t limit = static_cast<size_t>(g.MaxSize());
    for (auto cell = static_cast<int32_t>(g.IndexOf(endNode)); cell != startCell && route.size() < limit;
         cell = ReachedFrom(cell, rows)) {
        // A copy of the node as the search leaves it, its link cleared: links would point into a grid
        // that gets replaced.
        Node step = nodes[cell];
        step.gCost = gCosts_[static_cast<size_t>(cell)];
        step.hCost = HCostOf(cell, rows);
        step.parent = nullptr;
        step.SetHeapIndex(SlotOf(cell));
        route.push_back(step);
    }
    std::reverse(route.begin(), route.end());
    g.path = std::move(route);
}

}  // namespace game
