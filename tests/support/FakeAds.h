/*
 * Simulates ad loading, showing and closing with timers instead of a network. Each adapter owns a
 * FakeCore, which picks the outcomes and schedules the reports, and the adapter turns those
 * reports into state flags and callbacks. A full-screen ad goes from Load to LoadReport, Show,
 * Impression, ScheduleClose, Close and Finish, which queues the next Load. A banner remembers that
 * it is wanted and appears once it is also loaded. Adapters must be owned by a shared_ptr, since
 * scheduling goes through shared_from_this, and Destroy drops whatever was scheduled before it.
 */
#pragma once
// Fake ad adapters over AdTypeAdapterBase, behaving as the network adapters will: every network
// event comes on a later frame through the timer service (main thread), never inside the call
// (except the banners' inline-report mode, which stands for the Editor road). Scripted per test
// (queues of outcomes) or random from a seed. Header-only: only tests that link the mediation
// library include it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/services/EngineUtils.h"
#include "engine/math/Random.h"
#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "mediation/AdTypeAdapterBase.h"

namespace TestSupport {

// What a fake does. Queued outcomes are used first; when a queue is empty the value comes from
// the random source when `seed` is set, else from the fixed default.
struct FakeAdBehaviour {
    // With fills = {false, true} and fill = true, the first accepted load fails, the second fills
    // from the queue and later ones fill from the default. Refused loads take nothing from the
    // queue.
    std::deque<bool> fills;         // each load: filled?
    std::deque<bool> showFailures;  // each accepted show: fails to present?
    // An entry is taken when the close is scheduled, so a show that fails to present uses none.
    std::deque<bool> rewards;       // each shown rewarded ad: reward earned?
    bool fill = true;
    bool showFails = false;
    bool reward = true;
    double loadLatency = 0.1;      // seconds from Load to its report
    double retryBackoff = 0.5;     // seconds from a failed load to the retry
    double impressionDelay = 0.05; // seconds from the show's start (after `delay`) to the impression
    double watchTime = 1.0;        // seconds from the impression (native: the countdown) to the close
    double paidValue = 0.002;      // revenue of each impression
    double reloadAfterClose = 1.0; // seconds; negative: no reload after a close or show failure
    int retryCount = 3;            // failed loads before onMaxRetry
    bool inlineReports = false;    // banners only: report inside the call (Editor road)
    // Random mode.
    std::optional<std::uint32_t> seed;
    // With a seed set, these rates and ranges replace the fixed outcomes, loadLatency and
    // watchTime. The retry, impression and reload delays stay fixed even then.
    float fillRate = 0.8f, showFailRate = 0.1f, rewardRate = 0.8f;
    double minLatency = 0.02, maxLatency = 0.4, minWatch = 0.2, maxWatch = 2.0;
};

namespace detail {
class FakeCore {
public:
    // random_ is built from behaviour.seed, not from b, which has been moved from by then. This
    // works because behaviour is declared before random_ and so is initialized first. Without a
    // seed the generator still exists but is not drawn from.
    explicit FakeCore(FakeAdBehaviour b) : behaviour(std::move(b)), random_(behaviour.seed.value_or(1)) {}
    FakeAdBehaviour behaviour;

