#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/runtime/engine.hpp"
#include "game/state/manager.hpp"
#include "tests/support/scene_lookup.hpp"
#include "tests/support/temp_content.hpp"

namespace hudtest {

/// An engine over a throw-away content folder, with a fresh run state and the default screen size.
struct EngineTest : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override { testsupport::WriteLayers(dir); }
    // Each engine brings its own run state, clock and screen size: nothing to reset by hand.
    void TearDown() override { engine.reset(); }
    /// Writes scenes/s.json with `objects` (a JSON list), makes the engine and loads the scene.
    engine::Scene& Load(const std::string& objects) {
        dir.Write("scenes/s.json", "{\"objects\": " + objects + "}");
        engine.reset();
        engine::Engine::Options o;
        o.contentDir = dir.path();
        o.seed = 1;
        engine = std::make_unique<engine::Engine>(o);
        EXPECT_TRUE(engine->LoadSceneNow("s"));
        return *engine->activeScene();
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            engine->Frame(dt);
    }
    /// The component T on `object`, shown or hidden; a missing one fails the test by name.
    template <class T>
    T* On(const std::string& object) {
        return &testsupport::Need<T>(*engine->activeScene(), object);
    }
};

}  // namespace hudtest
