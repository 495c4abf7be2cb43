// Lifecycle order, activation, routines, pause, destroy and weak handles on the real engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include "engine/core/component_registry.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/mathf.hpp"
#include "engine/runtime/engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// Shared by all recording components, so its order shows the order of calls across objects. It
// outlives a single test; SetUp clears it, and tests clear it again before a step they want to see
// alone.
std::vector<std::string> g_log;

class Recorder : public Behaviour {
  public:
    std::string label = "r";
    void Awake() override { g_log.push_back(label + ".Awake"); }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void FixedUpdate() override { ++fixedCount; }
    // Logs the first call only, enough to place it after Start; later calls are counted, which
    // keeps the log short however many frames run.
    void Update() override {
        ++updateCount;
        if (updateCount == 1)
            g_log.push_back(label + ".FirstUpdate");
    }
    void LateUpdate() override { ++lateCount; }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
    int fixedCount = 0, updateCount = 0, lateCount = 0;
    // The label is the one field that content can set; the counters are for the tests.
    static void DeclareFields(FieldTable<Recorder>& t) { t.Field("label", &Recorder::label); }
};

/// Counts passes of a routine that waits `wait` seconds between passes.
class Ticker : public Behaviour {
  public:
    std::vector<float> passTimes;
    // The parameters are taken by value, so they live in the coroutine itself across its waits.
    // There is a wait after the last pass too, so a routine stays running for a while after its
    // final entry in passTimes.
    Coroutine Tick(float wait, int passes) {
        for (int i = 0; i < passes; ++i) {
            passTimes.push_back(Time::time());
            co_await WaitForSeconds{wait};
        }
    }
};

// The folder is declared before the engine and therefore outlives it. Tests write their scenes
// first, then call Make, then load.
struct EngineFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        // Must come before a load, since scenes name these types as text.
        RegisterComponent<Recorder>("Recorder");
        RegisterComponent<Ticker>("Ticker");
        g_log.clear();
        testsupport::WriteLayers(dir);
    }
    // Builds the new engine while an earlier one, if there is one, is still held. A test that
    // makes several therefore resets `engine` between them.
    Engine& Make() {
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        return *engine;
    }
};
}  // namespace

TEST_F(EngineFixture, SceneLoadRunsAwakeOnAllThenOnEnableThenStartBeforeFirstUpdate) {
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b"}],
         "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "h"}]}]}
    ]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("s"));
    // Loading alone runs no Start, and the inactive child gets no call at all, not even Awake.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    // Both Starts come before either first Update, so an Update can rely on every active object
    // having started.
    e.Frame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start",
                                               "b.Start", "a.FirstUpdate", "b.FirstUpdate"}));

    // The hidden child wakes and starts only when first shown, and starts before its first Update.
    g_log.clear();
    // Find skips inactive objects, so the hidden child needs this lookup.
    GameObject* hidden = e.activeScene()->FindIncludingInactive("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeInHierarchy());
    hidden->SetActive(true);
    // Awake and OnEnable run inside SetActive itself; Start waits for the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    e.Frame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.FirstUpdate"}));

    // Hiding the parent deactivates the child in the hierarchy; showing it again does not re-run Awake/Start.
    g_log.clear();
    GameObject* b = e.activeScene()->Find("B");
    b->SetActive(false);
    // The child's own switch stays on. It is inactive only through its parent, which is why it
    // comes back when the parent does.
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_EQ(e.activeScene()->Find("Hidden"), nullptr) << "Find sees active objects only";
    b->SetActive(true);
    // The parent comes before the child in both directions.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.OnDisable", "h.OnDisable", "b.OnEnable", "h.OnEnable"}));
}

