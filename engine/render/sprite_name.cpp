#include "engine/render/sprite_name.hpp"

#include <SDL.h>

#include "engine/core/content_library.hpp"
#include "engine/core/engine.hpp"

namespace engine {

namespace {
bool ExistsIn(ContentLibrary& content, const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    std::string path;
    try {
        path = content.Resolve("sprites/" + name + ".svg");
    } catch (const ContentError&) {
        return false;
    }
    // SDL's file API also reaches the packaged assets on Android.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return false;
    SDL_RWclose(rw);
    return true;
}
}  // namespace

bool SpriteFileExists(const std::string& name) {
    Engine* e = Engine::Current();
    return e && !name.empty() && ExistsIn(e->content(), name);
}

void FieldCodec<SpriteName>::Load(const Json& j, SpriteName& v, LoadContext& ctx) {
    FieldCodec<std::string>::Load(j, v.name, ctx);
    if (v.name.empty())
        return;
    ContentLibrary* content =
        ctx.content ? ctx.content : (Engine::Current() ? &Engine::Current()->content() : nullptr);
    if (content && !ExistsIn(*content, v.name))
        ctx.Fail("no sprite '" + v.name + "' (expected the file sprites/" + v.name + ".svg)");
}

}  // namespace engine
