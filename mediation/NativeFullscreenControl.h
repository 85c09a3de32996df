#pragma once
// The native full-screen ads: adapters grouped by id, a show interval per id, the show of the
// first loaded adapter, the close countdown, and the loading walk. Its one show caller is the
// interstitial control, which lines a native ad up behind an interstitial. Main thread.
#include <memory>
#include <string>

#include "core/base/Singleton.h"
#include "mediation/AdGroups.h"

namespace Vankit::Mediation {

class NativeFullscreenControl : public Core::Singleton<NativeFullscreenControl> {
public:
    static constexpr const char* kTypeName = "NativeFullscreenControl";
    NativeFullscreenControl();
    ~NativeFullscreenControl();
    NativeFullscreenControl(const NativeFullscreenControl&) = delete;
    NativeFullscreenControl& operator=(const NativeFullscreenControl&) = delete;

    // Every request ends with one answer: the callback, then OnAllShowCallBack. A refused or failed
    // show answers false; a registered id with nothing loaded starts its load and answers false.
    void Show(AdResult callback, const std::string& nativeFullscreenID, float delay);
    void Show(const std::string& nativeFullscreenID, float delay) { Show(nullptr, nativeFullscreenID, delay); }
    // The first id, in registration order, with a loaded adapter; "" when none.
    std::string IdHaveLoaded() const;
    bool IsLoaded(const std::string& nativeFullscreenID) const;
    bool IsShow() const;
    bool IsCanShow() const { return isEnable_; }
    bool IsGetRemoteConfigDone() const { return isGetRemoteConfigDone_; }
    void SetEnable(bool isEnable);
    void StartCountdown();
    void Load(const std::string& nativeFullscreenID, AdResult callback);
    void Destroy(const std::string& nativeFullscreenID);
    VK_AD_ACTION_SETTERS(groups_)
    static Engine::Event<bool>& OnAllShowCallBack();

    // Inside the ad layer.
    void Add(const std::string& nativeFullscreenID, std::shared_ptr<INativeFullscreenAdapter> nativeFullscreen);
    void Remove(const std::string& nativeFullscreenID, const std::shared_ptr<INativeFullscreenAdapter>& unused = nullptr);
    void LoadByMediationType(const std::string& nativeFullscreenID, AdResult callback, Core::MediationType mediationType);
    AdStatus* GetAdStatus(const std::string& id) { return groups_.Status(id); }

private:
    struct Request : ShowRequest {
        AdResult onRequestShow;
    };
    void SetupRemoteConfig();
    void ShowInternal(const std::shared_ptr<Request>& request, float delay);
    void OnComplete(const std::shared_ptr<Request>& request, bool isSuccess);
    void OnResume();

    bool isGetRemoteConfigDone_ = false;
    AdGroups<INativeFullscreenAdapter> groups_;
    std::shared_ptr<INativeFullscreenAdapter> unitShowed_;
    bool isEnable_ = true;
    Engine::EventToken resumeToken_ = 0;
};

}  // namespace Vankit::Mediation
