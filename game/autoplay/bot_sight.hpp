#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "game/autoplay/mine_view.hpp"

namespace game {

/// What the built-in player sees when it chooses what to do next: the mine as the screen shows it, how
/// fast the miner walks and digs, where the town's buildings stand, and which cells a tap would reach.
/// A plain value: a test draws one from rows of text.
struct BotSight {
    /// A building of the town: where it stands along the surface, and whether a tap on it would land.
    struct Building {
        float x = 0.0f;
        bool onScreen = true;
    };

    const MineView& view;
    /// Game seconds per cell walked, and per point of a block's move cost dug.
    float walkSeconds = 0.5f;
    float digSeconds = 2.0f;
    std::optional<Building> bank;
    std::optional<Building> shop;
    std::optional<Building> carriage;
    /// Whether a tap on the cell (x, y) reaches it: not off the screen, under a panel or under a
    /// building's picture.
    std::function<bool(int32_t x, int32_t y)> canTap = [](int32_t, int32_t) { return true; };
};

}  // namespace game
