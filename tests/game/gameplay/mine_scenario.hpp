#pragma once
// Scenario fixture for the playable first mine: the real scene over the build's content, a real store in
// a temp folder, a fixed seed and the real input path for taps. Each test arranges the cells it needs
// around the miner, then taps and steps frames of 0.02 s (one physics step each).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_module.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/platform/device_language.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/gameplay/gameplay_manager.hpp"
#include "game/gameplay/player.hpp"
#include "game/hud/floating_text.hpp"
#include "game/state/manager.hpp"
#include "game/state/prefs_manager.hpp"
#include "game/world/block.hpp"
#include "game/world/grid.hpp"
#include "tests/support/mine_card.hpp"
#include "tests/support/scene_lookup.hpp"
#include "tests/support/temp_content.hpp"

namespace scenario {

/// What a pop-up under the canvas shows.
struct Popup {
    std::string text;
    engine::Color color;
    int fontSize = 0;
};

/// The first mine, loaded and started, with helpers to arrange cells and drive the miner.
class MineScenario : public ::testing::Test {
  protected:
    struct LoadOptions {
        bool helpDone = true;
        /// Device language for this run; empty: the desktop default ("Error").
        std::string language;
        int lampLevel = 1;
        int pickLevel = 0;
        uint64_t seed = 77;
        /// Opens the mixer on SDL's dummy driver, so that sources report whether they play.
        bool audio = false;
        /// Runs after the scene is loaded (Awake done) and before its Start, e.g. to set the level time.
        std::function<void(game::GameplayManager&)> beforeStart;
        /// The mine scene to load.
        std::string scene = "01_mine1";
        /// Leaves the mine's card up (its clock not started); by default the card goes at the end of
        /// the load, so that the clock starts as the test begins.
        bool keepCard = false;
    };

    void TearDown() override {
        if (engine && audio)
            engine->RemoveModule(audio.get());
        engine.reset();
        audio.reset();
        engine::platform::ClearDeviceLanguageOverride();
    }

    /// Loads the mine (by default "01_mine1") and runs its first frame (the start steps and the mine's
    /// build); then the mine's card goes, which starts the clock, unless the options keep it.
    void Load(const LoadOptions& o) {
        // A new engine brings a fresh run state, input queue and screen.
        if (engine && audio)
            engine->RemoveModule(audio.get());
        engine.reset();
        audio.reset();
        if (!o.language.empty())
            engine::platform::SetDeviceLanguageOverride(o.language);
        engine::Engine::Options eo;
        eo.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        eo.dataDir = data.path();
        eo.seed = o.seed;
        engine = std::make_unique<engine::Engine>(eo);
        engine->AddModule(&input);
        if (o.audio) {
            audio = std::make_unique<engine::AudioModule>(engine::AudioModule::Options{true});
            engine->AddModule(audio.get());
        }
        game::PrefsManager::SetHelpDone(o.helpDone ? 1 : 0);
        while (game::PrefsManager::GetFogDestroyerSizeMultiplayer() < o.lampLevel)
            game::PrefsManager::AddFogDestroyerSizeMultiplayer();
        for (int i = 0; i < o.pickLevel; ++i)
            game::PrefsManager::AddMiningPickMultiplayer();
        ASSERT_TRUE(engine->LoadSceneNow(o.scene));
        gm = scene().FindObjectOfType<game::GameplayManager>();
        grid = scene().FindObjectOfType<game::Grid>();
        player = scene().FindObjectOfType<game::Player>();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(player, nullptr);
        if (o.beforeStart)
            o.beforeStart(*gm);
        engine->Frame(0.02f);
        if (!o.keepCard)
            testsupport::DismissMineCard(scene());
    }
    void Load() { Load(LoadOptions{}); }

