#pragma once
#include "game/i18n/fixed_label.hpp"

namespace game {

/// The caption before the carriage ticket price.
class Transport : public FixedLabel {
    const char* Polish() const override { return "Transport do następnej kopalni kosztuje:"; }
    const char* English() const override { return "Transport to the next mine costs:"; }
};

}  // namespace game
