/*
 * Keeps one list of callbacks per frame phase and a queue of app events for a caller that drives
 * the frame. Run walks a phase's list by index while callbacks may add or remove hooks, so removal
 * during a run only blanks the entry, and the outermost Run sweeps the blanks out at its end. App
 * events simply collect in order until TakeAppEvents hands over the whole batch.
 */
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

// nextHook_ is left alone, so an id handed out before the reset can't match a hook added after it.
void FrameHooks::Reset() {
    for (auto& list : hooks_) list.clear();
    appEvents_.clear();
    removed_ = false;
}

std::vector<FrameHooks::Hook>& FrameHooks::ListOf(FramePhase phase) {
    const int i = static_cast<int>(phase);
    // Phases start at 1, so list 0 belongs to none of them and takes any value out of range.
    return hooks_[static_cast<std::size_t>(i > 0 && i < kPhases ? i : 0)];
}

FrameHooks::HookId FrameHooks::AddHook(FramePhase phase, std::string name, std::function<void()> fn) {
    HookId id = nextHook_++;
    ListOf(phase).push_back({id, phase, std::move(name), std::move(fn)});
    return id;
}

void FrameHooks::RemoveHook(HookId id) {
    if (id == 0) return;
    for (auto& list : hooks_)
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id != id) continue;
            if (running_ > 0) {
                // A run may be walking this list: the entry stays, empty, until none is.
                it->id = 0;
                it->fn = nullptr;
                removed_ = true;
            } else {
                list.erase(it);
            }
            return;
        }
}

std::vector<std::string> FrameHooks::HookNames() const {
    std::vector<const Hook*> all;
    for (const auto& list : hooks_)
        for (const Hook& h : list)
            if (h.id != 0) all.push_back(&h);
    // Ids only rise, so sorting by id restores the order of adding across the separate phase
    // lists.
    std::sort(all.begin(), all.end(), [](const Hook* a, const Hook* b) { return a->id < b->id; });
    std::vector<std::string> names;
    names.reserve(all.size());
    for (const Hook* h : all) names.push_back(h->name);
    return names;
}

void FrameHooks::Run(FramePhase phase) {
    std::vector<Hook>& list = ListOf(phase);
    // The count is fixed up front so hooks added during the walk wait; the second bound covers a
    // list that shrinks meanwhile.
    const std::size_t n = list.size();
    ++running_;
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        if (list[i].id == 0 || !list[i].fn) continue;
        // Copied: the hook may remove itself, and hooks it adds may move the list.
        auto fn = list[i].fn;
        const HookId id = list[i].id;
        Log::Guard([&] { fn(); }, [&] {
            for (const Hook& h : list)
                if (h.id == id) return h.name;
            return std::string();
        });
    }
    // A nested Run leaves the sweep to the outermost one, as erasing here would shift entries
    // under a walk still going on.
    if (--running_ == 0 && removed_) {
        removed_ = false;
        for (auto& l : hooks_) std::erase_if(l, [](const Hook& h) { return h.id == 0; });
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
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    appEvents_.clear();
    return events;
}

}  // namespace Engine
