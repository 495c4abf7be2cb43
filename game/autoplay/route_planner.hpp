#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "game/autoplay/mine_view.hpp"

namespace game {

/// The player's own reckoning of where the miner can go from where he stands, over the cells he can
/// see: the cheapest way in game seconds to every cell, digging what is in the way by the rules the
/// miner follows (energy, backpack room, a ladder to dig up or down, firm ground under a block dug
/// sideways or downwards). Fogged cells are never entered; they count as firm ground. A sideways dig
/// under an open cell (which leaves a marker there) is taken only when there is no other way.
class RoutePlanner {
  public:
    /// What the miner carries and how fast he is.
    struct Means {
        int32_t energy = 0;
        int32_t backpackRoom = 0;
        int32_t ladders = 0;
        float walkSeconds = 0.5f;  ///< per cell
        float digSeconds = 2.0f;   ///< per point of a block's move cost
    };
    /// One cell to step into from the one before.
    using Step = std::pair<int32_t, int32_t>;

    /// Plans from the miner's cell; `refused` holds steps (from-cell index, to-cell index) that the miner
    /// was refused before, which are not tried again.
    RoutePlanner(const MineView& view, const Means& means,
                 const std::set<std::pair<size_t, size_t>>& refused);

    /// Whether the cell can be reached.
    bool Reaches(int32_t x, int32_t y) const { return view_.Inside(x, y) && seconds_[Index(x, y)] < kFar; }
    /// Game seconds to reach the cell (digging included).
    float SecondsTo(int32_t x, int32_t y) const { return seconds_[Index(x, y)]; }
    /// Energy spent on the way to the cell.
    int32_t EnergyTo(int32_t x, int32_t y) const { return energy_[Index(x, y)]; }
    /// The cells from the one after the miner's to (x, y); empty when it cannot be reached.
    std::vector<Step> RouteTo(int32_t x, int32_t y) const;
    /// Flat index of a cell, for `refused`.
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(view_.height()) + static_cast<size_t>(y);
    }

  private:
    static constexpr float kFar = 1e30f;
    /// What a dig that sets down a marker counts for, over its time: the way it may close.
    static constexpr float kMarkerSeconds = 30.0f;
    /// Whether something firm lies under (x, y) for a dig: a block, fog, or the ground under the field.
    bool FirmUnder(int32_t x, int32_t y) const;

    const MineView& view_;
    std::vector<float> seconds_;
    std::vector<int32_t> energy_;
    std::vector<int32_t> laddersUsed_;
    std::vector<int64_t> from_;
};

}  // namespace game
