// The desktop has no share sheet: the text goes to the clipboard, so that the player can still paste
// it wherever they like.
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/platform/share_text.hpp"

namespace engine::platform {

ShareOutcome ShareText(const std::string& /*title*/, const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Error(std::string("share: cannot set the clipboard: ") + SDL_GetError());
        return ShareOutcome::kNotShared;
    }
    return ShareOutcome::kCopiedToClipboard;
}

}  // namespace engine::platform

#endif
