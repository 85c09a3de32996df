#pragma once
// The SDK's core component: kept across loads, applies the target frame rate, keeps the screen
// awake in the foreground, and offers the connectivity checks.
#include <functional>

#include "core/base/Singleton.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Core {

class SDKCore : public SingletonComponent<SDKCore> {
public:
    static constexpr const char* kTypeName = "SDKCore";

    int targetFrameRate = 60;
    bool isNeverScreenSleepTimeout = true;

    void SetTargetFrameRate(int frameRate);

    // Online when the device reports any reachability; never blocks, sends nothing.
    static bool CheckInternetConnection();
    // Checks until online: false after each failed check plus 5 s of real time, true once at the end.
    // Returns at once; the loop runs on the main thread.
    static void WaitCheckInternetConnection(std::function<void(bool)> onComplete);

    void OnCreate() override;
    void OnAppPause(bool paused) override;

    static void DeclareFields(Engine::Serial::TableBuilder<SDKCore>& t);
};

}  // namespace Vankit::Core
