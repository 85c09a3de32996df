/*
 * Keeps the process-wide registry of analytics adapters and passes calls on to them. Any number of
 * platform adapters can be registered and are called in turn, while the analytics and messaging
 * slots hold one adapter each and the first registration wins. Actions given to
 * AnalyticsInstance::TryCall wait until PrepareForInit has run, and later ones run at once. The
 * three groups share one State object, which has no lock of its own.
 */
#include "analytics/AnalyticsPlatform.h"

#include <algorithm>

#include "analytics/RemoteConfig.h"
#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/task/TaskState.h"

namespace Vankit::AnalyticsPlatform {

using Logger::VLogger;

namespace {
// Owns the adapters through shared pointers; the raw pointers returned by GetInstance and Adapter
// last only as long as an owner does.
struct State {
    std::vector<std::shared_ptr<IAnalyticsPlatformAdapter>> platforms;
    std::shared_ptr<IAnalyticsAdapter> analytics;
    std::vector<std::function<void()>> prepareCallbacks;
    bool prepared = false;
    std::shared_ptr<IMessagingAdapter> messaging;
};

State& S() {
    // The object is allocated once and never deleted, so it stays usable while other statics are
    // destroyed. A process-state reset assigns a fresh State to the same address, so references
    // from S() stay valid but see empty contents.
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Vankit.AnalyticsPlatform", [st] { *st = State{}; });
        return st;
    }();
    return *s;
}

// Logs an exception instead of passing it on, so one failing prepare action doesn't stop those
// after it.
void Guarded(const std::function<void()>& fn, const char* what) {
    try {
        fn();
    } catch (...) {
        VLogger::LogError(std::string("[Vankit] ") + what + " failed: " +
                              Engine::Log::Describe(std::current_exception()),
                          kChannel);
    }
}
}  // namespace

// ---- platforms ----

void AnalyticsPlatformInstance::Register(std::shared_ptr<IAnalyticsPlatformAdapter> adapter) {
    if (!adapter) return;
    auto& list = S().platforms;
    // Compares pointers, not platforms: the same object is refused twice, but two adapters for one
    // platform are both accepted.
    if (std::find(list.begin(), list.end(), adapter) != list.end()) {
        VLogger::LogError("AnalyticsPlatform adapter already registered", kChannel);
        return;
    }
    VLogger::LogInfo("[Vankit] RegisterAnalyticsPlatformAdapter " + Engine::EnumToString(adapter->AnalyticsPlatform()),
                     kChannel);
    list.push_back(std::move(adapter));
}

bool AnalyticsPlatformInstance::HasInstance(EAnalyticsPlatform platform) { return GetInstance(platform) != nullptr; }

IAnalyticsPlatformAdapter* AnalyticsPlatformInstance::GetInstance(EAnalyticsPlatform platform) {
    // The first registered match wins when several adapters share a platform.
    for (const auto& a : S().platforms)
        if (a->AnalyticsPlatform() == platform) return a.get();
    return nullptr;
}

void AnalyticsPlatformInstance::TryCall(std::function<void(EAnalyticsPlatform)> onInitSuccess) {
    // A copy: an adapter answering at once may register another one.
    const auto list = S().platforms;
    if (list.empty()) {
        VLogger::LogWarning("[Vankit] No analytics platform adapter registered", kChannel);
        // With no adapter the callback still gets an answer, marked Dummy, so a caller isn't left
        // waiting.
        if (onInitSuccess) onInitSuccess(EAnalyticsPlatform::Dummy);
        return;
    }
    for (const auto& a : list) {
        const EAnalyticsPlatform platform = a->AnalyticsPlatform();
        VLogger::LogInfo("TryCall: " + Engine::EnumToString(platform), kChannel);
        // The callback and platform are captured by value because an adapter may answer after this
        // function has returned. With two adapters the callback can run twice, once for each
        // platform.
        a->TryCall([onInitSuccess, platform](bool) {
            if (onInitSuccess) onInitSuccess(platform);
        });
    }
}

