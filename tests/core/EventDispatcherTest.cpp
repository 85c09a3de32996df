/*
 * Tests the process-wide EventDispatcher: how listeners are identified, in what order a dispatch
 * calls them, and what happens when they leave, die or throw. Most tests register small recording
 * types, dispatch by name, and compare the shared call list and the captured log with exact
 * expectations. The fixture resets process state around each test, because the bus is one shared
 * instance and would otherwise carry listeners over. Later parts cover the component helper
 * functions, use from several threads, and the dispatch observer.
 */
#include "core/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/events/ComponentEventExtensions.h"
#include "core/events/EventConstants.h"
#include "core/ui/UIEvents.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"

namespace {

using Engine::LogCapture;
using Engine::LogType;
using Vankit::Core::EventDispatcher;
using Vankit::UISystem::GameMenuEvents;

constexpr const char* kEmptyName = "EventDispatcher: Event name cannot be null or empty.";
constexpr const char* kNullListener = "EventDispatcher: Listener cannot be null.";

// Global so that free functions, members and lambdas can append to the same ordered list. It has
// no lock, so the threaded tests count with the atomic Counter instead.
std::vector<std::string> g_calls;

// Offers one method for each parameter list under test. Entries start with the name, so the list
// shows which object was called as well as with what.
struct Recorder {
    std::string name;
    void OnNone() { g_calls.push_back(name); }
    void OnInt(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
    void OnText(const std::string& s) { g_calls.push_back(name + ":" + s); }
    void OnView(std::string_view s) { g_calls.push_back(name + ":" + std::string(s)); }
    // Mixes by-value and by-reference parameters in one signature. A dispatch of 1, 2.5f and "x"
    // is recorded as "1,2.500000,x", since std::to_string prints six decimals.
    void OnThree(int a, const float& b, std::string c) {
        g_calls.push_back(name + ":" + std::to_string(a) + "," + std::to_string(b) + "," + c);
    }
    void OnConst() const { g_calls.push_back(name + ":const"); }
};

void FreeNone() { g_calls.push_back("free"); }
void FreeInt(int v) { g_calls.push_back("free:" + std::to_string(v)); }

// Two polymorphic bases so that the listening base sits at a non-zero offset.
struct Padding {
    virtual ~Padding() = default;
    long pad = 0;
};
struct Handler {
    virtual ~Handler() = default;
    virtual void OnEvent() = 0;
};
struct Both : Padding, Handler {
    void OnEvent() override { g_calls.push_back("both"); }
};

// An engine object that can be marked destroyed while its memory stays valid.
struct Mortal : Engine::Object, Handler {
    void OnEvent() override { g_calls.push_back("mortal"); }
    void OnInt(int v) { g_calls.push_back("mortal:" + std::to_string(v)); }
    // Does not run the destructor, so a mistaken call would show up as a "mortal" entry instead of
    // touching freed memory.
    void Kill() { MarkDead(); }
};

struct PlainComponent : Engine::Component {};

class EventBus : public ::testing::Test {
protected:
    // Resets before the test as well as after it, so listeners left by code outside this fixture
    // cannot change the counts.
    void SetUp() override {
        Engine::ProcessState::ResetForTests();
        g_calls.clear();
    }
    void TearDown() override { Engine::ProcessState::ResetForTests(); }

    // Refers to the shared instance itself, so code that calls EventDispatcher::Instance() inside
    // a listener works on the same bus.
    EventDispatcher& bus = EventDispatcher::Instance();
    LogCapture log;
};

// --- registration and identity ---

TEST_F(EventBus, SameMemberOfSameObjectIsKeptOnceAndAnotherObjectIsASecondEntry) {
    // Two objects with the same method make two entries; the object is part of the identity, not
    // just the method.
    Recorder a{"a"}, b{"b"};
    bus.AddListener("Hit", &a, &Recorder::OnInt);
    bus.AddListener("Hit", a, &Recorder::OnInt);  // by reference: same identity
    bus.AddListener("Hit", &b, &Recorder::OnInt);
    EXPECT_EQ(log.Count(LogType::Warning, "EventDispatcher: Listener already registered for event 'Hit'."), 1u);
    EXPECT_EQ(bus.GetListenerCount("Hit"), 2);

    bus.Dispatch("Hit", 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:3", "b:3"}));
}

TEST_F(EventBus, RemovingTheLastListenerDropsTheKey) {
    Recorder a{"a"};
    bus.AddListener("Hit", &a, &Recorder::OnInt);
    // The same object with another method is a separate entry, so removing OnInt below must leave
    // OnNone registered.
    bus.AddListener("Hit", &a, &Recorder::OnNone);
    bus.RemoveListener("Hit", &a, &Recorder::OnInt);
    EXPECT_EQ(bus.GetListenerCount("Hit"), 1);
    bus.RemoveListener("Hit", &a, &Recorder::OnNone);
    EXPECT_FALSE(bus.HasListeners("Hit"));
    EXPECT_EQ(bus.GetListenerCount("Hit"), 0);

    // Removing again, or from a key never used, is silent.
    bus.RemoveListener("Hit", &a, &Recorder::OnNone);
    bus.RemoveListener("Never", &a, &Recorder::OnNone);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBus, RemovalWorksThroughAnyBaseOfAMultiplyInheritingTarget) {
    Both both;
    Handler* asHandler = &both;
    // Makes sure the two pointers really differ. If they were equal, the test would pass even for
    // a bus that simply compared the addresses it was given.
    ASSERT_NE(static_cast<const void*>(asHandler), static_cast<const void*>(&both));
    bus.AddListener("Go", &both, &Handler::OnEvent);
    // Names the same object through its second base. It must count as a duplicate, so the total
    // stays at 1 and the dispatch records "both" once.
    bus.AddListener("Go", asHandler, &Handler::OnEvent);
    EXPECT_EQ(bus.GetListenerCount("Go"), 1);
    bus.Dispatch("Go");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"both"}));

