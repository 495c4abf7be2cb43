#include "game/hud/diamonds_display.hpp"

#include <string>

#include "engine/core/field_table.hpp"
#include "game/state/prefs_manager.hpp"

namespace game {

std::string DiamondsDisplay::CurrentText() const {
    return std::to_string(PrefsManager::GetDiamonds());
}

TB_REGISTER_COMPONENT(DiamondsDisplay);

}  // namespace game
