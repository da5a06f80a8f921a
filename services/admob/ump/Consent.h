#pragma once
// The User Messaging Platform: consent information, the consent form and privacy options.
// What the platform answers comes from the backend's "consent" section: the user's region,
// whether consent is required there, and what the person does with the form. The decision
// is kept on the device (the IAB TCF preferences), so a later launch's update finds it.
// Callbacks come on the main thread. Every call and callback is a telemetry record (service
// "UserMessagingPlatform"); test-device ids are recorded as a count only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fl::GoogleMobileAds::Ump::Api {

enum class DebugGeography : int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };
std::string_view ToString(DebugGeography geography);

enum class ConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view ToString(ConsentStatus status);

enum class PrivacyOptionsRequirementStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2 };

class FormError {
public:
    FormError(int errorCode, std::string message) : ErrorCode(errorCode), Message(std::move(message)) {}
    int ErrorCode;
    std::string Message;
};

class ConsentDebugSettings {
public:
    Api::DebugGeography DebugGeography = Api::DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;  // secrets: honoured, never recorded
};

class ConsentRequestParameters {
public:
    bool TagForUnderAgeOfConsent = false;
    Api::ConsentDebugSettings ConsentDebugSettings;
};

class ConsentInformation {
public:
    // Asks the server (after the backend's latency) for the consent status of this user;
    // `consentInfoUpdateCallback` gets nullptr on success or the error.
    static void Update(const ConsentRequestParameters& request,
                       std::function<void(std::shared_ptr<FormError>)> consentInfoUpdateCallback);
    static Api::ConsentStatus ConsentStatus();
    // True when the status is Obtained or NotRequired.
    static bool CanRequestAds();
    static bool IsConsentFormAvailable();
    static Api::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus();
    // Forgets the stored decision (testing).
    static void Reset();
};

class ConsentForm {
public:
    static void Load(std::function<void(std::shared_ptr<ConsentForm>, std::shared_ptr<FormError>)> formLoadCallback);
    // Loads and shows the form when the status is Required; the callback comes once the
    // person has dismissed it (or at once when no form is needed).
    static void LoadAndShowConsentFormIfRequired(std::function<void(std::shared_ptr<FormError>)> onFormDismissed);
    static void ShowPrivacyOptionsForm(std::function<void(std::shared_ptr<FormError>)> onFormDismissed);

    void Show(std::function<void(std::shared_ptr<FormError>)> onFormDismissed);

    ConsentForm() = default;

private:
    bool shown_ = false;
};

}  // namespace fl::GoogleMobileAds::Ump::Api
