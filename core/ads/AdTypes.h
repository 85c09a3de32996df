#pragma once
// The shared ad vocabulary: mediation type, ad formats, ad states and mediation states (each
// defined once here).
#include "engine/core/EnumNames.h"

namespace Vankit::Core {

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

enum class MediationState : int {
    None = 0,
    InitializeRequest = 1,
    InitializeFailed = 2,
    InitializeSuccess = 3,
};

}  // namespace Vankit::Core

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
