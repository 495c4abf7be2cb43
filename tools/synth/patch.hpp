#pragma once

#include <span>
#include <string_view>

#include "instruments.hpp"

namespace synth {

/// One sound the game ships: its file name and the recipe that renders it (deterministic).
struct Patch {
    std::string_view file;
    Buffer (*render)();
};

/// Every sound of the game, in the order they are written.
std::span<const Patch> Patches();

/// A pickaxe striking rock and earth four times over about 1.6 s.
Buffer Dig();
/// A bright three-note chime for gold or a diamond found.
Buffer Gold();
/// A short coin clink, played once per coin counted.
Buffer Coin();
/// A handful of coins poured out, clinking for about 0.9 s: gold sold at the bank.
Buffer Coins();
/// A pleasant rising two-note chime for a success.
Buffer Chime();
/// A soft wooden click for buttons.
Buffer Click();
/// A low short thud for a refused action.
Buffer Refuse();
/// A short quiet tick, once a second while a mine's clock runs out.
Buffer Tick();
/// The looping Wild West tune: plucked arpeggios over I-IV-V, a trotting clip-clop and a whistled tune.
Buffer Music();

}  // namespace synth
