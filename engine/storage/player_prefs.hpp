#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    /// The bytes of the record `name` (a whole blob beside the values), or nullptr when there is none or
    /// it was found damaged. Valid until the record next changes.
    static const std::string* GetRecord(std::string_view name);
    /// Stores a record; it reaches the file with the values at the next flush, in the same transaction.
    static void SetRecord(std::string_view name, std::string bytes);
    /// Removes a record.
    static void DeleteRecord(std::string_view name);
    /// Keeps the record under a name nothing reads and returns that name (empty when there was none).
    static std::string SetRecordAside(std::string_view name);
    /// The records found damaged when the store opened: name and reason.
    static std::vector<std::pair<std::string, std::string>> DamagedRecords();
    /// The file the values are kept in, or "memory" when they are not kept in a file.
    static std::string Location();
};

}  // namespace engine
