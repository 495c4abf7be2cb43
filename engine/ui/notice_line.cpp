/*
 * Renders one line of text to a texture, keeps it between frames and draws it on a dark band in
 * the top-left corner. Draw renders again only when the text, its pixel size or the draw context's
 * generation changes, or when there is no texture.
 */
#include "engine/ui/notice_line.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace engine {
namespace {
constexpr float kFontSize = 18.0f;  // reference pixels
constexpr float kMargin = 6.0f;     // reference pixels around the text
}  // namespace

NoticeLine::~NoticeLine() {
    Release();
}

void NoticeLine::Release() {
    // Only a texture of the current generation is destroyed; an older one is just forgotten.
    if (texture_ && generation_ == UiDrawContext::CurrentGeneration())
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void NoticeLine::Draw(const std::string& text, UiDrawContext& ctx) {
    if (text.empty() || !ctx.fonts || !ctx.renderer || !ctx.list)
        return;
    int px = std::max(1, static_cast<int>(std::lround(kFontSize * ctx.scale)));
    if (!texture_ || text != text_ || px != px_ || generation_ != ctx.generation) {
        Release();
        text_ = text;
        px_ = px;
        generation_ = ctx.generation;
        ++version_;
        TTF_Font* font = ctx.fonts->Get(px);
        SDL_Surface* s =
            font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 230, 120, 255}) : nullptr;
        texture_ = ctx.TextureOf(s, width_, height_);
    }
    // A failed render leaves no texture, so the next frame tries again.
    if (!texture_)
        return;
    // At scale 2 the margin is 12, so a 300 x 40 text gets a 324 x 64 band.
    float margin = std::round(kMargin * ctx.scale);
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    ctx.list->Fill(SDL_FRect{0, 0, w + 2 * margin, h + 2 * margin}, SDL_Color{0, 0, 0, 200},
                   SDL_BLENDMODE_BLEND);
    ctx.list->Copy(texture_, nullptr, SDL_FRect{margin, margin, w, h}, SDL_Color{255, 255, 255, 255},
                   SDL_BLENDMODE_BLEND, 0.0, SDL_FLIP_NONE, nullptr, version_);
}

}  // namespace engine
