/*
 * Gives ad code one set of enums and string ids, and pairs each enum with a table of its members'
 * text names. The enums are declared first and the tables follow outside the namespaces, because a
 * table can list members only after they exist. The numbers are written out and each enum has int
 * as its fixed underlying type, so an int can be cast to one even when no member has that value.
 * Code that switches on a converted number therefore needs a path for unknown values. The string
 * ids stand apart from the enums and have no name tables.
 */
#pragma once
// The shared ad vocabulary: mediation type, ad formats, ad states and mediation states (each
// defined once here).
#include "engine/core/EnumNames.h"

// Banner anchors, loading strategies, banner kinds and layouts, app-open networks, adapter action
// kinds, demand winners and the ad-unit group ids.
namespace Vankit::Core {

// None takes 0, so a value-initialized position means no anchor rather than a real place on the
// screen. The numbers run bottom and top, then the four corners, then the centre row, so they
// can't be used to compute a row or column.
enum class AdPositionSDK : int {
    None = 0,
    Bottom = 1,
    Top = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    Center = 7,
    CenterLeft = 8,
    CenterRight = 9,
};

// Bit flags of the network adapters a build carries; no code reads them.
enum class AdapterType : int {
    // In two's complement -1 has every bit set, so masking it with any combination gives that
    // combination back: -1 & 40 is 40. It also covers bits that no member below uses, so it is not
    // equal to the sum of the members.
    all = -1,
    // From here each member is twice the one before, which keeps every adapter on a bit of its
    // own. AppLovin with AdMob is 2 | 8 = 10, and 10 & 4 is 0, so Fyber is absent. A scoped enum
    // has no built-in bit operators, so such sums need casts to int.
    EngineAds = 1,
    AppLovin = 2,
    Fyber = 4,
    AdMob = 8,
    Liftoff = 16,
    Meta = 32,
    Mintegral = 64,
    Pangle = 128,
    Moloco = 256,
    Yandex = 512,
    Bigo = 1024,
    Ironsource = 2048,
    LinkedIn = 4096,
    Bytedance = 8192,
    AdColony = 16384,
    Line = 32768,
    MobileFuse = 65536,
    APS = 131072,
    BidMachine = 262144,
    Chartboost = 524288,
    CSJ = 1048576,
    HyprMX = 2097152,
    InMobi = 4194304,
    Maio = 8388608,
    MyTarget = 16777216,
    Smaato = 33554432,
    SuperAwesome = 67108864,
    Tapjoy = 134217728,
    // This is bit 28 (1 << 28 = 268435456). With a 32-bit int, bits 29 and 30 are left for new
    // members before the sign bit is reached.
    Tencent = 268435456,
};

}  // namespace Vankit::Core

namespace Vankit::Remote {

// Has no "none" member: a value-initialized strategy is OnlyOne, which is a real choice.
enum class EWayToLoadAds : int { OnlyOne = 0, Waterfall = 1, AllAndCompare = 2, AllAndCached = 3 };

}  // namespace Vankit::Remote

