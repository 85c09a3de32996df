#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/ConsentManagementPlatform.h"
#include "core/services/EngineUtils.h"
#include "engine/scene/GameObject.h"
#include "platform/consent/Consent.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using Engine::LogType;
using Vankit::Privacy::AppTrackingTransparency;
using Vankit::Privacy::ConsentManagementPlatform;
namespace Sdk = Platform::Consent;

// Fixture that creates the component itself, with the start hooks off, so the flow begins with the
// first frame a test runs.
class ConsentTest : public AnalyticsTest {
protected:
    ConsentTest() { withHooks = false; }
    ConsentManagementPlatform& Make(const Sdk::Behaviour& b, bool requestOnStart = true) {
        Sdk::Service::Configure(b);
        auto& cmp = Engine::GameObject::Create("CMP").AddComponent<ConsentManagementPlatform>();
        // Set after the component is added but before any frame, which is still in time for its
        // start to read it.
        cmp.requestOnStart = requestOnStart;
        return cmp;
    }
    static std::string L(const std::string& level, const std::string& text) {
        return Line(level, "[Vankit] ConsentManagementPlatform: " + text, "default");
    }
    // Frames for `seconds` of engine time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

// Consent is true only if the user was asked and agreed. Outside the EEA it stays false although
// this user would have agreed; the status NotRequired tells that apart from a refusal. After a
// failed update the form is not requested, so the call list ends after one entry.
TEST_F(ConsentTest, TheFlowEndsWithTheUsersAnswer) {
    struct Case {
        const char* name;
        bool eea, consents;
        Sdk::Outcome update, form;
        bool consent;
        Sdk::ConsentStatus status;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> both{"Update(debug settings: default)", "LoadAndShowConsentFormIfRequired"};
    const Case cases[] = {
        {"consented", true, true, Sdk::Outcome::Ok, Sdk::Outcome::Ok, true, Sdk::ConsentStatus::Obtained, both},
        {"declined", true, false, Sdk::Outcome::Ok, Sdk::Outcome::Ok, false, Sdk::ConsentStatus::Required, both},
        {"not required", false, true, Sdk::Outcome::Ok, Sdk::Outcome::Ok, false, Sdk::ConsentStatus::NotRequired, both},
        {"form error", true, true, Sdk::Outcome::Ok, Sdk::Outcome::Error, false, Sdk::ConsentStatus::Required, both},
        // A failed update is no consent (the SDK holds none).
        {"update error", true, true, Sdk::Outcome::Error, Sdk::Outcome::Ok, false, Sdk::ConsentStatus::Unknown,
         {"Update(debug settings: default)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ProcessState::ResetForTests();
        SetUp();
        Sdk::Behaviour b;
        b.eea = c.eea;
        b.userConsents = c.consents;
        b.update = c.update;
        b.form = c.form;
        Make(b);
        Frames(1);
        // The SDK answers with a delay, so the flow must not count as completed after one frame.
        EXPECT_FALSE(ConsentManagementPlatform::IsShowConsentFormCompleted);
        Seconds(3);
        EXPECT_TRUE(ConsentManagementPlatform::IsShowConsentFormCompleted);
        EXPECT_EQ(ConsentManagementPlatform::IsUserConsent, c.consent);
        EXPECT_EQ(ConsentManagementPlatform::LastConsentStatus, c.status);
        EXPECT_EQ(Sdk::Service::Calls(), c.calls);
        // Thirteen seconds in all, past the ten-second limit. A time-out left running would log
        // its error and could overwrite the answer.
        Seconds(10);  // the time-out was stopped
        EXPECT_EQ(log->CountContaining(LogType::Error, "Timeout waiting"), 0u);
        EXPECT_EQ(ConsentManagementPlatform::IsUserConsent, c.consent);
        TearDown();
    }
}

// The lines are compared whole, accents included, so a change to the wording or to this file's
// encoding breaks the test.
TEST_F(ConsentTest, LinesOfAConsentGiven) {
    Make({});
    Seconds(4);
    EXPECT_EQ(Count(LogType::Log, L("Info", "Set timeout for consent form completed, timeout: 10")), 1u);
    EXPECT_EQ(Count(LogType::Log, L("Info", "Đang request consent info")), 1u);
    EXPECT_EQ(Count(LogType::Log, L("Info", "Cập nhật consent thành công")), 1u);
    EXPECT_EQ(Count(LogType::Log, L("Info", "Đóng form consent, trạng thái consent hiện tại - Obtained")), 1u);
    EXPECT_EQ(Count(LogType::Log, L("Info", "Hiển thị form consent thành công")), 1u);
    EXPECT_TRUE(Sdk::ConsentInformation::CanRequestAds());
}

// The first flow leaves Obtained in the SDK. When the next update fails, that stored answer
// decides, whereas a failure with status Unknown gives no consent.
TEST_F(ConsentTest, AFailedUpdateCountsAsConsentOnlyWhenTheSdkAlreadyHoldsOne) {
    Make({});
    Seconds(4);
    ASSERT_TRUE(ConsentManagementPlatform::IsUserConsent);
    // A second flow in the same process whose update fails: the SDK's Obtained stands.
    ConsentManagementPlatform::IsShowConsentFormCompleted = false;
    // The flags outlive the first flow. Left as they were, the checks at the end would pass
    // without the second flow doing anything.
    ConsentManagementPlatform::IsUserConsent = false;
    Sdk::Behaviour failing;
    failing.update = Sdk::Outcome::Error;
    Sdk::Service::Configure(failing);
    // Called directly, because the component has already started and will not begin a second flow
    // by itself.
    ConsentManagementPlatform::Instance()->InitializePrivacySettings();
    Seconds(1);
    EXPECT_TRUE(ConsentManagementPlatform::IsShowConsentFormCompleted);
    EXPECT_TRUE(ConsentManagementPlatform::IsUserConsent);
    EXPECT_EQ(Count(LogType::Error, L("Error", "Lỗi cập nhật consent: Error making request: network unavailable")), 1u);
    EXPECT_EQ(Count(LogType::Log, L("Info", "Cập nhật thông tin consent thất bại, trạng thái consent hiện tại - Obtained")),
              1u);
}

// The time-out counts scaled time, so a paused game does not use it up.
TEST_F(ConsentTest, SilenceEndsByTheTimeOutOnGameTime) {
    Sdk::Behaviour b;
    b.update = Sdk::Outcome::Silence;
    Make(b);
    Frames(1);
    EngineUtils::SetTimeScale(0);
    Seconds(20);  // game time stands still
    EXPECT_FALSE(ConsentManagementPlatform::IsShowConsentFormCompleted);
    EngineUtils::SetTimeScale(1);
    // One frame and 9.9 seconds make 595 frames of running time, under the 600 of the limit. The
    // next 0.2 seconds bring it to 607 and end the flow without consent.
    Seconds(9.9);
    EXPECT_FALSE(ConsentManagementPlatform::IsShowConsentFormCompleted);
    Seconds(0.2);
    EXPECT_TRUE(ConsentManagementPlatform::IsShowConsentFormCompleted);
    EXPECT_FALSE(ConsentManagementPlatform::IsUserConsent);
    EXPECT_EQ(Count(LogType::Error, L("Error", "Timeout waiting for consent form completed")), 1u);
}

// The time-out is started even when no request is made, so code waiting for the completed flag
// goes on after ten seconds, without consent.
TEST_F(ConsentTest, WithoutRequestOnStartNothingIsAskedAndTheTimeOutEndsTheFlow) {
    Make({}, false);
    Seconds(11);
    EXPECT_TRUE(Sdk::Service::Calls().empty());
    EXPECT_TRUE(ConsentManagementPlatform::IsShowConsentFormCompleted);
    EXPECT_FALSE(ConsentManagementPlatform::IsUserConsent);
}

TEST_F(ConsentTest, AnAnswerAfterTheComponentIsGoneIsSkipped) {
    auto& cmp = Make({});
    // One frame sends the update request. The object is destroyed before the answer arrives, so
    // the answer must not touch the component or ask for the form: the call record stays at one
    // entry.
    Frames(1);
    Engine::Destroy(cmp.gameObject());
    Seconds(4);
    EXPECT_FALSE(ConsentManagementPlatform::IsShowConsentFormCompleted);
    EXPECT_EQ(Sdk::Service::Calls().size(), 1u);
}

TEST_F(ConsentTest, PrivacyOptionsFormCallsItsCallbackOnceAndChangesNoFlag) {
    auto& cmp = Make({});
    Seconds(4);
    std::vector<bool> answers;
    // Assigned after the first flow has ended, so only the privacy form's answers can reach it.
    cmp.onConsentInfoUpdated = [&](bool failed) { answers.push_back(failed); };
    // Starts from the current behaviour and changes one outcome, keeping the other settings.
    Sdk::Behaviour b = Sdk::Service::Current();
    b.privacyForm = Sdk::Outcome::Error;
    Sdk::Service::Configure(b);
    cmp.ShowPrivacyOptionsForm();
    // Both calls fail and log an error, but the callback is used up by the first answer: one
    // entry, true for failed. The consent given earlier stays.
    cmp.ShowPrivacyOptionsForm();
    Seconds(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(ConsentManagementPlatform::IsUserConsent);
    EXPECT_EQ(Count(LogType::Error, L("Error", "Lỗi hiển thị form privacy options: Privacy options form could not be shown")),
              2u);
}

// The request is answered within the call, with no frame needed. It counts as done and checked
// although the answer is false, so code waiting for it is not held up on this platform.
TEST_F(ConsentTest, TrackingTransparencyIsNotAvailableHere) {
    auto& att = Engine::GameObject::Create("ATT").AddComponent<AppTrackingTransparency>();
    std::vector<bool> answers;
    AppTrackingTransparency::onRequestDone = [&](bool ok) { answers.push_back(ok); };
    att.Request();
    EXPECT_TRUE(AppTrackingTransparency::atTrackingDone);
    EXPECT_TRUE(att.isChecked);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Count(LogType::Log, Line("Info", "[Vankit] AppTrackingTransparency: OS version not ready", "Policy")), 1u);
}

// Members left out of the text are allowed. Refused with a message are a text that is not JSON, a
// value that is not an object, a wrong type, an unknown outcome word, an unknown member and a
// negative delay, so a misspelt setting cannot pass unnoticed.
TEST(ConsentBehaviourTest, FileMembersAndFaults) {
    auto b = Sdk::Behaviour::FromJsonText(R"({"eea": false, "update": "silence", "formLatencyMs": 10})");
    ASSERT_TRUE(b) << b.error();
    EXPECT_FALSE(b->eea);
    EXPECT_EQ(b->update, Sdk::Outcome::Silence);
    EXPECT_EQ(b->formLatencyMs, 10);
    for (const char* bad : {"[]", "{\"eea\": 1}", "{\"form\": \"maybe\"}", "{\"other\": true}", "not json",
                            "{\"updateLatencyMs\": -1}"}) {
        const auto refused = Sdk::Behaviour::FromJsonText(bad);
        EXPECT_FALSE(refused) << bad;
        EXPECT_FALSE(refused.error().empty()) << bad;
    }
}

}  // namespace
