// Text labels keep their rendered texture: rewriting the same text costs no glyph rendering.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;

TEST(Text, GlyphsRenderOnlyWhenTheTextOrItsPixelSizeChanges) {
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("scenes/labels.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [300, 40]},
            {"type": "Text", "text": "Złoto: 0", "fontSize": 20}]},
          {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [300, 40]},
            {"type": "Text", "text": "Zażółć\ngęślą jaźń", "fontSize": 20, "wrap": true}]}]}]})");
    Engine::Options o;
    o.contentDir = dir.path();
    o.seed = 1;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    engine.AddModule(window.get());
    ASSERT_TRUE(engine.LoadSceneNow("labels"));
    Text* a = engine.activeScene()->Find("A")->GetComponent<Text>();
    Text* b = engine.activeScene()->Find("B")->GetComponent<Text>();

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
    testsupport::TempDir dir;
    testsupport::WriteLayers(dir);
    dir.Write("scenes/label.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
            {"type": "Text", "text": "TARROWBY", "fontSize": 60, "color": [1, 1, 1, 1]}]}]}]})");
    Engine::Options o;
    o.contentDir = dir.path();
    o.seed = 1;
    Engine engine(o);
    auto window = Window::Create({.headless = true});
    engine.AddModule(window.get());
    ASSERT_TRUE(engine.LoadSceneNow("label"));
    Text* a = engine.activeScene()->Find("A")->GetComponent<Text>();
    // Counts pure red pixels of the drawn frame (the background is black, the text white).
    auto redPixels = [&] {
        window->DrawFrame(engine.activeScene());
        std::vector<uint32_t> px(1280u * 720u);
        EXPECT_EQ(
            SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_RGB888, px.data(), 1280 * 4),
            0);
        size_t n = 0;
        for (uint32_t p : px)
            n += (p & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
        return n;
    };
    engine.Frame(0.02f);
    EXPECT_EQ(redPixels(), 0u) << "no shadow by default";
    a->shadowColor = {1, 0, 0, 1};
    EXPECT_GT(redPixels(), 200u) << "the shadow shows where the text does not cover it";
}
