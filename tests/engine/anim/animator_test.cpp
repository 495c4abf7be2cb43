// The animator's state machine (bool, trigger and exit-time transitions), its tracks on the object,
// pause, and the checks that turn a broken controller file into a clear content error.
#include "engine/anim/animator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component_registry.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {

// Runs a small controller through a real engine frame by frame and checks the state, sprite,
// colour and transform it leaves on one object, then checks the loader's error messages and the
// game's own controllers. The fixture writes content into a temporary folder, loads a scene from
// it and keeps pointers to that scene's object. Tests set a parameter first and then run frames,
// because a transition is taken inside a frame and not by the setter. The frame that enters a
// state leaves it at time 0, so the frame counts below include one extra frame for each entry from
// Idle. The later tests build their own engine and do not use the fixture.
constexpr float kFrame = 0.125f;  // exact in binary, so state times add up without drift

// A small controller that exercises every kind of transition.
constexpr const char* kTestController = R"({
  "parameters": [
    {"name": "isRunning", "type": "bool"},
    {"name": "Fade", "type": "trigger"}
  ],
  "clips": [
    {"name": "idle", "length": 1, "loop": true, "sprites": [{"time": 0, "sprite": "idle"}]},
    {"name": "run", "length": 0.5, "loop": true,
     "sprites": [{"time": 0, "sprite": "run1"}, {"time": 0.25, "sprite": "run2"}]},
    {"name": "fade", "length": 1, "alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
    {"name": "hop", "length": 0.5, "position": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, 2]}]},
    {"name": "spin", "length": 1, "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
     "scale": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [3, 2]}]}
  ],
  "states": [
    {"name": "Idle", "clips": ["idle"]},
    {"name": "Run", "clips": ["run"]},
    {"name": "Fading", "clips": ["fade"]},
    {"name": "Hop", "clips": ["hop"]},
    {"name": "Spin", "clips": ["spin", "run"]}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "isRunning", "equals": true}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "isRunning", "equals": false}]},
    {"from": "*", "to": "Fading", "conditions": [{"parameter": "Fade"}]},
    {"from": "Fading", "to": "Hop", "hasExitTime": true},
    {"from": "Hop", "to": "Spin", "hasExitTime": true, "exitTime": 2}
  ]
})";

// The engine is declared after the folder, so it is destroyed first, while its content still
// exists. The three raw pointers are owned by the loaded scene and must not be used after another
// scene load.
struct AnimatorFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    Animator* anim = nullptr;
    SpriteRenderer* sprite = nullptr;
    GameObject* go = nullptr;

    // The content has to be on disk before the scene loads, since loading the scene also loads the
    // controller. A failed ASSERT here makes the test framework skip the test body, so the tests
    // use the pointers without checking them.
    void SetUp() override {
        testsupport::WriteLayers(dir);
        dir.Write("animations/test.json", kTestController);
        // One tiny image for each sprite name that the controller and the scene mention.
        for (const char* name : {"start", "idle", "run1", "run2"})
            dir.Write(std::string("sprites/") + name + ".svg",
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
        // The scene gives the sprite "start", which no clip uses, so a sprite of "idle" can only
        // have come from the animator. The position (3, 4) is away from the origin, so a test can
        // tell an added offset from a position that was overwritten.
        dir.Write("scenes/s.json", R"({"objects": [{"name": "Miner", "position": [3, 4, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "start"}, {"type": "Animator", "controller": "test"}]}]})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        ASSERT_TRUE(engine->LoadSceneNow("s"));
        go = engine->activeScene()->Find("Miner");
        ASSERT_NE(go, nullptr);
        anim = go->GetComponent<Animator>();
        sprite = go->GetComponent<SpriteRenderer>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(sprite, nullptr);
    }
    // Advances n * 0.125 s of unscaled time: 2 frames are 0.25 s and 8 frames are exactly 1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(kFrame);
    }
};

}  // namespace

