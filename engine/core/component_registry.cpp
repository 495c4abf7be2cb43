/*
 * Holds the component types known to the process in one list and finds them by name or by C++ type
 * with a linear scan. Add keeps both keys unique across the list, so a lookup has at most one
 * match, and Dump uses an entry's field table to turn a component into JSON.
 */
#include "engine/core/component_registry.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

Json ComponentType::Dump(const Component& c) const {
    // The self callback takes a non-const pointer, hence the cast; c must be of this entry's type.
    return DumpFields(fields, self(const_cast<Component*>(&c)));
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->type == type)
            return t.get();
    return nullptr;
}

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Components keep a pointer to their entry, so an entry is never replaced.
    for (const auto& t : types_) {
        if (t->name == type->name && t->type == type->type)
            return *t;
        if (t->name == type->name)
            throw std::logic_error("component type name '" + type->name +
                                   "' is registered twice, for two different types");
        if (t->type == type->type)
            throw std::logic_error("component type '" + type->name + "' is already registered as '" +
                                   t->name + "'");
    }
    // Growing the list moves only the owning pointers, so entry addresses handed out earlier stay
    // valid.
    types_.push_back(std::move(type));
    return *types_.back();
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_)
        out.push_back(t.get());
    return out;
}

}  // namespace engine
