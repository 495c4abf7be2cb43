// Tap dispatch: UI controls first (topmost wins), hidden and disabled controls let taps through, panels
// block, then the world collider under the tap and the scene's tap binding; the back key; a control known to
// input only as a PointerTarget gets its press, drags and release.
#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"
#include "engine/core/field_table.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/pointer_target.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// Shared by both probes. The scene loader makes them from their type names, so a test has no
// chance to hand them a log of its own.
std::vector<std::string> g_log;
// The pointer position as a handler sees it while it runs, not as it stands after the frame.
Vector2 g_mouseAtRecord;

// Sits on "Log", "A" and "B" in the taps scene; the object's name in each entry tells which of
// them was reached.
class InputProbe : public Behaviour {
  public:
    void OnMouseDown() override { g_log.push_back("mouse:" + gameObject()->name); }
    void OnBackButton() override { g_log.push_back("back:" + gameObject()->name); }
    // The scene's bindings call this with their "arg", so the number names the source: 1 is
    // "Under", 2 "Over", 3 "Hidden", 4 "Disabled", 5 the back key and 9 the tap binding. An "op3"
    // or "op4" would mean that a control which should let taps through took one.
    void Record(int32_t v) {
        g_log.push_back("op" + std::to_string(v));
        g_mouseAtRecord = Input::mousePosition();
    }
    // The scenes call "InputProbe.Record": the part after the dot is the name declared here, so
    // the two must change together.
    static void DeclareFields(FieldTable<InputProbe>& t) { t.Operation("Record", &InputProbe::Record); }
};

// A control that only this test knows: it logs what the pointer does to it, with the pointer's x.
class PadProbe : public PointerTarget {
  public:
    void OnPointerDown(Vector2 p) override { Record("down", p); }
    void OnPointerDrag(Vector2 p) override { Record("drag", p); }
    void OnPointerUp(Vector2 p) override { Record("up", p); }
    // Declared so that a scene can set it, as the pad scene does with false for "Cover".
    static void DeclareFields(FieldTable<PadProbe>& t) { t.Field("interactable", &PadProbe::interactable); }

  private:
    void Record(const char* what, Vector2 p) {
        // The cast drops any fraction and y is left out, so a press at (260, 300) on "Pad" reads
        // "Pad:down:260". The steps below use whole x values to match.
        g_log.push_back(gameObject()->name + ":" + what + ":" + std::to_string(static_cast<int>(p.x)));
    }
};

// Camera at the origin, 5 units half height: world (x, y) is screen (640 + 72x, 360 + 72y).
constexpr const char* kScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Log", "components": [{"type": "InputProbe"},
     {"type": "TapBinding", "onTap": [{"target": "Log", "call": "InputProbe.Record", "arg": 9}]},
     {"type": "BackKeyBinding", "onBack": [{"target": "Log", "call": "InputProbe.Record", "arg": 5}]}]},
  {"name": "A", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "SpriteRenderer", "sprite": "box", "sortingOrder": 1}, {"type": "InputProbe"}]},
  {"name": "B", "position": [0.5, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]},
     {"type": "SpriteRenderer", "sprite": "box", "sortingOrder": 3}, {"type": "InputProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Under", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [856, 360]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Log", "call": "InputProbe.Record", "arg": 1}]}]},
     {"name": "Over", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [876, 360]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Log", "call": "InputProbe.Record", "arg": 2}]}]},
     {"name": "Hidden", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [658, 360]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Log", "call": "InputProbe.Record", "arg": 3}]}]},
     {"name": "Disabled", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [582, 360],
         "sizeDelta": [40, 40]},
        {"type": "Image"}, {"type": "Button", "interactable": false,
         "onClick": [{"target": "Log", "call": "InputProbe.Record", "arg": 4}]}],
        "children": [{"name": "DisabledLabel", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "x"}]}]},
     {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 600]},
        {"type": "Image", "color": "#000000"}]},
     {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [400, 600]},
        {"type": "Text", "text": "tap through me"}]}
  ]}
]})";

