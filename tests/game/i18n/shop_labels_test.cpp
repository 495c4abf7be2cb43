// The shop's labels in Polish and English, the composed ones with their numbers in the shortest form.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/device_language.hpp"
#include "engine/ui/text.hpp"
#include "game/i18n/composed_label.hpp"
#include "tests/game/hud/hud_test_support.hpp"

namespace {

// The type goes straight into the scene JSON as a component name, so it must match a registered
// component exactly.
struct LabelRow {
    const char* type;
    const char* polish;
    const char* english;
};

// Texts are compared whole, so line breaks and composed numbers, such as the 20 in "LADDER x 20",
// must match to the character.
const LabelRow kLabels[] = {
    {"BuyItemsForDiamondsDesc", "Każdą przygodę w kopalni rozpoczniesz z przedmiotami kupionymi za diamenty.",
     "Every adventure in the mine will begin with items bought for diamonds."},
    {"DrabinaOpis",
     "DRABINA x 20\nZawsze warto mieć pod ręką drabinę. Nigdy nie wiadomo jak głęboko dotrzesz.",
     "LADDER x 20\nAlways keep a ladder at hand. You never know how deep you will find gold."},
    {"EnergyOpis", "Przywraca energię do stanu początkowego.\nDziwnie pachnie ale smakuje rewelacyjnie ...",
     "Restores energy back to its initial state.\nIt smells strange but tastes delicious ..."},
    {"PlecakOpis", "POJEMNOŚĆ PLECAKA + 10\nHura! Więcej miejsca na złoto, złoto i złoto!",
     "BACKPACK CAPACITY + 10\nHura! More space for gold, gold and gold!"},
    {"ButyOpis", "PRĘDKOŚĆ + 10%\nDawać mi moje złoto! Szybko!", "SPEED + 10%\nGive me my gold! Fast!"},
    {"MiningpickOpis", "CZAS KOPANIA - 10%\nDawać mi moje złoto! Szybko!",
     "MINING TIME - 10%\nGive me my gold! Fast!"},
    {"LadderBuyCoinsDesc", "Kup 20 szt.", "Buy 20 pcs."},
    {"LampOpis", "Zwiększa pole widzenia podczas odkrywania kopalni o 1",
     "Increases the field of view during exploration by 1"},
};

struct ShopLabelsTest : hudtest::EngineTest {
    // This override replaces the fixture's own TearDown, so it calls that one first to destroy the
    // engine while the language is still set.
    void TearDown() override {
        EngineTest::TearDown();
        engine::platform::ClearDeviceLanguageOverride();
    }
};

}  // namespace

TEST_F(ShopLabelsTest, EachLabelWritesItsTextByTheDeviceLanguage) {
    // "Error" is what a device whose language cannot be read answers; a third language reads English.
    for (const char* code : {"pl", "en", "de", "Error"}) {
        // Set before Load, so the engine and its scene are built with this code already in force.
        engine::platform::SetDeviceLanguageOverride(code);
        // Each row gets a new engine and scene, which makes 4 codes times 8 rows, or 32 loads.
        for (const LabelRow& row : kLabels) {
            SCOPED_TRACE(std::string(code) + " " + row.type);
            // The Text starts as "scene", so a label that writes nothing fails the comparison.
            Load(std::string(
                     R"([{"name": "L", "components": [{"type": "Text", "text": "scene"}, {"type": ")") +
                 row.type + R"("}]}])");
            Frames(1);
            // Wrapping the code in std::string compares characters; a bare == would compare two
            // pointers.
            EXPECT_EQ(On<engine::Text>("L")->text, std::string(code) == "pl" ? row.polish : row.english);
        }
    }
}

TEST(ComposedLabelNumber, ShortestFormWithoutADecimalPartWhenWhole) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.1f is stored as about 0.1000000015, yet must print as "0.1": only as many digits as the
    // value needs. Multiplied by 100 it rounds to 10 in float and must print without a decimal
    // part.
    for (Case c : {Case{0.1f * 100.0f, "10"}, Case{10.0f, "10"}, Case{2.5f, "2.5"}, Case{0.1f, "0.1"},
                   Case{-5.0f, "-5"}, Case{0.0f, "0"}, Case{12.75f, "12.75"}}) {
        EXPECT_EQ(game::ComposedLabel::ShortNumber(c.value), c.text) << c.value;
    }
}
