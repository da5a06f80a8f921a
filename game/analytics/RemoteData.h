#pragma once
// The store of tunable values: every remote key maps to one typed value object, seeded from
// the designer defaults and, for the ad-related keys, replaced by the fetched values. The
// first RemoteData becomes Instance and survives scene loads; a later copy stays an ordinary
// component. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/analytics/ConfigData.h"
#include "game/analytics/DataValue.h"

namespace fl {

class RemoteData : public Behaviour {
public:
    static Ref<RemoteData> Instance;

    ::fl::ConfigData ConfigData;  // designer defaults
    std::map<std::string, std::shared_ptr<DataValue>, std::less<>> FetchedData;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Replaces or adds the key's value object (logged); false, with a warning, for null.
    template <class T>
    bool AddOrUpdateValue(std::string_view key, std::shared_ptr<T> value) {
        if (!value) {
            Log::Warning("Cannot add or update a null value for key '" + std::string(key) + "'.");
            return false;
        }
        auto it = FetchedData.find(key);
        if (it != FetchedData.end()) {
            it->second = std::move(value);
            Log::Info("Updated value for key '" + std::string(key) + "'.");
        } else {
            FetchedData.emplace(std::string(key), std::move(value));
            Log::Info("Added new value for key '" + std::string(key) + "'.");
        }
        return true;
    }

    // Adds a key that is not there yet; false, with a warning, for null or a present key.
    template <class T>
    bool AddValue(std::string_view key, std::shared_ptr<T> value) {
        if (!value) {
            Log::Warning("Cannot add a null value for key '" + std::string(key) + "'.");
            return false;
        }
        if (FetchedData.count(key)) {
            Log::Warning("Key '" + std::string(key) + "' already exists in the dictionary.");
            return false;
        }
        FetchedData.emplace(std::string(key), std::move(value));
        return true;
    }

    // The stored object itself (not a copy); null, with a warning, when the key is missing or
    // holds another class.
    template <class T>
    std::shared_ptr<T> GetValue(std::string_view key) const {
        auto it = FetchedData.find(key);
        if (it == FetchedData.end()) {
            Log::Warning("Key '" + std::string(key) + "' not found in the dictionary.");
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(it->second);
        if (!typed) {
            Log::Warning("Value for key '" + std::string(key) + "' is not of type " + std::string(T::kTypeName) + ".");
            return nullptr;
        }
        return typed;
    }

private:
    Connection firebaseSubscription_;
};

}  // namespace fl
