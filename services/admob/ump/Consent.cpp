/*
 * Runs the consent flow: Update finds out whether consent is needed, a form collects the choice,
 * and the status tells whether ads may be requested. The status lives in UmpState, reached through
 * State, while the choice itself is kept in PlayerPrefs and survives a restart. Results travel
 * through Answer to the main thread, and mostly on through Deliver, which records them and calls
 * the game. Call Update first: until one succeeds no form is available, privacy options stay
 * Unknown, and the status is Unknown unless a stored choice is found.
 */
#include "services/admob/ump/Consent.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/ServicesSystem.h"
#include "services/detail/SdkState.h"

namespace fl::GoogleMobileAds::Ump::Api {

using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kService = "UserMessagingPlatform";
// Where the platform keeps the person's choice on the device (the IAB TCF keys).
constexpr std::string_view kGdprApplies = "IABTCF_gdprApplies";
constexpr std::string_view kPurposeConsents = "IABTCF_PurposeConsents";
// Codes carried by FormError. A third one, 3, is written out where a form is unavailable, already
// showing, already shown or not required.
constexpr int kInternalError = 1;
constexpr int kInternetError = 2;
constexpr int kFormShowMs = 100;  // from the call to the form on screen

using Callback = std::function<void(std::shared_ptr<FormError>)>;

// A refusal counts as a decision too, since its string of zeros is not empty. Only the empty
// string, which Reset writes, means undecided.
bool HasDecision() { return !PlayerPrefs::GetString(kPurposeConsents, "").empty(); }

// Read the state through here, not directly from sdk(), or the stored choice may be missed. The
// flag makes the restore happen once, so a status set later in the run is not overwritten by it.
services_detail::UmpState& State(ServicesSystem& services) {
    auto& ump = services.sdk().ump;
    if (!ump.loadedFromDevice) {
        ump.loadedFromDevice = true;
        if (HasDecision()) ump.status = ConsentStatus::Obtained;
    }
    return ump;
}

// Callbacks reach the game on the main thread, after `latencyMs` of real time.
void Answer(ServicesSystem& services, int latencyMs, std::function<void()> work) {
    // Both hops are used even for a latency of 0: the scheduler waits, then the dispatcher moves
    // the work to the main thread. The job holds services by reference, so services must outlive
    // it.
    services.Schedule(latencyMs, [&services, work = std::move(work)]() mutable {
        services.world().dispatcher().Post([work = std::move(work)] { GuardedCall("consent callback", work); });
    });
}

// Success is written as a JSON null, so the error key is present in the record either way.
Json ErrorJson(const std::shared_ptr<FormError>& error) {
    return error ? Json{{"errorCode", error->ErrorCode}, {"message", error->Message}} : Json();
}

void Deliver(ServicesSystem& services, std::string_view call, const Callback& callback,
             std::shared_ptr<FormError> error) {
    // The status is read at delivery and therefore includes changes the caller has just made. The
    // record comes before the callback, and is made even when the game passed no callback.
    Json args{{"error", ErrorJson(error)}};
    args["consentStatus"] = ToString(State(services).status);
    services.Record(kService, call, std::move(args));
    if (callback) callback(std::move(error));
}

// The form on screen until the person is done with it; then the decision is stored.
void PresentForm(ServicesSystem& services, std::string_view dismissedCall, Callback callback) {
    // The delayed jobs keep dismissedCall as a view, so pass a literal or other text that outlives
    // them.
    auto& ump = State(services);
    const ConsentBackend& backend = services.backend().consent;
    // The refused call leaves formShowing alone, because the flag belongs to the form on screen
    // and that form's own job clears it.
    if (ump.formShowing) {
        Answer(services, 0, [&services, dismissedCall, callback] {
            Deliver(services, dismissedCall, callback,
                    std::make_shared<FormError>(3, "A consent form is already being shown."));
        });
        return;
    }
    // A failing form is tested first: if the connection is down as well, the error is 1 and not 2.
    if (backend.formFails || !services.sdk().ads.Online()) {
        auto error = backend.formFails ? std::make_shared<FormError>(kInternalError, "The form could not be loaded.")
                                       : std::make_shared<FormError>(kInternetError, "No internet connection.");
        Answer(services, kFormShowMs,
               [&services, dismissedCall, callback, error] { Deliver(services, dismissedCall, callback, error); });
        return;
    }
    // Set before the wait, so a second request made while the form is up takes the refusal branch
    // above.
    ump.formShowing = true;
    services.Record(kService, "ConsentForm.Shown", Json::object());
    // The two times add up: with formMs at 400 the answer comes after 500 ms.
    Answer(services, kFormShowMs + backend.formMs, [&services, dismissedCall, callback] {
        auto& state = State(services);
        // Cleared before Deliver, so the game's callback can open another form.
        state.formShowing = false;
        // Read when the form ends, so a setting changed while it is up still counts. Dismiss
        // writes nothing: a Required status stays Required, and an earlier choice stays stored.
        const auto decision = services.backend().consent.decision;
        if (decision != ConsentBackend::Decision::Dismiss) {
            // Purposes 1 to 11: all granted, or all refused.
            PlayerPrefs::SetString(kPurposeConsents,
                                   decision == ConsentBackend::Decision::Accept ? "11111111111" : "00000000000");
            PlayerPrefs::SetInt(kGdprApplies, 1);
            state.status = ConsentStatus::Obtained;
        }
        services.Record(kService, "ConsentForm.Decision",
                        Json{{"decision", decision == ConsentBackend::Decision::Accept    ? "accept"
                                          : decision == ConsentBackend::Decision::Decline ? "decline"
                                                                                          : "dismiss"}});
        // A null error means that the form was presented and closed, not that consent was given;
        // accept, decline and dismiss all end here.
        Deliver(services, dismissedCall, callback, nullptr);
    });
}

}  // namespace

