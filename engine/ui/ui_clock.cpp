/*
 * Holds the time in a per-run service, which now() reads and Advance() adds to through one shared
 * reference.
 */
#include "engine/ui/ui_clock.hpp"

#include "engine/core/run_context.hpp"

namespace engine {
namespace {
struct UiClockState {
    double now = 0.0;
};
double& Now() {
    return RunContext::Current().Service<UiClockState>().now;
}
}  // namespace

double UiClock::now() {
    return Now();
}
void UiClock::Advance(float seconds) {
    Now() += static_cast<double>(seconds);
}

}  // namespace engine
