#pragma once
// Shows a blocking "no internet" popup when the device reports no network: once after start,
// whenever the app regains focus and on the popup's retry button. A recheck that shows the popup
// pauses the game through the time scale. Lines on the channel "InternetChecker".
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"

namespace Vankit::Extensions {

class InternetCheckerPopup;

class InternetChecker : public Engine::Component {
public:
    static constexpr const char* kTypeName = "InternetChecker";

    Engine::Ref<InternetCheckerPopup> internetCheckerPopup;
    bool isCheckAtStartup = true;
    bool canCheckInternet = true;
    bool isCheckOnAppFocus = true;
    float savedTimeScale = 1.0f;

    static Engine::Ref<InternetChecker> Instance();
    static bool IsInstanceValid();
    static bool HasInternetConnection();
    static bool HasTurnOffInternet() { return !HasInternetConnection(); }
    static void ShowPopup(bool show);

    void CheckInternetConnection();
    void RecheckInternetConnection();
    void SetCanCheckInternet(bool value);
    void Show(bool show);
    // The start-up decision has run.
    bool StartupChecked() const { return startupChecked_; }

    void OnCreate() override;
    void OnStart() override;
    void OnAppFocus(bool focused) override;
    static void DeclareFields(Engine::Serial::TableBuilder<InternetChecker>& t) {
        t.Field("internetCheckerPopup", &InternetChecker::internetCheckerPopup)
            .Field("isCheckAtStartup", &InternetChecker::isCheckAtStartup)
            .Field("canCheckInternet", &InternetChecker::canCheckInternet)
            .Field("isCheckOnAppFocus", &InternetChecker::isCheckOnAppFocus);
    }

private:
    bool startupChecked_ = false;
};

class InternetCheckerPopup : public Engine::Component {
public:
    static constexpr const char* kTypeName = "InternetCheckerPopup";
    Engine::Ref<Engine::Button> tryAgainBtn;
    void OnStart() override;
    static void DeclareFields(Engine::Serial::TableBuilder<InternetCheckerPopup>& t) {
        t.Field("tryAgainBtn", &InternetCheckerPopup::tryAgainBtn);
    }
};

}  // namespace Vankit::Extensions
