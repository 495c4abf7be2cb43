/*
 * Runs Dijkstra's search from the miner's cell when a planner is constructed; the queries
 * afterwards only read its result. The constructor fills time, energy, ladders and predecessor for
 * each cell it reaches, in parallel arrays that share one index, and RouteTo follows the
 * predecessors back. The view is held by reference, so it must outlive the planner.
 */
#include "game/autoplay/route_planner.hpp"

#include <algorithm>
#include <queue>

namespace game {

// Only the row is checked here, so x must lie inside the field. A wall or an open cell below does
// not count as firm.
bool RoutePlanner::FirmUnder(int32_t x, int32_t y) const {
    if (y - 1 < 0)
        return true;  // the field stands on a row of ground of its own
    MineView::Kind k = view_.At(x, y - 1).kind;
    return k == MineView::Kind::Block || k == MineView::Kind::Fog;
}

RoutePlanner::RoutePlanner(const MineView& view, const Means& means,
                           const std::set<std::pair<size_t, size_t>>& refused)
    : view_(view) {
    const size_t n = static_cast<size_t>(view.width()) * static_cast<size_t>(view.height());
    seconds_.assign(n, kFar);
    energy_.assign(n, 0);
    laddersUsed_.assign(n, 0);
    from_.assign(n, -1);
    // With the miner outside the field every cell keeps kFar, so Reaches is false everywhere and
    // each route is empty.
    if (!view.Inside(view.minerX(), view.minerY()))
        return;
    using Entry = std::pair<float, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    size_t start = Index(view.minerX(), view.minerY());
    seconds_[start] = 0.0f;
    open.push({0.0f, start});
    const int32_t h = view.height();
    while (!open.empty()) {
        auto [t, at] = open.top();
        open.pop();
        // A cell is pushed again whenever a faster way to it turns up; its older entries stay
        // queued with a larger time and are dropped here.
        if (t > seconds_[at])
            continue;
        int32_t x = static_cast<int32_t>(at / static_cast<size_t>(h));
        int32_t y = static_cast<int32_t>(at % static_cast<size_t>(h));
        // Left, below, above, right: the miner's own order of neighbours.
        const int32_t dx[] = {-1, 0, 0, 1};
        const int32_t dy[] = {0, -1, 1, 0};
        for (int i = 0; i < 4; ++i) {
            int32_t nx = x + dx[i], ny = y + dy[i];
            if (!view.Inside(nx, ny))
                continue;
            size_t to = Index(nx, ny);
            if (refused.count({at, to}))
                continue;
            const MineView::Cell& c = view.At(nx, ny);
            float cost = means.walkSeconds;
            // Energy and ladders are those of the fastest way to a cell; a slower way that spends
            // less is not kept.
            int32_t energy = energy_[at];
            int32_t ladders = laddersUsed_[at];
            if (c.kind == MineView::Kind::Fog || c.kind == MineView::Kind::Wall)
                continue;
            if (c.kind == MineView::Kind::Block) {
                bool below = ny<y, above = ny> y;
                energy += c.moveCost;
                if (energy > means.energy || c.goldValue > means.backpackRoom)
                    continue;
                if (below || above) {
                    // Digging up may set down up to three ladders; down, one.
                    ladders += above ? 2 : 1;
                    if (ladders > means.ladders + (above ? 1 : 0))
                        continue;
                }
                if (!above && !FirmUnder(nx, ny))
                    continue;
                // At 0.5 s a step and 2 s a point, a block of move cost 3 takes 0.5 + 6 + 0.15 =
                // 6.65 s. With the marker charge below it counts as 36.65, so a detour quicker
                // than that wins.
                cost += means.digSeconds * static_cast<float>(c.moveCost) + 0.15f;
                // A block dug sideways under an open cell leaves a marker in that cell, which no one can
                // walk through again: it may close a way back up. Only worth it when nothing else is.
                if (!below && !above && view.Inside(nx, ny + 1) &&
                    view.At(nx, ny + 1).kind == MineView::Kind::Empty)
                    cost += kMarkerSeconds;
            }
            float next = t + cost;
            if (next < seconds_[to]) {
                seconds_[to] = next;
                energy_[to] = energy;
                laddersUsed_[to] = ladders;
                from_[to] = static_cast<int64_t>(at);
                open.push({next, to});
            }
        }
    }
}

std::vector<RoutePlanner::Step> RoutePlanner::RouteTo(int32_t x, int32_t y) const {
    std::vector<Step> route;
    if (!Reaches(x, y))
        return route;
    const size_t h = static_cast<size_t>(view_.height());
    // The miner's own cell has no predecessor, so the walk back ends there without adding it, and
    // a route to that cell is empty.
    for (int64_t at = static_cast<int64_t>(Index(x, y)); from_[static_cast<size_t>(at)] >= 0;
         at = from_[static_cast<size_t>(at)]) {
        size_t a = static_cast<size_t>(at);
        route.push_back({static_cast<int32_t>(a / h), static_cast<int32_t>(a % h)});
    }
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace game
