#pragma once
#include <algorithm>
#include <cstddef>

#include "engine/core/behaviour.hpp"

namespace game {

/// A label that writes its text, in the device's language, into the Text on its own object once, when
/// it starts. Each label names its text's key.
class FixedLabel : public engine::Behaviour {
  public:
    void Start() override;

  protected:
    virtual const char* Key() const = 0;
};

/// A text key as a template argument, so that a label class is one line.
template <std::size_t N>
struct TextKey {
    char key[N];
    constexpr TextKey(const char (&k)[N]) { std::copy_n(k, N, key); }  // NOLINT: implicit on purpose
};

/// The fixed label of one key.
template <TextKey K>
class KeyedLabel : public FixedLabel {
    const char* Key() const override { return K.key; }
};

// The start scene's menu and options.
using StartButton = KeyedLabel<"menu.start">;
using Options = KeyedLabel<"menu.options">;
using MoreGames = KeyedLabel<"menu.moreGames">;
using Share = KeyedLabel<"menu.share">;
using Quit = KeyedLabel<"menu.quit">;
using Music = KeyedLabel<"options.music">;
using Sfx = KeyedLabel<"options.soundEffects">;
using ShowTutorial = KeyedLabel<"options.showTutorial">;

// The mine's windows and buttons.
using Back = KeyedLabel<"window.back">;
using Paused = KeyedLabel<"window.paused">;
using Continue = KeyedLabel<"window.continue">;
using Restart = KeyedLabel<"window.restart">;
using Home = KeyedLabel<"window.home">;
using Close = KeyedLabel<"window.close">;
using Next = KeyedLabel<"window.next">;
using Prev = KeyedLabel<"window.previous">;
using TimeIsUpDesc = KeyedLabel<"window.timeIsUp">;
using DigHintDesc = KeyedLabel<"mine.digHint">;
using ToSurface = KeyedLabel<"mine.toSurface">;
using TapToStart = KeyedLabel<"card.tapToStart">;

// The carriage window: the go button, the message when the ride is paid, the caption of the ticket price.
using Go = KeyedLabel<"carriage.go">;
using LevelEndDesc = KeyedLabel<"carriage.rideIsPaid">;
using Transport = KeyedLabel<"carriage.ticketCaption">;

// The more-games window's three entries.
using Game1Title = KeyedLabel<"moreGames.game1Title">;
using Game1Desc = KeyedLabel<"moreGames.game1Desc">;
using Game2Title = KeyedLabel<"moreGames.game2Title">;
using Game2Desc = KeyedLabel<"moreGames.game2Desc">;
using Game3Title = KeyedLabel<"moreGames.game3Title">;
using Game3Desc = KeyedLabel<"moreGames.game3Desc">;

// The shop's pages without a number.
using BuyItemsForDiamondsDesc = KeyedLabel<"shop.itemsForDiamonds">;
using DrabinaOpis = KeyedLabel<"shop.ladderPage">;
using EnergyOpis = KeyedLabel<"shop.energyPage">;
using PlecakOpis = KeyedLabel<"shop.backpackPage">;

}  // namespace game
