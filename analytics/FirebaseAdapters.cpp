/*
 * Connects the analytics layer to Firebase: starts the app once, hands out the installation id,
 * switches collection on, and fetches and reads remote configuration. Callers that come before the
 * app or the id is ready wait in callback lists that a main-thread continuation later empties. A
 * remote fetch is fetch-then-activate raced against a timer, and its one outcome decides whether
 * record reads use remote values or registered defaults. Adapter continuations carry a weak
 * pointer plus a generation or fetch number, so work left from before a Dispose or a newer Fetch
 * drops out.
 */
#include "analytics/FirebaseAdapters.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/ErrorText.h"
#include "core/logger/VLogger.h"
#include "engine/serial/Json.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Delay.h"
#include "engine/task/TaskState.h"
#include "engine/task/WhenAny.h"
#include "platform/firebase/Firebase.h"

namespace Vankit::AnalyticsPlatform {

using Logger::VLogger;
namespace fb = Platform::Firebase;

namespace {
std::string TaskFault(const Engine::detail::TaskHandle<void>& t) {
    if (t.IsCanceled()) return "A task was canceled.";
    return t.IsFaulted() ? ErrorMessage(t.Exception()) : std::string();
}
// Largest remote value text a record is read from.
constexpr std::size_t kMaxRemoteText = 256 * 1024;
// Delay takes milliseconds while the constant is in seconds, so 10 s becomes 10000; the time-out
// log divides by 1000 to get seconds back.
constexpr int kTimeoutMs = static_cast<int>(RemoteConfigInstance::REMOTE_CONFIG_TIMEOUT * 1000);
}  // namespace

// ---- platform adapter ----

void FirebaseAdapter::Initialize() {
    VLogger::LogInfo("[Vankit] Register FirebaseAdapter", kChannel);
    // Shared ownership is required: Init uses weak_from_this, which is empty for an object no
    // shared_ptr owns, and its continuations would then return without answering anyone.
    AnalyticsPlatformInstance::Register(std::make_shared<FirebaseAdapter>());
}

// A caller meets one of three states: with the app up it is answered true on the spot, during a
// start it is queued, otherwise it is queued and starts Init. An empty callback still triggers the
// start but is not stored, as calling an empty std::function throws.
void FirebaseAdapter::TryCall(std::function<void(bool)> onInitSuccess) {
    VLogger::LogInfo("TryCall: " + Engine::EnumToString(AnalyticsPlatform()), kChannel);
    if (hasApp_) {
        VLogger::LogInfo("[Vankit] Instance already exists. Call event", "default");
        if (onInitSuccess) onInitSuccess(true);
        return;
    }
    if (isInitializing_) {
        VLogger::LogInfo("[Vankit] Instance is initializing. Push event to pending stack", "default");
        if (onInitSuccess) onInitSuccessEvent_.push_back(std::move(onInitSuccess));
        return;
    }
    VLogger::LogInfo("[Vankit] Initializing Firebase Instance", "default");
    isInitializing_ = true;
    if (onInitSuccess) onInitSuccessEvent_.push_back(std::move(onInitSuccess));
    try {
        Init();
    } catch (const std::exception& e) {
        VLogger::LogError(std::string("[Vankit] Firebase initialization failed: ") + e.what(), kChannel);
        // Cleared before the answer, so a callback that calls TryCall again begins a new start
        // rather than joining the list of one that has ended.
        isInitializing_ = false;
        AnswerStart(false);
    }
}

// Answers every waiting caller once; callers added by a callback wait for the next answer.
void FirebaseAdapter::AnswerStart(bool success) {
    // The list is moved to a local because a callback may call TryCall, and a push_back into the
    // vector being walked could invalidate the loop's iterators.
    auto waiting = std::move(onInitSuccessEvent_);
    onInitSuccessEvent_.clear();
    for (auto& cb : waiting) {
        try {
            cb(success);
        } catch (const std::exception& e) {
            VLogger::LogError(std::string("[Vankit] Firebase start callback failed: ") + e.what(), kChannel);
        }
    }
}

void FirebaseAdapter::Init() {
    VLogger::LogInfo("[Vankit] Initializing Firebase Instance", kChannel);
    std::weak_ptr<FirebaseAdapter> weak = weak_from_this();
    // The weak pointer covers a destroyed adapter, the number a disposed one that is still alive:
    // started at 0 and disposed once, the adapter holds 1, and a continuation carrying 0 returns.
    const std::uint64_t gen = generation_;
    fb::FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([weak, gen](Engine::Task<fb::DependencyStatus> t) {
        auto self = weak.lock();
        if (!self || self->generation_ != gen) return;
        if (!t.IsCompletedSuccessfully()) {
            // The check itself failed: waiting callers are told false, as for a failed check.
            const std::string why = t.IsCanceled() ? "A task was canceled." : ErrorMessage(t.Exception());
            VLogger::LogError("[Vankit] Firebase initialization failed: " + why, kChannel);
            self->isInitializing_ = false;
            self->AnswerStart(false);
            return;
        }
        const fb::DependencyStatus status = t.Result();
        VLogger::LogInfo(fb::StatusName(status), kChannel);
        if (status != fb::DependencyStatus::Available) {
            self->AnswerStart(false);
            VLogger::LogInfo("[Vankit] Could not resolve all Firebase dependencies: " + fb::StatusName(status), kChannel);
            self->isInitializing_ = false;
            return;
        }
        // Set ahead of AnswerStart: once an app exists, a callback that calls TryCall is answered
        // at once instead of being queued.
        self->hasApp_ = fb::FirebaseApp::DefaultInstance() != nullptr;
        VLogger::LogInfo("[Vankit] Firebase Instance Created", kChannel);
        AnalyticsInstance::PrepareForInit();
        self->AnswerStart(true);
        fb::FirebaseInstallations::GetIdAsync().ContinueWithOnMainThread([weak, gen](Engine::Task<std::string> idTask) {
            auto me = weak.lock();
            if (!me || me->generation_ != gen) return;
            std::string id;
            if (idTask.IsCompletedSuccessfully()) {
                id = idTask.Result();
            } else {
                const std::string why = idTask.IsCanceled() ? "A task was canceled." : ErrorMessage(idTask.Exception());
                VLogger::LogError("[Vankit] Firebase: installation id failed: " + why, kChannel);
            }
            // Stored before the callbacks run, so one that asks for the id again gets it directly.
            // After a failed request the id is empty, and waiting callers still get a call, with
            // empty text, rather than staying queued.
            me->instanceId_ = id;
            auto waiting = std::move(me->onSetFirebaseInstanceId_);
            me->onSetFirebaseInstanceId_.clear();
            me->isWaitingForInstanceId_ = false;
            for (auto& cb : waiting) {
                try {
                    cb(id);
                } catch (const std::exception& e) {
                    VLogger::LogError(std::string("[Vankit] Firebase instance id callback failed: ") + e.what(), kChannel);
                }
            }
            if (!id.empty()) {
                VLogger::LogInfo("[Vankit] Firebase Instance ID: " + id, kChannel);
                VLogger::LogInfo("[Vankit] Firebase Available!", kChannel);
            }
        });
        self->isInitializing_ = false;
    });
}

// Starts no request itself: a caller that comes before the id is queued until the id continuation
// in Init runs, so it depends on a TryCall that gets that far.
void FirebaseAdapter::TryGetInstanceId(std::function<void(const std::string&)> onSuccess) {
    VLogger::LogInfo("TryGetInstanceId: " + instanceId_, kChannel);
    if (!onSuccess) return;
    if (!instanceId_.empty()) {
        onSuccess(instanceId_);
        return;
    }
    isWaitingForInstanceId_ = true;
    onSetFirebaseInstanceId_.push_back(std::move(onSuccess));
}

// Waiting callbacks are dropped without an answer. Raising the generation leaves continuations in
// flight with an outdated number, so they can't refill the cleared state, and a later TryCall
// starts afresh.
void FirebaseAdapter::Dispose() {
    ++generation_;
    hasApp_ = false;
    instanceId_.clear();
    isWaitingForInstanceId_ = false;
    onInitSuccessEvent_.clear();
    onSetFirebaseInstanceId_.clear();
    isInitializing_ = false;
}

// ---- analytics adapter ----

void FirebaseAnalyticsAdapter::Initialize() {
    VLogger::LogInfo("[Vankit] Register FirebaseAnalyticsAdapter", kChannel);
    AnalyticsInstance::RegisterAdapter(std::make_shared<FirebaseAnalyticsAdapter>());
}

void FirebaseAnalyticsAdapter::PrepareForInit() { fb::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true); }

