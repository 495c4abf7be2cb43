// The recorded frame: what counts as a change between two frames, and where the screen must be drawn
// again, for copies whose texture was redrawn (a new content version) or replaced by another, and copies
// clipped to a rectangle.
#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {
struct Renderer {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 64, 64);
    ~Renderer() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    /// Fills the texture with one colour.
    void Paint(SDL_Color c) {
        SDL_SetRenderTarget(renderer, texture);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
    }
};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kSky{20, 30, 40, 255};
}  // namespace

TEST(DrawList, ARedrawnTextureOrAnotherClipIsAChangeLimitedToWhereTheCopyReaches) {
    Renderer r;
    ASSERT_NE(r.texture, nullptr) << SDL_GetError();
    const SDL_FRect at{100, 50, 64, 64};
    const SDL_Rect left{0, 0, 120, 360}, right{120, 0, 520, 360};
    // Against a frame that copied it whole, unclipped, with content version 1.
    struct Case {
        const char* what;
        const SDL_Rect* clip;
        uint64_t version;
        bool same;
        SDL_Rect damage;  // empty: none
    };
    const Case cases[] = {
        {"the same copy", nullptr, 1, true, {}},
        {"its texture drawn again", nullptr, 2, false, {99, 49, 66, 66}},
        {"clipped now: where it was drawn whole", &left, 1, false, {99, 49, 66, 66}},
    };
    DrawList shown;
    shown.Begin(kSky);
    shown.Copy(r.texture, nullptr, at, kWhite, SDL_BLENDMODE_NONE, 0.0, SDL_FLIP_NONE, nullptr, 1);
    for (const Case& c : cases) {
        DrawList now;
        now.Begin(kSky);
        now.Copy(r.texture, nullptr, at, kWhite, SDL_BLENDMODE_NONE, 0.0, SDL_FLIP_NONE, c.clip, c.version);
        EXPECT_EQ(now.SameAs(shown), c.same) << c.what;
        std::vector<SDL_Rect> areas;
        ASSERT_TRUE(now.Damage(shown, 640, 360, areas)) << c.what;
        if (SDL_RectEmpty(&c.damage)) {
            EXPECT_TRUE(areas.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(areas.size(), 1u) << c.what;
        EXPECT_TRUE(SDL_RectEquals(&areas[0], &c.damage))
            << c.what << ": " << areas[0].x << "," << areas[0].y << " " << areas[0].w << "x" << areas[0].h;
    }

    // A clipped copy that moves changes only the screen inside its clip.
    DrawList was, moved;
    was.Begin(kSky);
    was.Copy(r.texture, nullptr, at, kWhite, SDL_BLENDMODE_BLEND, 0.0, SDL_FLIP_NONE, &right);
    moved.Begin(kSky);
    moved.Copy(r.texture, nullptr, SDL_FRect{110, 50, 64, 64}, kWhite, SDL_BLENDMODE_BLEND, 0.0,
               SDL_FLIP_NONE, &right);
    std::vector<SDL_Rect> areas;
    ASSERT_TRUE(moved.Damage(was, 640, 360, areas));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 120) << "nothing left of the clip";
    EXPECT_EQ(areas[0].x + areas[0].w, 175);

    // Another texture in its place, a pixel wider (a drifting sprite's exact size as its edges round),
    // blended now: drawn again where either copy reaches, not the whole screen.
    SDL_Texture* wider =
        SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 65, 64);
    ASSERT_NE(wider, nullptr) << SDL_GetError();
    DrawList grown;
    grown.Begin(kSky);
    grown.Copy(wider, nullptr, SDL_FRect{100, 50, 65, 64}, kWhite, SDL_BLENDMODE_BLEND);
    areas.clear();
    ASSERT_TRUE(grown.Damage(shown, 640, 360, areas));
    ASSERT_EQ(areas.size(), 1u);
    const SDL_Rect both{99, 49, 67, 66};
    EXPECT_TRUE(SDL_RectEquals(&areas[0], &both))
        << areas[0].x << "," << areas[0].y << " " << areas[0].w << "x" << areas[0].h;
    SDL_DestroyTexture(wider);
}