// Gives each test its own content directory and engine, with the taps scene loaded and one frame
// already run.
struct InputFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    InputModule input;
    void SetUp() override {
        // Both types must be known before a scene that names them is loaded; PadProbe is first
        // needed by the pad scene.
        RegisterComponent<InputProbe>("InputProbe");
        RegisterComponent<PadProbe>("PadProbe");
        testsupport::WriteLayers(dir);
        dir.Write(
            "sprites/box.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)");
        // The path follows the scene's name: LoadSceneNow("taps") below reads this file.
        dir.Write("scenes/taps.json", kScene);
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        engine->AddModule(&input);
        ASSERT_TRUE(engine->LoadSceneNow("taps"));
        engine->Frame(0.02f);
        // Whatever loading and the first frame may have logged is not part of a test.
        g_log.clear();
    }
    // The observer set by a test captures a local of that test by reference, so it must not stay
    // installed once the test is over.
    void TearDown() override { Input::SetTapObserver({}); }
    // Clears the log first, so the result holds just what this one tap caused. The injected tap
    // only waits in a queue; the frame is what dispatches it.
    std::vector<std::string> Tap(Vector2 p) {
        g_log.clear();
        Input::InjectTap(p);
        engine->Frame(0.02f);
        return g_log;
    }
};
using Log = std::vector<std::string>;
}  // namespace

// Controls are 100x100 unless they give a size, so "Under" spans x 806 to 906 and "Over" 826 to
// 926. A tap at 866 lies on both and goes to the later sibling, while 810 lies on "Under" alone.
TEST_F(InputFixture, TopmostVisibleControlTakesTheTapElseTheWorldThenTheTapBinding) {
    struct Case {
        const char* what;
        Vector2 pixel;
        Log expect;
    };
    // In the world, A spans screen x 568 to 712 and B 604 to 748. The tap at 658 lies on both and
    // B wins by its sortingOrder of 3 against 1; the tap at 582 lies on A alone. A collider does
    // not use the tap up: the binding's "op9" follows the "mouse:" entry. The expected order of
    // entries matters, since whole logs are compared.
    const Case cases[] = {
        {"the later sibling is on top", {866, 360}, {"op2"}},
        {"the lower button where only it lies", {810, 360}, {"op1"}},
        {"a hidden button lets the tap reach the topmost collider", {658, 360}, {"mouse:B", "op9"}},
        {"a disabled button and its label let the tap through", {582, 360}, {"mouse:A", "op9"}},
        {"a panel image blocks the world and the tap binding", {200, 600}, {}},
        {"a text is no raycast target", {400, 600}, {"op9"}},
        {"empty world: only the tap binding", {1200, 60}, {"op9"}},
    };
    // One scene serves all cases, with a frame for each; Tap() clears the log between them.
    for (const Case& c : cases)
        EXPECT_EQ(Tap(c.pixel), c.expect) << c.what;
}

TEST_F(InputFixture, TapsAreHandledNextFrameInOrderWithTheirPositionAndObserved) {
    std::vector<Vector2> observed;
    Input::SetTapObserver([&](Vector2 p) { observed.push_back(p); });
    Input::InjectTap({1200, 60});
    // Both taps are queued before one frame, so that frame has to keep their order and give each
    // its own position.
    Input::InjectTap({866, 360});
    EXPECT_TRUE(g_log.empty());  // nothing happens before the frame
    engine->Frame(0.02f);
    EXPECT_EQ(g_log, (Log{"op9", "op2"}));
    // Stops the test here on a wrong count, since the next check indexes into the vector.
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_TRUE(observed[0] == Vector2(1200, 60));
    // "op2" was the last Record call, so this is the position during the second tap. It shows that
    // the pointer is moved to a tap before its handlers run.
    EXPECT_TRUE(g_mouseAtRecord == Vector2(866, 360));
    // The last tap's position stays readable after the frame.
    EXPECT_TRUE(Input::mousePosition() == Vector2(866, 360));
}

TEST_F(InputFixture, BackKeyRunsBindingsAndReachesEveryBehaviourForOneFrame) {
    Input::InjectBackKey();
    engine->Frame(0.02f);
    EXPECT_TRUE(Input::backKeyPressed());
    // The binding comes first, then the behaviours in the order the scene lists their objects.
    EXPECT_EQ(g_log, (Log{"op5", "back:Log", "back:A", "back:B"}));
    // No new key press is queued, so this frame has to drop the flag of the one before.
    engine->Frame(0.02f);
    EXPECT_FALSE(Input::backKeyPressed());
}

