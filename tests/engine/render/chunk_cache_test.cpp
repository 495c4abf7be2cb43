// The world's still sprites kept in chunk textures: the picture is exactly the one drawing every sprite
// gives (live sprites between still layers, sprites across chunk edges, a camera off the pixel grid, the
// real first mine while the miner walks and digs), and a chunk is drawn again only when what it holds
// changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/chunk_cache.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "tests/engine/render/headless_scene.hpp"
#include "tests/support/temp_content.hpp"

using namespace engine;
using testsupport::ReadBack;

namespace {

/// Runs one frame, then draws the scene as it stands with the chunks and again with every sprite drawn
/// live, and returns "" when the two pictures are equal, else where they differ.
std::string CachedAgainstLive(Engine& engine, Window& window, float dt) {
    engine.Frame(dt);
    // Drawn after the frame, both from the same scene (what the frame destroyed is gone from both).
    window.DrawFrame(engine.activeScene());
    std::vector<uint32_t> cached = ReadBack(window);
    window.chunks().SetEnabled(false);
    window.DrawFrame(engine.activeScene());
    window.chunks().SetEnabled(true);
    std::vector<uint32_t> live = ReadBack(window);
    size_t differing = 0, first = 0;
    for (size_t k = 0; k < cached.size(); ++k)
        if (cached[k] != live[k] && differing++ == 0)
            first = k;
    if (differing == 0)
        return "";
    const size_t w = static_cast<size_t>(window.width());
    return std::to_string(differing) + " pixels differ, the first at x " + std::to_string(first % w) +
           ", y " + std::to_string(first / w);
}

constexpr const char* kRing =  // a soft-edged disc: partly transparent pixels
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="28" fill="#40c060" stroke="#102010" stroke-width="6" stroke-opacity="0.5"/></svg>)";

struct ChunkFixture : testsupport::HeadlessScene {
    void SetUp() override {
        // 72 pixels per unit: world pixel 0 is a chunk edge, so sprites at the origin straddle four chunks.
        Open({{"split", testsupport::kSplitSprite}, {"ring", kRing}}, R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0.0043, 0.0061, -10],
           "components": [{"type": "Camera", "backgroundColor": "#203040"}]},
          {"name": "Ground", "position": [0, 0], "components": [{"type": "SpriteRenderer", "sprite": "split",
            "size": [4, 2]}]},
          {"name": "Mover", "position": [0.3, 0.2], "components": [{"type": "SpriteRenderer", "sprite": "ring",
            "size": [2, 2], "sortingOrder": 1}]},
          {"name": "Glass", "position": [0.5, 0], "components": [{"type": "SpriteRenderer", "sprite": "ring",
            "size": [3, 3], "sortingOrder": 2, "color": [1, 0.5, 0.5, 0.6]}]},
          {"name": "Turned", "position": [-5, 2], "rotation": 90, "components": [{"type": "SpriteRenderer",
            "sprite": "split", "size": [2, 1], "sortingOrder": 3}]},
          {"name": "Far", "position": [6, 2], "components": [{"type": "SpriteRenderer", "sprite": "ring",
            "size": [2, 2], "sortingOrder": 3}]},
          {"name": "Near", "position": [6.6, 2.3], "components": [{"type": "SpriteRenderer", "sprite": "split",
            "size": [1, 1], "sortingOrder": 4}]}
        ]})");
    }
    GameObject* Object(const char* name) { return engine->activeScene()->Find(name); }
};

}  // namespace

TEST_F(ChunkFixture, LiveSpritesBetweenStillLayersGiveThePictureOfDrawingEverySprite) {
    // The view holds its scale: sprites go onto whole pixels, and the still ones settle into chunks.
    for (int i = 0; i < 50; ++i)
        engine->Frame(0.016f);
    ASSERT_EQ(CachedAgainstLive(*engine, *window, 0.016f), "");
    EXPECT_EQ(window->chunks().stillSprites(), 6u) << "nothing moves yet: every sprite is still";

    // The middle layer moves by fractions of a pixel, and the camera too: the layers under it stay in
    // their chunks, the one above it is drawn over it, clipped to the chunks it shares with it.
    GameObject* mover = Object("Mover");
    GameObject* cam = Object("Cam");
    for (int i = 0; i < 40; ++i) {
        mover->transform().SetPosition(mover->transform().position() + Vector3(0.013f, -0.009f, 0));
        cam->transform().SetPosition(cam->transform().position() + Vector3(-0.0071f, 0.0043f, 0));
        ASSERT_EQ(CachedAgainstLive(*engine, *window, 0.016f), "") << "frame " << i;
        if (i >= static_cast<int>(ChunkCache::kSettleFrames)) {
            EXPECT_EQ(window->chunks().stillSprites(), 5u) << "the moving sprite is live, frame " << i;
        }
    }
    EXPECT_GT(window->chunks().chunkCount(), 0u);
}

