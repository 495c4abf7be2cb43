// Ray casts, overlaps and trigger events against the real Box2D world of a scene.
#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// Records the calls in order with the other object's name. Each component has its own list, so the
// two sides of a contact can be checked apart.
class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& o) override { events.push_back("enter:" + o.gameObject()->name); }
    void OnTriggerStay2D(Collider2D& o) override { events.push_back("stay:" + o.gameObject()->name); }
    void OnTriggerExit2D(Collider2D& o) override { events.push_back("exit:" + o.gameObject()->name); }
};

struct PhysicsFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    // Borrowed from the engine and set in SetUp(). It stays good because no test loads a second
    // scene.
    Scene* scene = nullptr;
    void SetUp() override {
        RegisterComponent<TriggerLog>("TriggerLog");
        testsupport::WriteLayers(dir);
        // The tests build their objects in code, so the scene starts with none.
        dir.Write("scenes/empty.json", R"({"objects": []})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("empty"));
        scene = engine->activeScene();
    }
    // Makes a box centred on `at` with its full, not half, size: {1, 1} at (2, 0) spans x 1.5 to
    // 2.5. It has no Rigidbody2D; a test adds one where it needs a moving body.
    GameObject* Box(const std::string& name, Vector2 at, Vector2 size, const char* layer = "Default",
                    bool trigger = false) {
        GameObject* go = scene->CreateGameObject(name);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition(Vector3(at));
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->isTrigger = trigger;
        return go;
    }
};
}  // namespace

TEST_F(PhysicsFixture, RaycastReportsNearestHitAndContainingColliderAtZero) {
    Box("Far", {5, 0}, {1, 1});
    Box("Near", {2, 0}, {1, 1});
    Box("Behind", {-3, 0}, {1, 1});
    // The ray crosses "Near" at x 1.5 and "Far" at 4.5, and "Behind" lies against its direction.
    // "Far" was created first, so a result in creation order would fail here.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-5f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f)) << "too short to reach";
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 1.5f)) << "an exact reach counts";

    // From inside a collider the ray reports that collider at distance 0, whatever the direction.
    hit = Physics2D::Raycast({2.2f, 0.1f}, {-1, 0}, 0.2f);
    // The ray runs from x 2.2 to 2.0 and so never meets a face of "Near", which spans 1.5 to 2.5.
    // Only the start point lying inside can give this hit.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_EQ(hit.distance, 0.0f);

    // Masks: a layer outside the mask is not seen; "Ignore Raycast" is outside the default mask.
    Box("Ghost", {1, 0}, {0.5f, 0.5f}, "Ignore Raycast");
    // "Ghost" starts at x 0.75, in front of "Near", so the default mask alone decides which of the
    // two is reported.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.0f);
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, Physics2D::AllLayers());
    EXPECT_EQ(hit.collider->gameObject()->name, "Ghost");
    // No box here is on "Stone", so the ray passes through all of them.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, LayerMask::GetMask({"Stone"})));
}

