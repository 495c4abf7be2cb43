// The art in content/sprites: every sprite is listed in the README with its size, draws with SDL2_image's
// own SVG rasterizer, and keeps the conventions the scenes rely on (blocks fill and join their cells,
// the miner stands on the bottom edge, tiles meet their neighbours).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSprites = std::filesystem::path(TARROWBY_SOURCE_DIR) / "content" / "sprites";

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Size {
    int w = 0;
    int h = 0;
};

/// The README's table: sprite name (without .svg) -> declared size.
std::map<std::string, Size> ReadmeTable() {
    std::map<std::string, Size> table;
    std::istringstream in(ReadText(kSprites / "README.md"));
    const std::regex row(R"(^\| `([a-z0-9_]+)\.svg` \| (\d+)x(\d+) \|)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, row)) {
            table[m[1]] = Size{std::stoi(m[2]), std::stoi(m[3])};
        }
    }
    return table;
}

std::set<std::string> SvgFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kSprites)) {
        if (entry.path().extension() == ".svg") {
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

/// A sprite rasterized by SDL2_image, as tightly packed RGBA bytes.
struct Raster {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

/// Rasterizes `name` at `width` pixels (height follows the aspect ratio); empty rgba when loading fails.
Raster Rasterize(const std::string& name, int width) {
    Raster r;
    SDL_RWops* rw = SDL_RWFromFile((kSprites / (name + ".svg")).string().c_str(), "rb");
    if (rw == nullptr) {
        return r;
    }
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    if (loaded == nullptr) {
        return r;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return r;
    }
    r.w = rgba->w;
    r.h = rgba->h;
    r.rgba.resize(static_cast<std::size_t>(r.w) * r.h * 4);
    for (int y = 0; y < r.h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + r.w * 4, r.rgba.begin() + static_cast<std::ptrdiff_t>(y) * r.w * 4);
    }
    SDL_FreeSurface(rgba);
    return r;
}

/// Mean RGBA of one edge line of the raster: 0 top, 1 right, 2 bottom, 3 left.
std::array<double, 4> EdgeMean(const Raster& r, int side) {
    std::array<double, 4> sum{};
    const int n = (side % 2 == 0) ? r.w : r.h;
    for (int i = 0; i < n; ++i) {
        const int x = side == 1 ? r.w - 1 : side == 3 ? 0 : i;
        const int y = side == 0 ? 0 : side == 2 ? r.h - 1 : i;
        for (int c = 0; c < 4; ++c) {
            sum[c] += r.Pixel(x, y)[c];
        }
    }
    for (double& s : sum) {
        s /= n;
    }
    return sum;
}

double Distance(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    double worst = 0.0;
    for (int c = 0; c < 4; ++c) {
        worst = std::max(worst, std::abs(a[c] - b[c]));
    }
    return worst;
}

TEST(Sprites, ReadmeListsEveryFileWithItsDeclaredSize) {
    const auto table = ReadmeTable();
    const auto files = SvgFiles();
    ASSERT_GE(table.size(), 50u) << "README table not found or too short";
    for (const auto& [name, size] : table) {
        EXPECT_TRUE(files.count(name)) << name << ".svg is in the README but missing";
    }
    const std::regex width(R"re(<svg[^>]*\swidth="(\d+)")re");
    const std::regex height(R"re(<svg[^>]*\sheight="(\d+)")re");
    const std::regex viewBox(R"re(<svg[^>]*\sviewBox="0 0 (\d+) (\d+)")re");
    for (const std::string& name : files) {
        auto it = table.find(name);
        if (it == table.end()) {
            ADD_FAILURE() << name << ".svg is not listed in the README";
            continue;
        }
        const std::string text = ReadText(kSprites / (name + ".svg"));
        std::smatch w, h, vb;
        ASSERT_TRUE(std::regex_search(text, w, width) && std::regex_search(text, h, height) &&
                    std::regex_search(text, vb, viewBox))
            << name << ": needs explicit width, height and viewBox";
        EXPECT_EQ(std::stoi(w[1]), it->second.w) << name;
        EXPECT_EQ(std::stoi(h[1]), it->second.h) << name;
        EXPECT_EQ(std::stoi(vb[1]), it->second.w) << name << ": viewBox and width disagree";
        EXPECT_EQ(std::stoi(vb[2]), it->second.h) << name << ": viewBox and height disagree";
    }
    // the names the scenes use
    for (const char* name :
         {"miner_idle",   "miner_run1", "miner_run4",     "miner_dig1", "miner_dig3", "dirt1",
          "gold3",        "stone3",     "floor",          "fog",        "ladder",     "marker",
          "footprint",    "sky",        "surface",        "bank",       "shop",       "carriage",
          "timebar_fill", "panel",      "button_pressed", "star_empty"}) {
        EXPECT_TRUE(table.count(name)) << name;
    }
}

TEST(Sprites, UseOnlyWhatTheRasterizerDraws) {
    // nanosvg, inside SDL2_image, silently skips these (or draws them wrongly): the sprite would come out
    // blank or black on the phone while looking right in a browser.
    const std::vector<std::string> unsupported{
        "<text",  "<filter", "filter=", "<mask",  "mask=", "<clipPath", "clip-path",     "<pattern",
        "class=", "<style",  "href",    "<image", "<use",  "<symbol",   "<foreignObject"};
    const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
    const std::regex idRef(R"(url\(#([A-Za-z0-9_-]+)\))");
    for (const std::string& name : SvgFiles()) {
        const std::string text = ReadText(kSprites / (name + ".svg"));
        for (const std::string& token : unsupported) {
            EXPECT_EQ(text.find(token), std::string::npos) << name << " uses " << token;
        }
        for (std::sregex_iterator it(text.begin(), text.end(), gradient), end; it != end; ++it) {
            // bounding-box radial gradients render far too dark in nanosvg
            EXPECT_NE(it->str().find("gradientUnits=\"userSpaceOnUse\""), std::string::npos)
                << name << ": " << it->str();
        }
        for (std::sregex_iterator it(text.begin(), text.end(), idRef), end; it != end; ++it) {
            EXPECT_NE(text.find("id=\"" + (*it)[1].str() + "\""), std::string::npos)
                << name << " refers to #" << (*it)[1] << " which it does not define";
        }
    }
}

TEST(Sprites, EverySpriteRasterizesAtPhoneAndLargeSizes) {
    const auto table = ReadmeTable();
    for (const std::string& name : SvgFiles()) {
        for (int width : {64, 256}) {
            const Raster r = Rasterize(name, width);
            ASSERT_FALSE(r.rgba.empty()) << name << " at " << width << " px: " << IMG_GetError();
            EXPECT_EQ(r.w, width) << name;
            const Size declared = table.count(name) ? table.at(name) : Size{1, 1};
            EXPECT_NEAR(r.h, width * declared.h / declared.w, 1) << name << ": aspect ratio";
            long opaque = 0;
            for (int y = 0; y < r.h; ++y) {
                for (int x = 0; x < r.w; ++x) {
                    opaque += r.Alpha(x, y) > 0;
                }
            }
            // a sprite that nanosvg cannot draw comes out empty, not as a load error
            EXPECT_GT(opaque, r.w * r.h / 50) << name << " at " << width << " px draws almost nothing";
        }
    }
}

TEST(Sprites, BlocksFillTheirCellAndJoinInAnyRotation) {
    // Blocks are turned by quarter turns and laid side by side: each must be opaque to the edge, and every
    // side must look like every other, or a turned block shows a seam. Dirt and gold blocks share one base.
    const std::vector<std::string> blocks{"dirt1",  "dirt2",  "dirt3",  "gold1", "gold2", "gold3",
                                          "stone1", "stone2", "stone3", "floor", "fog",   "cave_wall"};
    std::map<std::string, std::array<double, 4>> edgeOf;
    for (const std::string& name : blocks) {
        const Raster r = Rasterize(name, 64);
        ASSERT_EQ(r.h, 64) << name;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(r.Alpha(x, y), 255) << name << " is see-through at " << x << "," << y;
            }
        }
        const auto top = EdgeMean(r, 0);
        for (int side = 1; side < 4; ++side) {
            EXPECT_LT(Distance(top, EdgeMean(r, side)), 12.0)
                << name << ": side " << side << " differs from the top";
        }
        edgeOf[name] = top;
    }
    for (const char* name : {"dirt2", "dirt3", "gold1", "gold2", "gold3"}) {
        EXPECT_LT(Distance(edgeOf["dirt1"], edgeOf[name]), 12.0) << name << " does not join dirt1";
    }
}

