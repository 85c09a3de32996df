// libFuzzer target: the attribution bridge's conversion-data handler on arbitrary answer texts.
// Every answer ends with the attribution callback marked as arrived, and every stored
// attribution field is at most 100 UTF-16 units.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "analytics/AppsFlyerAdapter.h"
#include "analytics/TrackingManager.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Text16.h"
#include "engine/io/DataPath.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool setUp = [] {
        Engine::Log::SetEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / "palewick-fuzz-conversion";
        std::filesystem::create_directories(folder);
        Engine::DataPath::SetPersistentDataPath(folder.string());
        return true;
    }();
    (void)setUp;
    Engine::ProcessState::ResetForTests();
    AppsFlyerBootstrap::isSetUserProperty = false;  // each input is a first answer
    using Vankit::Analytics::TrackingManager;
    const std::string text(reinterpret_cast<const char*>(data), size);
    AppsFlyerBootstrap bootstrap;
    bootstrap.onConversionDataSuccess(text);
    if (!TrackingManager::MMPCallbackSuccess) {
        std::fprintf(stderr, "conversion answer not marked as arrived\n");
        std::abort();
    }
    using UA = TrackingManager::UserAttribution;
    for (const std::string& v : {UA::MediaSource(), UA::Campaign(), UA::AdGroup(), UA::Creative(), UA::TrackerName()})
        if (Engine::TextLength16(v) > 100) {
            std::fprintf(stderr, "stored attribution field longer than 100 units\n");
            std::abort();
        }
    return 0;
}
