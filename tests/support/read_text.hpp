#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

/// The whole of `file`, byte for byte ("" when it cannot be read).
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The slowest picture a sprite file may hold: every limit of what a sprite may hold nearly reached, in
/// the forms that cost the rasterizer most (tests/support/heaviest_sprite.svg).
inline std::string HeaviestSprite() {
    return ReadText(TARROWBY_SOURCE_DIR "/tests/support/heaviest_sprite.svg");
}

}  // namespace testsupport