TEST(Sprites, TilesMeetTheirNeighbours) {
    struct Case {
        const char* name;
        int sideA;
        int sideB;
    };
    // ladders stack in a shaft; the surface strip and the mesas repeat sideways
    const std::array<Case, 4> cases{{{"ladder", 0, 2}, {"surface", 1, 3}, {"hills", 1, 3}, {"sky", 1, 3}}};
    for (const Case& c : cases) {
        const Raster r = Rasterize(c.name, 256);
        ASSERT_FALSE(r.rgba.empty()) << c.name;
        EXPECT_LT(Distance(EdgeMean(r, c.sideA), EdgeMean(r, c.sideB)), 6.0) << c.name;
        EXPECT_GT(EdgeMean(r, c.sideA)[3], 20.0) << c.name << ": nothing reaches the edge that should join";
    }
}

TEST(Sprites, MinerFramesStandOnTheBottomEdgeAtOneHeight) {
    const std::vector<std::string> frames{"miner_idle", "miner_run1", "miner_run2", "miner_run3",
                                          "miner_run4", "miner_dig1", "miner_dig2", "miner_dig3"};
    for (const std::string& name : frames) {
        const Raster r = Rasterize(name, 64);
        ASSERT_EQ(r.h, 64) << name;
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                if (r.Alpha(x, y) > 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        }
        EXPECT_EQ(bottom, 63) << name << " floats above its cell's floor";
        // about 56 of 64 units tall, hat included; the run frames bob by a unit or two
        EXPECT_GE(top, 3) << name;
        EXPECT_LE(top, 12) << name;
    }
}

}  // namespace
