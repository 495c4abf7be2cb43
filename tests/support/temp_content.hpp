#pragma once
#include "tests/support/temp_dir.hpp"

namespace testsupport {

/// A small content folder with the engine's standard layers and a few test layers.
inline void WriteLayers(const TempDir& dir) {
    dir.Write("layers.json", R"({"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
        "", "", "Dirt", "Stone", "Ladder"]})");
}

}  // namespace testsupport
