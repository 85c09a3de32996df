/*
 * Hands this component, with the table it carries, to the pool service on creation, and does
 * nothing when there is no service.
 */
#include "core/pooling/PoolSubServer.h"

#include "core/pooling/PoolServer.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::Pooling {

void PoolSubServer::OnCreate() {
    if (PoolServer* server = PoolServer::I().get()) server->InitSO(*this);
}

void PoolSubServer::DeclareFields(Engine::Serial::TableBuilder<PoolSubServer>& t) { t.Field("SO", &PoolSubServer::SO); }

}  // namespace Vankit::Pooling
