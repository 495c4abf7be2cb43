#pragma once
#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/ui/event_binding.hpp"

namespace engine {

/// Runs `onBack` when the phone's back key (Escape on desktop) is pressed while its object is active.
class BackKeyBinding : public Component {
  public:
    EventBinding onBack;
    static void DeclareFields(FieldTable<BackKeyBinding>& t);
};

}  // namespace engine
