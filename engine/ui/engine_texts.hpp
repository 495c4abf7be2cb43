#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The texts the engine itself shows the player (the notice over the frame while progress cannot be
/// saved). The engine's own are English; the game, which knows the player's language, supplies its own
/// once at start-up, as it registers its components.
class EngineTexts {
  public:
    enum class Id {
        kSavingFails,  ///< progress is not being saved (the disk is full or cannot be written)
    };
    /// The game's text of an id in the running game's language; "" leaves the engine's own.
    using Source = std::function<std::string(Id)>;

    /// Makes `source` give the texts from now on (replacing an earlier one; an empty one clears it).
    static void SetSource(Source source);
    /// What the player reads for `id`: the source's text, else the engine's English one. Asked while the
    /// run that shows it is current.
    static std::string Get(Id id);
    /// The engine's own text of `id`.
    static std::string_view English(Id id);
};

}  // namespace engine
