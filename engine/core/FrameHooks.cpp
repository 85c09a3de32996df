#include "engine/core/FrameHooks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace Engine {

FrameHooks& FrameHooks::Main() {
    static FrameHooks* hooks = [] {
        auto* h = new FrameHooks();
        ProcessState::Register("Engine.FrameHooks", [h] { h->Reset(); });
        return h;
    }();
    return *hooks;
}

void FrameHooks::Reset() {
    hooks_.clear();
    appEvents_.clear();
}

FrameHooks::HookId FrameHooks::AddHook(FramePhase phase, std::string name, std::function<void()> fn) {
    HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(name), std::move(fn)});
    return id;
}

void FrameHooks::RemoveHook(HookId id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

std::vector<std::string> FrameHooks::HookNames() const {
    std::vector<std::string> names;
    names.reserve(hooks_.size());
    for (const Hook& h : hooks_) names.push_back(h.name);
    return names;
}

void FrameHooks::Run(FramePhase phase) {
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        auto fn = hooks_[i].fn;
        // The hook may have removed hooks: the name is looked up after it ran.
        Log::Guard([&] { if (fn) fn(); }, [&] { return hooks_.size() > i ? hooks_[i].name : std::string(); });
    }
}

void FrameHooks::QueueAppEvent(AppEvent e) { appEvents_.push_back(e); }
void FrameHooks::QueueBackground() {
    QueueAppEvent({AppEventKind::Focus, false});
    QueueAppEvent({AppEventKind::Pause, true});
}
void FrameHooks::QueueForeground() {
    QueueAppEvent({AppEventKind::Pause, false});
    QueueAppEvent({AppEventKind::Focus, true});
}

std::vector<AppEvent> FrameHooks::TakeAppEvents() {
    auto events = std::move(appEvents_);
    appEvents_.clear();
    return events;
}

}  // namespace Engine
