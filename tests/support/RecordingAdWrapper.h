#pragma once
// An ad-wrapper port that records each interstitial request and answers when the test says so.
#include <string>
#include <vector>

#include "core/services/IAdWrapperPort.h"
#include "engine/core/Format.h"

namespace TestSupport {

class RecordingAdWrapper : public Vankit::Core::IAdWrapperPort {
public:
    struct Request {
        Callback callback, callbackFail;
    };
    std::vector<std::string> lines;
    std::vector<Request> pending;

    void ShowInterstitial(Callback callback, Callback callbackFail, TrackingParamCustom::Location location,
                          bool canShow) override {
        lines.push_back(Engine::Format("interstitial {0} {1}", location, canShow));
        if (!canShow) {
            if (callback) callback();
            return;
        }
        pending.push_back({std::move(callback), std::move(callbackFail)});
    }
    // Answers the oldest request: shown (success) or not.
    void Answer(bool shown) {
        if (pending.empty()) return;
        Request r = std::move(pending.front());
        pending.erase(pending.begin());
        if (shown && r.callback) r.callback();
        if (!shown && r.callbackFail) r.callbackFail();
    }
};

}  // namespace TestSupport
