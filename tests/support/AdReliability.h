#pragma once
// A seeded player of the ad controls: show requests across the interstitial (overlay, native
// chain), rewarded, native full-screen and app-open controls, banners shown and hidden alongside,
// the app sent to the background and back at any moment. After every frame it checks that no two
// full-screen ads of different requests are on screen; run to idle, it checks that every request
// was answered exactly once (its callback, then the control's OnAllShowCallBack), that app-open
// answers match the resumes not dropped, that time scale, volume and overlay are back, and that
// each impression's paid value was tracked once. It needs only the controls and the adapters, so
// it runs over fakes or over real adapters and the ad-network stand-in alike. Header-only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/EngineUtils.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Format.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "mediation/AppOpenControl.h"
#include "mediation/BannerControl.h"
#include "mediation/InterstitialControl.h"
#include "mediation/LoadingAdFakeController.h"
#include "mediation/NativeFullscreenControl.h"
#include "mediation/RewardControl.h"
#include "platform/ads/AppStateNotifier.h"

namespace TestSupport {

struct AdReliabilityWorld {
    // Runs one engine frame.
    std::function<void()> frame;
    // The full-screen adapters registered with the controls, and their formats.
    std::vector<std::pair<Vankit::Core::AdTypes, std::shared_ptr<Vankit::Mediation::IFullscreenAdapter>>> adapters;
    // Impressions so far, and paid values tracked so far.
    std::function<long()> impressions;
    std::function<long()> paidTracked;
    std::string interstitialId = "inter_button";
    std::string rewardedId = "none";
    std::string nativeId = "none";
    int idleFrames = 60 * 60;  // the longest wait for an answer, and for idle
};

struct AdReliabilityResult {
    std::uint32_t seed = 0;
    std::string broken;  // the first broken rule, empty when all held
    long requests = 0, refusedAtOnce = 0, appOpenRequests = 0, appOpenDropped = 0, frames = 0;
    bool ok() const { return broken.empty(); }
};

class AdReliabilityDriver {
public:
    AdReliabilityDriver(AdReliabilityWorld world, std::uint32_t seed) : w_(std::move(world)), rng_(seed) {
        result_.seed = seed;
    }

    AdReliabilityResult Run(long requests) {
        using namespace Vankit::Mediation;
        std::vector<Engine::EventToken> tokens;
        tokens.push_back(InterstitialControl::OnAllShowCallBack().Add([this](bool) { OnAll(Kind::Interstitial); }));
        tokens.push_back(RewardControl::OnAllShowCallBack().Add([this](bool) { OnAll(Kind::Rewarded); }));
        tokens.push_back(NativeFullscreenControl::OnAllShowCallBack().Add([this](bool) { OnAll(Kind::Native); }));
        tokens.push_back(AppOpenControl::OnAllShowCallBack().Add([this](bool) { ++appOpenAnswers_; }));
        // Raised after the resume checker's handler: a resume that neither answered nor put an
        // app-open ad on screen was dropped.
        const auto stateToken = Platform::Ads::AppStateNotifier::AppStateChanged().Add([this](Platform::Ads::AppState s) {
            if (s != Platform::Ads::AppState::Foreground) return;
            const bool started = AppOpenControl::Instance().IsShow() && !appOpenShowingAtQueue_;
            if (appOpenAnswers_ == answersAtQueue_ && !started) ++result_.appOpenDropped;
        });
        while (result_.requests < requests && result_.ok()) {
            Act();
            Frame();
        }
        // To idle: the app in the foreground, banners hidden, every ad gone.
        if (background_) Foreground();
        BannerControl::Instance().HideAll();
        for (int i = 0; i < w_.idleFrames && result_.ok() && !Idle(); ++i) Frame();
        if (result_.ok()) CheckIdle();
        InterstitialControl::OnAllShowCallBack().Remove(tokens[0]);
        RewardControl::OnAllShowCallBack().Remove(tokens[1]);
        NativeFullscreenControl::OnAllShowCallBack().Remove(tokens[2]);
        AppOpenControl::OnAllShowCallBack().Remove(tokens[3]);
        Platform::Ads::AppStateNotifier::AppStateChanged().Remove(stateToken);
        return result_;
    }

private:
    enum class Kind { Interstitial, Rewarded, Native };
    struct Request {
        Kind kind;
        long number;
        int callbacks = 0;
        int events = 0;
    };

