// The shop's price labels: which price each currency shows, and when each kind is written, both under the
// six names the shop pages use and as the one label told its item in the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/state/manager.hpp"
#include "tests/game/hud/hud_test_support.hpp"

using game::Manager;

namespace {

struct PriceRow {
    const char* type;
    int item;   // the "item" field of a plain ShopPriceLabel; -1 for a label whose name fixes the item
    int coins;  // at the start of a mine
    int coinsAfterTwoRaises;
    int diamonds;
    bool everyFrame;
};

const PriceRow kRows[] = {
    {"ShopLadderDisplayPrice", -1, 20, 20, 10, false},
    {"ShopBackpackDisplayPrice", -1, 20, 60, 10, true},
    {"ShopBootsDisplayPrice", -1, 20, 60, 5, true},
    {"ShopLampDisplayPrice", -1, 20, 60, 10, true},
    {"ShopDisplayMiningpickPrice", -1, 20, 60, 5, true},
    {"ShopEnergyDisplayPrice", -1, 10, 10, 10, false},
    {"ShopPriceLabel", 0, 20, 20, 10, false},
    {"ShopPriceLabel", 1, 20, 60, 10, true},
    {"ShopPriceLabel", 2, 20, 60, 5, true},
    {"ShopPriceLabel", 3, 20, 60, 10, true},
    {"ShopPriceLabel", 4, 20, 60, 5, true},
    {"ShopPriceLabel", 5, 10, 10, 10, false},
};

void RaiseAllCoinPrices() {
    Manager& m = Manager::Instance();
    m.AddBackpackCoinPriceMultiplayer(1);
    m.AddBootsCoinPriceMultimpayer(1);
    m.AddLampCoinPriceMultiplayer(1);
    m.AddMiningPickCoinPriceMultiplayer(1);
}

struct ShopPriceLabelsTest : hudtest::EngineTest {
    std::string Label(const char* name) { return On<engine::Text>(name)->text; }
    /// A scene with the label in each currency, a third with a currency of neither kind, and one more in
    /// coins on a page that starts hidden.
    void LoadRow(const PriceRow& row) {
        auto label = [&](const char* name, int currency) {
            const std::string item = row.item < 0 ? "" : R"(, "item": )" + std::to_string(row.item);
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "Text", "text": "scene"},)" + R"({"type": ")" + row.type +
                   R"(", "currency": )" + std::to_string(currency) + item + "}]}";
        };
        Load("[" + label("Coins", 0) + "," + label("Diamonds", 1) + "," + label("Other", 2) +
             R"(, {"name": "Page", "active": false, "children": [)" + label("Hidden", 0) + "]}]");
        Manager::Instance().StartGame();
    }
};

}  // namespace

TEST_F(ShopPriceLabelsTest, EachCurrencyShowsItsPriceAndFollowsTheCoinPriceAsTheTableSays) {
    for (const PriceRow& row : kRows) {
        SCOPED_TRACE(std::string(row.type) + " item " + std::to_string(row.item));
        LoadRow(row);
        Frames(1);
        EXPECT_EQ(Label("Coins"), std::to_string(row.coins));
        EXPECT_EQ(Label("Diamonds"), std::to_string(row.diamonds));
        EXPECT_EQ(Label("Other"), "scene") << "another currency leaves the scene's text";
        EXPECT_EQ(Label("Hidden"), "scene") << "a hidden label writes nothing";

        RaiseAllCoinPrices();
        RaiseAllCoinPrices();
        Frames(1);
        EXPECT_EQ(Label("Coins"), std::to_string(row.coinsAfterTwoRaises));
        EXPECT_EQ(Label("Diamonds"), std::to_string(row.diamonds)) << "diamond prices never change";

        // The hidden page is shown: its label writes the price of this moment.
        engine->activeScene()->FindIncludingInactive("Page")->SetActive(true);
        Frames(1);
        EXPECT_EQ(Label("Hidden"), std::to_string(row.coinsAfterTwoRaises));

        // Hidden again, a per-frame label stops following; a once-only one never follows.
        engine->activeScene()->FindIncludingInactive("Page")->SetActive(false);
        RaiseAllCoinPrices();
        Frames(1);
        EXPECT_EQ(Label("Hidden"), std::to_string(row.coinsAfterTwoRaises));
        EXPECT_EQ(Label("Coins"), std::to_string(row.everyFrame ? row.coins * 4 : row.coins));
    }
}

TEST_F(ShopPriceLabelsTest, BootsInCoinsShow20Then40Then60) {
    LoadRow(kRows[2]);
    Frames(1);
    std::string seen = Label("Coins");
    for (int i = 0; i < 2; ++i) {
        Manager::Instance().AddBootsCoinPriceMultimpayer(1);
        Frames(1);
        seen += " " + Label("Coins") + "/" + Label("Diamonds");
    }
    EXPECT_EQ(seen, "20 40/5 60/5");
}

TEST_F(ShopPriceLabelsTest, AnItemTheShopDoesNotSellIsRefusedAtLoadByName) {
    dir.Write("scenes/s.json", R"({"objects": [{"name": "Price", "components": [{"type": "Text"},
        {"type": "ShopPriceLabel", "item": 6, "currency": 0}]}]})");
    engine::Engine::Options o;
    o.contentDir = dir.path();
    engine = std::make_unique<engine::Engine>(o);
    testing::internal::CaptureStderr();
    const bool loaded = engine->LoadSceneNow("s");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_NE(err.find("item must be"), std::string::npos) << err;
    EXPECT_NE(err.find("Price"), std::string::npos) << err;
}
