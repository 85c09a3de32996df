/*
 * Loads pool rows, makes copies of their templates and cycles them between callers and queues.
 * InitSO and CreateNewPool both check the templates, register the row and prewarm it through
 * SpawnObject. Pool then finds a row by key and takes from a variant's queue or spawns, while
 * ReturnPool finds the queue by the pool id stored on the object. The two maps belong together:
 * pools_ owns the queues and each row keeps plain pointers to them, so they must be cleared and
 * filled as a pair.
 */
#include "core/pooling/PoolServer.h"

#include "engine/math/Random.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vankit::Pooling {

namespace {
constexpr const char* kChannel = "default";

// Two text arguments select the logger's channel form, so the line starts with "[default]
// [Error]".
void Report(const std::string& message) { Logger::VLogger::LogError("[Vankit] PoolServer: " + message, kChannel); }

// Variant 1 of "vfx_gun" becomes "vfx_gun_1"; the number is the template's position in the row.
std::string PoolId(const std::string& key, std::size_t variant) { return key + "_" + std::to_string(variant); }
}  // namespace

const PoolSO* PoolServer::SO() const {
    PoolSubServer* s = subServer_.get();
    return s ? s->SO.get() : nullptr;
}

// Entries whose object was destroyed while waiting still count, because they are dropped only when
// Pool reaches them.
std::size_t PoolServer::QueueLength(std::string_view poolId) const {
    auto it = pools_.find(poolId);
    return it == pools_.end() ? 0 : it->second->size();
}

// Without a live sub-server the service's own transform is the parent, so CreateNewPool also works
// before InitSO.
Engine::Transform* PoolServer::PoolParent() {
    if (PoolSubServer* s = subServer_.get()) return &s->transform();
    return &transform();
}

// The first bad template rejects the whole row, so variant numbers always match template positions
// and Prewarm can dereference every entry.
bool PoolServer::CheckTemplates(const std::string& where,
                                const std::vector<Engine::Asset<Engine::GameObject>>& templates) {
    if (templates.empty()) {
        Report(where + " has no templates and is skipped");
        return false;
    }
    for (std::size_t j = 0; j < templates.size(); ++j) {
        if (!templates[j]) {
            Report("template " + std::to_string(j) + " of " + where + " is missing; the row is skipped");
            return false;
        }
        if (!templates[j]->GetComponent<IPoolable>()) {
            Report("template " + std::to_string(j) + " of " + where + " ('" + templates[j]->name() +
                   "') has no IPoolable component; the row is skipped");
            return false;
        }
    }
    return true;
}

// The key must be new, since queue pointers are appended to the row. Each queue sits behind a
// unique_ptr, so its address survives a rehash of pools_; the returned row reference likewise
// survives later inserts into referencs_.
PoolServer::Row& PoolServer::Register(const std::string& key, PoolSOEntry entry) {
    Row& row = referencs_[key];
    row.entry = std::move(entry);
    for (std::size_t j = 0; j < row.entry.Prefabs.size(); ++j) {
        std::string id = PoolId(key, j);
        auto& q = pools_[id];
        q = std::make_unique<Queue>();
        row.queues.push_back(q.get());
        row.ids.push_back(std::move(id));
    }
    return row;
}

// A count of 0 or less makes nothing, and the first Pool call then spawns on demand. Failed copies
// are left out of the queue.
void PoolServer::Prewarm(Row& row, int count) {
    for (std::size_t j = 0; j < row.queues.size(); ++j)
        for (int n = 0; n < count; ++n)
            if (IPoolable* p = SpawnObject(row.ids[j], *row.entry.Prefabs[j])) row.queues[j]->emplace_back(p);
}

void PoolServer::InitSO(PoolSubServer& subServer) {
    // Set before any prewarming, because SpawnObject takes its parent from this sub-server.
    subServer_ = Engine::Ref<PoolSubServer>(&subServer);
    referencs_.clear();
    pools_.clear();
    const PoolSO* so = subServer.SO.get();
    if (!so) {
        Report("the pool sub-server '" + subServer.name() + "' has no pool table; nothing is pooled");
        return;
    }
    const std::vector<PoolSOEntry> entries = so->Entries;  // the table may not change while prewarming
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PoolSOEntry& e = entries[i];
        // Only registered keys count as seen: when the first row of a key was skipped as invalid,
        // a later row with the same key can still load.
        if (referencs_.find(e.Key) != referencs_.end()) continue;
        const std::string where = "pool row " + std::to_string(i) + " '" + e.Key + "'";
        if (!CheckTemplates(where, e.Prefabs)) continue;
        PoolSOEntry entry = e;
        const int count = static_cast<int>(entry.Prefabs.size());
        // With 3 templates a value of 5 becomes 3, which keeps the variants Pool may choose within
        // 0 to 2.
        if (entry.MaxPrefabIndex > count) {
            Report(where + " has MaxPrefabIndex " + std::to_string(entry.MaxPrefabIndex) + " above its " +
                   std::to_string(count) + " templates; clamped to " + std::to_string(count));
            entry.MaxPrefabIndex = count;
        }
        Row& row = Register(e.Key, std::move(entry));
        Prewarm(row, row.entry.CountStartSpawn);
    }
}

