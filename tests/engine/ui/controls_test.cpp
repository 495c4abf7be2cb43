// UI controls driven through the input path: toggles report only the player's changes, sliders follow a
// drag, and scene files with broken bindings or sprites do not load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.hpp"
#include "engine/core/field_table.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// What the probe, listeners and click feedback append to, in the order they run. It is global
// because the engine creates the probe from the scene file, so tests hold no object to ask; SetUp
// empties it for each test.
std::vector<int32_t> g_changes;

class ControlProbe : public Behaviour {
  public:
    void Changed(int32_t v) { g_changes.push_back(v); }
    // Takes no argument, so it logs -1 to stand apart from the values that Changed passes on.
    void Ping() { g_changes.push_back(-1); }
    static void DeclareFields(FieldTable<ControlProbe>& t) {
        // These names are what a scene file writes after "ControlProbe."; a name not listed here,
        // such as Pong, makes the load fail.
        t.Operation("Changed", &ControlProbe::Changed).Operation("Ping", &ControlProbe::Ping);
    }
};

// The toggle covers screen [100, 200] x [100, 200]; the slider track [400, 800] x [90, 110].
constexpr const char* kScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "ControlProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Toggle", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [150, 150]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": false, "graphic": "Check",
         "onValueChanged": [{"target": "Probe", "call": "ControlProbe.Changed"}]}],
      "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
     {"name": "Slider", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [600, 100],
         "sizeDelta": [400, 20]},
        {"type": "Image"},
        {"type": "Slider", "value": 0.5, "fillRect": "Fill", "handleRect": "Knob",
         "onValueChanged": [{"target": "Probe", "call": "ControlProbe.Ping"}]}],
      "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "raycastTarget": false}]},
        {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [30, 30]}, {"type": "Image"}]}]}
  ]}
]})";

struct ControlsFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    InputModule input;
    void SetUp() override {
        // Has to come before any scene is loaded, since scene files refer to the component by this
        // name.
        RegisterComponent<ControlProbe>("ControlProbe");
        testsupport::WriteLayers(dir);
        dir.Write("scenes/controls.json", kScene);
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        engine->AddModule(&input);
        g_changes.clear();
    }
    Scene& scene() { return *engine->activeScene(); }
    /// Loads a scene with one object holding `components`; returns what the load logged.
    std::string LoadBroken(const std::string& components) {
        // Writes the same file on each call, so a test can try many broken components with one
        // engine. The Probe object is included so that bindings have a real target and fail only
        // for the reason under test.
        dir.Write("scenes/broken.json",
                  R"({"objects": [{"name": "Probe", "components": [{"type": "ControlProbe"}]},
            {"name": "Holder", "components": [)" +
                      components + "]}]}");
        // Captures just the load, so the returned text holds this scene's messages and nothing
        // from earlier cases.
        testing::internal::CaptureStderr();
        bool ok = engine->LoadSceneNow("broken");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << components;
        return err;
    }
};
}  // namespace

TEST_F(ControlsFixture, ToggleReportsThePlayersChangesOnlyAndShowsItsGraphic) {
    ASSERT_TRUE(engine->LoadSceneNow("controls"));
    auto* toggle = scene().Find("Toggle")->GetComponent<Toggle>();
    // A plain Find is not enough here, because the check mark starts inactive.
    GameObject* check = scene().FindIncludingInactive("Check");
    EXPECT_FALSE(check->activeSelf());  // off at load: the check mark is hidden

    // The centre of the toggle. An injected tap is only queued; the Frame call after it delivers
    // the tap to the control.
    Input::InjectTap({150, 150});
    engine->Frame(0.02f);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    EXPECT_EQ(g_changes, (std::vector<int32_t>{1}));

    // Code changes never notify, whichever call makes them.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(false);
    engine->Frame(0.02f);
    // Still just the 1 from the tap, although the state changed three times in between.
    EXPECT_EQ(g_changes, (std::vector<int32_t>{1}));
    EXPECT_FALSE(check->activeSelf());

    // Both taps fall in one frame and each must count: off to on logs 1, on to off logs 0. Merging
    // them would lose two reports.
    Input::InjectTap({150, 150});
    Input::InjectTap({150, 150});
    engine->Frame(0.02f);
    EXPECT_EQ(g_changes, (std::vector<int32_t>{1, 1, 0}));

    // Not interactable: the tap changes nothing.
    toggle->interactable = false;
    Input::InjectTap({150, 150});
    engine->Frame(0.02f);
    // Off is the state the double tap left, so an ignored tap keeps it off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(g_changes.size(), 3u);
}

