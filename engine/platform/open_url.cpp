/*
 * Routes each URL to a replaceable opener when one is set, otherwise to SDL.
 */
#include "engine/platform/open_url.hpp"

#include <SDL.h>

#include <utility>

namespace engine::platform {
namespace {
std::function<bool(const std::string&)>& Override() {
    // Built empty on first use, so even another file's static initialiser can set it.
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

bool OpenUrl(const std::string& url) {
    if (Override())
        return Override()(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

void SetUrlOpenerOverride(std::function<bool(const std::string&)> opener) {
    Override() = std::move(opener);
}

}  // namespace engine::platform
