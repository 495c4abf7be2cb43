#include "engine/core/content_library.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"

namespace engine {
namespace {
// Templates inside templates inside templates: deeper than this is a mistake (or a hostile file), and
// each level of checking takes stack.
constexpr size_t kMaxTemplateNesting = 16;
}  // namespace

const std::string& PrefabRef::path() const {
    static const std::string empty;
    return prefab ? prefab->resourcePath : empty;
}

ContentLibrary::ContentLibrary(RunContext& run, std::string root) : run_(run), root_(std::move(root)) {}
ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::Resolve(std::string_view relative) const {
    std::filesystem::path p{std::string(relative)};
    if (relative.empty() || p.is_absolute())
        throw ContentError("'" + std::string(relative) + "': not a content path");
    auto leaves = [&] {
        return ContentError("'" + std::string(relative) +
                            "': content paths may not leave the content folder");
    };
    for (const auto& part : p)
        if (part == "..")
            throw leaves();
    std::string path = root_ + "/" + std::string(relative);
    if (inside_.count(relative))
        return path;
    // A link inside the folder may point out of it: the path with its links followed must still lie in
    // the folder with its own links followed. Packaged assets (Android) are not on the file system.
    std::error_code ec;
    if (canonicalRoot_.empty())
        canonicalRoot_ = std::filesystem::canonical(root_, ec);
    if (canonicalRoot_.empty())
        return path;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return path;  // the read that follows names what is wrong with it
    auto [inRoot, inReal] =
        std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), real.begin(), real.end());
    if (inRoot != canonicalRoot_.end() || inReal == real.end())
        throw leaves();
    inside_.emplace(relative);
    return path;
}

namespace {
// No content file comes near this; a bigger one (or a device that never ends) is refused, not read.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

enum class OnDisk { kFileOrElsewhere, kFolder, kNotAFile };

/// What the file system holds at `path`. Packaged assets (Android) are not on it and read as files; a
/// pipe, a device or a socket is not a file: opening or reading one can wait forever.
OnDisk WhatIsAt(const std::string& path) {
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st))
        return OnDisk::kFileOrElsewhere;
    if (std::filesystem::is_directory(st))
        return OnDisk::kFolder;
    return std::filesystem::is_regular_file(st) ? OnDisk::kFileOrElsewhere : OnDisk::kNotAFile;
}
}  // namespace

bool ContentLibrary::Readable(const std::string& path) {
    if (WhatIsAt(path) != OnDisk::kFileOrElsewhere)
        return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> ContentLibrary::ReadFile(const std::string& path) {
    std::string error;
    return ReadFile(path, error);
}

std::optional<std::string> ContentLibrary::ReadFile(const std::string& path, std::string& error) {
    // A folder opens like a file on Linux and claims an absurd size, so it is turned away first; the
    // file is read in pieces rather than trusting the size it reports.
    switch (WhatIsAt(path)) {
        case OnDisk::kFolder:
            error = "is a folder, not a file";
            return std::nullopt;
        case OnDisk::kNotAFile:
            error = "is not a regular file (a pipe, a device or a socket)";
            return std::nullopt;
        case OnDisk::kFileOrElsewhere:
            break;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    for (;;) {
        size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (n == 0)
            break;
        if (bytes.size() + n > kMaxFileBytes) {
            SDL_RWclose(rw);
            error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            return std::nullopt;
        }
        bytes.append(chunk, n);
    }
    SDL_RWclose(rw);
    return bytes;
}

ContentLibrary* ContentOf(const LoadContext& ctx) {
    if (ctx.content)
        return ctx.content;
    return &RunContext::Current().content();
}

Json ContentLibrary::ReadJson(const std::string& path) const {
    std::string error;
    std::optional<std::string> text = ReadFile(path, error);
    if (!text)
        throw ContentError(path + ": " + error);
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        // Syntax errors and numbers too large for a double alike; nlohmann gives "... at line L,
        // column C: ..." where it knows them: keep it whole.
        throw ContentError(path + ": not valid JSON: " + e.what());
    }
}

std::string ContentLibrary::ScenePath(std::string_view sceneName) const {
    return Resolve("scenes/" + std::string(sceneName) + ".json");
}

bool ContentLibrary::SceneExists(std::string_view sceneName) const {
    try {
        return Readable(ScenePath(sceneName));
    } catch (const ContentError&) {
        return false;
    }
}

std::shared_ptr<const Prefab> ContentLibrary::LoadPrefab(std::string_view resourcePath) {
    if (auto it = prefabs_.find(resourcePath); it != prefabs_.end())
        return it->second;
    std::string rel(resourcePath);
    if (rel.rfind("Prefabs/", 0) == 0)
        rel = "prefabs/" + rel.substr(8);
    else
        rel = "prefabs/" + rel;
    std::string file = Resolve(rel + ".json");
    if (loading_.count(resourcePath))
        throw ContentError(file + ": the template contains itself");
    if (loading_.size() >= kMaxTemplateNesting)
        throw ContentError(file + ": templates nested more than " + std::to_string(kMaxTemplateNesting) +
                           " deep");
    loading_[std::string(resourcePath)] = 1;
    struct Guard {
        std::map<std::string, int, std::less<>>& m;
        std::string key;
        ~Guard() { m.erase(key); }
    } guard{loading_, std::string(resourcePath)};

    auto prefab = std::make_shared<Prefab>();
    prefab->resourcePath = std::string(resourcePath);
    prefab->file = file;
    prefab->root = ReadJson(file);
    if (!prefab->root.is_object())
        throw ContentError(file + ": a template is one object description");
    // Check it once by building it, unwoken, in the staging scene. A template met while another one is
    // being checked there (a template inside a template) gets a scene of its own, so that clearing it
    // does not pull the outer template's objects from under its builder.
    {
        std::unique_ptr<Scene> nested;
        Scene* scratch = &run_.staging();
        if (loading_.size() > 1) {
            nested = std::make_unique<Scene>(run_, "<templates>", true);
            scratch = nested.get();
        }
        LoadContext ctx;
        ctx.file = file;
        ctx.scene = scratch;
        ctx.content = this;
        ctx.layers = &layers_;
        scratch->DestroyAllNow();
        try {
            scratch->BuildObject(prefab->root, nullptr, ctx);
            for (auto& d : ctx.deferred)
                d();
        } catch (const Json::exception& e) {
            scratch->DestroyAllNow();
            ctx.Fail(e.what());
        } catch (...) {
            scratch->DestroyAllNow();
            throw;
        }
        scratch->DestroyAllNow();
    }
    prefabs_[prefab->resourcePath] = prefab;
    return prefab;
}

void FieldCodec<PrefabRef>::Load(const Json& j, PrefabRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.prefab.reset();
        return;
    }
    if (!j.is_string())
        ctx.Fail(std::string("expected a template path such as \"Prefabs/Ladder\", got ") + JsonTypeName(j));
    if (!ctx.content)
        ctx.Fail("templates cannot be loaded here");
    try {
        v.prefab = ctx.content->LoadPrefab(j.get<std::string>());
    } catch (const ContentError& e) {
        ctx.Fail(std::string("template '") + j.get<std::string>() + "' cannot be used: " + e.what());
    }
}

Json FieldCodec<PrefabRef>::Dump(const PrefabRef& v) {
    return v ? Json(v.path()) : Json(nullptr);
}

}  // namespace engine
