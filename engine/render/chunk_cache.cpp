/*
 * Sorts each frame's sprites into still and live ones, bakes the still ones into square textures
 * and records the copies that make up the picture. Record() drives it all: Settle() compares the
 * sprites with the last frame's, ChunkAt() finds or makes the chunks under the screen, Draw()
 * refreshes those whose contents differ, and DropUnseen() frees old ones last. The frame counter
 * ties these together, as both settling and the age of a chunk are measured by it. Chunks are
 * drawn straight away through the renderer, while the screen's own copies only go into the list.
 */
#include "engine/render/chunk_cache.hpp"

#include <algorithm>

namespace engine {
namespace {
constexpr SDL_Color kWhite{255, 255, 255, 255};
/// Frames a chunk off the screen is kept for the view to come back to it.
constexpr uint64_t kKeepFrames = 180;

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Rounds down for negative world pixels too: -1 gives -((1 + 255) / 256) = -1 and -257 gives -2.
// Plain division would put -1 into chunk 0 along with pixel 1.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
}  // namespace

bool ChunkCache::Key::operator==(const Key& o) const {
    return id == o.id && texture == o.texture && SDL_RectEquals(&world, &o.world) &&
           SameColor(tint, o.tint) && blend == o.blend && flip == o.flip;
}

ChunkCache::ChunkCache(SDL_Renderer* renderer, uint32_t format) : renderer_(renderer), format_(format) {}

ChunkCache::~ChunkCache() {
    Clear();
}

void ChunkCache::Clear() {
    for (auto& [id, c] : chunks_)
        SDL_DestroyTexture(c.texture);
    chunks_.clear();
    // These entries point into the chunks just removed.
    visible_.clear();
}

ChunkCache::Key ChunkCache::KeyOf(const Sprite& s) {
    Key k;
    k.id = s.id;
    k.texture = s.texture;
    // An unpinned sprite's place is left out because it never goes into a chunk. Once it becomes
    // pinned its real rectangle enters the key, and that change restarts the settling.
    k.world = s.pinned ? s.world : SDL_Rect{0, 0, 0, 0};
    k.tint = s.tint;
    k.blend = s.blend;
    k.flip = s.flip;
    return k;
}

int64_t ChunkCache::ChunkId(int cx, int cy) {
    // The unsigned step keeps a negative cy from spreading its sign bits over cx: (1, -1) becomes
    // 0x00000001FFFFFFFF.
    return (static_cast<int64_t>(cx) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(cy));
}

void ChunkCache::Settle(const std::vector<Sprite>& sprites) {
    still_.assign(sprites.size(), false);
    nextHistory_.resize(sprites.size());
    historyIndex_.clear();
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        // Most frames draw the same sprites in the same order: the last frame's entry at the same place.
        const History* was = nullptr;
        if (i < history_.size() && history_[i].key.id == s.id) {
            was = &history_[i];
        } else {
            // Built at the first sprite found out of place, so a frame in unchanged order never
            // pays for it.
            if (historyIndex_.empty())
                for (size_t k = 0; k < history_.size(); ++k)
                    historyIndex_.emplace(history_[k].key.id, k);
            auto it = historyIndex_.find(s.id);
            if (it != historyIndex_.end())
                was = &history_[it->second];
        }
        History& h = nextHistory_[i];
        h.key = KeyOf(s);
        // Changed, or not drawn in the last frame (hidden, off the edge): it starts settling again.
        h.since = was && was->key == h.key ? was->since : frame_;
        // A sprite first drawn alike in frame 10 counts as still from frame 18 on. An unpinned one
        // never does, however long it stays the same.
        still_[i] = s.pinned && frame_ - h.since >= kSettleFrames;
        stillSprites_ += still_[i] ? 1 : 0;
    }
    std::swap(history_, nextHistory_);
}

// Finds the chunk or makes it, and marks it as seen in this frame. The texture stays null when it
// can't be created, which the caller must check. If the wanted format fails, ARGB8888 is tried and
// kept for later chunks as well.
ChunkCache::Chunk& ChunkCache::ChunkAt(int cx, int cy) {
    Chunk& c = chunks_[ChunkId(cx, cy)];
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, kChunkSize, kChunkSize);
        if (!c.texture && format_ != SDL_PIXELFORMAT_ARGB8888) {
            format_ = SDL_PIXELFORMAT_ARGB8888;
            c.texture =
                SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, kChunkSize, kChunkSize);
        }
        if (c.texture) {
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeNearest);
            // A chunk is opaque, background included, so it replaces what lies under it.
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
        }
        c.held.clear();
        // Version 0 means not drawn yet; drawn chunks count from 1, so Record() is sure to draw
        // this one.
        c.version = 0;
    }
    c.seen = frame_;
    return c;
}

