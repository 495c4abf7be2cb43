#include "game/pathfinding/pathfinding.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/state/saturating.hpp"

namespace game {

static_assert(IHeapItem<Node>);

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

int32_t Pathfinding::GetDistance(const Node& nodeA, const Node& nodeB) {
    int64_t dstX = std::llabs(static_cast<int64_t>(nodeA.gridX) - nodeB.gridX);
    int64_t dstY = std::llabs(static_cast<int64_t>(nodeA.gridY) - nodeB.gridY);
    if (dstX > dstY)
        return Saturating::Clamp(14 * dstY + 10 * (dstX - dstY));
    return Saturating::Clamp(14 * dstX + 10 * (dstY - dstX));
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
    openSet_.Reset(cells);
    if (closedStamp_.size() != static_cast<size_t>(cells))
        closedStamp_.assign(static_cast<size_t>(cells), 0);
    if (++search_ == 0) {  // the stamps wrapped: clear them once
        std::fill(closedStamp_.begin(), closedStamp_.end(), 0u);
        search_ = 1;
    }
    const uint32_t closed = search_;
    uint32_t* closedSet = closedStamp_.data();

    openSet_.Add(*startNode);
    std::array<Node*, 4> neighbours{};
    while (openSet_.Count() > 0) {
        Node& currentNode = openSet_.RemoveFirst();
        closedSet[g->IndexOf(currentNode)] = closed;
        if (&currentNode == targetNode) {
            RetracePath(*startNode, *targetNode);
            return true;
        }
        const int32_t count = g->GetNeighbours(currentNode, neighbours);
        for (int32_t i = 0; i < count; ++i) {
            Node& neighbour = *neighbours[static_cast<size_t>(i)];
            if (!neighbour.walkable || closedSet[g->IndexOf(neighbour)] == closed)
                continue;
            const int32_t newMovementCostToNeighbour = Saturating::Clamp(
                static_cast<int64_t>(currentNode.gCost) + GetDistance(currentNode, neighbour) +
                static_cast<int64_t>(neighbour.movementPenalty) * kPenaltyWeight);
            const bool inOpenSet = openSet_.Contains(neighbour);
            if (newMovementCostToNeighbour < neighbour.gCost || !inOpenSet) {
                neighbour.gCost = newMovementCostToNeighbour;
                neighbour.hCost = GetDistance(neighbour, *targetNode);
                neighbour.parent = &currentNode;
                if (inOpenSet)
                    openSet_.UpdateItem(neighbour);
                else
                    openSet_.Add(neighbour);
            }
        }
    }
    return false;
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
