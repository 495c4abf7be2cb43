#pragma once
#include <memory>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Behaviour;

/// The running routines of all behaviours; resumed once per frame after Update.
class CoroutineScheduler {
  public:
    /// Runs the routine's first pass now and keeps it if it waits.
    RoutineId Start(Behaviour& owner, Coroutine routine);
    /// Resumes every routine whose wait has ended (time and frame as given).
    void ResumeDue(double time, int64_t frame);
    /// Stops the routines of one owner (it was deactivated or destroyed).
    void StopOwner(const Behaviour* owner);
    /// Stops one routine by id.
    void Stop(RoutineId id);
    /// Drops routines whose owner is gone.
    void DropDead();
    size_t runningCount() const;
    /// The routines of one owner that have not ended.
    size_t CountOwnedBy(const Behaviour* owner) const;

  private:
    struct Routine {
        RoutineId id;
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        Coroutine co;
        bool stopped = false;
        bool running = false;
    };
    void Run(Routine& r);
    std::vector<std::unique_ptr<Routine>> routines_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
