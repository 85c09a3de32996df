/*
 * Classifies the device as tablet or phone, with separate tests for Android and iOS. IsTablet,
 * IsPhone and the text functions all rest on the Android test, which queries the bridge anew on
 * each call. The iOS test stands apart and works from the device profile alone.
 */
#include "core/utils/DeviceTypeChecker.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaObject.h"
#include "engine/core/Format.h"
#include "engine/device/DeviceProfile.h"
#include "engine/core/Log.h"

namespace Vankit::Core {

namespace {
constexpr const char* kPlayerClass = "engine.android.Player";
}

bool DeviceTypeChecker::IsTablet() { return IsTabletAndroid(); }

bool DeviceTypeChecker::IsTabletAndroid() {
    try {
        int smallestWidthDp = 0;
        {
            // The inner block destroys the bridge objects before the comparison, leaving just the
            // plain int. Android's smallest width does not change with rotation, so 600 reads as a
            // tablet and 599 as a phone in either orientation.
            Engine::JavaObject activity = Engine::JavaClass(kPlayerClass).GetStatic<Engine::JavaObject>("currentActivity");
            Engine::JavaObject resources = activity.Call<Engine::JavaObject>("getResources");
            Engine::JavaObject configuration = resources.Call<Engine::JavaObject>("getConfiguration");
            smallestWidthDp = configuration.Get<int>("smallestScreenWidthDp");
        }
        return smallestWidthDp >= kTabletSmallestWidthDp;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Failed to determine Android device type: ") + e.what());
        return false;
    }
}

bool DeviceTypeChecker::IsTabletIOS() {
    try {
        return IsTabletIOSFallback();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Failed to determine iOS device type: ") + e.what());
        return false;
    }
}

bool DeviceTypeChecker::IsTabletIOSFallback() {
    const auto& p = Engine::Device::Profile();
    std::string model = p.model;
    // Lower-casing lets "iPad" match in any case; the unsigned char parameter matters because
    // tolower is undefined for negative values.
    std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return std::tolower(c); });
    if (model.find("ipad") != std::string::npos) return true;
    const float w = static_cast<float>(p.screenWidth);
    const float h = static_cast<float>(p.screenHeight);
    const float shortSide = std::min(w, h);
    // Guards the division below against a zero or negative screen size.
    if (shortSide <= 0) return false;
    const float ratio = std::max(w, h) / shortSide;
    // Long side over short side ignores orientation: 1024x768 gives 1.33 and passes, while
    // 1080x2400 gives 2.22 and fails although it is large enough.
    return (w >= 768 || h >= 768) && ratio < 1.5f;
}

// A failed Android query counts as a phone here, since IsTabletAndroid then returns false.
bool DeviceTypeChecker::IsPhone() { return !IsTabletAndroid(); }

std::string DeviceTypeChecker::GetDeviceType() { return IsTabletAndroid() ? "Tablet" : "Phone"; }

std::string DeviceTypeChecker::GetDetailedDeviceInfo() {
    const std::string type = GetDeviceType();
    const auto& p = Engine::Device::Profile();
    return "Type: " + type + ", Platform: " + p.platform + ", Model: " + p.model +
           ", Resolution: " + Engine::Format("{0}x{1}", p.screenWidth, p.screenHeight);
}

}  // namespace Vankit::Core
