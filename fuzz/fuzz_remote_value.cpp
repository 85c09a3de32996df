// libFuzzer target: the remote-configuration value reader on arbitrary value texts.
// Each input is read into every remote record type of the SDK, the ad records included. A record
// that reads must write and read back to the same JSON; a text that is not JSON is refused by its
// length only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "analytics/AnalyticsConfig.h"
#include "analytics/FirebaseAdapters.h"
#include "analytics/RemoteConfig.h"
#include "engine/core/Log.h"
#include "engine/serial/Json.h"
#include "mediation/AdRecords.h"

namespace {

template <class T>
void ReadAs(const std::string& text) {
    using Vankit::AnalyticsPlatform::FirebaseRemoteConfigAdapter;
    const auto make = [] { return std::make_shared<T>(); };
    const auto read = FirebaseRemoteConfigAdapter::ReadRemoteValue(text, make);
    if (!read) {
        const std::string& error = read.error();
        if (error.empty()) {
            std::fprintf(stderr, "refused without a fault\n");
            std::abort();
        }
        // A text that is not JSON is told by its length only.
        if (text.size() <= 256 * 1024 && !Engine::Serial::ParseJson(text) &&
            error != "the value (" + std::to_string(text.size()) + " bytes) is not JSON") {
            std::fprintf(stderr, "unexpected fault for a text that is not JSON: %s\n", error.c_str());
            std::abort();
        }
        return;
    }
    const std::string once = Engine::Serial::DumpCompact((*read)->ToJson(false));
    const auto back = FirebaseRemoteConfigAdapter::ReadRemoteValue(once, make);
    if (!back || Engine::Serial::DumpCompact((*back)->ToJson(false)) != once) {
        std::fprintf(stderr, "round trip differs: %s / %s\n", once.c_str(), back.error().c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAs<Vankit::Remote::DebugConfigSDK>(text);
    ReadAs<Vankit::Remote::FirebaseConfig>(text);
    ReadAs<Vankit::Analytics::AnalyticsConfigSDK>(text);
    namespace r = Vankit::Remote;
    ReadAs<Vankit::Mediation::MediationConfigSDK>(text);
    ReadAs<r::LoadAdsConfigSDK>(text);
    ReadAs<r::BannerConfigSDK>(text);
    ReadAs<r::BannerControlIngameConfigSDK>(text);
    ReadAs<r::InterstitialConfigSDK>(text);
    ReadAs<r::InterstitialControlIngameConfigSDK>(text);
    ReadAs<r::RewardedVideoConfigSDK>(text);
    ReadAs<r::NativeFullScreenConfigSDK>(text);
    ReadAs<r::AppOpenConfigSDK>(text);
    ReadAs<r::AppOpenControlIngameConfigSDK>(text);
    ReadAs<r::NativeImmersiveConfigSDK>(text);
    ReadAs<r::LoadingAdConfigSDK>(text);
    return 0;
}
