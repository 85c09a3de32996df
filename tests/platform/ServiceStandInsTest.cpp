#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRecord.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "platform/attribution/Attribution.h"
#include "platform/consent/Consent.h"
#include "tests/support/EngineFixture.h"

namespace {
namespace C = Platform::Consent;
namespace A = Platform::Attribution;

class ServiceStandInsTest : public TestSupport::EngineTest {};

TEST_F(ServiceStandInsTest, ConsentAnswersArePostedAfterTheirLatency) {
    struct Case {
        bool eea, consents, offline;
        C::ConsentStatus afterUpdate, afterForm;
        bool updateError;
    };
    const Case cases[] = {
        {true, true, false, C::ConsentStatus::Required, C::ConsentStatus::Obtained, false},
        {true, false, false, C::ConsentStatus::Required, C::ConsentStatus::Required, false},
        {false, true, false, C::ConsentStatus::NotRequired, C::ConsentStatus::NotRequired, false},
        {true, true, true, C::ConsentStatus::Unknown, C::ConsentStatus::Unknown, true},
    };
    for (const auto& c : cases) {
        Engine::ProcessState::ResetForTests();
        SetUp();
        Engine::Device::SetReachability(c.offline ? "none" : "wifi");
        C::Behaviour b;
        b.eea = c.eea;
        b.userConsents = c.consents;
        C::Service::Configure(b);
        std::vector<std::string> answers;
        const auto record = [&](std::optional<C::FormError> e) { answers.push_back(e ? e->message : "ok"); };
        C::ConsentInformation::Update({}, record);
        EXPECT_TRUE(answers.empty());  // never inline
        Frames(b.updateLatencyMs * 60 / 1000 + 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0] != "ok", c.updateError);
        EXPECT_EQ(C::ConsentInformation::GetConsentStatus(), c.afterUpdate);
        if (!c.updateError) {
            C::ConsentForm::LoadAndShowConsentFormIfRequired(record);
            Frames(b.formLatencyMs * 60 / 1000 + 1);
            EXPECT_EQ(answers.size(), 2u);
            EXPECT_EQ(C::ConsentInformation::GetConsentStatus(), c.afterForm);
        }
        EXPECT_EQ(C::ConsentInformation::CanRequestAds(), c.afterForm == C::ConsentStatus::Obtained ||
                                                              c.afterForm == C::ConsentStatus::NotRequired);
        TearDown();
    }
}

TEST_F(ServiceStandInsTest, TheConsentFormBeforeAnUpdateAnswersAnError) {
    std::optional<C::FormError> error;
    C::ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<C::FormError> e) { error = e; });
    Frames(2);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Consent information has not been updated");
}

struct Bootstrap : Engine::Component {
    std::vector<std::string> got;
};

TEST_F(ServiceStandInsTest, AttributionAnswersArriveAsMessagesAfterStart) {
    auto& r = Engine::RecordOf<Bootstrap>();
    for (const char* op : {"onConversionDataSuccess", "onConversionDataFail", "onAppOpenAttribution"})
        r.operations[op] = {Engine::OperationArgKind::Text, [op](Engine::Component& c, const Engine::OperationArg& a) {
                                static_cast<Bootstrap&>(c).got.push_back(std::string(op) + " " + std::get<std::string>(a));
                            }};
    auto& b = Engine::GameObject::Create("AppsFlyerBootstrap").AddComponent<Bootstrap>();
    A::Behaviour behaviour;
    behaviour.appOpen = A::Answer::Data;
    A::Service::Configure(behaviour);
    std::vector<int> codes;
    A::AppsFlyer::OnRequestResponse([&](int code) { codes.push_back(code); });
    A::AppsFlyer::initSDK("secret-key", "app", true);
    A::AppsFlyer::setConsentData({true, false, std::nullopt, false});
    EXPECT_EQ(A::AppsFlyer::getAppsFlyerId(), "");  // before start
    A::AppsFlyer::startSDK();
    A::AppsFlyer::setConsentData({false, true, true, true});  // after start: not what started
    Frames(2 * 60);
    EXPECT_EQ(codes, std::vector<int>{200});
    EXPECT_EQ(b.got, (std::vector<std::string>{"onConversionDataSuccess " + behaviour.conversionData,
                                              "onAppOpenAttribution " + behaviour.appOpenData}));
    EXPECT_EQ(A::Service::ConsentAtStart()->Text(), "GDPR yes, data usage no, ads personalisation unset, ad storage no");
    for (const auto& call : A::Service::Calls()) EXPECT_EQ(call.find("secret-key"), std::string::npos) << call;
    EXPECT_EQ(A::AppsFlyer::getAppsFlyerId(), behaviour.installId);
}

TEST_F(ServiceStandInsTest, NoConversionListenerNoAnswer) {
    auto& b = Engine::GameObject::Create("AppsFlyerBootstrap").AddComponent<Bootstrap>();
    A::AppsFlyer::initSDK("k", "app", false);
    A::AppsFlyer::startSDK();
    Frames(3 * 60);
    EXPECT_TRUE(b.got.empty());
}

TEST(AttributionParserTest, CallbackTextToDictionary) {
    struct Case {
        const char* json;
        std::optional<A::TextDictionary> expected;
    };
    const Case cases[] = {
        {R"({"a":"x","n":3,"b":true,"z":null,"o":{"k":1}})",
         A::TextDictionary{{"a", "x"}, {"n", "3"}, {"b", "true"}, {"z", ""}, {"o", R"({"k":1})"}}},
        {R"({"a":"1","a":"2"})", A::TextDictionary{{"a", "2"}}},
        {"{}", A::TextDictionary{}},
        {"[1]", std::nullopt},
        {"", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(A::AppsFlyer::CallbackStringToDictionary(c.json), c.expected) << c.json;
}

}  // namespace
