// A window's still inside kept as one texture: the picture is exactly the one of drawing every command
// (a world moving under the dimmed window, a panel with see-through corners, a button reaching past its
// edge), a label that changes inside the kept window shows in the very next frame, and the layer is drawn
// again only when what it holds changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/layer_cache.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "tests/engine/render/headless_scene.hpp"

using namespace engine;
using testsupport::ReadBack;

namespace {

// Compares position by position and stops at the end of the shorter picture, so a difference in
// length is not counted; the tests pass read-backs of one window.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        n += a[k] != b[k] ? 1 : 0;
    return n;
}

// A panel whose rounded corners and rim let the world show through, around an opaque face.
constexpr const char* kPanel =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120"><rect x="2" y="2" width="196" height="116" rx="18" fill="#c09060" stroke="#402010" stroke-width="3" stroke-opacity="0.6"/><rect x="16" y="14" width="168" height="92" rx="6" fill="#f0e0b0"/></svg>)";
// The circle reaches 15 of the 16 units to each edge (radius 14 plus half the stroke), so its
// corners stay clear and show what lies beneath.
constexpr const char* kCoin =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><circle cx="16" cy="16" r="14" fill="#e0b020" stroke="#805000" stroke-width="2"/></svg>)";

// Each test gets this scene anew: a sprite in the world, a counter outside the window, and a
// window whose labels the tests rewrite by name.
struct LayerFixture : testsupport::HeadlessScene {
    void SetUp() override {
        std::string tiles;
        // Two rows of three: i = 4 lands at x = -300 + 1 * 300 = 0, y = -60. Each piece begins
        // with a comma because the list is joined on right after the Count object; a label takes
        // the place of its tile.
        for (int i = 0; i < 6; ++i) {
            std::string x = std::to_string(-300 + (i % 3) * 300), y = std::to_string(i < 3 ? 90 : -60);
            tiles += R"(,{"name": "Tile)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform",
                "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
                     x + "," + y +
                     R"(], "sizeDelta": [220, 110]}, {"type": "Image", "sprite": "coin"}]},
              {"name": "Label)" +
                     std::to_string(i) + R"(", "components": [{"type": "RectTransform",
                "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
                     x + "," + y +
                     R"(], "sizeDelta": [220, 50]}, {"type": "Text", "text": "Lv. 1", "fontSize": 30,
                "color": "#402010", "outlineColor": "#ffffff", "outlineWidth": 2}]})";
        }
        // The window is 64 units shorter than the canvas and moved down by 32, which leaves a
        // strip at the top for the counter. The panel's lower edge is 420 / 2 = 210 below its
        // centre; the button, 80 high and centred on that edge, hangs 40 past it.
        Open({{"panel", kPanel}, {"coin", kCoin}, {"split", testsupport::kSplitSprite}}, R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": "#203040"}]},
          {"name": "Mover", "position": [0, 0], "components": [{"type": "SpriteRenderer", "sprite": "split",
            "size": [3, 3]}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1024, 576]}],
           "children": [
            {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
              "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [200, 40]},
              {"type": "Text", "text": "0", "fontSize": 30}]},
            {"name": "Window", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [1, 1], "anchoredPosition": [0, -32], "sizeDelta": [0, -64]},
              {"type": "Image", "color": [0, 0, 0, 0.55]}],
             "children": [
              {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
                "anchorMax": [0.5, 0.5], "sizeDelta": [960, 420]}, {"type": "Image", "sprite": "panel"}],
               "children": [
                {"name": "Count", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
                  "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 170], "sizeDelta": [300, 50]},
                  {"type": "Text", "text": "10", "fontSize": 40, "color": "#402010"}]})" + tiles +
                                                                                             R"(]},
              {"name": "Close", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
                "anchorMax": [0.5, 0.5], "anchoredPosition": [0, -210], "sizeDelta": [240, 80]},
                {"type": "Image", "sprite": "coin"}]}
             ]}
          ]}
        ]})");
    }
    bool keptBeneath = false;
    GameObject* Object(const char* name) { return engine->activeScene()->Find(name); }
    Text* Label(const char* name) { return Object(name)->GetComponent<Text>(); }
    /// Draws the scene as it stands whole with the kept textures, then with every command drawn as
    /// recorded; the number of pixels that differ. `held`: the commands the first drawing took from the
    /// window's inside; `keptBeneath`: whether it copied what lies beneath the window.
    size_t LayerAgainstLive(size_t* held = nullptr) {
        // No engine frame runs between the two drawings, so both show the same state of the scene.
        window->DrawFrame(engine->activeScene());
        // The layer's figures and the pixels are taken before the second drawing, which runs with
        // the layers off and replaces the picture.
        if (held)
            *held = window->layers().heldCommands();
        keptBeneath = window->layers().keptBeneath();
        std::vector<uint32_t> kept = ReadBack(*window);
        window->layers().SetEnabled(false);
        window->DrawFrame(engine->activeScene());
        // Switched on again for the frames that follow. The window itself still holds the live
        // drawing, so a test that wants the kept picture must draw once more.
        window->layers().SetEnabled(true);
        return Differing(kept, ReadBack(*window));
    }
};