TEST_F(EngineFixture, InactiveObjectsGetNoCallsAndFixedStepsFollowScaledTime) {
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "On", "components": [{"type": "Recorder", "label": "on"}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]}]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("s"));
    auto* on = e.activeScene()->Find("On")->GetComponent<Recorder>();
    // The component exists and can be read although its object has been inactive from the start.
    auto* off = e.activeScene()->FindIncludingInactive("Off")->GetComponent<Recorder>();
    for (int i = 0; i < 50; ++i)
        e.Frame(0.02f);  // one fixed step per frame
    EXPECT_EQ(on->updateCount, 50);
    EXPECT_EQ(on->lateCount, 50);
    EXPECT_EQ(on->fixedCount, 50);
    EXPECT_EQ(off->updateCount + off->fixedCount + off->lateCount, 0);

    // At time scale 0 frames go on but no fixed step runs and game time stands still.
    Time::SetTimeScale(0.0f);
    // Taken after 50 frames of 0.02 s and compared with the clock after 30 paused frames.
    float t0 = Time::time();
    for (int i = 0; i < 30; ++i)
        e.Frame(0.02f);
    EXPECT_EQ(on->fixedCount, 50);
    // Update still runs while paused: 50 + 30 = 80.
    EXPECT_EQ(on->updateCount, 80);
    EXPECT_FLOAT_EQ(Time::time(), t0);
    // The scaled step is 0 while the unscaled one still gives the real length of the frame, which
    // is what anything that must move during a pause needs.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);

    // A long frame is capped instead of running an unbounded number of steps.
    Time::SetTimeScale(1.0f);
    // At 0.02 s a step, 10 s would call for about 500 fixed steps in this one frame.
    e.Frame(10.0f);
    EXPECT_EQ(on->fixedCount, 50 + e.time().maxFixedStepsPerFrame);
}

TEST_F(EngineFixture, RoutinesRunFirstPassAtOnceWaitInGameTimeAndStopWithTheirOwner) {
    dir.Write("scenes/s.json", R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("s"));
    auto* t = e.activeScene()->Find("T")->GetComponent<Ticker>();
    // Both routines write to the same passTimes, so the counts below are sums of the two.
    t->StartCoroutine(t->Tick(0.1f, 100));
    t->StartCoroutine(t->Tick(0.0f, 3));  // a zero wait still ends on the next frame
    ASSERT_EQ(t->passTimes.size(), 2u) << "first passes run inside StartCoroutine";
    e.Frame(0.05f);
    // Two first passes plus the second pass of the zero-wait routine; the other one has waited
    // 0.05 s of its 0.1 s.
    EXPECT_EQ(t->passTimes.size(), 3u);  // only the zero-wait routine passed
    e.Frame(0.05f);                      // 0.1 s reached
    // The long routine makes its second pass and the zero-wait one its third and last: 3 + 2 = 5.
    EXPECT_EQ(t->passTimes.size(), 5u);

    // Paused: frames pass, waits do not.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
        e.Frame(0.05f);
    EXPECT_EQ(t->passTimes.size(), 5u);
    Time::SetTimeScale(1.0f);
    e.Frame(0.1f);
    // From here on only the long routine adds passes.
    EXPECT_EQ(t->passTimes.size(), 6u);

    // Deactivating the owner stops its routines for good.
    t->gameObject()->SetActive(false);
    // Switched back on at once, with no frame in between; the routine is gone all the same and
    // does not resume.
    t->gameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i)
        e.Frame(0.1f);
    EXPECT_EQ(t->passTimes.size(), 6u);
    // The stopped routines have been removed, not merely held back.
    EXPECT_EQ(e.routines().runningCount(), 0u);

    // Destroying the owner stops them too, and a scene unload ends them all.
    t->StartCoroutine(t->Tick(0.1f, 100));
    // The removal happens at the end of the next frame, so the count is read after that frame.
    e.activeScene()->Destroy(t->gameObject());
    e.Frame(0.1f);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(EngineFixture, DestroyIsDeferredToFrameEndOrDelayedInGameTimeAndHandlesGoEmpty) {
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "Parent", "components": [{"type": "Recorder", "label": "p"}],
         "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "c"}]}]},
        {"name": "Later", "components": [{"type": "Recorder", "label": "l"}]}]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("s"));
    Scene& s = *e.activeScene();
    // Handles that test false once their object is gone. The test keeps them in place of raw
    // pointers so that it can still ask after the removal.
    Ref<GameObject> parent(s.Find("Parent"));
    Ref<GameObject> child(s.Find("Child"));
    Ref<Recorder> childRec(child->GetComponent<Recorder>());
    Ref<GameObject> later(s.Find("Later"));

    s.Destroy(parent.get());
    EXPECT_TRUE(parent) << "still there until the end of the frame";
    // Until the frame ends, lookups still find an object marked for removal.
    EXPECT_NE(s.Find("Parent"), nullptr);
    g_log.clear();
    e.Frame(0.01f);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child) << "children go with their parent";
    EXPECT_FALSE(childRec) << "component handles go empty too";
    EXPECT_EQ(s.Find("Child"), nullptr);
    // Looks only for the child's call to OnDestroy, without fixing its place in the log.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "c.OnDestroy"), g_log.end());

    // Nine frames of 0.1 s bring the delay to 0.9 s, so the object must still be there. The paused
    // frames add nothing, and one more running frame reaches 1.0 s.
    s.Destroy(later.get(), 1.0f);
    for (int i = 0; i < 9; ++i)
        e.Frame(0.1f);
    EXPECT_TRUE(later);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i)
        e.Frame(0.1f);
    EXPECT_TRUE(later) << "the delay counts game time";
    Time::SetTimeScale(1.0f);
    e.Frame(0.1f);
    EXPECT_FALSE(later);
}

