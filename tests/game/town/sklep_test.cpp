// The shop on the real first mine, driven by taps on the building and presses on the window's buttons.
#include "game/town/sklep.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "game/hud/bank_display.hpp"
#include "game/world/fow_destroyer.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

using scenario::MineScenario;

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
// A pop-up is green for a purchase made and red for one refused.
constexpr engine::Color kGreen{0, 1, 0, 1};

// Fixture for the shop tests. Two delays shape them: the shop ignores guarded taps that come
// within 0.2 s of the last accepted one, so guarded presses need PastGuard between them; and coins
// are counted off one per frame after a purchase, so the bank is checked only after Settle.
// Diamonds are taken at once.
class ShopScenario : public MineScenario {
  protected:
    // Loads a fresh first mine. It can be called again within a test to play the next mine, since
    // what was written to the store carries over, while the mine's own coins and coin upgrades
    // start anew. The options are a copy, so switching audio on does not reach the caller.
    void LoadShop(LoadOptions o = {}) {
        o.audio = true;
        Load(o);
        shop = scene().FindObjectOfType<game::Sklep>();
        ASSERT_NE(shop, nullptr);
        // Set on every load, so a test that wants silence has to switch the sound off after
        // calling LoadShop.
        game::PrefsManager::SetSoundState(1);
    }
    engine::GameObject* Obj(const char* name) const { return scene().FindIncludingInactive(name); }
    // Looks at the whole chain of parents: a page that is active inside a hidden window counts as
    // hidden. A missing object counts as not shown.
    bool Shown(const char* name) const {
        engine::GameObject* go = Obj(name);
        return go && go->activeInHierarchy();
    }
    /// Past the tap-rate guard of the last accepted tap (0.2 s): 11 frames of 0.02 s.
    void PastGuard() { Frames(11); }
    /// The miner beside the shop, the guard passed, and a tap on the building: the window opens at once.
    void OpenHere() {
        // Cell (8, 16) is within the shop's area, so the tap needs no walk and the window is
        // checked without running a frame in between.
        PlaceMiner(8, 16);
        PastGuard();
        TapCell(9, 17);
        ASSERT_TRUE(Shown("ShopWindow"));
    }
    /// Opens the shop, then the page of `pageButton`.
    void OpenPage(const char* pageButton) {
        // The first wait lets the page button through after the tap on the building; the last one
        // lets the caller's first purchase through after the page button.
        OpenHere();
        PastGuard();
        ASSERT_TRUE(Press(pageButton)) << pageButton;
        PastGuard();
    }
    // Adds the difference, which is negative when the bank holds more than asked. The change is
    // immediate and promises nothing to the coin counter.
    void SetBank(int coins) { run().AddBank(coins - run().Bank()); }
    /// Frames of 0.05 s, a phone drawing 20 frames a second: the counts move one coin per frame whatever
    /// the frame's length, so long frames let purchases overlap.
    void Slow(int n) {
        // Four of these frames make 0.2 s, enough for the guard, but count off only four coins;
        // PastGuard would count off eleven.
        for (int i = 0; i < n; ++i)
            engine->Frame(0.05f);
    }
    /// Lets every running count finish.
    void Settle() { Frames(120); }
    engine::AudioSource* ShopSound() const { return &Need<engine::AudioSource>("Shop"); }
    // The pop-ups added since the caller noted how many there were. If the list has become shorter
    // than that, the bound gives an empty result where the iterator would otherwise run past the
    // end.
    std::vector<scenario::Popup> NewPopups(size_t before) const {
        std::vector<scenario::Popup> all = Popups();
        return std::vector<scenario::Popup>(all.begin() + static_cast<long>(std::min(before, all.size())),
                                            all.end());
    }

    // Belongs to the loaded scene, not to the fixture; each LoadShop points it at the new scene's
    // shop.
    game::Sklep* shop = nullptr;
};

