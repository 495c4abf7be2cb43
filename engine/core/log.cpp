/*
 * Writes each message to stderr and flushes at once. Only Info obeys the quiet flag, so errors and
 * warnings still appear.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace engine {
namespace {
bool g_quiet = false;
void Write(const char* level, std::string_view message) {
    // The length is passed because a string_view need not end in a null.
    std::fprintf(stderr, "tarrowby: %s%.*s\n", level, static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}
}  // namespace

void Log::Error(std::string_view message) {
    Write("error: ", message);
}
void Log::Warning(std::string_view message) {
    Write("warning: ", message);
}
void Log::Info(std::string_view message) {
    if (!g_quiet)
        Write("", message);
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

}  // namespace engine
