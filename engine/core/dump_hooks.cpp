/*
 * Keeps the dump producers in a function-local static, built on first use, so Add also works
 * during static initialization. Replacing a key's hook keeps its place in the order.
 */
#include "engine/core/dump_hooks.hpp"

namespace engine {
namespace {
std::vector<std::pair<std::string, DumpHooks::Hook>>& Hooks() {
    static std::vector<std::pair<std::string, DumpHooks::Hook>> hooks;
    return hooks;
}
}  // namespace

void DumpHooks::Add(const std::string& key, Hook hook) {
    for (auto& [k, h] : Hooks())
        if (k == key) {
            h = std::move(hook);
            return;
        }
    Hooks().emplace_back(key, std::move(hook));
}

const std::vector<std::pair<std::string, DumpHooks::Hook>>& DumpHooks::All() {
    return Hooks();
}

}  // namespace engine
