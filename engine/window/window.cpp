#include "engine/window/window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/quit_signal.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/world_renderer.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/storage/store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/engine_texts.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/notice_line.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_context.hpp"
#include "engine/ui/ui_renderer.hpp"

namespace engine {
namespace {
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& o) {
    std::unique_ptr<Window> w(new Window());
    w->headless_ = o.headless;
    if (o.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Draw straight into the window's memory surface, not through an emulated GL framebuffer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Touches arrive as finger events; SDL's mouse copies of them would be a second tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError() +
                                 " (run with --headless to play without a window)");
    if (!o.headless) {
        // Without a display SDL falls back to a driver that shows nothing: a game no one can see.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error("no display to open the window on (SDL's video driver is '" + driver +
                                     "'); run with --headless for a run without a window");
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.headless ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : static_cast<Uint32>(SDL_WINDOW_SHOWN);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) {
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + err);
    }
    Uint32 rflags = static_cast<Uint32>(SDL_RENDERER_SOFTWARE);
    if (!o.headless) {
        // A renderer chosen by name (SDL_RENDER_DRIVER, e.g. "software") is taken as it is.
        const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        rflags = chosen && *chosen ? 0u : static_cast<Uint32>(SDL_RENDERER_ACCELERATED);
        // The software renderer's picture goes to the screen as it is, not through an OpenGL copy.
        if (chosen && std::string(chosen) == "software")
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (o.vsync)
            rflags |= static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (!w->renderer_ && !o.headless)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        std::string err = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create the renderer: " + err);
    }
    SDL_RendererInfo info{};
    w->keepsPicture_ =
        SDL_GetRendererInfo(w->renderer_, &info) == 0 && info.name && std::string(info.name) == "software";
    // The same renderer draws on whole pixels: a change smaller than a pixel is no new picture.
    w->list_.SetWholePixels(w->keepsPicture_);
    w->shown_.SetWholePixels(w->keepsPicture_);
    UiDrawContext::NextGeneration();
    w->sprites_ = std::make_unique<SpriteCache>(w->renderer_);
    w->chunks_ = std::make_unique<ChunkCache>(w->renderer_, SDL_GetWindowPixelFormat(w->window_));
    w->layers_ = std::make_unique<LayerCache>(w->renderer_, SDL_GetWindowPixelFormat(w->window_));
    w->world_ = std::make_unique<WorldRenderer>(*w->sprites_, *w->chunks_);
    w->fonts_ = std::make_unique<FontLibrary>();  // throws with the font paths tried
    w->saveNotice_ = std::make_unique<NoticeLine>();
    w->UpdateSize();
    return w;
}

Window::~Window() {
    world_.reset();
    layers_.reset();
    chunks_.reset();
    sprites_.reset();
    saveNotice_.reset();
    fonts_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    UiDrawContext::NextGeneration();
    // A run that outlives its window goes back to the reference size; one that ended took its size along.
    if (RunContext::Exists())
        Screen::ResetSize();
    if (window_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

void Window::UpdateSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    mustRedraw_ = true;
    Screen::SetSize(width_, height_);
}

Window::PixelPoint Window::FromWindowPoint(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float kx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    float ky = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
    // SDL counts from the top-left; the game's screen points from the bottom-left.
    return {static_cast<float>(x) * kx, static_cast<float>(height_) - static_cast<float>(y) * ky};
}

void Window::PollEvents(RunContext& run) {
    // A signal from outside ends the game as closing the window does.
    if (platform::QuitSignal::Requested() && !quitRequested_) {
        quitRequested_ = true;
        PlayerPrefs::Save();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quitRequested_ = true;
                PlayerPrefs::Save();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!inBackground_) {
                    inBackground_ = true;
                    PlayerPrefs::Save();
                    AudioDevice::SetPaused(true);
                    if (Scene* s = run.activeScene())
                        s->Broadcast([](Behaviour& b) { b.OnApplicationPause(true); });
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (inBackground_) {
                    inBackground_ = false;
                    mustRedraw_ = true;
                    AudioDevice::SetPaused(false);
                    if (Scene* s = run.activeScene())
                        s->Broadcast([](Behaviour& b) { b.OnApplicationPause(false); });
                }
                break;
            case SDL_WINDOWEVENT:
                // Focus changes on the desktop are not the app going to the background.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSize();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    mustRedraw_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                mustRedraw_ = true;
                chunks_->Clear();  // the chunks' pixels are gone
                layers_->Clear();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    PixelPoint p = FromWindowPoint(e.button.x, e.button.y);
                    mouseHeld_ = true;
                    Input::InjectPointerDown({p.x, p.y});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseHeld_) {
                    PixelPoint p = FromWindowPoint(e.motion.x, e.motion.y);
                    Input::InjectPointerMove({p.x, p.y});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
                    PixelPoint p = FromWindowPoint(e.button.x, e.button.y);
                    mouseHeld_ = false;
                    Input::InjectPointerUp({p.x, p.y});
                }
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && finger_ < 0) {
                    finger_ = static_cast<int64_t>(e.tfinger.fingerId);
                    Input::InjectPointerDown({e.tfinger.x * static_cast<float>(width_),
                                              (1.0f - e.tfinger.y) * static_cast<float>(height_)});
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.touchId != SDL_MOUSE_TOUCHID &&
                    finger_ == static_cast<int64_t>(e.tfinger.fingerId))
                    Input::InjectPointerMove({e.tfinger.x * static_cast<float>(width_),
                                              (1.0f - e.tfinger.y) * static_cast<float>(height_)});
                break;
            case SDL_FINGERUP:
                if (e.tfinger.touchId != SDL_MOUSE_TOUCHID &&
                    finger_ == static_cast<int64_t>(e.tfinger.fingerId)) {
                    finger_ = -1;
                    Input::InjectPointerUp({e.tfinger.x * static_cast<float>(width_),
                                            (1.0f - e.tfinger.y) * static_cast<float>(height_)});
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
                    Input::InjectBackKey();
                break;
            default:
                break;
        }
    }
}

