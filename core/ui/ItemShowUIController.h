#pragma once
// A flying UI icon of the reward effect (also the burst anchor the icons leave from). Its tweens
// run on unscaled time.
#include "core/ui/ItemShowBase.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vankit::UISystem {

class ItemShowUIController : public ItemShowBase {
public:
    static constexpr const char* kTypeName = "ItemShowUIController";

    Engine::Ref<Engine::RectTransform> rectTrans;
    Engine::Ref<Engine::Image> displayImage;
    Engine::Ref<Engine::Text> valueText;

    Engine::Rect rect() const;
    Engine::Vector2 AnchorPos() const;
    void SetAnchorPos(const Engine::Vector2& position);
    Engine::Vector3 AnchorPos3D() const;
    void SetAnchorPos3D(const Engine::Vector3& position);

    // Sets the sprite and shows the image.
    void SetImageDisplay(const std::string& sprite) override;
    // Shows or hides the image's object (the component alone when the image sits on this object).
    void EnableDisplayImage(bool enable) override;
    void SetValueText(const std::string& text) override;
    // Kills the view's tweens, scale 1, image colour white, deactivates the object.
    void Disable() override;
    // Fade in (when asked), scale in scaleValue seconds, speed-based rotation, and for Type1 and
    // Type2 the Catmull-Rom path (10 samples per segment) in timeMove eased by `curve`, landing
    // with MoveDoneEffect(endScale, 0.2, 0.5, ...). Another type never lands.
    void MoveEffect(float endScale, float scaleValue, float endAngle, float rotateSpeed,
                    std::vector<Engine::Vector3> path, float timeMove, bool startFadeIn, float timeStartFade,
                    bool effectItemDone, bool effectEndItem, Action callback, Engine::AnimationCurve curve,
                    TypeEffect typeEffect) override;
    void MoveDoneEffect(float endScale, float plusValue, float time, bool effectMoveDone, bool effectEndItem,
                        Action callback) override;
    // Scale to `scale` in `time` (OutQuad), then the callback, then the view's transform tweens end.
    void EnableEffect(float scale, float time, Action callback) override;
    // Scale to 0 in `time` (InOutBack), then the callback and Disable.
    void DisableEffect(float time, Action callback) override;
    void FadeOutEffect(float time) override;

    // True when the image is shown (its object active and the component enabled).
    bool ImageShown() const;

    static void DeclareFields(Engine::Serial::TableBuilder<ItemShowUIController>& t);

private:
    void KillTweens();
};

}  // namespace Vankit::UISystem
