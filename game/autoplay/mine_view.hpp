#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {
class Scene;
class Text;
class Slider;
class Animator;
}  // namespace engine

namespace game {

class Grid;
class Player;

/// What a player sees of a mine at one moment: the cells that the fog leaves open (blocks, hollows,
/// ladders, walls), the miner, and the numbers of the top bar. Fogged cells are only known to be fogged.
class MineView {
  public:
    /// What one cell shows.
    enum class Kind : uint8_t { Fog, Empty, Block, Wall };
    struct Cell {
        Kind kind = Kind::Fog;
        int32_t moveCost = 0;   ///< of a block
        int32_t goldValue = 0;  ///< of a block (its sprite shows it)
        bool ladder = false;
        /// The ladder is an old one of an abandoned working, not one the miner set down.
        bool oldLadder = false;
    };
    /// The counters of the top bar, as their labels read.
    struct Counters {
        int32_t gold = 0;
        int32_t capacity = 0;
        int32_t bank = 0;
        int32_t energy = 0;
        int32_t ladders = 0;
        int32_t ticket = 0;
        int32_t diamonds = 0;
        /// The time bar: seconds left and the mine's whole time.
        float timeLeft = 0.0f;
        float timeTotal = 0.0f;
    };

    /// Where a mine scene shows what the view reads: the field, the miner, the top bar's labels. Found
    /// once per scene; the objects live as long as it does.
    struct Sources {
        Grid* grid = nullptr;
        Player* player = nullptr;
        engine::Animator* minerAnimator = nullptr;
        engine::Text* gold = nullptr;
        engine::Text* backpack = nullptr;
        engine::Text* bank = nullptr;
        engine::Text* energy = nullptr;
        engine::Text* ladders = nullptr;
        engine::Text* ticket = nullptr;
        engine::Text* diamonds = nullptr;
        engine::Slider* time = nullptr;
        /// Finds them in a mine scene.
        static Sources Find(const engine::Scene& scene);
    };

    /// Looks at the running mine scene; nothing when the scene is not a mine or its field is not built
    /// yet. Without `cells` only the miner and the counters are read (the field's size too), which is
    /// all a walk under way needs; At() must not be called then.
    static std::optional<MineView> Look(const engine::Scene& scene, const Sources& sources,
                                        bool cells = true);
    static std::optional<MineView> Look(const engine::Scene& scene) {
        return Look(scene, Sources::Find(scene));
    }

    /// A view drawn from text, for tests and benchmarks: `rows` top row first, one character a cell:
    /// '.' open, 'L' open with a ladder, 'O' open with an old working's ladder, 'd' dirt, '1'..'3' gold of
    /// that value, 's' stone, '#' wall, '~' fog, 'M' the miner (open). Counters as given.
    static MineView FromRows(const std::vector<std::string>& rows, const Counters& counters);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    /// The cell (x, y); it must lie inside the field.
    const Cell& At(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    /// The miner's position in world units and the cell he stands in.
    engine::Vector2 miner() const { return miner_; }
    int32_t minerX() const { return minerX_; }
    int32_t minerY() const { return minerY_; }
    const Counters& counters() const { return counters_; }
    /// Reads a counter label: its first whole number ("12/20" reads 12), 0 when there is none.
    static int32_t ReadNumber(const std::string& label, size_t from = 0);

  private:
    void ReadCountersAndMiner(const Sources& sources);
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y);
    }
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Cell> cells_;
    engine::Vector2 miner_;
    int32_t minerX_ = 0;
    int32_t minerY_ = 0;
    Counters counters_;
};

}  // namespace game
