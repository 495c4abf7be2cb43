#pragma once
#include <string_view>

namespace engine {

/// One-line diagnostics on stderr, prefixed with the engine's name.
struct Log {
    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static void Info(std::string_view message);
    /// Silences Info lines (tests and scripted runs keep stdout and stderr clean).
    static void SetQuiet(bool quiet);
};

}  // namespace engine
