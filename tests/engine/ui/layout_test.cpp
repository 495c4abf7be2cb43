// UI layout: anchors, pivots and sizes in reference pixels scaled to the screen; objects placed by
// screen position under the canvas; on-screen centres of UI and world objects.
#include <gtest/gtest.h>

#include "engine/input/hit_test.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
// Loads one scene for each test, holding a camera, a world object and a canvas. The canvas
// children cover a rectangle pinned to a corner, one stretched between anchors with a scaled
// child, and a plain object without a RectTransform that has a label under it. Tests change the
// screen size after the load, so they also show that the layout follows a resize.
struct LayoutFixture : ::testing::Test {
    testsupport::TempDir dir;
    // Declared after the directory, so it is destroyed first, while the directory object it was
    // loaded from still exists.
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        testsupport::WriteLayers(dir);
        dir.Write("scenes/ui.json", R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [2, 1, -10], "components": [{"type": "Camera"}]},
          {"name": "Crate", "position": [3, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
              "pivot": [1, 1], "anchoredPosition": [-10, -20], "sizeDelta": [200, 50]}]},
            {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
              "sizeDelta": [-40, -20]}],
             "children": [{"name": "Inner", "scale": [2, 2, 1], "components": [{"type": "RectTransform",
               "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [5, 5],
               "sizeDelta": [10, 10]}]}]},
            {"name": "Popup", "children": [{"name": "PopupLabel", "components": [{"type": "RectTransform",
              "sizeDelta": [80, 20]}]}]}
          ]}]})");
        Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<Engine>(o);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // active scene without checking it.
        ASSERT_TRUE(engine->LoadSceneNow("ui"));
    }
    // The screen size is static state shared by all tests in the process; without the reset the
    // next test would start with this one's size.
    void TearDown() override { Screen::ResetSize(); }
    // The name must belong to an object that Find returns and that has a RectTransform, as neither
    // result is checked before use.
    Rect RectOf(const char* name) {
        return engine->activeScene()->Find(name)->GetComponent<RectTransform>()->ScreenRect();
    }
};

void ExpectRect(Rect a, Rect b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}
}  // namespace

TEST_F(LayoutFixture, RectanglesFollowAnchorsAndScaleWithTheScreen) {
    struct Case {
        int w, h;
        float scale;
        // Expected results in screen pixels, with x and y at the bottom-left corner.
        Rect topRight, stretch, inner;
    };
    // At 1280x720, TopRight's pivot lands at (1280 - 10, 720 - 20) = (1270, 700); being its
    // top-right corner, it puts the origin at (1070, 650). Stretch spans 1280x360 between its
    // anchors, less 40 and 20, so 1240x340 starting at (20, 10). Inner starts 5 pixels in from
    // that corner, at (25, 15), and its own scale of 2 turns 10x10 into 20x20 without moving the
    // corner, because its pivot is there.
    const Case cases[] = {
        // Reference size: one reference pixel is one screen pixel.
        {1280, 720, 1.0f, {1070, 650, 200, 50}, {20, 10, 1240, 340}, {25, 15, 20, 20}},
        // Twice the density: everything doubles.
        {2560, 1440, 2.0f, {2140, 1300, 400, 100}, {40, 20, 2480, 680}, {50, 30, 40, 40}},
        // A wider phone: scaled by height (1.5), the canvas is 1600 reference pixels wide.
        {2400,
         1080,
         1.5f,
         {2400 - 15 - 300, 1080 - 30 - 75, 300, 75},
         {30, 15, 2340, 510},
         {37.5f, 22.5f, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The scene is not loaded again between cases, so the new rectangles must come from the
        // changed screen size alone.
        Screen::SetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale);
        ExpectRect(RectOf("TopRight"), c.topRight);
        ExpectRect(RectOf("Stretch"), c.stretch);
        ExpectRect(RectOf("Inner"), c.inner);
    }
}

TEST_F(LayoutFixture, AnObjectPlacedAtAScreenPointUnderTheCanvasShowsThere) {
    Scene& s = *engine->activeScene();
    GameObject* popup = s.Find("Popup");
    Screen::SetSize(2560, 1440);
    // Under a canvas the position is in screen pixels. The resize comes first because the local x
    // of 500 checked below is 1000 divided by the scale of 2 that this size gives.
    popup->transform().SetPosition({1000, 300, 0});
    // Popup has no RectTransform, so its centre is simply the point where it was placed.
    std::optional<Vector2> c = ScreenCentreOf(*popup);
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->x, 1000, 1e-3f);
    EXPECT_NEAR(c->y, 300, 1e-3f);
    // A label centred on it, drawn at the screen's scale.
    ExpectRect(RectOf("PopupLabel"), {1000 - 80, 300 - 20, 160, 40});
    // The local position is in reference pixels from the canvas' corner.
    EXPECT_NEAR(popup->transform().localPosition().x, 500, 1e-3f);
}

