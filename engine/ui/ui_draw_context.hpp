#pragma once
#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SpriteCache;
class FontLibrary;
class DrawList;

/// What UI graphics need to draw themselves: the renderer to make textures with and the frame's draw
/// list to record their drawing in.
struct UiDrawContext {
    SDL_Renderer* renderer = nullptr;
    DrawList* list = nullptr;
    SpriteCache* sprites = nullptr;
    FontLibrary* fonts = nullptr;
    /// Screen pixels per reference pixel.
    float scale = 1.0f;
    /// Render output height in pixels (to turn bottom-left coordinates into the renderer's top-left ones).
    int screenHeight = 720;
    /// Changes whenever a renderer is created or destroyed: textures made for another one are stale.
    uint64_t generation = 0;

    /// The current renderer generation.
    static uint64_t CurrentGeneration();
    /// Called by the window when its renderer is created or destroyed.
    static void NextGeneration();
    /// A blended texture of rendered glyphs, its size in `width` and `height`; the surface is freed.
    /// nullptr when there is no surface or the renderer cannot make the texture.
    SDL_Texture* TextureOf(SDL_Surface* glyphs, int& width, int& height) const;
};

}  // namespace engine
