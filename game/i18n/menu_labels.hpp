/*
 * Holds each caption as a Polish and an English literal in a class of its own. No class here picks
 * the language: FixedLabel::Start does, and puts the chosen literal into the Text component on the
 * same game object. The literals do not come from the text tables, so editing a table leaves these
 * captions unchanged.
 */
#pragma once
#include "game/i18n/fixed_label.hpp"

// The fixed labels of the start scene's menu and windows.
namespace game {

// Both languages give the same word, so the device language makes no difference here.
class StartButton : public FixedLabel {
    const char* Polish() const override { return "START"; }
    const char* English() const override { return "START"; }
};
class Options : public FixedLabel {
    const char* Polish() const override { return "OPCJE"; }
    const char* English() const override { return "OPTIONS"; }
};
class MoreGames : public FixedLabel {
    // The line break is part of the caption and stands in both languages, one word to a line.
    const char* Polish() const override { return "WIĘCEJ\nGIER"; }
    const char* English() const override { return "MORE\nGAMES"; }
};
class Share : public FixedLabel {
    const char* Polish() const override { return "POLEĆ"; }
    const char* English() const override { return "SHARE"; }
};
class Quit : public FixedLabel {
    const char* Polish() const override { return "WYJŚCIE"; }
    const char* English() const override { return "QUIT"; }
};
class Music : public FixedLabel {
    const char* Polish() const override { return "Muzyka"; }
    const char* English() const override { return "Music"; }
};
class Sfx : public FixedLabel {
    const char* Polish() const override { return "Efekty dzwiękowe"; }
    const char* English() const override { return "Sound effects"; }
};
class ShowTutorial : public FixedLabel {
    const char* Polish() const override { return "Pokaż samouczek"; }
    const char* English() const override { return "Show tutorial"; }
};

}  // namespace game
