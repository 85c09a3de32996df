#pragma once
// The version text shown to players: "v" + version name + " (" + build number + ")". The build
// number is the Android package's versionCode, read through the Java bridge; "0" when that fails.
#include <string>

namespace Vankit::Core {

class BuildVersionManager {
public:
    // Read anew on each call; logs the build number it found.
    static std::string Version();
};

}  // namespace Vankit::Core