// Exact comparison is enough, as the expected colours consist of plain zeros and ones.
bool SameColor(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

TEST_F(ShopScenario, WindowIsHiddenAtStartAndATapBesideTheShopOpensItsMainPage) {
    LoadShop();
    EXPECT_FALSE(Shown("ShopWindow"));
    OpenHere();
    EXPECT_TRUE(gm->isShopClicked());
    EXPECT_FALSE(run().PlayerCanMove());
    EXPECT_TRUE(Shown("ShopPage1"));
    for (const char* page : {"ShopPageLadder", "ShopPageBackpack", "ShopPageBoots", "ShopPageLamp",
                             "ShopPageMiningpick", "ShopPageEnergy"})
        EXPECT_FALSE(Shown(page)) << page;
    // The building's collider is off while the window is open, and closing the window switches it
    // on again.
    EXPECT_FALSE(Need<engine::BoxCollider2D>("Shop").enabled());
    // The tap went on to the level's tap handling, which refuses it: the miner stays.
    Frames(30);
    EXPECT_EQ(Round(MinerPos().x), 8);
}

TEST_F(ShopScenario, ATapFromAfarSendsTheMinerAndTheWindowOpensOnArrival) {
    LoadShop();
    PastGuard();
    TapCell(9, 17);
    // The tap marks the shop at once; the mark is what makes his arrival open the window.
    EXPECT_TRUE(gm->isShopClicked());
    EXPECT_FALSE(Shown("ShopWindow")) << "the miner starts at (1, 16), far from the shop";
    int frames = 0;
    // Stops after 600 frames, which is 12 s of game time, so a miner who never arrives fails the
    // test and does not hang it.
    while (!Shown("ShopWindow") && frames < 600)
        Frames(1), ++frames;
    ASSERT_TRUE(Shown("ShopWindow"));
    // He began at x = 1, so this shows that he walked and that the window did not open along the
    // way.
    EXPECT_GT(MinerPos().x, 6.5f);
    EXPECT_FALSE(run().PlayerCanMove());
}

TEST_F(ShopScenario, PagesSwapTheExitAndBackButtonsAndClosingHidesTheWindowAfterATenthOfASecond) {
    LoadShop();
    OpenPage("ShopItemBoots");
    EXPECT_TRUE(Shown("ShopPageBoots"));
    EXPECT_FALSE(Shown("ShopPage1"));
    // On an item page the back button takes the exit button's place; on the main page it is the
    // other way round.
    EXPECT_EQ(Need<engine::Animator>("ShopBackButton").currentStateName(), "Show");
    EXPECT_EQ(Need<engine::Animator>("ShopExitButton").currentStateName(), "Hidden");

    ASSERT_TRUE(Press("ShopBackButton"));
    EXPECT_TRUE(Shown("ShopPage1"));
    EXPECT_FALSE(Shown("ShopPageBoots"));
    // Gives both buttons' animators time to reach the states checked next.
    PastGuard();
    EXPECT_EQ(Need<engine::Animator>("ShopExitButton").currentStateName(), "Show");
    EXPECT_EQ(Need<engine::Animator>("ShopBackButton").currentStateName(), "Hidden");

    // The back button sits where the exit button is, drawn over it; hidden, it leaves the press to the
    // exit button.
    ASSERT_TRUE(Press("ShopExitButton"));
    EXPECT_TRUE(run().PlayerCanMove()) << "the miner moves again at once";
    EXPECT_FALSE(gm->isShopClicked());
    EXPECT_TRUE(Need<engine::BoxCollider2D>("Shop").enabled());
    EXPECT_TRUE(Shown("ShopWindow")) << "the window goes 0.1 s later";
    // Five frames of 0.02 s make exactly the 0.1 s delay.
    Frames(5);
    EXPECT_FALSE(Shown("ShopWindow"));
    EXPECT_FALSE(Shown("ShopPage1"));

    // Standing in the shop's area with the flag cleared, the re-enabled collider opens nothing.
    Frames(20);
    EXPECT_FALSE(Shown("ShopWindow"));
}

TEST_F(ShopScenario, LaddersForCoinsNeedExactlyTheirPriceAndARefusalSoundsTheSame) {
    // One purchase attempt: the bank before it, whether it succeeds, and the pop-up text in that
    // language.
    struct Case {
        const char* language;
        int bank;
        bool bought;
        const char* text;
    };
    // The ladder pack costs 20, so 20 is just enough and 19 is one short; each side is tried in
    // both languages.
    for (Case c : {Case{"en", 20, true, "Item bought!"}, Case{"en", 19, false, "Not enough coins!"},
                   Case{"pl", 20, true, "Przedmiot kupiony!"}, Case{"pl", 19, false, "Za mało monet!"}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.bank));
        LoadOptions o;
        o.language = c.language;
        LoadShop(o);
        OpenPage("ShopItemLadder");
        SetBank(c.bank);
        const int ladders = run().Ladders();
        // Silences anything still playing from opening the page, so that a playing source
        // afterwards can only come from this press.
        ShopSound()->Stop();
        const size_t before = Popups().size();
        ASSERT_TRUE(Press("ShopLadderBuyCoins"));
        EXPECT_TRUE(ShopSound()->isPlaying());
        EXPECT_EQ(ShopSound()->clip.name(), "chime");
        auto popups = NewPopups(before);
        // Has to stop the test here, because the next lines index the first pop-up.
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, c.text);
        EXPECT_TRUE(SameColor(popups[0].color, c.bought ? kGreen : kRed));
        EXPECT_EQ(popups[0].fontSize, 20);
        // The price goes one coin per frame, so 20 coins need about 20 of Settle's 120 frames.
        Settle();
        EXPECT_EQ(run().Ladders(), ladders + (c.bought ? 20 : 0));
        EXPECT_EQ(run().Bank(), c.bought ? 0 : 19);
    }
}

