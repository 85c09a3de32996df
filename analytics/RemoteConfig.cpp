/*
 * Runs the remote-configuration start of the process and routes typed reads to one adapter.
 * StartInit waits for connectivity, then for the adapter's analytics platform, and the fetch
 * result comes back through OnFetched. That call releases the two queues filled by TryWait and
 * TryCall and applies the debug switch. Everything shares the State behind S(). A real adapter has
 * to be registered before anything else needs one, because AdapterOrDummy fills an empty slot with
 * the dummy and RegisterAdapter refuses to replace an adapter already in place.
 */
#include "analytics/RemoteConfig.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "analytics/AnalyticsPlatform.h"
#include "core/logger/VLogger.h"
#include "core/services/OrvikUtils.h"
#include "core/services/SDKCore.h"
#include "engine/io/Preferences.h"
#include "engine/core/Log.h"
#include "engine/object/Ref.h"
#include "engine/serial/Json.h"
#include "engine/task/TaskState.h"
#include "engine/time/Clock.h"

namespace Vankit::Remote {

std::shared_ptr<RemoteConfigBase> IfOfMadeType(const std::shared_ptr<RemoteConfigBase>& value, const RecordFactory& make) {
    if (!value) return nullptr;
    const auto probe = make ? make() : nullptr;
    if (!probe) return value;
    // typeid reports the dynamic type only through a reference to a polymorphic object, hence the
    // dereferences. The match is exact: a record derived from the made type is refused, although a
    // dynamic cast would accept it.
    const RemoteConfigBase& a = *probe;
    const RemoteConfigBase& b = *value;
    return typeid(a) == typeid(b) ? value : nullptr;
}

std::string RemoteConfigBase::LogText() const { return Engine::Serial::DumpCompact(ToJson(true)); }

void DebugConfigSDK::DeclareFields(Engine::Serial::TableBuilder<DebugConfigSDK>& t) {
    t.Field("EnableDebug", &DebugConfigSDK::EnableDebug)
        .Field("TestingIDs", &DebugConfigSDK::TestingIDs)
        .Field("EnableTestingID", &DebugConfigSDK::EnableTestingID)
        .Field("TestingDeviceIDs", &DebugConfigSDK::TestingDeviceIDs)
        .Field("ShowTestingPanel", &DebugConfigSDK::ShowTestingPanel)
        .Field("CacheExpirationDays", &DebugConfigSDK::CacheExpirationDays);
}

}  // namespace Vankit::Remote

