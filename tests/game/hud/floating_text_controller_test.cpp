// Pop-up texts: binding, placement at the location's screen point, lifetime on game time.
#include "game/hud/floating_text_controller.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "game/hud/floating_text.hpp"
#include "tests/game/hud/hud_test_support.hpp"

using game::FloatingText;
using game::FloatingTextController;

namespace {
constexpr engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr engine::Color kBlue{0, 0, 1, 1};

// The smallest scene a pop-up needs: a camera to project with, a canvas to hang under and a
// location. The orthographic size is half the view's height, so the view is 10 units high and a
// unit is 72 pixels on a 720-pixel screen.
constexpr const char* kMineObjects = R"([
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}]},
    {"name": "Miner", "position": [3, 2, 0]}
])";

// Reads in binary so that the copy written to the test folder has the same bytes. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Supplies a pop-up template with a clip length the test chooses, and a small scene to show it in.
// The template is written to the test's own content folder before the scene starts, and StartMine
// then binds the controller to that scene's canvas. Tests look at the result through the canvas's
// children, since creating a pop-up hands back no object to them.
struct FloatingTextTest : hudtest::EngineTest {
    /// A pop-up template whose one clip lasts `length` seconds and only fades (it does not move).
    void WriteTemplate(float length) {
        // Both states play the same clip, so the length is known whichever is looked up. Writing
        // again replaces the file, which lets one test try several lengths.
        dir.Write("animations/fade.json", R"({"clips": [{"name": "fade", "length": )" +
                                              std::to_string(length) +
                                              R"(, "alpha": [{"time": 0, "value": 1}, {"time": )" +
                                              std::to_string(length) + R"(, "value": 0}]}],
            "states": [{"name": "Popup", "clips": ["fade"]}, {"name": "Other", "clips": ["fade"]}]})");
        dir.Write("prefabs/PopupTextParent.json",
                  R"({"name": "PopupTextParent", "layer": "UI", "components": [
            {"type": "Text", "alignment": "MiddleCenter"},
            {"type": "Animator", "controller": "fade"},
            {"type": "FloatingText", "anim": "PopupTextParent"}]})");
    }
    engine::GameObject* Object(const char* name) { return engine->activeScene()->Find(name); }
    /// The live pop-ups under the canvas, oldest first.
    std::vector<engine::GameObject*> Popups() {
        // Stays empty when the scene has no canvas. Destroyed children are skipped because an
        // object marked for removal can still be listed under its parent.
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* canvas = engine->activeScene()->Find("Canvas"))
            for (engine::GameObject* c : canvas->transform().children())
                if (!c->isDestroyed() && c->GetComponent<FloatingText>())
                    out.push_back(c);
        return out;
    }
    void StartMine() {
        Load(kMineObjects);
        Frames(1);
        // Has to follow Load, because the canvas belongs to the loaded scene. Without this binding
        // the controller shows nothing.
        FloatingTextController::Initialize(Object("Canvas"));
    }
};

// Expects screen pixels, not world units, as the pop-up's position. The z must be 0, so the
// miner's distance from the camera must not leak into it.
void ExpectAt(const engine::GameObject* popup, float x, float y) {
    EXPECT_FLOAT_EQ(popup->transform().position().x, x);
    EXPECT_FLOAT_EQ(popup->transform().position().y, y);
    EXPECT_FLOAT_EQ(popup->transform().position().z, 0.0f);
}
}  // namespace

TEST_F(FloatingTextTest, PopupShowsTheTextAtTheLocationsScreenPointAndTwoForOnePlaceOverlap) {
    WriteTemplate(1.0f);
    StartMine();
    engine::GameObject* miner = Object("Miner");
    FloatingTextController::CreateFloatingText("+5", miner, kYellow, 14);
    FloatingTextController::CreateFloatingText("Diament!", miner, kBlue, 14);

    auto popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    // 72 pixels per world unit (720 pixels over 10 units), camera centred on the origin.
    for (engine::GameObject* p : popups)
        ExpectAt(p, 640 + 3 * 72, 360 + 2 * 72);
    // The point is (856, 504) for both: 640 + 3 * 72 and 360 + 2 * 72. A second pop-up is not
    // shifted to make room for the first.
    EXPECT_EQ(popups[0]->transform().position(), popups[1]->transform().position());

    const engine::Text* label = popups[0]->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "+5");
    EXPECT_EQ(label->color, kYellow);
    EXPECT_EQ(label->fontSize, 14);
    EXPECT_EQ(popups[1]->GetComponent<engine::Text>()->text, "Diament!");
    EXPECT_EQ(popups[1]->GetComponent<engine::Text>()->color, kBlue);
}

