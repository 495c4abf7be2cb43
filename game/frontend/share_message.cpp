#include "game/frontend/share_message.hpp"

namespace game {
namespace {
// The game's own page on the store, the end of every shared recommendation.
constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=pl.tarrowby.game";
}  // namespace

// Kept free of the engine (the desktop Java test compiles this file with the text table alone).
std::string ShareMessage(const TextTable& texts) {
    return texts.Get("share.recommendation") + kStoreLink;
}

}  // namespace game
