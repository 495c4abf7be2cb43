// The mine's HUD as drawn at 1280x720 on a 6-inch phone: with every counter at its widest (five digits,
// the backpack at "100/100") no text box of the top bar touches another, an icon, the time bar or the
// pause button; the time left sits on its bar; a message pop-up is at least 2.5 mm tall, outlined, and
// above the miner's head, and the pop-ups of a dug gold block and a diamond are drawn at least 24 px
// high. The real scenes, the real fonts, measured where the glyphs were drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "game/gameplay/cloud.hpp"
#include "game/gameplay/time_left_display.hpp"
#include "game/hud/floating_text_controller.hpp"
#include "tests/game/gameplay/mine_scenario.hpp"

namespace {

using engine::Rect;

struct Box {
    std::string name;
    Rect r;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class DrawnHud : public scenario::MineScenario {
  protected:
    void LoadDrawn(const std::string& scene) {
        if (engine && window)
            engine->RemoveModule(window.get());
        window.reset();
        LoadOptions o;
        o.scene = scene;
        Load(o);
        window = engine::Window::Create({.headless = true});
        engine->AddModule(window.get());
        ASSERT_EQ(engine::Screen::width(), 1280);
        ASSERT_EQ(engine::Screen::height(), 720);
    }
    void TearDown() override {
        if (engine && window)
            engine->RemoveModule(window.get());
        MineScenario::TearDown();
        window.reset();
    }
    Rect Drawn(const std::string& name) {
        auto* t = Obj(name)->GetComponent<engine::Text>();
        EXPECT_NE(t, nullptr) << name;
        return t ? t->renderedRect() : Rect{};
    }
    Rect Laid(const std::string& name) {
        return Obj(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    engine::GameObject* Obj(const std::string& name) {
        engine::GameObject* go = scene().Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    std::unique_ptr<engine::Window> window;
};

TEST_F(DrawnHud, CountersAtTheirWidestNeverRunIntoANeighbour) {
    const char* counters[] = {"GoldCounter",    "BackpackCounter", "BankCounter",  "EnergyCounter",
                              "LaddersCounter", "DiamondsCounter", "TicketCounter"};
    const char* others[] = {"GoldIcon",     "BackpackIcon", "BankIcon", "EnergyIcon", "LaddersIcon",
                            "DiamondsIcon", "TicketIcon",   "TimeBar",  "PauseButton"};
    struct Case {
        const char* what;
        int gold, capacity, big;  // `big` goes into the bank, energy, ladders and diamonds
        int ticketGold;           // gold on the stage that sets the ticket price
        const char* backpack;
        const char* ticket;
    };
    const Case cases[] = {
        {"widest", 100, 100, 99999, 24999, "100/100", "99996"},
        {"a fresh mine's", 0, 10, 0, 0, "0/10", "0"},
    };
    struct Mine {
        const char* scene;
        const char* timeLeft;  // the mine's full time
    };
    for (Mine mine : {Mine{"01_mine1", "5:00"}, Mine{"01_mine2", "4:00"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mine.scene) + ", " + c.what + " values");
            LoadDrawn(mine.scene);
            SetGold(0);
            run().AddBackpackCapacity(c.capacity - run().BackpackCapacity());
            SetGold(c.gold);
            run().AddBank(c.big - run().Bank());
            SetEnergy(c.big);
            SetLadders(c.big);
            game::PrefsManager::AddDiamonds(c.big - game::PrefsManager::GetDiamonds());
            run().SetTicketPrice(c.ticketGold);
            Frames(2);
            EXPECT_EQ(Obj("BackpackCounter")->GetComponent<engine::Text>()->text, c.backpack);
            EXPECT_EQ(Obj("TicketCounter")->GetComponent<engine::Text>()->text, c.ticket);
            EXPECT_EQ(Obj("BankCounter")->GetComponent<engine::Text>()->text, std::to_string(c.big));

            std::vector<Box> boxes;
            for (const char* n : counters)
                boxes.push_back({n, Drawn(n)});
            for (const char* n : others)
                boxes.push_back({n, Laid(n)});
            const Rect bar = Laid("TopBar");
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Rect& r = boxes[i].r;
                EXPECT_GT(r.width, 0.0f) << boxes[i].name << " was not drawn";
                EXPECT_GE(r.x, 0.0f) << boxes[i].name;
                EXPECT_LE(r.x + r.width, 1280.0f) << boxes[i].name;
                EXPECT_GE(r.y, bar.y) << boxes[i].name << " hangs below the top bar";
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(Overlap(r, boxes[j].r))
                        << boxes[i].name << " [" << r.x << ", " << r.x + r.width << "] runs into "
                        << boxes[j].name << " [" << boxes[j].r.x << ", " << boxes[j].r.x + boxes[j].r.width
                        << "]";
            }
            // The time left is written on its bar, inside it.
            const Rect time = Drawn("TimeLeft"), timeBar = Laid("TimeBar");
            EXPECT_EQ(Obj("TimeLeft")->GetComponent<engine::Text>()->text, mine.timeLeft);
            EXPECT_GE(time.x, timeBar.x);
            EXPECT_LE(time.x + time.width, timeBar.x + timeBar.width);
        }
    }
}

TEST_F(DrawnHud, TheTimeLeftFollowsTheClockDownToZeroAndNoFurther) {
    LoadDrawn("01_mine1");
    auto text = [&] { return Obj("TimeLeft")->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(text(), "5:00");
    gm->czasPlanszaSek = 61.0f;
    Frames(1);  // the clock's tenth-second pass runs between frames of 0.02 s
    EXPECT_EQ(text(), game::TimeLeftDisplay::Format(gm->czasPlanszaSek));
    gm->czasPlanszaSek = 0.35f;
    for (int i = 0; i < 60; ++i)
        Frames(1);
    EXPECT_LE(gm->czasPlanszaSek, 0.0f);
    EXPECT_EQ(text(), "0:00");
}

TEST_F(DrawnHud, AMessageIsAtLeastTwoAndAHalfMillimetresTallOutlinedAndAboveTheMinersHead) {
    // A 6-inch 1280x720 screen: sqrt(1280^2 + 720^2) / 6 = 244.8 px per inch, 9.64 px per mm.
    const double pxPerMm = std::sqrt(1280.0 * 1280.0 + 720.0 * 720.0) / 6.0 / 25.4;
    for (const char* mine : {"01_mine1", "01_mine2"}) {
        SCOPED_TRACE(mine);
        LoadDrawn(mine);
        struct Case {
            const char* what;
            engine::Vector2 cell;  // where the miner stands: on the surface under the sky, down in the dirt
        };
        for (Case c : {Case{"over the sky", {1, 16}}, Case{"over the dirt", {6, 9}}}) {
            SCOPED_TRACE(c.what);
            PlaceMiner(static_cast<int>(c.cell.x), static_cast<int>(c.cell.y));
            CenterCamera();
            Frames(1);
            // The top of the miner's box on the screen when the message is raised.
            auto* box = player->gameObject()->GetComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            engine::Bounds b = box->bounds();
            engine::Vector3 head = engine::Camera::main()->WorldToScreenPoint({b.center.x, b.max().y, 0});
            engine::Vector3 feet = engine::Camera::main()->WorldToScreenPoint({b.center.x, b.min().y, 0});
            game::FloatingTextController::CreateFloatingText("Brak energii!", player->gameObject(),
                                                             {1, 0, 0, 1}, 20);
            Frames(1);
            engine::GameObject* popup = nullptr;
            for (engine::GameObject* go : Obj("Canvas")->transform().children())
                if (go->GetComponent<game::FloatingText>())
                    popup = go;
            ASSERT_NE(popup, nullptr);
            const auto* label = popup->GetComponent<engine::Text>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->fontSize, 20) << "the message keeps its size as a value";
            const double px = label->fontSize * engine::Canvas::ScaleFactor();
            EXPECT_GE(px / pxPerMm, 2.5) << px << " px";
            EXPECT_GE(label->outlineColor.a, 1.0f) << "an opaque outline";
            EXPECT_LT(
                0.3f * label->outlineColor.r + 0.6f * label->outlineColor.g + 0.1f * label->outlineColor.b,
                0.15f)
                << "a dark outline under the bright message colours";
            EXPECT_GE(label->outlineWidth * engine::Canvas::ScaleFactor(), 2.0f);
            // The text is drawn wholly above the head.
            const Rect drawn = label->renderedRect();
            EXPECT_GT(drawn.height, 0.0f);
            EXPECT_GE(drawn.y, head.y) << "the text's bottom is above the miner's head";
            EXPECT_LT(drawn.y, head.y + (head.y - feet.y)) << "and close to it, within a miner's height";
            EXPECT_NEAR(drawn.x + drawn.width / 2, head.x, 2.0f) << "centred over the miner";
            Frames(80);  // the pop-up's life is over
        }
    }
}

TEST(TimeLeftFormat, MinutesAndTwoDigitSecondsRoundedUpAndNeverBelowZero) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {300.0f, "5:00"},
        {299.9f, "5:00"},
        {299.0f, "4:59"},
        {240.0f, "4:00"},
        {61.0f, "1:01"},
        {60.0f, "1:00"},
        {59.95f, "1:00"},
        {9.0f, "0:09"},
        {0.1f, "0:01"},
        {0.04f, "0:00"},
        {0.0f, "0:00"},
        {-0.1f, "0:00"},
        {-500.0f, "0:00"},
        {3600.0f, "60:00"},
        // the clock's own float steps: ten passes of 0.1 off 300 do not land on 299 exactly
        {300.0f - 10 * 0.1f, "4:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::TimeLeftDisplay::Format(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(game::TimeLeftDisplay::Format(std::numeric_limits<float>::quiet_NaN()), "0:00");
    // Past any clock, still a time and not a wrapped negative number.
    EXPECT_EQ(game::TimeLeftDisplay::Format(std::numeric_limits<float>::infinity()).find('-'),
              std::string::npos);
}

// A find's pop-up keeps its font size as the value the dig gives (14), and is drawn larger by the
// template's scale: gold at least 24 px high at 1280x720 (2.5 mm on a 6-inch phone), a diamond larger
// still. Dug for real beside the miner; the diamond draw (the first random number taken after the
// block's wait, the clouds stopped) is decided by a seed set before each frame.
TEST_F(DrawnHud, TheGoldAndDiamondPopUpsOfARealDigAreDrawnAtLeast24PixelsHigh) {
    struct Case {
        const char* block;
        bool diamond;
        const char* says;
    };
    int goldPx = 0;
    for (Case c : {Case{"Gold3", false, "+3 GOLD!"}, Case{"Stone1", true, "+1 DIAMOND!"}}) {
        SCOPED_TRACE(c.block);
        LoadDrawn("01_mine1");
        for (game::Cloud* cloud : scene().FindObjectsOfType<game::Cloud>())
            cloud->gameObject()->SetActive(false);
        uint64_t seed = 0;
        for (uint64_t s = 1; s < 1000000 && seed == 0; ++s) {
            engine::Random::InitState(s);
            if (engine::Random::value() < 0.04f)
                seed = s;
        }
        ASSERT_NE(seed, 0u);
        PlaceMiner(5, 10);
        Put(c.block, 6, 10);
        Put("Dirt1", 6, 9);  // the ground under it
        Frames(1);
        TapCell(6, 10);
        const engine::Text* label = nullptr;
        for (int i = 0; i < 600 && !label; ++i) {
            if (c.diamond)
                engine::Random::InitState(seed);
            Frames(1);
            for (engine::GameObject* go : Obj("Canvas")->transform().children())
                if (go->GetComponent<game::FloatingText>())
                    if (const auto* t = go->GetComponent<engine::Text>(); t && t->text == c.says)
                        label = t;
        }
        ASSERT_NE(label, nullptr) << "no pop-up " << c.says;
        Frames(1);  // drawn once
        EXPECT_EQ(label->fontSize, 14) << "the find keeps its size as a value";
        EXPECT_GE(label->renderedFontPixels(), 24) << "drawn " << label->renderedFontPixels() << " px high";
        EXPECT_GT(label->renderedRect().height, 0.0f);
        if (c.diamond)
            EXPECT_GT(label->renderedFontPixels(), goldPx) << "a diamond is drawn larger than gold";
        else
            goldPx = label->renderedFontPixels();
    }
}

}  // namespace
