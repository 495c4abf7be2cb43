#include "engine/render/sprite_name.hpp"

#include <optional>
#include <unordered_map>

#include "engine/core/content_library.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/run_context.hpp"
#include "engine/render/sprite_file.hpp"

namespace engine {

namespace {
/// The run's verdict on each sprite name, so that a scene of a thousand tiles finds and reads each file
/// once. A name with no file is looked for again: it may be a typo the next load no longer makes.
struct SpriteFileVerdicts {
    struct Verdict {
        std::string path;
        std::string problem;  // "" when the file is fine
    };
    std::unordered_map<std::string, Verdict> of;
};

/// What keeps sprite `name` from being drawn ("" when nothing), nullopt when it has no file; `path` is
/// its file where it has one.
std::optional<std::string> ProblemIn(ContentLibrary& content, const std::string& name, std::string& path) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return std::nullopt;
    SpriteFileVerdicts* verdicts =
        RunContext::Exists() ? &RunContext::Current().Service<SpriteFileVerdicts>() : nullptr;
    if (verdicts)
        if (auto it = verdicts->of.find(name); it != verdicts->of.end()) {
            path = it->second.path;
            return it->second.problem;
        }
    try {
        path = content.Resolve("sprites/" + name + ".svg");
    } catch (const ContentError&) {
        return std::nullopt;
    }
    if (!ContentLibrary::Readable(path))
        return std::nullopt;
    std::string error;
    SpriteFile::Read(path, error);
    if (verdicts)
        verdicts->of.emplace(name, SpriteFileVerdicts::Verdict{path, error});
    return error;
}
}  // namespace

bool SpriteFileExists(const std::string& name) {
    std::string path;
    if (name.empty())
        return false;
    std::optional<std::string> problem = ProblemIn(RunContext::Current().content(), name, path);
    return problem && problem->empty();
}

void FieldCodec<SpriteName>::Load(const Json& j, SpriteName& v, LoadContext& ctx) {
    FieldCodec<std::string>::Load(j, v.name, ctx);
    if (v.name.empty())
        return;
    ContentLibrary* content = ContentOf(ctx);
    if (!content)
        return;
    std::string path;
    std::optional<std::string> problem = ProblemIn(*content, v.name, path);
    if (!problem)
        ctx.Fail("no sprite '" + v.name + "' (expected the file sprites/" + v.name + ".svg)");
    if (!problem->empty())
        ctx.Fail("sprite '" + v.name + "' cannot be drawn: " + path + ": " + *problem);
}

Json FieldCodec<SpriteName>::Dump(const SpriteName& v) {
    return v.name;
}

}  // namespace engine
