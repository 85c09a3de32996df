#pragma once
// In-object events and static multicast actions. A raise iterates a snapshot; a handler removed
// during a raise is not called after its removal; handlers may bind an owner (an engine object)
// and are skipped and dropped once the owner is dead, so no handler outlives its scene object.
// Main thread only, like the objects the handlers touch: code called on another thread posts to
// the main-thread queue and raises there. Checked builds abort on a call from another thread.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"

namespace Engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler h) { return AddEntry(std::move(h), nullptr); }
    // Bound to `owner`: skipped and dropped once the owner is destroyed.
    EventToken Add(const Object& owner, Handler h) { return AddEntry(std::move(h), owner.Life()); }
    bool Remove(EventToken token) {
        MainThread::Require("Event::Remove");
        auto cur = snapshot_;
        auto it = std::find_if(cur->begin(), cur->end(), [&](const Entry& e) { return e.token == token; });
        if (it == cur->end()) return false;
        it->removed->store(true);
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *cur)
            if (e.token != token) next->push_back(e);
        snapshot_ = std::move(next);
        return true;
    }
    void Clear() {
        MainThread::Require("Event::Clear");
        for (const Entry& e : *snapshot_) e.removed->store(true);
        snapshot_ = std::make_shared<std::vector<Entry>>();
    }
    std::size_t Count() const { return snapshot_->size(); }
    bool Empty() const { return snapshot_->empty(); }

    // Calls every handler present when the raise began (not those removed meanwhile).
    // A throwing handler is logged and the rest still run.
    void Raise(Args... args) {
        MainThread::Require("Event::Raise");
        auto snap = snapshot_;
        bool dead = false;
        for (const Entry& e : *snap) {
            if (e.removed->load()) continue;
            if (e.owner && !e.owner->alive.load()) {
                dead = true;
                continue;
            }
            Log::Guard([&] { e.handler(args...); });
        }
        if (dead) DropDead();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        std::shared_ptr<ObjectLife> owner;
        std::shared_ptr<std::atomic<bool>> removed;
    };
    EventToken AddEntry(Handler h, std::shared_ptr<ObjectLife> owner) {
        MainThread::Require("Event::Add");
        if (!h) return 0;
        EventToken token = ++nextToken_;
        auto next = std::make_shared<std::vector<Entry>>(*snapshot_);
        next->push_back({token, std::move(h), std::move(owner), std::make_shared<std::atomic<bool>>(false)});
        snapshot_ = std::move(next);
        return token;
    }
    void DropDead() {
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *snapshot_)
            if (!e.owner || e.owner->alive.load()) next->push_back(e);
        snapshot_ = std::move(next);
    }

    std::shared_ptr<const std::vector<Entry>> snapshot_ = std::make_shared<std::vector<Entry>>();
    EventToken nextToken_ = 0;
};

}  // namespace Engine
