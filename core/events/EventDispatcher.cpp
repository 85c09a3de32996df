#include "core/events/EventDispatcher.h"

#include <algorithm>
#include <atomic>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"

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

// One registration. `removed` is set under the lock and read by dispatches outside it.
struct EventDispatcher::Entry {
    Entry(Listener&& l, std::size_t h) : listener(std::move(l)), hash(h) {}
    Listener listener;
    std::size_t hash;
    std::size_t position = 0;  // in the key's current sequence (under the lock)
    std::atomic<bool> removed{false};
};

// A key's listeners in registration order, reference-counted: the slot holds one reference and
// each running dispatch one more. An entry removed while no dispatch holds the sequence leaves
// a null; one removed while a dispatch holds it stays, flagged, and the sequence is marked dirty
// so that the dispatch compacts it when it ends.
struct EventDispatcher::Sequence {
    std::vector<std::shared_ptr<Entry>> entries;
    std::atomic<int> refs{1};
    std::atomic<bool> dirty{false};
};

class EventDispatcher::SequenceRef {
public:
    SequenceRef() = default;
    explicit SequenceRef(Sequence* s) : s_(s) {}
    SequenceRef(SequenceRef&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    SequenceRef& operator=(SequenceRef&& other) noexcept {
        if (this != &other) {
            Release();
            s_ = std::exchange(other.s_, nullptr);
        }
        return *this;
    }
    ~SequenceRef() { Release(); }

    Sequence* operator->() const { return s_; }
    // A second reference, taken under the lock.
    SequenceRef Share() const {
        s_->refs.fetch_add(1, std::memory_order_relaxed);
        return SequenceRef(s_);
    }
    // No dispatch holds the sequence (asked under the lock): it may change in place. The acquire
    // pairs with a finished dispatch's release, so its reads come before the change.
    bool Unique() const { return s_->refs.load(std::memory_order_acquire) == 1; }
    void Release() {
        if (s_ && s_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete s_;
        s_ = nullptr;
    }

private:
    Sequence* s_ = nullptr;
};

struct EventDispatcher::Slot {
    static constexpr std::size_t kFirstSweep = 16;
    SequenceRef sequence{new Sequence()};
    std::unordered_multimap<std::size_t, Entry*> index;  // entries not removed, by identity hash
    std::size_t removed = 0;                             // removed entries still in the sequence
    std::size_t sweepAt = kFirstSweep;                   // length at which an add sweeps dead entries
};

// What an operation lets go of; declared before the lock guard, so that listeners, callables and
// sequences are released after the lock (their destructors may use the bus).
struct EventDispatcher::Garbage {
    std::vector<std::shared_ptr<Entry>> entries;
    std::vector<SequenceRef> sequences;
    std::vector<std::unique_ptr<Slot>> slots;
    Map map;
};

std::size_t EventDispatcher::IdentityHash(const Listener& l) {
    auto mix = [](std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); };
    std::size_t h = std::hash<std::type_index>{}(l.kind_);
    h = mix(h, std::hash<const void*>{}(l.object_));
    h = mix(h, std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(l.code_), l.codeSize_)));
    return mix(h, std::hash<std::string_view>{}(l.tag_));
}

std::vector<std::shared_ptr<EventDispatcher::Entry>>& EventDispatcher::Writable(Slot& slot, Garbage& garbage) {
    if (slot.sequence.Unique()) return slot.sequence->entries;
    // A dispatch runs over the current sequence: the change goes to a copy without removed entries.
    SequenceRef copy(new Sequence());
    const auto& current = slot.sequence->entries;
    copy->entries.reserve(current.size() + 1);
    for (const auto& e : current)
        if (e && !e->removed.load(std::memory_order_relaxed)) {
            e->position = copy->entries.size();
            copy->entries.push_back(e);
        }
    garbage.sequences.push_back(std::move(slot.sequence));
    slot.sequence = std::move(copy);
    slot.removed = 0;
    return slot.sequence->entries;
}

void EventDispatcher::Compact(Slot& slot, Garbage& garbage) {
    auto& entries = slot.sequence->entries;
    auto keep = entries.begin();
    for (auto& e : entries) {
        if (!e) continue;
        if (!e->removed.load(std::memory_order_relaxed) && e->listener.Dead()) {
            e->removed.store(true, std::memory_order_release);
            auto [first, last] = slot.index.equal_range(e->hash);
            for (auto i = first; i != last; ++i)
                if (i->second == e.get()) {
                    slot.index.erase(i);
                    break;
                }
        }
        if (e->removed.load(std::memory_order_relaxed)) {
            garbage.entries.push_back(std::move(e));
        } else {
            e->position = static_cast<std::size_t>(keep - entries.begin());
            if (&*keep != &e) *keep = std::move(e);
            ++keep;
        }
    }
    entries.erase(keep, entries.end());
    slot.sequence->dirty.store(false, std::memory_order_relaxed);
    slot.removed = 0;
    slot.sweepAt = std::max(Slot::kFirstSweep, 2 * entries.size());
}

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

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

