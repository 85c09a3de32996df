/*
 * Describes the Android context classes to the bridge and defines the C++ objects behind them.
 * Calls start at a context object, whose methods return the shared objects kept by AndroidRuntime;
 * the resources and package manager then build a new configuration or package info from the device
 * profile on each call. The New functions only construct objects, and AndroidRuntime caches what
 * they return, so code that wants the shared instance should ask there.
 */
#include "platform/android/ContextClasses.h"

#include <memory>
#include <string>

#include "engine/bridge/JavaInstance.h"
#include "engine/device/DeviceProfile.h"
#include "platform/android/AndroidRuntime.h"
#include "platform/android/JavaClasses.h"

namespace Platform::Android {

namespace {
using Engine::JavaArgs;
using Engine::JavaClassDef;
using Engine::JavaInstance;
using Engine::JavaRef;
using Engine::JavaType;
namespace N = ClassNames;

constexpr const char* kVibratorService = "vibrator";

// The activity and the application context: both answer the Context methods.
class ContextObject : public JavaInstance {
public:
    using JavaInstance::JavaInstance;
};

class ResourcesObject : public JavaInstance {
public:
    ResourcesObject() : JavaInstance(N::kResources) {}
};

// A snapshot of the device configuration when getConfiguration was called.
class ConfigurationObject : public JavaInstance {
public:
    ConfigurationObject() : JavaInstance(N::kConfiguration) {}
    // Copied when the object is made. A later profile change shows only in the object from the
    // next getConfiguration call.
    int smallestScreenWidthDp = Engine::Device::Profile().smallestScreenWidthDp;
};

class PackageManagerObject : public JavaInstance {
public:
    PackageManagerObject() : JavaInstance(N::kPackageManager) {}
};

// Owns copies of its values, so an info object already handed out keeps them when the profile or
// the package name switch changes.
class PackageInfoObject : public JavaInstance {
public:
    PackageInfoObject(std::string package, std::string version, int code)
        : JavaInstance(N::kPackageInfo), packageName(std::move(package)), versionName(std::move(version)),
          versionCode(code) {}
    std::string packageName;
    std::string versionName;
    int versionCode;
};

}  // namespace

// The activity and the application share one C++ type and differ only in Java class name, which is
// why the methods bound to ContextObject below serve both.
Engine::JavaRef NewActivity() { return std::make_shared<ContextObject>(N::kPlayerActivity); }
Engine::JavaRef NewApplication() { return std::make_shared<ContextObject>(N::kApplication); }
Engine::JavaRef NewResources() { return std::make_shared<ResourcesObject>(); }
Engine::JavaRef NewPackageManager() { return std::make_shared<PackageManagerObject>(); }

void RegisterContextClasses(Engine::JavaClassRegistry& registry) {
    JavaClassDef context(N::kContext);
    // These members are defined once, on Context; the activity and application classes get them
    // through Extends. The field and getSystemService use the same constant, so the value a caller
    // reads from VIBRATOR_SERVICE is the one that matches. The lambdas look up the runtime on each
    // call and capture nothing, so a changed package name or an object remade after a reset is
    // seen by the next call.
    context.StaticField("VIBRATOR_SERVICE", JavaType::String(), [] { return std::string(kVibratorService); })
        .Method<ContextObject>("getSystemService", {JavaType::String()}, JavaType::Object(),
                               [](ContextObject&, const JavaArgs& a) -> JavaRef {
                                   // Unknown services are null, as on a device.
                                   return a[0].AsString() == kVibratorService ? AndroidRuntime::VibratorService()
                                                                               : nullptr;
                               })
        .Method<ContextObject>("getApplicationContext", {}, JavaType::Object(N::kContext),
                               [](ContextObject&, const JavaArgs&) { return AndroidRuntime::Application(); })
        .Method<ContextObject>("getPackageName", {}, JavaType::String(),
                               [](ContextObject&, const JavaArgs&) { return AndroidRuntime::Switches().packageName; })
        .Method<ContextObject>("getPackageManager", {}, JavaType::Object(N::kPackageManager),
                               [](ContextObject&, const JavaArgs&) { return AndroidRuntime::PackageManager(); })
        .Method<ContextObject>("getResources", {}, JavaType::Object(N::kResources),
                               [](ContextObject&, const JavaArgs&) { return AndroidRuntime::Resources(); });
    // The definition is moved away here, so members have to be added before this line.
    registry.Register(std::move(context));
    // Each parent is registered before the classes that extend it: Context, then Activity, then
    // PlayerActivity.
    registry.Register(JavaClassDef(N::kActivity).Extends(N::kContext));
    registry.Register(JavaClassDef(N::kPlayerActivity).Extends(N::kActivity));
    registry.Register(JavaClassDef(N::kApplication).Extends(N::kContext));

    JavaClassDef resources(N::kResources);
    resources.Method<ResourcesObject>("getConfiguration", {}, JavaType::Object(N::kConfiguration),
                                      [](ResourcesObject&, const JavaArgs&) {
                                          // A new object per call, unlike the resources object
                                          // itself, which is shared.
                                          return std::make_shared<ConfigurationObject>();
                                      });
    registry.Register(std::move(resources));

    JavaClassDef configuration(N::kConfiguration);
    configuration.Field<ConfigurationObject>("smallestScreenWidthDp", JavaType::Int(),
                                             [](ConfigurationObject& c) { return c.smallestScreenWidthDp; });
    registry.Register(std::move(configuration));

    JavaClassDef packageManager(N::kPackageManager);
    packageManager.Method<PackageManagerObject>(
        "getPackageInfo", {JavaType::String(), JavaType::Int()}, JavaType::Object(N::kPackageInfo),
        [](PackageManagerObject&, const JavaArgs& a) {
            const std::string& name = a[0].AsString();
            // Only the app's own package is known, under the name the switch holds at the time of
            // the call. If the switch says "com.example.one", asking for "com.example.two" throws
            // the name-not-found exception with "com.example.two" as its message. The second
            // argument, an int, is accepted for the signature but not read.
            if (name != AndroidRuntime::Switches().packageName) throw Engine::JavaException(N::kNameNotFound, name);
            const auto& p = Engine::Device::Profile();
            // The name comes from the request, already matched to the switch, while both version
            // values come from the device profile.
            return std::make_shared<PackageInfoObject>(name, p.appVersionName, p.appVersionCode);
        });
    registry.Register(std::move(packageManager));

    JavaClassDef packageInfo(N::kPackageInfo);
    // The getters read the info object and not the profile, so the three fields stay consistent
    // with each other.
    packageInfo.Field<PackageInfoObject>("versionCode", JavaType::Int(), [](PackageInfoObject& p) { return p.versionCode; })
        .Field<PackageInfoObject>("versionName", JavaType::String(), [](PackageInfoObject& p) { return p.versionName; })
        .Field<PackageInfoObject>("packageName", JavaType::String(), [](PackageInfoObject& p) { return p.packageName; });
    registry.Register(std::move(packageInfo));
}

}  // namespace Platform::Android
