/*
 * Supplies the wording of the more-games entries, one class per piece of text and one literal per
 * language. The overrides can stay private because FixedLabel::Start calls them through the base
 * class, so a further label needs nothing but its two strings.
 */
#pragma once
#include "game/i18n/fixed_label.hpp"

// The titles and one-line descriptions of the more-games window's three entries.
namespace game {

// Only the number in the class names pairs a title with its description: putting another game into
// entry 1 means changing four literals, two here and two in Game1Desc.
class Game1Title : public FixedLabel {
    const char* Polish() const override { return "Poczta Prerii"; }
    const char* English() const override { return "Prairie Post"; }
};
class Game1Desc : public FixedLabel {
    const char* Polish() const override { return "Dowieź listy przez prerię, zanim zajdzie słońce."; }
    const char* English() const override { return "Carry the mail across the prairie before sunset."; }
};
class Game2Title : public FixedLabel {
    const char* Polish() const override { return "Łamigłówki Szeryfa"; }
    const char* English() const override { return "Sheriff's Puzzles"; }
};
class Game2Desc : public FixedLabel {
    const char* Polish() const override { return "Ułóż odznaki w rzędy i zamknij bandytów w areszcie."; }
    const char* English() const override { return "Line up the badges and lock the outlaws away."; }
};
class Game3Title : public FixedLabel {
    const char* Polish() const override { return "Gorączka Kolei"; }
    const char* English() const override { return "Railroad Rush"; }
};
class Game3Desc : public FixedLabel {
    const char* Polish() const override { return "Kładź tory przez góry i doprowadź pociąg do miasta."; }
    const char* English() const override {
        return "Lay track through the mountains and bring the train to town.";
    }
};

}  // namespace game