TEST_F(ControlsFixture, SliderFollowsAPressAndDragAcrossItsTrack) {
    ASSERT_TRUE(engine->LoadSceneNow("controls"));
    auto* slider = scene().Find("Slider")->GetComponent<Slider>();
    auto* fill = scene().Find("Fill")->GetComponent<RectTransform>();
    auto* knob = scene().Find("Knob")->GetComponent<RectTransform>();
    // The fill shows the value through its right anchor, already set from the scene's 0.5 before
    // any input.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);

    // The track runs from x 400 to 800, so (500 - 400) / 400 = 0.25.
    Input::InjectPointerDown({500, 100});  // a quarter along the track
    engine->Frame(0.02f);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    // (700 - 400) / 400 = 0.75. The y of 140 lies outside the track's 90 to 110, but once the
    // press has begun on the slider only x counts.
    Input::InjectPointerMove({700, 140});  // dragging may leave the track vertically
    engine->Frame(0.02f);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-5f);
    EXPECT_NEAR(knob->anchorMin.x, 0.75f, 1e-5f);
    // The knob's centre follows the value: 400 + 0.75 * 400 = 700, right under the pointer.
    EXPECT_NEAR(knob->ScreenRect().center().x, 700.0f, 1e-3f);
    // (1000 - 400) / 400 would be 1.5, so the value stops at 1.
    Input::InjectPointerMove({1000, 100});  // beyond the end: clamped
    Input::InjectPointerUp({1000, 100});
    engine->Frame(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // One report each for 0.25, 0.75 and 1; the release at the same spot adds none.
    EXPECT_EQ(g_changes.size(), 3u);

    // After the release, moves no longer drag; code sets without notifying.
    Input::InjectPointerMove({450, 100});
    engine->Frame(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
    EXPECT_EQ(g_changes.size(), 3u);

    // A custom range maps the track onto it.
    slider->minValue = -1.0f;
    slider->maxValue = 3.0f;
    // Halfway along the track: -1 + 0.5 * (3 - (-1)) = 1.
    Input::InjectTap({600, 100});
    engine->Frame(0.02f);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5f);
}