namespace Vankit::AnalyticsPlatform {

using Logger::VLogger;

namespace {

struct Queued {
    std::function<void()> action;
    // Records that an owner was given, so RunGuarded asks the ref only for such actions; an action
    // without an owner runs regardless.
    bool bound = false;
    Engine::Ref<const Engine::Object> owner;
};

struct State {
    std::shared_ptr<IRemoteConfigAdapter> adapter;
    bool isInited = false;
    bool isFetchSuccess = false;
    bool isFetchDone = false;
    std::vector<Queued> onWaitInit;
    std::vector<Queued> onWaitFetchDone;
};

State& S() {
    // Allocated once and not deleted, so the state outlives static destruction. The process reset
    // assigns into the same object, which keeps references obtained from S() valid.
    static State* s = [] {
        auto* st = new State();
        Engine::ProcessState::Register("Vankit.RemoteConfigInstance", [st] {
            *st = State{};
            // The debug check switches the engine log; a fresh process starts with it on.
            Engine::Log::SetEnabled(true);
        });
        return st;
    }();
    return *s;
}

Queued MakeQueued(std::function<void()> action, const Engine::Object* owner) {
    Queued q;
    q.action = std::move(action);
    if (owner) {
        q.bound = true;
        q.owner = Engine::Ref<const Engine::Object>(owner);
    }
    return q;
}

// Runs one queued action unless its owner died; a failure is logged and goes no further.
void RunGuarded(Queued& q) {
    if (!q.action) return;
    // Checked when the action runs, not when it is queued, since the owner may die in between.
    if (q.bound && !q.owner.alive()) return;
    try {
        q.action();
    } catch (...) {
        VLogger::LogError("[Vankit] Remote config action failed: " + Engine::Log::Describe(std::current_exception()),
                          kChannel);
    }
}

// Takes the list first: actions queued meanwhile run at once and nothing queued is lost.
void RunAll(std::vector<Queued>& list) {
    std::vector<Queued> local;
    // Iterating the member list directly would break if an action appended to it. Callers set
    // their flag before coming here, so with A and B queued and A calling TryWait(C), the order is
    // A, C, B.
    local.swap(list);
    for (auto& q : local) RunGuarded(q);
}

IRemoteConfigAdapter& AdapterOrDummy() {
    auto& s = S();
    // The dummy stays in the slot once made, so the warning appears once until Dispose or a
    // process reset empties it.
    if (!s.adapter) {
        VLogger::LogWarning("[Vankit] RemoteConfigAdapter is Dummy", kChannel);
        s.adapter = std::make_shared<DummyRemoteConfigAdapter>();
    }
    return *s.adapter;
}

void StartInitInternal();

void OnAnalyticsPlatformInit(EAnalyticsPlatform platform) {
    auto& adapter = AdapterOrDummy();
    VLogger::LogInfo(fmt::format("OnAnalyticsPlatformInit: {} || {}", Engine::EnumToString(platform),
                                 Engine::EnumToString(adapter.AnalyticsPlatform())),
                     kChannel);
    // A call for another platform is only logged; the fetch waits for the platform the adapter
    // belongs to.
    if (platform != adapter.AnalyticsPlatform()) return;
    VLogger::LogInfo("OnAnalyticsPlatformFetching: " + Engine::EnumToString(platform), kChannel);
    // Has to precede Fetch: the dummy reports its result from inside Fetch, and without a callback
    // that result would be lost and both queues would stay closed.
    adapter.SetCallback([](bool success) { RemoteConfigInstance::OnFetched(success); });
    adapter.Fetch();
}

void StartInitInternal() {
    VLogger::LogInfo("[Vankit] StartInitInternal", kChannel);
    AnalyticsPlatformInstance::TryCall(OnAnalyticsPlatformInit);
}

// "yyyy-MM-dd-HH", exactly.
std::optional<Engine::UtcTime> ParseFetchDate(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0;
    char tail = 0;
    if (text.size() != 13 || text[4] != '-' || text[7] != '-' || text[10] != '-') return std::nullopt;
    // sscanf skips leading blanks and accepts signs, so a field such as "+3" would pass it;
    // checking each digit position first rules that out.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d-%2d%c", &y, &mo, &d, &h, &tail) != 4) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Two digits can still spell hour 99 or 30 February, so the ranges are checked here. No lower
    // bound on the hour is needed because a sign cannot get this far.
    if (!ymd.ok() || h > 23) return std::nullopt;
    return Engine::UtcTime(sys_days(ymd) + hours(h));
}

}  // namespace

// ---- dummy adapter ----

void DummyRemoteConfigAdapter::Fetch() {
    VLogger::LogInfo("[Vankit] DummyRemoteConfigAdapter Fetch", kChannel);
    // Reports failure at once, so a start without a real adapter still ends and its waiting
    // actions run.
    if (onFetched_) onFetched_(false);
}

std::shared_ptr<Remote::RemoteConfigBase> DummyRemoteConfigAdapter::Get(const std::string& key, const Remote::RecordFactory& make) {
    auto it = defaults_.find(key);
    if (it == defaults_.end()) return nullptr;
    return Remote::IfOfMadeType(it->second, make);
}

// ---- service ----

void RemoteConfigInstance::Initialize() {
    VLogger::LogInfo("[Vankit] Initialize RemoteConfig", kChannel);
    StartInit();
}

void RemoteConfigInstance::StartInit() {
    auto& s = S();
    // isFetchDone is left as it is, so after a first fetch TryCall keeps running actions at once
    // even during a restart.
    s.isInited = false;
    s.isFetchSuccess = false;
    AdapterOrDummy();
    if (Core::SDKCore::CheckInternetConnection()) {
        VLogger::LogInfo("[Vankit] Internet connection established", kChannel);
        StartInitInternal();
        return;
    }
    VLogger::LogWarning("[Vankit] No internet connection", kChannel);
    Core::SDKCore::WaitCheckInternetConnection([](bool online) {
        if (online) {
            StartInitInternal();
            return;
        }
        auto& st = S();
        // No fetch ran on this path, so only the TryWait queue is released; TryCall actions stay
        // queued until OnFetched. The flag goes up before the queue is drained so that nested
        // TryWait calls run directly.
        st.isInited = true;
        st.isFetchSuccess = false;
        RunAll(st.onWaitInit);
        CheckUpDebugger();
        VLogger::LogWarning("[Vankit] No internet connection", kChannel);
    });
}

void RemoteConfigInstance::OnFetched(bool success) {
    auto& s = S();
    VLogger::LogInfo("[Vankit] OnFetched", kChannel);
    s.isInited = true;
    RunAll(s.onWaitInit);
    // Reloads DebugConfigSDK, so it comes before SaveLastFetchDate, which stores that record's
    // CacheExpirationDays.
    CheckUpDebugger();
    if (success) {
        VLogger::LogInfo("[Vankit] Fetch Success", kChannel);
        s.isFetchSuccess = true;
        // Only a success moves the stored date; after a failure ShouldFetchNow still judges by the
        // previous one.
        SaveLastFetchDate();
    } else {
        VLogger::LogInfo("[Vankit] Fetch Failed", kChannel);
        s.isFetchSuccess = false;
    }
    // Set for success and failure alike, and before the drain, so a TryCall made by one of these
    // actions runs immediately.
    s.isFetchDone = true;
    RunAll(s.onWaitFetchDone);
}

void RemoteConfigInstance::RegisterAdapter(std::shared_ptr<IRemoteConfigAdapter> adapter) {
    if (!adapter) return;
    auto& s = S();
    if (s.adapter) {
        VLogger::LogError("RemoteConfig adapter already registered " + Engine::EnumToString(s.adapter->AnalyticsPlatform()),
                          kChannel);
        return;
    }
    VLogger::LogInfo("[Vankit] RegisterRemoteConfigAdapter " + Engine::EnumToString(adapter->AnalyticsPlatform()), kChannel);
    s.adapter = std::move(adapter);
}

// Non-owning, and null while no adapter is set: unlike the value getters, this does not install
// the dummy.
IRemoteConfigAdapter* RemoteConfigInstance::Adapter() { return S().adapter.get(); }

void RemoteConfigInstance::TryCall(std::function<void()> action, const Engine::Object* owner) {
    auto& s = S();
    // Wrapped even when it runs at once, so the owner check and the exception guard apply on both
    // paths.
    Queued q = MakeQueued(std::move(action), owner);
    if (s.isFetchDone) {
        RunGuarded(q);
        return;
    }
    if (q.action) s.onWaitFetchDone.push_back(std::move(q));
}

void RemoteConfigInstance::TryWait(std::function<void()> action, const Engine::Object* owner) {
    auto& s = S();
    Queued q = MakeQueued(std::move(action), owner);
    if (s.isInited) {
        RunGuarded(q);
        return;
    }
    if (q.action) s.onWaitInit.push_back(std::move(q));
}

void RemoteConfigInstance::Add(const std::string& key, std::shared_ptr<Remote::RemoteConfigBase> value) {
    AdapterOrDummy().Add(key, std::move(value));
}

std::shared_ptr<Remote::RemoteConfigBase> RemoteConfigInstance::Get(const std::string& key, const Remote::RecordFactory& make) {
    return AdapterOrDummy().Get(key, make);
}

std::int64_t RemoteConfigInstance::GetLong(const std::string& key) { return AdapterOrDummy().GetLong(key); }
// A key without a value reads as an empty string, so callers cannot tell the two apart.
std::string RemoteConfigInstance::GetString(const std::string& key) { return AdapterOrDummy().GetString(key).value_or(""); }
bool RemoteConfigInstance::GetBoolean(const std::string& key) { return AdapterOrDummy().GetBoolean(key); }
double RemoteConfigInstance::GetDouble(const std::string& key) { return AdapterOrDummy().GetDouble(key); }

int RemoteConfigInstance::StoredExpiryDays() {
    return std::max(0, Engine::Preferences::GetInt(TimeExpireKey, 0));
}

bool RemoteConfigInstance::ShouldFetchNow() {
    if (!Engine::Preferences::HasKey(LastFetchDateKey)) return true;
    const std::string text = Engine::Preferences::GetString(LastFetchDateKey);
    const auto last = ParseFetchDate(text);
    if (!last) {
        VLogger::LogWarning("[Vankit] Stored fetch date '" + text + "' does not read as " + DateFormat + "; fetching now",
                            kChannel);
        return true;
    }
    const auto age = Engine::EngineClock().UtcNow() - *last;
    // Fractional days, so expiry counts elapsed time and not calendar days. With an expiry of 1, a
    // fetch stored at 17:00 is 23.5 hours old at 16:30 next day, about 0.98, and not due; at 17:00
    // it is 1.0 and due. An expiry of 0 is due at once unless the stored time lies in the future.
    const double days = std::chrono::duration<double, std::ratio<86400>>(age).count();
    return days >= StoredExpiryDays();
}

void RemoteConfigInstance::SaveLastFetchDate() {
    const auto now = std::chrono::floor<std::chrono::seconds>(Engine::EngineClock().UtcNow());
    // UTC in the exact shape ParseFetchDate accepts. Minutes are dropped, so the stored time can
    // be up to an hour early.
    Engine::Preferences::SetString(LastFetchDateKey, fmt::format("{:%Y-%m-%d-%H}", now));
    // Stored beside the date so ShouldFetchNow needs no loaded record; a negative value is clamped
    // when read, not here.
    Engine::Preferences::SetInt(TimeExpireKey, Remote::DebugConfigSDK::Instance()->CacheExpirationDays);
}

void RemoteConfigInstance::CheckUpDebugger() {
    auto record = Remote::DebugConfigSDK::Instance();
    record->ForceFetch();
    // ForceFetch can put a different object into the instance slot, so the pointer is taken again;
    // the old one would show the settings from before the reload.
    record = Remote::DebugConfigSDK::Instance();
    const std::string id = Core::OrvikUtils::GetAdvertisingId();
    VLogger::LogInfo("DebugConfigSDK: " + id + " \n " + record->LogText(), kChannel);
    // Both conditions are needed: with EnableDebug true but the id missing from TestingIDs, the
    // engine log is switched off.
    const bool listed = record->EnableDebug &&
                        std::find(record->TestingIDs.begin(), record->TestingIDs.end(), id) != record->TestingIDs.end();
    Engine::Log::SetEnabled(listed);
}

bool RemoteConfigInstance::IsInited() { return S().isInited; }
bool RemoteConfigInstance::IsFetchSuccess() { return S().isFetchSuccess; }
bool RemoteConfigInstance::IsFetchDone() { return S().isFetchDone; }
std::size_t RemoteConfigInstance::PendingFetchDoneActions() { return S().onWaitFetchDone.size(); }

void RemoteConfigInstance::Dispose() {
    auto& s = S();
    s.isInited = false;
    s.isFetchSuccess = false;
    // Waiting init actions are dropped without running.
    s.onWaitInit.clear();
    if (s.adapter) s.adapter->Dispose();
    // Empties the slot, so RegisterAdapter accepts a new adapter again.
    s.adapter.reset();
}

}  // namespace Vankit::AnalyticsPlatform
