#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace game {

/// Base of the shop's price labels: finds the text label on its own object when created and writes a
/// price into it. Each label class picks its price by its own `currency` and decides when to write.
class ShopPriceLabel : public engine::Behaviour {
  public:
    void Awake() override;

  protected:
    /// The price this label shows now, or nothing when its currency is neither coins nor diamonds.
    virtual bool Price(int32_t& price) const = 0;
    /// Writes the current price into the label; a label with another currency keeps the scene's text.
    void Refresh();

  private:
    engine::Ref<engine::Text> text_;
};

}  // namespace game