TEST_F(ControlsFixture, BrokenBindingsAndMissingSpritesStopTheLoadNamingTheField) {
    struct Case {
        const char* components;
        const char* expect;
    };
    // Each entry breaks one thing: the target, the component type, the component on the target,
    // the operation, the argument, the form of the call, an extra key, the list itself, or a
    // sprite. The last sprite name is a path to the scene file LoadBroken has just written, and
    // must still be refused.
    const Case cases[] = {
        {R"({"type": "Button", "onClick": [{"target": "Nobody", "call": "ControlProbe.Ping"}]})",
         "no object named 'Nobody'"},
        {R"({"type": "Button", "onClick": [{"target": "Probe", "call": "Nope.Ping"}]})",
         "unknown component type 'Nope'"},
        {R"({"type": "Button", "onClick": [{"target": "Probe", "call": "Button.Click"}]})",
         "object 'Probe' has no Button component"},
        {R"({"type": "Button", "onClick": [{"target": "Probe", "call": "ControlProbe.Pong"}]})",
         "ControlProbe has no operation 'Pong'"},
        {R"({"type": "Button", "onClick": [{"target": "Probe", "call": "ControlProbe.Ping", "arg": 2}]})",
         "takes no argument"},
        {R"({"type": "Button", "onClick": [{"target": "Probe", "call": "Ping"}]})",
         "is not \"ComponentType.Operation\""},
        {R"({"type": "Button", "onClick": [{"target": "Probe", "call": "ControlProbe.Ping", "when": 1}]})",
         "unknown key 'when'"},
        {R"({"type": "Button", "onClick": "Probe/ControlProbe.Ping"})", "expected a list of calls"},
        {R"({"type": "Image", "sprite": "no_such_sprite"})", "no sprite 'no_such_sprite'"},
        {R"({"type": "SpriteRenderer", "sprite": "../scenes/broken"})", "no sprite"},
    };
    for (const Case& c : cases) {
        std::string err = LoadBroken(c.components);
        // Whatever the mistake, the message has to name the scene file and the object as well as
        // the reason, so that the author of a scene can find the spot.
        EXPECT_NE(err.find("broken.json"), std::string::npos) << err;
        EXPECT_NE(err.find("Holder"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
    // The first binding is good and the second is not, so the message must give the index, counted
    // from zero.
    std::string err =
        LoadBroken(R"({"type": "Button", "onClick": [{"target": "Probe", "call": "ControlProbe.Ping"},
        {"target": "Probe", "call": "ControlProbe.Pong"}]})");
    EXPECT_NE(err.find("onClick[1]"), std::string::npos) << err;
}

TEST_F(ControlsFixture, ButtonRunsBoundCallsThenListenersAndDumpsItsBinding) {
    dir.Write("scenes/button.json",
              R"({"objects": [{"name": "Probe", "components": [{"type": "ControlProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Go", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [50, 50]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Probe", "call": "ControlProbe.Changed", "arg": 7},
                                          {"target": "Probe", "call": "ControlProbe.Ping"}]}]}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("button"));
    auto* button = scene().Find("Go")->GetComponent<Button>();
    // Added from code after the load, so it is expected last: 7 and -1 from the scene's bindings
    // in their listed order, then 100.
    button->AddListener([] { g_changes.push_back(100); });
    Input::InjectTap({50, 50});
    engine->Frame(0.02f);
    EXPECT_EQ(g_changes, (std::vector<int32_t>{7, -1, 100}));
    EXPECT_TRUE(button->pressed());  // feedback lasts about 0.1 s of unscaled time
    // Six frames of 0.02 s make 0.12 s, just past the time the pressed look lasts.
    for (int i = 0; i < 6; ++i)
        engine->Frame(0.02f);
    EXPECT_FALSE(button->pressed());
    // The dump must give the binding back as the scene file wrote it, with the target call as text
    // and the argument as a number.
    Json d = button->Type()->Dump(*button);
    EXPECT_EQ(d["onClick"][0]["call"], "ControlProbe.Changed");
    EXPECT_EQ(d["onClick"][0]["arg"], 7);
}

TEST_F(ControlsFixture, ClickFeedbackRunsBeforeEveryButtonsCallsUntilItsOwnerDropsIt) {
    dir.Write("scenes/buttons.json",
              R"({"objects": [{"name": "Probe", "components": [{"type": "ControlProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "A", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [50, 50]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Probe", "call": "ControlProbe.Changed", "arg": 1}]}]},
          {"name": "B", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 50]},
            {"type": "Image"},
            {"type": "Button", "interactable": false,
             "onClick": [{"target": "Probe", "call": "ControlProbe.Changed", "arg": 2}]}]}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("buttons"));
    // Only the addresses matter: they tell one owner of the feedback from another.
    int ownerA = 0, ownerB = 0;
    Button::SetClickFeedback(&ownerA, [] { g_changes.push_back(-10); });
    Input::InjectTap({50, 50});
    engine->Frame(0.02f);
    EXPECT_EQ(g_changes, (std::vector<int32_t>{-10, 1})) << "the feedback comes first";

    g_changes.clear();
    Input::InjectTap({300, 50});  // not interactable: no click, so no feedback either
    engine->Frame(0.02f);
    EXPECT_TRUE(g_changes.empty());

    g_changes.clear();
    Button::SetClickFeedback(&ownerB, [] { g_changes.push_back(-20); });
    // B's feedback has replaced A's, so a late clear by A must do nothing. Otherwise an owner that
    // goes away after its successor has arrived would silence it.
    Button::ClearClickFeedback(&ownerA);  // no longer A's: B's stays
    // B is not interactable, yet a direct Click still runs the feedback and the bound call: the
    // flag holds back taps, not calls from code.
    scene().Find("B")->GetComponent<Button>()->Click();
    EXPECT_EQ(g_changes, (std::vector<int32_t>{-20, 2}));

    g_changes.clear();
    // Now the current owner clears it, so the tap on A logs only the 1 of its binding.
    Button::ClearClickFeedback(&ownerB);
    Input::InjectTap({50, 50});
    engine->Frame(0.02f);
    EXPECT_EQ(g_changes, (std::vector<int32_t>{1}));
}
