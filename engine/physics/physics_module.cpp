/*
 * Passes each fixed step on to the active scene's physics world, and does nothing without an
 * active scene.
 */
#include "engine/physics/physics_module.hpp"

#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void PhysicsModule::FixedStep(RunContext& run, float fixedDeltaTime) {
    if (Scene* scene = run.activeScene())
        PhysicsWorld::Of(*scene).Step(fixedDeltaTime);
}

}  // namespace engine
