// Camera conversions between screen pixels (bottom-left origin) and the world, and the main camera choice.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// Checks the camera's conversions by running them both ways against hand-worked points, and checks
// which camera is picked as the main one. Each test gets its own engine on an empty scene, so the
// only cameras are those it creates through MakeCamera. The screen size is shared static state
// that outlives the engine, so it is reset after each test.
struct CameraFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        testsupport::WriteLayers(dir);
        dir.Write("scenes/empty.json", R"({"objects": []})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("empty"));
    }
    void TearDown() override { Screen::ResetSize(); }
    // The default tag keeps a camera from counting as tagged main; `ortho` is half the view's
    // height in world units.
    Camera* MakeCamera(const char* name, Vector3 pos, float ortho, const char* tag = "Untagged") {
        GameObject* go = engine->activeScene()->CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<Camera>();
        c->orthographicSize = ortho;
        return c;
    }
};

// Leaves z out: a screen point at depth 0 lands on the camera's plane, z -10, while the tables
// give world points at z 0.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}
}  // namespace

TEST_F(CameraFixture, ScreenAndWorldPointsMapBothWaysFromTheBottomLeft) {
    struct Case {
        int w, h;
        Vector3 camera;
        float ortho;
        Vector3 screen;
        Vector3 world;
    };
    // Half the view's width is ortho * w / h. In the last case that is 9 * 2560 / 1440 = 16; pixel
    // 1920 lies halfway from centre to right edge, so x is -4 + 8 = 4, and pixel 360 halfway down
    // gives y = 1 - 4.5 = -3.5.
    const Case cases[] = {
        // The screen centre is the camera's position, whatever the size.
        {1280, 720, {0, 0, -10}, 5, {640, 360, 0}, {0, 0}},
        {1280, 720, {3, -2, -10}, 5, {640, 360, 0}, {3, -2}},
        // The bottom-left pixel is half a view height below and half a view width to the left.
        {1280, 720, {0, 0, -10}, 5, {0, 0, 0}, {-5.0f * 1280 / 720, -5}},
        {1280, 720, {10, 8, -10}, 4, {1280, 720, 0}, {10 + 4.0f * 1280 / 720, 12}},
        // A taller, narrower screen at another density and a zoomed-in camera.
        {1080, 2400, {2, 2, -10}, 2.5f, {0, 2400, 0}, {2 - 2.5f * 1080 / 2400, 4.5f}},
        {2560, 1440, {-4, 1, -10}, 9, {1920, 360, 0}, {-4 + 9.0f * 0.5f * 1280 / 720, 1 - 4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " ortho " << c.ortho);
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera("Cam", c.camera, c.ortho, "MainCamera");
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        engine->activeScene()->Destroy(cam->gameObject());
        // Finishes the removal now, so cameras don't pile up from case to case.
        engine->activeScene()->ProcessDestroys();
    }
}

TEST_F(CameraFixture, DepthFollowsTheCameraAndTheRoundTripIsExact) {
    Camera* cam = MakeCamera("Cam", {1.5f, -3, -10}, 6);
    // The screen point's z is the distance in front of the camera: -10 + 6 = -4.
    Vector3 w = cam->ScreenToWorldPoint({123, 456, 6});
    EXPECT_NEAR(w.z, -4.0f, 1e-5f);
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 123, 1e-3f);
    EXPECT_NEAR(back.y, 456, 1e-3f);
    EXPECT_NEAR(back.z, 6, 1e-5f);
}

TEST_F(CameraFixture, MainIsTheTaggedActiveCameraElseTheFirstActiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created before the tagged one, so creation order alone would choose it.
    Camera* first = MakeCamera("First", {}, 5);
    Camera* tagged = MakeCamera("Tagged", {}, 5, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
}