IPoolable* PoolServer::Pool(std::string_view key, int index) {
    auto it = referencs_.find(key);
    if (it == referencs_.end()) return nullptr;
    Row& row = it->second;
    const int max = row.entry.MaxPrefabIndex;
    // With max 3, index 2 is used as given, while -1 or 3 leads to a random pick from 0 to 2. With
    // max 0 or 1, an index out of range gives variant 0.
    if (index < 0 || index >= max) index = max > 1 ? Engine::GlobalRandom().Range(0, max) : 0;
    const auto variant = static_cast<std::size_t>(index);
    if (variant >= row.queues.size()) return nullptr;  // only a row registered without templates

    Queue& queue = *row.queues[variant];
    IPoolable* result = nullptr;
    // Only the head is examined, so one call drops at most one unusable entry and then spawns
    // instead of searching further.
    if (!queue.empty()) {
        Engine::Ref<IPoolable> head = std::move(queue.front());
        queue.pop_front();
        IPoolable* p = head.get();
        if (p && !p->obj()->activeInHierarchy()) result = p;
    }
    if (!result) result = SpawnObject(row.ids[variant], *row.entry.Prefabs[variant]);
    if (!result) return nullptr;
    // Runs for reused and new copies alike, and only after the object has left its queue; the
    // service holds no reference to it until it is returned.
    result->OnPool();
    return result;
}

IPoolable* PoolServer::SpawnObject(const std::string& id, const Engine::GameObject& obj) {
    Engine::Transform* parent = PoolParent();
    Engine::GameObject* copy = Engine::Instantiate(obj, parent);
    if (!copy) return nullptr;
    // Copies start inactive so that a prewarmed one passes the inactive test in Pool.
    copy->SetActive(false);
    IPoolable* p = copy->GetComponent<IPoolable>();
    if (!p) {
        Report("the copy of '" + obj.name() + "' for pool '" + id + "' has no IPoolable component");
        // The unusable copy is removed again so that it does not linger under the pool parent.
        Engine::Destroy(*copy);
        return nullptr;
    }
    // ReturnPool later looks up the queue by this id, so it must be the full pool id and not the
    // bare key.
    p->SetPoolKey(id);
    p->SetPoolTransform(parent);
    return p;
}

void PoolServer::ReturnPool(IPoolable* poolable, float delay, bool setToPoolTransform) {
    if (!poolable) return;
    Engine::Ref<IPoolable> ref(poolable);
    // Liveness is tested before the first call on the object, since the caller's pointer may
    // outlive it.
    if (!ref.alive()) return;
    auto it = pools_.find(poolable->PoolKey());
    if (it == pools_.end()) return;
    // The pool id is checked first, so an unknown object starts no routine. Until the delay ends
    // the object is in no queue and its return hook has not run.
    if (delay > 0) {
        StartRoutine(ReturnLater(std::move(ref), delay));
        return;
    }
    poolable->OnReturnPool(setToPoolTransform);
    it->second->push_back(std::move(ref));
}

// The reference is taken by value so it lives as long as the routine. After the wait it yields
// null if the object is gone; otherwise a zero delay makes ReturnPool act at once, with a fresh
// queue lookup in case InitSO ran meanwhile.
Engine::Routine PoolServer::ReturnLater(Engine::Ref<IPoolable> poolable, float delay) {
    co_await Engine::WaitForSeconds{delay};
    if (IPoolable* p = poolable.get()) ReturnPool(p, 0, true);
}

// Destroyed entries are skipped but keep their place in the queue.
void PoolServer::ReturnAll(bool setToPoolTransform) {
    for (auto& [id, queue] : pools_)
        for (const auto& ref : *queue)
            if (IPoolable* p = ref.get()) p->OnReturnPool(setToPoolTransform);
}

void PoolServer::CreateNewPool(const std::string& key, const std::vector<Engine::Asset<Engine::GameObject>>& templates,
                               int countStartSpawn) {
    if (referencs_.find(key) != referencs_.end()) {
        Logger::VLogger::LogError("Key already exists", kChannel);
        return;
    }
    // Checked before registering, so a rejected key stays free for another attempt.
    if (!CheckTemplates("new pool '" + key + "'", templates)) return;
    PoolSOEntry entry;
    entry.Prefabs = templates;
    entry.CountStartSpawn = countStartSpawn;
    Row& row = Register(key, std::move(entry));
    Prewarm(row, countStartSpawn);
    Logger::VLogger::LogDebug("Create new pool " + key, kChannel);
}

// Returns the value after clamping, which can be lower than the one in the table asset.
int PoolServer::GetMaxIndex(std::string_view key) const {
    auto it = referencs_.find(key);
    if (it == referencs_.end()) {
        Report("GetMaxIndex: the key '" + std::string(key) + "' is not registered");
        return 0;
    }
    return it->second.entry.MaxPrefabIndex;
}

}  // namespace Vankit::Pooling