TEST_F(AnimatorFixture, BoolsSwitchStatesAndSpriteFramesFollowTheClip) {
    // The default state's first frame shows before any frame has run.
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // The scene file said "start", so loading alone has already applied the default state's first
    // key.
    EXPECT_EQ(sprite->sprite(), "idle");
    Frames(1);
    anim->SetBool("isRunning", true);
    EXPECT_TRUE(anim->GetBool("isRunning"));
    // This frame takes the transition and leaves Run at time 0, which is why run1 shows here and
    // run2, keyed at 0.25 s, needs two frames more.
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_EQ(sprite->sprite(), "run1");
    Frames(2);  // 0.25 s into Run
    EXPECT_EQ(sprite->sprite(), "run2");
    Frames(2);  // 0.5 s: the loop starts over
    EXPECT_EQ(sprite->sprite(), "run1");
    anim->SetBool("isRunning", false);
    // The transition back has no exit time, so one frame is enough wherever the run loop stands.
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(sprite->sprite(), "idle");
}

TEST_F(AnimatorFixture, TriggerFadesAlphaAndIsUsedUpThenExitTimeMovesOn) {
    // Red differs from the other channels, so a track that wrote more than alpha would show up in
    // the check of r.
    sprite->SetColor(Color{1, 0, 0, 1});
    anim->SetTrigger("Fade");
    // Enters Fading at time 0, where the alpha track starts at 1.
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Fading");
    EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);
    // 4 * 0.125 = 0.5 s, and the track runs from 1 to 0 over 1 s, so alpha is 1 - 0.5. Had the
    // trigger stayed set, the transition from "*" could have restarted the state and its time
    // would not have reached 0.5.
    Frames(4);  // 0.5 s of a 1 s fade
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-5f);
    EXPECT_EQ(sprite->color().r, 1.0f);  // the alpha track leaves the colour alone
    // The trigger was used by the transition: the any-state transition does not fire again.
    EXPECT_FLOAT_EQ(anim->currentStateTime(), 0.5f);
    Frames(3);  // 0.875 s: the exit time (the clip's end) has not come
    EXPECT_EQ(anim->currentStateName(), "Fading");
    EXPECT_NEAR(sprite->color().a, 0.125f, 1e-5f);
    // The eighth frame after entry brings the time to 1 s. The transition gives no exitTime, so it
    // leaves after one clip length. Hop has no alpha track, which is why the fade's last value of
    // 0 remains.
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Hop");
    EXPECT_FLOAT_EQ(sprite->color().a, 0.0f);  // the last pose stays; colours are not restored
}

