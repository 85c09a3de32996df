#include "platform/android/VibratorClasses.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/JavaException.h"
#include "engine/bridge/JavaInstance.h"
#include "engine/device/DeviceProfile.h"
#include "platform/android/AndroidRuntime.h"
#include "platform/android/JavaClasses.h"

namespace Platform::Android {

namespace {
using Engine::JavaArgs;
using Engine::JavaClassDef;
using Engine::JavaException;
using Engine::JavaInstance;
using Engine::JavaType;
namespace N = ClassNames;

constexpr int kDefaultAmplitude = -1;
constexpr const char* kIllegalArgument = "java.lang.IllegalArgumentException";

std::string List(const std::vector<long long>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}

// The checks a device makes when an effect is created.
void CheckOneShot(long long ms, int amplitude) {
    if (ms <= 0) throw JavaException(kIllegalArgument, "duration must be positive (duration=" + std::to_string(ms) + ")");
    if (amplitude != kDefaultAmplitude && (amplitude < 1 || amplitude > 255))
        throw JavaException(kIllegalArgument,
                            "amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive (amplitude=" +
                                std::to_string(amplitude) + ")");
}

void CheckWaveform(const std::vector<long long>& timings, int repeat) {
    if (repeat < -1 || repeat >= static_cast<int>(timings.size()))
        throw JavaException(kIllegalArgument,
                            "repeat index must be within the bounds of the timings array (timings.length=" +
                                std::to_string(timings.size()) + ", index=" + std::to_string(repeat) + ")");
    bool anyPositive = false;
    for (long long t : timings) {
        if (t < 0) throw JavaException(kIllegalArgument, "timings must all be >= 0 (timings=" + List(timings) + ")");
        anyPositive = anyPositive || t > 0;
    }
    if (!anyPositive)
        throw JavaException(kIllegalArgument, "at least one timing must be non-zero (timings=" + List(timings) + ")");
}

class EffectObject : public JavaInstance {
public:
    explicit EffectObject(VibratorRequest r) : JavaInstance(N::kVibrationEffect), request(std::move(r)) {}
    VibratorRequest request;
};

class VibratorObject : public JavaInstance {
public:
    VibratorObject() : JavaInstance(N::kVibrator) {}
};

}  // namespace

Engine::JavaRef NewVibrator() { return std::make_shared<VibratorObject>(); }

void RegisterVibratorClasses(Engine::JavaClassRegistry& registry) {
    JavaClassDef vibrator(N::kVibrator);
    vibrator
        .Method<VibratorObject>("hasVibrator", {}, JavaType::Boolean(),
                                [](VibratorObject&, const JavaArgs&) { return Engine::Device::Profile().hasVibrator; })
        .Method<VibratorObject>("vibrate", {JavaType::Long()}, JavaType::Void(),
                                [](VibratorObject&, const JavaArgs& a) {
                                    CheckOneShot(a[0].AsLong(), kDefaultAmplitude);
                                    VibratorRequest r;
                                    r.milliseconds = a[0].AsLong();
                                    AndroidRuntime::RecordVibration(r);
                                })
        .Method<VibratorObject>("vibrate", {JavaType::LongArray(), JavaType::Int()}, JavaType::Void(),
                                [](VibratorObject&, const JavaArgs& a) {
                                    const auto& pattern = a[0].AsLongArray();
                                    const int repeat = a[1].AsInt();
                                    if (repeat < -1 || repeat >= static_cast<int>(pattern.size()))
                                        throw JavaException("java.lang.ArrayIndexOutOfBoundsException",
                                                            "repeat " + std::to_string(repeat) + " of " +
                                                                std::to_string(pattern.size()) + " timings");
                                    VibratorRequest r;
                                    r.kind = VibratorRequest::Kind::Pattern;
                                    r.pattern = pattern;
                                    r.repeat = repeat;
                                    AndroidRuntime::RecordVibration(r);
                                })
        .Method<VibratorObject>("vibrate", {JavaType::Object(N::kVibrationEffect)}, JavaType::Void(),
                                [](VibratorObject&, const JavaArgs& a) {
                                    auto* effect = dynamic_cast<EffectObject*>(a[0].AsObject().get());
                                    if (!effect)
                                        throw JavaException("java.lang.NullPointerException", "effect is null");
                                    AndroidRuntime::RecordVibration(effect->request);
                                })
        .Method<VibratorObject>("cancel", {}, JavaType::Void(), [](VibratorObject&, const JavaArgs&) {
            VibratorRequest r;
            r.kind = VibratorRequest::Kind::Cancel;
            AndroidRuntime::RecordVibration(r);
        });
    registry.Register(std::move(vibrator));

    JavaClassDef effect(N::kVibrationEffect);
    effect.Since(26)
        .StaticField("DEFAULT_AMPLITUDE", JavaType::Int(), [] { return kDefaultAmplitude; })
        .StaticMethod("createOneShot", {JavaType::Long(), JavaType::Int()}, JavaType::Object(N::kVibrationEffect),
                      [](const JavaArgs& a) {
                          CheckOneShot(a[0].AsLong(), a[1].AsInt());
                          VibratorRequest r;
                          r.effect = true;
                          r.milliseconds = a[0].AsLong();
                          r.amplitude = a[1].AsInt();
                          return std::make_shared<EffectObject>(r);
                      })
        .StaticMethod("createWaveform", {JavaType::LongArray(), JavaType::Int()}, JavaType::Object(N::kVibrationEffect),
                      [](const JavaArgs& a) {
                          CheckWaveform(a[0].AsLongArray(), a[1].AsInt());
                          VibratorRequest r;
                          r.kind = VibratorRequest::Kind::Pattern;
                          r.effect = true;
                          r.pattern = a[0].AsLongArray();
                          r.repeat = a[1].AsInt();
                          return std::make_shared<EffectObject>(r);
                      });
    registry.Register(std::move(effect));
}

}  // namespace Platform::Android
