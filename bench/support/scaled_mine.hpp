#pragma once
// The last shipped mine grown to large fields (tools/mines/generate.py --scaled), in a content folder of
// its own beside the build's: 100 x 100, 200 x 200 and 500 x 500 cells (10k, 40k and 250k).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace benchsupport {

/// A content folder holding the build's content plus the scene "01_mine_scaled" of `side` x `side`
/// cells and an empty scene "empty" to leave a mine for. Made once per size and build and kept in the
/// temp folder; made again when the build's content is newer.
inline std::string ScaledMineContent(int side) {
    namespace fs = std::filesystem;
    // Each build folder has its own copy: another checkout's content may differ from this one's.
    const std::string build = TARROWBY_BUILD_CONTENT_DIR;
    fs::path dir =
        fs::temp_directory_path() / ("tarrowby-scaled-mine-" + std::to_string(side) + "-" +
                                     std::to_string(std::hash<std::string>{}(build) % 1000000007u));
    fs::path scene = dir / "scenes" / "01_mine_scaled.json";
    bool stale = !fs::exists(scene);
    if (!stale) {
        auto made = fs::last_write_time(scene);
        for (const auto& entry : fs::recursive_directory_iterator(build))
            if (entry.is_regular_file() && entry.last_write_time() > made)
                stale = true;
    }
    if (stale) {
        fs::remove_all(dir);
        fs::copy(TARROWBY_BUILD_CONTENT_DIR, dir, fs::copy_options::recursive);
        // The grid adds the surface and sky rows to the block rows.
        std::string cmd = std::string("python3 '") + TARROWBY_SOURCE_DIR +
                          "/tools/mines/generate.py' --scaled " + std::to_string(side) + " " +
                          std::to_string(side - 2) + " '" + scene.string() + "'";
        if (std::system(cmd.c_str()) != 0)
            throw std::runtime_error("cannot generate the scaled mine: " + cmd);
        std::FILE* f = std::fopen((dir / "scenes" / "empty.json").string().c_str(), "w");
        if (!f)
            throw std::runtime_error("cannot write the empty scene");
        std::fputs("{\"objects\": []}\n", f);
        std::fclose(f);
    }
    return dir.string();
}

}  // namespace benchsupport
