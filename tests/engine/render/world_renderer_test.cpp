// The world's drawing places anew only the sprites that changed, and those still in motion: after any
// change, in any frame, what it hands to the chunk cache is exactly what placing every sprite afresh
// gives. Changes of every kind are made at random between frames of random length, so that bodies move
// inside physics steps and are drawn part way through them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/chunk_cache.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_renderer.hpp"
#include "tests/engine/render/headless_scene.hpp"

using namespace engine;

namespace {

constexpr const char* kDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="28" fill="#40c060" fill-opacity="0.7"/></svg>)";

/// "" when both lists hold the same sprites in the same order, else the first difference.
std::string Differences(const std::vector<ChunkCache::Sprite>& got,
                        const std::vector<ChunkCache::Sprite>& want) {
    if (got.size() != want.size())
        return std::to_string(got.size()) + " sprites where placing every one gives " +
               std::to_string(want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const ChunkCache::Sprite &a = got[i], &b = want[i];
        const bool same = a.id == b.id && a.texture == b.texture && a.dst.x == b.dst.x &&
                          a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h &&
                          a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b &&
                          a.tint.a == b.tint.a && a.blend == b.blend && a.angle == b.angle &&
                          a.flip == b.flip && a.pinned == b.pinned && SDL_RectEquals(&a.world, &b.world);
        if (!same)
            return "sprite " + std::to_string(i) + " (renderer " + std::to_string(a.id) + ") is at " +
                   std::to_string(a.dst.x) + ", " + std::to_string(a.dst.y) + " size " +
                   std::to_string(a.dst.w) + " x " + std::to_string(a.dst.h) + "; placed afresh: renderer " +
                   std::to_string(b.id) + " at " + std::to_string(b.dst.x) + ", " + std::to_string(b.dst.y) +
                   " size " + std::to_string(b.dst.w) + " x " + std::to_string(b.dst.h);
    }
    return "";
}

struct WorldFixture : testsupport::HeadlessScene {
    void SetUp() override {
        auto tile = [](int i) {
            return "{\"name\": \"T" + std::to_string(i) + "\", \"position\": [" +
                   std::to_string(-6 + (i % 8) * 1.5) + ", " + std::to_string(-3 + (i / 8) * 1.7) +
                   "], \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"" +
                   (i % 3 == 0 ? "disc" : "split") + "\", \"sortingOrder\": " + std::to_string(i % 4) + "}]}";
        };
        auto tiles = [&](int from, int to) {
            std::string list;
            for (int i = from; i < to; ++i)
                list += (i > from ? ", " : "") + tile(i);
            return list;
        };
        // Loose tiles, tiles in a group, and sprites riding on a body that moves in physics steps.
        const std::string scene =
            R"({"objects": [{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera"}]},
          {"name": "Group", "position": [-3, 1], "children": [)" +
            tiles(0, 8) + R"(]},
          {"name": "Runner", "position": [0, -2], "components": [{"type": "Rigidbody2D"},
            {"type": "SpriteRenderer", "sprite": "disc", "sortingOrder": 2}], "children": [)" +
            tiles(8, 10) + "]}, " + tiles(10, 24) + "]}";
        Open({{"split", testsupport::kSplitSprite}, {"disc", kDisc}}, scene);
    }
    Scene& scene() { return *engine->activeScene(); }
};

}  // namespace

