#pragma once
// What the format controls share: adapters grouped by id in registration order (each list sorted
// by priority, highest first, and replaced on change so a walk or a banner context keeps the list
// it started with), the show-interval gate of each id, the loading walk over a group, the
// start-up load by network, one-answer show requests and the controls' static events.
// Main thread.
#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/object/Event.h"
#include "engine/task/MainThreadQueue.h"
#include "mediation/AdManager.h"
#include "mediation/AdStatus.h"
#include "mediation/AdapterInterfaces.h"

namespace Vankit::Mediation {

// The live ad manager's record of the network's start; false without a manager.
inline bool IsNetworkInitialized(Core::MediationType network) {
    return AdManager::IsInstanceValid() && AdManager::Instance()->IsMediationAdapterInitialized(network);
}

// Calls `fn` when set, catching and logging what it throws.
template <class F, class... Args>
void SafeCall(const F& fn, Args... args) {
    if (fn) Engine::Log::Guard([&] { fn(args...); });
}

template <class A>
class AdGroups {
public:
    using Ptr = std::shared_ptr<A>;
    using List = std::vector<Ptr>;
    using ListPtr = std::shared_ptr<const List>;

    // Refuses a null adapter or an empty id with an error naming `control`; true for a new id,
    // which gets a gate of 1 s.
    bool Add(const std::string& id, Ptr adapter, const char* control) {
        if (!adapter || id.empty()) {
            Logger::VLogger::LogError(std::string("[Vankit] ") + control + ": Add refused: " +
                                          (adapter ? "empty id" : "no adapter for id " + id),
                                      "Mediation");
            return false;
        }
        auto it = Position(id);
        const bool isNew = it == groups_.end();
        auto next = std::make_shared<List>();
        if (!isNew) *next = *it->second;
        next->push_back(std::move(adapter));
        std::stable_sort(next->begin(), next->end(),
                         [](const Ptr& a, const Ptr& b) { return a->Priority() > b->Priority(); });
        if (isNew) {
            groups_.emplace_back(id, std::move(next));
            status_[id] = AdStatus{};
        } else {
            it->second = std::move(next);
        }
        return isNew;
    }
    // Drops the group; its gate stays.
    void Remove(const std::string& id) {
        auto it = Position(id);
        if (it != groups_.end()) groups_.erase(it);
    }
    void Clear() { groups_.clear(); }
    // The group's list, or null.
    ListPtr Find(const std::string& id) const {
        for (const auto& [key, list] : groups_)
            if (key == id) return list;
        return nullptr;
    }
    // Every group in registration order (a copy: the caller may change the groups meanwhile).
    std::vector<std::pair<std::string, ListPtr>> All() const { return groups_; }
    AdStatus* Status(const std::string& id) {
        auto it = status_.find(id);
        return it == status_.end() ? nullptr : &it->second;
    }
    std::map<std::string, AdStatus>& Statuses() { return status_; }

    // Calls `fn` on every adapter of the group; nothing for an unregistered id.
    template <class F>
    void ForGroup(const std::string& id, F&& fn) const {
        if (const auto list = Find(id))
            for (const auto& a : *list) fn(*a);
    }
    // Some adapter of the group satisfies `pred`; false for an unregistered id.
    template <class P>
    bool AnyOf(const std::string& id, P&& pred) const {
        const auto list = Find(id);
        return list && std::any_of(list->begin(), list->end(), [&](const Ptr& a) { return pred(*a); });
    }
    // Revenue of the group's first adapter; 0 for an unregistered or empty group.
    double FirstRevenue(const std::string& id) const {
        const auto list = Find(id);
        return list && !list->empty() ? list->front()->Revenue() : 0.0;
    }
    // The interval test of a control: "<prefix><id> interval not found" without a gate, else the
    // gate's state logged and its answer.
    bool IntervalReady(const std::string& prefix, const std::string& id) {
        AdStatus* gate = Status(id);
        if (!gate) {
            Logger::VLogger::LogInfo(prefix + id + " interval not found", "Mediation");
            return false;
        }
        Logger::VLogger::LogInfo(Engine::Format(prefix + "{0} interval: {1} isIntervalReady: {2}", id, gate->IntervalSec,
                                                gate->GetIntervalSec()),
                                 "Mediation");
        return gate->IsIntervalReady();
    }
    // Lengthens the gate of a registered id to `interval` when that is longer, logging
    // "<prefix><id> set interval: <interval>".
    void RaiseInterval(const std::string& prefix, const std::string& id, float interval) {
        AdStatus* gate = Find(id) ? Status(id) : nullptr;
        if (!gate || !(interval > gate->IntervalSec)) return;
        gate->IntervalSec = interval;
        Logger::VLogger::LogInfo(Engine::Format(prefix + "{0} set interval: {1}", id, interval), "Mediation");
    }

