#pragma once
// Application-level records: target frame rate, screen sleep, focus and pause state,
// quit handlers (run in registration order when the app quits).
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Application {
public:
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;

    // Recorded; the virtual clock ignores it, --realtime paces by it (-1: platform default, 60 here).
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    static void SetSleepTimeout(int value);
    static int SleepTimeout();
    static bool isFocused();
    static bool isPaused();
    static bool isQuitting();
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();

    // The platform's URL opener: records each address it is asked to open, opens nothing.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();

    static void AddQuitHandler(std::string name, std::function<void()> handler);
    // Written by the frame loop and the shutdown sequence.
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);
    // From the start of the quit sequence (World::Quit) on, isQuitting() is true.
    static void BeginQuit();
    // Runs the handlers once per process; later calls do nothing.
    static void RunQuitHandlers();
    static void Reset();
};

}  // namespace Engine
