#pragma once
#include "game/i18n/fixed_label.hpp"

namespace game {

/// The go button of the carriage window.
class Go : public FixedLabel {
    const char* Polish() const override { return "DALEJ!"; }
    const char* English() const override { return "GO!"; }
};

}  // namespace game
