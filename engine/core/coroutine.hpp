#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>  // standard libraries from before C++20 coroutines were final
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

using RoutineId = uint64_t;

/// A routine written as a C++20 coroutine: `Coroutine Countdown() { ...; co_await WaitForSeconds{0.1f}; }`.
/// Started with Behaviour::StartCoroutine; the engine resumes it between frames.
class Coroutine {
  public:
    struct promise_type {
        double resumeAt = 0.0;    ///< scaled game time at which the wait ends
        int64_t resumeFrame = 0;  ///< the earliest frame on which it may resume
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    Handle handle() const { return handle_; }
    bool done() const { return !handle_ || handle_.done(); }
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

/// Suspends the routine for `seconds` of scaled game time; it resumes at the earliest on the next frame.
struct WaitForSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends the routine until the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
