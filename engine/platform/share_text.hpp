#pragma once
#include <string>

namespace engine::platform {

/// What became of a text handed to ShareText.
enum class ShareOutcome {
    kShareSheetShown,    // the system's share sheet is up (Android); where it goes is the player's choice
    kCopiedToClipboard,  // no share sheet here (desktop): the text is on the clipboard instead
    kNotShared,          // the platform refused at some step; nothing was shown
};

/// Offers `text` to the player's other apps: on Android through the system chooser titled `title`,
/// on the desktop by putting `text` on the clipboard. Never throws and never shows an error.
ShareOutcome ShareText(const std::string& title, const std::string& text);

}  // namespace engine::platform
