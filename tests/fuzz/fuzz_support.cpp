#include "tests/fuzz/fuzz_support.hpp"

#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "engine/core/scene.hpp"
#include "engine/engine_components.hpp"
#include "engine/runtime/engine.hpp"
#include "game/game_components.hpp"
#include "game/i18n/texts.hpp"
#include "game/state/manager_dump.hpp"
#include "game/world/grid_dump.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace fuzzsupport {
namespace {

std::string MakeTempDir(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

/// Removes a scratch folder when the process ends normally (libFuzzer's -runs=N, or merge).
struct ScratchFolder {
    std::string path;
    /// A fresh folder; with `copyOf`, filled with a copy of that folder.
    explicit ScratchFolder(const char* stem, const char* copyOf = nullptr) : path(MakeTempDir(stem)) {
        if (copyOf)
            std::filesystem::copy(copyOf, path, std::filesystem::copy_options::recursive);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// One load through a fresh engine: a new run, so nothing a broken file left behind carries over.
void LoadOnce(const std::string& sceneName) {
    engine::Engine::Options options;
    options.contentDir = ScratchContentDir();
    options.seed = 1;
    try {
        engine::Engine run(options);
        if (run.LoadSceneNow(sceneName))
            run.Frame(1.0f / 60.0f);
    } catch (const std::exception& e) {
        // A broken file must end as a content error inside the load; anything else escaping is a finding.
        Check(false, (std::string("an exception escaped the load: ") + e.what()).c_str());
    }
}

}  // namespace

void RegisterEverything() {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    game::RegisterManagerDumpHook();
    game::RegisterGridDumpHooks();
    game::Texts::SupplyEngineTexts();
}

const std::string& ScratchContentDir() {
    static const ScratchFolder folder("tarrowby-fuzz-content", TARROWBY_BUILD_CONTENT_DIR);
    // A template name that is a folder on disk ("Prefabs/Folder"), for the loader to refuse.
    static const bool folderTemplate =
        std::filesystem::create_directories(std::filesystem::path(folder.path) / "prefabs" / "Folder.json");
    (void)folderTemplate;
    return folder.path;
}

const std::string& ScratchDataDir() {
    static const ScratchFolder folder("tarrowby-fuzz-data");
    return folder.path;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void LoadAsSceneAndTemplate(std::string_view sceneText) {
    const std::filesystem::path content = ScratchContentDir();
    WriteFile(content / "scenes" / "fuzz.json", sceneText);
    LoadOnce("fuzz");

    WriteFile(content / "prefabs" / "Fuzz.json", sceneText);
    WriteFile(content / "scenes" / "fuzz_holder.json", R"({"objects": [{"prefab": "Prefabs/Fuzz"}]})");
    LoadOnce("fuzz_holder");
}

}  // namespace fuzzsupport