Engine::Task<std::string> FirebaseAnalyticsAdapter::GetInstanceId() {
    return fb::FirebaseAnalytics::GetAnalyticsInstanceIdAsync().ContinueWithOnMainThread(
        [](Engine::Task<std::string> t) { return t.Result(); });
}

// ---- remote-configuration adapter ----

void FirebaseRemoteConfigAdapter::Initialize() {
    VLogger::LogInfo("[Vankit] Register FirebaseRemoteConfigAdapter", kChannel);
    RemoteConfigInstance::RegisterAdapter(std::make_shared<FirebaseRemoteConfigAdapter>());
}

// How old a cached configuration may be before the service goes to the network: 0 forces a new
// fetch, otherwise it is the stored days times 86400, so 2 days give 172800. The cast comes first
// so that the product is computed in 64 bits.
std::int64_t FirebaseRemoteConfigAdapter::CacheAgeSeconds() {
    if (RemoteConfigInstance::ShouldFetchNow()) return 0;
    return static_cast<std::int64_t>(RemoteConfigInstance::StoredExpiryDays()) * 86400;
}

// Lets through only the first outcome of the current fetch. With fetchId_ at 2, a late result
// carrying 1 is ignored, and so is a second one carrying 2.
void FirebaseRemoteConfigAdapter::Report(std::uint64_t fetchId, bool success) {
    if (fetchId != fetchId_ || reported_) return;
    reported_ = true;
    // Written before the callback, which can then call Get and receive remote values.
    IsFetchSuccess = success;
    if (onFetched_) {
        // Calling a copy keeps the function alive if the callback replaces or clears onFetched_
        // through SetCallback or Dispose.
        auto cb = onFetched_;
        cb(success);
    }
}