TEST_F(AnimatorFixture, PlayPutsAStateBackPartWayThroughAndRefusesWhatItCannotPlay) {
    // A pose kept part way through the run loop comes back with its frame, and plays on from there.
    ASSERT_TRUE(anim->Play("Run", 0.25f));
    // No frame has run since Play, so the state, its time and its sprite are set by the call
    // itself.
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(anim->currentStateTime(), 0.25f);
    EXPECT_EQ(sprite->sprite(), "run2");
    // Needed before the next frame: Run goes back to Idle while isRunning is false, and Play does
    // not set parameters.
    anim->SetBool("isRunning", true);
    // 0.25 + 2 * 0.125 = 0.5 s. The clip's position wraps to 0 and shows run1, while the state's
    // own time keeps counting and reads 0.5.
    Frames(2);  // 0.5 s: the loop starts over
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_EQ(sprite->sprite(), "run1");
    EXPECT_FLOAT_EQ(anim->currentStateTime(), 0.5f);

    // A state name and start time that Play must refuse.
    struct Case {
        const char* state;
        float time;
    };
    // An unknown state, a negative time and a time that is not a number. The last needs its own
    // case because NaN compares false with everything, so a plain test for "below 0" would let it
    // through.
    for (const Case& c : {Case{"Sprint", 0.0f}, Case{"Idle", -1.0f}, Case{"Idle", std::nanf("")}}) {
        EXPECT_FALSE(anim->Play(c.state, c.time)) << c.state << " " << c.time;
        // A refused call must leave the earlier state and time as they were, including when the
        // named state exists, as Idle does.
        EXPECT_EQ(anim->currentStateName(), "Run") << "nothing changed";
        EXPECT_FLOAT_EQ(anim->currentStateTime(), 0.5f);
    }
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAPendingTrigger) {
    anim->SetTrigger("Fade");
    // Must come before a frame runs, because the first frame would use the trigger to enter
    // Fading.
    anim->ResetTrigger("Fade");
    Frames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, PositionOffsetAddsToOtherMovesAndIsTakenBackOnLeaving) {
    anim->SetTrigger("Fade");
    // One frame enters Fading at 0, and eight more reach 1 s, where the exit time moves on to Hop
    // at 0.
    Frames(9);  // Fading for 1 s, then Hop at 0
    ASSERT_EQ(anim->currentStateName(), "Hop");
    // Half of the rise of 2 is 1, added to the scene's y of 4, which gives 5.
    Frames(2);  // 0.25 s into a 0.5 s rise of 2
    EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-5f);
    // Other code moves the object meanwhile (the miner walks): the move is kept, the offset rides on it.
    go->transform().SetPosition(go->transform().position() + Vector3{7, 0, 0});
    // The offset is now 2, so y is 4 + 2 = 6, and x is 3 + 7 = 10. An animator that wrote a
    // remembered start position plus the offset would lose the 7.
    Frames(2);  // 0.5 s: the full rise
    EXPECT_NEAR(go->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(go->transform().position().y, 6.0f, 1e-5f);
    // The clip holds its end while the state waits for its exit time (two clip lengths).
    Frames(4);
    // Hop has now run 2 + 2 + 4 = 8 frames, or 1 s, which is its exit time of 2 times the 0.5 s
    // clip. Leaving it subtracts the offset of 2 from y and keeps the move in x.
    ASSERT_EQ(anim->currentStateName(), "Spin");
    EXPECT_NEAR(go->transform().position().y, 4.0f, 1e-5f);  // offset taken back
    EXPECT_NEAR(go->transform().position().x, 10.0f, 1e-5f);
}

TEST_F(AnimatorFixture, RotationAndScaleTracksAndSeveralClipsInOneState) {
    // The negative x shows whether the scale track multiplies the object's own scale or replaces
    // it; replacing it would turn the object round.
    go->transform().SetLocalScale({-1, 1, 1});  // mirrored, as a miner walking left
    anim->SetTrigger("Fade");
    // Nine frames reach Hop at 0, and eight more are the 1 s that Hop waits, so Spin is at time 0
    // here.
    Frames(9 + 8);  // through Fading and Hop into Spin
    ASSERT_EQ(anim->currentStateName(), "Spin");
    Frames(4);  // 0.5 s into Spin
    // Halfway from 0 to 90 degrees.
    EXPECT_NEAR(go->transform().localRotation(), 45.0f, 1e-4f);
    // The track goes from 1 to 3 in x and from 1 to 2 in y, so at half time the factors are 2 and
    // 1.5. Over the scale (-1, 1) that gives -2 and 1.5.
    EXPECT_NEAR(go->transform().localScale().x, -2.0f, 1e-5f);  // factor 2 over the mirrored scale
    EXPECT_NEAR(go->transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_EQ(sprite->sprite(), "run1");  // the state's second clip plays alongside: 0.5 s wraps to 0
    EXPECT_FLOAT_EQ(anim->CurrentClipLength(), 1.0f);  // the first clip's length
    anim->SetTrigger("Fade");
    // The transition from "*" leaves Spin early. Fading has no rotation or scale track, so the
    // values below show Spin's turn and factor being taken back, down to the mirrored scale.
    Frames(1);
    EXPECT_NEAR(go->transform().localRotation(), 0.0f, 1e-4f);
    EXPECT_NEAR(go->transform().localScale().x, -1.0f, 1e-5f);
}

TEST_F(AnimatorFixture, TimeScaleZeroHoldsTheStateThePoseAndPendingTriggers) {
    anim->SetTrigger("Fade");
    // One frame enters Fading and four advance it to 0.5 s, where alpha is 0.5.
    Frames(5);
    ASSERT_EQ(anim->currentStateName(), "Fading");
    float alpha = sprite->color().a;
    Time::SetTimeScale(0.0f);
    anim->SetBool("isRunning", true);
    // At normal speed these 20 frames would be 2.5 s, well past the exit time of 1 s, so a state
    // that still advanced would have left Fading.
    Frames(20);
    EXPECT_EQ(anim->currentStateName(), "Fading");
    EXPECT_FLOAT_EQ(sprite->color().a, alpha);
    EXPECT_FLOAT_EQ(anim->currentStateTime(), 0.5f);
    EXPECT_FLOAT_EQ(anim->CurrentClipLength(), 1.0f);
    Time::SetTimeScale(1.0f);
    // Only this frame's 0.125 s is added: the time spent at scale 0 is not made up afterwards.
    Frames(1);
    EXPECT_NEAR(sprite->color().a, alpha - 0.125f, 1e-5f);
}

TEST_F(AnimatorFixture, UnknownOrMistypedParametersAreIgnored) {
    // Idle can leave by isRunning or by Fade, so a wrong call that took effect would show as a
    // change of state after the frames below.
    anim->SetBool("noSuchFlag", true);
    anim->SetTrigger("noSuchTrigger");
    // If the type were not checked, this would set the bool and move Idle to Run.
    anim->SetTrigger("isRunning");  // a bool, not a trigger
    // If the type were not checked, this would raise the trigger and enter Fading.
    anim->SetBool("Fade", true);    // a trigger, not a bool
    anim->ResetTrigger("nothing");
    // Reading an unknown name gives false and does not create the parameter's value from the
    // earlier SetBool.
    EXPECT_FALSE(anim->GetBool("noSuchFlag"));
    Frames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("isRunning"));
}

