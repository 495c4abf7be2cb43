#pragma once
#include "engine/core/component.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/ui/event_binding.hpp"

namespace engine {

/// The scene's handler of taps on the world: `onTap` runs for every tap that no UI element took
/// (after OnMouseDown of a collider under it). Input::mousePosition() is the tap's pixel meanwhile.
class TapBinding : public Component {
  public:
    EventBinding onTap;
    static void DeclareFields(FieldTable<TapBinding>& t);
};

}  // namespace engine
