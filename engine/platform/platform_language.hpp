#pragma once
#include <string>

namespace engine::platform {

/// Asks the platform itself for the device's language: the Java locale on Android, "Error" on the
/// desktop, which has no Java bridge. Only DeviceLanguage() calls it; everyone else asks that.
std::string QueryPlatformLanguage();

}  // namespace engine::platform
