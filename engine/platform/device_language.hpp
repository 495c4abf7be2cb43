#pragma once
#include <string>

namespace engine::platform {

/// The device's language code as the platform reports it ("pl", "en", ...), or "Error" when it
/// cannot be asked. Asks again on every call; nothing is cached.
std::string DeviceLanguage();

/// Makes DeviceLanguage() answer `code` from now on, as an emulator's locale setting would; lets a
/// desktop run show the game in another language.
void SetDeviceLanguageOverride(std::string code);

/// Drops the override: DeviceLanguage() asks the platform again.
void ClearDeviceLanguageOverride();

}  // namespace engine::platform
