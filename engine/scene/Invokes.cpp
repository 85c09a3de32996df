/*
 * Holds one process-wide list of delayed calls and runs the due ones from a frame hook. Schedule
 * appends an entry and makes sure the hook is in place, while Cancel only marks entries. RunDue
 * collects the due entries, calls them in order and then erases what is finished, cancelled or
 * without an owner. A reset empties the list and forgets the hook, so the next Schedule adds it
 * again.
 */
#include "engine/scene/Invokes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
constexpr double kDueTolerance = 1e-6;

struct Entry {
    Ref<Component> owner;
    std::string op;
    // An absolute time on the clock of Time, not the delay still left.
    double due = 0;
    double rate = 0;      // 0: a single call
    std::uint64_t seq = 0;
    bool removed = false;
};

struct InvokeTable {
    std::vector<Entry> entries;
    std::uint64_t nextSeq = 1;
    bool installed = false;
    bool inPass = false;
    FrameHooks::HookId hook = 0;

    static InvokeTable& Main() {
        // The table is never deleted, so the pointer held by the reset callback stays valid.
        static InvokeTable* table = [] {
            auto* t = new InvokeTable();
            ProcessState::Register("Engine.Invokes", [t] { t->Reset(); });
            return t;
        }();
        return *table;
    }

    void Reset() {
        // The frame loop's own reset drops its hooks; removing ours again is harmless.
        if (installed) FrameHooks::Main().RemoveHook(hook);
        installed = false;
        inPass = false;
        entries.clear();
    }

    // A second hook would run RunDue twice a frame, so the flag lets only one in until Reset.
    void Install() {
        if (installed) return;
        installed = true;
        hook = FrameHooks::Main().AddHook(FramePhase::DueRoutines, "Invokes", [] { Invokes::RunDue(); });
    }

    // Marked entries never match, so IsInvoking turns false straight after Cancel even though the
    // entry stays in the list until the next pass.
    bool Matches(const Entry& e, const Component& owner, std::string_view op) const {
        return !e.removed && e.owner.get() == &owner && (op.empty() || e.op == op);
    }
};

void CannotInvoke(const Component& owner, std::string_view op) {
    Log::Error("Trying to Invoke method: " + owner.Record().name + "." + std::string(op) + " couldn't be called.");
}
}  // namespace

void Invokes::Schedule(Component& owner, std::string_view op, float delay, float rate) {
    if (!owner.alive()) return;
    const NamedOperation* named = owner.Record().FindOperation(op);
    // Written as !(rate >= 0) so that NaN is refused too, since every ordered comparison with NaN
    // is false. Infinity passes that test and is caught by isfinite.
    if (!named || named->kind != OperationArgKind::None || !named->call || !(rate >= 0.0f) || !std::isfinite(rate)) {
        CannotInvoke(owner, op);
        return;
    }
    auto& table = InvokeTable::Main();
    table.Install();
    // A NaN or infinite delay counts as 0, like a negative one. At time 10, a delay of 1.5 gives
    // due 11.5 and a delay of -2 gives due 10.
    const double wait = std::isfinite(delay) ? std::max(0.0, static_cast<double>(delay)) : 0.0;
    table.entries.push_back({Ref<Component>(&owner), std::string(op), Time::Mutable().time + wait,
                             static_cast<double>(rate), table.nextSeq++, false});
}

void Invokes::Cancel(const Component& owner, std::string_view op) {
    // Marking instead of erasing keeps the indices held by a running RunDue correct when an
    // operation cancels.
    for (Entry& e : InvokeTable::Main().entries)
        if (InvokeTable::Main().Matches(e, owner, op)) e.removed = true;
}

bool Invokes::IsInvoking(const Component& owner, std::string_view op) {
    const auto& table = InvokeTable::Main();
    return std::any_of(table.entries.begin(), table.entries.end(),
                       [&](const Entry& e) { return table.Matches(e, owner, op); });
}

std::size_t Invokes::Count() {
    const auto& entries = InvokeTable::Main().entries;
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const Entry& e) { return !e.removed && e.owner.get(); }));
}

void Invokes::RunDue() {
    auto& table = InvokeTable::Main();
    // An operation that calls RunDue returns here at once; a nested pass would erase entries and
    // shift the indices of the outer one.
    if (table.inPass) return;
    table.inPass = true;
    const double now = Time::Mutable().time;
    // Entries are only appended during a pass and erased after it, so indices stay valid.
    struct Due {
        double due;
        std::uint64_t seq;
        std::size_t index;
    };
    // The list is fixed before the first call, so an entry scheduled by an operation is not in it,
    // even with delay 0.
    std::vector<Due> due;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const Entry& e = table.entries[i];
        if (!e.removed && e.owner.get() && e.due <= now + kDueTolerance) due.push_back({e.due, e.seq, i});
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const Due& d : due) {
        Entry& e = table.entries[d.index];
        // Checked again because an earlier call in this pass may have cancelled the entry or
        // destroyed its owner.
        if (e.removed) continue;
        Component* owner = e.owner.get();
        if (!owner) continue;
        const std::string op = e.op;
        // Counted from the old due time, not from now. With due 1.0, rate 0.5 and now 2.2, the
        // entry becomes due at 1.5 and runs again in the next passes until its due time lies
        // ahead.
        if (e.rate > 0) e.due += e.rate;
        else e.removed = true;  // a single call is no longer pending while it runs
        // `e` may move from here on: the call can schedule more entries.
        const NamedOperation* named = owner->Record().FindOperation(op);
        if (!named || !named->call) continue;
        Log::Guard([&] { named->call(*owner, OperationArg{}); }, owner->Record().name);
    }
    std::erase_if(table.entries, [](const Entry& e) { return e.removed || !e.owner.get(); });
    table.inPass = false;
}

}  // namespace Engine
