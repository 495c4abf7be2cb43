/*
 * Forwards each static call to the Store of the running context. Target looks that store up every
 * time, so nothing is cached here and a later run reaches its own store. Values and records change
 * in the store's memory first; a flush carries them to the file.
 */
#include "engine/storage/player_prefs.hpp"

#include "engine/core/run_context.hpp"
#include "engine/storage/store.hpp"

namespace engine {
namespace {

Store& Target() {
    Store* store = RunContext::Current().FindService<Store>();
    if (!store)
        throw NoEngineError("the running engine has no store");
    return *store;
}

}  // namespace

void PlayerPrefs::Save() {
    Target().Flush();
}

int32_t PlayerPrefs::GetInt(std::string_view key) {
    return Target().GetInt(key);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Target().SetInt(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key) {
    return Target().GetFloat(key);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Target().SetFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Target().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Target().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Target().DeleteAll();
}

const std::string* PlayerPrefs::GetRecord(std::string_view name) {
    return Target().GetRecord(name);
}
void PlayerPrefs::SetRecord(std::string_view name, std::string bytes) {
    Target().SetRecord(name, std::move(bytes));
}
void PlayerPrefs::DeleteRecord(std::string_view name) {
    Target().DeleteRecord(name);
}
// The copy is named after the record, "run" becoming "run.aside", and replaces one set aside
// earlier.
std::string PlayerPrefs::SetRecordAside(std::string_view name) {
    return Target().SetRecordAside(name);
}
std::vector<std::pair<std::string, std::string>> PlayerPrefs::DamagedRecords() {
    return Target().DamagedRecords();
}
std::string PlayerPrefs::Location() {
    const Store& store = Target();
    // A store that could not open its file for writing also reports "memory", even when it has
    // read values from that file.
    return store.persistent() ? store.path() : std::string("memory");
}

}  // namespace engine