    // What a show request does with a group: the first loaded adapter is the one to show; before
    // one is found, the first adapter that is not retrying is told to load and the pick ends
    // without an adapter. `visit` sees each adapter looked at, first.
    struct ShowPick {
        Ptr loaded;
        bool loadStarted = false;
    };
    template <class Visit>
    static ShowPick PickForShow(const List& list, Visit&& visit) {
        for (const auto& a : list) {
            visit(*a);
            if (a->IsLoaded()) return {a, false};
            if (a->IsRetrying()) continue;
            a->Load();
            return {nullptr, true};
        }
        return {};
    }
    static ShowPick PickForShow(const List& list) {
        return PickForShow(list, [](A&) {});
    }

    // Restarts the id's interval now; an unregistered id only logs.
    void RestartInterval(const std::string& prefix, const std::string& id) {
        if (AdStatus* gate = Status(id))
            gate->SetLastShowTime(0);
        else
            Logger::VLogger::LogInfo(prefix + id + " interval not found", "Mediation");
    }

    // Hands `action` to every adapter of the group, or of every group for an empty id.
    template <class Setter>
    void ForEachAdapter(const std::string& id, Setter&& fn) const {
        for (const auto& [key, list] : All())
            if (id.empty() || key == id)
                for (const auto& a : *list) fn(*a);
    }

private:
    using Groups = std::vector<std::pair<std::string, ListPtr>>;
    typename Groups::iterator Position(const std::string& id) {
        return std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.first == id; });
    }
    Groups groups_;
    std::map<std::string, AdStatus> status_;
};

// The controls' twelve action setters over an AdGroups member.
#define VK_AD_ACTION_SETTERS(groups)                                                                          \
    void SetActionRequestSuccess(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionRequestSuccess, a); } \
    void SetActionRequestFailed(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionRequestFailed, a); }   \
    void SetActionLoadRequest(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionLoadRequest, a); }       \
    void SetActionLoadSuccess(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionLoadSuccess, a); }       \
    void SetActionLoadFailure(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionLoadFailure, a); }       \
    void SetActionShowRequest(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionShowRequest, a); }       \
    void SetActionShowing(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionShowing, a); }               \
    void SetActionShowSuccess(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionShowSuccess, a); }       \
    void SetActionShowFailure(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionShowFailure, a); }       \
    void SetActionClicked(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionClicked, a); }               \
    void SetActionClosed(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionClosed, a); }                 \
    void SetActionDestroy(AdAction a, const std::string& id) { SetEach(groups, id, &IAdTypeAdapter::SetActionDestroy, a); }

template <class A>
void SetEach(const AdGroups<A>& groups, const std::string& id, void (IAdTypeAdapter::*setter)(AdAction),
             const AdAction& action) {
    groups.ForEachAdapter(id, [&](A& a) { (static_cast<IAdTypeAdapter&>(a).*setter)(action); });
}