TEST_F(ChunkFixture, AChunkIsDrawnAgainOnlyWhenASpriteInItChanges) {
    for (int i = 0; i < 60; ++i)
        engine->Frame(0.016f);
    const ChunkCache& chunks = window->chunks();
    const uint64_t settled = chunks.chunkDraws();
    for (int i = 0; i < 20; ++i)
        engine->Frame(0.016f);
    EXPECT_EQ(chunks.chunkDraws(), settled) << "a still view draws no chunk";

    // "Far" and "Near" share one chunk, alone. A change to "Far" takes it out of the chunk (drawn
    // again at once); once it has held still it goes back in (once more). Drawn in another order, the
    // two are drawn again at once; a hidden sprite just leaves.
    struct Case {
        const char* what;
        void (*change)(GameObject&);
        uint64_t atOnce, settled;
    };
    const Case cases[] = {
        {"recoloured",
         [](GameObject& g) {
             g.GetComponent<SpriteRenderer>()->SetColor(Color{1, 0.2f, 0.2f, 1});
         },
         1, 2},
        {"moved", [](GameObject& g) { g.transform().SetPosition(Vector3(6.1f, 2, 0)); }, 1, 2},
        {"re-ordered", [](GameObject& g) { g.GetComponent<SpriteRenderer>()->SetSortingOrder(5); }, 1, 1},
        {"hidden", [](GameObject& g) { g.SetActive(false); }, 1, 1},
    };
    GameObject* far = Object("Far");
    for (const Case& c : cases) {
        uint64_t before = chunks.chunkDraws();
        c.change(*far);
        engine->Frame(0.016f);
        EXPECT_EQ(chunks.chunkDraws(), before + c.atOnce) << c.what;
        for (int i = 0; i < 20; ++i)
            engine->Frame(0.016f);
        EXPECT_EQ(chunks.chunkDraws(), before + c.settled) << c.what << ", settled";
        EXPECT_EQ(CachedAgainstLive(*engine, *window, 0.016f), "") << c.what;
    }
    // A new sprite is drawn live at first, then joins the chunks it lies in.
    GameObject* added = engine->activeScene()->CreateGameObject("Added");
    added->transform().SetPosition(Vector3(-6, -3, 0));
    auto* r = added->AddComponent<SpriteRenderer>();
    r->SetSprite("ring");
    uint64_t before = chunks.chunkDraws();
    engine->Frame(0.016f);
    EXPECT_EQ(chunks.chunkDraws(), before) << "added: drawn live";
    for (int i = 0; i < 20; ++i)
        engine->Frame(0.016f);
    EXPECT_EQ(chunks.chunkDraws(), before + 1) << "added: joined its chunk once settled";
    EXPECT_EQ(CachedAgainstLive(*engine, *window, 0.016f), "");
}

namespace {
/// The first mine through the real scene, the real input path and the real store in a temp folder.
struct MineChunks : ::testing::Test {
    testsupport::TempDir data;
    std::unique_ptr<Engine> engine;
    InputModule input;
    std::unique_ptr<Window> window;
    void SetUp() override {
        Engine::Options o;
        o.contentDir = TARROWBY_BUILD_CONTENT_DIR;
        o.dataDir = data.path();
        o.seed = 7;
        engine = std::make_unique<Engine>(o);
        window = Window::Create({.headless = true});
        engine->AddModule(window.get());
        engine->AddModule(&input);
        ASSERT_TRUE(engine->LoadSceneNow("01_mine1"));
        engine->Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        engine.reset();
        window.reset();
    }
    /// Taps the on-screen centre of the visible object `name`, as a finger would.
    void Press(const std::string& name) {
        ASSERT_TRUE(PressObjectNamed(*engine->activeScene(), name)) << "no visible " << name;
        engine->Frame(1.0f / 60.0f);
    }
    void TapCell(int x, int y) {
        Vector3 px =
            Camera::main()->WorldToScreenPoint(Vector3(static_cast<float>(x), static_cast<float>(y), 0));
        Input::InjectTap({px.x, px.y});
        engine->Frame(1.0f / 60.0f);
    }
    /// Runs `frames` frames, comparing the cached picture with a live drawing every `every` frames.
    void Compare(const char* what, int frames, int every) {
        for (int i = 0; i < frames; ++i) {
            if (i % every != every - 1) {
                engine->Frame(1.0f / 60.0f);
                continue;
            }
            ASSERT_EQ(CachedAgainstLive(*engine, *window, 1.0f / 60.0f), "") << what << ", frame " << i;
        }
    }
};
}  // namespace

TEST_F(MineChunks, TheCachedMineLooksExactlyLikeTheMineDrawnSpriteBySprite) {
    // Through the tutorial's pages, as a new player would.
    for (const char* page :
         {"HelpPage1Next", "HelpPage2Next", "HelpPage3Next", "HelpPage4Next", "HelpPage5Close"})
        ASSERT_NO_FATAL_FAILURE(Press(page));
    ASSERT_NO_FATAL_FAILURE(Compare("settling", 60, 20));
    EXPECT_GT(window->chunks().stillSprites(), 200u) << "the blocks, fog and buildings are kept in chunks";

    // A walk along the surface (the camera follows by fractions of a pixel), a dig down through three
    // blocks (blocks go, ladders come, the fog fades), and a dig sideways underground.
    TapCell(12, 16);
    ASSERT_NO_FATAL_FAILURE(Compare("walking", 300, 7));
    TapCell(12, 13);
    ASSERT_NO_FATAL_FAILURE(Compare("digging down", 900, 15));
    TapCell(14, 13);
    ASSERT_NO_FATAL_FAILURE(Compare("digging sideways", 600, 15));
    EXPECT_GT(window->chunks().chunkDraws(), 0u);
}
