#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// One language's texts: every player-facing text of the game, looked up by key. A table is read from
/// a JSON object of key to text (content/i18n/LANG.json) and must give a text for every key the game
/// uses, so that a new language is one new file.
class TextTable {
  public:
    /// Every key the game looks up, in the order of the shipped tables.
    static std::span<const std::string_view> Keys();

    /// The table a device language code gets: "pl" for exactly "pl", "en" for every other code.
    static std::string LanguageFor(const std::string& deviceCode);

    /// Reads a table from the text of `file`; throws engine::ContentError naming the file and, for a
    /// table that cannot be used, the line and column, the key without a text or the value that is not
    /// a text.
    static TextTable Parse(std::string_view json, const std::string& file);

    /// True when the table gives a text for `key`.
    bool Has(std::string_view key) const;

    /// The text of `key`; the key itself when the table has none (a table that failed to load).
    const std::string& Get(std::string_view key) const;

    /// The text of `key` with its "{0}" replaced by `value`.
    std::string Format(std::string_view key, std::string_view value) const;

  private:
    std::map<std::string, std::string, std::less<>> texts_;
    // Lookups of a key without a text answer with the key itself, kept here so that the answer lives on.
    mutable std::map<std::string, std::string, std::less<>> missing_;
};

}  // namespace game
