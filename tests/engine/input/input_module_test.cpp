// Tap dispatch: UI controls first (topmost wins), hidden and disabled controls let taps through, panels
// block, then the world collider under the tap and the scene's tap binding; the back key.
#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/field_table.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
std::vector<std::string> g_log;
Vector2 g_mouseAtRecord;

class InputProbe : public Behaviour {
  public:
    void OnMouseDown() override { g_log.push_back("mouse:" + gameObject()->name); }
    void OnBackButton() override { g_log.push_back("back:" + gameObject()->name); }
    void Record(int32_t v) {
        g_log.push_back("op" + std::to_string(v));
        g_mouseAtRecord = Input::mousePosition();
    }
    static void DeclareFields(FieldTable<InputProbe>& t) { t.Operation("Record", &InputProbe::Record); }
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

struct InputFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    InputModule input;
    void SetUp() override {
        RegisterComponent<InputProbe>("InputProbe");
        testsupport::WriteLayers(dir);
        dir.Write(
            "sprites/box.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)");
        dir.Write("scenes/taps.json", kScene);
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        engine->AddModule(&input);
        Input::Reset();
        ASSERT_TRUE(engine->LoadSceneNow("taps"));
        engine->Frame(0.02f);
        g_log.clear();
    }
    void TearDown() override {
        Input::SetTapObserver({});
        Input::Reset();
    }
    std::vector<std::string> Tap(Vector2 p) {
        g_log.clear();
        Input::InjectTap(p);
        engine->Frame(0.02f);
        return g_log;
    }
};
using Log = std::vector<std::string>;
}  // namespace

TEST_F(InputFixture, TopmostVisibleControlTakesTheTapElseTheWorldThenTheTapBinding) {
    struct Case {
        const char* what;
        Vector2 pixel;
        Log expect;
    };
    const Case cases[] = {
        {"the later sibling is on top", {866, 360}, {"op2"}},
        {"the lower button where only it lies", {810, 360}, {"op1"}},
        {"a hidden button lets the tap reach the topmost collider", {658, 360}, {"mouse:B", "op9"}},
        {"a disabled button and its label let the tap through", {582, 360}, {"mouse:A", "op9"}},
        {"a panel image blocks the world and the tap binding", {200, 600}, {}},
        {"a text is no raycast target", {400, 600}, {"op9"}},
        {"empty world: only the tap binding", {1200, 60}, {"op9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tap(c.pixel), c.expect) << c.what;
}

TEST_F(InputFixture, TapsAreHandledNextFrameInOrderWithTheirPositionAndObserved) {
    std::vector<Vector2> observed;
    Input::SetTapObserver([&](Vector2 p) { observed.push_back(p); });
    Input::InjectTap({1200, 60});
    Input::InjectTap({866, 360});
    EXPECT_TRUE(g_log.empty());  // nothing happens before the frame
    engine->Frame(0.02f);
    EXPECT_EQ(g_log, (Log{"op9", "op2"}));
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_TRUE(observed[0] == Vector2(1200, 60));
    EXPECT_TRUE(g_mouseAtRecord == Vector2(866, 360));
    EXPECT_TRUE(Input::mousePosition() == Vector2(866, 360));
}

TEST_F(InputFixture, BackKeyRunsBindingsAndReachesEveryBehaviourForOneFrame) {
    Input::InjectBackKey();
    engine->Frame(0.02f);
    EXPECT_TRUE(Input::backKeyPressed());
    EXPECT_EQ(g_log, (Log{"op5", "back:Log", "back:A", "back:B"}));
    engine->Frame(0.02f);
    EXPECT_FALSE(Input::backKeyPressed());
}
