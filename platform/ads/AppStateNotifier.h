#pragma once
// The mobile-ads SDK's app-state notifier: raises Background when the app is paused and
// Foreground when it resumes, on the main thread, from the frame's app events (phase 2, after
// the components heard OnAppPause). Tests may raise it directly. Main thread.
#include "engine/core/EnumNames.h"
#include "engine/object/Event.h"

namespace Platform::Ads {

enum class AppState { Foreground = 0, Background = 1 };

class AppStateNotifier {
public:
    // The notifier's event; subscribing the first time starts watching the app's pause state.
    static Engine::Event<AppState>& AppStateChanged();
    // Raises the event with `state` (what the app's pause events do).
    static void Raise(AppState state);
};

}  // namespace Platform::Ads

ENGINE_ENUM_NAMES(Platform::Ads::AppState, "AppState", {Platform::Ads::AppState::Foreground, "Foreground"},
                  {Platform::Ads::AppState::Background, "Background"})
