/*
 * Counts renderer generations and turns glyph surfaces into textures.
 */
#include "engine/ui/ui_draw_context.hpp"

#include <SDL.h>

namespace engine {
namespace {
uint64_t g_generation = 1;
}

uint64_t UiDrawContext::CurrentGeneration() {
    return g_generation;
}
void UiDrawContext::NextGeneration() {
    ++g_generation;
}

SDL_Texture* UiDrawContext::TextureOf(SDL_Surface* glyphs, int& width, int& height) const {
    if (!glyphs)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, glyphs);
    // Must be read before the surface is freed; set even when the texture fails, but left
    // untouched without a surface.
    width = glyphs->w;
    height = glyphs->h;
    SDL_FreeSurface(glyphs);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace engine