// Taking a new number makes the previous fetch stale, and IsFetchSuccess going false sends Get
// back to defaults until this fetch succeeds. reported_ is reopened here and closed by Report.
void FirebaseRemoteConfigAdapter::Fetch() {
    IsFetchSuccess = false;
    const std::uint64_t id = ++fetchId_;
    reported_ = false;
    VLogger::LogInfo("Fetching Remote Config...", kChannel);
    const std::int64_t cacheAge = CacheAgeSeconds();
    VLogger::LogInfo(fmt::format("Remote Config cache age: {} s", cacheAge), kChannel);
    std::weak_ptr<FirebaseRemoteConfigAdapter> weak = weak_from_this();

    // Fetch, then activate: both inside the race against the time-out. The chain answers
    // true (activated), false (fetch failed), or faults (activation failed).
    Engine::TaskCompletionSource<bool> chain;
    fb::FirebaseRemoteConfig::DefaultInstance().FetchAsync(cacheAge).ContinueWithOnMainThread(
        [weak, id, chain](Engine::Task<void> fetch) mutable {
            auto self = weak.lock();
            if (!self || self->fetchId_ != id || self->reported_) {
                if (fetch.IsFaulted()) (void)fetch.Exception();
                return;
            }
            if (!fetch.IsCompletedSuccessfully()) {
                VLogger::LogWarning("Remote Config fetch failed: " + TaskFault(fetch), kChannel);
                chain.TrySetResult(false);
                return;
            }
            VLogger::LogInfo("Fetch successful. Activating...", kChannel);
            fb::FirebaseRemoteConfig::DefaultInstance().ActivateAsync().ContinueWithOnMainThread(
                [chain](Engine::Task<bool> activate) mutable {
                    if (activate.IsCompletedSuccessfully()) {
                        chain.TrySetResult(true);
                    } else if (activate.IsCanceled()) {
                        // Passed on as a fault, so the single IsFaulted test on the winner covers
                        // a canceled activation as well as a failed one.
                        chain.TrySetException(std::make_exception_ptr(Engine::TaskCanceledError()));
                    } else {
                        chain.TrySetException(activate.Exception());
                    }
                });
        });
    // The adapter holds the timer (a continuation holding it would close a cycle through the delay).
    if (timer_) timer_->Cancel();
    timer_ = std::make_shared<Engine::CancellationSource>();
    auto timeout = Engine::Delay(kTimeoutMs, timer_->Token()).ContinueWith([](Engine::Task<void>) { return false; });
    // The time-out answers false and never faults, so the winner alone tells the outcome (and no
    // continuation holds an input, which would keep the race alive after a process reset).
    Engine::WhenAny<bool>({chain.Task(), timeout}).ContinueWithOnMainThread([weak, id](Engine::Task<Engine::Task<bool>> any) {
        auto self = weak.lock();
        if (!self || self->fetchId_ != id || self->reported_) return;
        if (self->timer_) self->timer_->Cancel();
        const Engine::Task<bool>& winner = any.Result();
        if (winner.IsFaulted()) {
            VLogger::LogError("[Vankit] Firebase: Task was canceled: " + ErrorMessage(winner.Exception()), kChannel);
            self->Report(id, false);
            return;
        }
        if (winner.Result()) {
            VLogger::LogInfo("Remote Config activated.", kChannel);
            self->Report(id, true);
            return;
        }
        VLogger::LogWarning(fmt::format("Remote Config fetch timed out after {} seconds.", kTimeoutMs / 1000), kChannel);
        self->Report(id, false);
    });
}

