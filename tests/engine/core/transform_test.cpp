// Where an object is drawn between two fixed steps: moves made in a step are shown part way, everything
// else at once, and game code keeps reading the simulated position.
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {

/// Runs the test's hooks on its object in every fixed step and every frame.
class Mover : public Behaviour {
  public:
    std::function<void(GameObject&)> onStep;
    std::function<void(GameObject&)> onFrame;
    void FixedUpdate() override {
        if (onStep)
            onStep(*gameObject());
    }
    void Update() override {
        if (onFrame)
            onFrame(*gameObject());
    }
};

void Nudge(GameObject& go, float dx) {
    Vector3 p = go.transform().localPosition();
    go.transform().SetLocalPosition(Vector3(p.x + dx, p.y, p.z));
}
/// A tenth of a unit to the right: a walk.
void Walk(GameObject& go) {
    Nudge(go, 0.1f);
}

struct DrawnCase {
    std::string name;
    std::function<void(GameObject&)> onStep;
    std::function<void(GameObject&)> onFrame;
    std::vector<float> frames;  ///< frame times after the first one (which starts the mover)
    const char* watched;        ///< the object whose positions are checked
    float simulatedX;
    float drawnX;
};

struct DrawnPosition : ::testing::TestWithParam<DrawnCase> {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        RegisterComponent<Mover>("TransformTestMover");
        testsupport::WriteLayers(dir);
        dir.Write("scenes/s.json", R"({"objects": [{"name": "M", "children": [{"name": "Child",
            "position": [1, 0, 0]}]}, {"name": "Other", "position": [3, 0, 0]}]})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("s"));
    }
    GameObject* Object(const char* name) { return engine->activeScene()->FindIncludingInactive(name); }
};

// Fixed steps are 0.02 s. The first frame of 0.02 s starts the mover and runs one step; the listed
// frames follow. A frame 0.01 s past a step stands halfway between the last two steps.
const DrawnCase kDrawnCases[] = {
    {"AWalkInTheFixedStepIsDrawnHalfAStepBack", Walk, nullptr, {0.01f}, "M", 0.1f, 0.05f},
    {"RightAfterAStepTheDrawnPositionIsTheOneBeforeIt", Walk, nullptr, {0.01f, 0.01f}, "M", 0.2f, 0.1f},
    {"ThreeQuartersPastAStep", Walk, nullptr, {0.015f}, "M", 0.1f, 0.075f},
    {"ManyStepsInOneFrameDrawOnlyTheLastPartWay", Walk, nullptr, {0.05f}, "M", 0.3f, 0.25f},
    {"AMoveInUpdateIsDrawnAtOnce", nullptr, Walk, {0.01f}, "M", 0.2f, 0.2f},
    {"AnUpdateAfterAStepMoveCancelsThePartWayPicture",
     Walk,
     [](GameObject& g) { Nudge(g, 0.0f); },
     {0.01f},
     "M",
     0.1f,
     0.1f},
    {"AJumpLongerThanTheMostInOneStepIsDrawnAtOnce",
     [](GameObject& g) { Nudge(g, 5.0f); },
     nullptr,
     {0.01f},
     "M",
     5.0f,
     5.0f},
    {"AChildIsDrawnWithItsMovingParent", Walk, nullptr, {0.01f}, "Child", 1.1f, 1.05f},
    {"AChildsOwnStepCountsInWorldUnits",
     [](GameObject& g) {
         g.transform().SetLocalScale(Vector3(-2, 1, 1));  // a mirrored, doubled parent
         Nudge(*g.transform().Find("Child"), 0.1f);
     },
     nullptr,
     {0.01f},
     "Child",
     -2.2f,
     -2.1f},
    {"AnObjectMadeInTheStepIsDrawnWhereItIsPlaced",
     [](GameObject& g) {
         if (!g.scene().Find("Spawned")) {
             GameObject* s = g.scene().CreateGameObject("Spawned");
             s->transform().SetPosition(Vector3(0.5f, 0, 0));
         }
     },
     nullptr,
     {0.01f},
     "Spawned",
     0.5f,
     0.5f},
    {"AnObjectReparentedInTheStepIsDrawnWhereItIs",
     [](GameObject& g) {
         GameObject* other = g.scene().Find("Other");
         if (other->transform().parent())
             return;
         Nudge(*other, 0.1f);
         other->transform().SetParent(&g, true);
     },
     nullptr,
     {0.01f},
     "Other",
     3.1f,
     3.1f},
    {"AnObjectThatStoppedIsDrawnWhereItStands",
     [](GameObject& g) {
         if (Time::frameCount() == 1)
             Nudge(g, 0.1f);
     },
     nullptr,
     {0.02f, 0.01f},
     "M",
     0.1f,
     0.1f},
};

TEST_P(DrawnPosition, FollowsTheLastStep) {
    const DrawnCase& c = GetParam();
    auto* mover = Object("M")->AddComponent<Mover>();
    mover->onStep = c.onStep;
    mover->onFrame = c.onFrame;
    engine->Frame(0.02f);
    for (float dt : c.frames)
        engine->Frame(dt);
    GameObject* watched = Object(c.watched);
    ASSERT_NE(watched, nullptr);
    EXPECT_NEAR(watched->transform().position().x, c.simulatedX, 1e-5f) << "the simulation is untouched";
    EXPECT_NEAR(watched->transform().drawnPosition().x, c.drawnX, 1e-5f);
    EXPECT_EQ(watched->transform().drawnPosition().y, watched->transform().position().y);
}

INSTANTIATE_TEST_SUITE_P(Transform, DrawnPosition, ::testing::ValuesIn(kDrawnCases),
                         [](const ::testing::TestParamInfo<DrawnCase>& i) { return i.param.name; });

TEST_F(DrawnPosition, StandsStillWhilePausedAndGoesOnAfter) {
    auto* mover = Object("M")->AddComponent<Mover>();
    mover->onStep = Walk;
    engine->Frame(0.02f);
    engine->Frame(0.01f);
    Transform& t = Object("M")->transform();
    ASSERT_NEAR(t.drawnPosition().x, 0.05f, 1e-5f);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        engine->Frame(0.01f);
        EXPECT_NEAR(t.drawnPosition().x, 0.05f, 1e-5f) << "frame " << i;
    }
    Time::SetTimeScale(1.0f);
    engine->Frame(0.005f);
    EXPECT_NEAR(t.drawnPosition().x, 0.075f, 1e-5f);
}

}  // namespace