    bus.RemoveListener("Go", asHandler, &Handler::OnEvent);
    EXPECT_FALSE(bus.HasListeners("Go"));
}

// A free function is identified by its address, a callable by its owner and tag together. A lambda
// cannot be compared with another lambda, so the tag is what allows a later removal.
TEST_F(EventBus, FreeFunctionsAndTaggedCallablesHaveTheirOwnIdentity) {
    Recorder owner{"owner"};
    int calls = 0;
    bus.AddListener("E", &FreeNone);
    // A function name converts to its own address, so this is the same listener as the line before
    // and gives the first of the two warnings.
    bus.AddListener("E", FreeNone);
    bus.AddListener("E", &owner, "count", [&calls] { ++calls; });
    bus.AddListener("E", &owner, "count", [&calls] { calls += 100; });  // same owner and tag
    bus.AddListener("E", &owner, "other", std::function<void()>([&calls] { calls += 10; }));
    EXPECT_EQ(log.Count(LogType::Warning, "EventDispatcher: Listener already registered for event 'E'."), 2u);
    EXPECT_EQ(bus.GetListenerCount("E"), 3);

    bus.Dispatch("E");
    // 1 from "count" plus 10 from "other". A result above 100 would mean that the refused
    // duplicate had replaced or joined the first callable.
    EXPECT_EQ(calls, 11);
    bus.RemoveListener("E", &FreeNone);
    bus.RemoveListener("E", &owner, "count");
    bus.Dispatch("E");
    // Only "other" is left, so the second dispatch takes the total from 11 to 21. The function was
    // removed too, so "free" is recorded once.
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"free"}));
}

TEST_F(EventBus, NullListenersAreRefused) {
    Recorder* noTarget = nullptr;
    Recorder a{"a"};
    void (Recorder::*noMethod)(int) = nullptr;
    void (*noFunction)(int) = nullptr;
    // Covers a null object, a null method, a null function and an empty std::function, and two
    // removals besides the adds. Each case must log the error exactly once and nothing else.
    std::vector<std::function<void()>> adds = {
        [&] { bus.AddListener("K", noTarget, &Recorder::OnInt); },
        [&] { bus.AddListener("K", &a, noMethod); },
        [&] { bus.AddListener("K", noFunction); },
        [&] { bus.AddListener("K", &a, "tag", std::function<void(int)>()); },
        [&] { bus.RemoveListener("K", noTarget, &Recorder::OnInt); },
        [&] { bus.RemoveListener("K", noFunction); },
    };
    for (std::size_t i = 0; i < adds.size(); ++i) {
        log.Clear();
        adds[i]();
        EXPECT_EQ(log.Count(LogType::Error, kNullListener), 1u) << "case " << i;
        EXPECT_EQ(log.Lines().size(), 1u) << "case " << i;
    }
    EXPECT_FALSE(bus.HasListeners("K"));
}

