// The start-up registration: every component type that the content's scenes and templates name is
// registered, and registering again changes nothing.
#include "game/game_components.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/engine_components.hpp"

namespace {
/// Adds the "type" of every component listed anywhere in `node` (objects, children, templates).
void CollectComponentTypes(const nlohmann::json& node, std::set<std::string>& types) {
    // Strings, numbers and nulls match neither branch, which is where the recursion ends.
    if (node.is_object()) {
        auto components = node.find("components");
        if (components != node.end() && components->is_array())
            for (const auto& c : *components)
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    types.insert(c["type"].get<std::string>());
        // This goes through the "components" list as well, so component lists nested inside a
        // component's own fields are also found. The set absorbs repeated types.
        for (const auto& [key, value] : node.items())
            CollectComponentTypes(value, types);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectComponentTypes(value, types);
    }
}
}  // namespace

TEST(GameComponents, EveryTypeTheContentNamesIsRegistered) {
    std::set<std::string> types;
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TARROWBY_SOURCE_DIR "/content/") + folder)) {
            // Parsing throws on text that is not JSON, so other files must be skipped. Subfolders
            // are not entered.
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            CollectComponentTypes(nlohmann::json::parse(in), types);
        }
    }
    // An empty set would let the loop below pass without checking anything.
    ASSERT_TRUE(types.count("Grid") && types.count("Text")) << "the content's scenes were not read";
    // EXPECT lets the loop go on, so one run reports every unregistered type.
    for (const std::string& type : types)
        EXPECT_NE(engine::ComponentRegistry::Instance().Find(type), nullptr) << type << " is not registered";
}

TEST(GameComponents, RegisteringAgainKeepsEveryEntry) {
    // A copy of the list of entry pointers. Comparing it afterwards catches an added, dropped or
    // reordered entry, and also one replaced by an equal entry at another address.
    std::vector<const engine::ComponentType*> before = engine::ComponentRegistry::Instance().All();
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    EXPECT_EQ(engine::ComponentRegistry::Instance().All(), before);
}