void Window::RecordFrame(const Scene* scene) {
    Camera* cam = scene ? Camera::main() : nullptr;
    Color bg = cam ? cam->backgroundColor : Color::Black();
    SDL_Color background{Byte(bg.r), Byte(bg.g), Byte(bg.b), 255};
    list_.Begin(background);
    if (scene) {
        world_->Record(*scene, width_, height_, background, list_);
        UiDrawContext ctx;
        ctx.renderer = renderer_;
        ctx.list = &list_;
        ctx.sprites = sprites_.get();
        ctx.fonts = fonts_.get();
        ctx.scale = Canvas::ScaleFactor();
        ctx.screenHeight = height_;
        ctx.generation = UiDrawContext::CurrentGeneration();
        UiRenderer::Draw(*scene, ctx);
        // Over everything, so that no window of the game hides it: play goes on, but it is not kept.
        const Store* store = RunContext::Current().FindService<Store>();
        notice_ =
            store && store->savingFails() ? EngineTexts::Get(EngineTexts::Id::kSavingFails) : std::string();
        saveNotice_->Draw(notice_, ctx);
    }
    // Any texture made while recording (or a freed one's address reused) makes the frame new.
    list_.SetTextureSerial(sprites_->rasterizations() + Text::glyphRenders());
    layers_->Track(list_, sprites_->drops());
}

void Window::DrawFrame(const Scene* scene) {
    RecordFrame(scene);
    // Drawn whole: a window open comes from its kept textures.
    layers_->Compose(list_, width_, height_, *sprites_).Replay(renderer_);
    sprites_->ReleaseRetired();
}

void Window::Render(RunContext& run) {
    // In the background nothing is seen, and a closed window is going away: nothing is drawn (a frame of
    // pictures still to rasterize would hold the end up).
    if (inBackground_ || quitRequested_)
        return;
    RecordFrame(run.activeScene());
    // A frame that would look exactly like the one on the screen is not drawn again (a paused game, a
    // still view), unless the window's contents were lost or resized.
    if (!mustRedraw_ && list_.SameAs(shown_)) {
        sprites_->ReleaseRetired();
        return;
    }
    // The software renderer keeps its picture between frames: only the areas that changed are drawn.
    std::vector<SDL_Rect> areas;
    if (!mustRedraw_ && keepsPicture_ && list_.Damage(shown_, width_, height_, areas)) {
        for (const SDL_Rect& a : areas)
            list_.Replay(renderer_, &a);
        // Its picture is the window's own memory: only the areas drawn go to the screen, not the whole
        // window each time.
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) != 0)
            SDL_RenderPresent(renderer_);
    } else {
        layers_->Compose(list_, width_, height_, *sprites_).Replay(renderer_);
        SDL_RenderPresent(renderer_);
    }
    sprites_->ReleaseRetired();
    std::swap(list_, shown_);
    mustRedraw_ = false;
    ++framesPresented_;
}

bool Window::SaveScreenshot(const std::string& path) {
    mustRedraw_ = true;  // the picture drawn here is not the one on the screen
    DrawFrame(RunContext::Current().activeScene());
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok)
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok)
        Log::Error("cannot save the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
