#pragma once
// The one boot path of a process: the app, the test fixtures and their restarts all call Boot.
//
//   Engine::BootSettings settings;
//   settings.clockStart = options.startTime;
//   settings.dataFolder = options.dataDir;
//   if (auto booted = Engine::Boot(settings, Palewick::BootChain()); !booted) { ... booted.error() ... }
//   Engine::HookTable::Main().Run();  // the libraries' start hooks, before the first scene
//
// Boot runs, in this order: mark the main thread; the device profile; the engine clock (its local
// offset from the device) and Time; the global random seed; the project settings (layers, the
// collision matrix, tags); the data folder; the scenes' assets root; the engine facilities' frame
// hooks; the start hooks' shuffle seed; then each library of the chain in order, each registering
// its bridge (Java) classes, its types and its start hooks. It does not reset the process state
// (a test resets it first) and does not run the start hooks (the caller does, once whatever the
// hooks read is in place).
//
// Each library names its chain as the one below it plus itself (Platform::BootChain() is
// Engine::BootChain() plus the platform), so a new library adds its registration in one place: its
// own BootChain(), which the library above it then builds on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/device/DeviceProfile.h"
#include "engine/time/Clock.h"

namespace Engine {

class HookTable;
class JavaClassRegistry;
class TypeRegistry;

// What one library registers at boot; a library leaves empty what it does not have.
struct LibraryBoot {
    std::string_view name;
    void (*registerJavaClasses)(JavaClassRegistry&) = nullptr;
    void (*registerTypes)(TypeRegistry&) = nullptr;
    void (*registerHooks)(HookTable&) = nullptr;
};

// Libraries in chain order: each depends only on those before it.
using LibraryChain = std::vector<LibraryBoot>;

// The engine's own registration (its component and data types); first in every chain.
LibraryChain BootChain();

struct BootSettings {
    // The device the process runs as; empty keeps the current profile (the default one after a
    // process reset).
    std::optional<DeviceProfile> device;
    // The engine clock as given (a test's manual clock, kept across a restart). When empty, Boot
    // makes one with the device's local offset: the OS clocks with `realtime`, else the virtual
    // clock starting at `clockStart`.
    std::shared_ptr<Clock> clock;
    UtcTime clockStart = ManualClock::DefaultStart();
    bool realtime = false;
    // Seeds the global random source; empty leaves it as it is.
    std::optional<std::uint32_t> randomSeed;
    // ProjectSettings.json; empty reads none. `projectSettingsLabel` names it in errors (the path
    // when empty).
    std::string projectSettingsFile;
    std::string projectSettingsLabel;
    // The persistent data folder, made when missing and used in its canonical form; empty leaves
    // the data path as it is.
    std::string dataFolder;
    // Where scenes are read from; empty leaves it as it is.
    std::string assetsRoot;
    // Shuffles each start-hook phase with this seed (tests); empty keeps registration order.
    std::optional<std::uint32_t> hookShuffleSeed;
};

// The step a boot failed at, the code of its error; nothing after it ran. A second boot and the
// chain are refused before anything is touched; the project settings are read before the data
// folder is.
enum class BootStep { AlreadyBooted = 1, Chain, ProjectSettings, DataFolder };
inline BootStep FailedStep(const Result<void>& boot) { return static_cast<BootStep>(boot.code()); }

// Boots the process (see the top of this header). A process boots once: after a
// successful boot, Boot is refused until a process reset (or Shutdown), since it would restart the
// clock under live scenes; a failed boot may be tried again. A library without a name or named
// twice in the chain fails the boot before anything is touched. Main thread only (it marks the
// calling thread as the main thread).
Result<void> Boot(const BootSettings& settings, const LibraryChain& chain);

}  // namespace Engine