TEST_F(FloatingTextTest, PlacementFollowsTheCanvasScaleIsNotClampedAndIgnoresLaterCameraMoves) {
    // A long clip, so the pop-up is still alive after the frames that follow the camera move.
    WriteTemplate(5.0f);
    StartMine();
    // Doubling the size on both axes keeps the aspect ratio, so world units grow from 72 to 144
    // pixels while the canvas's reference size stays the same.
    engine::Screen::SetSize(2560, 1440);  // two screen pixels per reference pixel
    engine::GameObject* miner = Object("Miner");
    miner->transform().SetPosition({12, 0, 0});  // far right of the view: 8.9 units is the edge
    FloatingTextController::CreateFloatingText("Plecak pełny", miner, {1, 0, 0, 1}, 20);
    ASSERT_EQ(Popups().size(), 1u);
    engine::GameObject* popup = Popups()[0];

    // 144 screen pixels per unit: the miner projects to (1280 + 12 * 144, 720), past the right edge.
    ExpectAt(popup, 1280 + 12 * 144, 720);
    auto placed = engine::UiLayout::Of(*popup);
    ASSERT_TRUE(placed.has_value());
    // The position is 1280 + 1728 = 3008 screen pixels, and at two screen pixels per reference
    // pixel the layout must report 1504. This is beyond the right edge at 1280, so nothing has
    // clamped it.
    EXPECT_FLOAT_EQ(placed->pivot.x, (1280 + 12 * 144) / 2.0f) << "reference pixels of the canvas";
    EXPECT_FLOAT_EQ(placed->pivot.y, 360);

    // The camera follows the miner afterwards: the pop-up stays where it was put on the screen.
    Object("Main Camera")->transform().SetPosition({12, 3, -10});
    // Camera and miner move by different amounts on purpose. Projected anew, the miner would be at
    // (1568, 432) in screen pixels, or (784, 216) in reference pixels, so a pop-up that followed
    // either of them would be noticed.
    miner->transform().SetPosition({14, 1, 0});
    Frames(10);
    auto after = engine::UiLayout::Of(*popup);
    ASSERT_TRUE(after.has_value());
    EXPECT_FLOAT_EQ(after->pivot.x, placed->pivot.x);
    EXPECT_FLOAT_EQ(after->pivot.y, placed->pivot.y);
}

TEST_F(FloatingTextTest, LifetimeIsTheFirstClipsLengthInGameTime) {
    for (float length : {0.5f, 2.0f}) {
        SCOPED_TRACE(length);
        WriteTemplate(length);
        // Loads the scene afresh in each pass, after the new template is written, so nothing of
        // the previous pass remains.
        StartMine();
        FloatingTextController::CreateFloatingText("x", Object("Miner"), kYellow, 14);
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_FLOAT_EQ(Popups()[0]->GetComponent<FloatingText>()->anim->CurrentClipLength(), length);

        // Paused (the tutorial window, the pause menu): the removal waits however many frames pass.
        engine::Time::SetTimeScale(0.0f);
        // 100 frames of 0.05 s make 5 s, longer than both clips. A lifetime measured in real time
        // would have run out here.
        Frames(100, 0.05f);
        EXPECT_EQ(Popups().size(), 1u);
        engine::Time::SetTimeScale(1.0f);

        // Gives 10 frames for 0.5 s and 40 for 2 s. The added half rounds to the nearest whole
        // number, because a float quotient just under it would otherwise be cut to one frame less.
        const int framesOfLife = static_cast<int>(length / 0.05f + 0.5f);
        Frames(framesOfLife - 1, 0.05f);
        EXPECT_EQ(Popups().size(), 1u) << "still shown just before its clip ends";
        // Ends one frame past the nominal life, which leaves room for rounding in the summed frame
        // times and for the removal itself.
        Frames(2, 0.05f);
        EXPECT_EQ(Popups().size(), 0u) << "gone once its clip has played";
        // Searches the whole scene, so a pop-up that had only been moved off the canvas would be
        // found too.
        EXPECT_EQ(engine->activeScene()->FindObjectOfType<FloatingText>(), nullptr);
    }
}

