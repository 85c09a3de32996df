#include "engine/core/Application.h"

#include <utility>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
struct AppState {
    int targetFrameRate = -1;
    int sleepTimeout = Application::kSleepSystemSetting;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    bool quitting = false;
    bool quitHandlersRan = false;
    std::vector<std::pair<std::string, std::function<void()>>> quitHandlers;
    std::vector<std::string> openedUrls;
};
AppState& S() {
    static AppState* s = [] {
        auto* state = new AppState();
        ProcessState::Register("Engine.Application", [] { Application::Reset(); });
        return state;
    }();
    return *s;
}
}  // namespace

void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetSleepTimeout(int value) { S().sleepTimeout = value; }
int Application::SleepTimeout() { return S().sleepTimeout; }
bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }
bool Application::isQuitting() { return S().quitting; }
void Application::Quit() { S().quitRequested = true; }
bool Application::QuitRequested() { return S().quitRequested; }
void Application::SetFocused(bool focused) { S().focused = focused; }
void Application::SetPaused(bool paused) { S().paused = paused; }

void Application::AddQuitHandler(std::string name, std::function<void()> handler) {
    for (auto& [n, h] : S().quitHandlers)
        if (n == name) {
            h = std::move(handler);
            return;
        }
    S().quitHandlers.emplace_back(std::move(name), std::move(handler));
}

void Application::BeginQuit() { S().quitting = true; }

void Application::RunQuitHandlers() {
    S().quitting = true;
    if (S().quitHandlersRan) return;
    S().quitHandlersRan = true;
    auto handlers = S().quitHandlers;
    for (auto& [name, h] : handlers)
        if (h) Log::Guard(h, name);
}

void Application::Reset() { S() = AppState{}; }

void Application::OpenURL(const std::string& url) {
    MainThread::Require("Application::OpenURL");
    S().openedUrls.push_back(url);
}
const std::vector<std::string>& Application::OpenedUrls() { return S().openedUrls; }

}  // namespace Engine
