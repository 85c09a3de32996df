/*
 * Pins down the JSON form of the ad config records and unit settings: their defaults, field names
 * and order, how remote text is read over them, and which values are hidden in logs. The table
 * tests go through one helper that parses a text, reads it into a fresh record and writes that
 * record back, so one string comparison covers both reading and writing. Defaults are compared in
 * full, partial and failing texts by their beginning. Masking is checked apart, on a record filled
 * in code and dumped with and without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/Json.h"
#include "mediation/AdRecords.h"
#include "mediation/AdSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Vankit::Mediation;
using namespace Vankit::Remote;
namespace es = Engine::Serial;

// T read from `text` in the remote-value profile, written back compact; "error: ..." on failure.
template <class T>
std::string RoundTrip(const std::string& text) {
    // Text that is not JSON ends here with its own message. JSON that does not fit the record gets
    // further and is refused by ReadObject, whose error starts with the name of the field, as in
    // "error: RetryCount".
    auto json = es::ParseJson(text);
    if (!json) return "error: not JSON";
    // A fresh value for each call: fields that the text leaves out keep what the constructor gave
    // them, so "{}" yields the plain defaults.
    T value{};
    es::ReadContext in(es::Profile::RemoteValue);
    if (!es::ReadObject(value, *json, in)) return "error: " + in.error();
    // Writing uses the same profile as reading, so the expected strings show the names that remote
    // texts have to use.
    es::WriteContext out(es::Profile::RemoteValue);
    return es::DumpCompact(es::WriteObject(value, out));
}

using AdRecordsTest = TestSupport::EngineTest;

// Every record and unit-settings class read from "{}": the constructor defaults, field order and
// JSON names, base fields first.
TEST_F(AdRecordsTest, EveryRecordAndUnitSettingsClassReadsItsDefaultsFromAnEmptyObject) {
    // std::function gives the RoundTrip instances for different classes one common type, so they
    // fit in one table. Neighbouring raw strings in a row are joined into one expected text. A new
    // record class is covered only once it has a row here.
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> read;
        const char* want;
    } cases[] = {
        {"AppOpenConfigSDK", RoundTrip<AppOpenConfigSDK>,
         R"({"CanShow":true,"UseAppOpen":true,"UseAppResume":true,"Units":[],"IntervalTime":20.0,"WayToLoadAds":0,"RetryCount":3})"},
        {"AppOpenControlIngameConfigSDK", RoundTrip<AppOpenControlIngameConfigSDK>,
         R"({"StartLevelShowAppOpen":1,"StartLevelShowAppResume":1,"MediationAppOpen":1,"MediationAppResume":1})"},
        {"BannerConfigSDK", RoundTrip<BannerConfigSDK>, R"({"CanShow":true,"Units":[],"MaxLoadFailedCount":3})"},
        {"BannerControlIngameConfigSDK", RoundTrip<BannerControlIngameConfigSDK>,
         R"({"StartLevelShowBanner":1,"CanShowNativeBanner":true})"},
        {"InterstitialConfigSDK", RoundTrip<InterstitialConfigSDK>,
         R"({"CanShow":true,"Units":[],"WayToLoadAds":0,"RetryCount":3})"},
        {"InterstitialControlIngameConfigSDK", RoundTrip<InterstitialControlIngameConfigSDK>,
         R"({"StartLevelShowInterstitial":1})"},
        {"LoadAdsConfigSDK", RoundTrip<LoadAdsConfigSDK>, R"({"LoadPriority":[6,1,7,2,10,3,5,8]})"},
        {"LoadAdsInfoSDK", RoundTrip<LoadAdsInfoSDK>, R"({"NetworkType":0,"AdType":0,"IdName":""})"},
        {"LoadingAdConfigSDK", RoundTrip<LoadingAdConfigSDK>, R"({"ShowLoadingTime":0.5})"},
        {"NativeFullScreenConfigSDK", RoundTrip<NativeFullScreenConfigSDK>,
         R"({"CanShow":true,"Units":[],"AfterInterstitialIntervalTime":1,"AfterRewardedIntervalTime":0,"IntervalTime":10.0,)"
         R"("ListDayOfWeekCanShow":[2,3,4,5,6,7,8],"WayToLoadAds":0,"RetryCount":3})"},
        {"NativeImmersiveConfigSDK", RoundTrip<NativeImmersiveConfigSDK>,
         R"({"CanShow":true,"Units":[],"IntervalTime":1.0,"WayToLoadAds":0,"RetryCount":3})"},
        {"RewardedVideoConfigSDK", RoundTrip<RewardedVideoConfigSDK>,
         R"({"CanShow":true,"Units":[],"IntervalTime":1.0,"WayToLoadAds":0,"RetryCount":3})"},
        {"MediationConfigSDK", RoundTrip<MediationConfigSDK>,
         R"({"Adapters":[],"AdMobSettings":{"AppKey":""},"MAXSettings":{"AppKey":""},"LevelPlaySettings":{"AppKey":""},)"
         R"("PubscaleSettings":{"AppKey":"","NativeId":"","UseTestMode":false},"OdeeoSettings":{"AppKey":""},)"
         R"("YandexSettings":{"AppKey":""},"CostCenterS2sBiddingSettings":{"ServerUrl":"","AccountId":"","AbTestFlag":-1},)"
         R"("IsEnableCostCenterS2sBidding":false})"},
        {"AdTypesSetting", RoundTrip<AdTypesSetting>, R"({"Mediation":0,"Keys":[],"LoadOnStart":true})"},
        {"FullScreenSettings", RoundTrip<FullScreenSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"TimeInterval":15})"},
        {"InterstitialSettings", RoundTrip<InterstitialSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"TimeInterval":15,"Group":"","PreloadAfterClose":true})"},
        {"RewardedSettings", RoundTrip<RewardedSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"TimeInterval":15,"Group":""})"},
        {"NativeSettings", RoundTrip<NativeSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"TimeInterval":15,"Group":""})"},
        {"AppOpenSettings", RoundTrip<AppOpenSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"TimeInterval":15,"Group":""})"},
        {"NativeFullScreenSettings", RoundTrip<NativeFullScreenSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"TimeInterval":15,"Group":"","PreloadAfterClose":true})"},
        {"NativeImmersiveSettings", RoundTrip<NativeImmersiveSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"Group":""})"},
        {"BannerSettings", RoundTrip<BannerSettings>,
         R"({"Mediation":0,"Keys":[],"LoadOnStart":true,"Group":"","Position":1,"BannerType":0,"IsAdaptive":false,)"
         R"("IsCollapsible":false,"IsAdjustSizeForTablet":true,"IsBackgroundTransparent":true,"Width":-1,"Height":-1,)"
         R"("Layout":0,"ManualRefresh":false,"RefreshTime":0.0})"},
    };
    // The whole text has to match, so a field that is added, renamed, moved or given another
    // default fails here. A change of number type shows too: a floating point field is written as
    // 20.0, an integer field as 15.
    for (const auto& c : cases) EXPECT_EQ(c.read("{}"), c.want) << c.name;
}

// Remote texts: named fields over constructor defaults, enums by number or member name, null
// arrays empty, base fields flattened into each unit; bad values fail the read.
TEST_F(AdRecordsTest, RemoteTextsReadNamedFieldsOverDefaultsAndRefuseBadValues) {
    // The rows are all read as InterstitialConfigSDK. An unknown enum name is refused, but an
    // unknown number such as 9 is kept and written back. The RetryCount row uses 99999999999,
    // which is above 2147483647, the largest 32-bit signed integer, and must fail rather than be
    // cut down to fit.
    struct Case {
        const char* name;
        const char* text;
        const char* want;  // a prefix of the result
    } cases[] = {
        {"only CanShow", R"({"CanShow": false})", R"({"CanShow":false,"Units":[],"WayToLoadAds":0,"RetryCount":3})"},
        {"null units", R"({"Units": null})", R"({"CanShow":true,"Units":[],)"},
        {"enum by name", R"({"WayToLoadAds": "Waterfall"})", R"({"CanShow":true,"Units":[],"WayToLoadAds":1,)"},
        {"enum name ignoring case", R"({"WayToLoadAds": "allandcached"})", R"({"CanShow":true,"Units":[],"WayToLoadAds":3,)"},
        {"enum number", R"({"WayToLoadAds": 2})", R"({"CanShow":true,"Units":[],"WayToLoadAds":2,)"},
        {"enum number with no member is kept", R"({"WayToLoadAds": 9})", R"({"CanShow":true,"Units":[],"WayToLoadAds":9,)"},
        {"a unit with base fields",
         R"({"Units": [{"Mediation": "max", "Keys": ["a", "b"], "Group": "inter_splash", "TimeInterval": 20}]})",
         R"({"CanShow":true,"Units":[{"Mediation":2,"Keys":["a","b"],"LoadOnStart":true,"TimeInterval":20,"Group":"inter_splash","PreloadAfterClose":true}],)"},
        {"unknown enum name", R"({"WayToLoadAds": "Sideways"})", "error: WayToLoadAds: 'Sideways' is not a member of EWayToLoadAds"},
        {"integer out of range", R"({"RetryCount": 99999999999})", "error: RetryCount"},
        {"units of the wrong shape", R"({"Units": {}})", "error: Units"},
        {"a unit of the wrong shape", R"({"Units": [3]})", "error: Units"},
    };
    for (const auto& c : cases) {
        const std::string got = RoundTrip<InterstitialConfigSDK>(c.text);
        // rfind with position 0 returns 0 only if the result begins with the wanted text. A row
        // can therefore stop after the field it is about, and an error row can name the field
        // without fixing the rest of the message.
        EXPECT_EQ(got.rfind(c.want, 0), 0u) << c.name << ": " << got;
    }
    // Lists of enums take names and numbers side by side: "admob" becomes 0, "MAX" becomes 2
    // whatever its case, and 7 stays 7.
    EXPECT_EQ(RoundTrip<MediationConfigSDK>(R"({"Adapters": ["admob", "MAX", 7]})").rfind(R"({"Adapters":[0,2,7],)", 0), 0u);
    // A value without a member has no name to give, so its number is returned as text. This
    // matches the row above that keeps 9.
    EXPECT_EQ(Engine::EnumToString(static_cast<EWayToLoadAds>(9)), "9");
}

TEST_F(AdRecordsTest, VendorKeysAreStarredInRecordDumps) {
    // Each of the masked values set here contains the same word, so a single search of the dump
    // covers them all. The server address does not contain it, because it is meant to stay
    // readable.
    MediationConfigSDK config;
    config.adMobSettings.AppKey = "ca-app-secret";
    config.maxSettings.AppKey = "max-secret";
    config.odeeoSettings.AppKey = "odeeo-secret";
    config.pubscaleSettings.AppKey = "pub-secret";
    config.costCenterS2sBiddingSettings.AccountId = "account-secret";
    config.costCenterS2sBiddingSettings.ServerUrl = "https://bid.example/";
    const std::string dump = config.LogText();
    EXPECT_EQ(dump.find("secret"), std::string::npos) << dump;
    // Masking replaces the value and keeps the field, so a log still shows that the setting
    // exists.
    EXPECT_NE(dump.find(R"("AdMobSettings":{"AppKey":"***"})"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("ServerUrl":"https://bid.example/","AccountId":"***")"), std::string::npos) << dump;
    // Passing false turns the masking off. The real key has to come through there, which also
    // proves that masking changes only the dump and not the record.
    EXPECT_NE(Engine::Serial::DumpCompact(config.ToJson(false)).find("ca-app-secret"), std::string::npos);
}

}  // namespace
