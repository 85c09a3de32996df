/*
 * Turns the polled pause state into events: a frame hook compares it with the last value seen and
 * raises only on a change. Asking for the event installs the hook, so polling starts with the
 * first call.
 */
#include "platform/ads/AppStateNotifier.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"

namespace Platform::Ads {

namespace {
struct State {
    Engine::Event<AppState> changed;
    Engine::FrameHooks::HookId hook = 0;
    bool paused = false;
};

State& S() {
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Platform.Ads.AppStateNotifier", [st] {
            if (st->hook) Engine::FrameHooks::Main().RemoveHook(st->hook);
            // Zero means no hook, which lets Watch install a new one after a reset.
            st->hook = 0;
            st->paused = false;
            st->changed.Clear();
        });
        return st;
    }();
    return *s;
}

// After the frame's app events: one raise per change of the pause state.
void Watch() {
    State& s = S();
    if (s.hook) return;
    // The starting value is taken without raising. If the app is already paused here, the first
    // event is Foreground.
    s.paused = Engine::Application::isPaused();
    s.hook = Engine::FrameHooks::Main().AddHook(Engine::FramePhase::AppEvents, "ads.app-state", [] {
        State& st = S();
        const bool paused = Engine::Application::isPaused();
        if (paused == st.paused) return;
        st.paused = paused;
        st.changed.Raise(paused ? AppState::Background : AppState::Foreground);
    });
}
}  // namespace

Engine::Event<AppState>& AppStateNotifier::AppStateChanged() {
    Watch();
    return S().changed;
}

void AppStateNotifier::Raise(AppState state) { AppStateChanged().Raise(state); }

}  // namespace Platform::Ads