TEST_F(PhysicsFixture, QueriesSeeMovesAndNewObjectsAtOnceAndDestroysAtFrameEnd) {
    GameObject* a = Box("A", {0, 0}, {1, 1}, "Dirt", true);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers()), nullptr) << "triggers count";
    // No frame runs between this move and the queries, so they have to pick up the new transform
    // by themselves.
    a->transform().SetPosition(Vector3(10, 0, 0));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers()), nullptr);
    // The box now spans x 9.5 to 10.5 and y -0.5 to 0.5, so the point lies just inside its corner.
    EXPECT_EQ(Physics2D::OverlapPoint({10.4f, 0.4f}, Physics2D::AllLayers()), a->GetComponent<Collider2D>());

    scene->Destroy(a);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}, Physics2D::AllLayers()), nullptr) << "until the frame ends";
    // Destroy() only marks the object; the end of this frame takes its collider out of the world.
    engine->Frame(0.016f);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}, Physics2D::AllLayers()), nullptr);

    // Hidden objects and disabled colliders leave the world.
    GameObject* b = Box("B", {0, 0}, {1, 1});
    // As with moves, no frame runs between these switches and the queries that follow them.
    b->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    b->SetActive(true);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Here the object stays active and only its collider is switched off.
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsFixture, OverlapCircleReachesSideNeighboursNotDiagonalsAndUsesScaleAndRotation) {
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            Box("c" + std::to_string(x) + std::to_string(y), {float(x), float(y)}, {1, 1}, "Dirt");
    // The side neighbours' faces are 0.5 from the centre, within the radius of 0.6. The diagonal
    // boxes' nearest corners are about 0.707 away, so they stay out.
    auto hits = Physics2D::OverlapCircleAll({0, 0}, 0.6f, LayerMask::GetMask({"Dirt"}));
    std::vector<std::string> names;
    for (auto* c : hits)
        names.push_back(c->gameObject()->name);
    // The names join x and y, so "c-10" is x -1, y 0. The x loop is the outer one, which gives
    // this order.
    EXPECT_EQ(names, (std::vector<std::string>{"c-10", "c0-1", "c00", "c01", "c10"})) << "creation order";

    // A 1x3 box turned a quarter lies along x; its bounds follow.
    GameObject* bar = Box("Bar", {10, 0}, {1, 3}, "Stone");
    // The bar now spans x 8.5 to 11.5 and y -0.5 to 0.5. The point (10, 1.2) below was inside
    // before the turn and must be outside after it.
    bar->transform().SetRotation(-90.0f);
    Bounds b = bar->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.size.x, 3.0f, 1e-5f);
    EXPECT_NEAR(b.size.y, 1.0f, 1e-5f);
    EXPECT_NE(Physics2D::OverlapPoint({11.4f, 0}, LayerMask::GetMask({"Stone"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 1.2f}, LayerMask::GetMask({"Stone"})), nullptr);
    // Scale doubles the box; a mirrored scale keeps its size.
    bar->transform().SetLocalScale(Vector3(-2, 2, 1));
    // The length of 3 becomes 6, so the bar reaches from x 7 to 13.
    EXPECT_NE(Physics2D::OverlapPoint({12.9f, 0}, LayerMask::GetMask({"Stone"})), nullptr);
    EXPECT_NEAR(bar->GetComponent<BoxCollider2D>()->bounds().size.x, 6.0f, 1e-4f);

    GameObject* ball = scene->CreateGameObject("Ball");
    ball->transform().SetPosition(Vector3(20, 0, 0));
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    // The ball ends at x 20.5. A circle of radius 0.5 at 21.05 reaches down to 20.55 and misses
    // it; at 20.95 it reaches 20.45 and overlaps.
    EXPECT_EQ(Physics2D::OverlapCircleAll({21.05f, 0}, 0.5f).size(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({20.95f, 0}, 0.5f).size(), 1u);
}

TEST_F(PhysicsFixture, TriggersSendEnterStayEveryStepAndExitToBothObjects) {
    GameObject* zone = Box("Zone", {0, 0}, {2, 2}, "Default", true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    GameObject* mover = Box("Mover", {5, 0}, {0.5f, 0.5f});
    // Only the mover gets a body; the zone stays a bare trigger collider, and both sides still get
    // their events.
    mover->AddComponent<Rigidbody2D>();
    auto* moverLog = mover->AddComponent<TriggerLog>();

    // A frame of 0.02 s is one physics step, so frames and steps can be counted alike in this
    // test.
    engine->Frame(0.02f);
    EXPECT_TRUE(zoneLog->events.empty());
    mover->transform().SetPosition(Vector3(0.5f, 0, 0));  // moved by its transform
    engine->Frame(0.02f);
    engine->Frame(0.02f);
    engine->Frame(0.02f);
    // The step that sends the enter sends no stay; the two steps after it send one each.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Mover", "stay:Mover", "stay:Mover"}));
    EXPECT_EQ(moverLog->events, (std::vector<std::string>{"enter:Zone", "stay:Zone", "stay:Zone"}));

    // Moved out by its velocity: 50 units/s for one 0.02 s step is 1 unit a step.
    mover->GetComponent<Rigidbody2D>()->SetVelocity({50, 0});
    // The first step takes the mover from x 0.5 to 1.5, where its left side at 1.25 is already
    // past the zone's edge at 1. The other four steps check that the exit is not sent again.
    for (int i = 0; i < 5; ++i)
        engine->Frame(0.02f);
    EXPECT_GT(mover->transform().position().x, 4.0f) << "the step moves the transform";
    ASSERT_FALSE(zoneLog->events.empty());
    EXPECT_EQ(std::count(zoneLog->events.begin(), zoneLog->events.end(), "exit:Mover"), 1);
    EXPECT_EQ(std::count(moverLog->events.begin(), moverLog->events.end(), "exit:Zone"), 1);

    // Two plain colliders never make trigger events.
    GameObject* solid = Box("Solid", {30, 0}, {1, 1});
    // Lies exactly on "Solid" and gets a body, so the two do overlap and only the missing trigger
    // flag keeps the log empty.
    GameObject* other = Box("Other", {30, 0}, {1, 1});
    other->AddComponent<Rigidbody2D>();
    auto* solidLog = solid->AddComponent<TriggerLog>();
    engine->Frame(0.02f);
    engine->Frame(0.02f);
    EXPECT_TRUE(solidLog->events.empty());
}

namespace {
/// Sends whatever enters its trigger back to `to`, as a recycler at the edge of a level does.
class SendBack : public Behaviour {
  public:
    // Must be set before the first frame in which something can enter.
    Vector3 to;
    // Moves the other object from inside the physics step, which is the case the drawn position
    // has to cope with below.
    void OnTriggerEnter2D(Collider2D& o) override { o.gameObject()->transform().SetPosition(to); }
};
}  // namespace

TEST_F(PhysicsFixture, ABodyMovedByItsVelocityIsDrawnBetweenItsLastTwoStepsAndAJumpAtOnce) {
    GameObject* body = Box("Body", {0, 0}, {0.5f, 0.5f});
    body->AddComponent<Rigidbody2D>()->SetVelocity({5, 0});  // 0.1 a step
    // One full step: the body goes from x 0 to 0.1.
    engine->Frame(0.02f);
    // Too short for a step, so position() stays at 0.1, while drawnPosition() lies half of the way
    // from 0 to 0.1.
    engine->Frame(0.01f);  // halfway to the next step
    EXPECT_NEAR(body->transform().position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(body->transform().drawnPosition().x, 0.05f, 1e-5f);
    // With the 0.01 s left over this makes 0.035 s: one step to x 0.2 and 0.015 s of the next.
    // Drawn is 0.1 plus three quarters of 0.1, which is 0.175.
    engine->Frame(0.025f);  // one step and three quarters of the next
    EXPECT_NEAR(body->transform().position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(body->transform().drawnPosition().x, 0.175f, 1e-5f);

    // Sent back by a trigger in the middle of a step: drawn where it lands, not swept across.
    GameObject* edge = Box("Edge", {0.45f, 0}, {0.2f, 2}, "Default", true);
    // The body's right side is at x 0.45 and the edge begins at 0.35, so they already overlap and
    // the next step sends the enter.
    edge->AddComponent<SendBack>()->to = Vector3(-10, 0, 0);
    // Stops at the frame of the jump, because later steps would hide a wrong drawn position. With
    // 0.015 s left over, the first 0.01 s already completes a step.
    for (int i = 0; i < 3 && body->transform().position().x > -5.0f; ++i)
        engine->Frame(0.01f);
    // Without the jump the last check would say nothing about one.
    ASSERT_LT(body->transform().position().x, -5.0f) << "the trigger sent it back";
    // About a quarter of a step is left over here, so blending across the jump would draw the body
    // near x -2.3 instead of at its landing place.
    EXPECT_EQ(body->transform().drawnPosition(), body->transform().position());
}