TEST_F(FloatingTextTest, EachSceneBindsItsOwnCanvasAndUnboundCallsShowNothing) {
    WriteTemplate(1.0f);
    StartMine();
    // The same objects under the same names, so the new scene does have a canvas. It still counts
    // as unbound until Initialize is called with it.
    dir.Write("scenes/next.json", std::string("{\"objects\": ") + kMineObjects + "}");
    ASSERT_TRUE(engine->LoadSceneNow("next"));
    Frames(1);
    EXPECT_EQ(FloatingTextController::canvasObject(), nullptr) << "the old canvas went with its scene";
    FloatingTextController::CreateFloatingText("x", Object("Miner"), kYellow, 14);
    // With the binding gone, the call must not fall back on finding a canvas by its name.
    EXPECT_EQ(engine->activeScene()->FindObjectOfType<FloatingText>(), nullptr);

    FloatingTextController::Initialize(Object("Canvas"));
    EXPECT_EQ(FloatingTextController::canvasObject(), Object("Canvas"));
    FloatingTextController::CreateFloatingText("x", Object("Miner"), kYellow, 14);
    EXPECT_EQ(Popups().size(), 1u);

    // A scene without a canvas, and a missing location, are refused without a crash.
    dir.Write("scenes/bare.json", R"({"objects": [{"name": "Miner"}]})");
    ASSERT_TRUE(engine->LoadSceneNow("bare"));
    // This scene has no object of that name, so Initialize is handed null. It has to accept that,
    // and the calls after it must create nothing.
    FloatingTextController::Initialize(Object("Canvas"));
    FloatingTextController::CreateFloatingText("x", Object("Miner"), kYellow, 14);
    FloatingTextController::CreateFloatingText("x", nullptr, kYellow, 14);
    EXPECT_EQ(engine->activeScene()->FindObjectOfType<FloatingText>(), nullptr);
}

TEST_F(FloatingTextTest, TheGamesTemplateLivesAsLongAsItsAnimationAndLetsTapsThrough) {
    // The real template and its animation, in a content folder of their own.
    const std::string src = TARROWBY_SOURCE_DIR;
    dir.Write("prefabs/PopupTextParent.json", ReadFile(src + "/content/prefabs/PopupTextParent.json"));
    // The text is kept because it serves twice: it is written for the engine and parsed below for
    // the expected length. The test thus follows the content when the animation is edited.
    const std::string anim = ReadFile(src + "/content/animations/popup.json");
    dir.Write("animations/popup.json", anim);
    auto doc = nlohmann::json::parse(anim);
    // Works out the clip the pop-up will play: the default state if the file names one, otherwise
    // the first state in the list, and then that state's first clip.
    const std::string state = doc.value("defaultState", doc["states"][0]["name"].get<std::string>());
    std::string firstClip;
    for (const auto& s : doc["states"])
        if (s["name"] == state)
            firstClip = s["clips"][0];
    float length = 0;
    for (const auto& c : doc["clips"])
        if (c["name"] == firstClip)
            length = c["length"];
    // The length stays 0 when the state or the clip is not found by name, so a broken animation
    // file stops the test here instead of giving a meaningless frame count.
    ASSERT_GT(length, 0.0f);

    StartMine();
    FloatingTextController::CreateFloatingText("Brak energii", Object("Miner"), {1, 0, 0, 1}, 20);
    ASSERT_EQ(Popups().size(), 1u);
    engine::GameObject* popup = Popups()[0];
    const engine::Text* label = popup->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr) << "the label sits on the animator's object";
    // The pop-up takes its lifetime from this animator, so the reference must point to the one on
    // its own object.
    EXPECT_EQ(popup->GetComponent<FloatingText>()->anim.get(), popup->GetComponent<engine::Animator>());
    EXPECT_EQ(label->text, "Brak energii");
    EXPECT_EQ(label->fontSize, 20);
    EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget) << "a pop-up over the miner must not swallow taps";

    const int framesOfLife = static_cast<int>(length / 0.05f + 0.5f);
    Frames(framesOfLife - 1, 0.05f);
    ASSERT_EQ(Popups().size(), 1u);
    // Only red and green are compared, since alpha is what the animation is meant to change. The
    // label may be read here because the pop-up is known to be alive; after the next frames it is
    // gone and the pointer must not be used.
    EXPECT_EQ(label->color.r, 1.0f) << "the animation fades the colour it was given, not another";
    EXPECT_EQ(label->color.g, 0.0f);
    Frames(2, 0.05f);
    EXPECT_EQ(Popups().size(), 0u);
}
