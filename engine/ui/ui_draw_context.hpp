#pragma once
#include <cstdint>

struct SDL_Renderer;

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
};

}  // namespace engine
