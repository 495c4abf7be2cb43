#include "engine/core/content_library.hpp"

#include <SDL.h>

#include <filesystem>

#include "engine/core/run_context.hpp"
#include "engine/core/scene.hpp"

namespace engine {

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
    for (const auto& part : p)
        if (part == "..")
            throw ContentError("'" + std::string(relative) +
                               "': content paths may not leave the content folder");
    return root_ + "/" + std::string(relative);
}

bool ContentLibrary::Readable(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> ContentLibrary::ReadFile(const std::string& path) {
    size_t size = 0;
    void* data = SDL_LoadFile(path.c_str(), &size);
    if (!data)
        return std::nullopt;
    std::string bytes(static_cast<const char*>(data), size);
    SDL_free(data);
    return bytes;
}

ContentLibrary* ContentOf(const LoadContext& ctx) {
    if (ctx.content)
        return ctx.content;
    return &RunContext::Current().content();
}

Json ContentLibrary::ReadJson(const std::string& path) const {
    std::optional<std::string> text = ReadFile(path);
    if (!text)
        throw ContentError(path + ": cannot be read");
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        // nlohmann gives "... at line L, column C: ..."; keep it whole.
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
    // Check it once by building it, unwoken, in the staging scene.
    {
        LoadContext ctx;
        ctx.file = file;
        ctx.scene = &run_.staging();
        ctx.content = this;
        ctx.layers = &layers_;
        run_.staging().DestroyAllNow();
        try {
            run_.staging().BuildObject(prefab->root, nullptr, ctx);
            for (auto& d : ctx.deferred)
                d();
        } catch (...) {
            run_.staging().DestroyAllNow();
            throw;
        }
        run_.staging().DestroyAllNow();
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
