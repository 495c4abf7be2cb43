// Text labels keep their rendered texture: rewriting the same text costs no glyph rendering.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "tests/support/headless_engine.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

namespace {
/// A canvas holding `children` (scene-file JSON), loaded in an engine with a headless window.
struct DrawnCanvas {
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;

    explicit DrawnCanvas(const std::string& children) {
        testsupport::WriteLayers(dir);
        dir.Write("scenes/labels.json",
                  R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": )" +
                      children + "}]}");
        testsupport::StartHeadless(dir.path(), engine, window);
        loaded = engine->LoadSceneNow("labels");
    }
    Text* Label(const char* name) const { return engine->activeScene()->Find(name)->GetComponent<Text>(); }
    /// The frame as drawn now, RGB888 pixels, top row first.
    std::vector<uint32_t> Pixels() const {
        window->DrawFrame(engine->activeScene());
        std::vector<uint32_t> px(1280u * 720u);
        EXPECT_EQ(
            SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_RGB888, px.data(), 1280 * 4),
            0);
        return px;
    }
    bool loaded = false;
};
}  // namespace

TEST(Text, GlyphsRenderOnlyWhenTheTextOrItsPixelSizeChanges) {
    DrawnCanvas c(R"([
          {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [300, 40]},
            {"type": "Text", "text": "Złoto: 0", "fontSize": 20}]},
          {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [300, 40]},
            {"type": "Text", "text": "Zażółć\ngęślą jaźń", "fontSize": 20, "wrap": true}]}])");
    ASSERT_TRUE(c.loaded);
    Engine& engine = *c.engine;
    Text* a = c.Label("A");
    Text* b = c.Label("B");

    uint64_t start = Text::glyphRenders();
    engine.Frame(0.02f);
    EXPECT_EQ(Text::glyphRenders(), start + 2);
    EXPECT_GT(b->renderedHeight(), a->renderedHeight() * 3 / 2);  // "\n" made two lines

    struct Step {
        const char* what;
        std::function<void()> change;
        uint64_t renders;
    };
    const Step steps[] = {
        {"the same text written again", [&] { a->SetText("Złoto: 0"); }, 0},
        {"a colour change only re-tints",
         [&] {
             a->SetColor({1, 0, 0, 0.5f});
         },
         0},
        {"a shadow reuses the text's glyphs",
         [&] {
             a->shadowColor = {0, 0, 0, 0.8f};
         },
         0},
        {"a new text", [&] { a->SetText("Złoto: 1"); }, 1},
        {"a new font size", [&] { a->SetFontSize(22); }, 1},
        {"a hidden label draws nothing",
         [&] {
             a->SetText("Złoto: 2");
             a->gameObject()->SetActive(false);
         },
         0},
        {"shown again with the new text", [&] { a->gameObject()->SetActive(true); }, 1},
        {"a scale change changes the pixel size",
         [&] {
             b->gameObject()->transform().SetLocalScale({2, 2, 1});
         },
         1},
    };
    for (const Step& s : steps) {
        uint64_t before = Text::glyphRenders();
        s.change();
        for (int i = 0; i < 3; ++i)
            engine.Frame(0.02f);
        EXPECT_EQ(Text::glyphRenders() - before, s.renders) << s.what;
    }
}

TEST(Text, AShadowDrawsInItsColourBelowAndRightOfTheText) {
    DrawnCanvas c(R"([{"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
            {"type": "Text", "text": "TARROWBY", "fontSize": 60, "color": [1, 1, 1, 1]}]}])");
    ASSERT_TRUE(c.loaded);
    Engine& engine = *c.engine;
    Text* a = c.Label("A");
    // Counts pure red pixels of the drawn frame (the background is black, the text white).
    auto redPixels = [&] {
        size_t n = 0;
        for (uint32_t p : c.Pixels())
            n += (p & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
        return n;
    };
    engine.Frame(0.02f);
    EXPECT_EQ(redPixels(), 0u) << "no shadow by default";
    a->shadowColor = {1, 0, 0, 1};
    EXPECT_GT(redPixels(), 200u) << "the shadow shows where the text does not cover it";
}

TEST(Text, AnOutlineDrawsInItsColourOnEverySideOfTheGlyphsAsWideAsAsked) {
    DrawnCanvas c(R"([{"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
            {"type": "Text", "text": "HUD", "fontSize": 60, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}])");
    ASSERT_TRUE(c.loaded);
    Text* a = c.Label("A");
    // The bounding boxes of the pure white (text) and pure red (outline) pixels of the drawn frame.
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        void Add(int x, int y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        bool empty() const { return x1 < 0; }
    };
    auto boxes = [&] {
        c.engine->Frame(0.02f);
        const std::vector<uint32_t> px = c.Pixels();
        std::pair<Box, Box> out;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                uint32_t p = px[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFF;
                if (p == 0xFFFFFF)
                    out.first.Add(x, y);
                else if (p == 0xFF0000)
                    out.second.Add(x, y);
            }
        return out;
    };
    EXPECT_TRUE(boxes().second.empty()) << "no outline by default";
    a->outlineColor = {1, 0, 0, 1};
    struct Case {
        float width;      // reference pixels; one is one screen pixel at 1280x720
        int least, most;  // the glyphs' anti-aliased edge pixels are neither pure colour: one either way
    };
    for (Case w : {Case{2, 1, 3}, Case{4, 3, 5}, Case{6, 5, 7}}) {
        SCOPED_TRACE(w.width);
        a->outlineWidth = w.width;
        auto [text, outline] = boxes();
        ASSERT_FALSE(text.empty());
        ASSERT_FALSE(outline.empty());
        // Around the glyphs on all four sides (a shadow would reach only right and down).
        for (int reach :
             {text.x0 - outline.x0, outline.x1 - text.x1, text.y0 - outline.y0, outline.y1 - text.y1}) {
            EXPECT_GE(reach, w.least);
            EXPECT_LE(reach, w.most);
        }
    }
    // Fading the text fades its outline with it.
    a->color = {1, 1, 1, 0};
    EXPECT_TRUE(boxes().second.empty());
}

TEST(Text, ATextSetWhilePlayingIsDrawnOnlyUpToWhatATextureHolds) {
    DrawnCanvas c(R"([
          {"name": "Long", "components": [{"type": "RectTransform", "sizeDelta": [600, 40]},
            {"type": "Text", "text": "x", "fontSize": 20, "color": "#ffffff", "wrap": true}]},
          {"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [600, 40]},
            {"type": "Text", "text": "x", "fontSize": 200, "color": "#ffffff"}]}])");
    ASSERT_TRUE(c.loaded);
    // A megabyte of text (in two-byte letters, so that the cut falls inside one) and one line of a
    // hundred letters at 200 pixels, 12,000 pixels wide.
    std::string megabyte = "a";
    for (int i = 1; i < (1 << 19); ++i)
        megabyte += "ł";
    c.Label("Long")->text = megabyte;
    c.Label("Wide")->text = std::string(100, 'W');
    testing::internal::CaptureStderr();
    c.Pixels();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("text of 'Long' is 1048575 bytes; only the first 4095 are drawn"), std::string::npos)
        << err;
    EXPECT_NE(err.find("text of 'Wide' would be"), std::string::npos) << err;
    EXPECT_NE(err.find("more than the 4096 a side may have: not drawn"), std::string::npos) << err;
}
