#include "game/pathfinding/pathfinding.hpp"

#include <algorithm>
#include <array>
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
// Where a cell stands, when it is not 0 (not reached yet); the last two may not be entered.
constexpr uint8_t kOpen = 1, kClosed = 2, kWall = 3;

/// 1 when a cell with this code may be entered: unseen, or open and maybe reached more cheaply.
unsigned Enterable(uint8_t code) {
    return (code & kStateBits) < kClosed ? 1u : 0u;
}

/// The code of a cell that may be entered, unseen.
uint8_t CodeOfPenalty(int32_t penalty) {
    // Below zero reads as a large unsigned number: read from the grid, as a large one is.
    const auto held = std::min(static_cast<uint32_t>(penalty), static_cast<uint32_t>(kWidePenalty));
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

    // The search's own arrays hold the field with a closed border all round, so that every cell it
    // expands has four neighbours in them and none needs a look at the edges.
    const int32_t columns = g->columns(), rows = g->rows();
    rows_ = rows;
    stride_ = rows + 2;
    sideOffset_ = {-stride_, -1, 1, stride_};
    const int32_t positions = (columns + 2) * stride_;
    codes_.resize(static_cast<size_t>(positions));
    gCosts_.resize(static_cast<size_t>(positions));
    // A cell that may not be entered is closed from the start: one look at a neighbour's code says
    // whether to go on, and what entering it costs.
    bool penaltiesBelowZero = false;
    {
        const uint8_t* walkable = g->walkableCells().data();
        const int32_t* penalties = g->movementPenalties().data();
        uint8_t* codes = codes_.data();
        std::fill(codes, codes + stride_, kWall);
        std::fill(codes + static_cast<ptrdiff_t>(columns + 1) * stride_, codes + positions, kWall);
        for (int32_t x = 0; x < columns; ++x) {
            uint8_t* column = codes + static_cast<ptrdiff_t>(x + 1) * stride_;
            const int32_t first = x * rows;
            column[0] = kWall;
            column[rows + 1] = kWall;
            for (int32_t y = 0; y < rows; ++y) {
                const int32_t penalty = penalties[first + y];
                const bool open = walkable[first + y] != 0;
                column[y + 1] = open ? CodeOfPenalty(penalty) : kWall;
                penaltiesBelowZero |= open && penalty < 0;
            }
        }
    }

    start_ = Padded(static_cast<int32_t>(g->IndexOf(*startNode)));
    target_ = Padded(static_cast<int32_t>(g->IndexOf(*targetNode)));
    startH_ = startNode->hCost;
    // The packed open set serves when no cost can fall below the start's, and every key fits a word:
    // no estimate exceeds the grid's own diagonal.
    const int32_t longestH = Distance(0, 0, columns - 1, rows - 1);
    usedWide_ = !(PackedKey::Fits(positions, longestH) && !penaltiesBelowZero && startNode->gCost >= 0 &&
                  startNode->hCost >= 0 && startNode->hCost <= longestH);
    const bool found = usedWide_ ? Search(*g, wideOpen_, WideKey{}, startNode->gCost, startNode->hCost)
                                 : Search(*g, packedOpen_, PackedKey(positions, longestH), startNode->gCost,
                                          startNode->hCost);
    if (found)
        RetracePath(*startNode, *targetNode);
    // The nodes reached get their values when somebody looks at them; on a tap nobody does before the
    // next tap's CreateGrid makes them new again.
    g->Owe(this);
    return found;
}