    void Break(const std::string& rule) {
        if (result_.broken.empty())
            result_.broken = Engine::Format("seed {0}, frame {1}, request {2}: {3}", result_.seed, result_.frames,
                                            result_.requests, rule);
    }

    bool AnyOpen() const { return open_ > 0 || appOpenAsked_ > appOpenAnswers_ + result_.appOpenDropped; }

    void Act() {
        using namespace Vankit::Mediation;
        const float roll = rng_.Value();
        if (!AnyOpen() && roll < 0.08f) {
            const float pick = rng_.Value();
            if (pick < 0.5f) {
                const bool overlay = rng_.Chance(0.5f);
                ShowInterstitial(overlay);
                if (rng_.Chance(0.1f)) ShowInterstitial(false);  // a second request at once: refused
            } else if (pick < 0.8f) {
                auto r = NewRequest(Kind::Rewarded);
                RewardControl::Instance().Show(Callback(r), w_.rewardedId, "reliability");
            } else {
                auto r = NewRequest(Kind::Native);
                NativeFullscreenControl::Instance().Show(Callback(r), w_.nativeId, 0);
                // Shown on its own, the ad's close countdown starts at once (the player waits it out).
                if (r->callbacks == 0) NativeFullscreenControl::Instance().StartCountdown();
            }
        }
        if (rng_.Chance(0.004f)) {
            if (background_)
                Foreground();
            else
                Background();
        }
        if (rng_.Chance(0.01f)) {
            static const char* kBanners[] = {"none", "native", "mrec"};
            BannerControl::Instance().Show(kBanners[rng_.Range(0, 3)], false, Vankit::Core::AdPositionSDK::None,
                                           BannerControl::kFarOffset, BannerControl::kFarOffset, true);
        }
        if (rng_.Chance(0.005f)) BannerControl::Instance().HideAll();
    }

    void ShowInterstitial(bool overlay) {
        auto r = NewRequest(Kind::Interstitial);
        const bool wasOpen = Vankit::Mediation::InterstitialControl::Instance().IsShow();
        Vankit::Mediation::InterstitialControl::Instance().Show(Callback(r), w_.interstitialId, "reliability", overlay,
                                                               rng_.Chance(0.5f), true);
        if (wasOpen && r->callbacks == 0) Break("a second interstitial request was not refused at once");
        if (r->callbacks > 0) ++result_.refusedAtOnce;
    }

    void Background() {
        Engine::FrameHooks::Main().QueueBackground();
        background_ = true;
    }
    void Foreground() {
        // The checker asks at the next frame's app events, before any ad event of that frame.
        answersAtQueue_ = appOpenAnswers_;
        appOpenShowingAtQueue_ = Vankit::Mediation::AppOpenControl::Instance().IsShow();
        Engine::FrameHooks::Main().QueueForeground();
        ++appOpenAsked_;
        ++result_.appOpenRequests;
        background_ = false;
    }

    std::shared_ptr<Request> NewRequest(Kind kind) {
        auto r = std::make_shared<Request>(Request{kind, ++result_.requests});
        requests_.push_back(r);
        ++open_;
        if (kind == Kind::Interstitial) ++openInterstitials_;
        return r;
    }
    Vankit::Mediation::AdResult Callback(const std::shared_ptr<Request>& r) {
        return [this, r](bool) {
            if (++r->callbacks > 1) {
                Break(Engine::Format("request {0} answered twice", r->number));
            } else {
                --open_;
                if (r->kind == Kind::Interstitial) --openInterstitials_;
            }
            lastAnswered_[static_cast<int>(r->kind)] = r;
        };
    }
    void OnAll(Kind kind) {
        auto& last = lastAnswered_[static_cast<int>(kind)];
        if (kind == Kind::Native && !last && OpenInterstitial()) return;  // the interstitial's own native ad
        if (!last || last->callbacks != 1 || last->events != 0) {
            Break("an OnAllShowCallBack without a fresh answer before it");
            return;
        }
        ++last->events;
        last.reset();
    }

