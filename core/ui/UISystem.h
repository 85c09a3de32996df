#pragma once
// The panel system of a scene: a main canvas with one child canvas per layer (child 0 Menu,
// 1 Popup, 2 Overlay), a registry (UISO) of panel templates, and the instances made from them.
// ShowPanel<T> takes an idle instance of T's panel id (making the first one from the registry),
// shows it on top of its layer and returns it; a hidden instance goes back into its id's idle
// queue and is reused. Panel ids resolve (GetPanelId<T>) from the loaded instances of exactly T,
// then the registry templates of exactly T, then T's class name.
//
// An id whose registry row was found by key or id but whose template carries another ID (a
// template of a class other than T) resolves to the template's ID from then on, so the copy is
// found again and not made anew at each show.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/base/Singleton.h"
#include "core/ui/IUIButtonConfigProvider.h"
#include "core/ui/UIAnimationPreset.h"
#include "core/ui/UIButtonConfig.h"
#include "core/ui/UIPanel.h"
#include "core/ui/UISO.h"
#include "core/ui/UITypes.h"
#include "engine/object/Event.h"
#include "engine/core/TypeName.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/Canvas.h"

namespace Vankit::UISystem {

class CanvasFollowDevice;

class UISystem : public Core::SingletonComponent<UISystem>, public IUIButtonConfigProvider {
public:
    static constexpr const char* kTypeName = "UISystem";
    using PanelQueue = std::deque<Engine::Ref<UIPanel>>;

    Engine::Asset<UISO> _uiSO;
    Engine::Ref<Engine::Canvas> _mainCanvas;
    Engine::Ref<CanvasFollowDevice> _canvasFollowDevice;
    Engine::Ref<Engine::Camera> _uiCamera;
    Engine::RenderMode canvasRenderMode = Engine::RenderMode::ScreenSpaceCamera;
    Engine::Asset<UIAnimationPreset> defaultAnimationPreset;
    Engine::Asset<UIButtonConfig> defaultButtonConfig;
    // Listeners can be added and removed; nothing raises them.
    Engine::Event<Engine::Vector2> OnResolutionChanged;
    Engine::Event<int> OnDisplayChanged;

    Engine::Canvas* mainCanvas() const { return _mainCanvas.get(); }
    CanvasFollowDevice* canvasFollowDevice() const { return _canvasFollowDevice.get(); }
    Engine::Camera* uiCamera() const { return _uiCamera.get(); }
    float TimeWaitActiveCamera() const { return _timeWaitActiveCamera; }
    void SetTimeWaitActiveCamera(float seconds) { _timeWaitActiveCamera = seconds; }

    // The singleton step, then the layer canvases, then the camera wait.
    void OnCreate() override;
    std::shared_ptr<UIButtonSettings> GetButtonSettings() const override;

    template <class T> T* ShowPanel(UIPanel::Callback onShow = {}, UIPanel::Callback onHide = {});
    template <class T> T* ShowPanelAdditive(UIPanel::Callback onShow = {}, UIPanel::Callback onHide = {});
    template <class T> void HidePanel() { HidePanelsWithId(GetPanelId<T>()); }
    template <class T> bool IsShowing() const { return IsShowingId(GetPanelId<T>()); }
    template <class T> T* GetPanel() const;
    template <class T> std::vector<UIPanel*> GetDisplayedPanels() const { return PanelsWithId(GetPanelId<T>()); }
    template <class T> PanelQueue* GetHiddenPanels(bool canMultiple) {
        return GetHiddenPanels(typeid(T), Engine::TypeName<T>(), canMultiple);
    }
    template <class T> std::string GetPanelId() const { return GetPanelId(typeid(T), Engine::TypeName<T>()); }

    // Hand-back from UIPanel::Hide: queues the panel and deactivates it; a panel whose id has no
    // queue (placed in the scene by hand) is left as it is.
    void HidePanel(UIPanel& panel);
    // Hide() on every instance of the layer whose object is active in the hierarchy.
    void HidePanel(UIPanelType panelType);
    void HideAllPanels();
    // Nothing is destroyed: the same as HideAllPanels.
    void DestroyAllPanels();
    bool IsAnyPanelShowing(UIPanelType canvasType) const;

    // Makes the camera the UI camera and the fitter's camera (which re-fits), gives it to the
    // main canvas and restarts the camera wait.
    void SetGameCamera(Engine::Camera* camera);
    void RemoveWaitTimeActiveCamera();

    // The non-template work behind the templates, by exact type and class name.
    std::string GetPanelId(const std::type_info& type, const std::string& className) const;
    PanelQueue* GetHiddenPanels(const std::type_info& type, const std::string& className, bool canMultiple);
    // Steps 1-2 of a show; the shown panel, or null (logged).
    UIPanel* ShowPanel(const std::type_info& type, const std::string& className, UIPanel::Callback onShow,
                       UIPanel::Callback onHide, bool canMultiple);
    // Null with the type error logged when the panel is not exactly `type`.
    static UIPanel* CheckExactly(UIPanel* panel, const std::type_info& type, const std::string& className);

    // Read access for tests and tools.
    const std::vector<Engine::Ref<UIPanel>>& loadPanels() const { return _loadPanels; }
    const std::unordered_map<std::string, PanelQueue>& hiddenPanels() const { return _hiddenPanels; }
    Engine::Canvas* LayerCanvas(UIPanelType type) const;

    static void DeclareFields(Engine::Serial::TableBuilder<UISystem>& t);

private:
    void HidePanelsWithId(const std::string& id);
    bool IsShowingId(const std::string& id) const;
    std::vector<UIPanel*> PanelsWithId(const std::string& id) const;
    void RestartCameraWait();
    Engine::Routine WaitTimeActiveCamera();

    std::vector<Engine::Ref<UIPanel>> _loadPanels;
    std::unordered_map<std::string, PanelQueue> _hiddenPanels;
    std::map<UIPanelType, Engine::Ref<Engine::Canvas>> _canvases;
    // Resolved id -> the ID its copy was stored under, when they differ.
    std::unordered_map<std::string, std::string> _storedIds;
    float _timeWaitActiveCamera = 0.0f;
    Engine::RoutineHandle _cameraWait;
};

template <class T>
T* UISystem::ShowPanel(UIPanel::Callback onShow, UIPanel::Callback onHide) {
    static_assert(std::is_base_of_v<UIPanel, T>);
    UIPanel* panel = ShowPanel(typeid(T), Engine::TypeName<T>(), std::move(onShow), std::move(onHide), false);
    return static_cast<T*>(CheckExactly(panel, typeid(T), Engine::TypeName<T>()));
}

template <class T>
T* UISystem::ShowPanelAdditive(UIPanel::Callback onShow, UIPanel::Callback onHide) {
    static_assert(std::is_base_of_v<UIPanel, T>);
    UIPanel* panel = ShowPanel(typeid(T), Engine::TypeName<T>(), std::move(onShow), std::move(onHide), true);
    return static_cast<T*>(CheckExactly(panel, typeid(T), Engine::TypeName<T>()));
}

template <class T>
T* UISystem::GetPanel() const {
    const std::vector<UIPanel*> panels = PanelsWithId(GetPanelId<T>());
    return panels.empty() ? nullptr : dynamic_cast<T*>(panels.front());
}

}  // namespace Vankit::UISystem