// The loading walk over a group of full-screen adapters: the first idle adapter of an initialised
// network loads, and the walk goes on to the next one when it gives up after its retries.
template <class A>
class LoadWalk : public std::enable_shared_from_this<LoadWalk<A>> {
public:
    // With `logPrefix`, each adapter visited logs "<prefix>LoadLoop <network>".
    static void Start(const typename AdGroups<A>::ListPtr& list, AdResult callback, std::string logPrefix = {}) {
        auto walk = std::shared_ptr<LoadWalk>(new LoadWalk());
        for (const auto& a : *list) walk->adapters_.push_back(a);  // weak: the adapters keep the walk
        walk->callback_ = std::move(callback);
        walk->logPrefix_ = std::move(logPrefix);
        walk->Step();
    }

private:
    LoadWalk() = default;
    void Step() {
        while (index_ < adapters_.size()) {
            auto a = adapters_[index_].lock();
            if (a && !logPrefix_.empty())
                Logger::VLogger::LogInfo(Engine::Format(logPrefix_ + "LoadLoop {0}", a->NetworkType()), "Mediation");
            if (a && !a->IsRequestingLoad() && !a->IsLoaded() && IsNetworkInitialized(a->NetworkType())) {
                auto keep = this->shared_from_this();
                a->SetCallback(callback_, nullptr, nullptr, [keep] {
                    ++keep->index_;
                    keep->Step();
                });
                a->Load();
                return;
            }
            ++index_;
        }
    }
    std::vector<std::weak_ptr<A>> adapters_;
    AdResult callback_;
    std::string logPrefix_;
    std::size_t index_ = 0;
};

// `Load`(id) of the interstitial and rewarded controls: "<prefix>Load <id>", then for a registered
// group "<prefix>Load has id: <id>" and the loading walk without a callback; a failure is logged.
template <class A>
void LoadGroupLogged(const AdGroups<A>& groups, const std::string& prefix, const std::string& id) {
    Logger::VLogger::LogInfo(prefix + "Load " + id, "Mediation");
    try {
        const auto list = groups.Find(id);
        if (!list) return;
        Logger::VLogger::LogInfo(prefix + "Load has id: " + id, "Mediation");
        LoadWalk<A>::Start(list, nullptr);
    } catch (const std::exception& e) {
        Logger::VLogger::LogError(prefix + id + " load error: " + e.what(), "Mediation");
    }
}

// The start-up load by network: the first adapter of `network` that is not loading gets the
// callback as its load callback and loads. False when none qualified (the callback is not called).
template <class A>
bool LoadFirstOfNetwork(const typename AdGroups<A>::ListPtr& list, const AdResult& callback,
                        Core::MediationType network) {
    for (const auto& a : *list) {
        if (a->NetworkType() != network || a->IsRequestingLoad()) continue;
        a->SetCallback(callback, nullptr, nullptr, nullptr);
        a->Load();
        return true;
    }
    return false;
}

// `LoadByMediationType` of the full-screen controls: the start-up load of the group's first
// adapter of `network`; an unregistered id answers false at once.
template <class A>
void LoadGroupByNetwork(const AdGroups<A>& groups, const std::string& id, const AdResult& callback,
                        Core::MediationType network) {
    const auto list = groups.Find(id);
    if (!list) {
        SafeCall(callback, false);
        return;
    }
    LoadFirstOfNetwork<A>(list, callback, network);
}

// One show request: the first answer wins; later reports change nothing.
struct ShowRequest {
    AdResult callback;
    std::string id;
    bool answered = false;
    // Marks the request answered, then tells the caller and the event. False when answered before.
    bool Answer(bool result, Engine::Event<bool>& all) {
        if (answered) return false;
        answered = true;
        SafeCall(callback, result);
        all.Raise(result);
        return true;
    }
};

// Kept in a routine's frame: posts `onCut` when the frame goes away before `done` was set (the
// routine was stopped, or its owner deactivated or destroyed).
struct RoutineCutGuard {
    explicit RoutineCutGuard(std::function<void()> cut) : onCut(std::move(cut)) {}
    std::function<void()> onCut;
    bool done = false;
    RoutineCutGuard(const RoutineCutGuard&) = delete;
    RoutineCutGuard& operator=(const RoutineCutGuard&) = delete;
    ~RoutineCutGuard() {
        if (!done && onCut) Engine::MainThreadContext::Post(std::move(onCut));
    }
};

// A control's static event, cleared with the process state.
template <class Owner>
Engine::Event<bool>& StaticShowEvent(const char* name) {
    static Engine::Event<bool>* e = [name] {
        auto* ev = new Engine::Event<bool>();
        Engine::ProcessState::Register(std::string(name) + ".OnAllShowCallBack", [ev] { ev->Clear(); });
        return ev;
    }();
    return *e;
}

}  // namespace Vankit::Mediation
