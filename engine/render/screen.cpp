/*
 * Keeps the size and its listeners in a service of the current RunContext. Both setters store the
 * new size before calling the listeners, so a listener that asks for it reads the new value.
 */
#include "engine/render/screen.hpp"

#include <vector>

#include "engine/core/run_context.hpp"

namespace engine {
namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::vector<std::function<void()>> listeners;
};

ScreenState& State() {
    return RunContext::Current().Service<ScreenState>();
}

void Resized(ScreenState& s) {
    for (const auto& l : s.listeners)
        l();
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // Zero or less becomes 1, so SetSize(0, 720) gives 1 x 720.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    Resized(s);
}

void Screen::ResetSize() {
    ScreenState& s = State();
    s.width = kDefaultWidth;
    s.height = kDefaultHeight;
    Resized(s);
}

void Screen::AddResizeListener(std::function<void()> listener) {
    State().listeners.push_back(std::move(listener));
}

}  // namespace engine