    engine::Scene& scene() const { return *engine->activeScene(); }
    /// The component T on the object `name`, shown or hidden; a missing one fails the test by name.
    template <class T>
    T& Need(const std::string& name) const {
        return testsupport::Need<T>(scene(), name);
    }
    game::Manager& run() const { return game::Manager::Instance(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(0.02f);
    }

    static int Round(float v) { return engine::Mathf::RoundToInt(v); }

    /// The children of `parent` standing on cell (x, y).
    std::vector<engine::GameObject*> At(const char* parent, int x, int y) const {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* root = scene().Find(parent))
            for (engine::GameObject* c : root->transform().children()) {
                engine::Vector3 p = c->transform().position();
                if (Round(p.x) == x && Round(p.y) == y)
                    out.push_back(c);
            }
        return out;
    }
    engine::GameObject* BlockAt(int x, int y) const {
        auto v = At("Diggable", x, y);
        return v.empty() ? nullptr : v.front();
    }
    size_t LaddersAt(int x, int y) const { return At("Ladder", x, y).size(); }
    size_t FogAt(int x, int y) const { return At("FOW", x, y).size(); }

    /// Empties cell (x, y) of blocks (takes effect at the end of the next frame).
    void Clear(int x, int y) {
        for (engine::GameObject* b : At("Diggable", x, y))
            scene().Destroy(b);
    }
    /// Puts a block of the template `name` ("Dirt1", "Gold3", "Stone1", ...) into cell (x, y), replacing
    /// whatever block stood there.
    engine::GameObject* Put(const std::string& name, int x, int y) {
        Clear(x, y);
        return scene().Instantiate("Prefabs/" + name, engine::Vector3(float(x), float(y), 0), 0.0f,
                                   scene().Find("Diggable"));
    }
    engine::GameObject* PutLadder(int x, int y) {
        return scene().Instantiate("Prefabs/Ladder", engine::Vector3(float(x), float(y), 0), 0.0f,
                                   scene().Find("Ladder"));
    }
    /// Stands the miner on cell (x, y) (emptied), and the camera over it.
    void PlaceMiner(int x, int y) {
        Clear(x, y);
        player->transform().SetPosition(engine::Vector3(float(x), float(y), 0));
        CenterCamera();
    }
    void CenterCamera() {
        engine::Camera* cam = engine::Camera::main();
        engine::Vector3 p = player->transform().position();
        cam->transform().SetPosition(engine::Vector3(p.x, p.y, cam->transform().position().z));
    }
    engine::Vector3 MinerPos() const { return player->transform().position(); }

    /// A finger's tap on the world point (x, y), dispatched by one frame.
    void TapWorld(float x, float y) {
        engine::Vector3 px = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(x, y, 0));
        engine::Input::InjectTap({px.x, px.y});
        engine->Frame(0.02f);
    }
    void TapCell(int x, int y) { TapWorld(float(x), float(y)); }
    /// A finger's tap on the on-screen centre of the visible object `name` (a button), dispatched by one
    /// frame; false (and no tap) when no such object is on the screen.
    bool Press(const std::string& name) {
        if (!engine::PressObjectNamed(scene(), name))
            return false;
        engine->Frame(0.02f);
        return true;
    }

    /// The run's energy set to exactly `energy`.
    void SetEnergy(int energy) { run().RemoveEnergy(run().PlayerEnergy() - energy); }
    void SetLadders(int ladders) {
        run().RemoveLadders(run().Ladders());
        run().AddLadders(ladders);
    }
    void SetGold(int gold) {
        run().RemoveGold(run().PlayerGold());
        run().AddGold(gold);
    }

    /// Every pop-up now under the canvas, oldest first.
    std::vector<Popup> Popups() const {
        std::vector<Popup> out;
        engine::GameObject* canvas = scene().Find("Canvas");
        if (!canvas)
            return out;
        for (engine::GameObject* c : canvas->transform().children())
            if (c->GetComponent<game::FloatingText>())
                if (auto* t = c->GetComponent<engine::Text>())
                    out.push_back({t->text, t->color, t->fontSize});
        return out;
    }

    testsupport::TempDir data;
    engine::InputModule input;
    std::unique_ptr<engine::AudioModule> audio;
    std::unique_ptr<engine::Engine> engine;
    game::GameplayManager* gm = nullptr;
    game::Grid* grid = nullptr;
    game::Player* player = nullptr;
};

}  // namespace scenario
