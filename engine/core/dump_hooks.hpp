#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class RunContext;

/// Extra top-level keys of the automation dump, added by the game ("manager", "grid", "path").
class DumpHooks {
  public:
    using Hook = std::function<nlohmann::json(RunContext&)>;
    /// Adds (or replaces) the producer of one key.
    static void Add(const std::string& key, Hook hook);
    /// Every key with its producer, in the order they were added.
    static const std::vector<std::pair<std::string, Hook>>& All();
};

}  // namespace engine
