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
Error Fail(BootStep step, std::string message) { return Error{std::move(message), static_cast<int>(step)}; }

bool& Booted() {
    static bool booted = false;
    return booted;
}

Result<void> CheckChain(const LibraryChain& chain) {
    std::set<std::string_view> seen;
    for (const LibraryBoot& library : chain) {
        if (library.name.empty()) return Fail(BootStep::Chain, "A library in the boot chain has no name");
        if (!seen.insert(library.name).second)
            return Fail(BootStep::Chain, "Library '" + std::string(library.name) + "' is named twice in the boot chain");
    }
    return {};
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

Result<void> UseDataFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string canonical;
    if (!ec) canonical = fs::canonical(folder, ec).string();
    if (ec) return Fail(BootStep::DataFolder, "Data folder '" + folder + "' could not be made: " + ec.message());
    DataPath::SetPersistentDataPath(canonical);
    return {};
}
}  // namespace

LibraryChain BootChain() { return {LibraryBoot{"engine", nullptr, &RegisterEngineTypes, nullptr}}; }

Result<void> Boot(const BootSettings& settings, const LibraryChain& chain) {
    if (Booted())
        return Fail(BootStep::AlreadyBooted, "The process is booted already; a new boot needs a process reset");
    if (Result<void> chained = CheckChain(chain); !chained) return chained;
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
            return Fail(BootStep::ProjectSettings, loaded.error());
    }
    if (!settings.dataFolder.empty()) {
        if (Result<void> folder = UseDataFolder(settings.dataFolder); !folder) return folder;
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
    return {};
}

}  // namespace Engine
