/*
 * Fits a canvas scaler and a camera to the screen's aspect ratio. ChangeAll measures the screen,
 * sets the reference resolution when the aspect has changed, picks a width or height match, then
 * walks the Resolutions table, which may replace that match and set the camera size. It runs at
 * start, on a new camera and, through RefitIfNeeded, from the resize and Gui callbacks. The steps
 * share _aspect, IsInvert and _refAspect, so their order matters.
 */
#include "core/ui/CanvasFollowDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "core/events/EventDispatcher.h"
#include "core/logger/VLogger.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Screen.h"

namespace Vankit::UISystem {

void ResolutionInfor::DeclareFields(Engine::Serial::TableBuilder<ResolutionInfor>& t) {
    t.Field("Name", &ResolutionInfor::Name)
        .Field("AspectCam", &ResolutionInfor::AspectCam)
        .Field("CamSize", &ResolutionInfor::CamSize)
        .Field("PerspectiveSize", &ResolutionInfor::PerspectiveSize)
        .Field("MatchPortrait", &ResolutionInfor::MatchPortrait)
        .Field("MatchLandscape", &ResolutionInfor::MatchLandscape);
}

std::vector<ResolutionInfor> CanvasFollowDevice::DefaultResolutions() {
    auto row = [](const char* name, float aspect, float portrait, float landscape) {
        ResolutionInfor r;
        r.Name = name;
        r.AspectCam = aspect;
        r.CamSize = 5;
        r.PerspectiveSize = 60;
        r.MatchPortrait = portrait;
        r.MatchLandscape = landscape;
        return r;
    };
    // Rows must rise by AspectCam, since WalkTable blends between neighbours. All have the same
    // CamSize and PerspectiveSize, so with these defaults only the match values differ.
    return {row("Square Phone", 0.5f, 1, 0),         row("Hornor Magic V3", 1.0871985f, 1, 0),
            row("Fold 2 5G Tablet", 1.2488688f, 1, 0), row("Ipad", 1.3339844f, 1, 0),
            row("Iphone 7", 1.7777778f, 0.5f, 0.5f),   row("Iphone XS Max", 2.1662223f, 0, 1),
            row("Redmi Note 10s", 2.2222223f, 0, 1),   row("Z Flip 3", 2.4444444f, 0, 1),
            row("Fold2 5G Phone", 2.76875f, 0, 1),     row("Long Phone", 3.0f, 0, 1)};
}

CanvasFollowDevice::CanvasFollowDevice() : Resolutions(DefaultResolutions()) {}

void CanvasFollowDevice::ChangeAll() {
    if (autoGetComponentIfNull && !_scaler.alive()) _scaler = Engine::Ref<Engine::CanvasScaler>(GetComponent<Engine::CanvasScaler>());
    if (!_uiCamera.alive() && _defaultCamera.alive()) _uiCamera = _defaultCamera;
    const int h = Engine::Screen::height();
    _aspect = h != 0 ? static_cast<float>(Engine::Screen::width()) / static_cast<float>(h) : 0.0f;
    // currentAspect still holds the last applied value here. A 1080 by 2340 screen gives about
    // 0.46, so IsInvert is true and, with a scaler, _refAspect becomes 1080 / 1920 = 0.5625.
    if (_aspect != currentAspect) {
        IsInvert = _aspect < 1.0f;
        if (Engine::CanvasScaler* scaler = _scaler.get()) {
            scaler->uiScaleMode = Engine::ScaleMode::ScaleWithScreenSize;
            scaler->referenceResolution = IsInvert ? Engine::Vector2(1080, 1920) : Engine::Vector2(1920, 1080);
            _refAspect = scaler->referenceResolution.x / scaler->referenceResolution.y;
        }
    }
    // The simple match comes first because the table walk may overwrite it; it stays when no row
    // applies or changeCanvasScaler is off.
    ChangeScaler();
    FixCamSizeFollowScreen();
    if (dispatchEventIfAspectChange && currentAspect != _aspect) {
        Core::EventDispatcher::Instance().Dispatch("UpdateCanvas", _aspect);
        Logger::VLogger::LogInfo("Aspect change, canvas updated", "CanvasFollowDevice");
    }
    // Stored last, since both comparisons above need the previous aspect; stored before them, it
    // would keep the event from going out.
    currentAspect = _aspect;
}

void CanvasFollowDevice::SetCamera(Engine::Camera* camera) {
    _uiCamera = Engine::Ref<Engine::Camera>(camera);
    ChangeAll();
}

void CanvasFollowDevice::ChangeScaler() {
    // 0 matches the width on screens narrower than the reference and 1 the height otherwise, so
    // the whole reference area still fits.
    if (Engine::CanvasScaler* scaler = _scaler.get()) scaler->matchWidthOrHeight = _aspect < _refAspect ? 0.0f : 1.0f;
}

void CanvasFollowDevice::FixCamSizeFollowScreen() { WalkTable(_uiCamera.get()); }

void CanvasFollowDevice::WalkTable(Engine::Camera* camera) {
    if (camera) {
        const float camAspect = camera->aspect();
        // In portrait the ratio is turned over so that one table serves both orientations: 0.4615
        // becomes about 2.167. A zero aspect stays zero, which avoids the division.
        AspectCam = IsInvert ? (camAspect != 0 ? 1.0f / camAspect : 0.0f) : camAspect;
    } else {
        AspectCam = IsInvert ? (_aspect != 0 ? 1.0f / _aspect : 0.0f) : _aspect;
    }
    const int count = static_cast<int>(Resolutions.size());
    for (int i = 0; i < count; ++i) {
        const ResolutionInfor& row = Resolutions[static_cast<std::size_t>(i)];
        // The last row is its own neighbour, so the strict range test below fails for it and t
        // never divides by zero.
        const ResolutionInfor& next = Resolutions[static_cast<std::size_t>(std::min(i + 1, count - 1))];
        // The first row within 0.05 ends the walk and is used unblended: 2.167 takes the 2.1662223
        // row.
        if (std::fabs(AspectCam - row.AspectCam) < 0.05f) {
            if (camera && changeCamSize) {
                currentIndexCam = i;
                if (camera->orthographic) camera->orthographicSize = row.CamSize;
                else camera->fieldOfView = row.PerspectiveSize;
            }
            ApplyBalance(row);
            return;
        }
        // Between two rows the camera size is blended, but the match comes from the lower row. The
        // walk goes on afterwards, so 2.13 is first blended from the 1.7777778 row and then takes
        // the 2.1662223 row, which lies within 0.05.
        if (AspectCam > row.AspectCam && AspectCam < next.AspectCam) {
            if (camera && changeCamSize) {
                currentIndexCam = i;
                const float t = (AspectCam - row.AspectCam) / (next.AspectCam - row.AspectCam);
                if (camera->orthographic) camera->orthographicSize = row.CamSize + t * (next.CamSize - row.CamSize);
                else camera->fieldOfView = row.PerspectiveSize + t * (next.PerspectiveSize - row.PerspectiveSize);
            }
            ApplyBalance(row);
        }
    }
}

void CanvasFollowDevice::ApplyBalance(const ResolutionInfor& row) {
    if (!changeCanvasScaler) return;
    if (Engine::CanvasScaler* scaler = _scaler.get()) scaler->matchWidthOrHeight = IsInvert ? row.MatchPortrait : row.MatchLandscape;
}

void CanvasFollowDevice::OnStart() {
    if (changeStart) ChangeAll();
}

void CanvasFollowDevice::OnRectSizeChanged() { RefitIfNeeded(); }

void CanvasFollowDevice::Gui() { RefitIfNeeded(); }

void CanvasFollowDevice::RefitIfNeeded() {
    // With a camera, differences up to 0.01 are ignored, so repeated calls cost little. Without
    // one ChangeAll runs each time, though the event still goes out only when the aspect has
    // changed.
    if (Engine::Camera* camera = _uiCamera.get())
        if (std::fabs(camera->aspect() - _aspect) <= 0.01f) return;
    ChangeAll();
}

void CanvasFollowDevice::DeclareFields(Engine::Serial::TableBuilder<CanvasFollowDevice>& t) {
    t.Private("_defaultCamera", &CanvasFollowDevice::_defaultCamera)
        .Private("_scaler", &CanvasFollowDevice::_scaler)
        .Field("changeStart", &CanvasFollowDevice::changeStart)
        .Field("changeCamSize", &CanvasFollowDevice::changeCamSize)
        .Field("changeCanvasScaler", &CanvasFollowDevice::changeCanvasScaler)
        .Field("autoGetComponentIfNull", &CanvasFollowDevice::autoGetComponentIfNull)
        .Field("dispatchEventIfAspectChange", &CanvasFollowDevice::dispatchEventIfAspectChange)
        .Field("Resolutions", &CanvasFollowDevice::Resolutions);
}

}  // namespace Vankit::UISystem
