#pragma once
// The base of the tree enemies, as far as the player needs it: the name a hit reports. The trees'
// data, health and states build on it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"

namespace Palewick::GamePlay::Enemy {

class EnemyBase : public Engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyBase";

    std::string enemyName = "null";
    const std::string& EnemyName() const { return enemyName; }

    static void DeclareFields(Engine::Serial::TableBuilder<EnemyBase>& t) { t.Field("enemyName", &EnemyBase::enemyName); }
};

}  // namespace Palewick::GamePlay::Enemy
