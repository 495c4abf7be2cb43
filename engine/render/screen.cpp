#include "engine/render/screen.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {
namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    // UI objects placed by screen position must see the new scale at once.
    Canvas::SyncAll();
}

void Screen::ResetSize() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    Canvas::SyncAll();
}

}  // namespace engine
