// What the miner carries and what follows it: the fog remover's square and its delayed removal, the
// camera's dead zone and clamps, and the sky clouds' recycling.
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/gameplay/cloud.hpp"
#include "game/gameplay/cloud_cather.hpp"
#include "game/world/fow_destroyer.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using engine::Vector3;
using scenario::MineScenario;

namespace {

// The parameter is the lamp level, which sets both the remover's box size and the reach in cells
// that the test expects.
class FogClearing : public MineScenario, public ::testing::WithParamInterface<int> {};

TEST_P(FogClearing, ClearsTheSquareAroundTheMinerOneSecondAfterTheTouch) {
    const int lamp = GetParam();
    LoadOptions o;
    o.lampLevel = lamp;
    Load(o);
    auto* remover = scene().FindObjectOfType<game::FowDestroyer>();
    ASSERT_NE(remover, nullptr);
    auto* box = remover->gameObject()->GetComponent<engine::BoxCollider2D>();
    // The side is twice the lamp level, so the box reaches that many units each way from its
    // centre: level 2 gives 4 by 4, or 2 units to each side.
    EXPECT_EQ(box->size(), engine::Vector2(2.0f * lamp, 2.0f * lamp));
    EXPECT_EQ(run().FogDestroyerSizeMultiplayer(), lamp);

    const int cx = 5, cy = 8;
    PlaceMiner(cx, cy);
    Frames(2);  // the remover follows the miner, then the physics step reports the touch
    // The scan goes one cell beyond the lamp's reach, so the later pass can also prove that the
    // neighbouring ring keeps its fog.
    for (int x = cx - lamp - 1; x <= cx + lamp + 1; ++x)
        for (int y = cy - lamp - 1; y <= cy + lamp + 1; ++y)
            ASSERT_EQ(FogAt(x, y), 1u) << x << "," << y;
    // With the 10 frames below, this brackets the delay: at 0.02 s a frame the fog must still be
    // there after 0.9 s and be gone by 1.1 s.
    Frames(45);  // 0.9 s: fading, not yet gone
    EXPECT_EQ(FogAt(cx, cy), 1u);
    EXPECT_EQ(FogAt(cx + lamp, cy + lamp), 1u);
    Frames(10);
    for (int x = cx - lamp - 1; x <= cx + lamp + 1; ++x)
        for (int y = cy - lamp - 1; y <= cy + lamp + 1; ++y) {
            // Both axes count separately, so the corners are cleared too. With lamp 1 around (5,
            // 8), cell (6, 9) is inside and (7, 8) is not.
            bool inside = std::abs(x - cx) <= lamp && std::abs(y - cy) <= lamp;
            EXPECT_EQ(FogAt(x, y), inside ? 0u : 1u) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Mine1, FogClearing, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // GoogleTest needs unique names made of letters, digits or
                             // underscores; this gives Lamp1 and Lamp2.
                             return "Lamp" + std::to_string(i.param);
                         });

struct CameraFollow : MineScenario {
    engine::Camera* cam = nullptr;
    // Call this first in a test: it loads the scene and sets cam, which At() dereferences. The z
    // of the camera argument is not used for the camera, which keeps its own depth.
    void Arrange(Vector3 camera, Vector3 miner) {
        Load();
        cam = engine::Camera::main();
        cam->transform().SetPosition(Vector3(camera.x, camera.y, cam->transform().position().z));
        // A frame with the miner under the camera ends the approach the start may have begun.
        player->transform().SetPosition(camera);
        Frames(1);
        player->transform().SetPosition(miner);
    }
    Vector3 At() const { return cam->transform().position(); }
};

TEST_F(CameraFollow, StaysInsideTheDeadZoneAndApproachesOutsideIt) {
    Arrange({10, 10, 0}, {11.5f, 11.5f, 0});  // exactly on the 1.5 margin on both axes
    Frames(20);
    EXPECT_FLOAT_EQ(At().x, 10.0f);
    EXPECT_FLOAT_EQ(At().y, 10.0f);

    player->transform().SetPosition({10, 13, 0});
    Frames(1);
    // One frame covers 3 * 0.02 = 0.06 of the 3 unit gap, so y goes from 10 to 10.18.
    EXPECT_FLOAT_EQ(At().y, 10.0f + 3.0f * (3.0f * 0.02f)) << "Smothing 3 at 0.02 s per frame";
    EXPECT_FLOAT_EQ(At().x, 10.0f);
    Frames(200);
    // Once started, the approach runs until the miner is inside the inner zone of 0.25.
    EXPECT_LE(13.0f - At().y, 0.25f);
    // Each frame leaves 0.94 of the gap. The last step began with more than 0.25 left, so more
    // than 0.235 must remain after it.
    EXPECT_GT(13.0f - At().y, 0.25f * (1.0f - 3.0f * 0.02f))
        << "it stops at the inner zone, not on the miner";
}

TEST_F(CameraFollow, ClampsToTheBoundsWithTheCentreUpToTheTopEdge) {
    // h is half the view's height and w half its width at 1280 by 720, about 9.78. The centre's x
    // can therefore run only from about 9.28 to 11.72.
    const float h = 5.5f, w = h * 1280.0f / 720.0f;  // CameraBounds: x -0.5..21.5, y -1.5..18.5
    Arrange({10, 10, 0}, {0, 0, 0});
    Frames(400);
    EXPECT_FLOAT_EQ(At().x, -0.5f + w);
    EXPECT_FLOAT_EQ(At().y, -1.5f + h);
    player->transform().SetPosition({21, 30, 0});
    Frames(400);
    EXPECT_FLOAT_EQ(At().x, 21.5f - w);
    // The upper limit does not subtract h, unlike the lower one, where the centre stops at -1.5 +
    // 5.5 = 4.
    EXPECT_FLOAT_EQ(At().y, 18.5f) << "level with the box's top edge";
}

TEST_F(MineScenario, CloudsEnteringTheCatcherGoBackToTheSpawner) {
    Load();
    engine::GameObject* catcher = scene().FindObjectOfType<game::CloudCather>()->gameObject();
    engine::GameObject* spawner = scene().Find("CloudSpawner");
    ASSERT_NE(spawner, nullptr);
    engine::Bounds spawn = spawner->GetComponent<engine::BoxCollider2D>()->bounds();
    Vector3 inCatcher = catcher->transform().position();

    engine::GameObject* cloud = scene().Find("Cloud1");
    ASSERT_TRUE(cloud->CompareTag("Cloud"));
    // A control object with a collider and a body but no Cloud tag, placed in the catcher to show
    // that the tag decides.
    engine::GameObject* other = scene().CreateGameObject("Balloon");
    other->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    other->AddComponent<engine::Rigidbody2D>();
    other->transform().SetPosition(inCatcher);
    // The depth of 5 differs from the expected 0, so the check on p.z proves that recycling resets
    // it.
    cloud->transform().SetPosition(Vector3(inCatcher.x, inCatcher.y, 5.0f));
    int frames = 0;
    // The loop stops as soon as the cloud has left negative x, before it can drift far from the
    // spawner; the cap of 5 frames keeps a failure from hanging.
    while (cloud->transform().position().x < 0 && frames < 5)
        Frames(1), ++frames;
    Vector3 p = cloud->transform().position();
    EXPECT_NEAR(p.x, spawner->transform().position().x, 0.05f);
    EXPECT_GE(p.y, spawn.min().y);
    EXPECT_LE(p.y, spawn.max().y);
    EXPECT_EQ(p.z, 0.0f);
    Frames(5);
    EXPECT_EQ(other->transform().position(), inCatcher) << "only clouds are recycled";

    // Paused, the clouds stand still.
    gm->ShowPauseWindow();
    // The reference position is taken after one paused frame, so only movement during the pause
    // itself can fail the comparison.
    Frames(1);
    Vector3 paused = cloud->transform().position();
    Frames(50);
    EXPECT_EQ(cloud->transform().position(), paused);
}

}  // namespace