TEST_F(ShopScenario, NoSoundWhenTheSoundIsSwitchedOff) {
    LoadShop();
    OpenPage("ShopItemLadder");
    // Comes after OpenPage because LoadShop has switched the sound on.
    game::PrefsManager::SetSoundState(0);
    SetBank(50);
    ShopSound()->Stop();
    ASSERT_TRUE(Press("ShopLadderBuyCoins"));
    EXPECT_FALSE(ShopSound()->isPlaying());
    Settle();
    // The purchase itself goes through in silence: 50 - 20 = 30.
    EXPECT_EQ(run().Bank(), 30);
}

TEST_F(ShopScenario, BootsForCoinsCost20Then40AndAgain20InTheNextMine) {
    LoadShop();
    OpenPage("ShopItemBoots");
    SetBank(100);
    const int boots = run().BootsMultiplayer();
    ASSERT_TRUE(Press("ShopBootsBuyCoins"));
    // Settle runs 120 frames, 2.4 s, so the next press needs no separate wait for the guard.
    Settle();
    EXPECT_EQ(run().Bank(), 80);
    ASSERT_TRUE(Press("ShopBootsBuyCoins"));
    Settle();
    // The second pair costs 40: 80 - 40 = 40. The price grows by 20 with each purchase for coins,
    // which makes the label below 60, while the diamond price stays at 5.
    EXPECT_EQ(run().Bank(), 40);
    EXPECT_EQ(run().BootsMultiplayer(), boots + 2);
    EXPECT_EQ(Need<engine::Text>("ShopBootsBuyCoinsPrice").text, "60");
    EXPECT_EQ(Need<engine::Text>("ShopBootsBuyDiamondsPrice").text, "5");

    // The next mine starts from the store: the coin upgrades are gone and the price is 20 again.
    LoadShop();
    // Upgrades bought with coins last for one mine only; the level is back to what it was before
    // the two purchases.
    EXPECT_EQ(run().BootsMultiplayer(), boots);
    OpenPage("ShopItemBoots");
    EXPECT_EQ(Need<engine::Text>("ShopBootsBuyCoinsPrice").text, "20");
    SetBank(100);
    ASSERT_TRUE(Press("ShopBootsBuyCoins"));
    Settle();
    EXPECT_EQ(run().Bank(), 80);
}

