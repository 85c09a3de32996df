#pragma once
// The pool service: hands out ready-made copies of template objects by key and takes them back.
// A scene's PoolSubServer loads its table (InitSO), which prewarms CountStartSpawn copies of
// each variant under the sub-server; idle copies wait, inactive, in one first-in-first-out queue
// per pool id ("<key>_<variant>"). Queues grow without bound; the service destroys nothing.
// Main thread only.
//
//   auto* flash = PoolServer::I()->Pool<PoolBase>("vfx_gun", -1);   // -1: the service picks
//   PoolServer::I()->ReturnPool(flash, 0.5f, true);                  // back after 0.5 s of game time
//
// Faults of a table are reported when it loads (error lines on channel "default"): a row with no
// templates, or with a missing template or one without an IPoolable component, is skipped; a
// MaxPrefabIndex above the number of templates is clamped to it. A table that is missing loads as
// empty. Unknown keys hand out null, unknown pool ids on return are ignored, both silently.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/logger/VLogger.h"
#include "core/pooling/EPool.h"
#include "core/pooling/IPoolable.h"
#include "core/pooling/PoolSO.h"
#include "core/pooling/PoolSubServer.h"
#include "core/base/Singleton.h"
#include "engine/core/TypeName.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/serial/Asset.h"

namespace Vankit::Pooling {

class PoolServer : public Core::SingletonComponent<PoolServer> {
public:
    static constexpr const char* kTypeName = "PoolServer";

    // Loads `subServer`'s table: forgets every key and queue (objects made earlier stay where
    // they are) and prewarms each valid row, in order; a key seen before is skipped silently.
    void InitSO(PoolSubServer& subServer);

    // An object of `key`, variant `index` (outside [0, MaxPrefabIndex): a random variant below
    // MaxPrefabIndex when it is above 1, else variant 0), handed out (OnPool) and cast to T; null
    // for an unknown key. The head of the queue is used when its object is inactive in the
    // hierarchy; an active or destroyed head is dropped and a new copy made. An object that is
    // not a T is logged and handed back (to the tail of its queue, re-parented) before null.
    template <class T>
    T* Pool(std::string_view key, int index);
    IPoolable* Pool(std::string_view key, int index);
    template <class T>
    T* Pool(ePool key, int index) {
        return Pool<T>(PoolKeyOf(key), index);
    }

    // Takes an object back: OnReturnPool(setToPoolTransform), then to the tail of its queue.
    // With delay > 0 that happens after `delay` seconds of game time, always re-parenting.
    // An object whose pool id is unknown (or that is null or destroyed) is left alone.
    void ReturnPool(IPoolable* poolable, float delay = 0, bool setToPoolTransform = true);
    // OnReturnPool(setToPoolTransform) on every idle object; the queues stay as they are.
    void ReturnAll(bool setToPoolTransform);
    // Registers `key` at run time with MaxPrefabIndex 0 and prewarms each template.
    // "Key already exists" (error, channel "default") when the key is registered.
    void CreateNewPool(const std::string& key, const std::vector<Engine::Asset<Engine::GameObject>>& templates,
                       int countStartSpawn);
    // The row's MaxPrefabIndex; 0 with an error line for an unknown key.
    int GetMaxIndex(std::string_view key) const;
    // One copy of `obj` under the sub-server (inactive, key and pool parent set), not queued.
    // Null, with the error logged, when the copy cannot be made or has no IPoolable.
    IPoolable* SpawnObject(const std::string& id, const Engine::GameObject& obj);

    // The sub-server's table; null before InitSO or when it has none.
    const PoolSO* SO() const;
    PoolSubServer* subServer() const { return subServer_.get(); }
    // Inspection: whether a key or a pool id is registered, and the length of a pool id's queue
    // (0 when unknown).
    bool HasKey(std::string_view key) const { return referencs_.find(key) != referencs_.end(); }
    bool HasPool(std::string_view poolId) const { return pools_.find(poolId) != pools_.end(); }
    std::size_t QueueLength(std::string_view poolId) const;

private:
    using Queue = std::deque<Engine::Ref<IPoolable>>;
    struct Row {
        PoolSOEntry entry;
        std::vector<std::string> ids;  // pool id per variant
        std::vector<Queue*> queues;    // queue per variant
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Eq = std::equal_to<>;

    // Checks a row's templates; false (reported) when the row must be skipped.
    bool CheckTemplates(const std::string& where, const std::vector<Engine::Asset<Engine::GameObject>>& templates);
    Row& Register(const std::string& key, PoolSOEntry entry);
    void Prewarm(Row& row, int count);
    Engine::Transform* PoolParent();
    Engine::Routine ReturnLater(Engine::Ref<IPoolable> poolable, float delay);

    Engine::Ref<PoolSubServer> subServer_;
    std::unordered_map<std::string, std::unique_ptr<Queue>, Hash, Eq> pools_;
    std::unordered_map<std::string, Row, Hash, Eq> referencs_;
};

template <class T>
T* PoolServer::Pool(std::string_view key, int index) {
    IPoolable* p = Pool(key, index);
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, IPoolable>) {
        return p;
    } else {
        T* t = dynamic_cast<T*>(p);
        if (!t) {
            Logger::VLogger::LogError("[Vankit] PoolServer: the object of pool '" + p->PoolKey() + "' is not a " +
                                          Engine::TypeName<T>(),
                                      "default");
            ReturnPool(p, 0, true);  // back to the tail of its queue, idle, as if never handed out
        }
        return t;
    }
}

}  // namespace Vankit::Pooling
