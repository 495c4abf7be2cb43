/*
 * Renders a text to a white texture and draws it tinted, with optional outline and shadow. Draw
 * derives the pixel size, wrap width and column from the fields and the layout, and renders again
 * only when one of these, the text or the draw context's generation changed, or there is no
 * texture; moving or recolouring reuses it. Drawable applies the size limits before SDL_ttf
 * renders. The copies go into the draw list from back to front: outline, shadow, text.
 */
#include "engine/ui/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/log.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_limits.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/ui_draw_context.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {
namespace {
uint64_t g_glyphRenders = 0;
/// The widest outline drawn, in screen pixels: each pixel of width is eight more copies of the text.
constexpr int kMaxOutlinePixels = 64;

/// Cuts `s` to at most `bytes` bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& s, size_t bytes) {
    if (s.size() <= bytes)
        return s;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to that character's
    // first byte: "zł" (3 bytes) cut to 2 gives "z".
    while (bytes > 0 && (static_cast<unsigned char>(s[bytes]) & 0xC0) == 0x80)
        --bytes;
    return s.substr(0, bytes);
}
// The index is the enum's value, for Load and Dump alike, and Draw splits it into column (index %
// 3) and row (index / 3), so the order must stay three to a row from the top.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

// Takes a name or a number; Dump writes the name, so 4 comes back as "MiddleCenter".
void FieldCodec<TextAnchor, void>::Load(const Json& j, TextAnchor& v, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (int i = 0; i < 9; ++i)
            if (s == kAnchorNames[i]) {
                v = static_cast<TextAnchor>(i);
                return;
            }
        ctx.Fail("unknown alignment '" + s + "' (expected UpperLeft, UpperCenter, ... LowerRight)");
    }
    int32_t n = 0;
    FieldCodec<int32_t>::Load(j, n, ctx);
    if (n < 0 || n > 8)
        ctx.Fail("alignment must be 0 to 8");
    v = static_cast<TextAnchor>(n);
}

Json FieldCodec<TextAnchor, void>::Dump(TextAnchor v) {
    return kAnchorNames[static_cast<int>(v)];
}

Text::Text() {
    // Graphic takes taps by default; a text lets them through to what it lies on unless the scene
    // sets the field.
    raycastTarget = false;
}

Text::~Text() {
    Release();
}

void Text::Release() {
    if (texture_ && generation_ == UiDrawContext::CurrentGeneration())
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

uint64_t Text::glyphRenders() {
    return g_glyphRenders;
}

void Text::DeclareFields(FieldTable<Text>& t) {
    // This check covers loading; a longer text set from code is cut in Drawable.
    t.CheckedField("text", &Text::text, [](const std::string& s, LoadContext& ctx) {
        if (s.size() > static_cast<size_t>(RenderLimits::kMaxTextBytes))
            ctx.Fail("text is " + std::to_string(s.size()) + " bytes, more than the " +
                     std::to_string(RenderLimits::kMaxTextBytes) + " a text may hold");
    });
    t.Field("fontSize", &Text::fontSize);
    t.Field("color", &Text::color);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
    t.Field("shadowColor", &Text::shadowColor);
    t.Field("outlineColor", &Text::outlineColor);
    t.CheckedField("outlineWidth", &Text::outlineWidth, [](const float& w, LoadContext& ctx) {
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(w >= 0.0f && w <= 16.0f))
            ctx.Fail("outlineWidth must be 0 to 16 reference pixels");
    });
    t.Field("raycastTarget", &Text::raycastTarget);
    t.Field("enabled", &Text::enabled);
}

std::string Text::Drawable(const std::string& text, TTF_Font* font, int wrapWidth,
                           const std::string& object) {
    std::string shown = CutUtf8(text, RenderLimits::kMaxTextBytes);
    if (shown.size() < text.size())
        Log::Warning("text of '" + object + "' is " + std::to_string(text.size()) +
                     " bytes; only the first " + std::to_string(shown.size()) + " are drawn");
    // The texture is about as wide as the longest line and as high as its lines: measured as one line,
    // the text's width is at least either side's share of it.
    int oneLine = 0, lineHeight = 0;
    if (TTF_SizeUTF8(font, shown.c_str(), &oneLine, &lineHeight) != 0)
        return shown;
    int lines = 1 + static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
    int64_t wide = wrapWidth > 0 ? std::min<int64_t>(oneLine, wrapWidth) : oneLine;
    // Wrapping adds lines: 1000 pixels at wrap 300, with one newline and line height 20, count as
    // 20 * (2 + 3) = 100 high and 300 wide. 64-bit numbers keep the product from overflowing.
    int64_t high = static_cast<int64_t>(lineHeight) *
                   (lines + (wrapWidth > 0 ? static_cast<int64_t>(oneLine) / std::max(1, wrapWidth) : 0));
    if (wide > RenderLimits::kMaxTextureSide || high > RenderLimits::kMaxTextureSide) {
        Log::Warning("text of '" + object + "' would be " + std::to_string(wide) + " x " +
                     std::to_string(high) + " pixels, more than the " +
                     std::to_string(RenderLimits::kMaxTextureSide) + " a side may have: not drawn");
        // Draw makes no surface from an empty result, so the text ends up without a texture.
        return "";
    }
    return shown;
}

