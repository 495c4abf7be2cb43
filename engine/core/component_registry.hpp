#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_table.hpp"

namespace engine {

/// A registered component type: its name, its factory and its field table.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    /// The address the field table works on (the most derived object).
    void* (*self)(Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    /// The operation with this name, or nullptr.
    const OperationInfo* FindOperation(std::string_view op) const {
        for (const auto& o : operations)
            if (o.name == op)
                return &o;
        return nullptr;
    }
    /// Dumps the fields of a component of this type.
    Json Dump(const Component& c) const;
};

/// Every component type a scene file may name, keyed by type name.
class ComponentRegistry {
  public:
    static ComponentRegistry& Instance();
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    /// Adds `type` and returns the registered entry. The same type under the same name again changes
    /// nothing and returns the first entry; a name that is taken by another type, or a type that is
    /// registered under another name, throws std::logic_error naming the name.
    const ComponentType& Add(std::unique_ptr<ComponentType> type);
    std::vector<const ComponentType*> All() const;

  private:
    std::vector<std::unique_ptr<ComponentType>> types_;
};

/// Registers component type T under `name`; its fields come from T::DeclareFields when it has one.
/// Registering T under `name` again is harmless; see ComponentRegistry::Add for the errors.
template <class T>
const ComponentType& RegisterComponent(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    type->create = [] { return std::unique_ptr<Component>(new T()); };
    type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (HasFieldTable<T>) {
        FieldTable<T> table(type->fields, &type->operations);
        T::DeclareFields(table);
    }
    return ComponentRegistry::Instance().Add(std::move(type));
}

}  // namespace engine
