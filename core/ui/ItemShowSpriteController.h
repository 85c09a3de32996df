#pragma once
// A flying world icon of the reward effect: a sprite renderer under a plain Transform. Its
// tweens run on scaled time; it always plays the landing effect and EndItemEffect on arrival.
#include "core/ui/ItemShowBase.h"
#include "engine/object/Ref.h"
#include "engine/ui/SpriteRenderer.h"

namespace Vankit::UISystem {

class ItemShowSpriteController : public ItemShowBase {
public:
    static constexpr const char* kTypeName = "ItemShowSpriteController";

    Engine::Ref<Engine::SpriteRenderer> displaySpriteRender;

    // Sets the sprite and enables the renderer.
    void SetImageDisplay(const std::string& sprite) override;
    void EnableDisplayImage(bool enable) override;
    // Kills the view's tweens, scale 1, colour white, deactivates the object.
    void Disable() override;
    // Speed-based linear scale (scaleValue units per second) and rotation, the Catmull-Rom path
    // in timeMove eased by `curve`; on arrival MoveDoneEffect(endScale, 0.5, 0.5, true, true, ...).
    void MoveEffect(float endScale, float scaleValue, float endAngle, float rotateSpeed,
                    std::vector<Engine::Vector3> path, float timeMove, bool startFadeIn, float timeStartFade,
                    bool effectItemDone, bool effectEndItem, Action callback, Engine::AnimationCurve curve,
                    TypeEffect typeEffect) override;
    void MoveDoneEffect(float endScale, float plusValue, float time, bool effectMoveDone, bool effectEndItem,
                        Action callback) override;

    static void DeclareFields(Engine::Serial::TableBuilder<ItemShowSpriteController>& t);

private:
    void KillTweens();
};

}  // namespace Vankit::UISystem
