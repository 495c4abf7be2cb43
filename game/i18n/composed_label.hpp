#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "game/i18n/text_table.hpp"

namespace game {

/// A label that writes a text with a number from the tuning constants into the Text on its own object
/// once, when it starts, by the device language.
class ComposedLabel : public engine::Behaviour {
  public:
    void Start() override;

    /// A float in its shortest form: no decimal part when whole ("10"), else the fewest digits that
    /// read back as the same float.
    static std::string ShortNumber(float value);

  protected:
    /// The whole text from the table of the device's language.
    virtual std::string Compose(const TextTable& texts) const = 0;
};

}  // namespace game
