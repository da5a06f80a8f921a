#pragma once
// Checks Firebase's dependencies and starts it, then raises FirebaseEvent. Its state belongs
// to the run (the current World).
#include <functional>

#include "engine/core/Event.h"

namespace fl::firebase {
class FirebaseApp;
}

namespace fl::MirelowMonetization::AdsManagement {

using InitFirebaseEvent = std::function<void()>;

class FirebaseManager {
public:
    // True once the dependency check succeeded.
    static bool hasInitialized();
    // The default app, once started.
    static firebase::FirebaseApp* app();
    // Raised once Firebase has started. Subscribe from any thread; raised on the main thread.
    static Event<>& FirebaseEvent();

    // Asks for the dependency check; on Available keeps the app, enables analytics collection,
    // makes Crashlytics report uncaught exceptions as fatal and raises FirebaseEvent. Any other
    // status logs "Could not resolve all Firebase dependencies: <status>" and nothing follows.
    static void InitFirebase();
    static void Initialize() { InitFirebase(); }
};

}  // namespace fl::MirelowMonetization::AdsManagement
