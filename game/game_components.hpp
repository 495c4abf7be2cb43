#pragma once

namespace game {

/// Registers every component type of the game with the engine, by the name scene files give it;
/// calling it again changes nothing.
void RegisterGameComponents();

}  // namespace game
