#pragma once
// Carries a scene's pool table; when created it loads the table into the pool service, which
// prewarms it under this object.
#include "core/pooling/PoolSO.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"

namespace Vankit::Pooling {

class PoolSubServer : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PoolSubServer";

    Engine::Asset<PoolSO> SO;

    void OnCreate() override;

    static void DeclareFields(Engine::Serial::TableBuilder<PoolSubServer>& t);
};

}  // namespace Vankit::Pooling
