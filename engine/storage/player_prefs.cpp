#include "engine/storage/player_prefs.hpp"

#include <memory>

#include "engine/storage/store.hpp"

namespace engine {
namespace {

Store* g_bound = nullptr;

/// Where calls go while nothing is bound; created on first use, lives for the process.
Store& Unbound() {
    static const std::unique_ptr<Store> store = Store::InMemory();
    return *store;
}

Store& Target() {
    return g_bound ? *g_bound : Unbound();
}

}  // namespace

void PlayerPrefs::Bind(Store* store) {
    g_bound = store;
}
Store* PlayerPrefs::Bound() {
    return g_bound;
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

}  // namespace engine
