#pragma once
#include <cstdint>
#include <string>

#include "engine/core/field_table_fwd.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text_anchor.hpp"

struct SDL_Texture;

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// A text label in DejaVu Sans (UTF-8, Polish letters included). "\n" breaks lines; with `wrap` long
/// lines also break at the rectangle's width. The rendered text is kept as a texture until the text,
/// the pixel size, the wrap width or the alignment changes; a colour change only re-tints it, so a label
/// that is rewritten with the same text every frame costs no glyph rendering.
class Text : public Graphic {
  public:
    Text();
    ~Text() override;

    std::string text;
    /// Height of the font in reference pixels.
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines at the rectangle's width.
    bool wrap = false;
    /// A drop shadow drawn under the text, down and to the right; alpha 0 draws none. The shadow reuses
    /// the text's texture, so it renders no extra glyphs.
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// An outline drawn all around the glyphs, so the text reads on any background; alpha 0 draws none.
    /// Like the shadow it reuses the text's texture.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// The outline's thickness in reference pixels (at least one screen pixel when drawn).
    float outlineWidth = 2.0f;

    void SetText(const std::string& t) { text = t; }
    void SetFontSize(int size) { fontSize = size; }
    void SetColor(Color c) { color = c; }

    /// How many times glyphs were rendered (texture rebuilt) by all texts since the start.
    static uint64_t glyphRenders();
    /// Size of the last rendered text in screen pixels (0 before the first draw).
    int renderedWidth() const { return texW_; }
    int renderedHeight() const { return texH_; }
    /// The font's size in screen pixels at the last draw, all scales applied (0 before the first draw).
    int renderedFontPixels() const { return cachedPx_; }
    /// Where the glyphs were last drawn, in screen pixels (origin bottom-left), outline not included;
    /// empty before the first draw.
    Rect renderedRect() const { return drawnRect_; }

    void Draw(UiDrawContext& ctx, const UiPlacement& placement) override;
    static void DeclareFields(FieldTable<Text>& t);

  private:
    void Release();
    /// What of `text` is drawn: at most `RenderLimits::kMaxTextBytes` bytes, and nothing when its
    /// texture would be larger than a texture may be (each logged, naming `object`).
    static std::string Drawable(const std::string& text, TTF_Font* font, int wrapWidth,
                                const std::string& object);

    SDL_Texture* texture_ = nullptr;
    /// Which render of the glyphs the texture holds: a texture made where a freed one was is not it.
    uint64_t render_ = 0;
    uint64_t generation_ = 0;
    std::string cachedText_;
    int cachedPx_ = 0;
    int cachedWrap_ = -1;
    int cachedAlign_ = -1;
    int texW_ = 0;
    int texH_ = 0;
    Rect drawnRect_{};
};

}  // namespace engine