void AnalyticsPlatformInstance::TryGetInstanceId(std::function<void(const std::string&, EAnalyticsPlatform)> callback) {
    // Copied for the same reason as in TryCall; the copied pointers also keep the adapters alive
    // during the loop.
    const auto list = S().platforms;
    if (list.empty()) {
        VLogger::LogWarning("[Vankit] No analytics platform adapter registered", kChannel);
        if (callback) callback("", EAnalyticsPlatform::Dummy);
        return;
    }
    for (const auto& a : list) {
        const EAnalyticsPlatform platform = a->AnalyticsPlatform();
        VLogger::LogInfo("TryGetInstanceId: " + Engine::EnumToString(platform), kChannel);
        a->TryGetInstanceId([callback, platform](const std::string& id) {
            if (callback) callback(id, platform);
        });
    }
}

std::size_t AnalyticsPlatformInstance::Count() { return S().platforms.size(); }

void AnalyticsPlatformInstance::Dispose() {
    // The list is emptied before any adapter is disposed, so an adapter that calls back into the
    // registry finds none of the old entries.
    auto list = std::move(S().platforms);
    S().platforms.clear();
    for (auto& a : list) a->Dispose();
}

// ---- analytics ----

void AnalyticsInstance::RegisterAdapter(std::shared_ptr<IAnalyticsAdapter> adapter) {
    if (!adapter) return;
    auto& s = S();
    if (s.analytics) {
        Engine::Log::Error("Analytics adapter already registered");
        return;
    }
    VLogger::LogInfo("[Vankit] RegisterAnalyticsAdapter " + Engine::EnumToString(adapter->AnalyticsPlatform()), kChannel);
    s.analytics = std::move(adapter);
}

void AnalyticsInstance::TryCall(std::function<void()> onPrepareForInit) {
    if (!onPrepareForInit) return;
    auto& s = S();
    // After preparation there is nothing to wait for, so the action runs inside this call.
    if (s.prepared) {
        Guarded(onPrepareForInit, "Analytics prepare action");
        return;
    }
    s.prepareCallbacks.push_back(std::move(onPrepareForInit));
}

void AnalyticsInstance::PrepareForInit() {
    auto& s = S();
    if (s.analytics) s.analytics->PrepareForInit();
    // Set before the queue runs, so an action that calls TryCall again is run at once and not
    // added to a queue already taken.
    s.prepared = true;
    // Moving the queue out keeps the loop clear of changes to it, and a second PrepareForInit
    // won't repeat these actions.
    auto local = std::move(s.prepareCallbacks);
    s.prepareCallbacks.clear();
    for (auto& fn : local) Guarded(fn, "Analytics prepare action");
}

bool AnalyticsInstance::Prepared() { return S().prepared; }

Engine::Task<std::string> AnalyticsInstance::GetInstanceId() {
    auto& s = S();
    // Without an adapter the caller gets a finished task with an empty id, so awaiting it doesn't
    // hang.
    if (!s.analytics) return Engine::Task<std::string>::FromResult("");
    return s.analytics->GetInstanceId();
}

// Frees the slot for a new adapter but leaves `prepared` and the queued actions as they are.
void AnalyticsInstance::Dispose() {
    auto& s = S();
    if (s.analytics) s.analytics->Dispose();
    s.analytics.reset();
}

// ---- messaging ----

void MessagingInstance::Initialize() { StartInit(); }

// The permission request waits for the remote configuration's callback. The adapter is looked up
// only then, so one registered after this call still receives the request.
void MessagingInstance::StartInit() { RemoteConfigInstance::TryCall([] { RequestPermission(); }); }

void MessagingInstance::RegisterAdapter(std::shared_ptr<IMessagingAdapter> adapter) {
    if (!adapter) return;
    auto& s = S();
    if (s.messaging) {
        Engine::Log::Error("Messaging adapter already registered");
        return;
    }
    VLogger::LogInfo("[Vankit] RegisterMessagingAdapter " + Engine::EnumToString(adapter->AnalyticsPlatform()), "Messaging");
    s.messaging = std::move(adapter);
}

IMessagingAdapter* MessagingInstance::Adapter() { return S().messaging.get(); }

void MessagingInstance::RequestPermission() {
    // Does nothing when no messaging adapter is registered.
    if (auto* a = S().messaging.get()) a->RequestPermission();
}

void MessagingInstance::Dispose() {
    auto& s = S();
    if (s.messaging) s.messaging->Dispose();
    s.messaging.reset();
}

}  // namespace Vankit::AnalyticsPlatform