TEST_F(EngineFixture, SceneLoadTakesEffectNextFrameKeepsSurvivorsAndRejectsUnknownNames) {
    dir.Write("scenes/a.json", R"({"objects": [{"name": "InA"}, {"name": "Keeper"}]})");
    dir.Write("scenes/b.json", R"({"objects": [{"name": "InB"}]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("a"));
    Ref<GameObject> inA(e.activeScene()->Find("InA"));
    Ref<GameObject> keeper(e.activeScene()->Find("Keeper"));
    // Marks the object before the load is requested; InA is left unmarked for contrast.
    e.activeScene()->DontDestroyOnLoad(keeper.get());

    SceneManager::LoadScene("b");
    EXPECT_EQ(e.activeScene()->name(), "a") << "a load waits for the next frame";
    e.Frame(0.016f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "b");
    EXPECT_FALSE(inA);
    ASSERT_TRUE(keeper);
    // The same object under the same address, not a copy, and the new scene's own lookup finds it.
    EXPECT_EQ(e.activeScene()->Find("Keeper"), keeper.get());

    // The capture spans the request and the frame, since the request is carried out, and so fails,
    // during the frame.
    testing::internal::CaptureStderr();
    SceneManager::LoadScene("nope");
    e.Frame(0.016f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(e.activeScene()->name(), "b") << "the current scene keeps running";
    EXPECT_NE(err.find("cannot load scene 'nope'"), std::string::npos) << err;
    // Counts line ends, so a message spread over several lines would fail.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line";
}

TEST_F(EngineFixture, ASurvivorRunsOnThroughEitherKindOfLoadWithItsRoutinesAndDelayedRemovals) {
    dir.Write("scenes/menu.json", R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Recorder", "label": "k"}, {"type": "Ticker"}],
         "children": [{"name": "KeeperChild", "components": [{"type": "Recorder", "label": "kc"}]}]},
        {"name": "Parent", "children": [{"name": "Leaving", "components": [{"type": "Recorder"}]}]},
        {"name": "Stays"}
    ]})");
    dir.Write("scenes/mine.json", R"({"objects": [{"name": "InMine"}]})");
    struct Case {
        const char* what;
        // Both ways of loading must leave a survivor in the same state, so the checks after the
        // load are shared.
        bool viaRequest;  // the load asked for during a frame, or done at once
    };
    for (const Case& c : {Case{"at once", false}, Case{"on request", true}}) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        Engine& e = Make();
        ASSERT_TRUE(e.LoadSceneNow("menu"));
        // Used only up to the load; after that the test asks the engine for its active scene
        // again.
        Scene& menu = *e.activeScene();
        Ref<GameObject> keeper(menu.Find("Keeper"));
        Ref<GameObject> child(menu.Find("KeeperChild"));
        Ref<GameObject> leaving(menu.Find("Leaving"));
        auto* rec = keeper->GetComponent<Recorder>();
        auto* tick = keeper->GetComponent<Ticker>();
        menu.DontDestroyOnLoad(keeper.get());
        menu.DontDestroyOnLoad(keeper.get());   // marking twice is the same as once
        menu.DontDestroyOnLoad(leaving.get());  // a child is taken out of its parent first
        // Only Leaving is marked and not its parent, so it has to stand alone to survive.
        EXPECT_EQ(leaving->transform().parent(), nullptr);
        e.Frame(0.1f);
        tick->StartCoroutine(tick->Tick(0.1f, 100));
        // The 0.5 s run on through two loads: 0.1 s passes in the next frame, and the rest in the
        // scenes that follow.
        menu.Destroy(leaving.get(), 0.5f);
        e.Frame(0.1f);
        // Taken as late as possible, so that the differences below come from the frames after the
        // load.
        const int updatesBefore = rec->updateCount;
        const size_t passesBefore = tick->passTimes.size();

        // Each branch runs exactly one frame of 0.1 s, which is why the counts below are the same
        // for both. For a request, the load happens within that frame.
        if (c.viaRequest) {
            SceneManager::LoadScene("mine");
            e.Frame(0.1f);
        } else {
            ASSERT_TRUE(e.LoadSceneNow("mine"));
            e.Frame(0.1f);
        }
        ASSERT_EQ(e.activeScene()->name(), "mine");
        ASSERT_TRUE(keeper);
        ASSERT_TRUE(child) << "children go with the survivor";
        EXPECT_EQ(e.activeScene()->Find("Stays"), nullptr);
        EXPECT_EQ(e.activeScene()->Find("Keeper"), keeper.get());
        // The survivor must belong to the new scene, not keep pointing at the old one.
        EXPECT_EQ(&keeper->scene(), e.activeScene());
        EXPECT_EQ(rec->updateCount, updatesBefore + 1) << "one Update a frame, not one per mark";
        // The log is read before menu is loaded again, because the new Keeper writes the same
        // label "k" and would be counted too.
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "k.Start"), 1) << "a survivor does not start again";
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "k.OnDisable"), 0);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "k.OnDestroy"), 0);
        // The wait of 0.1 s goes on across the load and ends in the frame after it.
        EXPECT_GT(tick->passTimes.size(), passesBefore) << "its routine goes on";

        // Back to the first scene: a new copy of everything arrives, the survivor is still the same one.
        ASSERT_TRUE(e.LoadSceneNow("menu"));
        e.Frame(0.1f);
        ASSERT_TRUE(keeper);
        // The survivor's Ticker and the one of the newly loaded Keeper: a survivor does not stop
        // its scene from bringing a second copy.
        EXPECT_EQ(e.activeScene()->FindObjectsOfType<Ticker>().size(), 2u);
        EXPECT_EQ(rec->updateCount, updatesBefore + 2);
        // About 0.3 s of the delay have passed by now, so up to five more frames leave room to
        // spare; the loop ends as soon as the handle is empty.
        for (int i = 0; i < 5 && leaving; ++i)
            e.Frame(0.1f);
        EXPECT_FALSE(leaving) << "a delayed removal asked for in the old scene still happens";
        EXPECT_TRUE(keeper);
        // Ends this round's engine before the next round builds its own.
        engine.reset();
    }
}

