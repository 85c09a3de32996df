/*
 * Finds, copies, shows and takes back panels. ShowPanel asks GetHiddenPanels for the idle queue of
 * a panel id, which holds a waiting copy or a new one instantiated from the registry under its
 * layer's canvas. A shown panel is out of its queue until its hide ends and UIPanel calls
 * HidePanel with itself. _loadPanels lists the copies, shown or idle, for the queries and group
 * hides; its references can be dead, so they are checked at each use. OnCreate has to map the
 * layer canvases before a first copy can be made.
 */
#include "core/ui/UISystem.h"

#include <algorithm>

#include "core/logger/VLogger.h"
#include "core/ui/CanvasFollowDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/serial/Layers.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

namespace {
constexpr const char* kChannel = "UISystem";

// Compares exact classes, so a request for a base class does not pick up a template that carries a
// derived panel.
bool HasComponentExactly(const Engine::GameObject& object, const std::type_info& type) {
    for (const auto& c : object.components()) {
        const Engine::Component& component = *c;
        if (component.alive() && typeid(component) == type) return true;
    }
    return false;
}

// The template's panel; a row whose template has none is logged and skipped.
UIPanel* TemplateOf(const UISOEntry& entry) {
    if (!entry.Panel) return nullptr;
    UIPanel* panel = entry.Template();
    if (!panel)
        Logger::VLogger::LogError("Registry entry '" + entry.Key + "': template '" + entry.Panel.path() +
                                      "' has no UIPanel component",
                                  kChannel);
    return panel;
}
}  // namespace

void UISystem::OnCreate() {
    SingletonComponent<UISystem>::OnCreate();
    // A duplicate stops here and leaves the canvases and the camera alone.
    if (IsDuplicate()) return;
    const int uiLayer = Engine::Layers::NameToLayer("UI");
    Engine::Canvas* main = _mainCanvas.get();
    if (!main) {
        Logger::VLogger::LogError("UISystem has no main canvas: no panel can be shown", kChannel);
    } else {
        main->sortingLayerName = "UI";
        if (uiLayer >= 0) main->gameObject().SetLayer(uiLayer);
        const std::vector<Engine::Transform*> children = main->transform().children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            Engine::GameObject& child = children[i]->gameObject();
            Engine::Canvas* canvas = child.GetComponent<Engine::Canvas>();
            if (!canvas) continue;
            if (Engine::RectTransform* rect = child.GetComponent<Engine::RectTransform>()) {
                // Anchors at opposite corners with zero offsets stretch the layer over the whole
                // main canvas, whatever its authored layout was.
                rect->SetAnchorMin(Engine::Vector2(0, 0));
                rect->SetAnchorMax(Engine::Vector2(1, 1));
                rect->SetPivot(Engine::Vector2(0.5f, 0.5f));
                rect->SetOffsetMin(Engine::Vector2(0, 0));
                rect->SetOffsetMax(Engine::Vector2(0, 0));
                rect->SetAnchoredPosition3D(Engine::Vector3(0, 0, 0));
                rect->SetLocalScale(Engine::Vector3(1, 1, 1));
            }
            canvas->SetRenderMode(canvasRenderMode);
            canvas->worldCamera = Engine::Ref<Engine::Component>(_uiCamera.get());
            canvas->overrideSorting = true;
            canvas->vertexColorAlwaysGammaSpace = true;
            canvas->sortingLayerName = "UI";
            if (uiLayer >= 0) child.SetLayer(uiLayer);
            // The child's index under the main canvas is its UIPanelType value, so reordering the
            // children moves panels to other layers. A child without a canvas is skipped but still
            // uses up its index: a canvas at index 2 stays value 2 even if child 1 has none.
            _canvases[static_cast<UIPanelType>(i)] = Engine::Ref<Engine::Canvas>(canvas);
        }
    }
    RestartCameraWait();
}

