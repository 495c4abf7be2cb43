#include "game/gameplay/camera_controll.hpp"

#include <cmath>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/gameplay/player.hpp"

namespace game {

using engine::Mathf;

void CameraControll::Start() {
    engine::Bounds b = Bounds->bounds();
    min_ = engine::Vector3(b.min().x, b.min().y, 0);
    max_ = engine::Vector3(b.max().x, b.max().y, 0);
    isFollowing_ = true;
}

namespace {
// Lower limit first: below it gives the lower limit, otherwise above the upper gives the upper.
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}
}  // namespace

void CameraControll::ReturnToMiner() {
    if (!panned_)
        return;
    panned_ = false;
    approachX_ = approachY_ = true;
}

float CameraControll::Follow(float at, float target, float margin, float inner, float smothing, float dt,
                             bool& approaching) const {
    float distance = std::fabs(at - target);
    if (distance > margin)
        approaching = true;
    else if (distance <= inner)
        approaching = false;
    // A distance equal to the margin starts nothing; an approach under way aims at the miner himself.
    return approaching ? Mathf::Lerp(at, target, smothing * dt) : at;
}

void CameraControll::LateUpdate() {
    engine::Vector3 pos = transform().position();
    float x = pos.x, y = pos.y;
    auto* cam = gameObject()->GetComponent<engine::Camera>();

    engine::Vector2 drag = engine::Input::worldDrag();
    if (engine::Input::worldDragging() || drag.x != 0.0f || drag.y != 0.0f) {
        // The world follows the finger: the view moves the other way by as many pixels.
        float unitsPerPixel = cam ? cam->UnitsPerPixel() : 0.0f;
        x -= drag.x * unitsPerPixel;
        y -= drag.y * unitsPerPixel;
        panned_ = true;
        untouched_ = 0.0f;
    } else if (panned_) {
        untouched_ = engine::Input::pointerHeld() ? 0.0f : untouched_ + engine::Time::unscaledDeltaTime();
        if (untouched_ >= ReturnAfterSeconds)
            ReturnToMiner();
    }

    if (isFollowing_ && !panned_ && player_) {
        // The miner as drawn this frame, so that the view moves as evenly as the miner does.
        engine::Vector3 miner = player_->transform().drawnPosition();
        float dt = engine::Time::deltaTime();
        x = Follow(x, miner.x, Margin.x, InnerMargin.x, Smothing.x, dt, approachX_);
        y = Follow(y, miner.y, Margin.y, InnerMargin.y, Smothing.y, dt, approachY_);
    }
    float h = cam ? cam->orthographicSize : 5.0f;
    float w = h * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    float freeX = x, freeY = y;
    x = ClampLowFirst(x, min_.x + w, max_.x - w);
    y = ClampLowFirst(y, min_.y + h, max_.y);
    // A view held at the bounds has no approach to finish: the dead zone counts again from there.
    if (x != freeX)
        approachX_ = false;
    if (y != freeY)
        approachY_ = false;
    transform().SetPosition(engine::Vector3(x, y, pos.z));
}

void CameraControll::DeclareFields(engine::FieldTable<CameraControll>& t) {
    t.Field("Margin", &CameraControll::Margin)
        .Field("InnerMargin", &CameraControll::InnerMargin)
        .Field("Smothing", &CameraControll::Smothing)
        .Field("ReturnAfterSeconds", &CameraControll::ReturnAfterSeconds)
        .Field("Bounds", &CameraControll::Bounds, true)
        .Field("player", &CameraControll::player_, true)
        .ReadOnly<bool>("IsFollowing", [](const CameraControll& c) { return c.isFollowing_; })
        .ReadOnly<bool>("IsPanned", [](const CameraControll& c) { return c.panned_; });
}

}  // namespace game
