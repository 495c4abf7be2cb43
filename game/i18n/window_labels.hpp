/*
 * Holds the wording of the mine's windows as a pair of literals per class, from which
 * FixedLabel::Start takes one by the device language. The choice is made when the label starts,
 * and nothing here writes the text again afterwards. A new label needs only a class with the two
 * overrides, placed on an object that has a Text component.
 */
#pragma once
#include "game/i18n/fixed_label.hpp"

// The fixed labels of the mine's windows and buttons.
namespace game {

class Back : public FixedLabel {
    const char* Polish() const override { return "POWRÓT"; }
    const char* English() const override { return "BACK"; }
};
class Paused : public FixedLabel {
    const char* Polish() const override { return "PAUZA"; }
    const char* English() const override { return "PAUSE"; }
};
// In Polish this differs from Next only by the exclamation mark, so the two are easily mixed up
// when editing.
class Continue : public FixedLabel {
    const char* Polish() const override { return "Dalej!"; }
    const char* English() const override { return "Continue!"; }
};
class Restart : public FixedLabel {
    const char* Polish() const override { return "Od nowa"; }
    const char* English() const override { return "Restart"; }
};
class Home : public FixedLabel {
    const char* Polish() const override { return "Ekran główny"; }
    const char* English() const override { return "Home"; }
};
class Close : public FixedLabel {
    const char* Polish() const override { return "Zamknij"; }
    const char* English() const override { return "Close"; }
};
class Next : public FixedLabel {
    const char* Polish() const override { return "Dalej"; }
    const char* English() const override { return "Next"; }
};
// Shares its English word with the class Back but not its capitals or its Polish text, so one
// cannot stand in for the other.
class Prev : public FixedLabel {
    const char* Polish() const override { return "Wstecz"; }
    const char* English() const override { return "Back"; }
};
// The line break puts the headline on a line of its own above the explanation; keep it in both
// languages.
class TimeIsUpDesc : public FixedLabel {
    const char* Polish() const override { return "CZAS MINĄŁ!\nPowóz do następnego miasteczka odjechał!"; }
    const char* English() const override {
        return "TIME IS UP!\nThe carriage to the next town has just left!";
    }
};

}  // namespace game
