#include "game/i18n/text_table.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/content_error.hpp"

namespace game {
namespace {

// Every key each language must give; the list is its own length, so a key added is a key checked.
constexpr std::string_view kKeys[] = {
    // The start scene's menu and options.
    "menu.start",
    "menu.options",
    "menu.moreGames",
    "menu.share",
    "menu.quit",
    "menu.continueMine",
    // The level select's answer to a tap on a closed mine ("{0}" is the mine whose carriage opens it).
    "levels.locked",
    "options.music",
    "options.soundEffects",
    "options.showTutorial",
    "options.on",
    "options.off",
    // The mine's windows and buttons.
    "window.back",
    "window.paused",
    "window.continue",
    "window.restart",
    "window.home",
    "window.close",
    "window.next",
    "window.previous",
    "window.timeIsUp",
    // The carriage window ("{0}" is the number of coins the ticket still needs).
    "carriage.go",
    "carriage.rideIsPaid",
    "carriage.ticketCaption",
    // The carriage window after the last mine: its title, a mine's row ("{0}" is its number) and the
    // stars over every mine ("{0}" is "earned / possible").
    "ending.title",
    "ending.mine",
    "ending.total",
    "carriage.coinsMissing",
    // The more-games window's three entries.
    "moreGames.game1Title",
    "moreGames.game1Desc",
    "moreGames.game2Title",
    "moreGames.game2Desc",
    "moreGames.game3Title",
    "moreGames.game3Desc",
    // The shop's pages ("{0}" is the number of the page's upgrade), its answers to a purchase and an
    // upgrade's level on its tile.
    "shop.itemsForDiamonds",
    "shop.ladderPage",
    "shop.energyPage",
    "shop.backpackPage",
    "shop.bootsPage",
    "shop.pickPage",
    "shop.ladderPack",
    "shop.lampPage",
    "shop.notEnoughCoins",
    "shop.notEnoughDiamonds",
    "shop.itemBought",
    "shop.alreadyBest",
    "shop.level",
    // The miner's pop-ups in the mine; gold and diamond follow the amount found.
    "mine.notEnoughEnergy",
    "mine.cannotDigHere",
    "mine.noLadders",
    "mine.backpackIsFull",
    "mine.gold",
    "mine.diamond",
    "mine.digHint",
    "mine.toSurface",
    // The card a mine opens with ("{0}": the ticket's coins; the time as the clock shows it), under its
    // title "Mine {0}" (ending.mine).
    "card.ticket",
    "card.time",
    "card.tapToStart",
    // Over the title screen and the mines while the built-in player plays a demo.
    "demo.label",
    // The tutorial pages; the last one is followed by the feedback address.
    "help.page1",
    "help.page2",
    "help.page3",
    "help.page4",
    "help.page5",
    // The shared recommendation (followed by the store link) and the desktop's clipboard notice.
    "share.recommendation",
    "share.copiedToClipboard",
    // The notice the engine shows over everything while the player's progress cannot be saved.
    "notice.savingFails",
};

constexpr std::string_view kPlaceholder = "{0}";

}  // namespace

std::span<const std::string_view> TextTable::Keys() {
    return kKeys;
}

std::string TextTable::LanguageFor(const std::string& deviceCode) {
    return deviceCode == "pl" ? "pl" : "en";
}

TextTable TextTable::Parse(std::string_view json, const std::string& file) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::ContentError(file + ": not a text table: " + e.what());
    }
    if (!root.is_object())
        throw engine::ContentError(file + ": a text table is an object of key to text, got " +
                                   std::string(root.type_name()));
    TextTable table;
    for (const auto& [key, value] : root.items()) {
        if (!value.is_string())
            throw engine::ContentError(file + ": the text of '" + key + "' is a " + value.type_name() +
                                       ", not a text");
        table.texts_.emplace(key, value.get<std::string>());
    }
    for (std::string_view key : kKeys)
        if (!table.texts_.contains(key))
            throw engine::ContentError(file + ": no text for '" + std::string(key) + "'");
    return table;
}

bool TextTable::Has(std::string_view key) const {
    return texts_.contains(key);
}

const std::string& TextTable::Get(std::string_view key) const {
    if (auto it = texts_.find(key); it != texts_.end())
        return it->second;
    auto it = missing_.find(key);
    if (it == missing_.end())
        it = missing_.emplace(std::string(key), std::string(key)).first;
    return it->second;
}

std::string TextTable::Format(std::string_view key, std::string_view value) const {
    std::string text = Get(key);
    if (const size_t at = text.find(kPlaceholder); at != std::string::npos)
        text.replace(at, kPlaceholder.size(), value);
    return text;
}

}  // namespace game
