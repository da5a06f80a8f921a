/*
 * Links the value store to its run: the first component to wake claims the shared pointer and
 * outlives scene loads, and while enabled a component holds one subscription that starts the fetch
 * sequence on the Firebase event.
 */
#include "game/analytics/RemoteData.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/RemoteConfigManager.h"

namespace fl {

Ref<RemoteData> RemoteData::Instance;

void RemoteData::Awake() {
    if (Instance) return;  // a later copy stays an ordinary component
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void RemoteData::OnEnable() {
    firebaseSubscription_.Disconnect();
    firebaseSubscription_ = MirelowMonetization::AdsManagement::FirebaseManager::FirebaseEvent().Subscribe(
        &MirelowMonetization::AdsManagement::RemoteConfigManager::Initialize);
}

void RemoteData::OnDisable() { firebaseSubscription_.Disconnect(); }

void RemoteData::OnDestroy() {
    firebaseSubscription_.Disconnect();
    // A later copy being destroyed leaves the pointer to the holder in place.
    if (Instance.get() == this) Instance.Reset();
}

}  // namespace fl
