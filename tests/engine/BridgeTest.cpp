#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaObject.h"
#include "engine/bridge/JavaProxy.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/core/Log.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Clock.h"

namespace {
using namespace Engine;

// Stand-in classes of the test: a counter with one member of every bridge type, a small
// hierarchy, and a notifier that calls listeners now or later on the Java thread.
class Counter : public JavaInstance {
public:
    explicit Counter(int start, std::string cls = "test.Counter") : JavaInstance(std::move(cls)), value(start) {}
    int value;
};

class Shape : public JavaInstance {
public:
    using JavaInstance::JavaInstance;
};

void RegisterTestClasses() {
    JavaClassDef counter("test.Counter");
    counter.Constructor({JavaType::Int()}, [](const JavaArgs& a) { return std::make_shared<Counter>(a[0].AsInt()); })
        .StaticField("VERSION", JavaType::Int(), [] { return 3; })
        .StaticMethod("make", {}, JavaType::Object("test.Counter"), [](const JavaArgs&) { return std::make_shared<Counter>(7); })
        .StaticMethod("twice", {JavaType::Long()}, JavaType::Long(), [](const JavaArgs& a) { return a[0].AsLong() * 2; })
        .Field<Counter>("value", JavaType::Int(), [](Counter& c) { return c.value; })
        .Field<Counter>("label", JavaType::String(), [](Counter& c) { return "n" + std::to_string(c.value); })
        .Method<Counter>("add", {JavaType::Int()}, JavaType::Int(), [](Counter& c, const JavaArgs& a) { return c.value += a[0].AsInt(); })
        .Method<Counter>("add", {JavaType::Long()}, JavaType::Long(),
                         [](Counter& c, const JavaArgs& a) { return c.value + a[0].AsLong(); })
        .Method<Counter>("isPositive", {}, JavaType::Boolean(), [](Counter& c, const JavaArgs&) { return c.value > 0; })
        .Method<Counter>("mix", {JavaType::Boolean(), JavaType::Float(), JavaType::Double()}, JavaType::Double(),
                         [](Counter&, const JavaArgs& a) { return (a[0].AsBoolean() ? 1 : -1) * (a[1].AsFloat() + a[2].AsDouble()); })
        .Method<Counter>("sum", {JavaType::IntArray(), JavaType::LongArray()}, JavaType::Long(),
                         [](Counter&, const JavaArgs& a) {
                             long long s = 0;
                             for (int x : a[0].AsIntArray()) s += x;
                             for (long long x : a[1].AsLongArray()) s += x;
                             return s;
                         })
        .Method<Counter>("digits", {}, JavaType::IntArray(), [](Counter&, const JavaArgs&) { return std::vector<int>{1, 2}; })
        .Method<Counter>("greet", {JavaType::String()}, JavaType::String(),
                         [](Counter&, const JavaArgs& a) { return "hi " + a[0].AsString(); })
        .Method<Counter>("reset", {}, JavaType::Void(), [](Counter& c, const JavaArgs&) { c.value = 0; })
        .Method<Counter>("fail", {}, JavaType::Void(),
                         [](Counter&, const JavaArgs&) { throw JavaException("java.io.IOException", "disk full"); })
        .Method<Counter>("crash", {}, JavaType::Void(), [](Counter&, const JavaArgs&) { throw std::runtime_error("bad state"); })
        .Method<Counter>("lies", {}, JavaType::Int(), [](Counter&, const JavaArgs&) { return std::string("not an int"); });
    Bridge::RegisterClass(std::move(counter));

    JavaClassDef shape("test.Shape");
    shape.Implements("test.Named").Method<Shape>("area", {JavaType::Object("test.Shape")}, JavaType::Int(),
                                                 [](Shape&, const JavaArgs& a) { return a[0].IsNull() ? -1 : 1; });
    Bridge::RegisterClass(std::move(shape));
    Bridge::RegisterClass(JavaClassDef("test.Square").Extends("test.Shape").Constructor(
        {}, [](const JavaArgs&) { return std::make_shared<Shape>("test.Square"); }));
    Bridge::RegisterClass(JavaClassDef("test.Modern").Since(26).StaticField("ON", JavaType::Boolean(), [] { return true; }));

    JavaClassDef notifier("test.Notifier");
    notifier
        .StaticMethod("notifyNow", {JavaType::Object("test.Listener"), JavaType::String()}, JavaType::String(),
                      [](const JavaArgs& a) { return a[0].AsObject()->Call("onEvent", {a[1]}).AsString(); })
        .StaticMethod("notifyLater", {JavaType::Object("test.Listener"), JavaType::Double()}, JavaType::Void(),
                      [](const JavaArgs& a) {
                          JavaRef listener = a[0].AsObject();
                          JavaRef source = std::make_shared<Counter>(5);
                          Bridge::Thread().Schedule(EngineClock().Monotonic() + a[1].AsDouble(), [listener, source] {
                              listener->Call("onEvent", {JavaValue("later")});
                              listener->Call("onObject", {JavaValue(source)});
                          });
                      });
    Bridge::RegisterClass(std::move(notifier));
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetForTests();
        clock = std::make_shared<ManualClock>();
        SetEngineClock(clock);
        MainThreadQueue::MarkMainThread();
        RegisterTestClasses();
    }
    void TearDown() override { ProcessState::ResetForTests(); }
    std::shared_ptr<ManualClock> clock;
};

