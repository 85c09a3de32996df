#pragma once
// The game's own grow-on-press button behaviour: a scale tween to endScale on pointer down
// (0.05 s) and back to startScale on pointer up (0.1 s), linear, unscaled time; on down it also
// raises the process-wide hooks OnAudioAction (with useAudio) and OnVibrationAction (with
// useVibration). No interactability test.
#include "engine/object/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace Vankit::UISystem {

class ButtonScaler : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "ButtonScaler";

    Engine::Vector3 startScale{0, 0, 0};
    Engine::Vector3 endScale{1, 1, 1};
    bool useScaleEffect = true;
    bool useAudio = true;
    bool useVibration = false;

    // Shared by every ButtonScaler; emptied by the process reset.
    static Engine::Event<>& OnAudioAction();
    static Engine::Event<>& OnVibrationAction();

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    // The editor's validation step (unused at run time): with useScaleEffect, startScale becomes
    // the current scale and endScale that plus 0.05 on x and y; without, endScale the current scale.
    virtual void OnValidateInEditor();
    virtual void OnPointerDownEffect();
    virtual void OnPointerUpEffect();

    static void DeclareFields(Engine::Serial::TableBuilder<ButtonScaler>& t);
};

}  // namespace Vankit::UISystem
