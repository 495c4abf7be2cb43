#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/content_error.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/prefab_ref.hpp"

namespace engine {

class RunContext;
class Scene;

/// A template of objects (content/prefabs/NAME.json), parsed and checked once.
struct Prefab {
    std::string resourcePath;  ///< "Prefabs/NAME"
    std::string file;          ///< the file it came from
    Json root;
};

/// The content folder: scene files, templates and the layer table.
class ContentLibrary {
  public:
    ContentLibrary(RunContext& run, std::string root);
    ~ContentLibrary();

    const std::string& root() const { return root_; }
    /// `root/relative`, for a relative path that stays inside the content folder; throws ContentError
    /// for absolute paths, ".." segments and links that lead out of the folder.
    std::string Resolve(std::string_view relative) const;
    /// Reads and parses a JSON file; throws ContentError naming the file, line and column.
    Json ReadJson(const std::string& path) const;
    /// True when the file can be opened for reading (a folder, a pipe or a device cannot). Goes through SDL's
    /// file API, which also reaches the packaged assets on Android.
    static bool Readable(const std::string& path);
    /// The whole file, through SDL's file API; nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    /// The same, with the reason in `error` when it cannot be read ("is a folder, not a file").
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
    /// The file of a scene name, e.g. "01_mine1" -> content/scenes/01_mine1.json.
    std::string ScenePath(std::string_view sceneName) const;
    bool SceneExists(std::string_view sceneName) const;
    /// Loads (once) and checks the template at a resource path such as "Prefabs/PopupTextParent".
    std::shared_ptr<const Prefab> LoadPrefab(std::string_view resourcePath);

    const LayerTable& layers() const { return layers_; }
    void SetLayers(LayerTable t) { layers_ = std::move(t); }

  private:
    RunContext& run_;
    std::string root_;
    mutable std::filesystem::path canonicalRoot_;  ///< root_ with its links followed, once it exists
    /// Content paths found inside the folder with their links followed: every copy of a template names
    /// the same few files (a mine's fog cells, one animator controller each), and following a path's
    /// links costs a system call per part of it.
    mutable std::set<std::string, std::less<>> inside_;
    LayerTable layers_;
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs_;
    std::map<std::string, int, std::less<>> loading_;  // guards against templates that contain themselves
};

/// The content folder a field load reads assets from: the load's own, else the current engine's.
ContentLibrary* ContentOf(const LoadContext& ctx);

/// Reads a field that names an asset ("dig", "miner"): null gives `empty`; a name is loaded with
/// `load(content, name)`; a broken or missing asset fails the field with the asset's own message.
template <class T, class LoadFn>
void LoadNamedAsset(const Json& j, T& v, LoadContext& ctx, const char* kind, T empty, LoadFn&& load) {
    if (j.is_null()) {
        v = std::move(empty);
        return;
    }
    if (!j.is_string())
        ctx.Fail(std::string("expected the name of ") + kind + ", got " + JsonTypeName(j));
    ContentLibrary* content = ContentOf(ctx);
    if (!content)
        ctx.Fail(std::string("no content folder to load ") + kind + " from");
    try {
        v = load(*content, j.get<std::string>());
    } catch (const ContentError& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace engine
