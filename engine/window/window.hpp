#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_module.hpp"
#include "engine/render/chunk_cache.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/layer_cache.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SpriteCache;
class WorldRenderer;
class FontLibrary;
class NoticeLine;
class Scene;

/// How the game's window opens.
struct WindowOptions {
    int width = 1280, height = 720;
    /// No visible window: SDL's offscreen video driver with the software renderer (same drawing code).
    bool headless = false;
    std::string title = "Tarrowby";
    /// Wait for the display's refresh when presenting (ignored when headless).
    bool vsync = true;
};

/// The game's window and renderer, joined to the frame as an engine module. It reads the platform's
/// events in step 1 (quit, touches and mouse as taps for Input, size changes, the app going to and
/// coming back from the background, the back key) and in step 7 draws the world through the main camera,
/// then the UI, then presents. Sizes are render output pixels (high-DPI aware).
class Window : public EngineModule {
  public:
    /// Opens the window (landscape, resizable, high-DPI aware); throws std::runtime_error with SDL's
    /// message, or naming the missing font, on failure.
    static std::unique_ptr<Window> Create(const WindowOptions& o);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Render output size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    bool headless() const { return headless_; }
    /// Frames per second the window's display shows (60 when the display does not say).
    double refreshRate() const;
    /// Writes the whole window as a PNG of the current frame (drawn again from the scene as it stands);
    /// false, with a logged reason, when it cannot.
    bool SaveScreenshot(const std::string& path);
    /// The player closed the window (or the system asked the app to quit).
    bool quitRequested() const { return quitRequested_; }
    /// Frames presented so far. A frame that would look exactly like the one on the screen is not drawn
    /// or presented again, so a still game presents nothing.
    uint64_t framesPresented() const { return framesPresented_; }
    /// The notice line the last recorded frame showed over everything ("" for none): while progress
    /// cannot be saved, `EngineTexts`' text of it in the player's language.
    const std::string& notice() const { return notice_; }

    /// Draws the scene (world, then UI) into the back buffer without presenting.
    void DrawFrame(const Scene* scene);
    SpriteCache& sprites() { return *sprites_; }
    /// The still parts of the world kept as textures (on by default; off draws every sprite each frame,
    /// with the same picture).
    ChunkCache& chunks() { return *chunks_; }
    /// Puts the world's sprites on the screen for each frame.
    WorldRenderer& world() { return *world_; }
    /// The still bottom of the frame (a window open over a still world) kept as one texture (on by
    /// default; off draws every command each frame, with the same picture).
    LayerCache& layers() { return *layers_; }
    FontLibrary& fonts() { return *fonts_; }
    SDL_Renderer* renderer() const { return renderer_; }

    void PollEvents(RunContext& run) override;
    void Render(RunContext& run) override;

  private:
    Window() = default;
    void UpdateSize();
    /// Records the scene's frame (world, then UI) into `list_`.
    void RecordFrame(const Scene* scene);
    struct PixelPoint {
        float x, y;
    };
    PixelPoint FromWindowPoint(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<ChunkCache> chunks_;
    std::unique_ptr<LayerCache> layers_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<NoticeLine> saveNotice_;  ///< shown over everything while progress cannot be saved
    std::string notice_;
    int width_ = 0;
    int height_ = 0;
    bool headless_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    bool mouseHeld_ = false;
    int64_t finger_ = -1;
    uint64_t framesPresented_ = 0;
    DrawList list_;   // the frame being made
    DrawList shown_;  // the frame on the screen
    bool mustRedraw_ = true;
    /// The renderer's target keeps its pixels after presenting (the software renderer), so a frame may
    /// draw only what changed.
    bool keepsPicture_ = false;
};

}  // namespace engine
