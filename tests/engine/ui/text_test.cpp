// Text labels keep their rendered texture: rewriting the same text costs no glyph rendering.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/text.hpp"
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