    // Takes a scripted outcome before anything else, even in random mode. A scripted value draws
    // nothing from random_, so adding one to a seeded test shifts the random results that follow.
    bool Next(std::deque<bool>& queue, bool fixed, float rate) {
        if (!queue.empty()) {
            const bool v = queue.front();
            queue.pop_front();
            return v;
        }
        return behaviour.seed ? random_.Chance(rate) : fixed;
    }
    // Without a seed, lo and hi are ignored and nothing is drawn.
    double Span(double fixed, double lo, double hi) {
        return behaviour.seed ? static_cast<double>(random_.Range(static_cast<float>(lo), static_cast<float>(hi))) : fixed;
    }
    // Runs `fn` on the main thread `seconds` from now (on a later frame), unless the epoch moved.
    template <class Self>
    void After(const std::shared_ptr<Self>& self, double seconds, std::function<void(Self&)> fn) {
        // The timer holds a weak pointer, so a pending report does not keep a dropped adapter
        // alive. If the adapter is gone when the timer fires, nothing happens.
        std::weak_ptr<Self> weak = self;
        const std::uint64_t epoch = epoch_;
        // The due time comes from the engine clock's monotonic value and not from Engine::Time,
        // whose scale Impression sets to 0. Negative delays count as 0.
        Engine::TimerService::Main().Schedule(Engine::EngineClock().Monotonic() + std::max(0.0, seconds),
                                              [weak, epoch, fn = std::move(fn)] {
                                                  auto s = weak.lock();
                                                  // The epoch must equal the one at scheduling. A load
                                                  // scheduled in epoch 0 is dropped if Destroy has
                                                  // since moved the core to epoch 1, while work
                                                  // scheduled after Destroy runs normally.
                                                  if (s && s->Core().epoch_ == epoch) fn(*s);
                                              });
    }
    void NewEpoch() { ++epoch_; }

private:
    Engine::Random random_;
    std::uint64_t epoch_ = 0;
};
}  // namespace detail

// An adapter whose network hooks do nothing: the fakes report through their own callbacks.
class SilentAdapterBase : public Vankit::Mediation::AdTypeAdapterBase {
public:
    using AdTypeAdapterBase::AdTypeAdapterBase;

protected:
    // OnCallbackOnPaid is left out of these empty overrides, so the inherited version runs when
    // Impression reports revenue.
    void OnCallbackRequestSuccess(int, const std::string&) override {}
    void OnCallbackRequestFailed(const std::string&, int) override {}
    void OnCallbackLoadRequest() override {}
    void OnCallbackLoadSuccess(int) override {}
    void OnCallbackLoadFailure(const std::string&, int) override {}
    void OnCallbackShowRequest() override {}
    void OnCallbackShowing() override {}
    void OnCallbackShowSuccess() override {}
    void OnCallbackShowFailure(const std::string&) override {}
    void OnCallbackClicked() override {}
    void OnCallbackClosed() override {}
    void OnCallbackDestroy() override {}
};

// One fake for the four full-screen formats; Type() is the one it was made for.
class FakeFullscreenAdapter : public SilentAdapterBase,
                              public Vankit::Mediation::IInterstitialAdapter,
                              public Vankit::Mediation::IRewardedAdapter,
                              public Vankit::Mediation::IAppOpenAdapter,
                              public Vankit::Mediation::INativeFullscreenAdapter,
                              public std::enable_shared_from_this<FakeFullscreenAdapter> {
public:
    using AdResult = Vankit::Mediation::AdResult;
    using AdAction = Vankit::Mediation::AdAction;

    // Without given settings the adapter gets its own default-made AdTypesSetting. Nothing can be
    // scheduled here, because shared_from_this works only once a shared_ptr owns the object.
    FakeFullscreenAdapter(Vankit::Core::AdTypes type, Vankit::Core::MediationType network, int priority,
                          FakeAdBehaviour behaviour = {},
                          std::shared_ptr<Vankit::Mediation::AdTypesSetting> settings = nullptr)
        : SilentAdapterBase(settings ? std::move(settings) : std::make_shared<Vankit::Mediation::AdTypesSetting>(), false,
                          priority),
          type_(type), network_(network), core_(std::move(behaviour)) {}

    Vankit::Core::AdTypes Type() const override { return type_; }
    Vankit::Core::MediationType NetworkType() const override { return network_; }
    void Create() override {}
    void Destroy() override {
        // Moving the epoch cancels the pending load, retry, show, close and reload timers
        // together. Without it, an old LoadReport could set loaded_ again on a destroyed adapter.
        core_.NewEpoch();
        loaded_ = showed_ = retrying_ = false;
        retries_ = 0;
        SetRequestingLoad(false);
        SetRequestingShow(false);
        ++destroyCalls;
    }
    void Load() override {
        // Counts refused calls too, as well as the adapter's own retries and reloads.
        ++loadCalls;
        // A waiting retry blocks other loads because its timer will call Load itself, and it
        // clears retrying_ first to get past this check.
        if (IsRequestingLoad() || loaded_ || retrying_ || showed_) return;
        SetRequestingLoad(true);
        // The latency and the outcome are fixed at request time, latency first. Swapping the two
        // draws would change what a given seed produces.
        const double latency = core_.Span(core_.behaviour.loadLatency, core_.behaviour.minLatency, core_.behaviour.maxLatency);
        const bool filled = core_.Next(core_.behaviour.fills, core_.behaviour.fill, core_.behaviour.fillRate);
        core_.After<FakeFullscreenAdapter>(shared_from_this(), latency,
                                           [filled](FakeFullscreenAdapter& s) { s.LoadReport(filled); });
    }
    void Resume() override { Load(); }

    bool IsLoaded() const override { return loaded_; }
    bool IsShowed() const override { return showed_; }
    bool IsRetrying() const override { return retrying_; }
    void SetCallback(AdResult onLoad, AdResult onShow, AdResult onClose, AdAction onMaxRetry) override {
        onLoad_ = std::move(onLoad);
        onShow_ = std::move(onShow);
        onClose_ = std::move(onClose);
        onMaxRetry_ = std::move(onMaxRetry);
    }
    void Show(AdResult onComplete, const std::string& placement, AdResult onRequestShow, float delay) override {
        ++showCalls;
        // A refusal is answered inside the call, onComplete before onRequestShow, and leaves a
        // show already running untouched. The onShow callback is not told.
        if (!loaded_ || IsRequestingLoad() || showed_ || IsRequestingShow()) {
            ++refusedShows;
            if (onComplete) onComplete(false);
            if (onRequestShow) onRequestShow(false);
            return;
        }
        lastPlacement = placement;
        // The loaded ad is used up on acceptance, even if it later fails to present, so another
        // show needs another load.
        loaded_ = false;
        showed_ = true;
        SetRequestingShow(true);
        onComplete_ = std::move(onComplete);
        const bool fails = core_.Next(core_.behaviour.showFailures, core_.behaviour.showFails, core_.behaviour.showFailRate);
        auto self = shared_from_this();
        // Two timers run from this call. With delay 0.5 and the default behaviour,
        // onRequestShow(true) is due at 0.5 s, the impression at 0.55 s, the close about 1 s after
        // that and the reload about 1 s after the close, each on the first frame past its time.
        core_.After<FakeFullscreenAdapter>(self, delay, [onRequestShow](FakeFullscreenAdapter&) {
            if (onRequestShow) onRequestShow(true);
        });
        core_.After<FakeFullscreenAdapter>(self, delay + core_.behaviour.impressionDelay,
                                           [fails](FakeFullscreenAdapter& s) { fails ? s.ShowFailed() : s.Impression(); });
    }
    // The countdown may start before or after the impression. If it comes first, the flag is kept
    // and Impression schedules the close. For other formats the close is tied to the impression,
    // so this call changes nothing in their timing.
    void StartCountdown() override {
        ++countdownCalls;
        countdownStarted_ = true;
        if (impressed_) ScheduleClose();
    }
    // Stays 0 whatever was paid; the revenue of an impression goes out through OnCallbackOnPaid
    // instead.
    double Revenue() const override { return 0; }
    double FloorValue() const override { return floor_; }
    // The floor is stored and returned but has no effect on whether a load fills.
    void SetFloorValue(double value) override { floor_ = value; }
    const std::string& FloorCurrencyCode() const override { return currency_; }
    void SetFloorCurrencyCode(const std::string& code) override { currency_ = code; }

    // Puts the fake in the loaded state at once (a test's shortcut).
    void SetLoaded(bool loaded = true) { loaded_ = loaded; }
    // FakeCore::After reads the epoch through this accessor, so an adapter type used with it must
    // offer one. Tests can also reach the behaviour here and queue outcomes between calls.
    detail::FakeCore& Core() { return core_; }

    // Accepted shows are showCalls minus refusedShows. Destroy does not reset these counters.
    int loadCalls = 0, showCalls = 0, refusedShows = 0, destroyCalls = 0, countdownCalls = 0, impressions = 0;
    std::string lastPlacement;

private:
    void LoadReport(bool filled) {
        // Cleared before the callbacks so that they see the request as finished.
        SetRequestingLoad(false);
        if (filled) {
            loaded_ = true;
            retries_ = 0;
            retrying_ = false;
            if (onLoad_) onLoad_(true);
            return;
        }
        if (onLoad_) onLoad_(false);
        // With retryCount 3, failures one and two each schedule a retry and the third gives up. At
        // the default latency and backoff the failures come at about 0.1, 0.7 and 1.3 s. A count
        // of 1 or less gives up at the first failure.
        if (++retries_ < core_.behaviour.retryCount) {
            retrying_ = true;
            core_.After<FakeFullscreenAdapter>(shared_from_this(), core_.behaviour.retryBackoff, [](FakeFullscreenAdapter& s) {
                s.retrying_ = false;
                s.Load();
            });
            return;
        }
        // The count starts over after giving up, so the next Load gets a full set of retries.
        retries_ = 0;
        retrying_ = false;
        if (onMaxRetry_) {
            auto maxRetry = onMaxRetry_;  // the callback may replace the callbacks
            maxRetry();
        }
    }
    void Impression() {
        // Set before onShow_ runs, so that a callback which calls StartCountdown schedules the
        // close straight away.
        impressed_ = true;
        ++impressions;
        SetRequestingShow(false);
        if (onShow_) onShow_(true);
        // Pauses the game while the ad is up, and leaves a scale that is already 0 alone.
        if (Engine::Time::timeScale() != 0) EngineUtils::SetTimeScale(0);
        OnCallbackOnPaid(core_.behaviour.paidValue, "USD", "fake", "fake-unit", lastPlacement, 0);
        // A native full-screen ad waits for its countdown; the other formats begin their watch
        // time here.
        if (type_ != Vankit::Core::AdTypes::native_fullscreen || countdownStarted_) ScheduleClose();
    }
    void ScheduleClose() {
        // Allows one close per show. When StartCountdown was called from inside onShow_,
        // Impression arrives here a second time and must not queue another close or use another
        // reward.
        if (closeScheduled_) return;
        closeScheduled_ = true;
        const double watch = core_.Span(core_.behaviour.watchTime, core_.behaviour.minWatch, core_.behaviour.maxWatch);
        // The other formats finish with true and, thanks to the short circuit, take nothing from
        // the rewards script.
        const bool earned = type_ != Vankit::Core::AdTypes::rewarded ||
                            core_.Next(core_.behaviour.rewards, core_.behaviour.reward, core_.behaviour.rewardRate);
        core_.After<FakeFullscreenAdapter>(shared_from_this(), watch, [earned](FakeFullscreenAdapter& s) { s.Close(earned); });
    }
    void Close(bool earned) {
        showed_ = false;
        // Restores the scale only if it is still 0, so a value set by other code during the ad is
        // kept.
        if (Engine::Time::timeScale() == 0) EngineUtils::SetTimeScale(EngineUtils::LastTimeScale);
        Finish(earned);
    }
    // Ends a show that had no impression: the time scale is not touched, no revenue is reported,
    // and onShow_(false) comes before the completion.
    void ShowFailed() {
        showed_ = false;
        SetRequestingShow(false);
        if (onShow_) onShow_(false);
        Finish(false);
    }
    void Finish(bool result) {
        impressed_ = countdownStarted_ = closeScheduled_ = false;
        // The completion is moved out before it is called, because it may start another Show that
        // stores a new onComplete_. The explicit null is needed since a moved-from std::function
        // has an unspecified value.
        auto complete = std::move(onComplete_);
        onComplete_ = nullptr;
        if (complete) complete(result);
        // If the completion has already started a load, this later one is turned away by the check
        // in Load. With a negative value the adapter stays empty until someone calls Load.
        if (core_.behaviour.reloadAfterClose >= 0)
            core_.After<FakeFullscreenAdapter>(shared_from_this(), core_.behaviour.reloadAfterClose,
                                               [](FakeFullscreenAdapter& s) { s.Load(); });
    }

    Vankit::Core::AdTypes type_;
    Vankit::Core::MediationType network_;
    detail::FakeCore core_;
    // The last three flags describe a single show and are cleared together in Finish, before its
    // completion runs.
    bool loaded_ = false, showed_ = false, retrying_ = false, impressed_ = false, countdownStarted_ = false,
         closeScheduled_ = false;
    // Failed loads in a row; a fill, giving up or Destroy sets it back to 0.
    int retries_ = 0;
    double floor_ = 0;
    std::string currency_ = "USD";
    AdResult onLoad_, onShow_, onClose_, onComplete_;
    AdAction onMaxRetry_;
};

// A banner, medium rectangle or (FakeNativeBannerAdapter) native banner of one group.
class FakeBannerAdapter : public SilentAdapterBase,
                          public virtual Vankit::Mediation::IBannerAdapter,
                          public std::enable_shared_from_this<FakeBannerAdapter> {
public:
    using AdResult = Vankit::Mediation::AdResult;
    using AdAction = Vankit::Mediation::AdAction;

    FakeBannerAdapter(std::string group, Vankit::Core::MediationType network, int priority, FakeAdBehaviour behaviour = {},
                      Vankit::Core::AdTypes type = Vankit::Core::AdTypes::banner)
        : SilentAdapterBase(std::make_shared<Vankit::Mediation::AdTypesSetting>(), false, priority),
          group_(std::move(group)), type_(type), network_(network), core_(std::move(behaviour)) {}

    Vankit::Core::AdTypes Type() const override { return type_; }
    Vankit::Core::MediationType NetworkType() const override { return network_; }
    void Create() override {}
    void Destroy() override {
        core_.NewEpoch();
        // Dropping wantShow_ as well means a later Load does not put the banner on screen until
        // Show is called again.
        loadSuccess_ = showed_ = wantShow_ = false;
        SetRequestingLoad(false);
    }
    void Load() override {
        ++loadCalls;
        // Unlike the full-screen fake, a loaded or visible banner may load again; just a load in
        // flight blocks it.
        if (IsRequestingLoad()) return;
        // Must come before Report. In inline mode LoadReport runs inside that call and clears the
        // flag, so setting it afterwards would leave the banner loading forever.
        SetRequestingLoad(true);
        const bool filled = core_.Next(core_.behaviour.fills, core_.behaviour.fill, core_.behaviour.fillRate);
        Report(core_.Span(core_.behaviour.loadLatency, core_.behaviour.minLatency, core_.behaviour.maxLatency),
               [filled](FakeBannerAdapter& s) { s.LoadReport(filled); });
    }
    void Resume() override {}
    bool IsAdaptive() const override { return false; }
    bool IsCollapsible() const override { return false; }
    void Refresh() override {}
    void SetAutoRefreshForMediation(bool) override {}
    void Show(bool, Vankit::Core::AdPositionSDK position, int offsetX, int offsetY) override {
        ++showCalls;
        // The wish is recorded before loading, so LoadReport can show the banner when the fill
        // arrives. If a load is already running, the Load below returns at once and that earlier
        // load serves this show.
        wantShow_ = true;
        position_ = position;
        offsetX_ = offsetX;
        offsetY_ = offsetY;
        if (!loadSuccess_) return Load();
        Report(0, [](FakeBannerAdapter& s) { s.PutOnScreen(); });
    }
    // Keeps the loaded state, so the next Show needs no new load. A load in flight still reports
    // but no longer brings the banner up.
    void Hide() override {
        ++hideCalls;
        wantShow_ = false;
        showed_ = false;
    }
    // Counts the call without changing whether the banner is shown or running the collapsed
    // action.
    void Collapse() override { ++collapseCalls; }
    bool IsShowed() const override { return showed_; }
    bool IsLoadSuccess() const override { return loadSuccess_; }
    bool IsRequestSuccess() const override { return loadSuccess_; }
    void SetCallback(AdResult onLoad, AdResult onExpand, AdResult onRefresh, AdAction onShowed, AdResult onHide) override {
        onLoad_ = std::move(onLoad);
        onExpand_ = std::move(onExpand);
        onRefresh_ = std::move(onRefresh);
        onShowed_ = std::move(onShowed);
        onHide_ = std::move(onHide);
        // The expand and hide callbacks do not count here, so setting just those two leaves this
        // false.
        hasCallbacks = onLoad_ || onRefresh_ || onShowed_;
    }
    // Fixed at Bottom, whatever Show was given; CurrentPosition returns the position last stored.
    Vankit::Core::AdPositionSDK GetBannerPosition() const override { return Vankit::Core::AdPositionSDK::Bottom; }
    Vankit::Core::AdPositionSDK CurrentPosition() const override { return position_; }
    void SetCurrentPosition(Vankit::Core::AdPositionSDK position) override { position_ = position; }
    int CurrentOffsetX() const override { return offsetX_; }
    void SetCurrentOffsetX(int value) override { offsetX_ = value; }
    int CurrentOffsetY() const override { return offsetY_; }
    void SetCurrentOffsetY(int value) override { offsetY_ = value; }
    std::string GetBannerID() const override { return group_; }
    Vankit::Core::MediationType GetNetworkType() const override { return network_; }
    Engine::Vector2 BannerSize() const override { return size_; }
    void SetBannerSize(Engine::Vector2 size) override { size_ = size; }
    double Revenue() const override { return revenue; }
    double FloorValue() const override { return floor_; }
    void SetFloorValue(double value) override { floor_ = value; }
    const std::string& FloorCurrencyCode() const override { return currency_; }
    void SetFloorCurrencyCode(const std::string& code) override { currency_ = code; }
    void SetActionCollapsed(AdAction action) override { OnActionCollapsed = std::move(action); }
    void SetActionExpanded(AdAction action) override { OnActionExpanded = std::move(action); }

    // A refresh of the banner on screen, reported later (or inline).
    void RefreshNow(bool ok) {
        // Uses the fixed latency even in random mode, so a refresh does not disturb the seeded
        // sequence. Neither the loaded nor the shown state is checked or changed.
        Report(core_.behaviour.loadLatency, [ok](FakeBannerAdapter& s) {
            if (s.onRefresh_) s.onRefresh_(ok);
        });
    }
    // Sets the flag and nothing else: no load callback runs, and a banner already wanted does not
    // appear until another Show or a filled load.
    void SetLoaded(bool loaded = true) { loadSuccess_ = loaded; }
    bool WantsShow() const { return wantShow_; }
    detail::FakeCore& Core() { return core_; }

    // showedReports counts each time the banner is put on screen, with or without a callback, so a
    // filled reload of a visible banner adds one.
    int loadCalls = 0, showCalls = 0, hideCalls = 0, collapseCalls = 0, showedReports = 0;
    bool hasCallbacks = false;
    double revenue = 0;

private:
    void Report(double seconds, std::function<void(FakeBannerAdapter&)> fn) {
        // Inline reports ignore the delay and the epoch and finish before the caller continues.
        if (core_.behaviour.inlineReports) return fn(*this);
        core_.After<FakeBannerAdapter>(shared_from_this(), seconds, std::move(fn));
    }
    void LoadReport(bool filled) {
        SetRequestingLoad(false);
        loadSuccess_ = filled;
        if (onLoad_) {
            // Calling through a copy keeps the running function alive if onLoad_ is replaced
            // meanwhile.
            auto onLoad = onLoad_;  // the control may replace the callbacks
            onLoad(filled);
        }
        // wantShow_ is read after the callback, so a Hide made inside it is respected.
        if (filled && wantShow_) PutOnScreen();
        // Banner retries have no limit and ignore retryCount. With the default times, a wanted
        // banner that keeps failing loads again about every 0.6 s until it fills, is hidden or is
        // destroyed. Inline mode does not retry.
        if (!filled && wantShow_ && !core_.behaviour.inlineReports)
            core_.After<FakeBannerAdapter>(shared_from_this(), core_.behaviour.retryBackoff, [](FakeBannerAdapter& s) {
                // Checked again because a Hide or a successful load may have happened during the
                // backoff.
                if (s.wantShow_ && !s.loadSuccess_) s.Load();
            });
    }
    void PutOnScreen() {
        // A report scheduled by Show may arrive after a Hide, and must then leave the banner off
        // screen.
        if (!wantShow_ || !loadSuccess_) return;
        showed_ = true;
        ++showedReports;
        if (onShowed_) {
            auto onShowed = onShowed_;
            onShowed();
        }
    }

    std::string group_;
    Vankit::Core::AdTypes type_;
    Vankit::Core::MediationType network_;
    detail::FakeCore core_;
    bool loadSuccess_ = false, showed_ = false, wantShow_ = false;
    Vankit::Core::AdPositionSDK position_ = Vankit::Core::AdPositionSDK::None;
    int offsetX_ = 0, offsetY_ = 0;
    Engine::Vector2 size_{320, 50};
    double floor_ = 0;
    std::string currency_ = "USD";
    AdResult onLoad_, onExpand_, onRefresh_, onHide_;
    AdAction onShowed_;
};

// Adds a record of the expand settings to the banner fake; loading and showing are inherited
// unchanged.
class FakeNativeBannerAdapter : public FakeBannerAdapter, public Vankit::Mediation::INativeBannerAdapter {
public:
    using FakeBannerAdapter::FakeBannerAdapter;
    void SetExpandable(bool autoCollapse, float autoCollapseDuration, bool isCollapseButtonShow) override {
        expandable = {autoCollapse, autoCollapseDuration, isCollapseButtonShow};
    }
    struct Expandable {
        bool autoCollapse = false;
        float duration = 0;
        bool button = false;
    };
    // Empty until SetExpandable is called, then holds the values of the latest call.
    std::optional<Expandable> expandable;
};

}  // namespace TestSupport
