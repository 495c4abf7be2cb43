#include "game/i18n/shop_composed_labels.hpp"

#include "game/state/manager.hpp"

namespace game {

std::string ButyOpis::Compose(bool polish) const {
    const float percent = Manager::buyBootsExtraSpeed * 100.0f;  // single precision: exactly 10
    return polish ? "PRĘDKOŚĆ + " + ShortNumber(percent) + "%\nDawać mi moje złoto! Szybko!"
                  : "SPEED + " + ShortNumber(percent) + "%\nGive me my gold! Fast!";
}

std::string MiningpickOpis::Compose(bool polish) const {
    const float percent = Manager::buyExtraMiningTime * 100.0f;
    return polish ? "CZAS KOPANIA - " + ShortNumber(percent) + "%\nDawać mi moje złoto! Szybko!"
                  : "MINING TIME - " + ShortNumber(percent) + "%\nGive me my gold! Fast!";
}

std::string LadderBuyCoinsDesc::Compose(bool polish) const {
    const std::string n = std::to_string(Manager::buyCountLadder);
    return polish ? "Kup " + n + " szt." : "Buy " + n + " pcs.";
}

std::string LampOpis::Compose(bool polish) const {
    const std::string n = std::to_string(Manager::buyLampExtraView);
    return polish ? "Zwiększa pole widzenia podczas odkrywania kopalni o " + n
                  : "Increases the field of view during exploration by " + n;
}

}  // namespace game