TEST_F(AnimatorFixture, DumpShowsControllerStateAndParameters) {
    anim->SetBool("isRunning", true);
    Frames(1);
    // The dump goes through the component's registered type, which takes the component as an
    // argument.
    Json d = anim->Type()->Dump(*anim);
    EXPECT_EQ(d["controller"], "test");
    EXPECT_EQ(d["state"], "Run");
    EXPECT_EQ(d["parameters"]["isRunning"], true);
    // A trigger is listed beside the bools and reads false while it is not pending.
    EXPECT_EQ(d["parameters"]["Fade"], false);
}

// ---- broken controller files ----

struct BadController {
    // Becomes the last part of the generated test name, so it must be unique among the cases and
    // hold only letters, digits and underscores.
    const char* name;
    // Written unchanged as the controller file, so it may be text that is not JSON.
    const char* json;
    const char* field;  // the field the message must name
    // A piece of the expected message. It is searched for and not compared whole, so the wording
    // around it may change.
    const char* reason;
};

// Empty because the base class already supplies GetParam, and each case builds its own folder and
// engine.
class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, NameTheFileAndTheField) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("animations/bad.json", GetParam().json);
    Engine::Options o;
    o.contentDir = dir.path();
    // Made for its content access alone. No scene is loaded, so the error reaches the test
    // straight from Load.
    Engine e(o);
    try {
        AnimatorController::Load(e.content(), "bad");
        // Reached only when Load returns normally. An exception of another type is not caught here
        // and fails the test too.
        FAIL() << "loaded a broken controller";
    } catch (const ContentError& err) {
        std::string msg = err.what();
        // The message has to lead an author to the file, the place in it and the cause, so the
        // three are checked separately.
        EXPECT_NE(msg.find("animations/bad.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().field), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().reason), std::string::npos) << msg;
    }
}

constexpr const char* kClip = R"({"name": "c", "length": 1})";
// A macro and not a constant, because adjacent string literals are joined by the compiler and a
// pointer could not be. It carries no outer brace or leading comma: each case puts those around it
// and defines the clip "c" that the state refers to.
#define STATES R"("states": [{"name": "A", "clips": ["c"]}])"

// Apart from the fault it is named for, each file is kept valid, so that the loader has no other
// error to report first. Indexes in the expected fields count from 0: alpha[1] is the second key.
// A file that cannot be parsed has no field to name, so NotJson expects the file name there. The
// function at the end names the tests after the cases and not by number.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(
        BadController{"NotJson", "{", "bad.json", "not valid JSON"},
        BadController{"NoStates", R"({"clips": [], "states": []})", "states", "at least one state"},
        BadController{"ClipLengthZero", R"({"clips": [{"name": "c", "length": 0}], )" STATES "}",
                      "clips[0].length", "above 0"},
        BadController{"ClipLengthNotANumber", R"({"clips": [{"name": "c", "length": "1"}], )" STATES "}",
                      "clips[0].length", "number"},
        BadController{"KeyTimesGoBack",
                      R"({"clips": [{"name": "c", "length": 1, "alpha": [{"time": 0.5, "value": 1},
            {"time": 0.2, "value": 0}]}], )" STATES "}",
                      "clips[0].alpha[1].time", "increase"},
        BadController{"KeyTimePastTheClip",
                      R"({"clips": [{"name": "c", "length": 1, "alpha": [{"time": 2, "value": 1}]}], )" STATES
                      "}",
                      "clips[0].alpha[0].time", "within the clip"},
        BadController{
            "PositionNotAPair",
            R"({"clips": [{"name": "c", "length": 1, "position": [{"time": 0, "value": [1]}]}], )" STATES "}",
            "clips[0].position[0].value", "[x, y]"},
        BadController{"SpriteKeyWithoutSprite",
                      R"({"clips": [{"name": "c", "length": 1, "sprites": [{"time": 0}]}], )" STATES "}",
                      "clips[0].sprites[0].sprite", "missing"},
        BadController{"UnknownClipKey",
                      R"({"clips": [{"name": "c", "length": 1, "wobble": []}], )" STATES "}",
                      "clips[0].wobble", "unknown key"},
        BadController{"StateWithUnknownClip",
                      R"({"clips": [], "states": [{"name": "A", "clips": ["nope"]}]})", "states[0].clips[0]",
                      "no clip named 'nope'"},
        BadController{"UnknownDefaultState",
                      R"({"clips": [{"name": "c", "length": 1}], )" STATES R"(, "defaultState": "B"})",
                      "defaultState", "no state named 'B'"},
        BadController{"TransitionThatCannotFire",
                      R"({"clips": [{"name": "c", "length": 1}], )" STATES
                      R"(, "transitions": [{"from": "A", "to": "A"}]})",
                      "transitions[0]", "hasExitTime"},
        BadController{
            "ConditionOnUnknownParameter",
            R"({"clips": [{"name": "c", "length": 1}], )" STATES
            R"(, "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x", "equals": true}]}]})",
            "transitions[0].conditions[0].parameter", "no parameter named 'x'"},
        BadController{
            "ParameterOfUnknownType",
            R"({"parameters": [{"name": "p", "type": "float"}], "clips": [{"name": "c", "length": 1}], )" STATES
            "}",
            "parameters[0].type", "\"bool\" or \"trigger\""}),
    [](const ::testing::TestParamInfo<BadController>& i) { return std::string(i.param.name); });

