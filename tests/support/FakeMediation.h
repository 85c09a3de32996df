#pragma once
// Fakes of the ad start-up: a mediation network that reports its start a number of frames after
// Initialize (success, failure, or never), and an adapter factory that records each call and can
// throw. Header-only: only the tests that link the mediation library include it.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/MainThreadQueue.h"
#include "mediation/AdManager.h"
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
    }

    std::vector<bool> calls;  // enableTesting of each call

private:
    Vankit::Core::MediationType type_;
    std::string error_;
};

}  // namespace TestSupport
