/*
 * Builds a snapshot of the mine as a grid of cells plus the miner's position and the counters,
 * either from rows of text or from the live scene. For a scene, the sources are found first and
 * then handed to each look, which reads the numbers back out of the on-screen labels. The cells
 * are filled in passes whose order matters: blocks and ladders, then walls where a cell is still
 * empty, and fog last, over everything else.
 */
#include "game/autoplay/mine_view.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/player.hpp"
#include "game/hud/backpack_capacity_display.hpp"
#include "game/hud/bank_display.hpp"
#include "game/hud/diamonds_display.hpp"
#include "game/hud/energy_display.hpp"
#include "game/hud/gold_display.hpp"
#include "game/hud/ledders_display.hpp"
#include "game/hud/ticket_price.hpp"
#include "game/world/block.hpp"
#include "game/world/grid.hpp"

namespace game {
namespace {

/// The label on the object of the first active component of type T (nullptr when none).
template <class T>
engine::Text* LabelOf(const engine::Scene& scene) {
    T* c = scene.FindObjectOfType<T>();
    return c ? c->gameObject()->template GetComponent<engine::Text>() : nullptr;
}

// A missing label gives an empty string, which ReadNumber turns into 0, so its counter reads as
// zero.
std::string TextOf(const engine::Text* t) {
    return t ? t->text : std::string();
}

}  // namespace

// Reads the first run of digits at or after `from`, and 0 when there is none. Reading stops at the
// first other character, so "1,250" gives 1.
int32_t MineView::ReadNumber(const std::string& label, size_t from) {
    size_t i = from;
    while (i < label.size() && (label[i] < '0' || label[i] > '9'))
        ++i;
    // A minus counts only directly before the first digit and not before `from`: "-5" gives -5, "-
    // 5" gives 5.
    bool negative = i > 0 && i > from && label[i - 1] == '-';
    int64_t v = 0;
    // Capping after every digit keeps the next multiplication by ten well inside 64 bits, however
    // long the run is.
    for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (label[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -v : v);
}

MineView MineView::FromRows(const std::vector<std::string>& rows, const Counters& counters) {
    MineView v;
    v.height_ = static_cast<int32_t>(rows.size());
    for (const std::string& r : rows)
        v.width_ = std::max(v.width_, static_cast<int32_t>(r.size()));
    // Cells start as walls, so rows shorter than the widest one are closed off on the right.
    v.cells_.assign(static_cast<size_t>(v.width_) * static_cast<size_t>(v.height_), Cell{Kind::Wall});
    v.counters_ = counters;
    for (int32_t row = 0; row < v.height_; ++row) {
        // Text runs from the top down while y grows upwards: of three rows, the first becomes y =
        // 2 and the last y = 0.
        int32_t y = v.height_ - 1 - row;
        const std::string& r = rows[static_cast<size_t>(row)];
        for (int32_t x = 0; x < static_cast<int32_t>(r.size()); ++x) {
            Cell& c = v.cells_[v.Index(x, y)];
            char ch = r[static_cast<size_t>(x)];
            switch (ch) {
                // The miner's own cell is open ground. If several are drawn, the last one read
                // wins.
                case 'M':
                    v.miner_ = {static_cast<float>(x), static_cast<float>(y)};
                    v.minerX_ = x;
                    v.minerY_ = y;
                    c = Cell{Kind::Empty};
                    break;
                case '.':
                    c = Cell{Kind::Empty};
                    break;
                case 'L':
                    c = Cell{Kind::Empty, 0, 0, true};
                    break;
                case 'O':
                    c = Cell{Kind::Empty, 0, 0, true, true};
                    break;
                case 'd':
                    c = Cell{Kind::Block, 1, 0};
                    break;
                case 's':
                    c = Cell{Kind::Block, 3, 0};
                    break;
                case '1':
                case '2':
                case '3':
                    c = Cell{Kind::Block, 2, ch - '0'};
                    break;
                case '~':
                    c = Cell{Kind::Fog};
                    break;
                default:
                    c = Cell{Kind::Wall};
                    break;
            }
        }
    }
    return v;
}

MineView::Sources MineView::Sources::Find(const engine::Scene& scene) {
    Sources s;
    s.grid = scene.FindObjectOfType<Grid>();
    s.player = scene.FindObjectOfType<Player>();
    s.minerAnimator = s.player ? s.player->gameObject()->GetComponent<engine::Animator>() : nullptr;
    s.gold = LabelOf<GoldDisplay>(scene);
    s.backpack = LabelOf<BackpackCapacityDisplay>(scene);
    s.bank = LabelOf<BankDisplay>(scene);
    s.energy = LabelOf<EnergyDisplay>(scene);
    s.ladders = LabelOf<LeddersDisplay>(scene);
    s.ticket = LabelOf<TicketPrice>(scene);
    s.diamonds = LabelOf<DiamondsDisplay>(scene);
    engine::GameObject* bar = scene.Find("TimeBar");
    // Any slider will do only when there is no object named TimeBar; a TimeBar without a slider
    // does not fall back to another.
    s.time = bar ? bar->GetComponent<engine::Slider>() : scene.FindObjectOfType<engine::Slider>();
    return s;
}

// The grid and the player are used unchecked here, so Look tests them, and the cell size that is
// divided by, before calling.
void MineView::ReadCountersAndMiner(const Sources& sources) {
    const Grid& grid = *sources.grid;
    engine::Vector3 m = sources.player->transform().position();
    miner_ = {m.x, m.y};
    // Cell 0 has its centre one radius in from the corner. With corner -10, radius 0.5 and
    // diameter 1, a miner at -7.4 gives 2.1, hence column 2. The result is not clamped to the
    // grid.
    minerX_ = static_cast<int32_t>(
        std::lround((m.x - grid.worldBottomLeft.x - grid.nodeRadius) / grid.nodeDiameter));
    minerY_ = static_cast<int32_t>(
        std::lround((m.y - grid.worldBottomLeft.y - grid.nodeRadius) / grid.nodeDiameter));

    Counters& k = counters_;
    k.gold = ReadNumber(TextOf(sources.gold));
    std::string backpack = TextOf(sources.backpack);
    size_t slash = backpack.find('/');
    // The capacity is the number after the slash, 30 in "12/30"; a label without a slash counts as
    // no capacity.
    k.capacity = slash == std::string::npos ? 0 : ReadNumber(backpack, slash + 1);
    k.bank = ReadNumber(TextOf(sources.bank));
    k.energy = ReadNumber(TextOf(sources.energy));
    k.ladders = ReadNumber(TextOf(sources.ladders));
    k.ticket = ReadNumber(TextOf(sources.ticket));
    k.diamonds = ReadNumber(TextOf(sources.diamonds));
    if (sources.time) {
        k.timeLeft = sources.time->value();
        k.timeTotal = sources.time->maxValue;
    }
}

std::optional<MineView> MineView::Look(const engine::Scene& scene, const Sources& sources, bool cells) {
    Grid* grid = sources.grid;
    Player* player = sources.player;
    if (!grid || !player || grid->gridSizeX <= 0 || grid->gridSizeY <= 0 || grid->nodeDiameter <= 0.0f)
        return std::nullopt;
    MineView v;
    v.width_ = grid->gridSizeX;
    v.height_ = grid->gridSizeY;
    v.ReadCountersAndMiner(sources);
    // Without cells, the view serves only for the counters and the miner's place, and the scans of
    // the scene are skipped.
    if (!cells)
        return v;
    v.cells_.assign(static_cast<size_t>(v.width_) * static_cast<size_t>(v.height_), Cell{Kind::Empty});

    const engine::Vector2 origin = grid->worldBottomLeft;
    const float d = grid->nodeDiameter;
    const float r = grid->nodeRadius;
    // Writes x and y even when the point lies outside the grid, so they may be used only after a
    // true result.
    auto cellOf = [&](engine::Vector3 p, int32_t& x, int32_t& y) {
        x = static_cast<int32_t>(std::lround((p.x - origin.x - r) / d));
        y = static_cast<int32_t>(std::lround((p.y - origin.y - r) / d));
        return v.Inside(x, y);
    };
    auto centre = [&](int32_t x, int32_t y) {
        return origin + engine::Vector2(static_cast<float>(x) * d + r, static_cast<float>(y) * d + r);
    };

    int32_t x = 0, y = 0;
    // The tests below take a negative number as no such layer, and then no cell is marked as a
    // ladder.
    const int ladderLayer = engine::LayerMask::NameToLayer("Ladder");
    for (Block* b : scene.FindObjectsOfType<Block>()) {
        if (b->gameObject()->isDestroyed() || !cellOf(b->transform().position(), x, y))
            continue;
        // An old ladder of an abandoned working carries a block of no gold that no one digs: its cell is
        // an open shaft with a ladder, which the ladder pass below marks.
        if (ladderLayer >= 0 && b->gameObject()->layer == ladderLayer) {
            v.cells_[v.Index(x, y)].oldLadder = true;
            continue;
        }
        Cell& c = v.cells_[v.Index(x, y)];
        // Fields are set singly so that an old ladder's mark on the same cell survives, whichever
        // block comes first.
        c.kind = Kind::Block;
        c.moveCost = b->moveCost;
        c.goldValue = b->goldValue;
    }
    // Fog is only gathered in this pass, since a ladder met later could otherwise mark a cell
    // already hidden.
    std::vector<engine::GameObject*> fog;
    for (engine::GameObject* go : scene.AllObjects()) {
        if (go->isDestroyed() || !go->activeInHierarchy())
            continue;
        if (go->CompareTag("FowBlock"))
            fog.push_back(go);
        else if (ladderLayer >= 0 && go->layer == ladderLayer && cellOf(go->transform().position(), x, y))
            v.cells_[v.Index(x, y)].ladder = true;
    }
    // Walls and markers: what the miner cannot walk into, seen where no block stands.
    const float probe = std::max(r - 0.2f, 0.05f);
    // The probe is smaller than the cell so that a neighbour's collider is not picked up: radius
    // 0.5 probes 0.3. The floor of 0.05 keeps it positive in tiny cells.
    for (int32_t cx = 0; cx < v.width_; ++cx)
        for (int32_t cy = 0; cy < v.height_; ++cy) {
            Cell& c = v.cells_[v.Index(cx, cy)];
            // Only empty cells are probed, so a block keeps its kind even if its own collider is
            // in the mask. Changing the kind alone leaves any ladder mark in place.
            if (c.kind == Kind::Empty &&
                !engine::Physics2D::OverlapCircleAll(centre(cx, cy), probe, grid->unwalkableMask).empty())
                c.kind = Kind::Wall;
        }
    // The fog hides whatever lies under it.
    for (engine::GameObject* go : fog)
        if (cellOf(go->transform().position(), x, y))
            v.cells_[v.Index(x, y)] = Cell{Kind::Fog};

    return v;
}

}  // namespace game