void ChunkCache::Draw(Chunk& chunk, int cx, int cy, const std::vector<Sprite>& sprites, const Visible& v) {
    // The target in use is put back at the end, so that drawing a chunk in mid-frame doesn't
    // redirect what follows.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, chunk.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(renderer_);
    chunk.held.clear();
    const int ox = cx * kChunkSize, oy = cy * kChunkSize;
    for (size_t k = 0; k < v.held; ++k) {
        const Sprite& s = sprites[static_cast<size_t>(v.members[k])];
        // World pixels become chunk pixels: in chunk -1 (ox = -256) a sprite at x = -10 lands at
        // 246. What hangs over the edge is cut by the texture and drawn by the neighbouring chunk.
        SDL_Rect dst{s.world.x - ox, s.world.y - oy, s.world.w, s.world.h};
        SDL_SetTextureColorMod(s.texture, s.tint.r, s.tint.g, s.tint.b);
        SDL_SetTextureAlphaMod(s.texture, s.tint.a);
        SDL_SetTextureBlendMode(s.texture, s.blend);
        if (s.flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer_, s.texture, nullptr, &dst);
        else
            SDL_RenderCopyEx(renderer_, s.texture, nullptr, &dst, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(s.flip));
        chunk.held.push_back(KeyOf(s));
    }
    SDL_SetRenderTarget(renderer_, before);
    chunk.version = nextVersion_++;
    ++chunkDraws_;
}

void ChunkCache::AddLive(const Sprite& s, const SDL_Rect* clip, DrawList& list) {
    list.Copy(s.texture, nullptr, s.dst, s.tint, s.blend, s.angle, s.flip, clip);
    ++liveCopies_;
}