// A listener proxy that records what it receives and the thread it ran on.
class Listener : public JavaProxy {
public:
    Listener() : JavaProxy("test.Listener") {
        On("onEvent", [this](std::string text) {
            events.push_back(text);
            onMain = MainThreadQueue::IsMainThread();
            return "got " + text;
        });
        On("onObject", [this](JavaObject source) { sourceValue = source.Get<int>("value"); });
    }
    std::vector<std::string> events;
    int sourceValue = 0;
    bool onMain = true;
};

TEST_F(BridgeTest, CallsAndFieldsCarryEveryBridgeType) {
    JavaClass cls("test.Counter");
    EXPECT_EQ(cls.GetStatic<int>("VERSION"), 3);
    EXPECT_EQ(cls.CallStatic<long long>("twice", 21LL), 42);
    JavaObject c = cls.New(10);
    EXPECT_EQ(c.ClassName(), "test.Counter");
    EXPECT_EQ(c.Call<int>("add", 5), 15);              // int overload
    EXPECT_EQ(c.Call<long long>("add", 5LL), 20);      // long overload, chosen by the argument's type
    EXPECT_EQ(c.Call<long>("add", std::int64_t{1}), 16);
    EXPECT_TRUE(c.Call<bool>("isPositive"));
    EXPECT_DOUBLE_EQ(c.Call<double>("mix", false, 1.5f, 2.25), -3.75);
    EXPECT_EQ(c.Call<long long>("sum", std::vector<int>{1, 2}, std::vector<long long>{30, 40}), 73);
    EXPECT_EQ(c.Call<std::vector<int>>("digits"), (std::vector<int>{1, 2}));
    EXPECT_EQ(c.Call<std::string>("greet", "bob"), "hi bob");
    EXPECT_EQ(c.Get<int>("value"), 15);
    EXPECT_EQ(c.Get<std::string>("label"), "n15");
    c.Call("reset");
    EXPECT_EQ(c.Get<int>("value"), 0);
    JavaObject made = c.CallStatic<JavaObject>("make");
    EXPECT_EQ(made.Get<int>("value"), 7);
    EXPECT_EQ(c.Call<int>("add", 1), 1);
    c.Call("add", 1);  // a void request may call a method that returns a value
    EXPECT_EQ(c.Get<int>("value"), 2);

    auto log = Bridge::CallLog();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0], "class test.Counter");
    EXPECT_EQ(log[1], "test.Counter.VERSION");
    EXPECT_EQ(log[2], "test.Counter.twice(long=21)");
    EXPECT_EQ(log[3], "new test.Counter(int=10)");
    EXPECT_EQ(log[4], "test.Counter.add(int=5)");
    EXPECT_EQ(log[5], "test.Counter.add(long=5)");
    EXPECT_EQ(log[8], "test.Counter.mix(boolean=false, float=1.5, double=2.25)");
    EXPECT_EQ(log[9], "test.Counter.sum(int[]=[1, 2], long[]=[30, 40])");
    EXPECT_EQ(log[11], "test.Counter.greet(String=\"bob\")");
    Bridge::ClearCallLog();
    EXPECT_TRUE(Bridge::CallLog().empty());
}

