/*
 * Tweens a button's scale on pointer down and up and raises shared audio and vibration events on
 * down. The pointer handlers forward to virtual effect methods, so a subclass can change the
 * effect without touching the input side. Both tweens aim at stored scales, which the saved fields
 * or OnValidateInEditor must supply first.
 */
#include "core/ui/ButtonScaler.h"

#include <memory>

#include "engine/core/ProcessState.h"
#include "engine/scene/Transform.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::UISystem {

namespace {
struct Hooks {
    std::unique_ptr<Engine::Event<>> audio = std::make_unique<Engine::Event<>>();
    std::unique_ptr<Engine::Event<>> vibration = std::make_unique<Engine::Event<>>();
};
Hooks& TheHooks() {
    static Hooks* hooks = [] {
        auto* h = new Hooks();
        // The reset swaps in new events, which drops the listeners and destroys the old events, so
        // a reference kept from OnAudioAction or OnVibrationAction must not be used after it. The
        // Hooks object is never deleted, which keeps h valid here.
        Engine::ProcessState::Register("Vankit.ButtonScaler.Hooks", [h] {
            h->audio = std::make_unique<Engine::Event<>>();
            h->vibration = std::make_unique<Engine::Event<>>();
        });
        return h;
    }();
    return *hooks;
}
}  // namespace

Engine::Event<>& ButtonScaler::OnAudioAction() { return *TheHooks().audio; }
Engine::Event<>& ButtonScaler::OnVibrationAction() { return *TheHooks().vibration; }

void ButtonScaler::OnPointerDown(Engine::PointerEventData& /*data*/) { OnPointerDownEffect(); }
void ButtonScaler::OnPointerUp(Engine::PointerEventData& /*data*/) { OnPointerUpEffect(); }

void ButtonScaler::OnValidateInEditor() {
    const Engine::Vector3 scale = transform().localScale();
    if (useScaleEffect) {
        startScale = scale;
        // A scale of (1, 1, 1) gives an endScale of (1.05, 1.05, 1).
        endScale = Engine::Vector3(scale.x + 0.05f, scale.y + 0.05f, scale.z);
    } else {
        endScale = scale;
    }
}

void ButtonScaler::OnPointerDownEffect() {
    if (useScaleEffect)
        Engine::UiTweens::Scale(transform(), endScale, 0.05f)
            .SetEase(Engine::Ease::Linear)
            .SetUpdate(Engine::TweenUpdate::Unscaled);
    // Sound and vibration have their own switches and still fire when useScaleEffect is off.
    if (useAudio) OnAudioAction().Raise();
    if (useVibration) OnVibrationAction().Raise();
}

void ButtonScaler::OnPointerUpEffect() {
    if (useScaleEffect)
        Engine::UiTweens::Scale(transform(), startScale, 0.1f)
            .SetEase(Engine::Ease::Linear)
            .SetUpdate(Engine::TweenUpdate::Unscaled);
}

void ButtonScaler::DeclareFields(Engine::Serial::TableBuilder<ButtonScaler>& t) {
    t.Field("startScale", &ButtonScaler::startScale)
        .Field("endScale", &ButtonScaler::endScale)
        .Field("useScaleEffect", &ButtonScaler::useScaleEffect)
        .Field("useAudio", &ButtonScaler::useAudio)
        .Field("useVibration", &ButtonScaler::useVibration);
}

}  // namespace Vankit::UISystem
