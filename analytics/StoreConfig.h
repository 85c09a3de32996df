/*
 * Holds plain data with default values and gives the engine's serialiser a field table through
 * DeclareFields. The config classes derive from RemoteConfig with themselves as the argument, so
 * the base can reach their static kTypeName and DeclareFields without virtual calls. LevelCloud is
 * an element type: it has the same statics but no remote base, and lives inside LevelCloudConfig.
 */
#pragma once
// Remote records of the app services: the accepted app versions with the store and legal links
// (forced update, rating popup), and the cloud levels of games that load levels from the cloud.
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/RemoteConfig.h"

namespace Vankit::Remote {

class StoreConfig : public RemoteConfig<StoreConfig> {
public:
    static constexpr const char* kTypeName = "StoreConfig";
    bool ForceUpdate = false;
    std::vector<std::string> ListVersion;  // empty: the check is off
    std::string GooglePlayLinkGame;
    std::string AppStoreLinkGame;
    std::string GooglePlayLinkPrivacyPolicy;
    std::string AppStoreLinkPrivacyPolicy;
    std::string GooglePlayLinkTermsOfService;
    std::string AppStoreLinkTermsOfService;
    std::string GooglePlayLinkUserAgreement;
    std::string AppStoreLinkUserAgreement;

    static void DeclareFields(Engine::Serial::TableBuilder<StoreConfig>& t) {
        // Each row ties a text name to a member pointer. Renaming a member leaves the text as it
        // is, and a new member needs its own row to be in the table.
        t.Field("ForceUpdate", &StoreConfig::ForceUpdate)
            .Field("ListVersion", &StoreConfig::ListVersion)
            .Field("GooglePlayLinkGame", &StoreConfig::GooglePlayLinkGame)
            .Field("AppStoreLinkGame", &StoreConfig::AppStoreLinkGame)
            .Field("GooglePlayLinkPrivacyPolicy", &StoreConfig::GooglePlayLinkPrivacyPolicy)
            .Field("AppStoreLinkPrivacyPolicy", &StoreConfig::AppStoreLinkPrivacyPolicy)
            .Field("GooglePlayLinkTermsOfService", &StoreConfig::GooglePlayLinkTermsOfService)
            .Field("AppStoreLinkTermsOfService", &StoreConfig::AppStoreLinkTermsOfService)
            .Field("GooglePlayLinkUserAgreement", &StoreConfig::GooglePlayLinkUserAgreement)
            .Field("AppStoreLinkUserAgreement", &StoreConfig::AppStoreLinkUserAgreement);
    }
};

struct LevelCloud {
    static constexpr const char* kTypeName = "LevelCloud";
    std::int32_t LevelId = 0;
    std::string LevelJsonName;
    static void DeclareFields(Engine::Serial::TableBuilder<LevelCloud>& t) {
        t.Field("LevelId", &LevelCloud::LevelId).Field("LevelJsonName", &LevelCloud::LevelJsonName);
    }
};

class LevelCloudConfig : public RemoteConfig<LevelCloudConfig> {
public:
    static constexpr const char* kTypeName = "LevelCloudConfig";
    // Starts empty. Nothing here sorts the entries or rejects two with the same LevelId.
    std::vector<LevelCloud> LevelClouds;
    static void DeclareFields(Engine::Serial::TableBuilder<LevelCloudConfig>& t) {
        t.Field("LevelClouds", &LevelCloudConfig::LevelClouds);
    }
};

}  // namespace Vankit::Remote