TEST(RandomSource, SeededSequencesRepeatAndRangesHoldTheirEnds) {
    testsupport::TempDir content;
    testsupport::WriteLayers(content);
    Engine engine(Engine::Options{.contentDir = content.path()});
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Random::value());
    Random::InitState(42);
    // Compared for exact equality: the same seed must give the same bits, not just close values.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::value(), a[static_cast<size_t>(i)]);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // With whole numbers the upper end is left out, so 0 to 3 can occur; the float form below
        // may return its upper end.
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        // Over 2000 draws from four values, missing one of the ends is practically impossible, so
        // a false here means the range is wrong.
        sawMin |= v == 0;
        sawMax |= v == 3;
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

TEST(RandomSource, ASavedStateGoesOnWithTheSameSequence) {
    testsupport::TempDir content;
    testsupport::WriteLayers(content);
    Engine engine(Engine::Options{.contentDir = content.path()});
    Random::InitState(7);
    // Moves the source well past its seeded start, so that a state holding just the seed would not
    // pass.
    for (int i = 0; i < 100; ++i)
        Random::value();
    const std::string state = Random::SaveState();
    std::vector<float> next;
    for (int i = 0; i < 50; ++i)
        next.push_back(Random::Range(0.0f, 10.0f));
    // Puts the source somewhere else, so the matching values below can come from LoadState alone.
    Random::InitState(99);
    ASSERT_TRUE(Random::LoadState(state));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0.0f, 10.0f), next[static_cast<size_t>(i)]) << i;

    // Text that is no state leaves the source as it was.
    const std::string before = Random::SaveState();
    // Nothing at all, a single number, a state cut in half, one with a number too many, and one
    // with a stray letter in front.
    for (const std::string& bad : {std::string(), std::string("7"), state.substr(0, state.size() / 2),
                                   state + " 12", std::string("x") + state}) {
        EXPECT_FALSE(Random::LoadState(bad)) << bad.substr(0, 40);
        // A state that is good at first and bad later must not be taken over in part, so the text
        // has to be checked in full before the source changes.
        EXPECT_EQ(Random::SaveState(), before);
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // 2.5 and 3.5 go to 2 and 4, both even. 0.49999997 catches rounding by adding 0.5 and cutting
    // off: that sum rounds to 1.0 as a float and would give 1. Values too large for an int stop at
    // its limits; the lowest is written as a subtraction because 2147483648 does not fit an int.
    for (Case c : {Case{2.5f, 2},
                   {3.5f, 4},
                   {-0.5f, 0},
                   {-1.5f, -2},
                   {0.49999997f, 0},
                   {-0.6f, -1},
                   {7.0f, 7},
                   {1e20f, 2147483647},
                   {-1e20f, -2147483647 - 1}})
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

namespace {
/// Logs its LateUpdates; with `sleeps`, goes to sleep after each one until `Rouse` wakes it.
class LateLogger : public Behaviour {
  public:
    std::string label = "l";
    bool sleeps = false;
    // -1 until Rouse has run, a value that the clock does not take in this test.
    float clockOnWake = -1.0f;
    // Logs before it goes to sleep, so the label appears for the frame in which the sleep begins.
    void LateUpdate() override {
        g_log.push_back(label);
        if (sleeps)
            SleepLateUpdate(0.5f);
    }
    // Waking returns the clock that was started by SleepLateUpdate and moved on during the sleep.
    void Rouse() { clockOnWake = WakeLateUpdate(); }
    bool asleep() const { return lateUpdateSleeping(); }
    static void DeclareFields(FieldTable<LateLogger>& t) {
        t.Field("label", &LateLogger::label);
        t.Field("sleeps", &LateLogger::sleeps);
    }
};
/// A behaviour with no entry points of its own per frame.
class Quiet : public Behaviour {
  public:
    // No fields to declare.
    static void DeclareFields(FieldTable<Quiet>&) {}
};
}  // namespace

TEST_F(EngineFixture, PassesVisitOnlyWhatHasWorkAndASleeperWakesInItsPlace) {
    RegisterComponent<LateLogger>("LateLogger");
    RegisterComponent<Quiet>("Quiet");
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "LateLogger", "label": "a"}]},
        {"name": "Q", "components": [{"type": "Quiet"}, {"type": "Quiet"}]},
        {"name": "S", "components": [{"type": "LateLogger", "label": "s", "sleeps": true}]},
        {"name": "R", "components": [{"type": "Recorder", "label": "r"}]},
        {"name": "B", "components": [{"type": "LateLogger", "label": "b"}]}
    ]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("s"));
    Scene& scene = *e.activeScene();
    auto* sleeper = scene.Find("S")->GetComponent<LateLogger>();
    auto* recorder = scene.Find("R")->GetComponent<Recorder>();
    // One LateLogger each on A, S and B, two Quiets and the Recorder: 3 + 2 + 1 = 6.
    EXPECT_EQ(scene.PassSize(0), 6u);  // all wait for their Start
    e.Frame(0.25f);
    g_log.clear();
    // The empty entry points were visited once and left their passes; the sleeper sleeps.
    EXPECT_EQ(scene.PassSize(0), 0u);
    EXPECT_EQ(scene.PassSize(1), 1u);
    EXPECT_EQ(scene.PassSize(2), 1u);
    // The two awake LateLoggers and the Recorder; the sleeper has left the pass. The Recorder is
    // also the one entry in each of passes 1 and 2.
    EXPECT_EQ(scene.PassSize(3), 3u);
    EXPECT_TRUE(sleeper->asleep());
    e.Frame(0.25f);
    e.time().timeScale = 0.0f;
    e.Frame(0.25f);  // paused: its clock stands
    e.time().timeScale = 1.0f;
    // Two frames, one of them paused: LateUpdate goes on at time scale 0, and the sleeper is
    // missing from both.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "a", "b"}));
    g_log.clear();
    sleeper->Rouse();
    // The clock began at the 0.5 given to SleepLateUpdate, gained 0.25 in the running frame and
    // nothing in the paused one.
    EXPECT_FLOAT_EQ(sleeper->clockOnWake, 0.75f);
    e.Frame(0.25f);
    // The woken component is back between "a" and "b", its place in the scene, not at the end of
    // the pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "s", "b"}));
    // Four frames in all, the paused one included, and none skipped for the Recorder while others
    // left or joined the passes.
    EXPECT_EQ(recorder->updateCount, 4);
    EXPECT_EQ(recorder->lateCount, 4);
}

