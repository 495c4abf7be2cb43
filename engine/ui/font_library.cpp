#include "engine/ui/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/content_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/run_context.hpp"

namespace engine {
namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The bytes of the font file at `path` when SDL_ttf can open them as a font; else nullopt, with the
/// reason in `error`.
std::optional<std::string> ReadFont(const std::string& path, std::string& error) {
    std::optional<std::string> bytes = ContentLibrary::ReadFile(path, error);
    if (!bytes)
        return std::nullopt;
    if (bytes->empty()) {
        error = "the file is empty (0 bytes)";
        return std::nullopt;
    }
    // Opened once here, so that a cut short or broken file is known now and not as texts that never show.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (!f) {
        error = std::string("not a font SDL_ttf can open (") + TTF_GetError() + ")";
        return std::nullopt;
    }
    // A file cut short may still open (its tables of contents come first) and lose its glyphs: one
    // text of the game's letters is drawn to be sure.
    SDL_Surface* sample = TTF_RenderUTF8_Blended(f, "Złoto 0123", SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(f);
    if (!sample) {
        error = std::string("its glyphs cannot be drawn (") + TTF_GetError() + ")";
        return std::nullopt;
    }
    SDL_FreeSurface(sample);
    return bytes;
}
}  // namespace

std::string FontLibrary::FindFontFile() {
    if (RunContext::Exists()) {
        std::string own = RunContext::Current().content().root() + "/fonts/DejaVuSans.ttf";
        if (ContentLibrary::Readable(own))
            return own;
    }
    if (ContentLibrary::Readable(kSystemFont))
        return kSystemFont;
    return "";
}

FontLibrary::FontLibrary(const std::string& path) : path_(path.empty() ? FindFontFile() : path) {
    if (path_.empty())
        throw std::runtime_error(std::string("no font: neither content/fonts/DejaVuSans.ttf nor ") +
                                 kSystemFont + " exists (install the fonts-dejavu-core package)");
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    std::string error;
    std::optional<std::string> bytes = ReadFont(path_, error);
    // The content's own font that cannot be used gives way to the system's, with a word about both; a
    // font asked for by name, or the system's own, has no other to fall back on.
    if (!bytes && path.empty() && path_ != kSystemFont && ContentLibrary::Readable(kSystemFont)) {
        std::string fallbackError;
        bytes = ReadFont(kSystemFont, fallbackError);
        if (bytes) {
            Log::Warning("cannot use the font " + path_ + ": " + error + "; using " + kSystemFont +
                         " instead");
            path_ = kSystemFont;
        } else {
            error += "; nor the font " + std::string(kSystemFont) + ": " + fallbackError;
        }
    }
    if (!bytes)
        throw std::runtime_error("cannot use the font " + path_ + ": " + error);
    bytes_ = std::move(*bytes);
}

FontLibrary::~FontLibrary() {
    for (auto& [px, f] : sizes_)
        TTF_CloseFont(f);
}

TTF_Font* FontLibrary::Get(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end())
        return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    sizes_[pixelSize] = f;
    return f;
}

}  // namespace engine
