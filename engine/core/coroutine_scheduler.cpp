/*
 * Starts, resumes and ends coroutines for their owning behaviours. A wait writes the earliest time
 * and frame into the routine's promise, and ResumeDue compares both with the current clock before
 * running it on. Stopping only marks a routine; DropDead frees marked and finished ones, and only
 * when no routine is executing, so routines can stop one another or themselves.
 */
#include "engine/core/coroutine_scheduler.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"

namespace engine {

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    const TimeState& t = RunContext::Current().time();
    auto& p = h.promise();
    // The wait counts scaled time: 0.5 seconds at time 2.0 in frame 10 gives resumeAt 2.5 and
    // resumeFrame 11, so even a zero wait lasts until the next frame.
    p.resumeAt = t.time + seconds;
    p.resumeFrame = t.frameCount + 1;
}

void WaitForNextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = 0.0;
    p.resumeFrame = RunContext::Current().time().frameCount + 1;
}

void CoroutineScheduler::Run(Routine& r) {
    r.running = true;
    ++depth_;
    r.co.handle().resume();
    --depth_;
    r.running = false;
    // The promise caught whatever the body threw; rethrowing it here turns the failure into one
    // log line and ends just this routine.
    if (auto err = r.co.handle().promise().error) {
        r.co.handle().promise().error = nullptr;
        r.stopped = true;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Error(std::string("a routine failed: ") + ex.what());
        } catch (...) {
            Log::Error("a routine failed");
        }
    }
}

RoutineId CoroutineScheduler::Start(Behaviour& owner, Coroutine routine) {
    // An empty or finished routine gets id 0, which no kept routine has because ids begin at 1.
    if (routine.done())
        return 0;
    auto r = std::make_unique<Routine>();
    r->id = nextId_++;
    r->owner = Ref<Behaviour>(&owner);
    r->ownerKey = &owner;
    r->co = std::move(routine);
    RoutineId id = r->id;
    Routine* raw = r.get();
    routines_.push_back(std::move(r));
    Run(*raw);
    return id;
}

void CoroutineScheduler::ResumeDue(double time, int64_t frame) {
    // Routines started while resuming wait for the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A Start inside Run may reallocate routines_, but r refers to the heap object and stays
        // valid.
        Routine& r = *routines_[i];
        if (r.stopped || r.co.done())
            continue;
        Behaviour* owner = r.owner.get();
        // An inactive owner ends the routine for good, even before its wait is over; it is not
        // paused.
        if (!owner || !owner->isActiveAndEnabled()) {
            r.stopped = true;
            continue;
        }
        auto& p = r.co.handle().promise();
        // The tolerance absorbs rounding in summed frame times: resumeAt 2.5 is already met at
        // time 2.4999995.
        if (frame < p.resumeFrame || time + 1e-6 < p.resumeAt)
            continue;
        Run(r);
    }
    DropDead();
}

void CoroutineScheduler::StopOwner(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->ownerKey == owner)
            r->stopped = true;
    if (depth_ == 0)
        DropDead();
}

void CoroutineScheduler::Stop(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id)
            r->stopped = true;
    if (depth_ == 0)
        DropDead();
}

void CoroutineScheduler::DropDead() {
    if (depth_ != 0)
        return;  // never free a frame that is still running
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<Routine>& r) {
                                       return !r->running && (r->stopped || r->co.done());
                                   }),
                    routines_.end());
}

size_t CoroutineScheduler::runningCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        n += (!r->stopped && !r->co.done()) ? 1 : 0;
    return n;
}

size_t CoroutineScheduler::CountOwnedBy(const Behaviour* owner) const {
    size_t n = 0;
    for (const auto& r : routines_)
        n += (r->ownerKey == owner && !r->stopped && !r->co.done()) ? 1 : 0;
    return n;
}

}  // namespace engine
