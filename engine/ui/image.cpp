/*
 * Draws a picture or a plain rectangle into the draw list, cut on the right to fillAmount. Draw
 * turns the layout rectangle into screen pixels, takes its tint from EffectiveColor, and then
 * either fills the area or copies a texture from the sprite cache. Nothing is drawn for an empty
 * rectangle, a zero fill or a sprite without a texture.
 */
#include "engine/ui/image.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/sprite_name.hpp"
#include "engine/ui/ui_draw_context.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

void Image::DeclareFields(FieldTable<Image>& t) {
    t.Property<SpriteName>(
        "sprite", [](const Image& i) { return SpriteName{i.sprite}; },
        [](Image& i, const SpriteName& n) { i.sprite = n.name; });
    t.Field("color", &Image::color);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Field("enabled", &Image::enabled);
}

void Image::Draw(UiDrawContext& ctx, const UiPlacement& placement) {
    Rect r = UiLayout::ToScreen(placement.rect);
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (r.width <= 0.0f || r.height <= 0.0f || fill <= 0.0f)
        return;
    Color c = EffectiveColor();
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Flips from a bottom-left to a top-left origin: on a 720 pixel high screen, y 100 with height
    // 50 becomes 570.
    SDL_FRect dst{r.x, static_cast<float>(ctx.screenHeight) - (r.y + r.height), r.width * fill, r.height};
    if (sprite.empty()) {
        if (c.a <= 0.0f)
            return;
        ctx.list->Fill(dst, SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, SDL_BLENDMODE_BLEND);
        return;
    }
    if (!ctx.sprites)
        return;
    SDL_Texture* tex =
        ctx.sprites->Get(sprite, static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)));
    if (!tex)
        return;
    SDL_Color tint{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &blend);
    if (fill >= 1.0f) {
        ctx.list->Copy(tex, nullptr, dst, tint, blend);
    } else {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        // Source and target shrink alike, so the picture is cropped, not squeezed: fill 0.25 of a
        // 200 pixel wide texture copies 50, and never less than 1.
        SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * fill))), th};
        ctx.list->Copy(tex, &src, dst, tint, blend);
    }
}

}  // namespace engine
