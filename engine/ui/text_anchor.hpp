#pragma once
#include "engine/core/field_table_fwd.hpp"

namespace engine {

/// Where text sits in its rectangle. Scene files write the name ("MiddleCenter") or its number (0-8).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct FieldCodec<TextAnchor, void> {
    static void Load(const Json& j, TextAnchor& v, LoadContext& ctx);
    static Json Dump(TextAnchor v);
};

}  // namespace engine