TEST_F(WorldFixture, EveryFrameHandsOnWhatPlacingEverySpriteAfreshGives) {
    std::mt19937 rng(20261225);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    GameObject* group = scene().Find("Group");
    GameObject* runner = scene().Find("Runner");
    GameObject* cam = scene().Find("Cam");
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "T" + std::to_string(i);
        tiles.push_back(i < 8    ? group->transform().Find(name)
                        : i < 10 ? runner->transform().Find(name)
                                 : scene().Find(name));
        ASSERT_NE(tiles.back(), nullptr) << name;
    }
    std::vector<GameObject*> made;  // objects made during the run, some destroyed again
    auto anyTile = [&]() -> GameObject* {
        if (!made.empty() && pick(4) == 0)
            return made[pick(made.size())];
        return tiles[pick(tiles.size())];
    };
    auto renderer = [&]() { return anyTile()->GetComponent<SpriteRenderer>(); };
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"move a tile",
         [&] {
             Transform& t = anyTile()->transform();
             t.SetPosition(t.position() + Vector3(uniform(-0.4f, 0.4f), uniform(-0.4f, 0.4f), 0));
         }},
        {"move the group",
         [&] {
             Transform& t = group->transform();
             t.SetPosition(t.position() + Vector3(uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), 0));
         }},
        {"turn a tile",
         [&] { anyTile()->transform().SetLocalRotation(pick(2) ? 90.0f * pick(4) : uniform(0, 360)); }},
        {"scale a tile",
         [&] {
             anyTile()->transform().SetLocalScale(
                 {pick(2) ? -1.0f : uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1});
         }},
        {"tint a sprite",
         [&] {
             renderer()->SetColor(Color{uniform(0, 1), 1, 1, pick(2) ? 1.0f : uniform(0, 1)});
         }},
        {"show another sprite",
         [&] {
             renderer()->SetSprite(pick(3) == 0 ? "" : pick(2) ? "disc" : "split");
         }},
        {"re-order a sprite", [&] { renderer()->SetSortingOrder(static_cast<int>(pick(5))); }},
        {"resize a sprite",
         [&] {
             renderer()->SetSize({uniform(0.2f, 2.0f), uniform(0.2f, 2.0f)});
         }},
        {"switch a renderer",
         [&] {
             SpriteRenderer* r = renderer();
             r->SetEnabled(!r->enabled());
         }},
        {"hide or show a tile",
         [&] {
             GameObject* g = anyTile();
             g->SetActive(!g->activeSelf());
         }},
        {"hide or show the group",
         [&] {
             GameObject* g = group;
             g->SetActive(!g->activeSelf());
         }},
        {"run, or stop, the runner",
         [&] {
             runner->GetComponent<Rigidbody2D>()->SetVelocity(
                 pick(3) == 0 ? Vector2{0, 0} : Vector2{uniform(-6, 6), uniform(-3, 3)});
         }},
        {"make a tile",
         [&] {
             GameObject* g = scene().CreateGameObject("Made", pick(2) ? runner : nullptr);
             g->transform().SetPosition({uniform(-7, 7), uniform(-4, 4), 0});
             g->AddComponent<SpriteRenderer>()->SetSprite("split");
             made.push_back(g);
         }},
        {"destroy a made tile",
         [&] {
             if (made.empty())
                 return;
             size_t i = pick(made.size());
             scene().Destroy(made[i]);
             made.erase(made.begin() + static_cast<std::ptrdiff_t>(i));
         }},
        {"hang a tile on the runner", [&] { tiles[10 + pick(14)]->transform().SetParent(runner); }},
        {"pan the camera",
         [&] {
             Transform& t = cam->transform();
             t.SetPosition(t.position() + Vector3(uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 0));
         }},
        {"zoom", [&] { cam->GetComponent<Camera>()->orthographicSize = uniform(3, 7); }},
    };

    ChunkCache freshChunks(window->renderer(), SDL_PIXELFORMAT_ARGB8888);
    WorldRenderer fresh(window->sprites(), freshChunks);
    fresh.SetIncremental(false);
    DrawList scratch;
    const SDL_Color background{0, 0, 0, 255};
    int partFrames = 0;
    std::string last = "the start";
    // Both drawings first see the view hold for as many frames; nothing changes meanwhile.
    constexpr int kWarmUp = 40;
    for (int frame = 0; frame < 900; ++frame) {
        // Most frames change nothing, or one thing; now and then several things change at once.
        const size_t count = frame < kWarmUp || pick(10) < 5 ? 0 : pick(6) == 0 ? 3 : 1;
        for (size_t k = 0; k < count; ++k) {
            const auto& change = changes[pick(changes.size())];
            // The view changes seldom, as in play: most frames keep it.
            if ((change.first == "pan the camera" || change.first == "zoom") && pick(4) != 0)
                continue;
            change.second();
            last = change.first;
        }
        // The frame draws the world, and so does a drawing made after it: what the frame destroyed at
        // its end is gone from that one and from the sprites placed afresh.
        // The fresh drawing records as often as the window's (which counts drawings towards a steady
        // view), so that both switch to exact-size sprites together.
        engine->Frame(uniform(0.004f, 0.03f));
        window->DrawFrame(&scene());
        fresh.Record(scene(), window->width(), window->height(), background, scratch);
        fresh.Record(scene(), window->width(), window->height(), background, scratch);
        if (frame < kWarmUp)
            continue;
        ASSERT_EQ(Differences(window->world().sprites(), fresh.sprites()), "")
            << "frame " << frame << ", after: " << last;
        if (window->world().placedLastFrame() < fresh.placedLastFrame())
            ++partFrames;
    }
    // The frames that placed only some sprites are the ones this checks.
    EXPECT_GT(partFrames, 450);
}

TEST_F(WorldFixture, ASpriteComingOntoTheScreenPartWayThroughAStepIsDrawnThen) {
    // The runner starts beyond the strip off the screen that is still looked at, and crosses into it in
    // long steps drawn in motion: after a step its place is on the screen while it is drawn off it, and
    // it comes on during the frames that follow, with nothing touching it again. Five frames make a
    // step; in one of them the view moves a little, or a sprite is made, so that the frame is placed
    // whole while the runner is off the screen, and each run puts that frame elsewhere in the step.
    ChunkCache freshChunks(window->renderer(), SDL_PIXELFORMAT_ARGB8888);
    WorldRenderer fresh(window->sprites(), freshChunks);
    fresh.SetIncremental(false);
    DrawList scratch;
    GameObject* runner = scene().Find("Runner");
    const uint64_t runnerId = runner->GetComponent<SpriteRenderer>()->serial();
    Transform& cam = scene().Find("Cam")->transform();
    for (int run = 0; run < 10; ++run) {
        const int phase = run % 5;
        const bool pan = run < 5;
        runner->transform().SetPosition({16.0f, 0.0f, 0.0f});
        runner->GetComponent<Rigidbody2D>()->SetVelocity({-40.0f, 0.0f});
        bool cameOn = false;
        for (int frame = 0; frame < 200 && !cameOn; ++frame) {
            if (frame % 5 == phase && pan)
                cam.SetPosition(cam.position() + Vector3(0.001f, 0.0f, 0.0f));
            if (frame % 5 == phase && !pan)
                scene().CreateGameObject("Made")->AddComponent<SpriteRenderer>()->SetSprite("split");
            engine->Frame(0.004f);
            window->DrawFrame(&scene());
            for (int i = 0; i < 2; ++i)
                fresh.Record(scene(), window->width(), window->height(), SDL_Color{0, 0, 0, 255}, scratch);
            ASSERT_EQ(Differences(window->world().sprites(), fresh.sprites()), "")
                << "run " << run << ", frame " << frame;
            for (const ChunkCache::Sprite& s : fresh.sprites())
                cameOn = cameOn || s.id == runnerId;
        }
        EXPECT_TRUE(cameOn) << "run " << run << ": the runner never came onto the screen";
    }
}