TEST_F(EngineFixture, LookupsByTypeKeepTheOrderOfCreationThroughAddsDestroysAndHiding) {
    RegisterComponent<Quiet>("Quiet");
    dir.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "components": [{"type": "Quiet"}]},
        {"name": "C", "components": [{"type": "Recorder", "label": "c"}]}
    ]})");
    Engine& e = Make();
    ASSERT_TRUE(e.LoadSceneNow("s"));
    Scene& scene = *e.activeScene();
    // Joins the labels in the order the lookup returns them, so one string checks both the
    // contents and the order.
    auto labels = [&] {
        std::string out;
        for (Recorder* r : scene.FindObjectsOfType<Recorder>())
            out += r->label;
        return out;
    };
    // Added later to an earlier object, it is found in that object's place, after the object's own parts.
    GameObject* b = scene.Find("B");
    b->AddComponent<Recorder>()->label = "b";
    // B's new component is the youngest but comes before C's, since the order follows the objects
    // first.
    EXPECT_EQ(labels(), "abc");
    std::vector<Behaviour*> onB;
    // Asking for the base class also finds the derived types, here both components on B.
    for (Behaviour* x : scene.FindObjectsOfType<Behaviour>())
        if (x->gameObject() == b)
            onB.push_back(x);
    ASSERT_EQ(onB.size(), 2u);
    // The component from the scene file comes before the one added later.
    EXPECT_NE(dynamic_cast<Quiet*>(onB[0]), nullptr);
    // Created last, so its component belongs at the end.
    GameObject* d = scene.CreateGameObject("D");
    d->AddComponent<Recorder>()->label = "d";
    scene.Destroy(scene.Find("C"));
    EXPECT_EQ(labels(), "abcd");  // until the end of the frame
    e.Frame(1.0f / 60);
    EXPECT_EQ(labels(), "abd");
    scene.Find("A")->SetActive(false);
    // Objects made inactive drop out of the lookup by type, and the others keep their order.
    EXPECT_EQ(labels(), "bd");
    // The single lookup gives the first of that same order, which is "b" now that A is hidden.
    EXPECT_EQ(scene.FindObjectOfType<Recorder>()->label, "b");
    // A registered type with no component in the scene gives null, not an error.
    EXPECT_EQ(scene.FindObjectOfType<Ticker>(), nullptr);
}