namespace Vankit::Mediation {

// These numbers differ from the members of the same names in AdTypes: mrec is 2 here and 10 there,
// native_banner 1 here and 7 there. Convert by member, not by casting the number.
enum class BannerType : int { banner = 0, native_banner = 1, mrec = 2 };
enum class BannerLayout : int { Default = 0, Compact = 1, Center = 2 };
// Only partly lines up with MediationType. Max and Yandex are 2 and 3 in both, but Admob is 1 here
// and 0 there, so casting Admob across would give ironSource, and None would give admob. Map the
// members one by one.
enum class EMediationAppOpen : int { None = 0, Admob = 1, Max = 2, Yandex = 3 };
// Declared for the shared vocabulary; no code reads it.
enum class AdActionType : int {
    // Zero is a real event here, so a value-initialized action reads as AdLoaded.
    AdLoaded = 0,
    AdLoadFailed = 1,
    AdPaid = 2,
    AdImpressionRecorded = 3,
    AdClicked = 4,
    AdFullScreenContentOpened = 5,
    AdFullScreenContentClosed = 6,
    AdFullScreenContentFailed = 7,
};

// Which side won the last server-to-server bid.
struct AdDemand {
    // These are plain character pointers, as are the ids below. Comparing two of them with ==
    // compares addresses, and equal text need not share an address, so compare through std::string
    // or std::string_view.
    static constexpr const char* mediation = "mediation";
    static constexpr const char* s2s = "s2s";
};

// Group ids of the ad units: the game and the controls ask for ads by these values. "none" is
// the default of several classes; the format tells which record's units are meant.
struct AppOpenID {
    static constexpr const char* app_open = "app_open";
    static constexpr const char* app_open_max = "app_open_max";
    static constexpr const char* app_open_yandex = "app_open_yandex";
    static constexpr const char* app_resume = "app_resume";
    static constexpr const char* app_resume_max = "app_resume_max";
    static constexpr const char* app_resume_yandex = "app_resume_yandex";
};
struct BannerID {
    // The same text "none" is also the default id for interstitial, native and rewarded units
    // below. An id alone therefore can't key a map shared by several formats; the format has to be
    // part of the key.
    static constexpr const char* default_banner = "none";
    static constexpr const char* native_banner = "native";
    static constexpr const char* adaptive_banner = "adaptive";
    static constexpr const char* mrec_banner = "mrec";
    // The suffix makes a separate id: an exact match on "none" does not find "none_costcenter",
    // while a prefix match would take both.
    static constexpr const char* default_banner_costcenter = "none_costcenter";
    static constexpr const char* mrec_banner_costcenter = "mrec_costcenter";
};
struct InterstitialID {
    static constexpr const char* default_interstitial = "none";
    static constexpr const char* default_interstitial_costcenter = "none_costcenter";
};
struct NativeFullscreenID {
    static constexpr const char* default_native = "none";
};
struct NativeImmersiveID {
    static constexpr const char* default_native = "none";
};
struct RewardedID {
    static constexpr const char* default_reward = "none";
    static constexpr const char* default_reward_costcenter = "none_costcenter";
};
// Placement names are plain strings chosen by the callers; the game's classes derive from these.
struct InterstitialPlacement {};
// Both placement bases are empty and have no virtual destructor, so an object of a derived class
// must not be deleted through a pointer to one of them.
struct RewardedPlacement {};

}  // namespace Vankit::Mediation

// Builds one name-table entry from an enum type and a member: (BannerType, mrec) becomes
// {BannerType::mrec, "mrec"}. The # operator copies the member's spelling into the string, so
// renaming a member also changes its text name. That matters wherever the text has been stored or
// is matched elsewhere.
#define VK_ENUM_ENTRY(E, m) {E::m, #m}
// Each table lists its members by hand, so a member added to an enum also needs an entry here; the
// compiler does not derive one from the enum. The types are fully qualified because these lines
// stand at global scope.
ENGINE_ENUM_NAMES(Vankit::Core::AdPositionSDK, "AdPositionSDK", VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, None),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, Bottom), VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, Top),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, TopLeft), VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, TopRight),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, BottomLeft),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, BottomRight),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, Center),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, CenterLeft),
                  VK_ENUM_ENTRY(Vankit::Core::AdPositionSDK, CenterRight))
ENGINE_ENUM_NAMES(Vankit::Core::AdapterType, "AdapterType", VK_ENUM_ENTRY(Vankit::Core::AdapterType, all),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, EngineAds), VK_ENUM_ENTRY(Vankit::Core::AdapterType, AppLovin),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Fyber), VK_ENUM_ENTRY(Vankit::Core::AdapterType, AdMob),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Liftoff), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Meta),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Mintegral), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Pangle),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Moloco), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Yandex),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Bigo), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Ironsource),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, LinkedIn), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Bytedance),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, AdColony), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Line),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, MobileFuse), VK_ENUM_ENTRY(Vankit::Core::AdapterType, APS),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, BidMachine),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Chartboost), VK_ENUM_ENTRY(Vankit::Core::AdapterType, CSJ),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, HyprMX), VK_ENUM_ENTRY(Vankit::Core::AdapterType, InMobi),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Maio), VK_ENUM_ENTRY(Vankit::Core::AdapterType, MyTarget),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Smaato),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, SuperAwesome),
                  VK_ENUM_ENTRY(Vankit::Core::AdapterType, Tapjoy), VK_ENUM_ENTRY(Vankit::Core::AdapterType, Tencent))
