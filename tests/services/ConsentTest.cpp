/*
 * Runs the consent flow against a simulated backend: a test sets region, decision or failure,
 * requests the information update, then the form, and compares status, ad permission, stored
 * preferences and telemetry. Update and form answer through callbacks, so the fixture's helpers
 * step the World until the answer comes. Consent state belongs to the current World and its
 * preference store, so a new World starts from Unknown unless it is given the earlier store.
 */
#include "AdsFixture.h"
#include "engine/core/ApplicationState.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/WorldStores.h"
#include "services/admob/ApplicationPreferences.h"
#include "services/admob/ump/Consent.h"

namespace fl::test {
namespace {

using namespace GoogleMobileAds::Ump::Api;
using GoogleMobileAds::Api::ApplicationPreferences;

class ConsentTest : public AdsFixture {
protected:
    // Works on whichever World is current, so it has to be called again after `world` is replaced.
    void UseConsent(ConsentBackend::Region region, ConsentBackend::Decision decision) {
        ServiceBackend b = QuickAdsBackend();
        b.consent.region = region;
        b.consent.decision = decision;
        Use(b);
    }
    // Runs the update; the error it answered with (nullptr: none).
    std::shared_ptr<FormError> Update(ConsentRequestParameters request = {}) {
        bool done = false;
        std::shared_ptr<FormError> error;
        ConsentInformation::Update(request, [&](std::shared_ptr<FormError> e) {
            error = std::move(e);
            done = true;
        });
        StepUntil([&] { return done; });
        // A missing answer and an answer without error both leave `error` null. Only `done` tells
        // them apart once StepUntil gives up at its frame limit.
        EXPECT_TRUE(done);
        return error;
    }
    std::shared_ptr<FormError> ShowFormIfRequired() {
        bool done = false;
        std::shared_ptr<FormError> error;
        ConsentForm::LoadAndShowConsentFormIfRequired([&](std::shared_ptr<FormError> e) {
            error = std::move(e);
            done = true;
        });
        StepUntil([&] { return done; });
        EXPECT_TRUE(done);
        return error;
    }
};

TEST_F(ConsentTest, TheRegionAndThePersonsDecisionSetStatusAndWhetherAdsMayBeRequested) {
    using D = ConsentBackend::Decision;
    using Rg = ConsentBackend::Region;
    // Declining still counts as a decision: the status becomes Obtained and ads may be requested,
    // with all eleven purposes at 0. Dismissing decides nothing, so the status stays Required and
    // ads stay blocked.
    const struct {
        Rg region;
        D decision;
        ConsentStatus afterUpdate, afterForm;
        bool canRequestAds;
        const char* purposes;
    } cases[] = {
        {Rg::NotEEA, D::Accept, ConsentStatus::NotRequired, ConsentStatus::NotRequired, true, ""},
        {Rg::EEA, D::Accept, ConsentStatus::Required, ConsentStatus::Obtained, true, "11111111111"},
        {Rg::EEA, D::Decline, ConsentStatus::Required, ConsentStatus::Obtained, true, "00000000000"},
        {Rg::EEA, D::Dismiss, ConsentStatus::Required, ConsentStatus::Required, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.decision) + 10 * static_cast<int>(c.region));
        // Each case needs its own World, or the previous case's status would break the Unknown
        // check below.
        world = std::make_unique<World>();
        UseConsent(c.region, c.decision);
        EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
        EXPECT_EQ(Update(), nullptr);
        EXPECT_EQ(ConsentInformation::ConsentStatus(), c.afterUpdate);
        EXPECT_EQ(ShowFormIfRequired(), nullptr);
        EXPECT_EQ(ConsentInformation::ConsentStatus(), c.afterForm);
        EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequestAds);
        EXPECT_EQ(ApplicationPreferences::GetString("IABTCF_PurposeConsents"), c.purposes);
        EXPECT_EQ(ApplicationPreferences::GetInt("IABTCF_gdprApplies"), c.region == Rg::EEA ? 1 : 0);
        // Counts by the status after the update, not after the form: the dismissed form was shown
        // too and leaves one record.
        EXPECT_EQ(telemetry().Calls("UserMessagingPlatform", "ConsentForm.Shown").size(),
                  c.afterUpdate == ConsentStatus::Required ? 1u : 0u);
    }
}

TEST_F(ConsentTest, ADecisionKeptOnTheDeviceNeedsNoFormAtTheNextLaunch) {
    UseConsent(ConsentBackend::Region::EEA, ConsentBackend::Decision::Accept);
    Update();
    ShowFormIfRequired();
    ASSERT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);

    // The next launch: a new World on the same preferences.
    auto store = PlayerPrefs::ActiveStore();
    // The store is fetched while the first World is still the current one; the assignment then
    // destroys that World.
    world = std::make_unique<World>();
    ASSERT_NE(store, nullptr);
    world->GetSystem<WorldStores>().SetPreferences(store);
    UseConsent(ConsentBackend::Region::EEA, ConsentBackend::Decision::Accept);
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained) << "known before the update";
    EXPECT_EQ(Update(), nullptr);
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(ShowFormIfRequired(), nullptr);
    // The recorder belongs to the second World, so the form shown in the first launch is not in
    // it.
    EXPECT_TRUE(telemetry().Calls("UserMessagingPlatform", "ConsentForm.Shown").empty());
}

TEST_F(ConsentTest, FailuresAnswerWithAnErrorAndDebugGeographyNeedsATestDevice) {
    ServiceBackend b = QuickAdsBackend();
    b.consent.updateFails = true;
    Use(b);
    auto error = Update();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->ErrorCode, 1);

    b.consent.updateFails = false;
    Use(b);
    // Here the backend would answer, but the device is offline: code 2 instead of the backend
    // failure's code 1. The connection is restored below because the later updates need it.
    world->application().internetReachability = NetworkReachability::NotReachable;
    error = Update();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->ErrorCode, 2);
    world->application().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    ConsentRequestParameters request;
    request.ConsentDebugSettings.DebugGeography = DebugGeography::EEA;
    EXPECT_EQ(Update(request), nullptr);
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::NotRequired) << "not a test device";
    // The same debug geography now takes effect because the request names a test device: the
    // status moves from NotRequired to Required.
    request.ConsentDebugSettings.TestDeviceHashedIds = {"A1BA13C7DCAF8846544503BE9A28BE30"};
    EXPECT_EQ(Update(request), nullptr);
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
    // The device id was part of a request, so every record is searched in its serialized form to
    // prove that it was not written out.
    for (const auto& r : telemetry().Records())
        EXPECT_EQ(r.ToJson().dump().find("A1BA13C7DCAF8846544503BE9A28BE30"), std::string::npos);

    // Relies on the Required status left by the last update, which survives the new Use: a form is
    // due, and its failure leaves the status as it was.
    b.consent.formFails = true;
    Use(b);
    error = ShowFormIfRequired();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
}

}  // namespace
}  // namespace fl::test