void Text::Draw(UiDrawContext& ctx, const UiPlacement& placement) {
    if (text.empty() || !ctx.fonts)
        return;
    int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * placement.scale.y * ctx.scale));
    if (px < 1)
        return;
    Rect r = UiLayout::ToScreen(placement.rect);
    // Zero tells SDL_ttf to break at newlines only, so a wrapped text in a very narrow rectangle
    // gets at least 1.
    int wrapW = wrap ? std::max(1, static_cast<int>(r.width)) : 0;
    int col = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    // The row is not compared: it just moves the block, while the column also aligns the lines
    // inside the texture.
    if (!texture_ || generation_ != ctx.generation || cachedText_ != text || cachedPx_ != px ||
        cachedWrap_ != wrapW || cachedAlign_ != col) {
        Release();
        TTF_Font* font = ctx.fonts->Get(px);
        if (!font)
            return;
        // FontLibrary hands out one shared font per pixel size, and the font keeps its alignment,
        // so it is set before each render.
        TTF_SetFontWrappedAlign(font, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : TTF_WRAPPED_ALIGN_RIGHT);
        ++g_glyphRenders;
        // A number unique to this render, passed with each copy, tells a new texture from an older
        // one at the same address.
        render_ = g_glyphRenders;
        // Keeps the full text, not the cut one, or a text over the limit would differ from it on
        // every frame and be rendered again.
        cachedText_ = text;
        std::string shown = Drawable(text, font, wrapW, gameObject() ? gameObject()->name : std::string());
        SDL_Surface* s =
            shown.empty() ? nullptr
                          : TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapW));
        cachedPx_ = px;
        cachedWrap_ = wrapW;
        cachedAlign_ = col;
        generation_ = ctx.generation;
        texture_ = ctx.TextureOf(s, texW_, texH_);
    }
    if (!texture_)
        return;
    Color c = EffectiveColor();
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Place the block in the rectangle (bottom-left coordinates), then flip to the renderer's top-left.
    float w = static_cast<float>(texW_), h = static_cast<float>(texH_);
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    float yBottom = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    // On a 720 high screen, a rectangle at y 100 with height 50 and a 30 high text at its top
    // gives yBottom 120 and dst.y 570. Whole pixels keep the glyphs sharp.
    SDL_FRect dst{std::round(x), std::round(static_cast<float>(ctx.screenHeight) - (yBottom + h)), w, h};
    drawnRect_ = Rect{dst.x, static_cast<float>(ctx.screenHeight) - dst.y - h, w, h};
    if (outlineColor.a > 0.0f && outlineWidth > 0.0f) {
        // Copies of the glyphs around a ring at each pixel of the width, under the text itself.
        float scale = placement.scale.y * ctx.scale;
        // Width 1.5 at scale 2 makes 3 rings, 24 copies; a thinner outline still gets 1.
        int width = std::clamp(static_cast<int>(std::lround(outlineWidth * scale)), 1, kMaxOutlinePixels);
        SDL_Color tint{byte(outlineColor.r), byte(outlineColor.g), byte(outlineColor.b),
                       byte(outlineColor.a * c.a)};
        for (int k = 1; k <= width; ++k) {
            float d = static_cast<float>(k);
            // About d / sqrt(2), so the diagonal copies lie roughly as far out as the straight
            // ones: 2 for d = 3.
            float e = std::round(d * 0.70710678f);
            const float offsets[8][2] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                         {e, e}, {-e, e}, {e, -e}, {-e, -e}};
            for (const auto& o : offsets)
                ctx.list->Copy(texture_, nullptr, SDL_FRect{dst.x + o[0], dst.y + o[1], w, h}, tint,
                               SDL_BLENDMODE_BLEND, 0.0, SDL_FLIP_NONE, nullptr, render_);
        }
    }
    if (shadowColor.a > 0.0f) {
        // The shadow falls to the right and below, as y grows downwards here: 3 pixels at size 36,
        // and at least 1.
        float offset = std::max(1.0f, std::round(static_cast<float>(px) / 12.0f));
        SDL_FRect under{dst.x + offset, dst.y + offset, w, h};
        ctx.list->Copy(texture_, nullptr, under,
                       SDL_Color{byte(shadowColor.r), byte(shadowColor.g), byte(shadowColor.b),
                                 byte(shadowColor.a * c.a)},
                       SDL_BLENDMODE_BLEND, 0.0, SDL_FLIP_NONE, nullptr, render_);
    }
    ctx.list->Copy(texture_, nullptr, dst, SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)},
                   SDL_BLENDMODE_BLEND, 0.0, SDL_FLIP_NONE, nullptr, render_);
}

}  // namespace engine
