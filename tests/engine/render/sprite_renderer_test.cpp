// Sprites on screen: draw order, mirroring and rotation seen in the pixels, the size-bucketed texture
// cache under a zoom, and a missing sprite set from code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "tests/engine/render/headless_scene.hpp"

using namespace engine;

namespace {
constexpr const char* kGreen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#00ff00"/></svg>)";

struct SpriteFixture : testsupport::HeadlessScene {
    void SetUp() override {
        // Camera at the origin, 72 pixels per unit; sprites 2 units (144 px) big.
        Open({{"split", testsupport::kSplitSprite}, {"green", kGreen}}, R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
          {"name": "Top", "position": [-4, 0], "components": [{"type": "SpriteRenderer", "sprite": "split",
            "size": [2, 2], "sortingOrder": 2}]},
          {"name": "Below", "position": [-3, 0], "components": [{"type": "SpriteRenderer", "sprite": "green",
            "size": [2, 2], "sortingOrder": 1}]},
          {"name": "SameOrderFirst", "position": [0, 3], "components": [{"type": "SpriteRenderer", "sprite": "green",
            "size": [2, 2]}]},
          {"name": "SameOrderLater", "position": [1, 3], "components": [{"type": "SpriteRenderer", "sprite": "split",
            "size": [2, 2]}]},
          {"name": "Mirrored", "position": [3, 0], "scale": [-1, 1, 1],
           "components": [{"type": "SpriteRenderer", "sprite": "split", "size": [2, 2]}]},
          {"name": "Turned", "position": [6, 0], "rotation": 90,
           "components": [{"type": "SpriteRenderer", "sprite": "split", "size": [2, 2]}]}
        ]})");
    }
    /// The colour at a world point after drawing the frame, as 0xRRGGBB.
    uint32_t ColourAt(Vector2 world) {
        window->DrawFrame(engine->activeScene());
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        SDL_Rect r{static_cast<int>(p.x), 720 - 1 - static_cast<int>(p.y), 1, 1};
        uint32_t px = 0;
        EXPECT_EQ(SDL_RenderReadPixels(window->renderer(), &r, SDL_PIXELFORMAT_RGB888, &px, 4), 0);
        return px & 0xFFFFFF;
    }
};
}  // namespace

