#include "engine/runtime/Boot.h"

#include <filesystem>
#include <set>

#include "engine/bridge/Bridge.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/HookTable.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRecord.h"
#include "engine/io/DataPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/ProjectSettings.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
bool& Booted() {
    static bool booted = false;
    return booted;
}

std::optional<BootError> CheckChain(const LibraryChain& chain) {
    std::set<std::string_view> seen;
    for (const LibraryBoot& library : chain) {
        if (library.name.empty()) return BootError{BootError::Step::Chain, "A library in the boot chain has no name"};
        if (!seen.insert(library.name).second)
            return BootError{BootError::Step::Chain,
                             "Library '" + std::string(library.name) + "' is named twice in the boot chain"};
    }
    return std::nullopt;
}

std::shared_ptr<Clock> MakeClock(const BootSettings& settings, int utcOffsetMinutes) {
    if (settings.clock) return settings.clock;
    if (settings.realtime) {
        auto clock = std::make_shared<SystemClock>();
        clock->SetLocalOffsetMinutes(utcOffsetMinutes);
        return clock;
    }
    return std::make_shared<ManualClock>(settings.clockStart, utcOffsetMinutes);
}

std::optional<BootError> UseDataFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string canonical;
    if (!ec) canonical = fs::canonical(folder, ec).string();
    if (ec) return BootError{BootError::Step::DataFolder, "Data folder '" + folder + "' could not be made: " + ec.message()};
    DataPath::SetPersistentDataPath(canonical);
    return std::nullopt;
}
}  // namespace

LibraryChain BootChain() { return {LibraryBoot{"engine", nullptr, &RegisterEngineTypes, nullptr}}; }

std::optional<BootError> Boot(const BootSettings& settings, const LibraryChain& chain) {
    if (Booted())
        return BootError{BootError::Step::AlreadyBooted, "The process is booted already; a new boot needs a process reset"};
    if (auto failed = CheckChain(chain)) return failed;
    MainThreadQueue::MarkMainThread();

    // Device first: the clock's local offset comes from it.
    if (settings.device) Device::SetProfile(*settings.device);
    SetEngineClock(MakeClock(settings, Device::Profile().utcOffsetMinutes));
    Time::Reset();
    if (settings.randomSeed) SeedGlobalRandom(*settings.randomSeed);

    // Layers, the collision matrix and tags, before the data folder is touched or a scene read.
    if (!settings.projectSettingsFile.empty()) {
        const std::string& label =
            settings.projectSettingsLabel.empty() ? settings.projectSettingsFile : settings.projectSettingsLabel;
        if (Result<void> loaded = ProjectSettings::Load(settings.projectSettingsFile, label); !loaded)
            return BootError{BootError::Step::ProjectSettings, loaded.error()};
    }
    if (!settings.dataFolder.empty()) {
        if (auto failed = UseDataFolder(settings.dataFolder)) return failed;
    }
    if (!settings.assetsRoot.empty()) SceneManager::Main().SetAssetsRoot(settings.assetsRoot);

    InstallEngineFacilities();
    if (settings.hookShuffleSeed) HookTable::SetShuffleSeed(settings.hookShuffleSeed);
    for (const LibraryBoot& library : chain) {
        if (library.registerJavaClasses) library.registerJavaClasses(Bridge::Registry());
        if (library.registerTypes) library.registerTypes(TypeRegistry::Main());
        if (library.registerHooks) library.registerHooks(HookTable::Main());
    }
    Booted() = true;
    // Registered on each boot: Shutdown forgets what it released.
    ProcessState::Register("Engine.Boot", [] { Booted() = false; });
    return std::nullopt;
}

}  // namespace Engine
