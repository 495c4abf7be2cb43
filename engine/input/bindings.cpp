// The field tables of the scene-level input bindings.
#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/input/back_key_binding.hpp"
#include "engine/input/tap_binding.hpp"

namespace engine {

void TapBinding::DeclareFields(FieldTable<TapBinding>& t) {
    t.Field("onTap", &TapBinding::onTap);
}

void BackKeyBinding::DeclareFields(FieldTable<BackKeyBinding>& t) {
    t.Field("onBack", &BackKeyBinding::onBack);
}

}  // namespace engine
