/*
 * Drives the Android classes registered with the Java bridge by class and member name, as game
 * code would, and checks results, exception types and handle counts. Answers come from the device
 * profile and from the runtime's switches, which the tests change before the calls they affect.
 * Synchronous calls start from the player's current activity. App-set tasks instead need frames to
 * pass: a listener runs on the Java thread during a frame and posts its result to the main thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaObject.h"
#include "engine/bridge/JavaProxy.h"
#include "engine/device/DeviceProfile.h"
#include "engine/task/MainThreadQueue.h"
#include "platform/android/AndroidRuntime.h"
#include "platform/android/JavaClasses.h"
#include "tests/support/EngineFixture.h"

namespace {
using namespace Engine;
using Platform::Android::AndroidRuntime;
namespace N = Platform::Android::ClassNames;

class AndroidTest : public TestSupport::EngineTest {
protected:
    // The base set-up runs first and the Android classes are then added to the bridge's registry,
    // from which the tests look them up by name.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Android::RegisterJavaClasses(Bridge::Registry());
    }
    static JavaObject Activity() { return JavaClass(N::kPlayer).GetStatic<JavaObject>("currentActivity"); }
    // Changes the profile only. Class lookups made afterwards see the new level, which is how one
    // test can cover both sides of API 26.
    static void SetApiLevel(int level) { Device::MutableProfile().apiLevel = level; }
};

// A listener as the app-set code writes it: records what arrives and on which thread, and hands
// the id over to the main thread.
class AppSetListener : public JavaProxy {
public:
    AppSetListener() : JavaProxy(N::kOnSuccessListener) {
        // The handler captures `this`, so the listener must stay at one address while it can still
        // be called; the tests hold it through a shared pointer.
        On("onSuccess", [this](JavaObject info) {
            ++calls;
            onMain = MainThreadQueue::IsMainThread();
            // Counted but not read: a successful task may still deliver a null info, and calling a
            // method on it would be wrong. `calls` then rises while `delivered` stays empty.
            if (info.IsNull()) return;
            std::string id = info.Call<std::string>("getId");
            scope = info.Call<int>("getScope");
            // Only the copied string crosses threads, not the Java object. `delivered` is
            // therefore written when the main thread drains its queue, and the listener has to
            // live until then.
            MainThreadContext::Post([this, id] { delivered = id; });
        });
    }
    int calls = 0;
    // Starts as true so that a later check for false passes only if the handler really ran, and
    // ran off the main thread.
    bool onMain = true;
    int scope = 0;
    std::string delivered;
};

class FailureListener : public JavaProxy {
public:
    FailureListener() : JavaProxy(N::kOnFailureListener) {
        // Reads both values straight away on the calling thread and posts nothing, so the fields
        // are set as soon as the handler returns.
        On("onFailure", [this](JavaObject e) {
            status = e.Call<int>("getStatusCode");
            message = e.Call<std::string>("getMessage");
        });
    }
    int status = 0;
    std::string message;
};

TEST_F(AndroidTest, ActivityConfigurationGivesTheSmallestWidthAndHandlesAreReleased) {
    // The neighbours 599 and 600 show that the number arrives unrounded, and 411 after them shows
    // that a new activity handle reads the current profile rather than a remembered value.
    for (int dp : {599, 600, 411}) {
        Device::MutableProfile().smallestScreenWidthDp = dp;
        {
            JavaObject activity = Activity();
            EXPECT_EQ(activity.ClassName(), N::kPlayerActivity);
            JavaObject resources = activity.Call<JavaObject>("getResources");
            JavaObject configuration = resources.Call<JavaObject>("getConfiguration");
            EXPECT_EQ(configuration.Get<int>("smallestScreenWidthDp"), dp);
        }
        // The inner block has destroyed the activity, resources and configuration wrappers, so a
        // count above zero would mean that one of them kept its handle.
        EXPECT_EQ(Bridge::OpenHandles(), 0u);
    }
    // Two separate wrappers, one Java object: identity is compared on the Java side.
    EXPECT_TRUE(Activity().SameObject(Activity()));
    // The log runs from the start of the test, so the first five entries belong to the 599 pass.
    // `ClassName` leaves no entry, since getResources directly follows currentActivity.
    auto calls = Bridge::CallLog();
    // Asserted, not expected, because the indexing below would run past the end of a shorter log.
    ASSERT_GE(calls.size(), 5u);
    // Entries have three forms: a class lookup starts with "class", a field is a bare name, and a
    // method ends in parentheses.
    EXPECT_EQ(calls[0], "class engine.android.Player");
    EXPECT_EQ(calls[1], "engine.android.Player.currentActivity");
    EXPECT_EQ(calls[2], "engine.android.PlayerActivity.getResources()");
    EXPECT_EQ(calls[3], "android.content.res.Resources.getConfiguration()");
    EXPECT_EQ(calls[4], "android.content.res.Configuration.smallestScreenWidthDp");
}

TEST_F(AndroidTest, PackageInfoGivesTheVersionCodeAndAnUnknownPackageFails) {
    Device::MutableProfile().appVersionCode = 417;
    JavaObject activity = Activity();
    JavaObject pm = activity.Call<JavaObject>("getPackageManager");
    const std::string name = activity.Call<std::string>("getPackageName");
    EXPECT_EQ(name, Platform::Android::kPackageName);
    // The last argument selects the Java overload by its C++ type, so the plain 0 passed here
    // means a Java int; the final check of this test passes a long instead.
    JavaObject info = pm.Call<JavaObject>("getPackageInfo", name, 0);
    EXPECT_EQ(info.Get<int>("versionCode"), 417);
    EXPECT_EQ(info.Get<std::string>("versionName"), Device::Profile().appVersionName);
    try {
        pm.Call<JavaObject>("getPackageInfo", std::string("com.other.app"), 0);
        ADD_FAILURE();
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaType(), N::kNameNotFound);
        // The text is built as type, message, then the place of the call in brackets; here the
        // message is the package name that was not found.
        EXPECT_STREQ(e.what(),
                     "android.content.pm.PackageManager$NameNotFoundException: com.other.app "
                     "(at android.content.pm.PackageManager.getPackageInfo)");
    }
    EXPECT_THROW(pm.Call<JavaObject>("getPackageInfo", name, 0LL), JavaException);  // flags are an int
}

TEST_F(AndroidTest, VibratorServiceAnswersHasVibratorFromTheProfile) {
    for (bool has : {true, false}) {
        // The service object exists in both cases; only its answer to hasVibrator changes.
        Device::MutableProfile().hasVibrator = has;
        const auto service = JavaClass(N::kContext).GetStatic<std::string>("VIBRATOR_SERVICE");
        EXPECT_EQ(service, "vibrator");
        JavaObject context = Activity().Call<JavaObject>("getApplicationContext");
        EXPECT_EQ(context.ClassName(), N::kApplication);
        JavaObject vibrator = context.Call<JavaObject>("getSystemService", service);
        EXPECT_EQ(vibrator.Call<bool>("hasVibrator"), has);
        // Asking through the activity and through the application context must give the same
        // vibrator.
        EXPECT_TRUE(vibrator.SameObject(Activity().Call<JavaObject>("getSystemService", "vibrator")));
    }
    // A service that is not provided comes back as a null object, not as an exception, so callers
    // have to test `IsNull`.
    EXPECT_TRUE(Activity().Call<JavaObject>("getSystemService", "location").IsNull());
}

TEST_F(AndroidTest, VibrationsThroughEffectsFromApi26AndDirectlyBelow) {
    JavaObject vibrator = Activity().Call<JavaObject>("getSystemService", "vibrator");
    {
        JavaClass effect(N::kVibrationEffect);
        EXPECT_EQ(effect.GetStatic<int>("DEFAULT_AMPLITUDE"), -1);
        // The length is written as 45LL because the method takes a Java long, while the amplitude
        // is an int; -1 is the default amplitude just checked.
        vibrator.Call("vibrate", effect.CallStatic<JavaObject>("createOneShot", 45LL, -1));
        // Timings alternate between off and on, starting with off: wait 0 ms, buzz 50, pause 50,
        // buzz 50. The -1 means no repeat.
        vibrator.Call("vibrate", effect.CallStatic<JavaObject>("createWaveform", std::vector<long long>{0, 50, 50, 50}, -1));
    }
    // 25 is the last level without VibrationEffect, so even looking up the class must now throw.
    SetApiLevel(25);
    EXPECT_THROW(JavaClass{N::kVibrationEffect}, JavaException);
    // The vibrator obtained before the level changed still works, and takes a length or a pattern
    // directly without an effect object.
    vibrator.Call("vibrate", 200LL);
    vibrator.Call("vibrate", std::vector<long long>{0, 50, 50, 50}, -1);
    vibrator.Call("cancel");
    // The log keeps call order and tells the two routes apart: entries made through an effect
    // start with "effect", direct ones with "vibrate" or "pattern".
    EXPECT_EQ(AndroidRuntime::VibratorLog(),
              (std::vector<std::string>{"effect oneShot 45 ms amplitude -1", "effect waveform [0, 50, 50, 50] repeat -1",
                                        "vibrate 200 ms", "pattern [0, 50, 50, 50] repeat -1", "cancel"}));
    // The structured request at index 0 belongs to the first call, the 45 ms one-shot.
    EXPECT_EQ(AndroidRuntime::VibratorRequests()[0].milliseconds, 45);
    EXPECT_TRUE(AndroidRuntime::VibratorRequests()[0].effect);
    AndroidRuntime::ClearVibratorLog();
    EXPECT_TRUE(AndroidRuntime::VibratorLog().empty());
}

TEST_F(AndroidTest, InvalidVibrationsAreJavaExceptions) {
    JavaObject vibrator = Activity().Call<JavaObject>("getSystemService", "vibrator");
    JavaClass effect(N::kVibrationEffect);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* javaType;
    };
    // Effects are refused when they are created, direct vibrations when vibrate is called. An int
    // length is not widened to long, so 45 finds no method where 45LL would. A two-entry pattern
    // has indices 0 and 1, which makes a repeat of 2 the first one out of range. The same mistake
    // has a different Java type on each route: illegal argument for an effect, array index for a
    // direct pattern.
    const std::vector<Case> cases = {
        {"int length", [&] { vibrator.Call("vibrate", 45); }, "java.lang.NoSuchMethodError"},
        {"int length of an effect", [&] { effect.CallStatic<JavaObject>("createOneShot", 45, -1); },
         "java.lang.NoSuchMethodError"},
        {"zero length", [&] { effect.CallStatic<JavaObject>("createOneShot", 0LL, -1); }, "java.lang.IllegalArgumentException"},
        {"amplitude 0", [&] { effect.CallStatic<JavaObject>("createOneShot", 10LL, 0); }, "java.lang.IllegalArgumentException"},
        {"repeat past the pattern",
         [&] { effect.CallStatic<JavaObject>("createWaveform", std::vector<long long>{0, 50}, 2); },
         "java.lang.IllegalArgumentException"},
        {"all-zero pattern", [&] { effect.CallStatic<JavaObject>("createWaveform", std::vector<long long>{0, 0}, -1); },
         "java.lang.IllegalArgumentException"},
        {"direct repeat past the pattern", [&] { vibrator.Call("vibrate", std::vector<long long>{0, 50}, 5); },
         "java.lang.ArrayIndexOutOfBoundsException"},
        {"null effect", [&] { vibrator.Call("vibrate", JavaObject()); }, "java.lang.NullPointerException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the call returns normally, which is itself the failure.
            ADD_FAILURE() << "accepted";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.JavaType(), c.javaType);
        }
    }
    // Refused calls must leave no trace: nothing may be logged before the arguments have been
    // checked.
    EXPECT_TRUE(AndroidRuntime::VibratorLog().empty());
}

TEST_F(AndroidTest, AdvertisingIdComesFromTheProfileUnlessPlayServicesAreMissing) {
    JavaObject activity = Activity();
    JavaClass client(N::kAdvertisingIdClient);
    JavaObject info = client.CallStatic<JavaObject>("getAdvertisingIdInfo", activity);
    EXPECT_EQ(info.Call<std::string>("getId"), Device::Profile().advertisingId);
    EXPECT_FALSE(info.Call<bool>("isLimitAdTrackingEnabled"));

    AndroidRuntime::Switches().limitAdTracking = true;
    // The info is requested again because the switch was changed after the first one was made. It
    // also shows that the application context is accepted in place of the activity.
    info = client.CallStatic<JavaObject>("getAdvertisingIdInfo", activity.Call<JavaObject>("getApplicationContext"));
    EXPECT_EQ(info.Call<std::string>("getId"), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(info.Call<bool>("isLimitAdTrackingEnabled"));

    AndroidRuntime::Switches().playServicesAvailable = false;
    try {
        client.CallStatic<JavaObject>("getAdvertisingIdInfo", activity);
        ADD_FAILURE();
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaType(), N::kPlayServicesNotAvailable);
        // `Member` gives the bare method name, without the class that appears in the full message.
        EXPECT_EQ(e.Member(), "getAdvertisingIdInfo");
    }
    EXPECT_THROW(client.CallStatic<JavaObject>("getAdvertisingIdInfo", nullptr), JavaException);
}

TEST_F(AndroidTest, ThreadedAppSetListenerRunsOnTheJavaThreadOfALaterFrame) {
    // Differs from the listener's initial 0, so reading 2 later proves that the value was
    // delivered.
    Device::MutableProfile().appSetScope = 2;
    auto listener = std::make_shared<AppSetListener>();
    {
        // The wrappers for activity, class and task all end with this block while the task is
        // still pending; it must complete and reach its listener without them.
        JavaObject activity = Activity();
        JavaClass appSet(N::kAppSet);
        JavaObject task = appSet.CallStatic<JavaObject>("getClient", activity).Call<JavaObject>("getAppSetIdInfo");
        task.Call("addOnSuccessListener", listener);
        EXPECT_FALSE(task.Call<bool>("isComplete"));
    }
    EXPECT_EQ(Bridge::OpenHandles(), 0u);
    EXPECT_EQ(listener->calls, 0);  // never inline
    Frames(1);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(listener->onMain);
    EXPECT_EQ(listener->scope, 2);
    EXPECT_EQ(listener->delivered, Device::Profile().appSetId);  // posted before the same frame's drain
    // Further frames must not call the listener again: a task reports once.
    Frames(2);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(AndroidTest, ThreadedAppSetTaskHonoursLatencyAndLateListeners) {
    // At 60 frames a second 0.1 s is six frames: after five, about 0.083 s, the task is still
    // open, and the sixth completes it.
    AndroidRuntime::Switches().appSetLatencySeconds = 0.1;
    auto early = std::make_shared<AppSetListener>();
    auto late = std::make_shared<AppSetListener>();
    JavaObject task = JavaClass(N::kAppSet).CallStatic<JavaObject>("getClient", Activity()).Call<JavaObject>("getAppSetIdInfo");
    task.Call<JavaObject>("addOnSuccessListener", early);
    Frames(5);  // 5/60 s
    EXPECT_EQ(early->calls, 0);
    Frames(1);  // 0.1 s
    EXPECT_EQ(early->calls, 1);
    EXPECT_TRUE(task.Call<bool>("isSuccessful"));
    EXPECT_EQ(task.Call<JavaObject>("getResult").Call<std::string>("getId"), Device::Profile().appSetId);
    task.Call<JavaObject>("addOnSuccessListener", late);  // after completion: still called, on the Java thread
    EXPECT_EQ(late->calls, 0);
    Frames(1);
    EXPECT_EQ(late->calls, 1);
    EXPECT_FALSE(late->onMain);
    // Completing the late listener must not run the early one a second time.
    EXPECT_EQ(early->calls, 1);
}

TEST_F(AndroidTest, ThreadedFailedAppSetTaskCallsOnlyFailureListeners) {
    struct Case {
        const char* name;
        bool taskFails;
        bool playServices;
    };
    // Two different causes, a task that fails and absent Play services, must look the same to the
    // caller: status 17 with the same message.
    for (const Case c : {Case{"task fails", true, true}, Case{"no play services", false, false}}) {
        SCOPED_TRACE(c.name);
        // Both switches are set before the task is created, and each pass creates a new task, so
        // no result carries over from the previous case.
        AndroidRuntime::Switches().appSetTaskFails = c.taskFails;
        AndroidRuntime::Switches().playServicesAvailable = c.playServices;
        auto success = std::make_shared<AppSetListener>();
        auto failure = std::make_shared<FailureListener>();
        JavaObject task =
            JavaClass(N::kAppSet).CallStatic<JavaObject>("getClient", Activity()).Call<JavaObject>("getAppSetIdInfo");
        // Adding a listener returns a task object, which allows the chain; both listeners watch
        // the same outcome and only one kind may fire.
        task.Call<JavaObject>("addOnSuccessListener", success).Call<JavaObject>("addOnFailureListener", failure);
        Frames(2);
        EXPECT_EQ(success->calls, 0);
        EXPECT_EQ(failure->status, 17);
        EXPECT_EQ(failure->message, "17: API: AppSet.API is not available on this device");
        EXPECT_FALSE(task.Call<bool>("isSuccessful"));
        // Reading the result of a failed task throws instead of giving null, so `isSuccessful` has
        // to be asked first.
        EXPECT_THROW(task.Call<JavaObject>("getResult"), JavaException);
    }
    // Back to defaults, because the last pass left Play services switched off and the null-result
    // case needs a task that succeeds.
    AndroidRuntime::Switches() = {};
    AndroidRuntime::Switches().appSetResultIsNull = true;
    auto listener = std::make_shared<AppSetListener>();
    JavaClass(N::kAppSet).CallStatic<JavaObject>("getClient", Activity()).Call<JavaObject>("getAppSetIdInfo").Call(
        "addOnSuccessListener", listener);
    Frames(1);
    EXPECT_EQ(listener->calls, 1);  // called with a null info
    // Still empty because the listener returns on a null info before it posts anything.
    EXPECT_EQ(listener->delivered, "");
}

TEST_F(AndroidTest, InjectedFaultsAndOtherPlatformsFailTheAndroidCalls) {
    // The fault is set on the context class but the call goes to the activity, so it also applies
    // to classes derived from it. The message names the class of the object actually called.
    Bridge::InjectFault(N::kContext, "getResources", "java.lang.RuntimeException", "resources gone");
    try {
        Activity().Call<JavaObject>("getResources");
        ADD_FAILURE();
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.RuntimeException: resources gone (at engine.android.PlayerActivity.getResources)");
    }
    // Off Android the very first step fails, and with `BridgeUnavailable` rather than
    // `JavaException`, so callers can tell a missing platform from a failing Java call.
    for (const char* platform : {"Editor", "Linux"}) {
        Device::MutableProfile().platform = platform;
        EXPECT_THROW(Activity(), BridgeUnavailable);
    }
}

}  // namespace
