#pragma once
// Base of the flying icon views of the reward effect (UI icons and world icons). The virtual
// operations are empty here except EndItemEffect, which runs OnEndItemEffect (set by a run that
// asks for a landing effect; kept until a later such run replaces it).
#include <functional>
#include <string>
#include <vector>

#include "core/ui/AddItemEffectTypes.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

class ItemShowBase : public Engine::Component {
public:
    static constexpr const char* kTypeName = "ItemShowBase";
    using Action = std::function<void()>;

    AddItemResourceType itemResourceType = AddItemResourceType::Coin;
    Action OnEndItemEffect;

    virtual void SetImageDisplay(const std::string& /*sprite*/) {}
    virtual void EnableDisplayImage(bool /*enable*/) {}
    virtual void SetValueText(const std::string& /*text*/) {}
    virtual void Disable() {}
    // Flies along `path`: scale to endScale (scaleValue: a time for UI icons, a speed for world
    // icons), rotate to z = endAngle at rotateSpeed degrees per second, move in timeMove eased by
    // `curve`; on arrival MoveDoneEffect, which ends with `callback`.
    virtual void MoveEffect(float /*endScale*/, float /*scaleValue*/, float /*endAngle*/, float /*rotateSpeed*/,
                            std::vector<Engine::Vector3> /*path*/, float /*timeMove*/, bool /*startFadeIn*/,
                            float /*timeStartFade*/, bool /*effectItemDone*/, bool /*effectEndItem*/,
                            Action /*callback*/, Engine::AnimationCurve /*curve*/, TypeEffect /*typeEffect*/) {}
    // With effectMoveDone and the image shown: grow to endScale + plusValue and fade out in
    // `time`, then Disable; otherwise Disable at once. Then EndItemEffect (when effectEndItem) and
    // the callback.
    virtual void MoveDoneEffect(float /*endScale*/, float /*plusValue*/, float /*time*/, bool /*effectMoveDone*/,
                                bool /*effectEndItem*/, Action /*callback*/) {}
    virtual void EndItemEffect();
    virtual void EnableEffect(float /*scale*/, float /*time*/, Action /*callback*/) {}
    virtual void DisableEffect(float /*time*/, Action /*callback*/) {}
    virtual void FadeInEffect(float /*time*/) {}
    virtual void FadeOutEffect(float /*time*/) {}

    // Stores the type and sets the image.
    void SetItemType(AddItemResourceType type, const std::string& icon);
    // World position, uniform local scale, and a local rotation of `angle` degrees about z.
    void ConfigTransformStartValue(const Engine::Vector3& position, float scale, float angle);
    // The view's world position (its rectangle's pivot for UI views).
    Engine::Vector3 WorldPosition() const;
    void SetWorldPosition(const Engine::Vector3& position);

    static void DeclareFields(Engine::Serial::TableBuilder<ItemShowBase>& t);
};

// World position of any transform: through its RectTransform when it has one.
Engine::Vector3 WorldPositionOf(const Engine::Transform& t);
void SetWorldPositionOf(Engine::Transform& t, const Engine::Vector3& position);

}  // namespace Vankit::UISystem
