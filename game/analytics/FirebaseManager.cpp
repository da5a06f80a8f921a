/*
 * Runs Firebase's dependency check and, when it reports Available, fills the current World's
 * FirebaseRunState, turns on analytics and crash reporting and raises the event. The accessors
 * read that same state, so before the check completes, or with no World, hasInitialized() is false
 * and app() is null. The work after the check runs on the main thread.
 */
#include "game/analytics/FirebaseManager.h"

#include <string>

#include "engine/core/Assert.h"
#include "game/analytics/FirebaseRunState.h"
#include "game/monetization/GameLog.h"
#include "services/firebase/Crashlytics.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/firebase/FirebaseApp.h"

namespace fl::MirelowMonetization::AdsManagement {

bool FirebaseManager::hasInitialized() {
    auto* state = FirebaseRunState::Current();
    return state && state->firebaseInitialized;
}

firebase::FirebaseApp* FirebaseManager::app() {
    auto* state = FirebaseRunState::Current();
    return state ? state->firebaseApp : nullptr;
}

Event<>& FirebaseManager::FirebaseEvent() {
    static Event<> orphan;  // only reached without a World, where nothing raises it
    auto* state = FirebaseRunState::Current();
    FL_EXPECT(state, "start Firebase inside a World");
    return state ? state->firebaseEvent : orphan;
}

void FirebaseManager::InitFirebase() {
    firebase::FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [](firebase::Task<firebase::DependencyStatus> task) {
            std::string statusName;
            bool available = false;
            try {
                // A throw here leaves `available` false, and the exception's text takes the
                // status's place in the log.
                const auto status = task.Result();
                available = status == firebase::DependencyStatus::Available;
                statusName = std::string(firebase::ToString(status));
            } catch (const std::exception& e) {
                // A check that failed outright is as unusable as a missing dependency.
                statusName = e.what();
            }
            if (!available) {
                Debugger::GameLog::LogError("Could not resolve all Firebase dependencies: " + statusName);
                return;
            }
            // Looked up at this point, since the World that was current when the check was asked
            // for may be gone by the time it answers.
            auto* state = FirebaseRunState::Current();
            if (!state) return;
            state->firebaseApp = firebase::FirebaseApp::DefaultInstance();
            state->firebaseInitialized = true;
            firebase::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
            firebase::Crashlytics::ReportUncaughtExceptionsAsFatal(true);
            // Raised last, so a listener already finds hasInitialized() true and app() filled in.
            state->firebaseEvent.Raise();
        });
}

}  // namespace fl::MirelowMonetization::AdsManagement