TEST_F(ShopScenario, CoinUpgradesRaiseTheirOwnPriceOnly) {
    // Names the buttons and reads the level from the run state. The lambdas capture nothing, so
    // they convert to this plain function pointer.
    struct Case {
        const char* page;
        const char* buy;
        int (*level)(const game::Manager&);
    };
    const Case cases[] = {
        {"ShopItemBackpack", "ShopBackpackBuyCoins",
         [](const game::Manager& m) { return m.BackpackCapacity() / 10; }},
        {"ShopItemMiningpick", "ShopMiningpickBuyCoins",
         [](const game::Manager& m) { return m.MiningPickMultiplayer(); }},
        {"ShopItemLamp", "ShopLampBuyCoins",
         [](const game::Manager& m) { return m.FogDestroyerSizeMultiplayer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buy);
        LoadShop();
        OpenPage(c.page);
        // Exactly the two prices, 20 + 40. The second purchase leaves no spare coin, so a price
        // that rose by too much would be refused.
        SetBank(60);
        const int level = c.level(run());
        ASSERT_TRUE(Press(c.buy));
        // The first payment is still being counted off at the second press: 20 of the 60 coins are
        // promised to it, which leaves just the 40 needed.
        PastGuard();
        ASSERT_TRUE(Press(c.buy));
        Settle();
        EXPECT_EQ(run().Bank(), 0) << "20, then 40";
        EXPECT_EQ(c.level(run()), level + 2);
        // The price multiplier of the boots stays at 1, since each item keeps its own.
        EXPECT_EQ(run().BootsCoinPriceMultimpayer(), 1);
    }
}

TEST_F(ShopScenario, DiamondPurchasesPersistAndTheNextMineStartsWithThem) {
    LoadShop();
    // The five purchases cost 40 in all, which leaves 5 for the refusal at the end.
    game::PrefsManager::AddDiamonds(45);
    game::FowDestroyer* fog = scene().FindObjectOfType<game::FowDestroyer>();
    ASSERT_NE(fog, nullptr);
    // Captures the pointer by reference, so after the second load it measures the new scene's fog
    // remover. It throws because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    auto fogSize = [&fog] {  // the fog remover of the scene loaded last
        auto* box = fog->gameObject()->GetComponent<engine::BoxCollider2D>();
        if (!box)
            throw std::runtime_error("the fog remover has no box collider");
        return box->size();
    };
    const engine::Vector2 fogBefore = fogSize();
    // Taken before any purchase; both this mine and the next are compared with these values.
    const int ladders = run().Ladders(), capacity = run().BackpackCapacity();
    const int boots = run().BootsMultiplayer(), pick = run().MiningPickMultiplayer();
    const int coins = run().Bank();

    struct Buy {
        const char* page;
        const char* button;
    };
    // The window is opened once and stays open; each round goes from the main page to an item and
    // back.
    OpenHere();
    for (Buy b :
         {Buy{"ShopItemLadder", "ShopLadderBuyDiamonds"}, Buy{"ShopItemBackpack", "ShopBackpackBuyDiamonds"},
          Buy{"ShopItemBoots", "ShopBootsBuyDiamonds"}, Buy{"ShopItemLamp", "ShopLampBuyDiamonds"},
          Buy{"ShopItemMiningpick", "ShopMiningpickBuyDiamonds"}}) {
        SCOPED_TRACE(b.button);
        // The page button and the purchase are both guarded, so each needs its own wait.
        PastGuard();
        ASSERT_TRUE(Press(b.page));
        PastGuard();
        const size_t before = Popups().size();
        ASSERT_TRUE(Press(b.button));
        auto popups = NewPopups(before);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, "Item bought!");
        PastGuard();
        ASSERT_TRUE(Press("ShopBackButton"));
    }
    // Taken at once, and nothing in coins; the coin prices stay where they were.
    EXPECT_EQ(game::PrefsManager::GetDiamonds(), 45 - 10 - 10 - 5 - 10 - 5);
    EXPECT_EQ(run().Bank(), coins);
    EXPECT_EQ(run().BootsCoinPriceMultimpayer(), 1);
    EXPECT_EQ(run().LampCoinPriceMultiplayer(), 1);
    // This mine, at once.
    EXPECT_EQ(run().Ladders(), ladders + 20);
    EXPECT_EQ(run().BackpackCapacity(), capacity + 10);
    EXPECT_EQ(run().BootsMultiplayer(), boots + 1);
    EXPECT_EQ(run().MiningPickMultiplayer(), pick + 1);
    // One lamp level widens the square by 2.
    EXPECT_EQ(fogSize().x, fogBefore.x + 2.0f);

    // With 5 diamonds left, the 10-diamond ladder pack is refused.
    PastGuard();
    ASSERT_TRUE(Press("ShopItemLadder"));
    PastGuard();
    const size_t before = Popups().size();
    ASSERT_TRUE(Press("ShopLadderBuyDiamonds"));
    auto popups = NewPopups(before);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "Not enough diamonds!");
    EXPECT_TRUE(SameColor(popups[0].color, kRed));
    // The refused pack costs nothing: the 5 diamonds are still there.
    EXPECT_EQ(game::PrefsManager::GetDiamonds(), 5);

    // The next mine starts with every one of them.
    LoadShop();
    EXPECT_EQ(run().Ladders(), ladders + 20);
    EXPECT_EQ(run().BackpackCapacity(), capacity + 10);
    EXPECT_EQ(run().BootsMultiplayer(), boots + 1);
    EXPECT_EQ(run().MiningPickMultiplayer(), pick + 1);
    // The old pointer belonged to the scene that LoadShop has just replaced, so the fog remover
    // has to be looked up again before fogSize is called.
    fog = scene().FindObjectOfType<game::FowDestroyer>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fogSize().x, fogBefore.x + 2.0f) << "the lamp's wider fog square";
}

