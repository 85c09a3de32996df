#pragma once
// Fakes of the ad start-up: a mediation network that reports its start a number of frames after
// Initialize (success, failure, or never), and an adapter factory that records each call, can
// throw, and registers one fake adapter per unit of its network with the unit's control. Header-only: only the tests that link the mediation library include it.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/task/MainThreadQueue.h"
#include "mediation/AdManager.h"
#include "mediation/AdRecords.h"
#include "mediation/AppOpenControl.h"
#include "mediation/BannerControl.h"
#include "mediation/InterstitialControl.h"
#include "mediation/NativeFullscreenControl.h"
#include "mediation/RewardControl.h"
#include "tests/support/FakeAds.h"
#include "mediation/AdSettings.h"
#include "mediation/AdapterInterfaces.h"

namespace TestSupport {

class FakeMediationAdapter : public Vankit::Mediation::IMediationAdapter {
public:
    enum class Outcome { Success, Failure, Never };

    FakeMediationAdapter(Vankit::Core::MediationType type, Outcome outcome, int frames = 1)
        : type_(type), outcome_(outcome), frames_(frames) {}

    Vankit::Core::MediationType NetworkType() const override { return type_; }
    bool IsInitialized() const override { return *initialized_; }
    int Timeout() const override { return 10; }
    void Initialize(const std::shared_ptr<Vankit::Mediation::MediationConfigSDK>& config) override {
        ++initializeCalls;
        lastConfig = config;
        if (outcome_ != Outcome::Never) Report(type_, outcome_ == Outcome::Success, frames_, initialized_);
    }

    int initializeCalls = 0;
    std::shared_ptr<Vankit::Mediation::MediationConfigSDK> lastConfig;

private:
    // On the main thread, `frames` drains later (0: at once), to the live manager if there is one.
    static void Report(Vankit::Core::MediationType type, bool success, int frames, std::shared_ptr<bool> flag) {
        if (frames <= 0) {
            *flag = success;
            if (Vankit::Mediation::AdManager::IsInstanceValid())
                Vankit::Mediation::AdManager::Instance()->MediationAdapterInitializeDone(type, success);
            return;
        }
        Engine::MainThreadContext::Post([=] { Report(type, success, frames - 1, flag); });
    }

    Vankit::Core::MediationType type_;
    Outcome outcome_;
    int frames_;
    std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);  // outlives the adapter while a report is due
};

class FakeAdapterFactory : public Vankit::Mediation::IAdapterFactory {
public:
    explicit FakeAdapterFactory(Vankit::Core::MediationType type, std::string error = {})
        : type_(type), error_(std::move(error)) {}

    Vankit::Core::MediationType MediationType() const override { return type_; }
    void CreateAndRegisterAdapters(bool enableTesting) override {
        calls.push_back(enableTesting);
        if (!error_.empty()) throw std::runtime_error(error_);
        using namespace Vankit::Mediation;
        using Vankit::Core::AdTypes;
        RegisterFullscreen<Vankit::Remote::InterstitialConfigSDK>(AdTypes::interstitial, [](auto& g, auto a) {
            InterstitialControl::Instance().Add(g, a);
        });
        RegisterFullscreen<Vankit::Remote::RewardedVideoConfigSDK>(AdTypes::rewarded, [](auto& g, auto a) {
            RewardControl::Instance().Add(g, a);
        });
        RegisterFullscreen<Vankit::Remote::AppOpenConfigSDK>(AdTypes::app_open, [](auto& g, auto a) {
            AppOpenControl::Instance().Add(g, a);
        });
        RegisterFullscreen<Vankit::Remote::NativeFullScreenConfigSDK>(AdTypes::native_fullscreen, [](auto& g, auto a) {
            NativeFullscreenControl::Instance().Add(g, a);
        });
        const auto& banners = Vankit::Remote::BannerConfigSDK::Instance()->Units;
        for (std::size_t i = 0; i < banners.size(); ++i) {
            const auto& unit = banners[i];
            if (unit.Mediation != type_ || !HasGroup("BannerConfigSDK", unit.Group, i)) continue;
            std::shared_ptr<FakeBannerAdapter> fake;
            const int priority = static_cast<int>(i);
            switch (unit.bannerType) {
                case Vankit::Mediation::BannerType::native_banner:
                    fake = std::make_shared<FakeNativeBannerAdapter>(unit.Group, type_, priority, Behaviour(),
                                                                     AdTypes::native_banner);
                    break;
                case Vankit::Mediation::BannerType::mrec:
                    fake = std::make_shared<FakeBannerAdapter>(unit.Group, type_, priority, Behaviour(), AdTypes::mrec);
                    break;
                default:
                    fake = std::make_shared<FakeBannerAdapter>(unit.Group, type_, priority, Behaviour(), AdTypes::banner);
                    break;
            }
            bannerFakes.push_back(fake);
            BannerControl::Instance().Add(unit.Group, fake);
        }
    }

    std::vector<bool> calls;  // enableTesting of each call
    // The behaviour of the fakes it makes; with a seed, each fake draws from its own seed (this
    // one plus the fake's number).
    FakeAdBehaviour behaviour;
    std::vector<std::shared_ptr<FakeFullscreenAdapter>> fullscreenFakes;
    std::vector<std::shared_ptr<FakeBannerAdapter>> bannerFakes;

private:
    FakeAdBehaviour Behaviour() {
        FakeAdBehaviour b = behaviour;
        if (b.seed) b.seed = *b.seed + static_cast<std::uint32_t>(++made_);
        return b;
    }
    // A unit without a Group is skipped with a warning naming the record and the index.
    static bool HasGroup(const char* record, const std::string& group, std::size_t index) {
        if (!group.empty()) return true;
        Vankit::Logger::VLogger::LogWarning(Engine::Format("[Vankit] {0} unit {1} has no Group, skipped", record, index),
                                            "Mediation");
        return false;
    }
    template <class Record, class AddFn>
    void RegisterFullscreen(Vankit::Core::AdTypes type, AddFn add) {
        const auto record = Record::Instance();
        for (std::size_t i = 0; i < record->Units.size(); ++i) {
            const auto& unit = record->Units[i];
            if (unit.Mediation != type_ || !HasGroup(Record::kTypeName, unit.Group, i)) continue;
            FakeAdBehaviour b = Behaviour();
            b.retryCount = record->RetryCount;
            auto settings = std::make_shared<std::decay_t<decltype(unit)>>(unit);
            auto fake = std::make_shared<FakeFullscreenAdapter>(type, type_, static_cast<int>(i), b, settings);
            fullscreenFakes.push_back(fake);
            add(unit.Group, fake);
        }
    }

    Vankit::Core::MediationType type_;
    std::string error_;
    int made_ = 0;
};

}  // namespace TestSupport