TEST(AnimatorSceneLoad, ABrokenControllerFailsTheSceneLoadNamingBothFiles) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    // This controller exists but is not valid, while the second scene below names one that has no
    // file.
    dir.Write("animations/bad.json", R"({"clips": [], "states": []})");
    dir.Write("scenes/s.json",
              R"({"objects": [{"name": "M", "components": [{"type": "Animator", "controller": "bad"}]}]})");
    dir.Write("scenes/missing.json",
              R"({"objects": [{"name": "M", "components": [{"type": "Animator", "controller": "nope"}]}]})");
    Engine::Options o;
    o.contentDir = dir.path();
    Engine e(o);
    // A failed scene load returns false and reports on the error stream, so the text has to be
    // captured. One capture covers both loads, and the checks search the joined text.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(e.LoadSceneNow("s"));
    EXPECT_FALSE(e.LoadSceneNow("missing"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scenes/s.json"), std::string::npos) << err;
    EXPECT_NE(err.find("field 'controller'"), std::string::npos) << err;
    // The controller's own file must appear as well as the scene that uses it, since the mistake
    // is in the controller.
    EXPECT_NE(err.find("animations/bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find("animations/nope.json"), std::string::npos) << err;
}

TEST(GameControllers, MinerFogAndPopupControllersLoadWithTheStatesTheGameDrives) {
    Engine::Options o;
    // Reads the game's content folder directly, so renaming a state or parameter there fails this
    // test.
    o.contentDir = TARROWBY_SOURCE_DIR "/content";
    Engine e(o);
    auto miner = AnimatorController::Load(e.content(), "miner");
    // FindState and FindParameter give an index, and one of 0 or more means the name was found.
    EXPECT_GE(miner->FindState("Idle"), 0);
    EXPECT_GE(miner->FindState("Run"), 0);
    EXPECT_GE(miner->FindState("Dig"), 0);
    EXPECT_GE(miner->FindParameter("isRunning"), 0);
    EXPECT_GE(miner->FindParameter("isDigging"), 0);
    // A state holds its clips as indexes into the controller's clip list, so the lookup goes from
    // name to state to first clip.
    const auto& run = miner->clips()[static_cast<size_t>(
        miner->states()[static_cast<size_t>(miner->FindState("Run"))].clips[0])];
    // Stops the test on a wrong count, because the next check reads the fourth key.
    ASSERT_EQ(run.sprites.size(), 4u);
    EXPECT_EQ(run.sprites[3].sprite, "miner_run4");
    EXPECT_TRUE(run.loop);
    auto fow = AnimatorController::Load(e.content(), "fow");
    // The default state is held as an index too, and its name is looked up through the state list.
    EXPECT_EQ(fow->states()[static_cast<size_t>(fow->defaultState())].name, "Visible");
    EXPECT_EQ(fow->parameters()[0].name, "FowDestroy");
    auto popup = AnimatorController::Load(e.content(), "popup");
    ASSERT_EQ(popup->states().size(), 1u);
    EXPECT_EQ(popup->states()[0].name, "Popup");
    EXPECT_NEAR(popup->clips()[0].length, 1.2f, 1e-6f);
    EXPECT_FALSE(popup->clips()[0].loop);
}

TEST(GameControllers, DiggingWinsOverRunningAndStoppingReturnsToTheRightState) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("scenes/s.json", R"({"objects": [{"name": "Miner",
        "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "controller": "miner"}]}]})");
    // Puts the game's real controllers into otherwise temporary content. The sprites they name are
    // not written here: the test compares names only.
    std::filesystem::copy(TARROWBY_SOURCE_DIR "/content/animations", dir.path() + "/animations");
    Engine::Options o;
    o.contentDir = dir.path();
    Engine e(o);
    ASSERT_TRUE(e.LoadSceneNow("s"));
    auto* a = e.activeScene()->Find("Miner")->GetComponent<Animator>();
    auto* r = e.activeScene()->Find("Miner")->GetComponent<SpriteRenderer>();
    // The scene gives the renderer no sprite, so this name comes from the default state.
    EXPECT_EQ(r->sprite(), "miner_idle");
    // Both flags are set before a single frame, so that frame has to choose between Run and Dig,
    // and must not stop in Run on the way.
    a->SetBool("isRunning", true);
    a->SetBool("isDigging", true);
    e.Frame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Dig");
    EXPECT_EQ(r->sprite(), "miner_dig1");
    // isRunning is still true, so the miner goes to Run and not to Idle, and starts at the run's
    // first sprite.
    a->SetBool("isDigging", false);
    e.Frame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_EQ(r->sprite(), "miner_run1");
    a->SetBool("isRunning", false);
    e.Frame(kFrame);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST(GameControllers, PopupRisesAndFadesItsTextOverTheClipLength) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("scenes/s.json",
              R"({"objects": [{"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}]}]})");
    // A prefab and not a scene object, because the pop-up is created while the scene is running.
    dir.Write("prefabs/Popup.json", R"({"name": "Popup", "components": [{"type": "Text", "text": "+5"},
        {"type": "Animator", "controller": "popup"}]})");
    std::filesystem::copy(TARROWBY_SOURCE_DIR "/content/animations", dir.path() + "/animations");
    Engine::Options o;
    o.contentDir = dir.path();
    Engine e(o);
    ASSERT_TRUE(e.LoadSceneNow("s"));
    // The animator starts at this position, before the object is moved below. The rise must
    // therefore be added to wherever the object is and not to where it was created.
    GameObject* popup = e.activeScene()->Instantiate("Prefabs/Popup", {0, 0, 0});
    auto* anim = popup->GetComponent<Animator>();
    auto* text = popup->GetComponent<Text>();
    // Placed after creation, the way the pop-up controller does it; the rise starts from there.
    popup->transform().SetPosition({300, 200, 0});
    text->color = Color{1, 0, 0, 1};
    EXPECT_NEAR(anim->CurrentClipLength(), 1.2f, 1e-6f);
    // 4 * 0.15 = 0.6 s is half of the 1.2 s clip, and y has risen by 30 from 200. The step is not
    // exact in binary, hence the tolerances.
    for (int i = 0; i < 4; ++i)
        e.Frame(0.15f);  // 0.6 s: halfway up, not yet fading
    EXPECT_NEAR(popup->transform().position().y, 230.0f, 1e-3f);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    // 0.6 + 4 * 0.1 = 1.0 s, still inside the clip, so the fade is caught part way.
    for (int i = 0; i < 4; ++i)
        e.Frame(0.1f);  // 1.0 s: fading
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(text->color.r, 1.0f);
    EXPECT_NEAR(popup->transform().position().x, 300.0f, 1e-4f);
}

