/*
 * Reaches the game's per-run state through the running engine, building the Manager on first
 * request.
 */
#include "game/state/game_context.hpp"

#include "engine/core/run_context.hpp"

namespace game {

GameContext& GameContext::Current() {
    return engine::RunContext::Current().Service<GameContext>();
}

GameContext* GameContext::Find() {
    return engine::RunContext::Exists() ? engine::RunContext::Current().FindService<GameContext>() : nullptr;
}

Manager& GameContext::manager() {
    // Plain new, because the constructor is private to this friend and std::make_unique could not
    // call it.
    if (!manager_)
        manager_.reset(new Manager());
    return *manager_;
}

}  // namespace game
