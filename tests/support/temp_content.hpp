#pragma once
#include <filesystem>
#include <system_error>

#include "tests/support/temp_dir.hpp"

namespace testsupport {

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
