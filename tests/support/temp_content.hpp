#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

/// A throw-away folder for content or data files, removed when the test ends.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarrowby-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path_ = made ? made : tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    /// Writes `text` to `relative` under the folder, creating folders on the way.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

  private:
    std::string path_;
};

/// A small content folder with the engine's standard layers and a few test layers, and the game's text
/// tables copied from the build's content (the labels and pop-ups read them).
inline void WriteLayers(const TempDir& dir) {
    dir.Write("layers.json", R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
        "", "", "Dirt", "Stone", "Ladder"]})");
    std::error_code ec;
    std::filesystem::copy(std::filesystem::path(TARROWBY_BUILD_CONTENT_DIR) / "i18n",
                          std::filesystem::path(dir.path()) / "i18n",
                          std::filesystem::copy_options::recursive, ec);
}

}  // namespace testsupport
