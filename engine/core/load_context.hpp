#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;
class ContentLibrary;
struct LayerTable;

/// Where a value is being read from, for error messages and for resolving references.
struct LoadContext {
    std::string file;
    std::string object;
    std::string component;
    std::string field;
    Scene* scene = nullptr;
    ContentLibrary* content = nullptr;
    const LayerTable* layers = nullptr;
    /// How deep in the object tree the object being built sits (0 at the top).
    int depth = 0;
    /// Objects made by this load; references look here first, then in the scene.
    std::vector<GameObject*> built;
    /// Reference resolutions run once every object of the load exists.
    std::vector<std::function<void()>> deferred;

    /// Throws a ContentError naming the file, the object, the component and the field.
    [[noreturn]] void Fail(std::string_view what) const;
    /// The object of this load, or else of the scene, with that name; nullptr when none.
    GameObject* FindObject(std::string_view name) const;
};

}  // namespace engine