void EventDispatcher::Add(std::string_view name, std::unique_ptr<Listener> listener) {
    if (!ValidArguments(name, listener.get())) return;
    const std::size_t hash = IdentityHash(*listener);
    bool duplicate = false;
    {
        Garbage garbage;
        std::lock_guard guard(lock_);
        auto it = listeners_.find(name);
        if (it == listeners_.end()) it = listeners_.emplace(std::string(name), std::make_unique<Slot>()).first;
        Slot& slot = *it->second;
        auto [first, last] = slot.index.equal_range(hash);
        for (auto i = first; i != last;) {
            Entry& e = *i->second;
            if (!e.listener.SameAs(*listener)) {
                ++i;
            } else if (e.listener.Dead()) {
                // A dead target's address may since belong to a new object: the entry goes.
                e.removed.store(true, std::memory_order_release);
                ++slot.removed;
                i = slot.index.erase(i);
            } else {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            auto& entries = Writable(slot, garbage);
            if (entries.size() >= slot.sweepAt) Compact(slot, garbage);
            auto entry = std::make_shared<Entry>(std::move(*listener), hash);
            entry->position = entries.size();
            slot.index.emplace(hash, entry.get());
            entries.push_back(std::move(entry));
        }
    }
    if (duplicate) Engine::Log::Warning(Quoted("EventDispatcher: Listener already registered for event '", name, "'."));
}

void EventDispatcher::Remove(std::string_view name, const Listener* listener) {
    if (!ValidArguments(name, listener)) return;
    const std::size_t hash = IdentityHash(*listener);
    Garbage garbage;
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    Slot& slot = *it->second;
    auto [first, last] = slot.index.equal_range(hash);
    auto found = std::find_if(first, last, [&](const auto& i) { return i.second->listener.SameAs(*listener); });
    if (found == last) return;
    // Flagged at once: a dispatch running over this sequence skips it from now on.
    Entry* entry = found->second;
    entry->removed.store(true, std::memory_order_release);
    slot.index.erase(found);
    ++slot.removed;
    if (slot.sequence.Unique()) {
        // Let go of it now (an older sequence a dispatch still runs over may keep it until then).
        garbage.entries.push_back(std::move(slot.sequence->entries[entry->position]));
    } else {
        slot.sequence->dirty.store(true, std::memory_order_relaxed);
    }
    if (slot.index.empty()) {
        garbage.slots.push_back(std::move(it->second));
        listeners_.erase(it);
    } else if (2 * slot.removed > slot.sequence->entries.size() && slot.sequence.Unique()) {
        Compact(slot, garbage);
    }
}

void EventDispatcher::RemoveAllListeners(std::string_view name) {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return;
    }
    Garbage garbage;
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    for (const auto& e : it->second->sequence->entries)
        if (e) e->removed.store(true, std::memory_order_release);
    garbage.slots.push_back(std::move(it->second));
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
    Garbage garbage;
    std::lock_guard guard(lock_);
    for (const auto& [key, slot] : listeners_)
        for (const auto& e : slot->sequence->entries)
            if (e) e->removed.store(true, std::memory_order_release);
    garbage.map.swap(listeners_);
}

void EventDispatcher::DispatchErased(std::string_view name, std::type_index signature, const void* const* args,
                                     std::string (*actionName)()) {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return;
    }
    SequenceRef snapshot;
    std::shared_ptr<const DispatchObserver> observer;
    bool found = false;
    {
        std::lock_guard guard(lock_);
        observer = observer_;
        auto it = listeners_.find(name);
        if (it != listeners_.end()) {
            snapshot = it->second->sequence.Share();
            found = true;
        }
    }
    if (observer) Engine::Log::Guard([&] { (*observer)(name); }, "EventDispatcher observer");
    if (!found) return;
    bool sawStale = false;
    for (const auto& entry : snapshot->entries) {
        if (!entry) {
            sawStale = true;
            continue;
        }
        const Listener& l = entry->listener;
        if (entry->removed.load(std::memory_order_acquire) || l.Dead()) {
            sawStale = true;
            continue;
        }
        if (l.signature_ != signature) {
            Engine::Log::Error(Quoted("EventDispatcher: Listener for event '", name, "' is not of type " + actionName() + "."));
            continue;
        }
        // On a failure the context callable writes the dispatch error line first; the exception
        // line follows it, without context.
        Engine::Log::Guard([&] { l.invoke_(l, args); },
                           [&] {
                               Engine::Log::Error(Quoted("EventDispatcher: Error dispatching event '", name, "'"));
                               return std::string();
                           });
    }
    sawStale = sawStale || snapshot->dirty.load(std::memory_order_relaxed);
    snapshot.Release();
    if (sawStale) Tidy(name);
}

void EventDispatcher::Tidy(std::string_view name) {
    Garbage garbage;
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end() || !it->second->sequence.Unique()) return;
    Compact(*it->second, garbage);
    if (it->second->index.empty()) {
        garbage.slots.push_back(std::move(it->second));
        listeners_.erase(it);
    }
}

bool EventDispatcher::HasListeners(std::string_view name) const { return GetListenerCount(name) > 0; }

int EventDispatcher::GetListenerCount(std::string_view name) const {
    if (name.empty()) {
        Engine::Log::Error(kEmptyName);
        return 0;
    }
    std::lock_guard guard(lock_);
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return 0;
    const auto& entries = it->second->sequence->entries;
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return e && !e->removed.load(std::memory_order_relaxed) && !e->listener.Dead();
    }));
}

}  // namespace Vankit::Core
