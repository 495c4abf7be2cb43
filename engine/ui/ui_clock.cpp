#include "engine/ui/ui_clock.hpp"

namespace engine {
namespace {
double g_now = 0.0;
}

double UiClock::now() {
    return g_now;
}
void UiClock::Advance(float seconds) {
    g_now += static_cast<double>(seconds);
}

}  // namespace engine
