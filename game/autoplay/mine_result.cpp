/*
 * Formats one mine's outcome as a single JSON object without a trailing newline.
 */
#include "game/autoplay/mine_result.hpp"

#include <cstdio>

namespace game {

std::string MineResult::ToJson() const {
    char buf[160];
    // snprintf stops at 159 characters plus the terminator, so extreme float values would shorten
    // the line, not overrun the buffer.
    std::snprintf(buf, sizeof buf,
                  "{\"mine\": %d, \"won\": %s, \"stars\": %d, \"timeLeft\": %.1f, \"gold\": %d, "
                  "\"seconds\": %.1f}",
                  static_cast<int>(mine), won ? "true" : "false", static_cast<int>(stars),
                  static_cast<double>(timeLeft), static_cast<int>(gold), static_cast<double>(seconds));
    return buf;
}

}  // namespace game