struct FailureCase {
    const char* name;
    std::function<void()> use;
    const char* javaType;
    const char* message;  // exact what()
};

TEST_F(BridgeTest, FailuresAreCatchableJavaExceptionsNamingClassAndMember) {
    const std::vector<FailureCase> cases = {
        {"unknown class", [] { JavaClass("test.Missing"); }, "java.lang.ClassNotFoundException",
         "java.lang.ClassNotFoundException: test.Missing"},
        {"class newer than the API level",
         [] {
             Device::MutableProfile().apiLevel = 25;
             JavaClass("test.Modern");
         }, "java.lang.ClassNotFoundException",
         "java.lang.ClassNotFoundException: test.Modern"},
        {"unknown method", [] { JavaObject::New("test.Counter", 1).Call("jump"); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no method jump() in class test.Counter"},
        {"wrong argument types", [] { JavaObject::New("test.Counter", 1).Call<int>("add", "x"); },
         "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no method add(String) in class test.Counter (has add(int), add(long))"},
        {"wrong result type", [] { JavaObject::New("test.Counter", 1).Call<std::string>("add", 2); },
         "java.lang.NoSuchMethodError", "java.lang.NoSuchMethodError: test.Counter.add(int) returns is int, not String"},
        {"static method called on an instance", [] { JavaObject::New("test.Counter", 1).Call<long long>("twice", 1LL); },
         "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no method twice(long) in class test.Counter (has static twice(long))"},
        {"unknown field", [] { JavaObject::New("test.Counter", 1).Get<int>("size"); }, "java.lang.NoSuchFieldError",
         "java.lang.NoSuchFieldError: no field size in class test.Counter"},
        {"wrong field type", [] { JavaClass("test.Counter").GetStatic<std::string>("VERSION"); },
         "java.lang.NoSuchFieldError", "java.lang.NoSuchFieldError: test.Counter.VERSION is int, not String"},
        {"no such constructor", [] { JavaObject::New("test.Counter"); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no constructor test.Counter()"},
        {"Java exception", [] { JavaObject::New("test.Counter", 1).Call("fail"); }, "java.io.IOException",
         "java.io.IOException: disk full (at test.Counter.fail)"},
        {"stand-in failure", [] { JavaObject::New("test.Counter", 1).Call("crash"); }, "java.lang.RuntimeException",
         "java.lang.RuntimeException: bad state (at test.Counter.crash)"},
        {"stand-in returns the wrong type", [] { JavaObject::New("test.Counter", 1).Call<int>("lies"); },
         "java.lang.ClassCastException", "java.lang.ClassCastException: test.Counter.lies returned String for int"},
        {"null object", [] { JavaObject().Call("reset"); }, "java.lang.NullPointerException",
         "java.lang.NullPointerException: call of reset on a null object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.use();
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.JavaType(), c.javaType);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Failed calls are in the log too.
    EXPECT_EQ(Bridge::CallLog().back(), "test.Counter.lies()");
}

TEST_F(BridgeTest, ObjectParametersAcceptSubclassesAndNullOnly) {
    JavaObject square = JavaObject::New("test.Square");
    EXPECT_EQ(square.Call<int>("area", square), 1);  // inherited method, subclass argument
    EXPECT_EQ(square.Call<int>("area", nullptr), -1);
    EXPECT_EQ(square.Call<int>("area", JavaObject()), -1);
    EXPECT_TRUE(square.Instance()->IsInstanceOf("test.Named"));  // through the superclass's interface
    EXPECT_THROW(square.Call<int>("area", JavaObject::New("test.Counter", 1)), JavaException);
    DeviceProfile p = Device::Profile();
    p.apiLevel = 26;
    Device::SetProfile(p);
    EXPECT_TRUE(JavaClass("test.Modern").GetStatic<bool>("ON"));
}

TEST_F(BridgeTest, HandlesAreCountedAndReleasedByDisposeAndReset) {
    EXPECT_EQ(Bridge::OpenHandles(), 0u);
    {
        JavaClass cls("test.Counter");
        JavaObject a = cls.New(1);
        JavaObject b = a;  // a second handle to the same object
        EXPECT_EQ(Bridge::OpenHandles(), 3u);
        EXPECT_TRUE(a.SameObject(b));
        b.Call<int>("add", 1);
        EXPECT_EQ(a.Get<int>("value"), 2);
        b.Dispose();
        b.Dispose();
        EXPECT_EQ(Bridge::OpenHandles(), 2u);
        EXPECT_TRUE(b.IsReleased());
        try {
            b.Call("reset");
            ADD_FAILURE() << "a released handle was usable";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.JavaType(), "java.lang.IllegalStateException");
            EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: the handle to test.Counter was released before reset");
        }
        EXPECT_EQ(a.Get<int>("value"), 2);  // the other handle still works
        JavaObject moved = std::move(a);
        EXPECT_EQ(Bridge::OpenHandles(), 2u);
    }
    EXPECT_EQ(Bridge::OpenHandles(), 0u);

    JavaObject survivor = JavaObject::New("test.Counter", 4);
    JavaClass cls("test.Counter");
    ProcessState::ResetForTests();
    EXPECT_EQ(Bridge::OpenHandles(), 0u);
    EXPECT_TRUE(Bridge::CallLog().empty());
    RegisterTestClasses();
    EXPECT_THROW(survivor.Get<int>("value"), JavaException);
    EXPECT_THROW(cls.GetStatic<int>("VERSION"), JavaException);
}

TEST_F(BridgeTest, EveryUseRefusesOffAndroid) {
    JavaObject counter = JavaObject::New("test.Counter", 1);
    JavaClass cls("test.Counter");
    auto listener = std::make_shared<Listener>();
    JavaRef proxy = detail::ProxyObject(listener);
    for (const char* platform : {"Editor", "Linux"}) {
        SCOPED_TRACE(platform);
        DeviceProfile p;
        p.platform = platform;
        Device::SetProfile(p);
        EXPECT_FALSE(Bridge::Available());
        const std::vector<std::function<void()>> uses = {
            [] { JavaClass("test.Counter"); },
            [] { JavaObject::New("test.Counter", 1); },
            [&] { counter.Call<int>("add", 1); },
            [&] { counter.Get<int>("value"); },
            [&] { cls.CallStatic<long long>("twice", 1LL); },
            [&] { cls.GetStatic<int>("VERSION"); },
            [&] { proxy->Call("onEvent", {JavaValue("x")}); },
        };
        for (std::size_t i = 0; i < uses.size(); ++i) {
            try {
                uses[i]();
                ADD_FAILURE() << "use " << i << " was not refused";
            } catch (const BridgeUnavailable& e) {
                EXPECT_STREQ(e.what(), "Java bridge is only available on Android");
            }
        }
    }
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(BridgeTest, ProxyHandlersReceiveConvertedArgumentsAndUnknownMethodsFail) {
    auto listener = std::make_shared<Listener>();
    JavaClass notifier("test.Notifier");
    EXPECT_EQ(notifier.CallStatic<std::string>("notifyNow", listener, "ping"), "got ping");
    EXPECT_EQ(listener->events, std::vector<std::string>{"ping"});
    EXPECT_TRUE(listener->onMain);  // a synchronous Java call runs on the caller's thread

    JavaRef proxy = detail::ProxyObject(listener);
    EXPECT_EQ(proxy, detail::ProxyObject(listener));  // one Java object per proxy
    EXPECT_TRUE(proxy->IsInstanceOf("test.Listener"));
    EXPECT_FALSE(proxy->IsInstanceOf("test.Shape"));
    try {
        proxy->Call("onEvent", {JavaValue(5)});
        ADD_FAILURE();
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.NoSuchMethodError: proxy test.Listener has no method onEvent(int)");
    }
    EXPECT_THROW(notifier.CallStatic("notifyNow", JavaObject::New("test.Counter", 1), "x"), JavaException);
    auto log = Bridge::CallLog();
    EXPECT_EQ(log[2], "proxy test.Listener.onEvent(String=\"ping\")");
}

TEST_F(BridgeTest, ThreadedProxyCallbacksRunOnTheJavaThreadWhenTheFrameLoopPumpsIt) {
    Bridge::AttachToFrameLoop();
    Bridge::AttachToFrameLoop();  // idempotent: one pump per frame
    auto listener = std::make_shared<Listener>();
    std::thread::id javaThread;
    int delivered = 0;
    JavaClass("test.Notifier").CallStatic("notifyLater", listener, 0.05);
    EXPECT_EQ(Bridge::Thread().Pending(), 1u);

    auto& loop = FrameLoop::Main();
    loop.RunFrames(2);  // due at 0.05 s: the third frame
    EXPECT_TRUE(listener->events.empty());
    Bridge::Thread().Schedule(0, [&] {
        javaThread = std::this_thread::get_id();
        MainThreadContext::Post([&] { ++delivered; });
    });
    loop.RunFrame();  // pumped before the drain, so the posted item runs in the same frame
    EXPECT_EQ(listener->events, std::vector<std::string>{"later"});
    EXPECT_FALSE(listener->onMain);
    EXPECT_EQ(listener->sourceValue, 5);
    EXPECT_NE(javaThread, std::this_thread::get_id());
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(Bridge::OpenHandles(), 0u);  // the handle given to onObject is released after it
}

TEST_F(BridgeTest, ThreadedJavaThreadRunsDueItemsInOrderLogsFailuresAndDropsPendingOnReset) {
    LogCapture cap;
    JavaThread& t = Bridge::Thread();
    std::vector<int> order;
    t.Schedule(2.0, [&] { order.push_back(3); });
    t.Schedule(1.0, [&] {
        order.push_back(1);
        t.Schedule(0.5, [&] { order.push_back(2); });  // made due while pumping: same pump
    });
    t.Schedule(1.0, [] { throw std::runtime_error("listener broke"); });
    EXPECT_EQ(t.Pump(0.999), 0u);
    EXPECT_EQ(t.Pump(1.0), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(cap.Count(LogType::Exception, "runtime_error: listener broke"), 1u);
    bool ran = false;
    t.Schedule(5, [&] { ran = true; });
    ProcessState::ResetForTests();
    EXPECT_EQ(t.Pending(), 0u);
    EXPECT_EQ(t.RunAll(), 0u);
    EXPECT_FALSE(ran);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_THROW(t.Schedule(std::nan(""), [] {}), std::invalid_argument);
}

TEST_F(BridgeTest, ThreadedCallsFromManyThreadsAreAllLoggedAndReleased) {
    constexpr int kThreads = 4, kCalls = 100;
    JavaObject shared = JavaObject::New("test.Counter", 0);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < kCalls; ++k) {
                JavaObject mine = JavaObject::New("test.Counter", k);
                JavaObject copy = shared;
                if (mine.Call<long long>("add", 1LL) != k + 1 || copy.Get<std::string>("label") != "n0") ++failures;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Bridge::CallLog().size(), 1u + 3u * kThreads * kCalls);
    EXPECT_EQ(Bridge::OpenHandles(), 1u);
}

TEST_F(BridgeTest, InjectedFaultsHitSubclassesAndCountDown) {
    Bridge::InjectFault("test.Shape", "area", "java.lang.SecurityException", "denied", 1);
    JavaObject square = JavaObject::New("test.Square");
    try {
        square.Call<int>("area", nullptr);
        ADD_FAILURE();
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.SecurityException: denied (at test.Square.area)");
        EXPECT_EQ(e.ClassName(), "test.Square");
        EXPECT_EQ(e.Member(), "area");
    }
    EXPECT_EQ(square.Call<int>("area", nullptr), -1);
    Bridge::InjectFault("test.Counter", "<init>", "java.lang.OutOfMemoryError", "heap");
    EXPECT_THROW(JavaObject::New("test.Counter", 1), JavaException);
    EXPECT_THROW(JavaObject::New("test.Counter", 1), JavaException);
    Bridge::ClearFaults();
    EXPECT_NO_THROW(JavaObject::New("test.Counter", 1));
}

}  // namespace
