#include "engine/render/sprite_name.hpp"

#include "engine/core/content_library.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/run_context.hpp"

namespace engine {

namespace {
bool ExistsIn(ContentLibrary& content, const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    // Each sprite file is looked for once, however many objects name it.
    return content.HasFile("sprites/" + name + ".svg");
}
}  // namespace

bool SpriteFileExists(const std::string& name) {
    return !name.empty() && ExistsIn(RunContext::Current().content(), name);
}

void FieldCodec<SpriteName>::Load(const Json& j, SpriteName& v, LoadContext& ctx) {
    FieldCodec<std::string>::Load(j, v.name, ctx);
    if (v.name.empty())
        return;
    ContentLibrary* content = ContentOf(ctx);
    if (content && !ExistsIn(*content, v.name))
        ctx.Fail("no sprite '" + v.name + "' (expected the file sprites/" + v.name + ".svg)");
}

Json FieldCodec<SpriteName>::Dump(const SpriteName& v) {
    return v.name;
}

}  // namespace engine
