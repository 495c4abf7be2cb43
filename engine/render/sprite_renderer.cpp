/*
 * Keeps the process-wide list of live sprite renderers and the record of what changed on them,
 * from which the world's drawing decides how much of a frame to redo. Constructing or destroying a
 * renderer moves `comings`, while setters and transform changes put it on the `touched` list
 * through Touch. A drawing calls TakeTouched, places those sprites, then hands the same list to
 * ReleaseTaken. The lists hold plain pointers and are unlocked, so the destructor must take a
 * renderer out of both.
 */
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
// Unlike `slot_`, a serial is not handed on when a renderer dies, so it can settle the draw order
// between equal sorting orders.
uint64_t g_nextSerial = 1;
std::vector<SpriteRenderer*>& AllRenderers() {
    static std::vector<SpriteRenderer*> all;
    return all;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : serial_(g_nextSerial++) {
    slot_ = static_cast<uint32_t>(AllRenderers().size());
    AllRenderers().push_back(this);
    ++changes().comings;
}

SpriteRenderer::~SpriteRenderer() {
    // The last renderer takes this one's slot: the list's order does not matter, the draw order is sorted.
    auto& all = AllRenderers();
    // With five renderers, destroying the one in slot 1 moves the one from slot 4 there and leaves
    // four. When this is itself the last, the moves change nothing and the pop removes it.
    SpriteRenderer* last = all.back();
    all[slot_] = last;
    last->slot_ = slot_;
    all.pop_back();
    Changes& c = changes();
    ++c.comings;
    // Both markers, `kTaken` and `kUntouched`, are at least `kTaken`, so this one comparison means
    // "has a position in `touched`".
    if (touchedSlot_ < kTaken) {
        SpriteRenderer* lastTouched = c.touched.back();
        c.touched[touchedSlot_] = lastTouched;
        lastTouched->touchedSlot_ = touchedSlot_;
        c.touched.pop_back();
    }
}

SpriteRenderer::Changes& SpriteRenderer::changes() {
    static Changes c;
    return c;
}

void SpriteRenderer::TakeTouched(std::vector<SpriteRenderer*>& out) {
    Changes& c = changes();
    // The swap also gives the caller's old storage to the new list, so two buffers alternate
    // between frames without fresh allocations. What `out` held before is discarded.
    out.swap(c.touched);
    c.touched.clear();
    for (SpriteRenderer* r : out)
        r->touchedSlot_ = kTaken;
}

void SpriteRenderer::ReleaseTaken(const std::vector<SpriteRenderer*>& taken) {
    // One touched again since it was taken has a real list position by now, which must survive for
    // the next TakeTouched.
    for (SpriteRenderer* r : taken)
        if (r->touchedSlot_ == kTaken)
            r->touchedSlot_ = kUntouched;
}

// Slot number 0 names no drawing, so afterwards no renderer matches a frame number that is handed
// out again.
void SpriteRenderer::ForgetDrawSlots() {
    for (SpriteRenderer* r : AllRenderers())
        r->drawSlot_ = DrawSlot{};
}

void SpriteRenderer::Touch() {
    if (touchedSlot_ < kTaken)
        return;  // on the list already
    Changes& c = changes();
    touchedSlot_ = static_cast<uint32_t>(c.touched.size());
    c.touched.push_back(this);
}

void SpriteRenderer::SetSprite(const std::string& name) {
    // Setting the same name again costs the next frame no redraw.
    if (name == sprite_)
        return;
    sprite_ = name;
    Touch();
}
void SpriteRenderer::SetColor(const Color& c) {
    if (c == color_)
        return;
    color_ = c;
    Touch();
}
void SpriteRenderer::SetSortingOrder(int order) {
    sortingOrder_ = order;
    Touch();
}
void SpriteRenderer::SetSize(Vector2 s) {
    size_ = s;
    Touch();
}
void SpriteRenderer::SetEnabled(bool on) {
    enabled_ = on;
    Touch();
}

void SpriteRenderer::DeclareFields(FieldTable<SpriteRenderer>& t) {
    t.Property<SpriteName>(
        "sprite", [](const SpriteRenderer& r) { return SpriteName{r.sprite_}; },
        [](SpriteRenderer& r, const SpriteName& n) { r.SetSprite(n.name); });
    t.Property<Color>(
        "color", [](const SpriteRenderer& r) { return r.color_; },
        [](SpriteRenderer& r, const Color& c) { r.SetColor(c); });
    t.Property<int>(
        "sortingOrder", [](const SpriteRenderer& r) { return r.sortingOrder_; },
        [](SpriteRenderer& r, const int& order) { r.SetSortingOrder(order); });
    t.CheckedProperty<Vector2>(
        "size", [](const SpriteRenderer& r) { return r.size_; },
        [](SpriteRenderer& r, const Vector2& v) { r.SetSize(v); },
        [](const Vector2& v, LoadContext& ctx) {
            // Written as a negated `<=` so that NaN, which fails every comparison, is refused too.
            // Negative sizes pass within the same limit.
            if (!(std::fabs(v.x) <= RenderLimits::kMaxSpriteSize &&
                  std::fabs(v.y) <= RenderLimits::kMaxSpriteSize))
                ctx.Fail("size must be at most " + RenderLimits::Number(RenderLimits::kMaxSpriteSize) +
                         " world units either way");
        });
    t.Property<bool>(
        "enabled", [](const SpriteRenderer& r) { return r.enabled_; },
        [](SpriteRenderer& r, const bool& on) { r.SetEnabled(on); });
}

// Uses the object's current position, whereas drawing uses `drawnPosition()`. A width of 2 at x
// scale -3 gives 6, since mirroring must not make the box negative.
Bounds SpriteRenderer::bounds() const {
    Vector3 p = transform().position();
    Vector3 s = transform().lossyScale();
    return Bounds{{p.x, p.y}, {std::fabs(size_.x * s.x), std::fabs(size_.y * s.y)}};
}

bool SpriteRenderer::DrawableIn(const Scene& scene) const {
    const GameObject* go = gameObject();
    return enabled_ && !sprite_.empty() && go && &go->scene() == &scene && go->activeInHierarchy();
}

void SpriteRenderer::ForEachDrawable(const Scene& scene, const std::function<void(SpriteRenderer&)>& f) {
    const std::vector<SpriteRenderer*>& all = AllRenderers();
    // The renderers and their objects lie all over the heap and are cold after the wait between two
    // frames: each one is asked for a few renderers ahead, so that the memory fetches overlap instead of
    // taking turns (the renderer first, then its object, which only the renderer knows).
    constexpr size_t kAheadRenderer = 16, kAheadObject = 8;
    // The main loop asks only for the renderer 16 ahead, so the first 16 are requested here.
    for (size_t i = 0; i < all.size() && i < kAheadRenderer; ++i)
        __builtin_prefetch(all[i]);
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + kAheadRenderer < all.size())
            __builtin_prefetch(all[i + kAheadRenderer]);
        // This renderer was itself requested eight turns earlier, so reading its object pointer
        // should seldom wait.
        if (i + kAheadObject < all.size())
            if (const GameObject* ahead = all[i + kAheadObject]->gameObject()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->transform());
            }
        SpriteRenderer* r = all[i];
        // `f` must not destroy renderers: the last one would move into the freed slot, and the
        // walk could miss it.
        if (r->DrawableIn(scene))
            f(*r);
    }
}

}  // namespace engine
