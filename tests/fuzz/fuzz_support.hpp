#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzsupport {

/// Registers the engine's and the game's component types and dump hooks, as the game does at start-up.
void RegisterEverything();

/// A private copy of the build's content folder, made once per process, that fuzz inputs are written
/// into (scenes/fuzz.json, prefabs/Fuzz.json) next to the real scenes and templates.
const std::string& ScratchContentDir();

/// A throw-away folder made once per process (the store's data folder).
const std::string& ScratchDataDir();

/// Writes `bytes` to `path`, replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

/// Loads `sceneText` as a scene and, in a fresh engine, as a template that a scene places, each through
/// the real engine; runs one frame after each load that succeeds. A refused file is fine; a crash,
/// a sanitizer report or an exception that is not a content error is a finding.
void LoadAsSceneAndTemplate(std::string_view sceneText);

}  // namespace fuzzsupport