TEST_F(EventBus, EmptyNameIsRefusedByEveryOperation) {
    Recorder a{"a"};
    // One valid listener under another key shows that the refused calls, including both forms of
    // removal, leave existing entries alone.
    bus.AddListener("K", &a, &Recorder::OnNone);
    // The case with a null object and an empty name must give just the name error, which fixes the
    // order of the two checks.
    std::vector<std::function<void()>> ops = {
        [&] { bus.AddListener("", &a, &Recorder::OnNone); },
        [&] { bus.AddListener(std::string_view(), &a, &Recorder::OnNone); },
        [&] { bus.RemoveListener("", &a, &Recorder::OnNone); },
        [&] { bus.AddListener("", static_cast<Recorder*>(nullptr), &Recorder::OnNone); },  // name checked first
        [&] { bus.RemoveAllListeners(""); },
        [&] { bus.Dispatch(""); },
        [&] { bus.Dispatch("", 1, 2.0f, "x"); },
        [&] { EXPECT_FALSE(bus.HasListeners("")); },
        [&] { EXPECT_EQ(bus.GetListenerCount(""), 0); },
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        log.Clear();
        ops[i]();
        EXPECT_EQ(log.Count(LogType::Error, kEmptyName), 1u) << "case " << i;
        EXPECT_EQ(log.Lines().size(), 1u) << "case " << i;
    }
    EXPECT_EQ(bus.GetListenerCount("K"), 1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBus, RemoveAllForANameOrForEverything) {
    Recorder a{"a"};
    bus.AddListener("A", &a, &Recorder::OnNone);
    bus.AddListener("A", &a, &Recorder::OnConst);
    bus.AddListener("B", &a, &Recorder::OnNone);
    bus.RemoveAllListeners("A");
    EXPECT_FALSE(bus.HasListeners("A"));
    EXPECT_TRUE(bus.HasListeners("B"));
    bus.RemoveAllListeners();
    EXPECT_FALSE(bus.HasListeners("B"));
}

TEST_F(EventBus, ResetForTestsEmptiesTheSharedBus) {
    Recorder a{"a"};
    bus.AddListener("A", &a, &Recorder::OnNone);
    Engine::ProcessState::ResetForTests();
    // The reset empties the bus but keeps the instance at the same address, so references such as
    // the fixture's own remain usable.
    EXPECT_EQ(&EventDispatcher::Instance(), &bus);
    EXPECT_FALSE(bus.HasListeners("A"));
}

// --- dispatch ---

TEST_F(EventBus, CallsListenersInRegistrationOrderWithTheirArguments) {
    Recorder a{"a"}, b{"b"};
    // Registers b before a, so the expected order can come only from registration and not from the
    // names.
    bus.AddListener("K", &b, &Recorder::OnThree);
    bus.AddListener("K", &a, &Recorder::OnThree);
    bus.Dispatch("K", 1, 2.5f, std::string("x"));
    bus.AddListener("C", &a, &Recorder::OnConst);
    // A const object is accepted when the method is const as well.
    const Recorder& constB = b;
    bus.AddListener("C", &constB, &Recorder::OnConst);
    bus.Dispatch("C");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:1,2.500000,x", "a:1,2.500000,x", "a:const", "b:const"}));
}

TEST_F(EventBus, TextArgumentsOfEveryFormReachStringListeners) {
    Recorder a{"a"}, v{"v"};
    bus.AddListener("T", &a, &Recorder::OnText);
    bus.AddListener("T", &v, &Recorder::OnView);
    const char* pointer = "ptr";
    // The sender may pass a literal, a pointer, a view or a string. Each form must reach both the
    // std::string and the std::string_view listener, giving 4 x 2 = 8 entries and no signature
    // error.
    bus.Dispatch("T", "literal");
    bus.Dispatch("T", pointer);
    bus.Dispatch("T", std::string_view("view"));
    bus.Dispatch("T", std::string("string"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:literal", "v:literal", "a:ptr", "v:ptr", "a:view", "v:view",
                                                 "a:string", "v:string"}));
    EXPECT_EQ(log.CountOfType(LogType::Error), 0u);
}

TEST_F(EventBus, WrongSignatureIsReportedAndSkippedWhileOthersRun) {
    Recorder a{"a"};
    bus.AddListener("Hit", &a, &Recorder::OnInt);
    bus.AddListener("Hit", &a, &Recorder::OnNone);
    // Without arguments OnInt does not fit and is reported, while OnNone still runs. The error
    // names the expected type as plain "Action" because the argument list is empty.
    bus.Dispatch("Hit");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(log.Count(LogType::Error, "EventDispatcher: Listener for event 'Hit' is not of type Action."), 1u);

    struct Case {
        std::function<void()> dispatch;
        std::string type;
    };
    // The type in the message is built from the dispatched arguments, using names such as Single
    // for float and String[] for a vector of strings. The 98.5 and 7L cases also show that numbers
    // are not converted: a listener taking int is not called with a double or a long.
    std::vector<Case> cases = {
        {[&] { bus.Dispatch("Hit", 1, 2.0f, "x"); }, "Action<Int32, Single, String>"},
        {[&] { bus.Dispatch("Hit", 98.5); }, "Action<Double>"},
        {[&] { bus.Dispatch("Hit", 7L); }, "Action<Int64>"},
        {[&] { bus.Dispatch("Hit", GameMenuEvents::UpdateDeadCount); }, "Action<GameMenuEvents>"},
        {[&] { bus.Dispatch("Hit", std::vector<std::string>{"m"}, true); }, "Action<String[], Boolean>"},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.dispatch();
        // Both listeners mismatch.
        EXPECT_EQ(log.Count(LogType::Error, "EventDispatcher: Listener for event 'Hit' is not of type " + c.type + "."), 2u)
            << c.type;
    }
}

