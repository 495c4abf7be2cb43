#include "engine/ui/ui_draw_context.hpp"

namespace engine {
namespace {
uint64_t g_generation = 1;
}

uint64_t UiDrawContext::CurrentGeneration() {
    return g_generation;
}
void UiDrawContext::NextGeneration() {
    ++g_generation;
}

}  // namespace engine
