/*
 * Tests that a pickup is collected once, is recorded under the current level and is found gone
 * when that level loads again. The helpers build a pickup on an inactive object, the test adjusts
 * it and then activates it, and collection starts from a physics touch, from TryCollect with a
 * collider or from a direct Collect. Results are read from the pickup itself, from the listeners
 * it raises and from the id list in GameLevelData. That list belongs to whichever level was set
 * last, so SetCurrentLevel has to come before the load or query it is meant for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/GameLevelData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Operations.h"
#include "gameplay/pickups/Pickups.h"
#include "tests/support/LevelFixture.h"

using namespace Palewick::GamePlay::Pickups;
using Vankit::Core::GameLevelData;

namespace {

// Receives the pickup's raised amount through an event binding.
struct Wallet : Engine::Component {
    static constexpr const char* kTypeName = "Wallet";
    int coins = 0;
    // When set, Add throws before it touches coins, which stands for a listener that fails in the
    // middle of a raise.
    bool explode = false;
    void Add(int amount) {
        if (explode) throw std::runtime_error("wallet broke");
        coins += amount;
    }
};

class PickupsTest : public TestSupport::LevelTest {
protected:
    // The type and its operation are registered here because the event bindings name both by
    // string. Level 1 is made current so that each test starts from a known list.
    void SetUp() override {
        LevelTest::SetUp();
        Engine::RegisterComponent<Wallet>(Engine::TypeRegistry::Main());
        Engine::AddOperation<&Wallet::Add>("Add");
        GameLevelData::Instance().SetCurrentLevel(1);
    }
    void LoadEmpty() { LoadScene("Level", [](Engine::Scene&) {}); }
    // A trigger pickup with an id (none when empty) at `z`.
    CollectiblePickup& MakePickup(const std::string& name, const std::string& id, float z = 0) {
        auto& o = world().CreateObject(name);
        // Kept inactive while it is put together, so the id, the amount and whatever the test sets
        // afterwards are in place when the test activates it.
        o.SetActive(false);
        o.transform().SetPosition({0, 0.5f, z});
        o.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
        // An empty id adds no component at all. That differs from a PersistentId component whose
        // id was left blank, which logs a warning of its own.
        if (!id.empty()) o.AddComponent<PersistentId>().SetId(id);
        auto& p = o.AddComponent<CollectiblePickup>();
        // The value that the wallet and the listener checks expect to receive.
        p._amount = 5;
        return p;
    }
    // Makes a separate object on each call. The collider goes straight into TryCollect, so no
    // physics frame has to run.
    Engine::BoxCollider& MakeToucher(const std::string& tag) {
        auto& o = world().CreateObject("Toucher");
        o.SetTag(tag);
        return o.AddComponent<Engine::BoxCollider>();
    }
    // Reads the list of the current level, so the result changes with the last SetCurrentLevel.
    static std::vector<std::string> Saved() { return GameLevelData::Instance().GetCollectedPickupIds(); }
};

// An empty id is neither recorded nor reported as collected. For a real id, MarkCollected returns
// true just for the first mark on a level.
TEST_F(PickupsTest, MarkCollectedSavesOnceAndTheCacheFollowsTheCurrentLevel) {
    LoadEmpty();
    EXPECT_FALSE(PickupRegistry::IsCollected(""));
    EXPECT_FALSE(PickupRegistry::MarkCollected(""));
    EXPECT_TRUE(PickupRegistry::MarkCollected("gem"));
    EXPECT_FALSE(PickupRegistry::Instance().MarkCollected("gem"));
    EXPECT_EQ(Saved(), (std::vector<std::string>{"gem"}));
    EXPECT_TRUE(PickupRegistry::IsCollected("gem"));

    GameLevelData::Instance().SetCurrentLevel(2);  // the next query rebuilds from level 2's list
    EXPECT_FALSE(PickupRegistry::IsCollected("gem"));
    // True again, because the mark made on level 1 does not count on level 2.
    EXPECT_TRUE(PickupRegistry::MarkCollected("gem"));
    GameLevelData::Instance().SetCurrentLevel(1);
    EXPECT_TRUE(PickupRegistry::IsCollected("gem"));
    // Level 1 is current here. The two checks that follow read the registry's answer and the saved
    // list separately, so clearing one without the other would fail.
    PickupRegistry::ClearForCurrentLevel();
    EXPECT_FALSE(PickupRegistry::IsCollected("gem"));
    EXPECT_TRUE(Saved().empty());
}

TEST_F(PickupsTest, TheTagDecidesWhoCollects) {
    struct Case {
        const char* interactorTag;
        const char* toucherTag;
        bool collects;
    };
    const Case cases[] = {
        {"Player", "Player", true},
        {"Player", "Enemy", false},
        {"Player", "Untagged", false},
        {"", "Enemy", true},  // empty: any collider
    };
    LoadEmpty();
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs its own id. With a shared one, the id saved by the first row would make
        // the pickup of the last row count as already collected.
        CollectiblePickup& p = MakePickup("Coin" + std::to_string(n), "coin_" + std::to_string(n));
        ++n;
        p._interactorTag = c.interactorTag;
        p.gameObject().SetActive(true);
        p.TryCollect(MakeToucher(c.toucherTag));
        EXPECT_EQ(p.consumed(), c.collects) << c.interactorTag << "/" << c.toucherTag;
        // _destroyOnCollect is left off, so a collected pickup is deactivated and can still be
        // read.
        EXPECT_EQ(p.gameObject().activeSelf(), !c.collects);
    }
}

// Follows one pickup through a real physics touch, its two kinds of listener, the saved id and a
// second load of the level.
TEST_F(PickupsTest, ATouchRaisesTheAmountHidesThePickupAndALaterRunFindsItGone) {
    LoadEmpty();
    auto& wallet = world().CreateObject("Wallet").AddComponent<Wallet>();
    CollectiblePickup& p = MakePickup("Coin", "coin_a", 0);
    Engine::EventBinding bind;
    bind.target = Engine::Ref<Engine::GameObject>(&wallet.gameObject());
    bind.component = "Wallet";
    bind.operation = "Add";
    p._onCollected.push_back(bind);
    std::vector<int> any;
    // The lambda holds a reference to the local vector, so it is removed by its token before the
    // test ends.
    const auto token = CollectiblePickup::AddCollectedAny([&any](CollectiblePickup& c) { any.push_back(c.Amount()); });
    p.gameObject().SetActive(true);

    // A kinematic body tagged "Player" walks into the trigger.
    auto& player = world().CreateObject("Player");
    player.SetTag("Player");
    player.transform().SetPosition({0, 0.5f, -3});
    player.AddComponent<Engine::CapsuleCollider>();
    auto& body = player.AddComponent<Engine::Rigidbody>();
    body.SetIsKinematic(true);
    // The body starts at z = -3 and moves 0.2 a frame, so it is level with the pickup at z = 0
    // after 15 frames and the limit of 30 would carry it to z = 3. The loop ends early at the
    // touch.
    for (int i = 0; i < 30 && !p.consumed(); ++i) {
        body.MovePosition(player.transform().position() + Engine::Vector3(0, 0, 0.2f));
        Frames(1);
    }
    EXPECT_TRUE(p.consumed());
    EXPECT_EQ(wallet.coins, 5);
    EXPECT_EQ(any, (std::vector<int>{5}));
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(Saved(), (std::vector<std::string>{"coin_a"}));
    CollectiblePickup::RemoveCollectedAny(token);

    // A new level load: the saved pickup is inactive from its creation; an unsaved one is there.
    LoadEmpty();
    CollectiblePickup& again = MakePickup("Coin", "coin_a");
    CollectiblePickup& other = MakePickup("Other", "coin_b");
    again.gameObject().SetActive(true);
    other.gameObject().SetActive(true);
    // Nobody collected this one in the new level: activation found coin_a in the saved list.
    // coin_b is not in it and stays available.
    EXPECT_TRUE(again.consumed());
    EXPECT_FALSE(again.gameObject().activeSelf());
    EXPECT_FALSE(other.consumed());
}

TEST_F(PickupsTest, WithoutAnIdThePickupIsCollectedForThisRunOnly) {
    LoadEmpty();
    CollectiblePickup& p = MakePickup("Loose", "");
    p._destroyOnCollect = true;
    p.gameObject().SetActive(true);
    // Collect destroys the object, so afterwards the test asks this reference whether it is alive
    // and leaves p alone.
    Engine::Ref<Engine::GameObject> obj(&p.gameObject());
    p.Collect();
    EXPECT_TRUE(log->Has(Engine::LogType::Warning,
                         "[CollectiblePickup] 'Loose' không có PersistentId — không thể lưu trạng thái."));
    EXPECT_FALSE(obj.alive());  // destroyed rather than deactivated
    EXPECT_TRUE(Saved().empty());

    // This object is active from the start, so adding the component is enough to log the missing
    // id and no frame has to run.
    auto& bare = world().CreateObject("Bare");
    bare.AddComponent<PersistentId>();
    EXPECT_TRUE(log->Has(Engine::LogType::Warning,
                         "[PersistentId] 'Bare' thiếu ID. Mở scene và Save lại trong Editor để tự sinh ID."));
}

// Both are activated before either is collected, so neither finds the id saved at that point. The
// second Collect then meets an id that is already recorded and leaves its pickup visible and
// unconsumed.
TEST_F(PickupsTest, TwoPickupsSharingAnIdSaveTheFirstAndLeaveTheSecond) {
    LoadEmpty();
    CollectiblePickup& a = MakePickup("A", "twin");
    CollectiblePickup& b = MakePickup("B", "twin");
    a.gameObject().SetActive(true);
    b.gameObject().SetActive(true);
    a.Collect();
    b.Collect();
    EXPECT_TRUE(a.consumed());
    EXPECT_FALSE(b.consumed());
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_EQ(Saved(), (std::vector<std::string>{"twin"}));
}

TEST_F(PickupsTest, AThrowingListenerIsLoggedAndThePickupIsStillHidden) {
    LoadEmpty();
    auto& wallet = world().CreateObject("Wallet").AddComponent<Wallet>();
    wallet.explode = true;
    CollectiblePickup& p = MakePickup("Coin", "coin_x");
    Engine::EventBinding bind;
    bind.target = Engine::Ref<Engine::GameObject>(&wallet.gameObject());
    bind.component = "Wallet";
    bind.operation = "Add";
    p._onCollected.push_back(bind);
    int any = 0;
    const auto token = CollectiblePickup::AddCollectedAny([&any](CollectiblePickup&) { ++any; });
    // A listener that destroys the pickup ends the collection without touching it again.
    p.gameObject().SetActive(true);
    // The bindings in _onCollected run before the AddCollectedAny listeners. The throw from the
    // wallet therefore keeps the counter at 0, while hiding the pickup still happens after the
    // exception is logged.
    p.Collect();
    EXPECT_EQ(log->CountContaining(Engine::LogType::Exception, "wallet broke"), 1u);
    EXPECT_EQ(any, 0);  // the rest of the raise is skipped
    EXPECT_FALSE(p.gameObject().activeSelf());
    CollectiblePickup::RemoveCollectedAny(token);

    CollectiblePickup& q = MakePickup("Q", "coin_y");
    q.gameObject().SetActive(true);
    Engine::Ref<Engine::GameObject> qo(&q.gameObject());
    const auto killer = CollectiblePickup::AddCollectedAny([](CollectiblePickup& c) { Engine::Destroy(c.gameObject()); });
    q.Collect();
    CollectiblePickup::RemoveCollectedAny(killer);
    EXPECT_FALSE(qo.alive());

    // A listener that collects the same pickup again (no id, so nothing stops it by the record)
    // is ignored while the first collection runs.
    CollectiblePickup& loose = MakePickup("Loose", "");
    loose.gameObject().SetActive(true);
    int raised = 0;
    // Without a guard against nested calls, each raise would start another Collect and the
    // recursion would not end. One raise shows that the inner call returned early.
    const auto again = CollectiblePickup::AddCollectedAny([&raised](CollectiblePickup& c) {
        ++raised;
        c.Collect();
    });
    loose.Collect();
    CollectiblePickup::RemoveCollectedAny(again);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(loose.gameObject().activeSelf());
}

// On the course: collected in mode_1, still there in mode_2 (its own level id), gone when mode_1
// runs again.
TEST_F(PickupsTest, TheCoursePickupsAreSavedPerLevel) {
    // Looks the coin up afresh on each use, since every LoadCourse builds new objects. The search
    // has to reach inactive objects too, because the coin is read after it has been hidden.
    const auto coin = [this]() -> CollectiblePickup* {
        Engine::GameObject* o = nullptr;
        world().ForEachObject([&o](Engine::GameObject& g) { if (g.name() == "Coin1") o = &g; }, true);
        return o ? o->GetComponent<CollectiblePickup>() : nullptr;
    };
    LoadCourse();
    ASSERT_NE(coin(), nullptr);
    EXPECT_TRUE(coin()->gameObject().activeSelf());
    coin()->Collect();
    EXPECT_FALSE(coin()->gameObject().activeSelf());

    // Set before the load, because the pickups compare their ids with the current level's list
    // when they come up.
    GameLevelData::Instance().SetCurrentLevel(2);
    LoadCourse();
    ASSERT_NE(coin(), nullptr);
    EXPECT_TRUE(coin()->gameObject().activeSelf());
    EXPECT_FALSE(coin()->consumed());

    GameLevelData::Instance().SetCurrentLevel(1);
    LoadCourse();
    ASSERT_NE(coin(), nullptr);
    EXPECT_FALSE(coin()->gameObject().activeSelf());
    EXPECT_TRUE(coin()->consumed());
    const auto levelTwo = GameLevelData::Instance().GetLevelPlayInfoData(2, false);
    // Level 2 may have no entry or one with an empty list. Either shows that the coin taken on
    // level 1 was not written there.
    EXPECT_TRUE(!levelTwo || levelTwo->collectedPickupIds.empty());
}

}  // namespace
