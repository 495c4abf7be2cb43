#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/ui/text.hpp"

namespace engine {

/// The engine demo scene's logic: counts presses of its button and shows the count on a label.
class DemoController : public Behaviour {
  public:
    /// Presses counted since the start or the last Reset.
    int32_t clicks = 0;
    /// The label that shows "Kliknięcia: N".
    Ref<Text> label;

    /// Counts one press.
    void CountClick() { ++clicks; }
    /// Sets the count back to 0.
    void Reset() { clicks = 0; }
    /// Rewrites the label every frame (unchanged text costs nothing).
    void Update() override;

    static void DeclareFields(FieldTable<DemoController>& t);
};

}  // namespace engine
