#pragma once
// The preferences calls the game makes: static, forwarding to the current World's store
// (WorldStores), so game code reads and writes progress from anywhere (components, routines,
// static facades such as GlobalValue) without a store being threaded through. A World starts
// with an empty in-memory store; the runner installs the one it opened from the persistent
// data folder on its World. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/PreferencesStore.h"

namespace fl {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key) { return Store().GetInt(key, 0); }
    static int GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static float GetFloat(std::string_view key) { return Store().GetFloat(key, 0.f); }
    static float GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    // Several keys in one transaction (PreferencesStore::SetAll).
    static void SetAll(const PreferencesStore::Entries& entries) { Store().SetAll(entries); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }

    // The current World's store. Never null.
    static std::shared_ptr<PreferencesStore> ActiveStore();

private:
    static PreferencesStore& Store();
};

}  // namespace fl