TEST_F(EventBus, DispatchToAKeyWithoutListenersIsSilent) {
    bus.Dispatch("Nobody", 1);
    EXPECT_TRUE(log.Lines().empty());
}

// Removes its own entry while the dispatch that called it is still running.
struct SelfRemover {
    int calls = 0;
    void OnEvent() {
        ++calls;
        EventDispatcher::Instance().RemoveListener("E", this, &SelfRemover::OnEvent);
    }
};

TEST_F(EventBus, ListenerRemovingItselfRunsOnceAndLaterListenersStillRun) {
    SelfRemover self;
    Recorder after{"after"};
    bus.AddListener("E", &self, &SelfRemover::OnEvent);
    bus.AddListener("E", &after, &Recorder::OnNone);
    bus.Dispatch("E");
    // The second dispatch proves that the removal lasted: self.calls stays at 1 while "after" is
    // recorded again.
    bus.Dispatch("E");
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after", "after"}));
    EXPECT_EQ(bus.GetListenerCount("E"), 1);
}

// Every listener form, removed by an earlier listener of the same dispatch: not called again in it.
TEST_F(EventBus, ListenerRemovedDuringADispatchIsNotCalledForTheRestOfIt) {
    // Allocated inside the case and deleted straight after its removal, so a late call would reach
    // freed memory and not just add a wrong entry.
    Recorder* plain = nullptr;
    Mortal engineObject;
    Recorder owner{"owner"};
    struct Case {
        const char* what;
        std::function<void()> add;
        std::function<void()> remove;
    };
    // Each case pairs one way of adding with the matching way of removing. In the last one the
    // owner is null, so the tag alone tells the entry apart.
    const std::vector<Case> cases = {
        {"member of a plain object, deleted with its removal",
         [&] {
             plain = new Recorder{"victim"};
             bus.AddListener("E", plain, &Recorder::OnNone);
         },
         [&] {
             bus.RemoveListener("E", plain, &Recorder::OnNone);
             delete plain;  // AddressSanitizer reports a later call into it
             plain = nullptr;
         }},
        {"member of a live engine object", [&] { bus.AddListener("E", &engineObject, &Mortal::OnEvent); },
         [&] { bus.RemoveListener("E", &engineObject, &Mortal::OnEvent); }},
        {"free function", [&] { bus.AddListener("E", &FreeNone); }, [&] { bus.RemoveListener("E", &FreeNone); }},
        {"tagged callable", [&] { bus.AddListener("E", &owner, "victim", [] { g_calls.push_back("victim"); }); },
         [&] { bus.RemoveListener("E", &owner, "victim"); }},
        {"callable without an owner",
         [&] { bus.AddListener("E", static_cast<const void*>(nullptr), "victim", [] { g_calls.push_back("victim"); }); },
         [&] { bus.RemoveListener("E", static_cast<const void*>(nullptr), "victim"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        Recorder after{"after"};
        bool removed = false;
        // Registered before the victim, so it runs first and the victim is still waiting when it
        // is removed. std::exchange returns the old flag, so the removal happens on the first call
        // only.
        bus.AddListener("E", &owner, "remover", [&] {
            g_calls.push_back("remover");
            if (!std::exchange(removed, true)) c.remove();
        });
        c.add();
        bus.AddListener("E", &after, &Recorder::OnNone);
        bus.Dispatch("E");
        bus.Dispatch("E");
        // The victim is missing from both rounds, and the listener registered after it is neither
        // skipped nor called twice.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"remover", "after", "remover", "after"}));
        EXPECT_EQ(bus.GetListenerCount("E"), 2);
        // The remover refers to locals of this loop pass, so it has to leave the bus before they
        // go out of scope.
        bus.RemoveAllListeners();
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBus, RemoveAllDuringADispatchStopsItsRemainingListeners) {
    struct Case {
        const char* what;
        std::function<void(EventDispatcher&)> removeAll;
        bool otherKeyKept;
    };
    const std::vector<Case> cases = {
        {"the key", [](EventDispatcher& d) { d.RemoveAllListeners("E"); }, true},
        {"the whole bus", [](EventDispatcher& d) { d.RemoveAllListeners(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        Recorder owner{"owner"}, other{"other"};
        auto* victim = new Recorder{"victim"};
        // This callable takes itself off the bus and then still reads its captured variables to
        // delete the victim. The dispatch therefore has to keep it alive until the call returns.
        bus.AddListener("E", &owner, "clear", [&] {
            c.removeAll(EventDispatcher::Instance());
            delete victim;
        });
        bus.AddListener("E", victim, &Recorder::OnNone);
        bus.AddListener("Other", &other, &Recorder::OnNone);
        bus.Dispatch("E");
        // The victim was next in line but is already deleted, so an empty list means that the
        // dispatch stopped there.
        EXPECT_TRUE(g_calls.empty());
        EXPECT_FALSE(bus.HasListeners("E"));
        // Clearing one key leaves "Other" registered; clearing the whole bus does not.
        EXPECT_EQ(bus.HasListeners("Other"), c.otherKeyKept);
        bus.RemoveAllListeners();
    }
}

TEST_F(EventBus, ListenerRemovedAndAddedAgainDuringADispatchRunsFromTheNextOne) {
    Recorder owner{"owner"}, victim{"victim"};
    bool once = false;
    bus.AddListener("E", &owner, "cycle", [&] {
        // The swap is done in the first dispatch only, so the second one shows the settled state.
        if (std::exchange(once, true)) return;
        bus.RemoveListener("E", &victim, &Recorder::OnNone);
        bus.AddListener("E", &victim, &Recorder::OnNone);
    });
    bus.AddListener("E", &victim, &Recorder::OnNone);
    bus.Dispatch("E");
    // The old entry was removed and the new one was added after the dispatch began, so neither
    // runs in this round. Matching by identity alone would wrongly call the victim here.
    EXPECT_TRUE(g_calls.empty());
    bus.Dispatch("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"victim"}));
    EXPECT_EQ(bus.GetListenerCount("E"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

// Moves itself to the end of the list each time it is called.
struct Cycler {
    std::string name;
    void OnEvent() {
        g_calls.push_back(name);
        auto& d = EventDispatcher::Instance();
        d.RemoveListener("E", this, &Cycler::OnEvent);
        d.AddListener("E", this, &Cycler::OnEvent);
    }
};

// Many listeners leaving and coming back, in and out of dispatches: each runs once per dispatch,
// in the order of its latest registration.
TEST_F(EventBus, ManyRemovalsAndReAddsKeepRegistrationOrder) {
    constexpr int kCount = 100;
    std::vector<Recorder> rs;
    for (int i = 0; i < kCount; ++i) rs.push_back(Recorder{std::to_string(i)});
    // Registration starts only once the vector is full, because growing it would move the objects
    // and leave the bus with old addresses.
    for (Recorder& r : rs) bus.AddListener("E", &r, &Recorder::OnNone);
    for (int i = 1; i < kCount; i += 2) bus.RemoveListener("E", &rs[i], &Recorder::OnNone);
    for (int i = 1; i < kCount; i += 2) bus.AddListener("E", &rs[i], &Recorder::OnNone);
    std::vector<std::string> expected;
    // The even ones never left and keep their places; the odd ones came back behind them. The
    // order is therefore 0, 2, ... 98 and then 1, 3, ... 99.
    for (int i = 0; i < kCount; i += 2) expected.push_back(rs[i].name);
    for (int i = 1; i < kCount; i += 2) expected.push_back(rs[i].name);
    bus.Dispatch("E");
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(bus.GetListenerCount("E"), kCount);
    bus.RemoveAllListeners();

    g_calls.clear();
    std::vector<Cycler> cs;
    for (int i = 0; i < kCount; ++i) cs.push_back(Cycler{std::to_string(i)});
    for (Cycler& c : cs) bus.AddListener("E", &c, &Cycler::OnEvent);
    bus.Dispatch("E");
    // In the first dispatch each object goes to the back in turn, which brings the order round to
    // 0 ... 99 again. The second must match the first, with no object called twice in one round.
    bus.Dispatch("E");
    expected.clear();
    for (int round = 0; round < 2; ++round)
        for (const Cycler& c : cs) expected.push_back(c.name);
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(bus.GetListenerCount("E"), kCount);
    EXPECT_TRUE(log.Lines().empty());
}

// A callable released by the bus may use the bus from its destructor: it is released after the lock.
struct UsesBusWhenDestroyed {
    // Points at a counter in the test, since the object itself is gone by the time the result is
    // checked.
    int* destroyed = nullptr;
    ~UsesBusWhenDestroyed() {
        ++*destroyed;
        auto& d = EventDispatcher::Instance();
        (void)d.GetListenerCount("E");
        // Reads and changes the bus from inside the release. If a lock that cannot be taken twice
        // by one thread were still held here, the test would hang.
        d.RemoveListener("E", &FreeNone);
    }
};

TEST_F(EventBus, CallableReleasedByTheBusMayUseTheBusFromItsDestructor) {
    Recorder owner{"owner"};
    struct Case {
        const char* what;
        std::function<void(EventDispatcher&)> release;
    };
    const std::vector<Case> cases = {
        {"removed outside a dispatch", [&](EventDispatcher& d) { d.RemoveListener("E", &owner, "held"); }},
        {"removed during a dispatch",
         [&](EventDispatcher& d) {
             // The removal happens while "E" is being dispatched, so the running dispatch may
             // still hold on to the entry. The remover is then taken off to leave nothing that
             // refers to this case.
             d.AddListener("E", &owner, "remover", [&] { EventDispatcher::Instance().RemoveListener("E", &owner, "held"); });
             d.Dispatch("E");
             d.RemoveListener("E", &owner, "remover");
         }},
        {"the key dropped", [](EventDispatcher& d) { d.RemoveAllListeners("E"); }},
        {"the bus emptied", [](EventDispatcher& d) { d.RemoveAllListeners(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int destroyed = 0;
        {
            // Held through a shared_ptr because std::function may copy its callable. Copies share
            // this one object, so its destructor runs once and the count stays exact.
            auto held = std::make_shared<UsesBusWhenDestroyed>();
            held->destroyed = &destroyed;
            // The callable takes its own reference. When the block ends the test's reference is
            // gone, and the bus holds the last one.
            bus.AddListener("E", &owner, "held", [held] {});
        }
        // Gives the destructor a real entry to remove in the cases where the key survives. Where
        // the key was cleared, its removal finds nothing and is silent.
        bus.AddListener("E", &FreeNone);
        c.release(bus);
        // Checked straight after the release: the callable must be gone by now, not at some later
        // call or at reset.
        EXPECT_EQ(destroyed, 1);
        bus.RemoveAllListeners();
    }
}

TEST_F(EventBus, ListenerAddedDuringDispatchRunsFromTheNextDispatch) {
    Recorder late{"late"};
    Recorder owner{"owner"};
    // A dispatch covers the listeners present when it starts, so "late" is silent in the first
    // round. The second round tries to add it again, which is refused as a duplicate, so it runs
    // once.
    bus.AddListener("E", &owner, "adder", [&] { EventDispatcher::Instance().AddListener("E", &late, &Recorder::OnNone); });
    bus.Dispatch("E");
    EXPECT_TRUE(g_calls.empty());
    bus.Dispatch("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBus, ThrowingListenerIsLoggedAndTheRestRun) {
    Recorder owner{"owner"}, after{"after"};
    bus.AddListener("E", &owner, "std", [] { throw std::runtime_error("boom"); });
    // Throws an int, which has no message to read, so it needs the fallback text expected in the
    // last line.
    bus.AddListener("E", &owner, "other", [] { throw 42; });
    bus.AddListener("E", &after, &Recorder::OnNone);
    EXPECT_NO_THROW(bus.Dispatch("E"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after"}));

    auto lines = log.Lines();
    // Each throw gives two lines, first the error naming the event and then the exception itself:
    // 2 x 2 = 4.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].type, LogType::Error);
    EXPECT_EQ(lines[0].text, "EventDispatcher: Error dispatching event 'E'");
    EXPECT_EQ(lines[1].type, LogType::Exception);
    EXPECT_EQ(lines[1].text, "runtime_error: boom");
    EXPECT_EQ(lines[2].text, "EventDispatcher: Error dispatching event 'E'");
    EXPECT_EQ(lines[3].type, LogType::Exception);
    EXPECT_EQ(lines[3].text, "UnknownException: non-standard exception");
}

// --- dead engine objects ---

TEST_F(EventBus, DeadEngineObjectIsNeverCalledAndIsDropped) {
    Mortal direct, throughBase, owner;
    Recorder alive{"alive"};
    bus.AddListener("E", &direct, &Mortal::OnEvent);
    bus.AddListener("E", static_cast<Handler*>(&throughBase), &Handler::OnEvent);  // found by cross-cast
    // The lambda touches nothing of its owner, yet the owner's death must silence it as well.
    bus.AddListener("E", &owner, "lambda", [] { g_calls.push_back("lambda"); });
    bus.AddListener("E", &alive, &Recorder::OnNone);
    bus.AddListener("Only", &direct, &Mortal::OnInt);
    direct.Kill();
    throughBase.Kill();
    owner.Kill();

    bus.Dispatch("E");
    bus.Dispatch("Only", 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"alive"}));
    // Of four entries only the one on the plain object is left. "Only" had a single dead listener,
    // so its key counts as unused.
    EXPECT_EQ(bus.GetListenerCount("E"), 1);
    EXPECT_FALSE(bus.HasListeners("Only"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBus, CountsSkipListenersWhoseTargetDied) {
    Mortal target, owner;
    Recorder alive{"alive"};
    bus.AddListener("E", &target, &Mortal::OnEvent);
    bus.AddListener("E", &owner, "lambda", [] {});
    bus.AddListener("E", &alive, &Recorder::OnNone);
    bus.AddListener("Only", &target, &Mortal::OnInt);
    target.Kill();
    owner.Kill();
    // No dispatch has happened since the objects died, so the count has to test each target itself
    // and cannot rely on a dispatch having dropped the entries.
    EXPECT_EQ(bus.GetListenerCount("E"), 1);
    EXPECT_TRUE(bus.HasListeners("E"));
    EXPECT_EQ(bus.GetListenerCount("Only"), 0);
    EXPECT_FALSE(bus.HasListeners("Only"));
}

TEST_F(EventBus, DeadEntryDoesNotBlockANewRegistrationWithTheSameIdentity) {
    // A new object can occupy a destroyed one's address; the stale entry must not count as it.
    alignas(Mortal) unsigned char storage[sizeof(Mortal)];
    auto* first = new (storage) Mortal;
    bus.AddListener("E", first, &Mortal::OnEvent);
    first->~Mortal();
    auto* second = new (storage) Mortal;
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    bus.AddListener("E", second, &Mortal::OnEvent);
    // A warning here would mean that the new object had been taken for the old one and left
    // without a registration.
    EXPECT_EQ(log.CountOfType(LogType::Warning), 0u);
    EXPECT_EQ(bus.GetListenerCount("E"), 1);
    bus.Dispatch("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"mortal"}));
    // Objects built with placement new are not destroyed automatically, so the destructor is
    // called by hand.
    second->~Mortal();
}

TEST_F(EventBus, DestroyedObjectIsNotCalled) {
    Recorder alive{"alive"};
    {
        // Ends by leaving the scope, without Kill, so the bus has to learn of the death from
        // normal destruction and must not read the object to find out.
        Mortal gone;
        bus.AddListener("E", &gone, &Mortal::OnEvent);
        bus.AddListener("E", &alive, &Recorder::OnNone);
    }
    bus.Dispatch("E");  // AddressSanitizer reports a call into the destroyed object
    EXPECT_EQ(g_calls, (std::vector<std::string>{"alive"}));
    EXPECT_EQ(bus.GetListenerCount("E"), 1);
}

// --- component extensions ---

TEST_F(EventBus, EnumKeysAreTheMemberNames) {
    PlainComponent c;
    Recorder clock{"clock"}, dead{"dead"};
    bus.AddListener("UpdateTimePlay", &clock, &Recorder::OnText);
    Vankit::Core::AddEventListener(c, GameMenuEvents::UpdateDeadCount, &dead, &Recorder::OnInt);
    // This value has no member name, so its key is the number written as text. Dispatching "7"
    // below reaches the listener.
    Vankit::Core::AddEventListener(c, static_cast<GameMenuEvents>(7), &dead, &Recorder::OnInt);

    Vankit::Core::DispatchEvent(c, GameMenuEvents::UpdateTimePlay, "01:05");
    // Enum and text forms lead to the same key: a listener added through the enum hears a dispatch
    // by name, and the other way round for UpdateTimePlay.
    bus.Dispatch("UpdateDeadCount", 4);
    bus.Dispatch("7", 8);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"clock:01:05", "dead:4", "dead:8"}));

    EXPECT_TRUE(Vankit::Core::HasEventListeners(c, "UpdateTimePlay"));
    EXPECT_EQ(Vankit::Core::GetEventListenerCount(c, GameMenuEvents::UpdateTimePlay), 1);
    Vankit::Core::RemoveEventListener(c, "UpdateDeadCount", &dead, &Recorder::OnInt);
    EXPECT_FALSE(bus.HasListeners("UpdateDeadCount"));
    Vankit::Core::RemoveAllEventListeners(c, GameMenuEvents::UpdateTimePlay);
    EXPECT_FALSE(bus.HasListeners("UpdateTimePlay"));
    // Removing the two named keys must not touch the numeric one.
    EXPECT_TRUE(bus.HasListeners("7"));
}

TEST_F(EventBus, ExtensionsAcceptEveryListenerForm) {
    PlainComponent c;
    Recorder a{"a"};
    int calls = 0;
    // The helpers take the same listener forms as the bus: an object by reference with a method, a
    // free function, and an owner with a tag and a callable.
    Vankit::Core::AddEventListener(c, Vankit::Core::EventID::UpdateHair, a, &Recorder::OnInt);
    Vankit::Core::AddEventListener(c, Vankit::Core::EventID::UpdateHair, &FreeInt);
    Vankit::Core::AddEventListener(c, Vankit::Core::EventID::UpdateHair, &a, "n", [&calls](int v) { calls += v; });
    Vankit::Core::DispatchEvent(c, Vankit::Core::EventID::UpdateHair, 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:5", "free:5"}));
    EXPECT_EQ(calls, 5);
    Vankit::Core::RemoveEventListener(c, "UpdateHair", &a, "n");
    Vankit::Core::RemoveEventListener(c, "UpdateHair", &FreeInt);
    // The tagged callable and the free function are gone, so what is left is the member listener
    // on a.
    EXPECT_EQ(Vankit::Core::GetEventListenerCount(c, "UpdateHair"), 1);
}

// --- threads ---

struct Counter {
    std::atomic<int> calls{0};
    void OnInt(int v) { calls.fetch_add(v, std::memory_order_relaxed); }
};

TEST_F(EventBus, ThreadedAddRemoveAndDispatch) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 400;
    Counter permanent;
    bus.AddListener("Tick", &permanent, &Counter::OnInt);

    // Built at full size in one step, since a type with an atomic member cannot be copied or moved
    // as a growing vector would need.
    std::vector<Counter> own(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value; by reference, a thread could see the loop's
        // later values.
        threads.emplace_back([&, t] {
            EventDispatcher& d = EventDispatcher::Instance();
            for (int i = 0; i < kRounds; ++i) {
                d.AddListener("Tick", &own[t], &Counter::OnInt);
                d.Dispatch("Tick", 1);
                (void)d.GetListenerCount("Tick");
                d.RemoveListener("Tick", &own[t], &Counter::OnInt);
            }
        });
    }
    for (auto& th : threads) th.join();

    // The permanent listener is registered for the whole run and hears each dispatch exactly once:
    // 6 x 400 = 2400.
    EXPECT_EQ(permanent.calls.load(), kThreads * kRounds);
    EXPECT_EQ(bus.GetListenerCount("Tick"), 1);
    for (const Counter& c : own) {
        // Each thread's own listener was registered during its own dispatches.
        EXPECT_GE(c.calls.load(), kRounds);
    }
    // Each thread removes its listener before adding it again, so even a duplicate warning would
    // be wrong here.
    EXPECT_TRUE(log.Lines().empty());
}

// Dispatches on several threads while the main thread keeps adding and removing listeners:
// the sequence a dispatch runs over is never changed under it.
TEST_F(EventBus, ThreadedDispatchesWhileListenersComeAndGo) {
    constexpr int kThreads = 4;
    constexpr int kDispatches = 300;
    Counter permanent;
    bus.AddListener("Tick", &permanent, &Counter::OnInt);
    std::vector<Counter> visitors(64);
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kDispatches; ++i) EventDispatcher::Instance().Dispatch("Tick", 1);
        });
    // Adding and removing runs on a thread of its own while the main thread waits for the
    // dispatching threads, so the list keeps changing until they are finished.
    std::thread churn([&] {
        while (!done.load()) {
            for (Counter& v : visitors) bus.AddListener("Tick", &v, &Counter::OnInt);
            for (Counter& v : visitors) bus.RemoveListener("Tick", &v, &Counter::OnInt);
        }
    });
    for (auto& th : threads) th.join();
    // Set only after the dispatching threads have ended. The churn loop reads it between full
    // rounds, so all 64 visitors have been removed when it stops.
    done = true;
    churn.join();
    // 4 x 300 = 1200. Visitor totals depend on timing and are not checked; the permanent listener
    // may neither miss a dispatch nor hear one twice.
    EXPECT_EQ(permanent.calls.load(), kThreads * kDispatches);
    EXPECT_EQ(bus.GetListenerCount("Tick"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

namespace {

// The observer hears every dispatched name, with or without listeners and whatever the argument
// types, before the listeners; it does not count as a listener and a reset removes it.
TEST_F(EventBus, TheDispatchObserverHearsEveryNameBeforeTheListenersAndIsNoListener) {
    std::vector<std::string> heard;
    // Writes to the same list as the listener, so the order of the two can be compared directly.
    bus.SetDispatchObserver([&](std::string_view name) { heard.push_back("observed " + std::string(name)); });
    bus.AddListener("Dead", static_cast<const void*>(nullptr), "t", std::function<void()>([&] { heard.push_back("listener"); }));
    bus.Dispatch("Dead");
    // Has no listener and carries an int, yet the observer must hear it. The count of 0 below
    // shows that the observer is not included.
    bus.Dispatch("Score", 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"observed Dead", "listener", "observed Score"}));
    EXPECT_EQ(bus.GetListenerCount("Score"), 0);
    Engine::ProcessState::ResetForTests();
    // Cleared after the reset, so an entry appearing now could come only from an observer or
    // listener that survived it.
    heard.clear();
    bus.Dispatch("Dead");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