std::string_view ToString(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled: return "Disabled";
        case DebugGeography::EEA: return "EEA";
        case DebugGeography::NotEEA: return "NotEEA";
    }
    // Reached by a value outside the enum, for instance one cast from an integer.
    return "Disabled";
}

std::string_view ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// The outcome is worked out at the call and applied after the backend's latency, so getters read
// in between still give the earlier state.
void ConsentInformation::Update(const ConsentRequestParameters& request,
                                std::function<void(std::shared_ptr<FormError>)> consentInfoUpdateCallback) {
    ServicesSystem* services = ServicesSystem::Current("ConsentInformation.Update");
    if (!services) return;
    const auto& debug = request.ConsentDebugSettings;
    // Registered as secrets before the record below, which holds just their number.
    for (const auto& id : debug.TestDeviceHashedIds) services->AddSecret(id);
    // As on a device: debug geography applies to listed test devices only.
    const bool debugApplies = debug.DebugGeography != DebugGeography::Disabled && !debug.TestDeviceHashedIds.empty();
    services->Record(kService, "ConsentInformation.Update",
                     Json{{"tagForUnderAgeOfConsent", request.TagForUnderAgeOfConsent},
                          {"debugGeography", ToString(debug.DebugGeography)},
                          {"testDeviceHashedIds", debug.TestDeviceHashedIds.size()},
                          {"debugGeographyApplied", debugApplies}});
    const ConsentBackend& backend = services->backend().consent;
    // The debug geography replaces the backend's region instead of adding to it. EEA with one
    // listed id gives true in any region; EEA with no listed id is ignored and the region decides;
    // NotEEA with a listed id gives false even in an EEA region.
    const bool eea =
        debugApplies ? debug.DebugGeography == DebugGeography::EEA : backend.region == ConsentBackend::Region::EEA;
    std::shared_ptr<FormError> error;
    if (!services->sdk().ads.Online())
        error = std::make_shared<FormError>(kInternetError, "No internet connection.");
    else if (backend.updateFails)
        error = std::make_shared<FormError>(kInternalError, "The consent information could not be updated.");
    Answer(*services, backend.updateMs, [services, eea, error, callback = std::move(consentInfoUpdateCallback)] {
        auto& ump = State(*services);
        // A failed update changes nothing, so a person whose choice is stored keeps Obtained and
        // can still be served when offline.
        if (!error) {
            // Outside the EEA a stored choice is left in place, and a later update inside it finds
            // that choice and gives Obtained.
            if (!eea) {
                ump.status = ConsentStatus::NotRequired;
                PlayerPrefs::SetInt(kGdprApplies, 0);
            } else {
                ump.status = HasDecision() ? ConsentStatus::Obtained : ConsentStatus::Required;
                PlayerPrefs::SetInt(kGdprApplies, 1);
            }
            // Both follow the region and not the decision, so someone who has already chosen can
            // still open the privacy options and change it.
            ump.formAvailable = eea;
            ump.privacyOptions =
                eea ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
        }
        Deliver(*services, "ConsentInformation.OnUpdated", callback, error);
    });
}

ConsentStatus ConsentInformation::ConsentStatus() {
    ServicesSystem* services = ServicesSystem::Current("ConsentInformation.ConsentStatus");
    // Inside the class the plain name ConsentStatus means this method, so the enum has to be
    // reached through Api.
    return services ? State(*services).status : Api::ConsentStatus::Unknown;
}

bool ConsentInformation::CanRequestAds() {
    ServicesSystem* services = ServicesSystem::Current("ConsentInformation.CanRequestAds");
    if (!services) return false;
    const auto status = State(*services).status;
    // Obtained covers a refusal as well, so true means that the question is settled, not that
    // consent was granted. Unknown and Required give false.
    const bool can = status == Api::ConsentStatus::Obtained || status == Api::ConsentStatus::NotRequired;
    services->Record(kService, "ConsentInformation.CanRequestAds", Json{{"result", can}});
    return can;
}

bool ConsentInformation::IsConsentFormAvailable() {
    ServicesSystem* services = ServicesSystem::Current("ConsentInformation.IsConsentFormAvailable");
    // A choice restored from the device does not make a form available; that takes a successful
    // update in the EEA.
    return services && State(*services).formAvailable;
}

