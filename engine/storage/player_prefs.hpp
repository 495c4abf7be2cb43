#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

/// Class-level access to the saved values, the way game code reaches them: every call forwards to the
/// running engine's Store (NoEngineError when no engine runs).
class PlayerPrefs {
  public:
    /// Writes the changed keys to disk now (the app goes to the background, the run quits).
    static void Save();

    /// The int under `key`; 0 when absent or when the key holds a float.
    static int32_t GetInt(std::string_view key);
    /// Stores an int under `key`, replacing a value of either type.
    static void SetInt(std::string_view key, int32_t value);
    /// The float under `key`; 0.0f when absent or when the key holds an int.
    static float GetFloat(std::string_view key);
    /// Stores a float under `key`, replacing a value of either type.
    static void SetFloat(std::string_view key, float value);
    /// Whether `key` holds a value of either type.
    static bool HasKey(std::string_view key);
    /// Removes `key`.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
};

}  // namespace engine