TEST(DrawList, AClippedCopyDrawsOnlyInsideItsClip) {
    Renderer r;
    ASSERT_NE(r.texture, nullptr) << SDL_GetError();
    r.Paint(SDL_Color{255, 0, 0, 255});
    const SDL_Rect clip{120, 0, 520, 360};
    DrawList list;
    list.Begin(kSky);
    list.Copy(r.texture, nullptr, SDL_FRect{100, 50, 64, 64}, kWhite, SDL_BLENDMODE_NONE, 0.0, SDL_FLIP_NONE,
              &clip);
    // Drawn whole, and drawn within an area that cuts the clip: the same pixels where both draw.
    for (const SDL_Rect* area : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
        list.Replay(r.renderer, area);
        SDL_RenderFlush(r.renderer);
        auto at = [&](int x, int y) {
            uint32_t px = 0;
            SDL_Rect one{x, y, 1, 1};
            SDL_RenderReadPixels(r.renderer, &one, SDL_PIXELFORMAT_RGB888, &px, 4);
            return px & 0xFFFFFF;
        };
        EXPECT_EQ(at(110, 60), 0x141e28u) << "left of the clip: the background";
        EXPECT_EQ(at(130, 60), 0xff0000u) << "inside the clip: the copy";
        EXPECT_EQ(at(130, 120), 0x141e28u) << "below the copy";
    }
}

// On a target that cuts rectangles to whole pixels (the software renderer), two frames that differ only
// by fractions of a pixel that cut alike are the same picture; the renderer is asked to prove it.
TEST(DrawList, OnWholePixelsAChangeSmallerThanAPixelIsNoNewPicture) {
    Renderer r;
    ASSERT_NE(r.texture, nullptr) << SDL_GetError();
    r.Paint(SDL_Color{200, 120, 40, 160});
    // The pixels of `list` drawn whole.
    auto pixels = [&](const DrawList& list) {
        list.Replay(r.renderer);
        SDL_RenderFlush(r.renderer);
        std::vector<uint32_t> px(static_cast<size_t>(640 * 360));
        SDL_RenderReadPixels(r.renderer, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), 640 * 4);
        return px;
    };
    // A scaled, blended copy (a bar), a fill, and against it the same with one thing changed.
    struct Case {
        const char* what;
        SDL_FRect bar;
        SDL_FRect fill;
        double angle;
        bool same;
    };
    const SDL_FRect bar{100.2f, 50.0f, 170.9f, 27.5f}, fill{0.0f, 0.0f, 640.0f, 80.4f};
    const Case cases[] = {
        {"the same frame", bar, fill, 0.0, true},
        {"the bar a tenth of a pixel shorter", {100.2f, 50.0f, 170.8f, 27.5f}, fill, 0.0, true},
        {"the bar moved by a fraction within its pixel", {100.9f, 50.3f, 170.9f, 27.5f}, fill, 0.0, true},
        {"the fill a fraction taller", bar, {0.0f, 0.0f, 640.0f, 80.9f}, 0.0, true},
        {"the bar a whole pixel shorter", {100.2f, 50.0f, 169.9f, 27.5f}, fill, 0.0, false},
        {"the bar into the next pixel", {101.0f, 50.0f, 170.9f, 27.5f}, fill, 0.0, false},
        {"the fill a pixel taller", bar, {0.0f, 0.0f, 640.0f, 81.0f}, 0.0, false},
    };
    auto frame = [&](const SDL_FRect& b, const SDL_FRect& f, double angle, bool whole) {
        DrawList list;
        list.SetWholePixels(whole);
        list.Begin(kSky);
        list.Fill(f, SDL_Color{46, 28, 15, 209}, SDL_BLENDMODE_BLEND);
        list.Copy(r.texture, nullptr, b, kWhite, SDL_BLENDMODE_BLEND, angle);
        return list;
    };
    const DrawList shown = frame(bar, fill, 0.0, true);
    const std::vector<uint32_t> shownPixels = pixels(shown);
    for (const Case& c : cases) {
        DrawList now = frame(c.bar, c.fill, c.angle, true);
        EXPECT_EQ(now.SameAs(shown), c.same) << c.what;
        std::vector<SDL_Rect> areas;
        ASSERT_TRUE(now.Damage(shown, 640, 360, areas)) << c.what;
        EXPECT_EQ(areas.empty(), c.same) << c.what;
        if (c.same)
            EXPECT_TRUE(pixels(now) == shownPixels) << c.what << ": the renderer drew other pixels";
        else
            EXPECT_FALSE(pixels(now) == shownPixels) << c.what << ": the renderer drew the same pixels";
    }
    // A turned copy is placed from its fractional centre: only an exact match counts, and a target that
    // draws fractions (whole pixels off) sees every change.
    const DrawList turned = frame(bar, fill, 10.0, true);
    EXPECT_FALSE(frame(cases[1].bar, fill, 10.0, true).SameAs(turned)) << "turned";
    EXPECT_TRUE(frame(bar, fill, 10.0, true).SameAs(turned)) << "turned, unchanged";
    EXPECT_FALSE(frame(cases[1].bar, fill, 0.0, false).SameAs(frame(bar, fill, 0.0, false)))
        << "fractions drawn";
}
