#pragma once
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The game's one typeface (DejaVu Sans) at every pixel size asked for. The font file is read once;
/// each size is opened the first time it is needed.
class FontLibrary {
  public:
    /// Reads the font file and checks that it opens; throws std::runtime_error naming the paths tried
    /// when there is none, or the file and the reason when it cannot be used. The content's own font
    /// that cannot be used gives way to the system's, with a warning naming both.
    /// An empty path picks the first of FontPaths() that exists.
    explicit FontLibrary(const std::string& path = "");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at `pixelSize` (clamped to 1..512), or nullptr when SDL_ttf cannot open it.
    TTF_Font* Get(int pixelSize);
    const std::string& path() const { return path_; }

    /// Where the font is looked for: the content's fonts/DejaVuSans.ttf, then the system's
    /// fonts-dejavu-core file.
    static std::string FindFontFile();

  private:
    std::string path_;
    std::string bytes_;
    std::map<int, TTF_Font*> sizes_;
};

}  // namespace engine
