/*
 * Registers the component's fields and operations under the names scene files use, and has Update
 * copy the count into the label, doing nothing when no label is set.
 */
#include "engine/ui/demo_controller.hpp"

#include <string>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"

namespace engine {

void DemoController::DeclareFields(FieldTable<DemoController>& t) {
    t.Field("clicks", &DemoController::clicks);
    t.Field("label", &DemoController::label);
    t.Operation("CountClick", &DemoController::CountClick);
    t.Operation("Reset", &DemoController::Reset);
}

void DemoController::Update() {
    if (Text* l = label.get())
        l->SetText("Kliknięcia: " + std::to_string(clicks));
}

}  // namespace engine
