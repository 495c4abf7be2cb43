/*
 * Keeps the on/off flag and the graphic's active state in step: code goes through SetIsOn, and a
 * tap notifies the listeners after it.
 */
#include "engine/ui/toggle.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

void Toggle::DeclareFields(FieldTable<Toggle>& t) {
    t.Field("interactable", &Toggle::interactable);
    // Loading writes the flag alone; the graphic catches up in OnBecameActive.
    t.Property<bool>(
        "isOn", [](const Toggle& g) { return g.isOn_; }, [](Toggle& g, const bool& on) { g.isOn_ = on; });
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::AddListener(std::function<void(bool)> listener) {
    // Reads isOn_ when called, so a listener gets the state at that moment.
    onValueChanged.AddListener([this, l = std::move(listener)] { l(isOn_); });
}

void Toggle::PlayerToggle() {
    SetIsOn(!isOn_);
    onValueChanged.Invoke(isOn_ ? 1 : 0);
}

void Toggle::UpdateGraphic() {
    if (GameObject* g = graphic.get())
        if (g->activeSelf() != isOn_)
            g->SetActive(isOn_);
}

}  // namespace engine
