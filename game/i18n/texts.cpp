/*
 * Finds the text table for a device language, reading it from the content folder at the first
 * request and answering later ones from a cache held by the run context. ForDevice turns the
 * device code into a table language, Load checks the name and reads the file, and TextTable::Parse
 * checks the content. SupplyEngineTexts hands the engine a callback into the same tables.
 */
#include "game/i18n/texts.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/content_error.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"
#include "engine/ui/engine_texts.hpp"
#include "game/i18n/language_detect.hpp"

namespace game {
namespace {

// The tables read in this run, by language.
struct LoadedTables {
    // Keyed by table language, not device code: "en", "de" and "fr" all share the one entry "en".
    std::map<std::string, TextTable, std::less<>> tables;
};

}  // namespace

TextTable Texts::Load(const std::string& folder, const std::string& language) {
    // A language is a code of letters, never a path of its own.
    if (language.empty() ||
        !std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        throw engine::ContentError("'" + language +
                                   "': a language is a code of small letters (\"pl\", \"en\")");
    const std::string file = folder + "/" + language + ".json";
    std::string error;
    std::optional<std::string> text = engine::ContentLibrary::ReadFile(file, error);
    if (!text)
        throw engine::ContentError(file + ": the text table cannot be read: " + error);
    return TextTable::Parse(*text, file);
}

const TextTable& Texts::ForDevice() {
    return ForDevice(LanguageDetect::GetLanguage());
}

const TextTable& Texts::ForDevice(const std::string& deviceCode) {
    engine::RunContext& run = engine::RunContext::Current();
    auto& tables = run.Service<LoadedTables>().tables;
    const std::string language = TextTable::LanguageFor(deviceCode);
    if (auto it = tables.find(language); it != tables.end())
        return it->second;
    // Stays empty when Load throws and is cached all the same, so a broken file is logged once and
    // not read again in this run.
    TextTable table;
    try {
        table = Load(run.content().Resolve("i18n"), language);
    } catch (const engine::ContentError& e) {
        engine::Log::Error(std::string(e.what()) + "; its texts show their keys");
    }
    // References into a std::map survive later insertions, so the table handed out stays valid
    // when another language is loaded.
    return tables.emplace(language, std::move(table)).first->second;
}

void Texts::SupplyEngineTexts() {
    engine::EngineTexts::SetSource([](engine::EngineTexts::Id id) -> std::string {
        std::string_view key;
        switch (id) {
            case engine::EngineTexts::Id::kSavingFails:
                key = "notice.savingFails";
                break;
        }
        // A table that could not be read leaves the engine's own English text, not a key on the screen.
        const TextTable& table = ForDevice();
        // Has must be asked first, because Get would answer a missing key with the key itself.
        return table.Has(key) ? table.Get(key) : std::string();
    });
}

}  // namespace game
