#include "engine/ui/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/content_library.hpp"
#include "engine/core/run_context.hpp"

namespace engine {
namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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
    std::string error;
    std::optional<std::string> bytes = ContentLibrary::ReadFile(path_, error);
    if (!bytes)
        throw std::runtime_error("cannot read the font " + path_ + ": " + error);
    bytes_ = std::move(*bytes);
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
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
