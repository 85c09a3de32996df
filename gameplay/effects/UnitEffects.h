#pragma once
// Short pooled particle effects of an actor: a kind maps to a pool key and a default anchor;
// PooledUnitVfx plays its particle system and goes back to its pool after its lifetime.
#include <string>

#include "core/collections/Dict.h"
#include "core/pooling/EPool.h"
#include "core/pooling/PoolBase.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/render/Presentation.h"
#include "engine/scene/GameObject.h"

namespace Palewick::GamePlay::Effects {

enum class UnitEffectType : std::int32_t {
    None = 0,
    CharacterRunSmoke = 1,
    ExplodeBall = 2,
    CheckPoint = 3,
    BulletHit = 4,
    GunFlash = 5,
    LandSpawn = 6,
    Tree_impact = 7,
    FireworkVictory = 8,
};

struct UnitEffectData {
    static constexpr const char* kTypeName = "UnitEffectData";
    Vankit::Pooling::ePool Pool = Vankit::Pooling::ePool::EnemyBullet;
    Engine::Ref<Engine::Transform> Anchor;
    static void DeclareFields(Engine::Serial::TableBuilder<UnitEffectData>& t);
};

class PooledUnitVfx : public Vankit::Pooling::PoolBase {
public:
    static constexpr const char* kTypeName = "PooledUnitVfx";
    Engine::Ref<Engine::ParticleSystem> _particle;
    float _lifetime = 1;

    // Plays the particle system with its children, then hands the object back to its pool after
    // max(0, lifetime) seconds of game time (re-parented under the pool).
    void PlayAfterAttached();
    void OnReturnPool(bool setToPoolTransform) override;
    static void DeclareFields(Engine::Serial::TableBuilder<PooledUnitVfx>& t);
};

class UnitEffects : public Engine::Component {
public:
    static constexpr const char* kTypeName = "UnitEffects";
    Vankit::Core::Dict<UnitEffectType, UnitEffectData> _effectDatas;

    // At the anchor's position (else the entry's anchor, else this object's), identity rotation.
    bool Play(UnitEffectType kind, Engine::Transform* anchorReplace = nullptr);
    // At a world pose, attached to `parent` first when given.
    bool Play(UnitEffectType kind, Engine::Transform* parent, const Engine::Vector3& position,
              const Engine::Quaternion& rotation);

    static void DeclareFields(Engine::Serial::TableBuilder<UnitEffects>& t);

private:
    PooledUnitVfx* Take(UnitEffectType kind, UnitEffectData& data);
};

}  // namespace Palewick::GamePlay::Effects

ENGINE_ENUM_NAMES(Palewick::GamePlay::Effects::UnitEffectType, "UnitEffectType",
                  {Palewick::GamePlay::Effects::UnitEffectType::None, "None"},
                  {Palewick::GamePlay::Effects::UnitEffectType::CharacterRunSmoke, "CharacterRunSmoke"},
                  {Palewick::GamePlay::Effects::UnitEffectType::ExplodeBall, "ExplodeBall"},
                  {Palewick::GamePlay::Effects::UnitEffectType::CheckPoint, "CheckPoint"},
                  {Palewick::GamePlay::Effects::UnitEffectType::BulletHit, "BulletHit"},
                  {Palewick::GamePlay::Effects::UnitEffectType::GunFlash, "GunFlash"},
                  {Palewick::GamePlay::Effects::UnitEffectType::LandSpawn, "LandSpawn"},
                  {Palewick::GamePlay::Effects::UnitEffectType::Tree_impact, "Tree_impact"},
                  {Palewick::GamePlay::Effects::UnitEffectType::FireworkVictory, "FireworkVictory"})
