#include "game/autoplay/mine_view.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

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

/// The text of the label on the object of the first active component of type T ("" when none).
template <class T>
std::string LabelOf(const engine::Scene& scene) {
    T* c = scene.FindObjectOfType<T>();
    if (!c)
        return {};
    engine::Text* text = c->gameObject()->template GetComponent<engine::Text>();
    return text ? text->text : std::string();
}

}  // namespace

int32_t MineView::ReadNumber(const std::string& label, size_t from) {
    size_t i = from;
    while (i < label.size() && (label[i] < '0' || label[i] > '9'))
        ++i;
    bool negative = i > 0 && i > from && label[i - 1] == '-';
    int64_t v = 0;
    for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (label[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -v : v);
}

std::optional<MineView> MineView::Look(const engine::Scene& scene) {
    Grid* grid = scene.FindObjectOfType<Grid>();
    Player* player = scene.FindObjectOfType<Player>();
    if (!grid || !player || grid->gridSizeX <= 0 || grid->gridSizeY <= 0 || grid->nodeDiameter <= 0.0f)
        return std::nullopt;
    MineView v;
    v.width_ = grid->gridSizeX;
    v.height_ = grid->gridSizeY;
    v.cells_.assign(static_cast<size_t>(v.width_) * static_cast<size_t>(v.height_), Cell{Kind::Empty});

    const engine::Vector2 origin = grid->worldBottomLeft;
    const float d = grid->nodeDiameter;
    const float r = grid->nodeRadius;
    auto cellOf = [&](engine::Vector3 p, int32_t& x, int32_t& y) {
        x = static_cast<int32_t>(std::lround((p.x - origin.x - r) / d));
        y = static_cast<int32_t>(std::lround((p.y - origin.y - r) / d));
        return v.Inside(x, y);
    };
    auto centre = [&](int32_t x, int32_t y) {
        return origin + engine::Vector2(static_cast<float>(x) * d + r, static_cast<float>(y) * d + r);
    };

    int32_t x = 0, y = 0;
    for (Block* b : scene.FindObjectsOfType<Block>()) {
        if (b->gameObject()->isDestroyed() || !cellOf(b->transform().position(), x, y))
            continue;
        Cell& c = v.cells_[v.Index(x, y)];
        c.kind = Kind::Block;
        c.moveCost = b->moveCost;
        c.goldValue = b->goldValue;
    }
    const int ladderLayer = engine::LayerMask::NameToLayer("Ladder");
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
    for (int32_t cx = 0; cx < v.width_; ++cx)
        for (int32_t cy = 0; cy < v.height_; ++cy) {
            Cell& c = v.cells_[v.Index(cx, cy)];
            if (c.kind == Kind::Empty &&
                !engine::Physics2D::OverlapCircleAll(centre(cx, cy), probe, grid->unwalkableMask).empty())
                c.kind = Kind::Wall;
        }
    // The fog hides whatever lies under it.
    for (engine::GameObject* go : fog)
        if (cellOf(go->transform().position(), x, y))
            v.cells_[v.Index(x, y)] = Cell{Kind::Fog};

    engine::Vector3 m = player->transform().position();
    v.miner_ = {m.x, m.y};
    int32_t mx = 0, my = 0;
    cellOf(m, mx, my);
    v.minerX_ = mx;
    v.minerY_ = my;

    Counters& k = v.counters_;
    k.gold = ReadNumber(LabelOf<GoldDisplay>(scene));
    std::string backpack = LabelOf<BackpackCapacityDisplay>(scene);
    size_t slash = backpack.find('/');
    k.capacity = slash == std::string::npos ? 0 : ReadNumber(backpack, slash + 1);
    k.bank = ReadNumber(LabelOf<BankDisplay>(scene));
    k.energy = ReadNumber(LabelOf<EnergyDisplay>(scene));
    k.ladders = ReadNumber(LabelOf<LeddersDisplay>(scene));
    k.ticket = ReadNumber(LabelOf<TicketPrice>(scene));
    k.diamonds = ReadNumber(LabelOf<DiamondsDisplay>(scene));
    engine::GameObject* bar = scene.Find("TimeBar");
    engine::Slider* s = bar ? bar->GetComponent<engine::Slider>() : scene.FindObjectOfType<engine::Slider>();
    if (s) {
        k.timeLeft = s->value();
        k.timeTotal = s->maxValue;
    }
    return v;
}

}  // namespace game
