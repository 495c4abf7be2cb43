#pragma once
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace testsupport {

/// The component T on the object `name` of `scene`, shown or hidden. A missing object or component
/// throws, naming both, so that the test stops there with a message instead of reading through null.
template <class T>
T& Need(const engine::Scene& scene, const std::string& name) {
    engine::GameObject* go = scene.FindIncludingInactive(name);
    if (!go)
        throw std::runtime_error("the scene has no object '" + name + "'");
    T* component = go->template GetComponent<T>();
    if (!component)
        throw std::runtime_error("object '" + name + "' has no component " + typeid(T).name());
    return *component;
}

}  // namespace testsupport
