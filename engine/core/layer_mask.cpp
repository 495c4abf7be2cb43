/*
 * Translates between layer names and indices through the table held by the current run's content,
 * and builds that table from JSON. A lookup that reaches the table throws NoEngineError when no
 * run exists. Loading gives a complete table or throws ContentError, and a file that is not there
 * gives the built-in names instead.
 */
#include "engine/core/layer_mask.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/content_error.hpp"
#include "engine/core/content_library.hpp"
#include "engine/core/run_context.hpp"

namespace engine {
namespace {
const LayerTable& Table() {
    return RunContext::Current().content().layers();
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    return Table().Find(name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32)
        return "";
    return Table().names[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) {
        // "Default" and "Water" give 1 | 16 = 17. A name that is not found comes back as -1, which
        // must not reach the shift.
        int i = NameToLayer(n);
        if (i >= 0)
            m.value |= 1u << i;
    }
    return m;
}

LayerTable LayerTable::Defaults() {
    // Indices not set here keep an empty name, which Find never matches.
    LayerTable t;
    t.names[0] = "Default";
    t.names[1] = "TransparentFX";
    t.names[2] = "Ignore Raycast";
    t.names[4] = "Water";
    t.names[5] = "UI";
    return t;
}

LayerTable LayerTable::Load(const std::string& path) {
    std::string error;
    std::optional<std::string> text = ContentLibrary::ReadFile(path, error);
    if (!text) {
        // No table gives the engine's layers; one that is there but cannot be read is a fault.
        std::error_code ec;
        // This overload reports trouble through ec instead of throwing. If the check itself fails
        // it returns false, and the defaults apply.
        if (std::filesystem::exists(path, ec))
            throw ContentError(path + ": " + error);
        return Defaults();
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(path + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array())
        throw ContentError(path + ": expected {\"layers\": [names by index]}");
    const auto& arr = j["layers"];
    if (arr.size() > 32)
        throw ContentError(path + ": at most 32 layers");
    LayerTable t;
    for (size_t i = 0; i < arr.size(); ++i) {
        if (!arr[i].is_string())
            throw ContentError(path + ": layer " + std::to_string(i) + " is not a text");
        std::string name = arr[i].get<std::string>();
        // Empty names mark unnamed layers and may repeat. A repeated real name could never be
        // reached, because Find stops at the first.
        if (!name.empty() && t.Find(name) >= 0)
            throw ContentError(path + ": layer name '" + name + "' appears twice");
        t.names[i] = std::move(name);
    }
    return t;
}

}  // namespace engine