std::shared_ptr<UIButtonSettings> UISystem::GetButtonSettings() const {
    if (defaultButtonConfig) return SettingsOf(defaultButtonConfig);
    return std::make_shared<UIButtonSettings>();
}

// Null covers both a type that was never mapped and a canvas destroyed since.
Engine::Canvas* UISystem::LayerCanvas(UIPanelType type) const {
    auto it = _canvases.find(type);
    return it == _canvases.end() ? nullptr : it->second.get();
}

std::string UISystem::GetPanelId(const std::type_info& type, const std::string& className) const {
    std::string id;
    bool found = false;
    // Loaded copies are asked first, because a copy's ID is the key its queue is stored under. The
    // registry comes next, and the class name is the last resort.
    for (const auto& ref : _loadPanels)
        if (UIPanel* panel = ref.get(); panel && typeid(*panel) == type) {
            id = panel->ID;
            found = true;
            break;
        }
    if (!found && _uiSO) {
        for (const UISOEntry& entry : _uiSO->Entries) {
            if (!entry.Panel || !HasComponentExactly(*entry.Panel, type)) continue;
            // A template without an ID leaves the id to the class name.
            if (UIPanel* panel = entry.Template(); panel && !panel->ID.empty()) {
                id = panel->ID;
                found = true;
                break;
            }
        }
    }
    if (!found) id = className;
    // Follows the redirect that GetHiddenPanels records when a copy was stored under another id
    // than the one asked for.
    if (auto it = _storedIds.find(id); it != _storedIds.end()) return it->second;
    return id;
}

// Returns a queue with at least one panel, or null. The pointer leads into _hiddenPanels, so the
// caller should take its panel at once and not keep it.
UISystem::PanelQueue* UISystem::GetHiddenPanels(const std::type_info& type, const std::string& className,
                                                bool canMultiple) {
    const std::string id = GetPanelId(type, className);
    if (auto it = _hiddenPanels.find(id); it != _hiddenPanels.end()) {
        PanelQueue& queue = it->second;
        // ShowPanel uses the front panel without a null check, so dead references have to go
        // first.
        std::erase_if(queue, [](const Engine::Ref<UIPanel>& p) { return !p.alive(); });
        if (!queue.empty()) return &queue;
        // A known id with nothing idle gets a further copy only when canMultiple is set.
        if (!canMultiple) return nullptr;
    }
    if (!_uiSO) {
        Logger::VLogger::LogError("UISystem has no panel registry", kChannel);
        return nullptr;
    }
    const UISOEntry* match = nullptr;
    UIPanel* source = nullptr;
    for (const UISOEntry& entry : _uiSO->Entries) {
        UIPanel* panel = TemplateOf(entry);
        if (!panel) continue;
        // The three tests are tried together row by row, so an earlier row that matches by Key
        // wins over a later one that matches by class.
        if (HasComponentExactly(*entry.Panel, type) || (!panel->ID.empty() && panel->ID == id) || entry.Key == id) {
            match = &entry;
            source = panel;
            break;
        }
    }
    if (!match) return nullptr;

    // Looked up before instantiating, so a missing layer leaves no stray copy behind.
    Engine::Canvas* layer = LayerCanvas(source->PanelType);
    if (!layer) {
        Logger::VLogger::LogError("Panel " + id + " cannot be made: no layer canvas for " +
                                      Engine::EnumToString(source->PanelType),
                                  kChannel);
        return nullptr;
    }
    Engine::GameObject* copyObject = Engine::Instantiate(match->Panel, &layer->transform());
    UIPanel* copy = copyObject ? copyObject->GetComponent<UIPanel>() : nullptr;
    if (!copy) {
        Logger::VLogger::LogError("Panel " + id + " could not be copied from '" + match->Panel.path() + "'", kChannel);
        return nullptr;
    }
    // HidePanel finds the queue through this ID, so it must be set before the panel is shown.
    copy->ID = source->ID.empty() ? id : source->ID;
    PanelQueue& queue = _hiddenPanels[copy->ID];
    queue.clear();
    queue.emplace_back(copy);
    // A second listing would make the group calls visit the same panel twice.
    const bool listed = std::any_of(_loadPanels.begin(), _loadPanels.end(),
                                    [copy](const Engine::Ref<UIPanel>& p) { return p.get() == copy; });
    if (!listed) _loadPanels.emplace_back(copy);
    // Say class name Foo matches a row by Key while the template's ID is Bar. The copy is queued
    // under Bar, and this entry sends later requests for Foo there.
    if (copy->ID != id) _storedIds[id] = copy->ID;

    // Look the queue up under the id the copy was stored with.
    PanelQueue& stored = _hiddenPanels[copy->ID];
    return stored.empty() ? nullptr : &stored;
}

