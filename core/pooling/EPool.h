#pragma once
// The game's pool keys: a key is the member's name as text ("vfx_gun"), never its number.
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"

namespace Vankit::Pooling {

enum class ePool : std::int32_t {
    EnemyBullet = 0,
    bomb_vfx = 1,
    DustDirtyPoofSoftFoot = 2,
    vfx_gun = 3,
    vfx_bullet = 4,
    vfx_checkpoint = 5,
    vfx_spawn_tree = 6,
    vfx_impact = 7,
};

}  // namespace Vankit::Pooling

ENGINE_ENUM_NAMES(Vankit::Pooling::ePool, "ePool", {Vankit::Pooling::ePool::EnemyBullet, "EnemyBullet"},
                  {Vankit::Pooling::ePool::bomb_vfx, "bomb_vfx"},
                  {Vankit::Pooling::ePool::DustDirtyPoofSoftFoot, "DustDirtyPoofSoftFoot"},
                  {Vankit::Pooling::ePool::vfx_gun, "vfx_gun"}, {Vankit::Pooling::ePool::vfx_bullet, "vfx_bullet"},
                  {Vankit::Pooling::ePool::vfx_checkpoint, "vfx_checkpoint"},
                  {Vankit::Pooling::ePool::vfx_spawn_tree, "vfx_spawn_tree"},
                  {Vankit::Pooling::ePool::vfx_impact, "vfx_impact"})

namespace Vankit::Pooling {
// The pool key of a member: its name.
inline std::string PoolKeyOf(ePool key) { return Engine::EnumToString(key); }
}  // namespace Vankit::Pooling
