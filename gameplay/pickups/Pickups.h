#pragma once
// Collectible pickups: a trigger that a tagged collider touches once. The pickup's stable id
// (PersistentId) is saved in the current level's collectedPickupIds (GameLevelData), so a
// collected pickup stays gone in that level in every later run. PickupRegistry caches the
// current level's ids and rebuilds the cache when GameLevelData.currentLevel changes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EnumNames.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/EventBinding.h"

namespace Palewick::GamePlay::Pickups {

class PersistentId : public Engine::Component {
public:
    static constexpr const char* kTypeName = "PersistentId";

    const std::string& Id() const { return _id; }
    bool HasId() const { return !_id.empty(); }
    void SetId(std::string id) { _id = std::move(id); }

    void OnCreate() override;
    static void DeclareFields(Engine::Serial::TableBuilder<PersistentId>& t);

private:
    std::string _id;
};

class PickupRegistryAccessor;

class PickupRegistry {
public:
    static bool IsCollected(std::string_view id);
    static bool MarkCollected(std::string_view id);
    static void ClearForCurrentLevel();
    static void InvalidateCache();
    static PickupRegistryAccessor& Instance();

private:
    static void Refresh();
};

// Forwards to PickupRegistry's static operations.
class PickupRegistryAccessor {
public:
    bool IsCollected(std::string_view id) const { return PickupRegistry::IsCollected(id); }
    bool MarkCollected(std::string_view id) const { return PickupRegistry::MarkCollected(id); }
    void ClearForCurrentLevel() const { PickupRegistry::ClearForCurrentLevel(); }
    void InvalidateCache() const { PickupRegistry::InvalidateCache(); }
};

class CollectiblePickup : public Engine::Component {
public:
    static constexpr const char* kTypeName = "CollectiblePickup";
    enum class PickupKind { Coin = 0, Item = 1 };

    using Listener = std::function<void(CollectiblePickup&)>;
    using ListenerId = std::uint64_t;
    // Raised for every pickup collected, in the order added.
    static ListenerId AddCollectedAny(Listener listener);
    static void RemoveCollectedAny(ListenerId id);

    PickupKind Kind() const { return _kind; }
    int Amount() const { return _amount; }
    bool consumed() const { return _consumed; }

    void TryCollect(Engine::Collider& other);
    void Collect();

    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    static void DeclareFields(Engine::Serial::TableBuilder<CollectiblePickup>& t);

    // Scene data and tests.
    PickupKind _kind = PickupKind::Coin;
    int _amount = 1;
    std::string _interactorTag = "Player";
    Engine::Asset<Engine::GameObject> _vfxOnCollect;
    Engine::Asset<Engine::AudioClip> _sfxOnCollect;
    bool _destroyOnCollect = false;
    std::vector<Engine::EventBinding> _onCollected;

private:
    Engine::Ref<PersistentId> _persistentId;
    bool _consumed = false;
    bool collecting_ = false;  // inside the raise of Collect
};

}  // namespace Palewick::GamePlay::Pickups

ENGINE_ENUM_NAMES(Palewick::GamePlay::Pickups::CollectiblePickup::PickupKind, "PickupKind",
                  {Palewick::GamePlay::Pickups::CollectiblePickup::PickupKind::Coin, "Coin"},
                  {Palewick::GamePlay::Pickups::CollectiblePickup::PickupKind::Item, "Item"})
