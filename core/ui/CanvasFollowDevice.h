#pragma once
// Adapts a canvas (and optionally a camera) to the screen's shape: flips the scaler's reference
// resolution between portrait 1080 x 1920 and landscape 1920 x 1080, picks width or height
// matching, and looks the aspect up in a table of device shapes (Resolutions, ascending
// AspectCam) to set the camera's size or field of view and the scaler's balance, interpolating
// between neighbouring rows. Re-fits when its rect changes size (a rotation reaches it there) and
// on every GUI pass unless the camera's aspect is within 0.01 of the last fit; without a camera
// every such pass re-fits. With dispatchEventIfAspectChange, an aspect change is sent on the bus
// as "UpdateCanvas" (float aspect).
#include <vector>

#include "core/ui/ResolutionInfor.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/CanvasScaler.h"

namespace Vankit::UISystem {

class CanvasFollowDevice : public Engine::Component {
public:
    static constexpr const char* kTypeName = "CanvasFollowDevice";

    CanvasFollowDevice();

    Engine::Ref<Engine::Camera> _defaultCamera;
    Engine::Ref<Engine::CanvasScaler> _scaler;
    float AspectCam = 0.0f;
    int currentIndexCam = 0;
    float currentAspect = 0.0f;
    bool changeStart = true;
    bool changeCamSize = false;
    bool changeCanvasScaler = false;
    bool autoGetComponentIfNull = false;
    bool dispatchEventIfAspectChange = false;
    bool IsInvert = false;
    std::vector<ResolutionInfor> Resolutions;

    Engine::CanvasScaler* Scaler() const { return _scaler.get(); }
    Engine::Camera* Camera() const { return _uiCamera.get(); }
    float Aspect() const { return _aspect; }
    int CurrentIndexCam() const { return currentIndexCam; }

    // The full fit.
    void ChangeAll();
    // Stores the camera and runs ChangeAll.
    void SetCamera(Engine::Camera* camera);
    // Balance from the aspect alone: 0 (width) below the reference aspect, else 1 (height).
    void ChangeScaler();
    // The table step.
    void FixCamSizeFollowScreen();

    void OnStart() override;
    void OnRectSizeChanged() override;
    void Gui() override;

    static void DeclareFields(Engine::Serial::TableBuilder<CanvasFollowDevice>& t);
    // The code default of Resolutions.
    static std::vector<ResolutionInfor> DefaultResolutions();

private:
    void RefitIfNeeded();
    void ApplyBalance(const ResolutionInfor& row);
    // Walks the table; with a camera also sets its size.
    void WalkTable(Engine::Camera* camera);

    Engine::Ref<Engine::Camera> _uiCamera;
    float _aspect = 0.0f;
    float _refAspect = 0.0f;
};

}  // namespace Vankit::UISystem
