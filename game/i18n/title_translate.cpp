/*
 * Binds the title image and its two pictures to named fields, then picks the picture by the device
 * language when the component starts.
 */
#include "game/i18n/title_translate.hpp"

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/ui/image.hpp"
#include "game/i18n/language_detect.hpp"

namespace game {

void TitleTranslate::DeclareFields(engine::FieldTable<TitleTranslate>& t) {
    t.Field("background", &TitleTranslate::background, true)
        .Field("backgroundPl", &TitleTranslate::backgroundPl)
        .Field("backgroundEn", &TitleTranslate::backgroundEn);
}

void TitleTranslate::Start() {
    // Without an image there is nothing to change and the step is skipped; any code but "pl" gets
    // the English picture.
    if (engine::Image* img = background.get())
        img->SetSprite(LanguageDetect::IsPolish(LanguageDetect::GetLanguage()) ? backgroundPl.name
                                                                               : backgroundEn.name);
}

}  // namespace game
