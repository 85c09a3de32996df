/*
 * Shows short particle effects by borrowing pooled objects. Both Play overloads look the kind up
 * in _effectDatas, get an instance through Take, pose it and only then call PlayAfterAttached,
 * which starts the particles and books the return to the pool. A false result means nothing was
 * shown: the kind has no entry, the pool server is not up, or the pool gave no object.
 */
#include "gameplay/effects/UnitEffects.h"

#include <algorithm>

#include "core/pooling/PoolServer.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"

namespace Palewick::GamePlay::Effects {

using Vankit::Pooling::PoolServer;

void UnitEffectData::DeclareFields(Engine::Serial::TableBuilder<UnitEffectData>& t) {
    t.Field("Pool", &UnitEffectData::Pool).Field("Anchor", &UnitEffectData::Anchor);
}

void PooledUnitVfx::PlayAfterAttached() {
    if (auto* p = _particle.get()) p->Play(true);
    // A negative _lifetime counts as 0, so -2 asks for a return with no delay.
    if (PoolServer::IsInstanceValid()) PoolServer::I()->ReturnPool(this, std::max(0.0f, _lifetime), true);
}

void PooledUnitVfx::OnReturnPool(bool setToPoolTransform) {
    // Clears live particles as well as stopping emission, so the next borrower does not begin with
    // remains of the last use.
    if (auto* p = _particle.get()) p->Stop(true, Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    PoolBase::OnReturnPool(setToPoolTransform);
}

void PooledUnitVfx::DeclareFields(Engine::Serial::TableBuilder<PooledUnitVfx>& t) {
    t.Field("_particle", &PooledUnitVfx::_particle).Field("_lifetime", &PooledUnitVfx::_lifetime);
}

PooledUnitVfx* UnitEffects::Take(UnitEffectType kind, UnitEffectData& data) {
    if (!PoolServer::IsInstanceValid()) {
        Engine::Log::Warning("[" + name() + "] PoolServer chưa sẵn sàng — bỏ qua hiệu ứng " + Engine::EnumToString(kind) + ".");
        return nullptr;
    }
    const std::string key = Vankit::Pooling::PoolKeyOf(data.Pool);
    auto* vfx = PoolServer::I()->Pool<PooledUnitVfx>(key, -1);
    if (!vfx)
        Engine::Log::Warning("[" + name() + "] Không lấy được pool '" + key + "'. Kiểm tra PoolSO có entry trùng key.");
    return vfx;
}

bool UnitEffects::Play(UnitEffectType kind, Engine::Transform* anchorReplace) {
    UnitEffectData data;
    if (!_effectDatas.TryGetValue(kind, data)) return false;
    PooledUnitVfx* vfx = Take(kind, data);
    if (!vfx) return false;
    Engine::Vector3 at = transform().position();
    // The position is read once and no parent is set here, so the effect does not follow an anchor
    // that moves later.
    if (anchorReplace) at = anchorReplace->position();
    else if (auto* anchor = data.Anchor.get()) at = anchor->position();
    vfx->transform().SetPositionAndRotation(at, Engine::Quaternion::identity);
    vfx->PlayAfterAttached();
    return true;
}

bool UnitEffects::Play(UnitEffectType kind, Engine::Transform* parent, const Engine::Vector3& position,
                       const Engine::Quaternion& rotation) {
    UnitEffectData data;
    if (!_effectDatas.TryGetValue(kind, data)) return false;
    PooledUnitVfx* vfx = Take(kind, data);
    if (!vfx) return false;
    // Parenting comes before the pose, so the world position and rotation set next are what count,
    // wherever the parent sits.
    if (parent) vfx->transform().SetParent(parent, true);
    vfx->transform().SetPositionAndRotation(position, rotation);
    vfx->PlayAfterAttached();
    return true;
}

void UnitEffects::DeclareFields(Engine::Serial::TableBuilder<UnitEffects>& t) {
    t.Field("_effectDatas", &UnitEffects::_effectDatas);
}

}  // namespace Palewick::GamePlay::Effects