ENGINE_ENUM_NAMES(Vankit::Remote::EWayToLoadAds, "EWayToLoadAds", VK_ENUM_ENTRY(Vankit::Remote::EWayToLoadAds, OnlyOne),
                  VK_ENUM_ENTRY(Vankit::Remote::EWayToLoadAds, Waterfall),
                  VK_ENUM_ENTRY(Vankit::Remote::EWayToLoadAds, AllAndCompare),
                  VK_ENUM_ENTRY(Vankit::Remote::EWayToLoadAds, AllAndCached))
ENGINE_ENUM_NAMES(Vankit::Mediation::BannerType, "BannerType", VK_ENUM_ENTRY(Vankit::Mediation::BannerType, banner),
                  VK_ENUM_ENTRY(Vankit::Mediation::BannerType, native_banner),
                  VK_ENUM_ENTRY(Vankit::Mediation::BannerType, mrec))
ENGINE_ENUM_NAMES(Vankit::Mediation::BannerLayout, "BannerLayout", VK_ENUM_ENTRY(Vankit::Mediation::BannerLayout, Default),
                  VK_ENUM_ENTRY(Vankit::Mediation::BannerLayout, Compact),
                  VK_ENUM_ENTRY(Vankit::Mediation::BannerLayout, Center))
ENGINE_ENUM_NAMES(Vankit::Mediation::EMediationAppOpen, "EMediationAppOpen",
                  VK_ENUM_ENTRY(Vankit::Mediation::EMediationAppOpen, None),
                  VK_ENUM_ENTRY(Vankit::Mediation::EMediationAppOpen, Admob),
                  VK_ENUM_ENTRY(Vankit::Mediation::EMediationAppOpen, Max),
                  VK_ENUM_ENTRY(Vankit::Mediation::EMediationAppOpen, Yandex))
ENGINE_ENUM_NAMES(Vankit::Mediation::AdActionType, "AdActionType", VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdLoaded),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdLoadFailed),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdPaid),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdImpressionRecorded),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdClicked),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdFullScreenContentOpened),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdFullScreenContentClosed),
                  VK_ENUM_ENTRY(Vankit::Mediation::AdActionType, AdFullScreenContentFailed))
#undef VK_ENUM_ENTRY

namespace Vankit::Core {

// Zero is admob, not an empty value, so a value-initialized MediationType already names a network.
// Code that needs "no mediation" must keep that fact separately, for example in a std::optional.
enum class MediationType : int {
    admob = 0,
    ironSource = 1,
    max = 2,
    yandex = 3,
    pubscale = 4,
    odeeo = 5,
    audiomob = 6,
    costcenter_s2sbidding = 7,
    adx = 8,
};

// Unlike MediationType, this has a none at 0. The name pubscale occurs in both enums with
// different numbers, 11 here and 4 there, so the two must not be exchanged through int.
enum class AdTypes : int {
    none = 0,
    banner = 1,
    collapsible = 2,
    interstitial = 3,
    native = 4,
    rewarded = 5,
    app_open = 6,
    native_banner = 7,
    native_fullscreen = 8,
    audio = 9,
    mrec = 10,
    pubscale = 11,
    rewarded_inter = 12,
};

// The numbers don't follow the course of an ad: LoadFailed (3) is above Loaded (2), and Hide (4)
// comes before RequestShow (5). Test for particular states; a check such as "at least Loaded"
// would also accept a failed load.
enum class AdState : int {
    None = 0,
    RequestLoad = 1,
    Loaded = 2,
    LoadFailed = 3,
    Hide = 4,
    RequestShow = 5,
    ShowFailed = 6,
    ShowSuccess = 7,
    Completed = 8,
    Click = 9,
    Close = 10,
    Collapsed = 11,
    Expanded = 12,
};

// Failure (2) and success (3) are both above the request (1), so a value greater than
// InitializeRequest says that initialization has ended, not that it worked.
enum class MediationState : int {
    None = 0,
    InitializeRequest = 1,
    InitializeFailed = 2,
    InitializeSuccess = 3,
};

}  // namespace Vankit::Core

