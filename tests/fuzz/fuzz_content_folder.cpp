// A whole content folder mutated at once: scenes, templates, the layer table, animations, sprite files
// and the font, through the real loader and a few drawn frames in a headless window. An input is a
// list of files, each opened by a line "=== PATH" (a path inside the content folder) and followed by
// its bytes; they are laid over a copy of the shipped content, "scenes/fuzz.json" is loaded and drawn,
// and the files are put back. The dictionary holds sizes at and past the renderer's limits.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/content_error.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/window/window.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {
namespace fs = std::filesystem;

struct File {
    std::string path;
    std::string_view bytes;
};

/// The files of an input; a path that is not plainly inside the content folder is dropped.
std::vector<File> FilesOf(std::string_view input) {
    std::vector<File> files;
    constexpr std::string_view kMark = "=== ";
    size_t at = input.starts_with(kMark) ? 0 : input.find("\n=== ");
    while (at != std::string_view::npos) {
        size_t nameStart = at + (input[at] == '\n' ? 1 : 0) + kMark.size();
        size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        size_t next = input.find("\n=== ", nameEnd);
        std::string path(input.substr(nameStart, nameEnd - nameStart));
        std::string_view bytes = input.substr(
            nameEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - nameEnd - 1);
        bool inside = !path.empty() && path.size() < 100 && path.find("..") == std::string::npos &&
                      path.front() != '/' && path.find('\0') == std::string::npos && path.back() != '/';
        if (inside)
            files.push_back({path, bytes});
        at = next;
    }
    return files;
}

/// Lays files over the scratch content folder and puts back what was there when it goes.
class Overlay {
  public:
    explicit Overlay(const std::vector<File>& files) : root_(fuzzsupport::ScratchContentDir()) {
        for (const File& f : files) {
            fs::path p = root_ / f.path;
            std::error_code ec;
            if (!saved_.count(p)) {
                std::optional<std::string> before;
                if (fs::is_regular_file(p, ec)) {
                    std::ifstream in(p, std::ios::binary);
                    std::stringstream s;
                    s << in.rdbuf();
                    before = s.str();
                } else if (fs::exists(p, ec)) {
                    continue;  // a folder of the content is not replaced
                }
                saved_[p] = before;
            }
            fs::create_directories(p.parent_path(), ec);
            if (!ec)
                fuzzsupport::WriteFile(p, f.bytes);
        }
    }
    ~Overlay() {
        for (const auto& [p, before] : saved_) {
            std::error_code ec;
            if (before)
                fuzzsupport::WriteFile(p, *before);
            else
                fs::remove(p, ec);
        }
    }
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

  private:
    fs::path root_;
    std::map<fs::path, std::optional<std::string>> saved_;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::RegisterEverything();
    fuzzsupport::ScratchContentDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Overlay overlay(FilesOf(std::string_view(reinterpret_cast<const char*>(data), size)));
    engine::Engine::Options options;
    options.contentDir = fuzzsupport::ScratchContentDir();
    options.seed = 1;
    try {
        engine::Engine run(options);
        // A small window: the limits, not the screen, must bound what a frame asks for.
        std::unique_ptr<engine::Window> window =
            engine::Window::Create({.width = 320, .height = 180, .headless = true});
        run.AddModule(window.get());
        if (run.LoadSceneNow("fuzz"))
            for (int i = 0; i < 3; ++i)
                run.Frame(1.0f / 60.0f);
        run.RemoveModule(window.get());
    } catch (const engine::ContentError&) {
        // A layer table refused as the engine starts.
    } catch (const std::exception& e) {
        // A font that cannot be used stops the window with its reason; anything else is a finding.
        std::string what = e.what();
        fuzzsupport::Check(what.starts_with("cannot use the font") || what.starts_with("no font"),
                           ("an exception escaped the run: " + what).c_str());
    }
    return 0;
}
