#include "engine/platform/device_language.hpp"

#include <optional>
#include <utility>

#include "engine/platform/platform_language.hpp"

namespace engine::platform {
namespace {
// Main thread only, like every caller of DeviceLanguage().
std::optional<std::string> g_override;
}  // namespace

std::string DeviceLanguage() {
    if (g_override)
        return *g_override;
    return QueryPlatformLanguage();
}

void SetDeviceLanguageOverride(std::string code) {
    g_override = std::move(code);
}

void ClearDeviceLanguageOverride() {
    g_override.reset();
}

}  // namespace engine::platform
