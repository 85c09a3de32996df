/*
 * Builds the displayed version string from two sources: the version name in the device profile and
 * the build number fetched through the Java bridge. A failed fetch is caught inside, so the caller
 * still gets a complete string.
 */
#include "core/utils/BuildVersionManager.h"

#include <exception>

#include "core/logger/VLogger.h"
#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaObject.h"
#include "engine/device/DeviceProfile.h"

namespace Vankit::Core {

namespace {
// Walks from the current activity to its package manager and asks that for the app's own package
// record. Nothing is caught here; Version handles a bridge exception.
std::string AndroidVersionCode() {
    Engine::JavaObject activity = Engine::JavaClass("engine.android.Player").GetStatic<Engine::JavaObject>("currentActivity");
    Engine::JavaObject packageManager = activity.Call<Engine::JavaObject>("getPackageManager");
    const std::string packageName = activity.Call<std::string>("getPackageName");
    Engine::JavaObject info = packageManager.Call<Engine::JavaObject>("getPackageInfo", packageName, 0);
    return std::to_string(info.Get<int>("versionCode"));
}
}  // namespace

std::string BuildVersionManager::Version() {
    const std::string versionName = Engine::Device::Profile().appVersionName;
    // Stays in place if the fetch throws: name 1.4.2 then gives "v1.4.2 (0)", against "v1.4.2
    // (57)" for build 57.
    std::string build = "0";
    try {
        build = AndroidVersionCode();
    } catch (const std::exception& e) {
        Logger::VLogger::LogError(std::string("Failed to get Android Bundle Version Code: ") + e.what(), "default");
    }
    std::string line = "Android Bundle Version Code: ";
    line += build;
    Logger::VLogger::LogInfo(line, "default");
    std::string version = "v";
    version += versionName;
    version += " (";
    version += build;
    version += ')';
    return version;
}

}  // namespace Vankit::Core
