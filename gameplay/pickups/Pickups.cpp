/*
 * Pickups are collected once per level: the saved ids in GameLevelData are copied into a
 * process-wide set, and both the start-up check and each collection go through that set. A pickup
 * whose id is already there hides itself on creation. A touch leads through the tag test to
 * Collect, which records the id first, then plays effects, runs the scene bindings and the
 * process-wide listeners, and finally destroys or hides the object. The set and the listener list
 * share one state object.
 */
#include "gameplay/pickups/Pickups.h"

#include <algorithm>
#include <optional>

#include "core/data/GameLevelData.h"
#include "engine/audio/ClipAtPoint.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/World.h"

namespace Palewick::GamePlay::Pickups {

using Vankit::Core::GameLevelData;

namespace {
struct RegistryState {
    std::optional<std::unordered_set<std::string>> collected;  // empty until first use
    int cachedLevel = -1;
    std::vector<std::pair<CollectiblePickup::ListenerId, CollectiblePickup::Listener>> collectedAny;
    CollectiblePickup::ListenerId nextListener = 1;
};
// The state is allocated once and the registered callback assigns a fresh value in place, so
// references returned here stay valid across a reset. A reset drops the listeners too and restarts
// their ids at 1.
RegistryState& S() {
    static RegistryState* s = [] {
        auto* state = new RegistryState();
        Engine::ProcessState::Register("Palewick.PickupRegistry", [state] { *state = RegistryState{}; });
        return state;
    }();
    return *s;
}
}  // namespace

// ---- PersistentId ----

void PersistentId::OnCreate() {
    // A missing id is reported but not fatal: the pickup can still be collected, yet nothing is
    // saved for it.
    if (_id.empty())
        Engine::Log::Warning("[PersistentId] '" + gameObject().name() +
                                 "' thiếu ID. Mở scene và Save lại trong Editor để tự sinh ID.",
                             gameObject().name());
}

void PersistentId::DeclareFields(Engine::Serial::TableBuilder<PersistentId>& t) { t.Private("_id", &PersistentId::_id); }

// ---- PickupRegistry ----

void PickupRegistry::Refresh() {
    auto& s = S();
    const int level = GameLevelData::Instance().CurrentLevel();
    // The cached set holds for one level number. With level 2 cached and level 3 current, the ids
    // are read again; without this test, level 2's ids would hide pickups in level 3.
    if (s.collected && level == s.cachedLevel) return;
    const auto& ids = GameLevelData::Instance().GetCollectedPickupIds();
    s.collected.emplace(ids.begin(), ids.end());
    s.cachedLevel = level;
}

bool PickupRegistry::IsCollected(std::string_view id) {
    if (id.empty()) return false;
    Refresh();
    return S().collected->count(std::string(id)) > 0;
}

bool PickupRegistry::MarkCollected(std::string_view id) {
    if (id.empty()) return false;
    Refresh();
    // The insert doubles as the duplicate test: a second call with the same id in the same level
    // finds it present, returns false and leaves the level data untouched.
    if (!S().collected->emplace(id).second) return false;
    GameLevelData::Instance().MarkPickupCollected(id);
    return true;
}

void PickupRegistry::ClearForCurrentLevel() {
    // A set that was not built yet is left so, and the next Refresh reads the saved list.
    if (S().collected) S().collected->clear();
    GameLevelData::Instance().ClearCollectedPickups();
}

void PickupRegistry::InvalidateCache() {
    // Dropping the set alone forces a rebuild, since Refresh tests for its presence before
    // comparing levels.
    S().collected.reset();
    S().cachedLevel = -1;
}

PickupRegistryAccessor& PickupRegistry::Instance() {
    static PickupRegistryAccessor accessor;
    return accessor;
}

// ---- CollectiblePickup ----

CollectiblePickup::ListenerId CollectiblePickup::AddCollectedAny(Listener listener) {
    const ListenerId id = S().nextListener++;
    S().collectedAny.emplace_back(id, std::move(listener));
    return id;
}

void CollectiblePickup::RemoveCollectedAny(ListenerId id) {
    std::erase_if(S().collectedAny, [id](const auto& entry) { return entry.first == id; });
}

void CollectiblePickup::OnCreate() {
    _persistentId = Engine::Ref<PersistentId>(GetComponent<PersistentId>());
    PersistentId* pid = _persistentId.get();
    // This pickup was collected earlier, so it goes inactive without effects, bindings or
    // listeners. It needs an id; one without is shown again on every creation.
    if (pid && pid->HasId() && PickupRegistry::IsCollected(pid->Id())) {
        _consumed = true;
        gameObject().SetActive(false);
    }
}

void CollectiblePickup::OnTriggerEnter(Engine::Collider& other) { TryCollect(other); }

void CollectiblePickup::TryCollect(Engine::Collider& other) {
    if (_consumed) return;
    // An empty tag lets any collider collect the pickup.
    if (!_interactorTag.empty() && !other.CompareTag(_interactorTag)) return;
    Collect();
}

void CollectiblePickup::Collect() {
    if (collecting_) return;  // a listener collecting this pickup again while it is being collected
    PersistentId* pid = _persistentId.get();
    if (!pid || !pid->HasId()) {
        Engine::Log::Warning("[CollectiblePickup] '" + gameObject().name() +
                                 "' không có PersistentId — không thể lưu trạng thái.",
                             gameObject().name());
    } else if (!PickupRegistry::MarkCollected(pid->Id())) {
        return;  // already collected under this id (another pickup shares it)
    }
    // Set before any callback runs, so a further touch during the callbacks stops in TryCollect.
    _consumed = true;
    const Engine::Vector3 position = transform().position();
    if (_vfxOnCollect) Engine::Instantiate(_vfxOnCollect, position, transform().rotation());
    if (_sfxOnCollect) Engine::PlayClipAtPoint(_sfxOnCollect, position);

    // Callbacks may destroy this object, so its survival is tested through a separate reference
    // before members are used again.
    const Engine::Ref<CollectiblePickup> self(this);
    collecting_ = true;
    // A false result skips the process-wide listeners, but the pickup is still removed below.
    if (Engine::InvokeBindings(_onCollected, _amount)) {
        // A snapshot: listeners may add or remove listeners; the first that throws ends the round.
        const auto listeners = S().collectedAny;
        for (const auto& entry : listeners) {
            if (!self.alive()) break;
            if (!Engine::Log::Guard([&] { entry.second(*this); }, gameObject().name())) break;
        }
    }
    if (!self.alive()) return;  // a listener destroyed the pickup
    collecting_ = false;
    if (_destroyOnCollect)
        Engine::Destroy(gameObject());
    else
        gameObject().SetActive(false);
}

void CollectiblePickup::DeclareFields(Engine::Serial::TableBuilder<CollectiblePickup>& t) {
    t.Private("_kind", &CollectiblePickup::_kind)
        .Private("_amount", &CollectiblePickup::_amount)
        .Private("_interactorTag", &CollectiblePickup::_interactorTag)
        .Private("_vfxOnCollect", &CollectiblePickup::_vfxOnCollect)
        .Private("_sfxOnCollect", &CollectiblePickup::_sfxOnCollect)
        .Private("_destroyOnCollect", &CollectiblePickup::_destroyOnCollect)
        .Private("_onCollected", &CollectiblePickup::_onCollected);
}

}  // namespace Palewick::GamePlay::Pickups
