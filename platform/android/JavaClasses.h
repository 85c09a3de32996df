#pragma once
// Registers the Android stand-in Java classes with the bridge: the engine's player class, the
// activity and application context, resources and configuration, the package manager, the
// vibrator and vibration effects, and the Play services advertising-id and app-set clients.
// Also attaches the bridge's Java thread to the frame loop. Registered through
// Platform::BootChain() on every boot (also after each ProcessState reset); nothing registers itself.
#include "engine/bridge/JavaClassRegistry.h"

namespace Platform::Android {

void RegisterJavaClasses(Engine::JavaClassRegistry& registry);

namespace ClassNames {
inline constexpr const char* kPlayer = "engine.android.Player";
inline constexpr const char* kPlayerActivity = "engine.android.PlayerActivity";
inline constexpr const char* kContext = "android.content.Context";
inline constexpr const char* kActivity = "android.app.Activity";
inline constexpr const char* kApplication = "android.app.Application";
inline constexpr const char* kResources = "android.content.res.Resources";
inline constexpr const char* kConfiguration = "android.content.res.Configuration";
inline constexpr const char* kPackageManager = "android.content.pm.PackageManager";
inline constexpr const char* kPackageInfo = "android.content.pm.PackageInfo";
inline constexpr const char* kVibrator = "android.os.Vibrator";
inline constexpr const char* kVibrationEffect = "android.os.VibrationEffect";
inline constexpr const char* kException = "java.lang.Exception";
inline constexpr const char* kAdvertisingIdClient = "com.google.android.gms.ads.identifier.AdvertisingIdClient";
inline constexpr const char* kAdvertisingIdInfo = "com.google.android.gms.ads.identifier.AdvertisingIdClient$Info";
inline constexpr const char* kAppSet = "com.google.android.gms.appset.AppSet";
inline constexpr const char* kAppSetIdClient = "com.google.android.gms.appset.AppSetIdClient";
inline constexpr const char* kAppSetIdInfo = "com.google.android.gms.appset.AppSetIdInfo";
inline constexpr const char* kTask = "com.google.android.gms.tasks.Task";
inline constexpr const char* kOnSuccessListener = "com.google.android.gms.tasks.OnSuccessListener";
inline constexpr const char* kOnFailureListener = "com.google.android.gms.tasks.OnFailureListener";
inline constexpr const char* kOnCompleteListener = "com.google.android.gms.tasks.OnCompleteListener";
inline constexpr const char* kApiException = "com.google.android.gms.common.api.ApiException";
inline constexpr const char* kPlayServicesNotAvailable =
    "com.google.android.gms.common.GooglePlayServicesNotAvailableException";
inline constexpr const char* kNameNotFound = "android.content.pm.PackageManager$NameNotFoundException";
}  // namespace ClassNames

}  // namespace Platform::Android
