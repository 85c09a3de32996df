#pragma once
// The device the run pretends to be: one JSON object (assets/device/*.json). A member missing
// from a profile file takes the default profile's value (assets/device/default.json).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace Engine {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SafeArea&) const = default;
};

struct DeviceProfile {
    // platform and OS
    std::string platform = "Android";  // "Android", "Editor" or "Linux"
    std::string operatingSystem = "Android OS 14 / API-34";
    int apiLevel = 34;
    // hardware
    std::string model = "Palewick Phone 8";
    int systemMemoryMB = 7680;
    int graphicsMemoryMB = 2048;
    int processorCount = 8;
    int processorFrequencyMHz = 2840;
    std::string graphicsDeviceName = "Generic Vulkan GPU";
    std::string graphicsDeviceType = "Vulkan";  // "Null" selects the headless branches
    bool hasVibrator = true;
    // display
    int screenWidth = 1080;
    int screenHeight = 2400;
    float dpi = 420;
    SafeArea safeArea{0, 0, 1080, 2304};
    std::string orientation = "Portrait";
    int smallestScreenWidthDp = 411;
    // app
    std::string appVersionName = "1.0.0";
    int appVersionCode = 1;
    // identifiers
    std::string uniqueIdentifier = "3f6c1c2e9a4b4d7e8f1a2b3c4d5e6f70";
    std::string advertisingId = "6a1f2c3d-4b5e-4f60-8a7b-9c0d1e2f3a4b";
    std::string appSetId = "b7c8d9e0-f1a2-4b3c-8d4e-5f6a7b8c9d0e";
    int appSetScope = 1;
    // network: "none", "carrier" or "wifi"
    std::string reachability = "wifi";
    // time
    int utcOffsetMinutes = 0;

    bool IsAndroid() const { return platform == "Android"; }
    bool IsEditor() const { return platform == "Editor"; }
    bool operator==(const DeviceProfile&) const = default;

    // Reads members over `base`; unknown members, wrong types and bad values are errors naming the
    // member: dpi, screen and safe-area sizes must be finite and above 0 (the safe area's position
    // finite and not negative), the platform one of the three above.
    static Result<DeviceProfile> FromJson(const nlohmann::json& j, const DeviceProfile& base);
    nlohmann::json ToJson() const;
};

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

// The current device (process-wide). Tests set it; the app loads --device over default.json.
class Device {
public:
    static const DeviceProfile& Profile();
    static DeviceProfile& MutableProfile();
    static void SetProfile(const DeviceProfile& p);
    struct Loaded {
        bool defaultMissing = false;  // no default file: the built-in profile is the base
        bool defaultFailed = false;   // the default file exists but could not be read or is not a profile
        bool fileFailed = false;      // the given file could not be read or is not a profile
        bool ok() const { return !defaultMissing && !defaultFailed && !fileFailed; }
        // Whether what runs is the built-in profile (no file was applied).
        bool builtIn = true;
    };
    // Loads `file` over `defaultFile` (either may be empty); each failure is logged. A file that
    // fails is not applied: what loaded before it stays.
    static Loaded LoadProfileFiles(const std::string& defaultFile, const std::string& file);
    // LoadProfileFiles(...).ok().
    static bool LoadProfile(const std::string& defaultFile, const std::string& file);
    static Reachability InternetReachability();
    static void SetReachability(const std::string& value);  // "none", "carrier", "wifi"
    static void SetOrientation(const std::string& orientation);
    static void SetScreenSize(int width, int height);
};

}  // namespace Engine