TEST_F(ShopScenario, TheGuardSwallowsASecondTapWithinATenthsOfASecondPageButtonsIncluded) {
    LoadShop();
    OpenPage("ShopItemLadder");
    SetBank(100);
    ASSERT_TRUE(Press("ShopLadderBuyCoins"));
    const size_t popups = Popups().size();
    // Taken after the first purchase, so the check below concerns the second press alone.
    const int ladders = run().Ladders();
    // Cuts off the first purchase's chime; without this the check for silence would hear it.
    ShopSound()->Stop();
    Frames(3);
    ASSERT_TRUE(Press("ShopLadderBuyCoins"));  // 0.08 s later
    EXPECT_EQ(Popups().size(), popups) << "no check, no pop-up";
    EXPECT_FALSE(ShopSound()->isPlaying()) << "no sound";
    EXPECT_EQ(run().Ladders(), ladders);

    // A page button right after a purchase is swallowed by the same guard.
    ASSERT_TRUE(Press("ShopBackButton"));  // not guarded
    EXPECT_TRUE(Shown("ShopPage1"));
    // Still within 0.2 s of the purchase. The swallowed presses in between have not opened the
    // guard, nor has the back button, which works regardless of it.
    ASSERT_TRUE(Press("ShopItemBoots"));
    EXPECT_FALSE(Shown("ShopPageBoots"));
    EXPECT_TRUE(Shown("ShopPage1"));
    PastGuard();
    ASSERT_TRUE(Press("ShopItemBoots"));
    EXPECT_TRUE(Shown("ShopPageBoots"));
    Settle();
    // 100 - 20 = 80; a second pack would have left 60.
    EXPECT_EQ(run().Bank(), 80) << "one pack paid";
}

TEST_F(ShopScenario, EnergyAtFullTakesTenCoinsAndAt37RefillsOnePointPerStep) {
    LoadShop();
    OpenPage("ShopItemEnergy");
    EXPECT_EQ(Obj("ShopEnergyBuyDiamonds"), nullptr) << "energy is sold for coins only";
    SetBank(20);
    ASSERT_EQ(run().PlayerEnergy(), 100);
    // Full energy does not block the sale: the 10 coins are taken and the energy stays at 100.
    ASSERT_TRUE(Press("ShopEnergyBuyCoins"));
    Settle();
    EXPECT_EQ(run().Bank(), 10);
    EXPECT_EQ(run().PlayerEnergy(), 100);

    SetEnergy(37);
    ASSERT_TRUE(Press("ShopEnergyBuyCoins"));
    // The first value is read before any frame has run, and 38 is expected there: the first point
    // comes with the press itself.
    std::vector<int> seen{run().PlayerEnergy()};
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        seen.push_back(run().PlayerEnergy());
    }
    std::vector<int> expected;
    for (int e = 38; e <= 100; ++e)
        expected.push_back(e);
    // 38 to 100 is 63 values, while 71 were recorded; the other 8 have to stay at 100, with no
    // overshoot.
    expected.resize(seen.size(), 100);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(run().Bank(), 0);
}

TEST_F(ShopScenario, ATapWhileAnotherWindowHoldsTheMinerMarksTheShopButDoesNotOpenIt) {
    LoadShop();
    PlaceMiner(8, 16);
    PastGuard();
    run().SetPlayerCanMove(false);  // what an open bank or carriage window does
    TapCell(9, 17);
    EXPECT_TRUE(gm->isShopClicked());
    EXPECT_FALSE(Shown("ShopWindow"));
    // The collider is only switched off by the window opening, so it stays on here and the shop
    // can still be tapped later.
    EXPECT_TRUE(Need<engine::BoxCollider2D>("Shop").enabled());
    Frames(20);
    EXPECT_FALSE(Shown("ShopWindow"));
}