// The entries are written out in full from here because the helper macro was undefined above. The
// text is thus independent of the member's spelling, and after a rename both have to be changed by
// hand.
ENGINE_ENUM_NAMES(Vankit::Core::MediationType, "MediationType", {Vankit::Core::MediationType::admob, "admob"},
                  {Vankit::Core::MediationType::ironSource, "ironSource"}, {Vankit::Core::MediationType::max, "max"},
                  {Vankit::Core::MediationType::yandex, "yandex"}, {Vankit::Core::MediationType::pubscale, "pubscale"},
                  {Vankit::Core::MediationType::odeeo, "odeeo"}, {Vankit::Core::MediationType::audiomob, "audiomob"},
                  {Vankit::Core::MediationType::costcenter_s2sbidding, "costcenter_s2sbidding"},
                  {Vankit::Core::MediationType::adx, "adx"})
ENGINE_ENUM_NAMES(Vankit::Core::AdTypes, "AdTypes", {Vankit::Core::AdTypes::none, "none"},
                  {Vankit::Core::AdTypes::banner, "banner"}, {Vankit::Core::AdTypes::collapsible, "collapsible"},
                  {Vankit::Core::AdTypes::interstitial, "interstitial"}, {Vankit::Core::AdTypes::native, "native"},
                  {Vankit::Core::AdTypes::rewarded, "rewarded"}, {Vankit::Core::AdTypes::app_open, "app_open"},
                  {Vankit::Core::AdTypes::native_banner, "native_banner"},
                  {Vankit::Core::AdTypes::native_fullscreen, "native_fullscreen"},
                  {Vankit::Core::AdTypes::audio, "audio"}, {Vankit::Core::AdTypes::mrec, "mrec"},
                  {Vankit::Core::AdTypes::pubscale, "pubscale"},
                  {Vankit::Core::AdTypes::rewarded_inter, "rewarded_inter"})
ENGINE_ENUM_NAMES(Vankit::Core::AdState, "AdState", {Vankit::Core::AdState::None, "None"},
                  {Vankit::Core::AdState::RequestLoad, "RequestLoad"}, {Vankit::Core::AdState::Loaded, "Loaded"},
                  {Vankit::Core::AdState::LoadFailed, "LoadFailed"}, {Vankit::Core::AdState::Hide, "Hide"},
                  {Vankit::Core::AdState::RequestShow, "RequestShow"},
                  {Vankit::Core::AdState::ShowFailed, "ShowFailed"},
                  {Vankit::Core::AdState::ShowSuccess, "ShowSuccess"},
                  {Vankit::Core::AdState::Completed, "Completed"}, {Vankit::Core::AdState::Click, "Click"},
                  {Vankit::Core::AdState::Close, "Close"}, {Vankit::Core::AdState::Collapsed, "Collapsed"},
                  {Vankit::Core::AdState::Expanded, "Expanded"})
ENGINE_ENUM_NAMES(Vankit::Core::MediationState, "MediationState", {Vankit::Core::MediationState::None, "None"},
                  {Vankit::Core::MediationState::InitializeRequest, "InitializeRequest"},
                  {Vankit::Core::MediationState::InitializeFailed, "InitializeFailed"},
                  {Vankit::Core::MediationState::InitializeSuccess, "InitializeSuccess"})