template <class Key>
bool Pathfinding::Search(Grid& g, OpenSet<Key>& openSet, const Key& key, int32_t startG, int32_t startH) {
    uint8_t* codes = codes_.data();
    int32_t* gCosts = gCosts_.data();
    const int32_t* penalties = g.movementPenalties().data();
    const int32_t stride = stride_, target = target_;
    const int32_t targetX = target / stride, targetY = target - targetX * stride;
    const std::array<int32_t, 4> sideOffset = sideOffset_;
    constexpr int32_t kSideX[4] = {-1, 0, 0, 1}, kSideY[4] = {0, -1, 1, 0};

    // The start goes in with the costs its node has, whatever they are, walkable or not.
    openSet.Reset(key, static_cast<int32_t>(codes_.size()));
    gCosts[start_] = startG;
    codes[start_] = static_cast<uint8_t>((codes[start_] & ~kStateBits) | kOpen);
    openSet.Add(key.Make(startG, startH, start_));

    while (openSet.Count() > 0) {
        const int32_t cell = openSet.RemoveFirst();
        codes[cell] = static_cast<uint8_t>((codes[cell] & ~kStateBits) | kClosed);
        if (cell == target)
            return true;
        const int32_t x = cell / stride, y = cell - x * stride;
        const int32_t gCost = gCosts[cell];
        // Which neighbours may be entered is read for all four before any is visited (a visit changes
        // only its own cell), so that the loop runs over those alone.
        const uint8_t sideCode[4] = {codes[cell - stride], codes[cell - 1], codes[cell + 1],
                                     codes[cell + stride]};
        unsigned enterable = Enterable(sideCode[0]) | Enterable(sideCode[1]) << 1 |
                             Enterable(sideCode[2]) << 2 | Enterable(sideCode[3]) << 3;
        while (enterable != 0) {
            const auto k = static_cast<unsigned>(std::countr_zero(enterable));
            enterable &= enterable - 1;
            const int32_t next = cell + sideOffset[k];
            const uint8_t code = sideCode[k];
            const uint8_t held = code >> kPenaltyShift;
            const int64_t penalty = held != kWidePenalty ? held : penalties[Unpadded(next)];
            const int32_t newMovementCostToNeighbour =
                Saturating::Clamp(static_cast<int64_t>(gCost) + kSideStep + penalty * kPenaltyWeight);
            const auto reachedFrom = static_cast<uint8_t>(k << kSideShift);
            if ((code & kStateBits) == kOpen) {
                if (newMovementCostToNeighbour < gCosts[next]) {
                    gCosts[next] = newMovementCostToNeighbour;
                    codes[next] = static_cast<uint8_t>((code & ~kSideBits) | reachedFrom);
                    // The estimate stays: the same target.
                    openSet.Lift(key.Make(newMovementCostToNeighbour,
                                          Distance(x + kSideX[k], y + kSideY[k], targetX, targetY), next));
                }
                continue;
            }
            gCosts[next] = newMovementCostToNeighbour;
            codes[next] = static_cast<uint8_t>((code & kPenaltyBits) | reachedFrom | kOpen);
            openSet.Add(key.Make(newMovementCostToNeighbour,
                                 Distance(x + kSideX[k], y + kSideY[k], targetX, targetY), next));
        }
    }
    return false;
}

int32_t Pathfinding::Padded(int32_t cell) const {
    const int32_t x = cell / rows_;
    return (x + 1) * stride_ + (cell - x * rows_) + 1;
}

int32_t Pathfinding::Unpadded(int32_t at) const {
    const int32_t x = at / stride_;
    return (x - 1) * rows_ + (at - x * stride_) - 1;
}

int32_t Pathfinding::HCostOf(int32_t at) const {
    if (at == start_)
        return startH_;  // the start keeps the estimate it came with
    const int32_t x = at / stride_, targetX = target_ / stride_;
    return Distance(x, at - x * stride_, targetX, target_ - targetX * stride_);
}

int32_t Pathfinding::SlotOf(int32_t at) const {
    return usedWide_ ? wideOpen_.SlotOf(at) : packedOpen_.SlotOf(at);
}

int32_t Pathfinding::ReachedFrom(int32_t at) const {
    return at - sideOffset_[(codes_[static_cast<size_t>(at)] & kSideBits) >> kSideShift];
}

void Pathfinding::WriteInto(Grid& g) {
    Node* nodes = g.UnsettledNodes();
    const uint8_t* codes = codes_.data();
    const int32_t* gCosts = gCosts_.data();
    std::vector<int32_t> reached;
    const auto positions = static_cast<int32_t>(codes_.size());
    for (int32_t at = 0; at < positions; ++at) {
        const uint8_t state = codes[at] & kStateBits;
        if (state != kOpen && state != kClosed)
            continue;
        const int32_t cell = Unpadded(at);
        Node& node = nodes[cell];
        node.gCost = gCosts[at];
        node.hCost = HCostOf(at);
        if (at != start_)  // the start keeps the link it had
            node.parent = &nodes[Unpadded(ReachedFrom(at))];
        node.SetHeapIndex(SlotOf(at));
        reached.push_back(cell);
    }
    g.NoteSearched(reached);
}

Pathfinding::~Pathfinding() {
    // Values still owed are written while this search's arrays still hold them.
    if (Grid* g = grid.get())
        g->Settle();
}

void Pathfinding::RetracePath(Node& startNode, Node& endNode) {
    Grid& g = *grid;
    const Node* nodes = g.UnsettledNodes();
    std::vector<Node> route;
    // A route never has more steps than the grid has cells; the bound only guards a broken chain.
    const size_t limit = static_cast<size_t>(g.MaxSize());
    const auto start = Padded(static_cast<int32_t>(g.IndexOf(startNode)));
    for (int32_t at = Padded(static_cast<int32_t>(g.IndexOf(endNode))); at != start && route.size() < limit;
         at = ReachedFrom(at)) {
        // A copy of the node as the search leaves it, its link cleared: links would point into a grid
        // that gets replaced.
        Node step = nodes[Unpadded(at)];
        step.gCost = gCosts_[static_cast<size_t>(at)];
        step.hCost = HCostOf(at);
        step.parent = nullptr;
        step.SetHeapIndex(SlotOf(at));
        route.push_back(step);
    }
    std::reverse(route.begin(), route.end());
    g.path = std::move(route);
}

}  // namespace game