TEST_F(ShopScenario, OverlappingPaymentsEachTakeTheirPriceAndPromisedCoinsAreSpent) {
    // Boots and then a lamp, 0.2 s between the guarded taps, from 40 coins: both paid in full.
    LoadShop();
    OpenPage("ShopItemBoots");
    // Just enough for both items at 20 each.
    SetBank(40);
    ASSERT_TRUE(Press("ShopBootsBuyCoins"));
    ASSERT_TRUE(Press("ShopBackButton"));
    // Four frames of 0.05 s pass the guard while most of the boots' 20 coins are still uncounted.
    Slow(4);
    ASSERT_TRUE(Press("ShopItemLamp"));
    Slow(4);
    const size_t before = Popups().size();
    ASSERT_TRUE(Press("ShopLampBuyCoins"));
    auto* bank = scene().FindObjectOfType<game::BankDisplay>();
    // The lamp's 20 are promised in full, so anything above 20 is what remains of the boots.
    EXPECT_GT(bank->PromisedCoins(), 20) << "the boots are still being counted off";
    // Bank and promise fall together, coin by coin; as 40 coins paid for two prices of 20, the two
    // figures are equal until both reach 0.
    EXPECT_EQ(run().Bank(), bank->PromisedCoins()) << "every coin left is promised to the two counts";
    ASSERT_EQ(NewPopups(before).size(), 1u);
    EXPECT_EQ(NewPopups(before)[0].text, "Item bought!");
    Settle();
    EXPECT_EQ(run().Bank(), 0);
    EXPECT_EQ(bank->PromisedCoins(), 0);

    // A third purchase while both counts run: refused when the promised coins leave too few, however
    // many coins the counter still shows.
    struct Case {
        int bank;
        bool thirdBought;
    };
    // After 60 for the boots and 20 for the lamp, 80 coins leave 0 free, 99 leave 19 and 100 leave
    // 20. The ladders cost 20, so only the last case can pay for them.
    for (Case c : {Case{80, false}, Case{99, false}, Case{100, true}}) {
        SCOPED_TRACE(c.bank);
        LoadShop();
        // Raises the multiplier from 1 to 3, and 3 times 20 is 60.
        run().AddBootsCoinPriceMultimpayer(2);  // boots at 60, a long count
        OpenPage("ShopItemBoots");
        SetBank(c.bank);
        ASSERT_TRUE(Press("ShopBootsBuyCoins"));
        ASSERT_TRUE(Press("ShopBackButton"));
        Slow(4);
        ASSERT_TRUE(Press("ShopItemLamp"));
        Slow(4);
        ASSERT_TRUE(Press("ShopLampBuyCoins"));  // 20 more
        ASSERT_TRUE(Press("ShopBackButton"));
        Slow(4);
        ASSERT_TRUE(Press("ShopItemLadder"));
        Slow(4);
        bank = scene().FindObjectOfType<game::BankDisplay>();
        // If the counts had already finished, the bank and the free coins would be the same and
        // the case would test nothing.
        ASSERT_GT(bank->PromisedCoins(), 20) << "both counts still run";
        // The counter shows at least twice the price, so a refusal can only come from the promised
        // coins.
        ASSERT_GE(run().Bank(), 40) << "the counter still shows enough for the ladders";
        const int ladders = run().Ladders();
        const size_t popups = Popups().size();
        ASSERT_TRUE(Press("ShopLadderBuyCoins"));
        auto popup = NewPopups(popups);
        ASSERT_EQ(popup.size(), 1u);
        EXPECT_EQ(popup[0].text, c.thirdBought ? "Item bought!" : "Not enough coins!");
        Settle();
        // Ends at 0, 19 and 0 for the three cases: a refused third purchase takes nothing, and an
        // accepted one is paid in full.
        EXPECT_EQ(run().Bank(), c.bank - 60 - 20 - (c.thirdBought ? 20 : 0));
        EXPECT_EQ(run().Ladders(), ladders + (c.thirdBought ? 20 : 0));
    }
}