// A null default is ignored, so it can't replace an earlier one; a later non-null default for the
// same key does.
void FirebaseRemoteConfigAdapter::Add(const std::string& key, std::shared_ptr<Remote::RemoteConfigBase> defaultValue) {
    if (!defaultValue) return;
    VLogger::LogInfo("Add " + key + " to default " + defaultValue->LogText(), kChannel);
    defaults_[key] = std::move(defaultValue);
}

std::shared_ptr<Remote::RemoteConfigBase> FirebaseRemoteConfigAdapter::GetDefault(const std::string& key,
                                                                                  const Remote::RecordFactory& make) {
    auto it = defaults_.find(key);
    if (it == defaults_.end() || !it->second) return nullptr;
    VLogger::LogInfo(key + " fallback to default " + it->second->LogText(), kChannel);
    return Remote::IfOfMadeType(it->second, make);
}

// Tries the cached record, then the remote text, then the default. Without a successful fetch even
// a cached record is passed over. An unreadable value isn't cached, so each later call reads it
// again.
std::shared_ptr<Remote::RemoteConfigBase> FirebaseRemoteConfigAdapter::Get(const std::string& key,
                                                                           const Remote::RecordFactory& make) {
    if (!IsFetchSuccess) {
        VLogger::LogInfo(key + " not inited", kChannel);
        return GetDefault(key, make);
    }
    if (auto it = cache_.find(key); it != cache_.end()) return Remote::IfOfMadeType(it->second, make);
    const std::string text = fb::FirebaseRemoteConfig::DefaultInstance().GetValue(key).StringValue();
    if (text.empty()) return GetDefault(key, make);
    auto read = ReadRemoteValue(text, make);
    if (!read) {
        VLogger::LogError("Failed to deserialize key " + key + ": " + read.error(), kChannel);
        return GetDefault(key, make);
    }
    std::shared_ptr<Remote::RemoteConfigBase> record = std::move(*read);
    // The cache and the caller share one record, so a change made through the returned pointer
    // shows in the cached one too.
    cache_[key] = record;
    VLogger::LogInfo(key + " loaded from remote " + record->LogText(), kChannel);
    return record;
}