TEST_F(AnimatorFixture, AStillStateLeavesTheFrameKeepsItsTimeAndWakesOnAChange) {
    Scene& scene = *engine->activeScene();
    // Idle shows one sprite and waits for a parameter: after its first frame it is no longer visited.
    const float dt = 1.0f / 60.0f;  // not exact in binary: the sleeping time must add up the same way
    // Added up one step at a time because the check below is for exact equality: 7 * dt could
    // round differently from seven additions.
    float expected = 0.0f;
    for (int i = 0; i < 7; ++i) {
        engine->Frame(dt);
        expected += dt;
    }
    // The scene has a single animator, so this count is 0 while it sleeps and 1 while it is
    // visited. Its time must still read as if each frame had been counted.
    EXPECT_EQ(scene.PassSize(3), 0u);
    EXPECT_EQ(anim->currentStateTime(), expected);
    // A frame at time scale 0 must not add to the time of a sleeping state, although the animator
    // is not visited to notice the pause.
    engine->time().timeScale = 0.0f;
    engine->Frame(dt);
    engine->time().timeScale = 1.0f;
    EXPECT_EQ(anim->currentStateTime(), expected);
    // Setting a parameter to the value it has changes nothing; another value wakes it.
    anim->SetBool("isRunning", false);
    EXPECT_EQ(scene.PassSize(3), 0u);
    anim->SetBool("isRunning", true);
    // The setter itself wakes the animator, before a frame runs; otherwise the next frame would
    // pass it by and miss the transition.
    EXPECT_EQ(scene.PassSize(3), 1u);
    engine->Frame(dt);
    EXPECT_EQ(anim->currentStateName(), "Run");
    // A running clip changes its sprite: it stays in the frame.
    Frames(3);
    EXPECT_EQ(scene.PassSize(3), 1u);
    anim->SetBool("isRunning", false);
    // The frame that enters Idle still visits the animator, which leaves the pass one frame later.
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(sprite->sprite(), "idle");
    Frames(1);  // the frame after the change finds the new state still
    EXPECT_EQ(scene.PassSize(3), 0u);
    // Hidden and shown again, it starts over from the default state.
    go->SetActive(false);
    // The time is back at 0 on showing, without a frame.
    go->SetActive(true);
    EXPECT_EQ(anim->currentStateTime(), 0.0f);
    // No transition is taken here, so the frame counts in full and the time is exactly 0.125.
    Frames(1);
    EXPECT_EQ(anim->currentStateTime(), kFrame);
    // A trigger wakes it; a fading state changes every frame, then waits out its exit time.
    anim->SetTrigger("Fade");
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Fading");
    // Four frames after entry alpha is near 0.5. The fade has to write a new value each frame, so
    // the animator must not sleep.
    Frames(4);
    EXPECT_EQ(scene.PassSize(3), 1u);
    EXPECT_LT(sprite->color().a, 1.0f);
}
