#pragma once
#include "engine/core/behaviour.hpp"

namespace game {

/// Marks the scene's border objects (the columns beside the field, the sky row above the surface).
/// Carries nothing and does nothing: what keeps the miner out is the border's layer, which the grid's
/// unwalkableMask names.
class MineBorder : public engine::Behaviour {};

}  // namespace game
