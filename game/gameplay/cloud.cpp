/*
 * Moves the clouds left with a newly drawn body velocity per frame and recycles them: a trigger
 * puts whatever enters it with the tag "Cloud" back on the spawner. Clouds are moved here, not
 * created or destroyed.
 */
#include "game/gameplay/cloud.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/gameplay/cloud_cather.hpp"

namespace game {

void Cloud::Awake() {
    rb_ = gameObject()->GetComponent<engine::Rigidbody2D>();
}

void Cloud::Update() {
    float speed = engine::Random::Range(minSpeed, maxSpeed);
    // The frame time is part of the velocity: speeds are tuned for that product.
    if (rb_)
        rb_->SetVelocity({-speed * engine::Time::deltaTime(), 0.0f});
}

void Cloud::DeclareFields(engine::FieldTable<Cloud>& t) {
    t.Field("minSpeed", &Cloud::minSpeed).Field("maxSpeed", &Cloud::maxSpeed);
}

void CloudCather::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* cloud = other.gameObject();
    // Without a spawner there is no box to draw a height from, so the cloud is left where it is.
    if (!cloud->CompareTag("Cloud") || !cloudSpawner)
        return;
    engine::Bounds box = cloudSpawner->bounds();
    float y = engine::Random::Range(box.min().y, box.max().y);
    cloud->transform().SetPosition(engine::Vector3(cloudSpawner->transform().position().x, y, 0.0f));
}

void CloudCather::DeclareFields(engine::FieldTable<CloudCather>& t) {
    t.Field("cloudSpawner", &CloudCather::cloudSpawner, true);
}

}  // namespace game
