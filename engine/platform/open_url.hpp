#pragma once
#include <functional>
#include <string>

namespace engine::platform {

/// Asks the platform to open `url` (a store page, a web page) in the app that handles it. Returns
/// whether the platform accepted the request; callers may ignore a refusal.
bool OpenUrl(const std::string& url);

/// Sends every later `OpenUrl` to `opener` instead of the platform (tests, headless runs); an empty
/// function restores the platform's opener.
void SetUrlOpenerOverride(std::function<bool(const std::string&)> opener);

}  // namespace engine::platform
