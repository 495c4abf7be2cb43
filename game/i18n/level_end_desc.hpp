#pragma once
#include "game/i18n/fixed_label.hpp"

namespace game {

/// The message of the carriage window when the ride to the next mine is paid.
class LevelEndDesc : public FixedLabel {
    const char* Polish() const override { return "W drogę! Do nowej kopalni!"; }
    const char* English() const override { return "Let's go! To a new mine!"; }
};

}  // namespace game