TEST_F(ShopScenario, TooFewDiamondsAreRefusedInRedInEitherLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    for (Case c : {Case{"en", "Not enough diamonds!"}, Case{"pl", "Za mało diamentów!"}}) {
        SCOPED_TRACE(c.language);
        LoadOptions o;
        o.language = c.language;
        LoadShop(o);
        // Removing what is there and then adding 4 gives exactly 4, even in the second round,
        // where the store still holds the first round's diamonds.
        game::PrefsManager::RemoveDiamonds(game::PrefsManager::GetDiamonds());
        game::PrefsManager::AddDiamonds(4);  // boots cost 5
        OpenPage("ShopItemBoots");
        const int boots = run().BootsMultiplayer();
        ShopSound()->Stop();
        const size_t before = Popups().size();
        ASSERT_TRUE(Press("ShopBootsBuyDiamonds"));
        auto popups = NewPopups(before);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, c.text);
        EXPECT_TRUE(SameColor(popups[0].color, kRed));
        EXPECT_TRUE(ShopSound()->isPlaying());
        EXPECT_EQ(game::PrefsManager::GetDiamonds(), 4);
        EXPECT_EQ(run().BootsMultiplayer(), boots);
        // The stored level is checked as well as the running one, because a diamond purchase
        // writes both.
        EXPECT_EQ(game::PrefsManager::GetBootsMultiplayer(), boots);
    }
}

// The mining pick has a best level (its digging time reaches its floor): the tile and the page then
// show "MAX", and a further purchase, for coins or diamonds, is refused with a message and costs
// nothing.
struct BestCase {
    // The texts expected in one language: the tile's label at level 8, and the refusal once the
    // best level is reached.
    const char* language;
    const char* level8;
    const char* refusal;
};

// Adds the language parameter to the shop fixture, so its helpers work unchanged in TEST_P.
class ShopPickAtBest : public ShopScenario, public ::testing::WithParamInterface<BestCase> {};

TEST_P(ShopPickAtBest, ShowsMaxAndIsNotSoldAgain) {
    const BestCase& c = GetParam();
    LoadOptions o;
    o.language = c.language;
    // One level below the best, so that a single purchase reaches it.
    o.pickLevel = 8;
    LoadShop(o);
    // More than the 5 that level 9 costs: diamonds are left over, and with 200 coins in the bank
    // too, the refusals below cannot be for lack of money.
    game::PrefsManager::AddDiamonds(20);
    SetBank(200);
    OpenHere();
    // The labels are read a frame after the change; the same goes for the other single frames in
    // this test.
    Frames(1);
    EXPECT_EQ(Need<engine::Text>("ShopItemMiningpickLevel").text, c.level8);
    PastGuard();
    ASSERT_TRUE(Press("ShopItemMiningpick"));
    PastGuard();
    ASSERT_TRUE(Press("ShopMiningpickBuyDiamonds"));  // level 9: 0.3 s, the floor
    Frames(1);
    EXPECT_EQ(run().MiningPickMultiplayer(), 9);
    EXPECT_EQ(Need<engine::Text>("ShopMiningpickBuyDiamondsPrice").text, "MAX");
    EXPECT_EQ(Need<engine::Text>("ShopMiningpickBuyCoinsPrice").text, "MAX");

    for (const char* button : {"ShopMiningpickBuyDiamonds", "ShopMiningpickBuyCoins"}) {
        SCOPED_TRACE(button);
        PastGuard();
        const int diamonds = game::PrefsManager::GetDiamonds();
        const size_t before = Popups().size();
        ASSERT_TRUE(Press(button));
        auto popups = NewPopups(before);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, c.refusal);
        EXPECT_TRUE(SameColor(popups[0].color, kRed));
        // Runs long enough for a coin payment to be counted off, so one started by mistake would
        // show in the bank.
        Settle();
        EXPECT_EQ(game::PrefsManager::GetDiamonds(), diamonds);
        EXPECT_EQ(run().Bank(), 200);
        EXPECT_EQ(run().MiningPickMultiplayer(), 9);
        EXPECT_EQ(game::PrefsManager::GetMiningPickMultiplayer(), 9);
        // A refused purchase must not raise the price either.
        EXPECT_EQ(run().MiningPickCoinPriceMultiplayer(), 1);
    }
    PastGuard();
    ASSERT_TRUE(Press("ShopBackButton"));
    Frames(1);
    EXPECT_EQ(Need<engine::Text>("ShopItemMiningpickLevel").text, "MAX");
    EXPECT_EQ(Need<engine::Text>("ShopItemMiningpickCoins").text, "MAX");
    EXPECT_EQ(Need<engine::Text>("ShopItemMiningpickDiamonds").text, "MAX");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopPickAtBest,
                         ::testing::Values(BestCase{"en", "Lv. 8", "Already the best there is!"},
                                           BestCase{"pl", "Poz. 8", "Lepszego już nie ma!"}),
                         [](const ::testing::TestParamInfo<BestCase>& i) {
                             // The language becomes part of the test's name, where gtest allows
                             // only letters, digits and underscores.
                             return std::string(i.param.language);
                         });