UIPanel* UISystem::ShowPanel(const std::type_info& type, const std::string& className, UIPanel::Callback onShow,
                             UIPanel::Callback onHide, bool canMultiple) {
    PanelQueue* queue = GetHiddenPanels(type, className, canMultiple);
    if (!queue || queue->empty()) {
        Logger::VLogger::LogInfo("Panel " + GetPanelId(type, className) + " is not found or already showing", kChannel);
        return nullptr;
    }
    // A copy of the reference, since pop_front destroys the queue's element. It also tells
    // afterwards whether the panel outlived Show.
    Engine::Ref<UIPanel> ref = queue->front();
    // Taken out before Show runs its callback, so a nested request cannot receive the same panel
    // and a nested hide can queue it again.
    queue->pop_front();
    UIPanel* panel = ref.get();
    panel->ResetDefault(std::move(onShow), std::move(onHide));
    panel->Show();
    if (ref.alive()) panel->transform().SetAsLastSibling();
    return ref.get();
}

// Rows also match by ID or Key, so the panel found may be of another class than requested. Null
// passes through without a log entry.
UIPanel* UISystem::CheckExactly(UIPanel* panel, const std::type_info& type, const std::string& className) {
    if (!panel) return nullptr;
    if (typeid(*panel) == type) return panel;
    Logger::VLogger::LogError("Panel " + panel->ID + " is not of type " + className, kChannel);
    return nullptr;
}

void UISystem::HidePanel(UIPanel& panel) {
    auto it = _hiddenPanels.find(panel.ID);
    // A panel whose ID has no queue is left as it is, still active.
    if (it == _hiddenPanels.end()) return;
    PanelQueue& queue = it->second;
    // Hiding twice must not queue a panel twice, or two later shows could receive the same one.
    const bool queued =
        std::any_of(queue.begin(), queue.end(), [&panel](const Engine::Ref<UIPanel>& p) { return p.get() == &panel; });
    if (!queued) queue.emplace_back(&panel);
    panel.gameObject().SetActive(false);
}

std::vector<UIPanel*> UISystem::PanelsWithId(const std::string& id) const {
    std::vector<UIPanel*> out;
    for (const auto& ref : _loadPanels)
        if (UIPanel* panel = ref.get(); panel && panel->ID == id) out.push_back(panel);
    return out;
}

void UISystem::HidePanelsWithId(const std::string& id) {
    // Held as references, because the onHide of one panel may destroy another one in the list.
    std::vector<Engine::Ref<UIPanel>> panels;
    for (UIPanel* panel : PanelsWithId(id)) panels.emplace_back(panel);
    for (const auto& ref : panels)
        if (UIPanel* panel = ref.get(); panel && panel->gameObject().activeSelf()) panel->Hide();
}

// A panel counts as showing until its hide tween ends, since the object stays active up to
// HandBack.
bool UISystem::IsShowingId(const std::string& id) const {
    for (UIPanel* panel : PanelsWithId(id))
        if (panel->gameObject().activeSelf()) return true;
    return false;
}

