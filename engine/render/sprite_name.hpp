#pragma once
#include <string>

#include "engine/core/field_table_fwd.hpp"

namespace engine {

/// The name of a sprite, content/sprites/NAME.svg, as written in scene files. Loading checks that the
/// file exists and can be drawn (see `SpriteFile`), so that a missing or broken sprite stops the scene load
/// instead of showing a hole later.
struct SpriteName {
    std::string name;
};

/// True when content/sprites/NAME.svg exists in the current engine's content folder and is a sprite the
/// renderer draws (see `SpriteFile`).
bool SpriteFileExists(const std::string& name);

template <>
struct FieldCodec<SpriteName> {
    static void Load(const Json& j, SpriteName& v, LoadContext& ctx);
    static Json Dump(const SpriteName& v);
};

}  // namespace engine
