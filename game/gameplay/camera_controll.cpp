#include "game/gameplay/camera_controll.hpp"

#include <cmath>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/time.hpp"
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

void CameraControll::LateUpdate() {
    engine::Vector3 pos = transform().position();
    float x = pos.x, y = pos.y;
    if (isFollowing_ && player_) {
        // The miner as drawn this frame, so that the view moves as evenly as the miner does.
        engine::Vector3 miner = player_->transform().drawnPosition();
        float dt = engine::Time::deltaTime();
        if (std::fabs(x - miner.x) > Margin.x)
            x = Mathf::Lerp(x, miner.x, Smothing.x * dt);
        if (std::fabs(y - miner.y) > Margin.y)
            y = Mathf::Lerp(y, miner.y, Smothing.y * dt);
    }
    auto* cam = gameObject()->GetComponent<engine::Camera>();
    float h = cam ? cam->orthographicSize : 5.0f;
    float w = h * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    x = ClampLowFirst(x, min_.x + w, max_.x - w);
    y = ClampLowFirst(y, min_.y + h, max_.y);
    transform().SetPosition(engine::Vector3(x, y, pos.z));
}

void CameraControll::DeclareFields(engine::FieldTable<CameraControll>& t) {
    t.Field("Margin", &CameraControll::Margin)
        .Field("Smothing", &CameraControll::Smothing)
        .Field("Bounds", &CameraControll::Bounds, true)
        .Field("player", &CameraControll::player_, true)
        .ReadOnly<bool>("IsFollowing", [](const CameraControll& c) { return c.isFollowing_; });
}

}  // namespace game
