#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_name.hpp"

namespace engine {
class Image;
}

namespace game {

/// Swaps the start scene's title picture by the device language, once, when it starts.
class TitleTranslate : public engine::Behaviour {
  public:
    /// The image that shows the title.
    engine::Ref<engine::Image> background;
    /// The Polish and the English title pictures.
    engine::SpriteName backgroundPl;
    engine::SpriteName backgroundEn;

    void Start() override;

    static void DeclareFields(engine::FieldTable<TitleTranslate>& t);
};

}  // namespace game