namespace {
void ExpectOrderMirrorAndRotation(SpriteFixture& f) {
    struct Case {
        const char* what;
        Vector2 world;
        uint32_t colour;
    };
    const Case cases[] = {
        {"the higher sorting order is on top where they overlap", {-3.5f, 0}, 0x0000ff},
        {"the lower one shows beside it", {-2.5f, 0}, 0x00ff00},
        {"equal orders: the later-created is on top", {0.5f, 3}, 0xff0000},
        {"unmirrored split: red on the left", {-4.5f, 0}, 0xff0000},
        {"mirrored: blue on the left", {2.5f, 0}, 0x0000ff},
        {"mirrored: red on the right", {3.5f, 0}, 0xff0000},
        {"a quarter turn counter-clockwise puts the left half at the bottom", {6, -0.5f}, 0xff0000},
        {"and the right half on top", {6, 0.5f}, 0x0000ff},
        {"nothing drawn: the camera's background", {0, -3}, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.ColourAt(c.world), c.colour) << c.what;

    // A disabled renderer or a hidden object draws nothing.
    f.engine->activeScene()->Find("Top")->GetComponent<SpriteRenderer>()->SetEnabled(false);
    EXPECT_EQ(f.ColourAt({-3.5f, 0}), 0x00ff00u);
    f.engine->activeScene()->Find("Below")->SetActive(false);
    EXPECT_EQ(f.ColourAt({-3.5f, 0}), 0x000000u);
}
}  // namespace

TEST_F(SpriteFixture, OrderMirrorAndRotationShowInThePixels) {
    ExpectOrderMirrorAndRotation(*this);
}

TEST_F(SpriteFixture, AStillViewCopiesExactTexturesWithTheSamePixelsAndNoSeams) {
    // Two opaque tiles side by side, the camera off the pixel grid by a fraction.
    for (float x : {-7.0f, -5.0f}) {
        GameObject* tile = engine->activeScene()->CreateGameObject("Tile");
        tile->transform().SetPosition(Vector3(x, -3, 0));
        auto* r = tile->AddComponent<SpriteRenderer>();
        r->SetSprite("green");
        r->SetSize({2, 2});
    }
    Camera::main()->transform().SetPosition(Vector3(0.0037f, 0.0051f, -10));
    // Once the view has held its scale, sprites are drawn from exact-size textures (turns baked in)...
    for (int i = 0; i < 40; ++i)
        engine->Frame(0.016f);
    uint64_t settled = window->sprites().rasterizations();
    for (int i = 0; i < 40; ++i)
        engine->Frame(0.016f);
    EXPECT_EQ(window->sprites().rasterizations(), settled) << "a still view rasterizes nothing more";
    // ...and look the same as before.
    ExpectOrderMirrorAndRotation(*this);
    // The shared edge of the two tiles (world x -6) is green on both sides: no seam of background.
    Vector3 edge = Camera::main()->WorldToScreenPoint(Vector3(-6, -3, 0));
    for (float dx : {-1.0f, 0.0f, 1.0f}) {
        Vector3 w = Camera::main()->ScreenToWorldPoint(Vector3(edge.x + dx, edge.y, 0));
        EXPECT_EQ(ColourAt({w.x, w.y}), 0x00ff00u) << "pixel offset " << dx;
    }
}

TEST_F(SpriteFixture, AZoomReusesAFewTexturesPerSprite) {
    Camera* cam = Camera::main();
    for (int i = 0; i <= 400; ++i) {
        cam->orthographicSize = 1.0f + static_cast<float>(i) * 0.05f;  // from 720 to 34 pixels per unit
        engine->Frame(0.016f);
    }
    // Two sprites over a 20-fold zoom: a few size steps per doubling each, nowhere near one per frame.
    EXPECT_LE(window->sprites().textureCount(), 2u * 4u * 6u);
    EXPECT_LE(window->sprites().rasterizations(), 2u * 4u * 6u);

    for (int px : {1, 7, 9, 33, 64, 65, 100, 129, 500, 1000, 1023, 1500, 4000}) {
        int b = SpriteCache::Bucket(px);
        EXPECT_GE(b, px);
        EXPECT_LE(b, std::max(8, px + px / 4 + 1)) << px;
        EXPECT_EQ(SpriteCache::Bucket(b), b) << "a step maps to itself";
    }
}

TEST_F(SpriteFixture, ASpriteMissingAtRunTimeDrawsNothingAndIsReportedOnce) {
    auto* r = engine->activeScene()->Find("Top")->GetComponent<SpriteRenderer>();
    r->SetSprite("not_there");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i)
        engine->Frame(0.016f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ColourAt({-4.5f, 0}), 0x000000u);
    size_t first = err.find("sprite 'not_there'");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("sprite 'not_there'", first + 1), std::string::npos) << err;
}

