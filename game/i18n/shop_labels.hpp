/*
 * Gives the shop the descriptions that are written out whole, numbers included. FixedLabel::Start
 * picks the Polish or the English literal by the device language. Texts whose number must follow a
 * Manager constant are composed labels instead, since a literal cannot follow a changed value.
 */
#pragma once
#include "game/i18n/fixed_label.hpp"

// The fixed labels of the shop's pages.
namespace game {

class BuyItemsForDiamondsDesc : public FixedLabel {
    const char* Polish() const override {
        return "Każdą przygodę w kopalni rozpoczniesz z przedmiotami kupionymi za diamenty.";
    }
    const char* English() const override {
        return "Every adventure in the mine will begin with items bought for diamonds.";
    }
};
// The 20 is part of both literals and does not follow Manager::buyCountLadder; another amount has
// to be written into each language by hand.
class DrabinaOpis : public FixedLabel {
    const char* Polish() const override {
        return "DRABINA x 20\nZawsze warto mieć pod ręką drabinę. Nigdy nie wiadomo jak głęboko dotrzesz.";
    }
    const char* English() const override {
        return "LADDER x 20\nAlways keep a ladder at hand. You never know how deep you will find gold.";
    }
};
class EnergyOpis : public FixedLabel {
    const char* Polish() const override {
        return "Przywraca energię do stanu początkowego.\nDziwnie pachnie ale smakuje rewelacyjnie ...";
    }
    const char* English() const override {
        return "Restores energy back to its initial state.\nIt smells strange but tastes delicious ...";
    }
};
// The 10 is plain text too, so a different capacity step needs both strings edited.
class PlecakOpis : public FixedLabel {
    const char* Polish() const override {
        return "POJEMNOŚĆ PLECAKA + 10\nHura! Więcej miejsca na złoto, złoto i złoto!";
    }
    const char* English() const override {
        return "BACKPACK CAPACITY + 10\nHura! More space for gold, gold and gold!";
    }
};

}  // namespace game
