// How the built-in player works the windows of a mine: the tutorial, the mine's card, the pause, the end
// of the mine,
// and the town's bank, shop and carriage.
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "game/autoplay/autoplay_bot.hpp"

namespace game {
namespace {

/// Seconds after the carriage's window opened when all its stars have come up (they come 0.5 s apart).
constexpr float kStarsShown = 1.6f;

/// Star animators under `panel` that have come up.
int32_t StarsShown(const engine::GameObject& panel) {
    int32_t n = 0;
    for (engine::GameObject* child : panel.transform().children()) {
        if (!child->activeInHierarchy())
            continue;
        if (engine::Animator* a = child->GetComponent<engine::Animator>())
            if (a->currentStateName() == "Shown")
                ++n;
        n += StarsShown(*child);
    }
    return n;
}

/// The first shown button under `root` whose name ends with `suffix`.
engine::GameObject* ShownButtonEndingWith(const engine::GameObject& root, std::string_view suffix) {
    for (engine::GameObject* child : root.transform().children()) {
        if (!child->activeInHierarchy())
            continue;
        const std::string& n = child->name;
        if (child->GetComponent<engine::Button>() && n.size() > suffix.size() &&
            std::string_view(n).substr(n.size() - suffix.size()) == suffix)
            return child;
        if (engine::GameObject* found = ShownButtonEndingWith(*child, suffix))
            return found;
    }
    return nullptr;
}

}  // namespace

bool AutoplayBot::StepWindows(engine::Scene& scene, const MineView& view) {
    if (engine::GameObject* help = Shown(scene, "HelpWindow")) {
        // The tutorial: page on to its last page and close it.
        for (const char* suffix : {"Close", "Next"})
            if (engine::GameObject* button = ShownButtonEndingWith(*help, suffix)) {
                Press(scene, button->name);
                return true;
            }
        return true;
    }
    if (Shown(scene, "MineCard")) {
        // The mine's card: read at a glance and tapped away, which starts the clock.
        Press(scene, "MineCard");
        return true;
    }
    if (Shown(scene, "LevelEndWindow")) {
        EndMine(view, false);
        return true;
    }
    if (Shown(scene, "PauseWindow")) {
        Press(scene, "ContinueButton");
        return true;
    }
    if (Shown(scene, "WozWindow"))
        return StepCarriageWindow(scene, view);
    if (Shown(scene, "BankWindow")) {
        StepBankWindow(scene, view);
        return true;
    }
    if (Shown(scene, "ShopWindow")) {
        StepShopWindow(scene, view);
        return true;
    }
    return false;
}

void AutoplayBot::WalkedIn() {
    memory_.stepAway = false;
    move_.reset();
    buildingStill_.reset();
}

bool AutoplayBot::StepCarriageWindow(engine::Scene& scene, const MineView& view) {
    WalkedIn();
    engine::GameObject* panel = Shown(scene, "WozNextMinePanel");
    if (!panel) {
        // The ticket is not covered yet.
        Press(scene, "WozPriceBack");
        memory_.errand = Errand::None;
        return true;
    }
    if (ratedAt_ < 0.0f)
        ratedAt_ = clock_;
    if (clock_ - ratedAt_ < kStarsShown)
        return true;
    if (!reported_) {
        MineResult r = Result(view, true);
        r.stars = StarsShown(*panel);
        reported_ = true;
        ++won_;
        nextMine_ = mine_ + 1;
        if (options_.onMine)
            options_.onMine(r);
        bool last = options_.lastMine && mine_ >= *options_.lastMine;
        if (last || !scene.run().content().SceneExists("01_mine" + std::to_string(mine_ + 1))) {
            finished_ = true;
            return true;
        }
    }
    Press(scene, "WozGo");
    Wait(1.0f);
    return true;
}

void AutoplayBot::StepBankWindow(engine::Scene& scene, const MineView& view) {
    WalkedIn();
    // Selling counts the coins up, then the gold down; leave once both have settled.
    if (view.counters().gold > 0 || view.counters().bank != lastBank_) {
        lastBank_ = view.counters().bank;
        bankSteadySince_ = clock_;
        return;
    }
    if (clock_ - bankSteadySince_ < 0.3f)
        return;
    if (Press(scene, "BankWindowBackButton")) {
        memory_.errand = Errand::None;
        memory_.refused.clear();
        memory_.untappable.clear();
        PlanShopping(view.counters(), memory_);
        if (!memory_.shopping.empty())
            memory_.errand = Errand::Shop;
    }
}

void AutoplayBot::StepShopWindow(engine::Scene& scene, const MineView& view) {
    WalkedIn();
    if (memory_.shopping.empty()) {
        if (Press(scene, "ShopExitButton")) {
            memory_.laddersAtShopExit = view.counters().ladders;
            memory_.errand = Errand::None;
            memory_.refused.clear();
            memory_.untappable.clear();
        }
        return;
    }
    std::string next = memory_.shopping.front();
    memory_.shopping.erase(memory_.shopping.begin());
    if (!Press(scene, next))
        Wait(kPressPause);  // not shown (a page that did not open): go on with the rest
}

}  // namespace game
