// Sharing in the browser: the system's share sheet through the Web Share API where the browser has
// one (Chrome on Android), else the text goes to the clipboard, as on the desktop.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/platform/share_text.hpp"

namespace engine::platform {

ShareOutcome ShareText(const std::string& title, const std::string& text) {
    // 2: the share sheet was asked for; 1: the text is going to the clipboard; 0: neither can be had.
    int outcome = EM_ASM_INT(
        {
            var title = UTF8ToString($0);
            var text = UTF8ToString($1);
            try {
                if (navigator.share) {
                    navigator.share({title : title, text : text}).catch(function(){});
                    return 2;
                }
                if (navigator.clipboard && navigator.clipboard.writeText) {
                    navigator.clipboard.writeText(text).catch(function(){});
                    return 1;
                }
            } catch (e) {
            }
            return 0;
        },
        title.c_str(), text.c_str());
    switch (outcome) {
        case 2:
            return ShareOutcome::kShareSheetShown;
        case 1:
            return ShareOutcome::kCopiedToClipboard;
        default:
            return ShareOutcome::kNotShared;
    }
}

}  // namespace engine::platform

#endif