PrivacyOptionsRequirementStatus ConsentInformation::PrivacyOptionsRequirementStatus() {
    ServicesSystem* services = ServicesSystem::Current("ConsentInformation.PrivacyOptionsRequirementStatus");
    return services ? State(*services).privacyOptions : Api::PrivacyOptionsRequirementStatus::Unknown;
}

void ConsentInformation::Reset() {
    ServicesSystem* services = ServicesSystem::Current("ConsentInformation.Reset");
    if (!services) return;
    // The empty string is what HasDecision reads as undecided, so the next update in the EEA gives
    // Required again. A form on screen is not cancelled by Reset.
    PlayerPrefs::SetString(kPurposeConsents, "");
    PlayerPrefs::SetInt(kGdprApplies, 0);
    auto& ump = State(*services);
    ump.status = Api::ConsentStatus::Unknown;
    ump.formAvailable = false;
    ump.privacyOptions = Api::PrivacyOptionsRequirementStatus::Unknown;
    services->Record(kService, "ConsentInformation.Reset", Json::object());
}

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, std::shared_ptr<FormError>)> formLoadCallback) {
    ServicesSystem* services = ServicesSystem::Current("ConsentForm.Load");
    if (!services) return;
    services->Record(kService, "ConsentForm.Load", Json::object());
    const bool available = State(*services).formAvailable;
    // Checked in order and fixed at the call: availability, connection, then the form itself.
    // Before the first successful update the answer is error 3, even when offline.
    auto error = !available ? std::make_shared<FormError>(3, "No consent form is available.")
                 : !services->sdk().ads.Online()
                     ? std::make_shared<FormError>(kInternetError, "No internet connection.")
                 : services->backend().consent.formFails
                     ? std::make_shared<FormError>(kInternalError, "The form could not be loaded.")
                     : nullptr;
    Answer(*services, kFormShowMs, [services, error, callback = std::move(formLoadCallback)] {
        services->Record(kService, "ConsentForm.OnLoaded", Json{{"error", ErrorJson(error)}});
        // Exactly one of form and error is set. Each successful load makes a new object, which
        // matters because a form object can be shown once.
        if (callback) callback(error ? nullptr : std::make_shared<ConsentForm>(), error);
    });
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::shared_ptr<FormError>)> onFormDismissed) {
    ServicesSystem* services = ServicesSystem::Current("ConsentForm.LoadAndShowConsentFormIfRequired");
    if (!services) return;
    const auto status = State(*services).status;
    services->Record(kService, "ConsentForm.LoadAndShowConsentFormIfRequired",
                     Json{{"consentStatus", ToString(status)}});
    // Unknown also ends here with a null error, so a call made before Update has completed reports
    // success without showing a form.
    if (status != Api::ConsentStatus::Required) {
        Answer(*services, 0, [services, callback = std::move(onFormDismissed)] {
            Deliver(*services, "ConsentForm.OnDismissed", callback, nullptr);
        });
        return;
    }
    PresentForm(*services, "ConsentForm.OnDismissed", std::move(onFormDismissed));
}

void ConsentForm::ShowPrivacyOptionsForm(std::function<void(std::shared_ptr<FormError>)> onFormDismissed) {
    ServicesSystem* services = ServicesSystem::Current("ConsentForm.ShowPrivacyOptionsForm");
    if (!services) return;
    services->Record(kService, "ConsentForm.ShowPrivacyOptionsForm", Json::object());
    // True until an update in the EEA has succeeded. After that the form may be opened repeatedly,
    // and each accept or decline replaces the stored string, for example eleven ones by eleven
    // zeros.
    if (State(*services).privacyOptions != Api::PrivacyOptionsRequirementStatus::Required) {
        Answer(*services, 0, [services, callback = std::move(onFormDismissed)] {
            Deliver(*services, "ConsentForm.OnDismissed", callback,
                    std::make_shared<FormError>(3, "Privacy options are not required."));
        });
        return;
    }
    PresentForm(*services, "ConsentForm.OnDismissed", std::move(onFormDismissed));
}

void ConsentForm::Show(std::function<void(std::shared_ptr<FormError>)> onFormDismissed) {
    ServicesSystem* services = ServicesSystem::Current("ConsentForm.Show");
    if (!services) return;
    services->Record(kService, "ConsentForm.Show", Json::object());
    // The flag belongs to this object, while formShowing in PresentForm covers all forms.
    if (shown_) {
        Answer(*services, 0, [services, callback = std::move(onFormDismissed)] {
            Deliver(*services, "ConsentForm.OnDismissed", callback,
                    std::make_shared<FormError>(3, "The form has already been shown."));
        });
        return;
    }
    // Set before the outcome is known, so an attempt that PresentForm refuses also uses up this
    // object and another try needs a new Load.
    shown_ = true;
    PresentForm(*services, "ConsentForm.OnDismissed", std::move(onFormDismissed));
}

}  // namespace fl::GoogleMobileAds::Ump::Api