void ChunkCache::DropUnseen() {
    // Chunks off the screen for long go; so do the oldest past one and a half screens' worth.
    size_t most = visible_.size() * 3 / 2 + 4;
    std::erase_if(chunks_, [&](auto& e) {
        if (e.second.seen + kKeepFrames >= frame_)
            return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
    while (chunks_.size() > most) {
        auto oldest = std::min_element(chunks_.begin(), chunks_.end(), [](const auto& a, const auto& b) {
            return a.second.seen < b.second.seen;
        });
        // If even the oldest was seen in this frame, all were, and the draw list already refers to
        // the textures of those on the screen.
        if (oldest->second.seen == frame_)
            break;
        SDL_DestroyTexture(oldest->second.texture);
        chunks_.erase(oldest);
    }
}

void ChunkCache::Record(const std::vector<Sprite>& sprites, const View& view, bool steady, DrawList& list) {
    // Switched off, the cache keeps what it knows (the frame does not count).
    if (!enabled_) {
        for (const Sprite& s : sprites)
            list.Copy(s.texture, nullptr, s.dst, s.tint, s.blend, s.angle, s.flip);
        return;
    }
    ++frame_;
    liveCopies_ = 0;
    stillSprites_ = 0;
    auto allLive = [&] {
        for (const Sprite& s : sprites)
            AddLive(s, nullptr, list);
    };
    if (!steady) {
        history_.clear();  // a zoom changes every sprite: nothing is still
        allLive();
        return;
    }
    if (view.pixelsPerUnit != pixelsPerUnit_ || !SameColor(view.background, background_) ||
        view.textureEpoch != textureEpoch_) {
        // The background is baked into each chunk and held sprites are recognised by texture
        // address, so neither would fit after such a change.
        Clear();
        pixelsPerUnit_ = view.pixelsPerUnit;
        background_ = view.background;
        textureEpoch_ = view.textureEpoch;
    }
    Settle(sprites);

    // The chunks under the screen, in world pixels.
    const int x0 = -view.offsetX, y0 = -view.offsetY;
    // The last pixel decides the end: offset -300 and width 800 show world pixels 300 to 1099,
    // chunks 1 to 4.
    const int cx0 = FloorDiv(x0, kChunkSize), cx1 = FloorDiv(x0 + view.width - 1, kChunkSize);
    const int cy0 = FloorDiv(y0, kChunkSize), cy1 = FloorDiv(y0 + view.height - 1, kChunkSize);
    const int nx = cx1 - cx0 + 1, ny = cy1 - cy0 + 1;
    visible_.resize(static_cast<size_t>(nx * ny));
    for (int b = 0; b < ny; ++b)
        for (int a = 0; a < nx; ++a) {
            Visible& v = visible_[static_cast<size_t>(b * nx + a)];
            v.cx = cx0 + a;
            v.cy = cy0 + b;
            v.members.clear();
            v.held = 0;
            // The pointer stays good while more chunks are added, because unordered_map doesn't
            // move its elements; erasing waits until the end of Record().
            v.chunk = &ChunkAt(v.cx, v.cy);
            if (!v.chunk->texture) {
                // Nothing has been added to the list yet, so the whole frame can still be drawn
                // live without doubling anything.
                allLive();
                return;
            }
        }
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        SDL_Rect r = s.world;
        // Unpinned sprites have no world rectangle, so their reach on the screen is moved back
        // into world pixels.
        if (!s.pinned) {
            r = DrawList::Reach(s.dst, s.angle);
            r.x -= view.offsetX;
            r.y -= view.offsetY;
        }
        if (r.w <= 0 || r.h <= 0)
            continue;
        // Clamping to the visible chunks leaves an empty range for sprites that lie wholly in the
        // margin.
        const int a0 = std::max(cx0, FloorDiv(r.x, kChunkSize));
        const int a1 = std::min(cx1, FloorDiv(r.x + r.w - 1, kChunkSize));
        const int b0 = std::max(cy0, FloorDiv(r.y, kChunkSize));
        const int b1 = std::min(cy1, FloorDiv(r.y + r.h - 1, kChunkSize));
        for (int b = b0; b <= b1; ++b)
            for (int a = a0; a <= a1; ++a)
                visible_[static_cast<size_t>((b - cy0) * nx + (a - cx0))].members.push_back(
                    static_cast<int>(i));
    }

    // Each chunk holds its still sprites up to the first live one; it is drawn again when they changed.
    spills_.clear();
    for (size_t vi = 0; vi < visible_.size(); ++vi) {
        Visible& v = visible_[vi];
        // Stops at the first live sprite: with still A, live B and still C, only A is held. Baking
        // C in as well would put it under B.
        while (v.held < v.members.size() && still_[static_cast<size_t>(v.members[v.held])])
            ++v.held;
        bool same = v.chunk->version != 0 && v.chunk->held.size() == v.held;
        for (size_t k = 0; same && k < v.held; ++k)
            same = v.chunk->held[k] == KeyOf(sprites[static_cast<size_t>(v.members[k])]);
        if (!same)
            Draw(*v.chunk, v.cx, v.cy, sprites, v);
        for (size_t k = v.held; k < v.members.size(); ++k)
            if (still_[static_cast<size_t>(v.members[k])])
                spills_.emplace_back(v.members[k], static_cast<int>(vi));
    }
    // They were gathered chunk by chunk; the last loop walks the sprites with a single index into
    // this list and needs them in sprite order.
    std::sort(spills_.begin(), spills_.end());

    for (const Visible& v : visible_) {
        SDL_FRect dst{static_cast<float>(view.offsetX + v.cx * kChunkSize),
                      static_cast<float>(view.offsetY + v.cy * kChunkSize), static_cast<float>(kChunkSize),
                      static_cast<float>(kChunkSize)};
        // The version tells the draw list that the contents changed, though texture and place are
        // the same.
        list.Copy(v.chunk->texture, nullptr, dst, kWhite, SDL_BLENDMODE_NONE, 0.0, SDL_FLIP_NONE, nullptr,
                  v.chunk->version);
    }
    // Then in drawing order the live sprites, and the still ones over them clipped to those chunks.
    const SDL_Rect screen{0, 0, view.width, view.height};
    size_t k = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        if (!still_[i]) {
            SDL_Rect reach = DrawList::Reach(s.dst, s.angle);
            if (SDL_HasIntersection(&reach, &screen))
                AddLive(s, nullptr, list);
            continue;
        }
        // A still sprite with no entry here adds nothing, since the chunks already show it. One
        // with entries is drawn once for each such chunk, and the clip keeps it from blending a
        // second time over a neighbour that holds it.
        for (; k < spills_.size() && spills_[k].first == static_cast<int>(i); ++k) {
            const Visible& v = visible_[static_cast<size_t>(spills_[k].second)];
            SDL_Rect chunk{view.offsetX + v.cx * kChunkSize, view.offsetY + v.cy * kChunkSize, kChunkSize,
                           kChunkSize};
            SDL_Rect clip{};
            if (SDL_IntersectRect(&chunk, &screen, &clip))
                AddLive(s, &clip, list);
        }
    }
    DropUnseen();
}

}  // namespace engine
