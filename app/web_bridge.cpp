#include "app/web_bridge.hpp"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_loop.hpp"
#include "app/state_dump.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/render/camera.hpp"
#include "engine/runtime/engine.hpp"
#endif

namespace app {

#ifndef __EMSCRIPTEN__

void WebBridge::RecordFrameWork(double /*milliseconds*/) {}
void WebBridge::ReportExit(int /*code*/) {}

}  // namespace app

#else

namespace {

/// The work of the last frames, oldest overwritten first.
struct FrameWork {
    std::array<double, 600> ms{};
    size_t next = 0;
    size_t count = 0;
};

FrameWork& Work() {
    static FrameWork work;
    return work;
}

std::string& Reply() {
    static std::string reply;  // what the last call returned; the page copies it at once
    return reply;
}

engine::Engine* Running() {
    if (!engine::RunContext::Exists())
        return nullptr;
    return dynamic_cast<engine::Engine*>(&engine::RunContext::Current());
}

}  // namespace

void WebBridge::RecordFrameWork(double milliseconds) {
    FrameWork& w = Work();
    w.ms[w.next] = milliseconds;
    w.next = (w.next + 1) % w.ms.size();
    w.count = std::min(w.count + 1, w.ms.size());
}

void WebBridge::ReportExit(int code) {
    EM_ASM(
        {
            if (Module.onGameExit)
                Module.onGameExit($0);
        },
        code);
}

}  // namespace app

extern "C" {

/// The automation dump of the running game (as --script's "dump" prints it), for the page's tests;
/// "" when no game runs.
EMSCRIPTEN_KEEPALIVE const char* tarrowby_state_dump() {
    engine::Engine* e = app::Running();
    app::Reply() =
        e ? app::StateDump(*e).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
          : std::string();
    return app::Reply().c_str();
}

/// How many frames the game has run: a cheap sign of its progress.
EMSCRIPTEN_KEEPALIVE double tarrowby_frame_count() {
    return app::Running() ? static_cast<double>(engine::Time::frameCount()) : -1.0;
}

/// The work of each of the last frames in milliseconds, oldest first, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* tarrowby_frame_work() {
    const app::FrameWork& w = app::Work();
    std::string out = "[";
    for (size_t i = 0; i < w.count; ++i) {
        size_t at = (w.next + w.ms.size() - w.count + i) % w.ms.size();
        out += (i ? "," : "") + std::to_string(w.ms[at]);
    }
    app::Reply() = out + "]";
    return app::Reply().c_str();
}

/// Where on the screen the visible object `name` is (the centre "press" taps in a script), as
/// "[x,y]" in the game's pixels from the bottom-left; "null" when no such object shows.
EMSCRIPTEN_KEEPALIVE const char* tarrowby_screen_point_of(const char* name) {
    std::optional<engine::Vector2> centre;
    if (engine::Engine* e = app::Running(); e && e->activeScene())
        for (engine::GameObject* go : e->activeScene()->AllObjects())
            if (go->name == name && (centre = engine::ScreenCentreOf(*go)))
                break;
    app::Reply() = centre ? "[" + std::to_string(centre->x) + "," + std::to_string(centre->y) + "]" : "null";
    return app::Reply().c_str();
}

/// Where the world point (x, y) is on the screen (the point "tap-cell" taps), as "[x,y]" in the
/// game's pixels from the bottom-left; "null" without a camera.
EMSCRIPTEN_KEEPALIVE const char* tarrowby_world_to_screen(float x, float y) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        app::Reply() = "null";
    } else {
        engine::Vector3 p = cam->WorldToScreenPoint({x, y, 0.0f});
        app::Reply() = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    }
    return app::Reply().c_str();
}

/// The phone's back gesture (the browser's going back): the back key, as the phone's system sends it.
EMSCRIPTEN_KEEPALIVE void tarrowby_back_key() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}

/// The page was hidden (1) or shown again (0): the same events the phone's system sends an app that
/// goes to the background and comes back. On hiding, the frame that handles them runs at once (the
/// browser calls no more frames for a hidden page): the store is saved and the game paused now.
EMSCRIPTEN_KEEPALIVE void tarrowby_page_hidden(int hidden) {
    SDL_Event e{};
    e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    if (hidden)
        app::RunFrameNow();
}
}

#endif
