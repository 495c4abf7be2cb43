#pragma once
// Scenario fixture for the start scene: the real scene file over the build's content, a real store in a
// temp folder, and the real input path for presses. Values stored before the load stand for what earlier
// runs left behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/platform/device_language.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/frontend/start_menu_manager.hpp"
#include "game/frontend/start_mine_button.hpp"
#include "tests/support/temp_content.hpp"

namespace scenario {

class StartScenario : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        engine::platform::ClearDeviceLanguageOverride();
        engine::platform::SetUrlOpenerOverride({});
    }

    /// A new engine over the same data folder; `arrange` stores values before the start scene loads.
    void Load(const std::function<void()>& arrange = {}, const std::string& language = "") {
        engine.reset();
        if (!language.empty())
            engine::platform::SetDeviceLanguageOverride(language);
        engine::Engine::Options eo;
        eo.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        eo.dataDir = data.path();
        eo.seed = 7;
        engine = std::make_unique<engine::Engine>(eo);
        engine->AddModule(&input);
        if (arrange)
            arrange();
        ASSERT_TRUE(engine->LoadSceneNow("00_start"));
        Frames(1);
    }

    engine::Scene& scene() const { return *engine->activeScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(0.02f);
    }
    engine::GameObject* Object(const std::string& name) const { return scene().FindIncludingInactive(name); }
    bool Shown(const std::string& name) const {
        engine::GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
    template <class T>
    T* Get(const std::string& name) const {
        engine::GameObject* go = Object(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// A finger's tap on the on-screen centre of the visible object `name`, dispatched by one frame.
    bool Press(const std::string& name) {
        if (!engine::PressObjectNamed(scene(), name))
            return false;
        Frames(1);
        return true;
    }
    /// A tap at a fraction (0 left .. 1 right) across the visible object `name`, at its middle height.
    bool TapAcross(const std::string& name, float fraction) {
        auto* rt = Get<engine::RectTransform>(name);
        if (!rt || !Shown(name))
            return false;
        engine::Rect r = rt->ScreenRect();
        engine::Input::InjectTap({r.x + r.width * fraction, r.y + r.height * 0.5f});
        Frames(1);
        return true;
    }
    game::StartMenuManager& menu() const { return *scene().FindObjectOfType<game::StartMenuManager>(); }
    std::string TextOf(const std::string& name) const {
        auto* t = Get<engine::Text>(name);
        return t ? t->text : "<none>";
    }

    testsupport::TempDir data;
    engine::InputModule input;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace scenario
