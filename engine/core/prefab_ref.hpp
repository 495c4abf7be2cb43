#pragma once
#include <memory>
#include <string>

#include "engine/core/field_table_fwd.hpp"

namespace engine {

struct Prefab;

/// A reference to a template, written in scene files as its resource path ("Prefabs/Ladder").
struct PrefabRef {
    std::shared_ptr<const Prefab> prefab;
    explicit operator bool() const { return prefab != nullptr; }
    const std::string& path() const;
};

/// Scene files name templates by resource path ("Prefabs/Ladder"), or null for none.
template <>
struct FieldCodec<PrefabRef> {
    static void Load(const Json& j, PrefabRef& v, LoadContext& ctx);
    static Json Dump(const PrefabRef& v);
};

}  // namespace engine
