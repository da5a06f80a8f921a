#pragma once
// What FirebaseManager and RemoteConfigManager keep for one run. A run is a World: tests and
// runs each start from nothing, and the stand-ins' objects these point to live as long.
#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "game/monetization/BoxedValue.h"

namespace fl::firebase {
class FirebaseApp;
class FirebaseRemoteConfig;
}  // namespace fl::firebase

namespace fl::MirelowMonetization::AdsManagement {

class FirebaseRunState : public WorldSystem {
public:
    explicit FirebaseRunState(World&) {}

    // FirebaseManager.
    bool firebaseInitialized = false;
    firebase::FirebaseApp* firebaseApp = nullptr;
    Event<> firebaseEvent;

    // RemoteConfigManager.
    bool remoteInitialized = false;
    bool fetchChainStarted = false;  // the fetch sequence runs once a run
    firebase::FirebaseRemoteConfig* remoteApp = nullptr;
    BoxedMap defaults;  // in seeding order
    Event<> onRemoteFetchComplete;

    // The current World's state (made on first use); null without a World.
    static FirebaseRunState* Current();
};

}  // namespace fl::MirelowMonetization::AdsManagement
