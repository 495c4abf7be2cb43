#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

class Store;

/// Class-level access to the saved values, the way game code reaches them: every call forwards to the
/// bound Store. With none bound, calls go to a private in-memory store, so logic runs without setup.
class PlayerPrefs {
  public:
    /// Sends later calls to `store`; nullptr returns them to the private in-memory store.
    static void Bind(Store* store);
    /// The store bound with Bind, or nullptr when none is.
    static Store* Bound();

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
