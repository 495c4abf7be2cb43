#pragma once
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "game/i18n/text_table.hpp"

namespace engine {
class Text;
}

namespace game {

/// Fills one tutorial page's label with that page's text in the device's language, once, when it starts.
class HelpText : public engine::Behaviour {
  public:
    /// Which page's text to show, 1 to 5; any other number shows an empty text.
    int32_t pageNumber = 0;
    /// The address that closes the last page, where players send their findings and ideas.
    std::string feedbackAddress = "feedback@tarrowby.games";

    void Start() override;

    /// The tutorial's pages, in reading order.
    static constexpr int32_t kPages = 5;

    /// The text of `page` (1 to 5) from `texts`; "" outside 1 to 5. Page 5 ends with the address.
    static std::string PageText(int32_t page, const TextTable& texts, const std::string& feedbackAddress);

    static void DeclareFields(engine::FieldTable<HelpText>& t);

  private:
    engine::Ref<engine::Text> text_;
};

}  // namespace game
