#pragma once
#include <string>
#include <string_view>

#include "game/i18n/text_table.hpp"

namespace game {

/// The running game's texts: the table of the device's language from the content folder
/// (content/i18n/LANG.json), read once a run. A table that cannot be read is logged with the reason and
/// its texts show their keys.
class Texts {
  public:
    /// The table of the language the device speaks now (asked on every call).
    static const TextTable& ForDevice();
    /// The table for a device language code ("pl" gets Polish, every other code English).
    static const TextTable& ForDevice(const std::string& deviceCode);
    /// Reads the table of `language` from `folder`/LANG.json; throws engine::ContentError when the file
    /// cannot be read or is not a whole table.
    static TextTable Load(const std::string& folder, const std::string& language);

    /// Makes the engine show its own notices (engine::EngineTexts) in the device's language, from the
    /// same tables; called once at start-up, with the component registration.
    static void SupplyEngineTexts();

    /// The device language's text of `key`.
    static const std::string& Get(std::string_view key) { return ForDevice().Get(key); }
};

}  // namespace game
