/*
 * Holds what the UI and world icon views share: placing a view, setting its type and image, and
 * signalling its landing. Positions go through two free functions that choose between a rectangle
 * and a plain transform, so callers need not know which kind they hold.
 */
#include "core/ui/ItemShowBase.h"

#include "engine/math/Quaternion.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

Engine::Vector3 WorldPositionOf(const Engine::Transform& t) {
    if (const auto* rect = t.gameObject().GetComponent<Engine::RectTransform>()) return rect->worldPosition();
    return Engine::WorldPosition(t);
}

void SetWorldPositionOf(Engine::Transform& t, const Engine::Vector3& position) {
    if (auto* rect = t.gameObject().GetComponent<Engine::RectTransform>()) rect->SetWorldPosition(position);
    else Engine::SetWorldPosition(t, position);
}

void ItemShowBase::EndItemEffect() {
    // Calling an empty std::function throws, so a view with no landing effect set must skip it.
    if (OnEndItemEffect) OnEndItemEffect();
}

void ItemShowBase::SetItemType(AddItemResourceType type, const std::string& icon) {
    // The type is stored before the virtual call, so an override of SetImageDisplay already sees
    // the new one.
    itemResourceType = type;
    SetImageDisplay(icon);
}

void ItemShowBase::ConfigTransformStartValue(const Engine::Vector3& position, float scale, float angle) {
    SetWorldPosition(position);
    // Only the position is in world space. Under a parent scaled by 2, a scale of 0.5 shows at
    // size 1.
    transform().SetLocalScale(Engine::Vector3(scale, scale, scale));
    transform().SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

Engine::Vector3 ItemShowBase::WorldPosition() const { return WorldPositionOf(transform()); }

void ItemShowBase::SetWorldPosition(const Engine::Vector3& position) { SetWorldPositionOf(transform(), position); }

void ItemShowBase::DeclareFields(Engine::Serial::TableBuilder<ItemShowBase>& t) {
    t.Field("itemResourceType", &ItemShowBase::itemResourceType);
}

}  // namespace Vankit::UISystem
