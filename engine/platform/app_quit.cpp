/*
 * Posts a quit event to SDL's queue and returns before it is handled.
 */
#include "engine/platform/app_quit.hpp"

#include <SDL.h>

#include <string>

#include "engine/core/log.hpp"

namespace engine::platform {

void QuitApplication() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    // A filtered event gives 0 and an error a negative value, so only 1 means queued.
    if (SDL_PushEvent(&event) != 1) {
        Log::Error(std::string("cannot queue the quit request: ") + SDL_GetError());
    }
}

}  // namespace engine::platform
