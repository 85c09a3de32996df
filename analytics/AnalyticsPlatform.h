#pragma once
// Registries of the service adapters and the gates that hold work until a service is ready:
// the platform adapters (TryCall once a back end has started, TryGetInstanceId), the analytics
// adapter with its one-shot prepare gate, and the messaging adapter. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsPlatformTypes.h"
#include "engine/task/Task.h"

namespace Vankit::AnalyticsPlatform {

class IAnalyticsPlatformAdapter {
public:
    virtual ~IAnalyticsPlatformAdapter() = default;
    virtual EAnalyticsPlatform AnalyticsPlatform() const = 0;
    virtual bool HasInstance() const = 0;
    virtual void TryCall(std::function<void(bool)> onInitSuccess) = 0;
    virtual void TryGetInstanceId(std::function<void(const std::string&)> onGetInstanceId) = 0;
    virtual void Dispose() = 0;
};

class IAnalyticsAdapter {
public:
    virtual ~IAnalyticsAdapter() = default;
    virtual EAnalyticsPlatform AnalyticsPlatform() const = 0;
    virtual void PrepareForInit() = 0;
    virtual Engine::Task<std::string> GetInstanceId() = 0;
    virtual void Dispose() = 0;
};

class IMessagingAdapter {
public:
    virtual ~IMessagingAdapter() = default;
    virtual EAnalyticsPlatform AnalyticsPlatform() const = 0;
    virtual const std::string& Token() const = 0;
    virtual void RequestPermission() = 0;
    virtual void Dispose() = 0;
};

class AnalyticsPlatformInstance {
public:
    static void Register(std::shared_ptr<IAnalyticsPlatformAdapter> adapter);
    static bool HasInstance(EAnalyticsPlatform platform);
    static IAnalyticsPlatformAdapter* GetInstance(EAnalyticsPlatform platform);
    // Calls back once per adapter, with its platform, whenever that adapter reports (success or
    // not); with no adapter at once with Dummy.
    static void TryCall(std::function<void(EAnalyticsPlatform)> onInitSuccess);
    // The installation id of each platform; with no adapter at once ("", Dummy).
    static void TryGetInstanceId(std::function<void(const std::string&, EAnalyticsPlatform)> callback);
    static std::size_t Count();
    static void Dispose();
};

class AnalyticsInstance {
public:
    static void RegisterAdapter(std::shared_ptr<IAnalyticsAdapter> adapter);
    // Runs the action when the gate opens, or at once once it is open.
    static void TryCall(std::function<void()> onPrepareForInit);
    // Opens the gate (once per process): the adapter's PrepareForInit, then the queued actions.
    static void PrepareForInit();
    static bool Prepared();
    // The adapter's instance id ("" without an adapter); its fault passes on.
    static Engine::Task<std::string> GetInstanceId();
    static void Dispose();
};

class MessagingInstance {
public:
    // Start hook (before the first scene): RequestPermission once the remote fetch has ended.
    static void Initialize();
    static void StartInit();
    static void RegisterAdapter(std::shared_ptr<IMessagingAdapter> adapter);
    static IMessagingAdapter* Adapter();
    static void RequestPermission();
    static void Dispose();
};

}  // namespace Vankit::AnalyticsPlatform
