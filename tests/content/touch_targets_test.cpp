// Touch targets of the shipped scenes: every button a finger can hit is at least 48 dp on each side on a
// 6-inch 1280x720 phone, wherever it sits (hidden windows and pages included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/temp_content.hpp"

namespace {

// A 6-inch 1280x720 screen has sqrt(1280^2 + 720^2) / 6 = 244.8 pixels per inch; a dp is 1/160 inch.
const double kPixelsPerInch = std::sqrt(1280.0 * 1280.0 + 720.0 * 720.0) / 6.0;
const double kMinButtonPx = 48.0 * kPixelsPerInch / 160.0;  // 73.4 px

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(TARROWBY_BUILD_CONTENT_DIR) / "scenes"))
        if (e.path().extension() == ".json")
            out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TouchTargets, EveryButtonOfEveryShippedSceneIsAtLeast48DpEachWay) {
    EXPECT_NEAR(kMinButtonPx, 73.4, 0.05);
    const std::vector<std::string> scenes = ShippedScenes();
    ASSERT_GE(scenes.size(), 3u);
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        testsupport::TempDir data;
        engine::Engine::Options eo;
        eo.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        eo.dataDir = data.path();
        eo.seed = 3;
        auto eng = std::make_unique<engine::Engine>(eo);
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(eng->LoadSceneNow(name));
        int buttons = 0;
        for (engine::GameObject* go : eng->activeScene()->AllObjects()) {
            if (!go->GetComponent<engine::Button>())
                continue;
            ++buttons;
            const auto* rt = go->GetComponent<engine::RectTransform>();
            ASSERT_NE(rt, nullptr) << go->name << ": a button needs a rectangle to be hit";
            engine::Rect r = rt->ScreenRect();
            EXPECT_GE(r.width, kMinButtonPx) << go->name << " is " << r.width << " x " << r.height << " px";
            EXPECT_GE(r.height, kMinButtonPx) << go->name << " is " << r.width << " x " << r.height << " px";
        }
        if (name != "engine_demo") {
            EXPECT_GT(buttons, 0);
        }
    }
}

}  // namespace
