#pragma once
// A group setting over a subtree: alpha multiplies down the hierarchy; interactable and
// blocksRaycasts are and-ed. A group with ignoreParentGroups stops the walk above its object.
// Only enabled groups on objects active in the hierarchy count.
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    static constexpr const char* kTypeName = "CanvasGroup";

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // This group's alpha times its parents' (up to a group that ignores its parents).
    float effectiveAlpha() const { return EffectiveAlpha(gameObject()); }

    // Over the groups on `object` and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    static void DeclareFields(Serial::TableBuilder<CanvasGroup>& t);
};

}  // namespace Engine