// Pads are 100x100 around their anchored position; "Cover" (not interactable, with its own image) lies on
// top of "Pad" and on part of it.
constexpr const char* kPadScene = R"({"objects": [
  {"name": "Log", "components": [{"type": "InputProbe"},
     {"type": "TapBinding", "onTap": [{"target": "Log", "call": "InputProbe.Record", "arg": 9}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Pad", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300]},
        {"type": "PadProbe"}]},
     {"name": "Cover", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [340, 300]},
        {"type": "Image"}, {"type": "PadProbe", "interactable": false}]}
  ]}
]})";

TEST_F(InputFixture, AControlUnknownToInputGetsItsPressDragsAndReleaseThroughPointerTarget) {
    // The engine already runs at this point; the file only has to exist before the load on the
    // next line.
    dir.Write("scenes/pads.json", kPadScene);
    ASSERT_TRUE(engine->LoadSceneNow("pads"));
    // Both pointers are used through all the steps, which holds because no other scene is loaded
    // after this one.
    GameObject* pad = engine->activeScene()->Find("Pad");
    auto* cover = engine->activeScene()->Find("Cover")->GetComponent<PadProbe>();
    constexpr auto kDown = InputEvent::Kind::Down, kMove = InputEvent::Kind::Move, kUp = InputEvent::Kind::Up;
    // Each step sets whether the pad is shown and the cover interactable, then queues its events for a frame.
    struct Step {
        const char* what;
        bool padShown;
        bool coverInteractable;
        std::vector<InputEvent> events;
        Log expect;
    };
    // The steps are one sequence and cannot be reordered: a press left open in one step is still
    // held in the next, as with the press at 260 that the drag to 900 belongs to. "Pad" spans x
    // 250 to 350 and "Cover" 290 to 390, so 260 lies on the pad alone, 330 on both and 380 on the
    // cover alone.
    const Step steps[] = {
        {"a press where only the pad lies", true, false, {{kDown, {260, 300}}}, {"Pad:down:260"}},
        {"drags follow the pressed pad off its rectangle",
         true,
         false,
         {{kMove, {900, 600}}},
         {"Pad:drag:900"}},
        {"the release goes to it too", true, false, {{kUp, {950, 600}}}, {"Pad:up:950"}},
        {"a move after the release reaches nobody", true, false, {{kMove, {1000, 600}}}, {}},
        {"the non-interactable cover and its image let a press through to the pad",
         true,
         false,
         {{kDown, {330, 300}}, {kUp, {330, 300}}},
         {"Pad:down:330", "Pad:up:330"}},
        {"a press outside every pad reaches the tap binding",
         true,
         false,
         {{kDown, {1200, 60}}, {kUp, {1200, 60}}},
         {"op9"}},
        {"press the pad before hiding it", true, false, {{kDown, {270, 300}}}, {"Pad:down:270"}},
        {"a hidden pad gets no drag and no release",
         false,
         false,
         {{kMove, {280, 300}}, {kUp, {280, 300}}},
         {}},
        {"once interactable, the cover on top takes the press",
         true,
         true,
         {{kDown, {330, 300}}, {kUp, {330, 300}}},
         {"Cover:down:330", "Cover:up:330"}},
        {"a press where only the cover lies", true, true, {{kDown, {380, 300}}}, {"Cover:down:380"}},
        {"a target that stops being interactable while held gets no drag and no release",
         true,
         false,
         {{kMove, {385, 300}}, {kUp, {385, 300}}},
         {}},
    };
    for (const Step& s : steps) {
        g_log.clear();
        // Both switches are set before the frame, so the queued events already meet the new state.
        // That is how a control pressed in an earlier step becomes hidden or non-interactable
        // while held.
        pad->SetActive(s.padShown);
        cover->interactable = s.coverInteractable;
        // The events are only queued here and handled in this order by the one frame below, so a
        // press and its release can share a step.
        for (const InputEvent& e : s.events) {
            if (e.kind == kDown)
                Input::InjectPointerDown(e.pixel);
            else if (e.kind == kMove)
                Input::InjectPointerMove(e.pixel);
            else
                Input::InjectPointerUp(e.pixel);
        }
        engine->Frame(0.02f);
        EXPECT_EQ(g_log, s.expect) << s.what;
    }
}
