/*
 * Fits UI laid out in reference pixels to the real screen. Canvases join a per-run list on
 * activation and leave it on deactivation, removal or destruction. The earliest listed canvas
 * without a parent sets one shared scale, which SyncTransform writes to root canvases when they
 * activate and, through SyncAll, when the screen is resized.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/render_limits.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {
// The run's active canvases; the first one of a run asks the screen to re-scale them on every resize.
struct CanvasList {
    std::vector<Canvas*> all;
    CanvasList() {
        Screen::AddResizeListener([] { Canvas::SyncAll(); });
    }
};

std::vector<Canvas*>& ActiveCanvases() {
    return RunContext::Current().Service<CanvasList>().all;
}
}  // namespace

void Canvas::OnBecameActive() {
    auto& all = ActiveCanvases();
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.push_back(this);
    // Must follow the push: ScaleFactor reads the list, so a lone canvas would otherwise get the
    // fallback scale instead of its own.
    SyncTransform();
}

void Canvas::OnBecameInactive() {
    auto& all = ActiveCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The list holds raw pointers, so a dying canvas has to leave it; erasing one that already left
// changes nothing.
Canvas::~Canvas() {
    OnBecameInactive();
}

void Canvas::SyncAll() {
    for (Canvas* c : ActiveCanvases())
        c->SyncTransform();
}

void Canvas::DeclareFields(FieldTable<Canvas>& t) {
    t.CheckedField(
        "referenceResolution", &Canvas::referenceResolution, [](const Vector2& v, LoadContext& ctx) {
            // A zero, negative or NaN side would divide the screen by nothing.
            if (!(v.x > 0.0f && v.y > 0.0f && std::isfinite(v.x) && std::isfinite(v.y)))
                ctx.Fail("referenceResolution must be two positive numbers");
            // A tiny reference blows every size of the UI up by the screen over it.
            auto inRange = [](float side) {
                return side >= RenderLimits::kMinReferenceSide && side <= RenderLimits::kMaxReferenceSide;
            };
            if (!inRange(v.x) || !inRange(v.y))
                ctx.Fail("referenceResolution must be " +
                         RenderLimits::Number(RenderLimits::kMinReferenceSide) + " to " +
                         RenderLimits::Number(RenderLimits::kMaxReferenceSide) + " pixels either way");
        });
    t.ReadOnly<float>("scaleFactor", [](const Canvas& c) { return c.Scale(); });
}

namespace {
// The smaller ratio wins so both axes fit: 2400x1080 over 1280x720 gives min(1.875, 1.5) = 1.5.
// The 1e-3 floor keeps the result above zero for a screen side of 0, since ReferenceSize divides
// by it.
float ScaleFor(Vector2 reference) {
    float sx = static_cast<float>(Screen::width()) / reference.x;
    float sy = static_cast<float>(Screen::height()) / reference.y;
    return std::max(1e-3f, std::min(sx, sy));
}
}  // namespace

float Canvas::Scale() const {
    return ScaleFor(referenceResolution);
}

float Canvas::ScaleFactor() {
    for (const Canvas* c : ActiveCanvases())
        if (!c->gameObject()->transform().parent())
            return c->Scale();
    return ScaleFor({kReferenceWidth, kReferenceHeight});
}

// On a 2400x1080 screen with a 1280x720 reference the scale is 1.5, which gives 1600x720.
Vector2 Canvas::ReferenceSize() {
    float s = ScaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Canvas* Canvas::Of(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->transform().parent())
        if (Canvas* c = g->GetComponent<Canvas>())
            return c;
    return nullptr;
}

std::vector<Canvas*> Canvas::AllIn(const Scene& scene) {
    std::vector<Canvas*> out = scene.FindObjectsOfType<Canvas>();
    // Only outermost canvases: a nested one is drawn as part of its parent's tree.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](Canvas* c) {
                                 // The search starts at the parent because Of also checks the
                                 // object it is given and would find this canvas itself.
                                 GameObject* p = c->gameObject()->transform().parent();
                                 return p && Canvas::Of(*p);
                             }),
              out.end());
    return out;
}

void Canvas::SyncTransform() {
    Transform& t = transform();
    if (t.parent())
        return;  // a nested canvas follows its parent
    // Takes the shared scale, not this canvas' own Scale(), so roots with different reference
    // resolutions still agree. Each setter below runs only when its value differs.
    float s = ScaleFactor();
    Vector3 scale{s, s, 1.0f};
    if (!(t.localScale() == scale))
        t.SetLocalScale(scale);
    if (!(t.localPosition() == Vector3{}))
        t.SetLocalPosition({});
    if (t.localRotation() != 0.0f)
        t.SetLocalRotation(0.0f);
}

}  // namespace engine
