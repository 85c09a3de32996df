/*
 * Combines the group settings on an object and its ancestors into one alpha or one yes/no answer.
 * A single upward walk serves the three queries, each folding the groups into a local through its
 * lambda. Where no group counts, the starting values stand: alpha 1 and both permissions true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
// Calls fn for each counting group from `object` upwards; stops after an object whose group
// ignores its parents.
template <class F>
void ForGroups(const GameObject& object, F fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            fn(*g);
            // The stop takes effect only after the object's remaining groups are visited, so their
            // order doesn't matter. A disabled group never gets here and cannot stop the walk.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    // Clamping each group keeps an alpha of 2 from brightening a parent's 0.5: the product stays
    // 0.5.
    ForGroups(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::DeclareFields(Serial::TableBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace Engine