// A purchase shows what it changed: the counters it moved flash (drawn larger for a moment), and an
// upgrade's tile on the main page shows its new level.
TEST_F(ShopScenario, APurchaseFlashesTheCountersItChangedAndTheTileShowsTheNewLevel) {
    // One purchase, the counters it should enlarge, and the tile label it should lead to.
    struct Case {
        const char* page;
        const char* button;
        std::vector<const char*> flashing;
        const char* tileLevel;  // the tile's label after the purchase, or null
    };
    const std::vector<Case> cases{
        {"ShopItemLadder", "ShopLadderBuyCoins", {"BankCounter", "LaddersCounter"}, nullptr},
        {"ShopItemLadder", "ShopLadderBuyDiamonds", {"DiamondsCounter", "LaddersCounter"}, nullptr},
        {"ShopItemBackpack", "ShopBackpackBuyCoins", {"BankCounter", "BackpackCounter"}, "Lv. 2"},
        {"ShopItemBoots", "ShopBootsBuyDiamonds", {"DiamondsCounter"}, "Lv. 1"},
        {"ShopItemLamp", "ShopLampBuyCoins", {"BankCounter"}, "Lv. 2"},
        {"ShopItemEnergy", "ShopEnergyBuyCoins", {"BankCounter", "EnergyCounter"}, nullptr},
    };
    // All counters are checked in each case, so one that flashes without cause fails too.
    // GoldCounter is in no case's list, as no purchase touches the gold.
    const char* counters[] = {"BankCounter",     "LaddersCounter", "BackpackCounter",
                              "DiamondsCounter", "EnergyCounter",  "GoldCounter"};
    // Width alone is read; an unchanged counter has scale 1.
    auto scaleOf = [&](const char* name) { return Need<engine::Text>(name).transform().localScale().x; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LoadShop();
        // Added on every round to whatever the store still holds, and enough for the dearest
        // diamond purchase here, the 10 for ladders.
        game::PrefsManager::AddDiamonds(20);
        SetBank(100);
        OpenPage(c.page);
        ASSERT_TRUE(Press(c.button));
        // The flash is already well grown one frame after the press, past 1.2 times the normal
        // size.
        Frames(1);
        for (const char* counter : counters) {
            const bool flashes = std::find_if(c.flashing.begin(), c.flashing.end(), [&](const char* f) {
                                     // Made into a string so that the characters are compared; two
                                     // char pointers would compare addresses.
                                     return std::string(f) == counter;
                                 }) != c.flashing.end();
            if (flashes)
                EXPECT_GT(scaleOf(counter), 1.2f) << counter << " flashes";
            else
                EXPECT_FLOAT_EQ(scaleOf(counter), 1.0f) << counter << " stays";
        }
        Frames(40);  // 0.8 s: the flash is over
        for (const char* counter : counters)
            EXPECT_FLOAT_EQ(scaleOf(counter), 1.0f) << counter;
        // Ladders and energy have no level, so their cases leave this null and stay on the item
        // page.
        if (c.tileLevel) {
            PastGuard();
            ASSERT_TRUE(Press("ShopBackButton"));
            Frames(1);
            // The label's name is the page button's name with "Level" added, such as
            // "ShopItemBootsLevel".
            const std::string level = std::string(c.page) + "Level";
            EXPECT_EQ(Need<engine::Text>(level).text, c.tileLevel);
        }
    }
}