Engine::Result<std::shared_ptr<Remote::RemoteConfigBase>> FirebaseRemoteConfigAdapter::ReadRemoteValue(
    const std::string& text, const Remote::RecordFactory& make) {
    try {
        // Checked before parsing to bound that work: 262144 bytes pass, 262145 do not.
        if (text.size() > kMaxRemoteText)
            return Engine::Error{
                fmt::format("the value of {} bytes is larger than {} bytes", text.size(), kMaxRemoteText)};
        auto json = Engine::Serial::ParseJson(text);
        // The text may hold keys: only its length is told.
        if (!json) return Engine::Error{fmt::format("the value ({} bytes) is not JSON", text.size())};
        auto record = make ? make() : nullptr;
        if (!record) return Engine::Error{"no record type"};
        if (Engine::Result<void> read = record->ReadJson(*json); !read) return std::move(read).TakeError();
        return record;
    } catch (const std::exception& e) {
        return Engine::Error{e.what()};
    }
}

// Reads the service directly, without the fetch flag or the defaults. A text of carriage returns
// alone counts as empty and gives nullopt, whereas a std::exception gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> FirebaseRemoteConfigAdapter::GetString(const std::string& key) {
    try {
        std::string text = fb::FirebaseRemoteConfig::DefaultInstance().GetValue(key).StringValue();
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        if (text.empty()) return std::nullopt;
        return text;
    } catch (const std::exception& e) {
        VLogger::LogError(std::string("[Vankit] Firebase: Failed to load remote data: ") + e.what(), kChannel);
        return std::string();
    }
}

// A std::exception while reading becomes 0, the same answer as a remote 0; GetBoolean and
// GetDouble do likewise with false and 0.
std::int64_t FirebaseRemoteConfigAdapter::GetLong(const std::string& key) {
    try {
        return fb::FirebaseRemoteConfig::DefaultInstance().GetValue(key).LongValue();
    } catch (const std::exception& e) {
        VLogger::LogError(std::string("[Vankit] Firebase: Failed to load remote data: ") + e.what(), kChannel);
        return 0;
    }
}

bool FirebaseRemoteConfigAdapter::GetBoolean(const std::string& key) {
    try {
        return fb::FirebaseRemoteConfig::DefaultInstance().GetValue(key).BooleanValue();
    } catch (const std::exception& e) {
        VLogger::LogError(std::string("[Vankit] Firebase: Failed to load remote data: ") + e.what(), kChannel);
        return false;
    }
}

double FirebaseRemoteConfigAdapter::GetDouble(const std::string& key) {
    try {
        return fb::FirebaseRemoteConfig::DefaultInstance().GetValue(key).DoubleValue();
    } catch (const std::exception& e) {
        VLogger::LogError(std::string("[Vankit] Firebase: Failed to load remote data: ") + e.what(), kChannel);
        return 0;
    }
}

// The number moves before the timer is canceled, so the race this ends finds itself stale and
// reports nothing. With onFetched_ cleared, a later Fetch calls no one until SetCallback is used
// again.
void FirebaseRemoteConfigAdapter::Dispose() {
    cache_.clear();
    defaults_.clear();
    onFetched_ = nullptr;
    IsFetchSuccess = false;
    ++fetchId_;
    if (timer_) timer_->Cancel();
    timer_.reset();
}

}  // namespace Vankit::AnalyticsPlatform