TEST_F(SpriteFixture, APictureDrawnInOtherProportionsGetsATextureOfTheDrawnSize) {
    // The rasterizer keeps a picture's proportions; drawn wider, the sprite's texture is stretched once,
    // so that it is copied without scaling.
    dir.Write(
        "sprites/tall.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="64"><rect width="16" height="64" fill="#00ff00"/></svg>)");
    struct Case {
        int w, h, turns;
    };
    for (const Case c : {Case{300, 75, 0}, Case{75, 300, 1}, Case{64, 64, 0}}) {
        SDL_Texture* t = window->sprites().Get("tall", c.w, c.h, c.turns, true);
        ASSERT_NE(t, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.w) << c.w << "x" << c.h << " turned " << c.turns;
        EXPECT_EQ(h, c.h) << c.w << "x" << c.h << " turned " << c.turns;
    }
}

TEST_F(SpriteFixture, SizesReachedWhilePlayingAreHeldToWhatAPhoneHolds) {
    // Asked directly: a texture never has a side past the limit, and keeps the asked proportions.
    struct Case {
        int w, h, wantW, wantH;
    };
    for (const Case c :
         {Case{1'000'000, 10, 4096, 1}, Case{120'000, 60'000, 4096, 2048}, Case{4096, 4096, 4096, 4096}}) {
        SDL_Texture* t = window->sprites().Get("green", c.w, c.h, 0, true);
        ASSERT_NE(t, nullptr) << c.w << "x" << c.h;
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
    }
    // Through the frame: a sprite scaled a millionfold and mirrored, a camera zoomed in ten thousandfold.
    Scene& s = *engine->activeScene();
    s.Find("Mirrored")->transform().SetLocalScale({-1e6f, 1e6f, 1});
    s.Find("Turned")->transform().SetLocalScale({1e6f, 1e6f, 1});
    Camera::main()->orthographicSize = 1e-4f;
    for (int i = 0; i < 3; ++i)
        engine->Frame(0.016f);
    EXPECT_FLOAT_EQ(Camera::main()->UnitsPerPixel(), 1.0f / 720.0f) << "the zoom is held to half a unit";
    // The mirrored giant covers the centre (the camera looks at the origin): its left half, mirrored, is
    // blue.
    EXPECT_EQ(ColourAt({-0.0001f, 0.0f}), 0x0000ffu);
}

TEST_F(SpriteFixture, ASpriteTheRasterizerCannotDrawIsReportedWithItsFileOnce) {
    // Well formed but of no size: SDL_image refuses it (and keeps 16 bytes of it, see tests/lsan.supp).
    dir.Write("sprites/nothing.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)");
    // Cut short after the scene loaded, so that only the drawing meets it.
    dir.Write("sprites/half.svg", std::string(kGreen).substr(0, 60));
    Scene& s = *engine->activeScene();
    s.Find("Top")->GetComponent<SpriteRenderer>()->SetSprite("nothing");
    s.Find("Below")->GetComponent<SpriteRenderer>()->SetSprite("half");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        engine->Frame(0.016f);
    std::string err = testing::internal::GetCapturedStderr();
    size_t first = err.find("cannot draw sprite 'nothing'");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("cannot draw sprite 'nothing'", first + 1), std::string::npos) << "once: " << err;
    EXPECT_NE(err.find("sprites/nothing.svg"), std::string::npos) << err;
    EXPECT_NE(err.find("sprites/half.svg: the file is cut short (it does not end with </svg>)"),
              std::string::npos)
        << err;
}

// A sprite drifting by fractions of a pixel keeps its whole-pixel size on a still view (its two edges
// rounded apart would make it a pixel wider and narrower by turns); once it rests it has the size of a
// sprite that never moved.
TEST_F(SpriteFixture, ADriftingSpriteKeepsItsSizeAndAtRestLooksLikeOneThatNeverMoved) {
    // 2.7 units at 72 pixels a unit: 194.4 pixels, 194 or 195 by where its edges fall.
    Scene& scene = *engine->activeScene();
    auto add = [&](const char* name, float y) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(Vector3(-2.0f, y, 0));
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite("green");
        r->SetSize({2.7f, 0.5f});
        return go;
    };
    GameObject* drifter = add("Drifter", -2.0f);
    GameObject* twin = add("Twin", -4.0f);
    // The green run across the row of world height `y`, in pixels.
    auto width = [&](float y) {
        std::vector<uint32_t> px = testsupport::ReadBack(*window);
        int row = 720 - 1 - static_cast<int>(Camera::main()->WorldToScreenPoint(Vector3(0, y, 0)).y);
        int run = 0;
        for (int x = 0; x < window->width(); ++x) {
            uint32_t c = px[static_cast<size_t>(row * window->width() + x)];
            run += (c & 0x00FFFFFFu) == 0x0000FF00u ? 1 : 0;  // RGBA32 read as little-endian: 0xAABBGGRR
        }
        return run;
    };
    for (int i = 0; i < 40; ++i)  // the view settles on exact-size textures
        engine->Frame(0.016f);
    std::set<int> widths;
    const float step = 0.13f / 72.0f;  // a little over a tenth of a pixel a frame
    for (int i = 1; i <= 30; ++i) {
        drifter->transform().SetPosition(Vector3(-2.0f + step * static_cast<float>(i), -2.0f, 0));
        engine->Frame(0.016f);
        widths.insert(width(-2.0f));
    }
    EXPECT_EQ(widths.size(), 1u) << "its size changed while it drifted";
    // At rest, in the same place as its twin: the same pixels across.
    twin->transform().SetPosition(Vector3(drifter->transform().position().x, -4.0f, 0));
    for (int i = 0; i < 4; ++i)
        engine->Frame(0.016f);
    EXPECT_EQ(width(-2.0f), width(-4.0f));
}
