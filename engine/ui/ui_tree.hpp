#pragma once
#include <vector>

#include "engine/ui/ui_layout.hpp"

namespace engine {

class GameObject;
class Scene;

/// The visible UI of a scene flattened in draw order: every active object under every canvas,
/// parents before children, earlier siblings before later ones (so later entries are on top).
class UiTree {
  public:
    struct Item {
        GameObject* object;
        UiPlacement placement;
    };
    /// Collects the active canvases' trees of `scene`.
    static std::vector<Item> Collect(const Scene& scene);
};

}  // namespace engine
