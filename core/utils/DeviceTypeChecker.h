#pragma once
// Tells a tablet from a phone. Android asks the device configuration through the Java bridge
// (smallest screen width of 600 dp or more is a tablet); the iPhone form reads the model name and
// the screen size. Failures are logged and read as "not a tablet".
#include <string>

namespace Vankit::Core {

class DeviceTypeChecker {
public:
    DeviceTypeChecker() = default;

    static constexpr int kTabletSmallestWidthDp = 600;

    static bool IsTablet();
    static bool IsTabletAndroid();
    static bool IsTabletIOS();
    static bool IsTabletIOSFallback();
    static bool IsPhone();
    // "Tablet" or "Phone".
    static std::string GetDeviceType();
    // "Type: Phone, Platform: Android, Model: <model>, Resolution: 1080x2400".
    static std::string GetDetailedDeviceInfo();
};

}  // namespace Vankit::Core