TEST_F(LayerFixture, TheKeptWindowDrawsTheSamePictureWhateverChangesAroundAndInsideIt) {
    struct Step {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing and reach the scene through
        // the fixture passed in.
        void (*change)(LayerFixture&, int frame);
    };
    // The steps run in turn on one scene, each starting from what the last one left, such as the
    // counter at 29.
    const Step steps[] = {
        {"still", [](LayerFixture&, int) {}},
        {"the world moving under the window",
         [](LayerFixture& f, int frame) {
             f.Object("Mover")->transform().SetPosition({0.37f * static_cast<float>(frame % 7), 0.2f, 0.0f});
         }},
        {"the counter above the window counting",
         [](LayerFixture& f, int frame) { f.Label("Counter")->SetText(std::to_string(frame)); }},
        {"a label inside the window counting",
         [](LayerFixture& f, int frame) { f.Label("Count")->SetText(std::to_string(10 + frame)); }},
        {"a label inside changing now and then",
         [](LayerFixture& f, int frame) {
             // Changes at frames 0, 12 and 24 only, so the step covers the frame of a change as
             // well as the still ones between.
             if (frame % 12 == 0)
                 f.Label("Label4")->SetText("Lv. " + std::to_string(frame / 12));
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        size_t held = 0;
        for (int frame = 0; frame < 30; ++frame) {
            s.change(*this, frame);
            engine->Frame(1.0f / 60.0f);
            // The first differing frame ends the whole test. `held` is overwritten on every pass,
            // so the check after the loop judges the thirtieth frame alone.
            ASSERT_EQ(LayerAgainstLive(&held), 0u) << "frame " << frame;
        }
        // Whatever changes, the panel's still tiles and labels are kept, and the dimmed world beneath.
        EXPECT_GE(held, 6u);
        EXPECT_TRUE(keptBeneath);
    }
}

TEST_F(LayerFixture, ALabelChangedInsideTheKeptWindowShowsInTheNextFrame) {
    // Twenty frames without a change let the window settle into its layer; the assertion below
    // stops the test if it did not.
    for (int i = 0; i < 20; ++i)
        engine->Frame(1.0f / 60.0f);
    window->DrawFrame(engine->activeScene());
    ASSERT_GT(window->layers().heldCommands(), 0u) << "the window's inside is not kept";
    const uint64_t draws = window->layers().layerDraws();
    engine->Frame(1.0f / 60.0f);
    window->DrawFrame(engine->activeScene());
    EXPECT_EQ(window->layers().layerDraws(), draws) << "a still window is drawn again";
    std::vector<uint32_t> before = ReadBack(*window);

    Label("Label1")->SetText("MAX");
    engine->Frame(1.0f / 60.0f);
    size_t held = 0;
    // A match alone is not enough, since two drawings that both showed the old text would match
    // too; hence the comparison with `before` further down.
    EXPECT_EQ(LayerAgainstLive(&held), 0u);
    EXPECT_GT(held, 0u);
    // The comparison above ended with the layers off, so the kept picture is drawn again before it
    // is read.
    window->DrawFrame(engine->activeScene());
    EXPECT_GT(Differing(before, ReadBack(*window)), 100u) << "the new label is not on the screen";
}

TEST_F(LayerFixture, AWindowWithoutAnOpaquePanelIsDrawnAsRecorded) {
    Object("Panel")->GetComponent<Image>()->color = Color{1, 1, 1, 0.9f};  // the world shows through
    // As many still frames as the test above needs to find the window kept, so holding nothing
    // here is not a matter of too little time.
    for (int i = 0; i < 20; ++i)
        engine->Frame(1.0f / 60.0f);
    size_t held = 0;
    EXPECT_EQ(LayerAgainstLive(&held), 0u);
    EXPECT_EQ(held, 0u);
    EXPECT_FALSE(keptBeneath);
}

}  // namespace