TEST_F(LayoutFixture, ScreenCentresOfWorldAndUiObjectsOrNothingWhenNotVisible) {
    Scene& s = *engine->activeScene();
    GameObject* crate = s.Find("Crate");
    // One unit right of the camera: 72 pixels right of the centre.
    std::optional<Vector2> c = ScreenCentreOf(*crate);
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->x, 640 + 72, 1e-3f);
    // Crate and camera share y = 1, so the crate sits at half the screen's height.
    EXPECT_NEAR(c->y, 360, 1e-3f);
    std::optional<Vector2> ui = ScreenCentreOf(*s.Find("TopRight"));
    ASSERT_TRUE(ui.has_value());
    // The middle of the 200x50 rectangle at (1070, 650): 1070 + 100 and 650 + 25.
    EXPECT_NEAR(ui->x, 1170, 1e-3f);
    EXPECT_NEAR(ui->y, 675, 1e-3f);

    // 38 units right of the camera, at 72 pixels each, is 2736 pixels from the centre, while the
    // screen ends at 640.
    crate->transform().SetPosition({40, 1, 0});  // off the screen
    EXPECT_FALSE(ScreenCentreOf(*crate).has_value());
    // Back in view first, so that the missing centre below can only come from the crate being
    // inactive.
    crate->transform().SetPosition({3, 1, 0});
    crate->SetActive(false);
    EXPECT_FALSE(ScreenCentreOf(*crate).has_value());
    // TopRight itself stays active; switching off its parent must be enough to leave it without a
    // centre.
    s.Find("Canvas")->SetActive(false);
    EXPECT_FALSE(ScreenCentreOf(*s.FindIncludingInactive("TopRight")).has_value());
}

TEST(CanvasScaling, ASmallerReferenceResolutionDrawsTheSameLayoutLarger) {
    struct Case {
        const char* reference;  // the canvas' referenceResolution field, or nothing
        int w, h;
        float scale;
        Vector2 size;  // the canvas in reference pixels
    };
    // The scale is the screen height over the reference height, and the canvas size is the screen
    // divided by that scale. For 2400x1080 with a 576 reference: 1080 / 576 = 1.875, and 2400 /
    // 1.875 = 1280 wide. The case without the field expects a 1280x720 reference.
    const Case cases[] = {
        {"", 1280, 720, 1.0f, {1280, 720}},
        // A phone's 1280x720 with a 1024x576 reference: everything 1.25 times as large.
        {R"(, "referenceResolution": [1024, 576])", 1280, 720, 1.25f, {1024, 576}},
        {R"(, "referenceResolution": [1024, 576])", 2560, 1440, 2.5f, {1024, 576}},
        // A wider screen scales by its height; the canvas grows wider than the reference.
        {R"(, "referenceResolution": [1024, 576])", 2400, 1080, 1.875f, {1280, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << c.reference);
        // The reference resolution is part of the scene file, so each case needs its own content
        // and its own engine.
        testsupport::TempDir dir;
        testsupport::WriteLayers(dir);
        // The case's text goes inside the Canvas component right after its type, which is why it
        // brings its own leading comma.
        dir.Write("scenes/ui.json",
                  std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas")") +
                      c.reference + R"(}], "children": [
              {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [60, 40]}]}]}]})");
        Engine::Options o;
        o.contentDir = dir.path();
        Engine e(o);
        Screen::SetSize(c.w, c.h);
        ASSERT_TRUE(e.LoadSceneNow("ui"));
        EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale);
        // The static factor and the canvas component's own scale must agree.
        EXPECT_FLOAT_EQ(e.activeScene()->Find("Canvas")->GetComponent<Canvas>()->Scale(), c.scale);
        EXPECT_NEAR(Canvas::ReferenceSize().x, c.size.x, 1e-2f);
        EXPECT_NEAR(Canvas::ReferenceSize().y, c.size.y, 1e-2f);
        // Offset and size scale alike: at 1.875 the box is at (18.75, 37.5) and measures 112.5x75.
        ExpectRect(e.activeScene()->Find("Box")->GetComponent<RectTransform>()->ScreenRect(),
                   {10 * c.scale, 20 * c.scale, 60 * c.scale, 40 * c.scale});
        // No fixture tears this test down, so each case puts the shared screen size back itself.
        Screen::ResetSize();
    }
}

TEST(CanvasScaling, AReferenceResolutionThatIsNotTwoPositiveNumbersFailsTheLoad) {
    // Each value is well-formed JSON, so the refusal has to come from checking the field: a zero,
    // a negative number, a missing second number and a string.
    for (const char* bad : {"[0, 576]", "[1024, -1]", "[1024]", "\"wide\""}) {
        SCOPED_TRACE(bad);
        testsupport::TempDir dir;
        testsupport::WriteLayers(dir);
        dir.Write(
            "scenes/ui.json",
            std::string(
                R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": )") +
                bad + "}]}]}");
        Engine::Options o;
        o.contentDir = dir.path();
        Engine e(o);
        // The failure is reported through the return value; an exception escaping the load would
        // fail the test too.
        EXPECT_FALSE(e.LoadSceneNow("ui"));
    }
}