void UISystem::HidePanel(UIPanelType panelType) {
    // Iterates over a copy: Hide can run callbacks that show new panels and so grow _loadPanels.
    // The activeInHierarchy test also passes over panels under an inactive layer, which
    // HideAllPanels would still hide.
    const std::vector<Engine::Ref<UIPanel>> panels = _loadPanels;
    for (const auto& ref : panels)
        if (UIPanel* panel = ref.get(); panel && panel->PanelType == panelType && panel->gameObject().activeInHierarchy())
            panel->Hide();
}

void UISystem::HideAllPanels() {
    const std::vector<Engine::Ref<UIPanel>> panels = _loadPanels;
    for (const auto& ref : panels)
        if (UIPanel* panel = ref.get(); panel && panel->gameObject().activeSelf()) panel->Hide();
}

// The copies stay loaded and return to their queues for reuse.
void UISystem::DestroyAllPanels() { HideAllPanels(); }

bool UISystem::IsAnyPanelShowing(UIPanelType canvasType) const {
    for (const auto& ref : _loadPanels)
        if (UIPanel* panel = ref.get(); panel && panel->PanelType == canvasType && panel->gameObject().activeSelf())
            return true;
    return false;
}

void UISystem::SetGameCamera(Engine::Camera* camera) {
    // Set before the wait restarts, because the routine switches off whichever camera is stored
    // here.
    _uiCamera = Engine::Ref<Engine::Camera>(camera);
    if (CanvasFollowDevice* fitter = _canvasFollowDevice.get()) fitter->SetCamera(camera);
    if (Engine::Canvas* main = _mainCanvas.get()) main->worldCamera = Engine::Ref<Engine::Component>(camera);
    RestartCameraWait();
}

void UISystem::RemoveWaitTimeActiveCamera() {
    StopRoutine(_cameraWait);
    _cameraWait = {};
    _timeWaitActiveCamera = 0;
    // A stopped routine no longer switches the camera back on, so it is done here. With the time
    // at zero, later restarts leave the camera alone.
    if (Engine::Camera* camera = _uiCamera.get()) camera->SetEnabled(true);
}

void UISystem::RestartCameraWait() {
    // Stopping the earlier routine first keeps two waits from switching the camera against each
    // other.
    if (_cameraWait) StopRoutine(_cameraWait);
    _cameraWait = {};
    if (!gameObject().activeInHierarchy()) return;
    _cameraWait = StartRoutine(WaitTimeActiveCamera());
}

Engine::Routine UISystem::WaitTimeActiveCamera() {
    // Zero skips the wait, a negative value keeps the camera off until the end of the frame, and a
    // positive one counts real seconds: 0.5 means half a second.
    const float seconds = _timeWaitActiveCamera;
    if (seconds == 0) co_return;
    if (Engine::Camera* camera = _uiCamera.get()) camera->SetEnabled(false);
    if (seconds < 0) {
        co_await Engine::EndOfFrame{};
    } else {
        co_await Engine::WaitForSecondsRealtime{seconds};
    }
    // Fetched again, since the camera may have been destroyed or replaced during the wait.
    if (Engine::Camera* camera = _uiCamera.get()) camera->SetEnabled(true);
}

// The layer map, the queues and the loaded list are not declared here, as they are built at run
// time.
void UISystem::DeclareFields(Engine::Serial::TableBuilder<UISystem>& t) {
    t.Private("_uiSO", &UISystem::_uiSO)
        .Private("_mainCanvas", &UISystem::_mainCanvas)
        .Private("_canvasFollowDevice", &UISystem::_canvasFollowDevice)
        .Private("_uiCamera", &UISystem::_uiCamera)
        .Field("canvasRenderMode", &UISystem::canvasRenderMode)
        .Field("defaultAnimationPreset", &UISystem::defaultAnimationPreset)
        .Field("defaultButtonConfig", &UISystem::defaultButtonConfig)
        .Private("_timeWaitActiveCamera", &UISystem::_timeWaitActiveCamera);
}

}  // namespace Vankit::UISystem
