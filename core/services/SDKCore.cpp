#include "core/services/SDKCore.h"

#include "core/logger/VLogger.h"
#include "engine/core/Application.h"
#include "engine/device/DeviceProfile.h"
#include "engine/serial/FieldTable.h"
#include "engine/task/Delay.h"
#include "engine/task/Task.h"

namespace Vankit::Core {

using Vankit::Logger::VLogger;

void SDKCore::OnCreate() {
    SingletonComponent<SDKCore>::OnCreate();
    if (IsDuplicate()) return;
    Engine::DontDestroyOnLoad(gameObject());
    SetTargetFrameRate(targetFrameRate);
}

void SDKCore::SetTargetFrameRate(int frameRate) {
    targetFrameRate = frameRate;
    Engine::Application::SetTargetFrameRate(frameRate);
}

void SDKCore::OnAppPause(bool paused) {
    if (!isNeverScreenSleepTimeout) return;
    Engine::Application::SetSleepTimeout(paused ? Engine::Application::kSleepSystemSetting
                                                : Engine::Application::kSleepNever);
}

bool SDKCore::CheckInternetConnection() {
    VLogger::LogInfo("[Vankit] Checking internet connection", "default");
    if (Engine::Device::InternetReachability() == Engine::Reachability::NotReachable) {
        VLogger::LogWarning("[Vankit] No internet connection", "default");
        return false;
    }
    VLogger::LogInfo("[Vankit] Internet connection established", "default");
    return true;
}

namespace {
// One round of the waiting loop. A throwing callback faults the round's task, which nobody
// observes, so the exception reaches the unobserved-task log and the loop ends.
void Round(std::function<void(bool)> onComplete) {
    if (SDKCore::CheckInternetConnection()) {
        if (!onComplete) return;
        try {
            onComplete(true);
        } catch (...) {
            (void)Engine::Task<void>::FromException(std::current_exception());
        }
        return;
    }
    (void)Engine::Delay(5000).ContinueWith([onComplete](Engine::Task<void>) {
        if (onComplete) onComplete(false);
        Round(onComplete);
    });
}
}  // namespace

void SDKCore::WaitCheckInternetConnection(std::function<void(bool)> onComplete) { Round(std::move(onComplete)); }

void SDKCore::DeclareFields(Engine::Serial::TableBuilder<SDKCore>& t) {
    t.Field("targetFrameRate", &SDKCore::targetFrameRate)
        .Field("isNeverScreenSleepTimeout", &SDKCore::isNeverScreenSleepTimeout);
}

}  // namespace Vankit::Core
