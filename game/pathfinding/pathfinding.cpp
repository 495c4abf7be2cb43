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

static_assert(IHeapItem<Node> && KeyedHeapItem<SearchStep>);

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
    // 14 per step along the shorter side and 10 for the rest: 10 * longer + 4 * shorter.
    return Saturating::Clamp(10 * std::max(dstX, dstY) + 4 * std::min(dstX, dstY));
}
// A side step: the distance between neighbours.
constexpr int64_t kSideStep = 10;
// Where a cell stands in the running search; the last two may not be entered.
constexpr uint8_t kUnseen = 0, kOpen = 1, kClosed = 2, kWall = 3;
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

    const int32_t columns = g->columns(), rows = g->rows();
    const int32_t cells = g->MaxSize();
    openSet_.Reset(cells);
    steps_.resize(static_cast<size_t>(cells));
    states_.resize(static_cast<size_t>(cells));
    parents_.resize(static_cast<size_t>(cells));
    SearchStep* steps = steps_.data();
    uint8_t* states = states_.data();
    int32_t* parents = parents_.data();
    const int32_t* penalties = g->movementPenalties().data();
    // A cell that may not be entered is closed from the start: one look at a neighbour's state says
    // whether to go on.
    {
        const uint8_t* walkable = g->walkableCells().data();
        for (int32_t i = 0; i < cells; ++i)
            states[i] = walkable[i] ? kUnseen : kWall;
    }
    reached_.clear();

    // The start goes in with the costs its node has, whatever they are.
    const auto startCell = static_cast<int32_t>(g->IndexOf(*startNode));
    const auto targetCell = static_cast<int32_t>(g->IndexOf(*targetNode));
    SearchStep& start = steps[startCell];
    start.gCost = startNode->gCost;
    start.hCost = startNode->hCost;
    states[startCell] = kOpen;
    openSet_.Add(start);
    reached_.push_back(startCell);
    const int32_t targetX = targetNode->gridX, targetY = targetNode->gridY;

    while (openSet_.Count() > 0) {
        SearchStep& current = openSet_.RemoveFirst();
        const auto cell = static_cast<int32_t>(&current - steps);
        states[cell] = kClosed;
        if (cell == targetCell) {
            WriteBackReached(*g, startCell);
            RetracePath(*startNode, *targetNode);
            return true;
        }
        const int32_t x = cell / rows, y = cell - x * rows;
        const int32_t gCost = current.gCost;
        // One neighbour that may be entered: reached, or reached more cheaply.
        auto visit = [&](int32_t next, int32_t nextX, int32_t nextY) {
            const uint8_t state = states[next];
            SearchStep& step = steps[next];
            const int32_t newMovementCostToNeighbour =
                Saturating::Clamp(static_cast<int64_t>(gCost) + kSideStep +
                                  static_cast<int64_t>(penalties[next]) * kPenaltyWeight);
            if (state == kOpen) {
                if (newMovementCostToNeighbour < step.gCost) {
                    step.gCost = newMovementCostToNeighbour;
                    parents[next] = cell;
                    openSet_.UpdateItem(step);  // the estimate stays: the same target
                }
                return;
            }
            step.gCost = newMovementCostToNeighbour;
            step.hCost = Distance(nextX, nextY, targetX, targetY);
            parents[next] = cell;
            states[next] = kOpen;
            openSet_.Add(step);
            reached_.push_back(next);
        };
        // The side neighbours in the grid's order: left, below, above, right. One off the grid stands in
        // for the current cell, which is closed. Which of them may be entered is read for all four
        // before any is visited (a visit changes only its own cell), so that the loop runs over those
        // alone.
        const int32_t side[4] = {x > 0 ? cell - rows : cell, y > 0 ? cell - 1 : cell,
                                 y + 1 < rows ? cell + 1 : cell, x + 1 < columns ? cell + rows : cell};
        const int32_t sideX[4] = {x - 1, x, x, x + 1}, sideY[4] = {y, y - 1, y + 1, y};
        unsigned enterable = 0;
        for (unsigned k = 0; k < 4; ++k)
            enterable |= static_cast<unsigned>(states[side[k]] < kClosed) << k;
        while (enterable != 0) {
            const auto k = static_cast<unsigned>(std::countr_zero(enterable));
            enterable &= enterable - 1;
            visit(side[k], sideX[k], sideY[k]);
        }
    }
    WriteBackReached(*g, startCell);
    return false;
}

void Pathfinding::WriteBackReached(Grid& g, int32_t startCell) {
    Node* nodes = &g.NodeAtIndex(0);
    const SearchStep* steps = steps_.data();
    const int32_t* parents = parents_.data();
    auto write = [&](int32_t cell) {
        const SearchStep& step = steps[cell];
        Node& node = nodes[cell];
        node.gCost = step.gCost;
        node.hCost = step.hCost;
        if (cell != startCell)  // the start keeps the link it had
            node.parent = &nodes[parents[cell]];
        node.SetHeapIndex(step.HeapIndex());
    };
    if (reached_.size() > steps_.size() / 8) {
        // Much of the field: in the nodes' own order, front to back.
        const uint8_t* states = states_.data();
        const auto cells = static_cast<int32_t>(steps_.size());
        for (int32_t cell = 0; cell < cells; ++cell)
            if (states[cell] == kOpen || states[cell] == kClosed)
                write(cell);
    } else {
        for (int32_t cell : reached_)
            write(cell);
    }
    g.NoteSearched(reached_);
}

void Pathfinding::RetracePath(Node& startNode, Node& endNode) {
    std::vector<Node> route;
    // A route never has more steps than the grid has cells; the bound only guards a broken parent chain.
    const size_t limit = static_cast<size_t>(grid->MaxSize());
    for (Node* currentNode = &endNode; currentNode && currentNode != &startNode && route.size() < limit;
         currentNode = currentNode->parent) {
        route.push_back(*currentNode);
        route.back().parent = nullptr;  // copies: their links would point into a grid that gets replaced
    }
    std::reverse(route.begin(), route.end());
    grid->path = std::move(route);
}

}  // namespace game
