#include "engine/render/sprite_renderer.hpp"

#include <cmath>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/render_limits.hpp"
#include "engine/render/sprite_name.hpp"

namespace engine {
namespace {
uint64_t g_nextSerial = 1;
std::vector<SpriteRenderer*>& AllRenderers() {
    static std::vector<SpriteRenderer*> all;
    return all;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : serial_(g_nextSerial++) {
    slot_ = AllRenderers().size();
    AllRenderers().push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    // The last renderer takes this one's slot: the list's order does not matter, the draw order is sorted.
    auto& all = AllRenderers();
    SpriteRenderer* last = all.back();
    all[slot_] = last;
    last->slot_ = slot_;
    all.pop_back();
}

void SpriteRenderer::DeclareFields(FieldTable<SpriteRenderer>& t) {
    t.Property<SpriteName>(
        "sprite", [](const SpriteRenderer& r) { return SpriteName{r.sprite}; },
        [](SpriteRenderer& r, const SpriteName& n) { r.sprite = n.name; });
    t.Field("color", &SpriteRenderer::color);
    t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.CheckedField("size", &SpriteRenderer::size, [](const Vector2& v, LoadContext& ctx) {
        if (!(std::fabs(v.x) <= RenderLimits::kMaxSpriteSize &&
              std::fabs(v.y) <= RenderLimits::kMaxSpriteSize))
            ctx.Fail("size must be at most " + RenderLimits::Number(RenderLimits::kMaxSpriteSize) +
                     " world units either way");
    });
    t.Field("enabled", &SpriteRenderer::enabled);
}

Bounds SpriteRenderer::bounds() const {
    Vector3 p = transform().position();
    Vector3 s = transform().lossyScale();
    return Bounds{{p.x, p.y}, {std::fabs(size.x * s.x), std::fabs(size.y * s.y)}};
}

void SpriteRenderer::ForEachDrawable(const Scene& scene, const std::function<void(SpriteRenderer&)>& f) {
    const std::vector<SpriteRenderer*>& all = AllRenderers();
    // The renderers and their objects lie all over the heap and are cold after the wait between two
    // frames: each one is asked for a few renderers ahead, so that the memory fetches overlap instead of
    // taking turns (the renderer first, then its object, which only the renderer knows).
    constexpr size_t kAheadRenderer = 16, kAheadObject = 8;
    for (size_t i = 0; i < all.size() && i < kAheadRenderer; ++i)
        __builtin_prefetch(all[i]);
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + kAheadRenderer < all.size())
            __builtin_prefetch(all[i + kAheadRenderer]);
        if (i + kAheadObject < all.size())
            if (const GameObject* ahead = all[i + kAheadObject]->gameObject()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->transform());
            }
        SpriteRenderer* r = all[i];
        GameObject* go = r->gameObject();
        if (r->enabled && !r->sprite.empty() && go && &go->scene() == &scene && go->activeInHierarchy())
            f(*r);
    }
}

}  // namespace engine