    void Frame() {
        w_.frame();
        ++result_.frames;
        CheckScreen();
        stalled_ = AnyOpen() ? stalled_ + 1 : 0;
        if (stalled_ > w_.idleFrames) Break(Engine::Format("a request stayed open for {0} frames: {1}", stalled_, Open()));
    }

    // No two full-screen ads of different requests on screen; an interstitial's native ad excepted.
    void CheckScreen() {
        using Vankit::Core::AdTypes;
        int inter = 0, native = 0, others = 0;
        for (const auto& [type, adapter] : w_.adapters) {
            if (!adapter->IsShowed()) continue;
            if (type == AdTypes::interstitial)
                ++inter;
            else if (type == AdTypes::native_fullscreen)
                ++native;
            else
                ++others;
        }
        const int total = inter + native + others;
        if (total <= 1) return;
        const bool chain = others == 0 && inter <= 1 && native <= 1 && OpenInterstitial();
        if (!chain) Break(Engine::Format("{0} interstitial, {1} native and {2} other full-screen ads on screen", inter,
                                         native, others));
    }
    bool OpenInterstitial() const { return openInterstitials_ > 0; }
    std::string Open() const {
        static const char* kNames[] = {"interstitial", "rewarded", "native"};
        std::string out;
        for (const auto& r : requests_)
            if (r->callbacks == 0) out += Engine::Format("{0} request {1}; ", kNames[static_cast<int>(r->kind)], r->number);
        return out + Engine::Format("{0} resumes asked, {1} answered, {2} dropped", appOpenAsked_, appOpenAnswers_,
                                    result_.appOpenDropped);
    }

    bool Idle() const {
        if (AnyOpen()) return false;
        for (const auto& [type, adapter] : w_.adapters)
            if (adapter->IsShowed()) return false;
        return true;
    }

    void CheckIdle() {
        for (const auto& r : requests_) {
            if (r->callbacks != 1 || r->events != 1) {
                Break(Engine::Format("request {0} answered {1} times, {2} events", r->number, r->callbacks, r->events));
                return;
            }
        }
        if (appOpenAnswers_ != appOpenAsked_ - result_.appOpenDropped)
            Break(Engine::Format("{0} app-open answers for {1} resumes, {2} dropped", appOpenAnswers_, appOpenAsked_,
                                 result_.appOpenDropped));
        if (Engine::Time::timeScale() != 1) Break(Engine::Format("time scale {0} at idle", Engine::Time::timeScale()));
        if (Engine::AudioListener::volume() != 1) Break(Engine::Format("volume {0} at idle", Engine::AudioListener::volume()));
        if (Vankit::Mediation::LoadingAdFakeController::IsInstanceValid() &&
            Vankit::Mediation::LoadingAdFakeController::Instance()->IsShowing())
            Break("the loading overlay is still on at idle");
        if (w_.impressions && w_.paidTracked && w_.impressions() != w_.paidTracked())
            Break(Engine::Format("{0} impressions, {1} paid values tracked", w_.impressions(), w_.paidTracked()));
    }

    AdReliabilityWorld w_;
    Engine::Random rng_;
    AdReliabilityResult result_;
    std::vector<std::shared_ptr<Request>> requests_;
    std::shared_ptr<Request> lastAnswered_[3];
    long appOpenAsked_ = 0, appOpenAnswers_ = 0, open_ = 0, openInterstitials_ = 0;
    bool background_ = false;
    long stalled_ = 0, answersAtQueue_ = 0;
    bool appOpenShowingAtQueue_ = false;
};

}  // namespace TestSupport
