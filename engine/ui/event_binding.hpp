#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"

namespace engine {

/// Calls bound in a scene file to public operations of components, plus listeners added from code.
/// Scene files write a list of calls:
///   "onClick": [{"target": "Menu", "call": "LevelSelect.StartMine", "arg": 3},
///               {"target": "Demo", "call": "DemoController.CountClick"}]
/// `target` names an object of the scene, `call` is "ComponentType.Operation", `arg` is the int passed to
/// an operation that takes one. Every name is checked when the scene loads.
class EventBinding {
  public:
    struct Call {
        std::string target;     ///< object name
        std::string component;  ///< registered component type
        std::string operation;  ///< operation name
        std::optional<int32_t> arg;
        Ref<Component> resolved;
        const OperationInfo* op = nullptr;
    };

    /// Runs every bound call in order, then every listener. `value` goes to operations that take an int
    /// and have no fixed `arg` in the file (a toggle passes 0 or 1).
    void Invoke(std::optional<int32_t> value = std::nullopt);
    /// Adds a call from code; it runs after the bound calls.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Binds an operation of a live component from code (tests, tools); false when it has none by that name.
    bool Bind(Component& target, const std::string& operation, std::optional<int32_t> arg = std::nullopt);

    const std::vector<Call>& calls() const { return calls_; }
    size_t listenerCount() const { return listeners_.size(); }

  private:
    friend struct FieldCodec<EventBinding>;
    std::vector<Call> calls_;
    std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<EventBinding> {
    static void Load(const Json& j, EventBinding& v, LoadContext& ctx);
    static Json Dump(const EventBinding& v);
};

}  // namespace engine
