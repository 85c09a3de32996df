#include "core/events/EventDispatcher.h"

#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"

namespace Vankit::Core {

namespace {
constexpr std::string_view kEmptyName = "EventDispatcher: Event name cannot be null or empty.";
constexpr std::string_view kNullListener = "EventDispatcher: Listener cannot be null.";

// The checks of add and remove: a name, then a listener (each failure logged).
bool ValidArguments(std::string_view name, const void* listener) {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return false;
    }
    if (listener == nullptr) {
        Engine::Log::Error(kNullListener);
        return false;
    }
    return true;
}

std::string Quoted(std::string_view prefix, std::string_view name, std::string_view suffix) {
    std::string text;
    text.reserve(prefix.size() + name.size() + suffix.size());
    text += prefix;
    text += name;
    text += suffix;
    return text;
}
}  // namespace

bool EventDispatcher::Listener::SameAs(const Listener& other) const {
    return kind_ == other.kind_ && object_ == other.object_ && codeSize_ == other.codeSize_ &&
           std::memcmp(code_, other.code_, codeSize_) == 0 && tag_ == other.tag_;
}

EventDispatcher& EventDispatcher::Instance() {
    // Never destroyed, so components may still remove listeners from static destructors.
    static EventDispatcher* const instance = [] {
        auto* dispatcher = new EventDispatcher();
        Engine::ProcessState::Register("Vankit.Core.EventDispatcher", [dispatcher] {
            dispatcher->RemoveAllListeners();
            dispatcher->SetDispatchObserver(nullptr);
        });
        return dispatcher;
    }();
    return *instance;
}

void EventDispatcher::Add(std::string_view name, const Listener* listener) {
    if (!ValidArguments(name, listener)) return;
    bool duplicate = false;
    std::shared_ptr<const List> previous;  // released after the lock
    {
        std::lock_guard guard(lock_);
        auto it = listeners_.find(name);
        if (it == listeners_.end()) {
            listeners_.emplace(std::string(name), std::make_shared<const List>(1, *listener));
        } else {
            const List& current = *it->second;
            auto next = std::make_shared<List>();
            next->reserve(current.size() + 1);
            for (const Listener& l : current) {
                if (l.Dead()) continue;  // a dead target's address may since belong to a new object
                if (l.SameAs(*listener)) {
                    duplicate = true;
                    break;
                }
                next->push_back(l);
            }
            if (!duplicate) {
                next->push_back(*listener);
                previous = std::move(it->second);
                it->second = std::move(next);
            }
        }
    }
    if (duplicate) Engine::Log::Warning(Quoted("EventDispatcher: Listener already registered for event '", name, "'."));
}

void EventDispatcher::Remove(std::string_view name, const Listener* listener) {
    if (!ValidArguments(name, listener)) return;
    std::shared_ptr<const List> previous;  // released after the lock
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    const List& current = *it->second;
    bool found = false;
    bool dead = false;
    for (const Listener& l : current) {
        if (l.Dead()) dead = true;
        else if (l.SameAs(*listener)) found = true;
    }
    if (!found && !dead) return;
    auto next = std::make_shared<List>();
    next->reserve(current.size());
    bool removed = false;
    for (const Listener& l : current) {
        if (l.Dead()) continue;
        if (!removed && l.SameAs(*listener)) {
            removed = true;
            continue;
        }
        next->push_back(l);
    }
    previous = std::move(it->second);
    if (next->empty()) listeners_.erase(it);
    else it->second = std::move(next);
}

void EventDispatcher::RemoveAllListeners(std::string_view name) {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return;
    }
    std::shared_ptr<const List> previous;
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    previous = std::move(it->second);
    listeners_.erase(it);
}

void EventDispatcher::SetDispatchObserver(DispatchObserver observer) {
    auto next = observer ? std::make_shared<const DispatchObserver>(std::move(observer)) : nullptr;
    std::shared_ptr<const DispatchObserver> previous;  // released after the lock
    std::lock_guard guard(lock_);
    previous = std::move(observer_);
    observer_ = std::move(next);
}

void EventDispatcher::RemoveAllListeners() {
    Map previous;
    {
        std::lock_guard guard(lock_);
        previous.swap(listeners_);
    }
}

void EventDispatcher::DispatchErased(std::string_view name, std::type_index signature, const void* const* args,
                                     std::string (*actionName)()) {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return;
    }
    std::shared_ptr<const List> snapshot;
    std::shared_ptr<const DispatchObserver> observer;
    {
        std::lock_guard guard(lock_);
        observer = observer_;
        auto it = listeners_.find(name);
        if (it != listeners_.end()) snapshot = it->second;
    }
    if (observer) {
        try {
            (*observer)(name);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "EventDispatcher observer");
        }
    }
    if (!snapshot) return;
    bool sawDead = false;
    for (const Listener& l : *snapshot) {
        if (l.Dead()) {
            sawDead = true;
            continue;
        }
        if (l.signature_ != signature) {
            Engine::Log::Error(Quoted("EventDispatcher: Listener for event '", name, "' is not of type " + actionName() + "."));
            continue;
        }
        try {
            l.invoke_(l, args);
        } catch (const std::exception& e) {
            Engine::Log::Error(Quoted("EventDispatcher: Error dispatching event '", name, "'"));
            Engine::Log::Exception(e);
        } catch (...) {
            Engine::Log::Error(Quoted("EventDispatcher: Error dispatching event '", name, "'"));
            Engine::Log::Write(Engine::LogType::Exception, "Unknown exception");
        }
    }
    if (sawDead) DropDead(name);
}

void EventDispatcher::DropDead(std::string_view name) {
    std::shared_ptr<const List> previous;  // released after the lock
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    const List& current = *it->second;
    auto next = std::make_shared<List>();
    next->reserve(current.size());
    for (const Listener& l : current)
        if (!l.Dead()) next->push_back(l);
    if (next->size() == current.size()) return;
    previous = std::move(it->second);
    if (next->empty()) listeners_.erase(it);
    else it->second = std::move(next);
}

bool EventDispatcher::HasListeners(std::string_view name) const { return GetListenerCount(name) > 0; }

int EventDispatcher::GetListenerCount(std::string_view name) const {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return 0;
    }
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    return it == listeners_.end() ? 0 : static_cast<int>(it->second->size());
}

}  // namespace Vankit::Core
