#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of physics layers, one bit per layer.
struct LayerMask {
    uint32_t value = 0;

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;

    /// The index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer index, or "" when unnamed.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

/// The 32 layer names of the project (content/layers.json).
struct LayerTable {
    std::array<std::string, 32> names;
    int Find(std::string_view name) const {
        if (name.empty())
            return -1;
        for (int i = 0; i < 32; ++i)
            if (names[static_cast<size_t>(i)] == name)
                return i;
        return -1;
    }
    /// Reads the layer list of a content folder; throws ContentError on a broken file.
    static LayerTable Load(const std::string& path);
    /// The engine's built-in layers, used when a content folder has no layer file.
    static LayerTable Defaults();
};

}  // namespace engine
