#pragma once
#include <string>

#include "game/i18n/composed_label.hpp"

// The shop's descriptions that print a tuning constant.
namespace game {

/// The boots' page: the speed gain in percent.
class ButyOpis : public ComposedLabel {
    std::string Compose(const TextTable& texts) const override;
};
/// The mining pick's page: the digging-time cut in percent.
class MiningpickOpis : public ComposedLabel {
    std::string Compose(const TextTable& texts) const override;
};
/// The ladder page's coin offer: the ladders in a pack.
class LadderBuyCoinsDesc : public ComposedLabel {
    std::string Compose(const TextTable& texts) const override;
};
/// The lamp's page: the view gained per lamp.
class LampOpis : public ComposedLabel {
    std::string Compose(const TextTable& texts) const override;
};

}  // namespace game
