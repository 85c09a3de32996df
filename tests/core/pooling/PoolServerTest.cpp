/*
 * Exercises the object pool from table load to scene change. LoadPools builds a scene whose
 * sub-server carries a pool table, and the PoolServer then prewarms copies of the rows' templates
 * under that sub-server. Tests take objects with Pool, give them back with ReturnPool, and compare
 * queue lengths, parents and active flags. A key names a group of variants; each variant has its
 * own queue, whose pool id is the key, an underscore and the variant index. The log is checked
 * too, often word for word.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/pooling/EPool.h"
#include "core/pooling/PoolBase.h"
#include "core/pooling/PoolDemo.h"
#include "core/pooling/PoolObjectSample.h"
#include "core/pooling/PoolServer.h"
#include "core/pooling/PoolSubServer.h"
#include "core/pooling/PoolingRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::Pooling;
using Engine::GameObject;
using Engine::LogType;

namespace {

std::string FixtureRoot() { return TestSupport::CoreFixturesRoot(); }

class PoolServerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTypes(Engine::TypeRegistry::Main());
        Engine::SceneManager::Main().SetAssetsRoot(FixtureRoot());
    }
    // A scene whose sub-server carries the table resources/pooling/<table> (none for "").
    PoolSubServer& LoadPools(const std::string& table, const std::string& scene = "Level") {
        // The callback fills this in during LoadScene, so it can be dereferenced once that call
        // returns. The reference handed back belongs to this scene and must not be used after
        // another load replaces it.
        PoolSubServer* sub = nullptr;
        LoadScene(scene, [&](Engine::Scene& s) {
            sub = &s.CreateObject("Pools").AddComponent<PoolSubServer>();
            if (!table.empty()) sub->SO = Engine::Resources::Load<PoolSO>("pooling/" + table);
        });
        return *sub;
    }
    static PoolServer& Server() { return *PoolServer::I(); }
    static std::size_t Idle(const char* id) { return Server().QueueLength(id); }
    static std::size_t ErrorsContaining(const std::unique_ptr<Engine::LogCapture>& log, const char* part) {
        return log->CountContaining(LogType::Error, part);
    }
};

TEST_F(PoolServerTest, PrewarmMakesInactiveCopiesOfEachVariantUnderTheSubServer) {
    PoolSubServer& sub = LoadPools("Table");
    PoolServer& server = Server();
    EXPECT_EQ(server.subServer(), &sub);
    EXPECT_EQ(server.SO(), sub.SO.get());
    EXPECT_EQ(Idle("vfx_gun_0"), 3u);
    EXPECT_EQ(Idle("vfx_gun_1"), 3u);  // the later vfx_gun row is ignored
    EXPECT_FALSE(server.HasPool("vfx_gun_2"));
    EXPECT_EQ(Idle("vfx_bullet_0"), 0u);
    EXPECT_TRUE(server.HasPool("vfx_bullet_0"));
    // This bound is exclusive: 2 admits variants 0 and 1. A bound of 0 does not close the pool, as
    // variant 0 of vfx_impact is still handed out in the next test.
    EXPECT_EQ(server.GetMaxIndex("vfx_gun"), 2);
    EXPECT_EQ(server.GetMaxIndex("vfx_impact"), 0);

    const auto& kids = sub.transform().children();
    // Twelve copies in all. The two vfx_gun variants account for the first six; vfx_bullet_0 is
    // registered without idle copies and adds none.
    ASSERT_EQ(kids.size(), 3u + 3u + 1u + 1u + 2u + 2u);
    std::set<std::string> names;
    for (Engine::Transform* t : kids) {
        names.insert(t->gameObject().name());
        EXPECT_FALSE(t->gameObject().activeSelf());
        auto* p = t->gameObject().GetComponent<IPoolable>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->poolTransform(), &sub.transform());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Flash0(Clone)", "Flash1(Clone)", "Sample(Clone)", "Demo(Clone)"}));
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// An index below MaxPrefabIndex is used as it is; -1 or an index at or above the bound means a
// random variant below it. With vfx_gun's bound of 2, index 5 may give either variant. A bound of
// 0 or 1 leaves variant 0 as the sole choice.
TEST_F(PoolServerTest, HandOutPicksTheVariantByIndexOrAtRandomBelowMaxPrefabIndex) {
    LoadPools("Table");
    PoolServer& server = Server();
    struct Case {
        const char* key;
        int index;
        std::set<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"vfx_gun", 1, {"vfx_gun_1"}},
        {"vfx_gun", 0, {"vfx_gun_0"}},
        {"vfx_gun", -1, {"vfx_gun_0", "vfx_gun_1"}},
        {"vfx_gun", 5, {"vfx_gun_0", "vfx_gun_1"}},
        {"vfx_impact", 1, {"vfx_impact_0"}},  // MaxPrefabIndex 0: variant 0 only
        {"vfx_bullet", -1, {"vfx_bullet_0"}},  // MaxPrefabIndex 1 too
        {"vfx_bullet", 1, {"vfx_bullet_0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.index));
        std::set<std::string> seen;
        // Forty draws make a chance miss negligible: if two variants are equally likely, one stays
        // unseen in about 2 of 2^40 runs.
        for (int n = 0; n < 40; ++n) {
            PoolBase* p = server.Pool<PoolBase>(c.key, c.index);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->gameObject().activeSelf());
            seen.insert(p->PoolKey());
            server.ReturnPool(p, 0, true);
        }
        EXPECT_EQ(seen, c.ids);
    }
    EXPECT_EQ(server.Pool<PoolBase>(ePool::vfx_gun, 1)->PoolKey(), "vfx_gun_1");
}

TEST_F(PoolServerTest, EmptyQueuesGrowAndReturnsQueueAtTheTail) {
    PoolSubServer& sub = LoadPools("Table");
    PoolServer& server = Server();
    std::vector<PoolBase*> out;
    // Three idle copies exist, so the fourth call has to make one. The set below has four members
    // only if no object was handed out twice.
    for (int n = 0; n < 4; ++n) out.push_back(server.Pool<PoolBase>("vfx_gun", 0));
    EXPECT_EQ(Idle("vfx_gun_0"), 0u);
    EXPECT_EQ(std::set<PoolBase*>(out.begin(), out.end()).size(), 4u);
    EXPECT_EQ(out[3]->PoolKey(), "vfx_gun_0");
    EXPECT_EQ(out[3]->transform().parent(), &sub.transform());

    GameObject& elsewhere = world().CreateObject("Elsewhere");
    out[0]->transform().SetParent(&elsewhere.transform());
    out[1]->transform().SetParent(&elsewhere.transform());
    // Return order matters: out[0] enters the empty queue first and must be the next one handed
    // out below.
    server.ReturnPool(out[0], 0, true);
    server.ReturnPool(out[1], 0, false);
    server.ReturnPool(out[2]);
    server.ReturnPool(out[3]);
    EXPECT_EQ(Idle("vfx_gun_0"), 4u);
    EXPECT_FALSE(out[0]->gameObject().activeSelf());
    EXPECT_EQ(out[0]->transform().parent(), &sub.transform());
    EXPECT_EQ(out[1]->transform().parent(), &elsewhere.transform());  // not asked to re-parent
    EXPECT_EQ(server.Pool<PoolBase>("vfx_gun", 0), out[0]);  // first in, first out

    // Objects copied with children come back whole, through the sample implementation.
    auto* sample = server.Pool<PoolObjectSample>(ePool::EnemyBullet, -1);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->transform().childCount(), 1);
    EXPECT_TRUE(sample->gameObject().activeSelf());
    server.ReturnPool(sample);
    EXPECT_FALSE(sample->gameObject().activeSelf());
}

TEST_F(PoolServerTest, AStaleDuplicateAtTheHeadIsDroppedAndANewCopyMade) {
    PoolSubServer& sub = LoadPools("Table");
    PoolServer& server = Server();
    PoolBase* a = server.Pool<PoolBase>("vfx_gun", 0);
    PoolBase* b = server.Pool<PoolBase>("vfx_gun", 0);
    PoolBase* c = server.Pool<PoolBase>("vfx_gun", 0);
    server.ReturnPool(a);
    // A second return is not refused, so together with b the queue becomes a, a, b.
    server.ReturnPool(a);
    server.ReturnPool(b);
    EXPECT_EQ(Idle("vfx_gun_0"), 3u);
    EXPECT_EQ(server.Pool<PoolBase>("vfx_gun", 0), a);
    const int before = sub.transform().childCount();
    // One call drops one stale entry and makes a copy at once; it does not go on to b, although b
    // is idle. Hence one more child and one entry left.
    PoolBase* fresh = server.Pool<PoolBase>("vfx_gun", 0);  // the head is `a`, in use: dropped
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(sub.transform().childCount(), before + 1);
    EXPECT_EQ(Idle("vfx_gun_0"), 1u);  // b still waits
    EXPECT_EQ(server.Pool<PoolBase>("vfx_gun", 0), b);

    // A destroyed idle object is dropped the same way.
    server.ReturnPool(c);
    // c is the sole entry at this point, so once it is dropped the queue is empty and the next
    // object has to be a new copy.
    Engine::Destroy(c->gameObject());
    PoolBase* next = server.Pool<PoolBase>("vfx_gun", 0);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->alive());
    EXPECT_EQ(Idle("vfx_gun_0"), 0u);
}

TEST_F(PoolServerTest, DelayedReturnWaitsForGameTimeAndAlwaysReparents) {
    PoolSubServer& sub = LoadPools("Table");
    PoolServer& server = Server();
    PoolBase* p = server.Pool<PoolBase>("vfx_gun", 1);
    GameObject& elsewhere = world().CreateObject("Elsewhere");
    p->transform().SetParent(&elsewhere.transform());
    server.ReturnPool(p, 0.5f, false);
    EXPECT_TRUE(p->gameObject().activeSelf());
    // 29 frames fall short of the half second and 31 pass it. The frame between is not checked,
    // which leaves room for rounding in the summed frame times.
    Frames(29);
    EXPECT_TRUE(p->gameObject().activeSelf());
    Frames(2);
    EXPECT_FALSE(p->gameObject().activeSelf());
    // The object is re-parented although the call passed false; an immediate return would have
    // left it under its other parent.
    EXPECT_EQ(p->transform().parent(), &sub.transform());
    EXPECT_EQ(Idle("vfx_gun_1"), 3u);

    PoolBase* q = server.Pool<PoolBase>("vfx_gun", 1);
    server.ReturnPool(q, 0.5f, true);
    Engine::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(q->gameObject().activeSelf());  // game time stopped: not back yet
    // The scale must be back at 1 for the delay to run on. None of it elapsed during the stop, so
    // it takes the full 31 frames.
    Engine::Time::SetTimeScale(1);
    Frames(31);
    EXPECT_FALSE(q->gameObject().activeSelf());

    // A delayed return of an object destroyed meanwhile is dropped.
    PoolBase* r = server.Pool<PoolBase>("vfx_gun", 1);
    server.ReturnPool(r, 0.1f, true);
    // The object dies before its 0.1 s are up, and ten frames then cover the delay. It came from a
    // queue of three and must not rejoin it, so two stay idle.
    Engine::Destroy(r->gameObject());
    Frames(10);
    EXPECT_EQ(Idle("vfx_gun_1"), 2u);
}

TEST_F(PoolServerTest, UnknownKeysAndPoolIdsAreSilentAndReturnAllTouchesOnlyIdleObjects) {
    LoadPools("Table");
    PoolServer& server = Server();
    log->Clear();
    EXPECT_EQ(server.Pool("vfx_checkpoint", -1), nullptr);
    PoolBase* p = server.Pool<PoolBase>("vfx_gun", 0);
    // No pool has this id, so the return finds no queue. The object stays active and is lost to
    // vfx_gun_0, which is why two rather than three are idle there further down.
    p->SetPoolKey("vfx_gun_7");
    server.ReturnPool(p, 0, true);
    EXPECT_TRUE(p->gameObject().activeSelf());  // unknown pool id: left as it is
    server.ReturnPool(nullptr, 0, true);
    EXPECT_EQ(log->Lines().size(), 0u);

    PoolDemo* demo = server.Pool<PoolDemo>("demo", 0);
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(log->Has(LogType::Log, "OnPool"));
    EXPECT_FALSE(demo->gameObject().activeSelf());  // the demo leaves its activity alone
    PoolBase* inUse = server.Pool<PoolBase>("vfx_gun", 1);
    // Calls the return hook on queued objects without changing the queues. Of the demo copies one
    // is in use and one idle, so one line is logged.
    server.ReturnAll(false);
    EXPECT_EQ(log->Count(LogType::Log, "OnReturnPool"), 1u);  // only the idle demo object
    EXPECT_TRUE(inUse->gameObject().activeSelf());
    EXPECT_EQ(Idle("demo_0"), 1u);
    EXPECT_EQ(Idle("vfx_gun_0"), 2u);  // the queues are unchanged

    EXPECT_EQ(server.Pool<PoolDemo>("vfx_gun", 0), nullptr);  // wrong type argument
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] [Vankit] PoolServer: the object of pool 'vfx_gun_0' is not a PoolDemo"));
    // Zero is also a valid answer, as for vfx_impact, so it takes the error line or HasKey to tell
    // an unknown key apart.
    EXPECT_EQ(server.GetMaxIndex("nope"), 0);
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] [Vankit] PoolServer: GetMaxIndex: the key 'nope' is not registered"));
}

TEST_F(PoolServerTest, AnObjectOfTheWrongTypeGoesBackIdleToItsQueue) {
    PoolSubServer& sub = LoadPools("Table");
    PoolServer& server = Server();
    const std::size_t idle = Idle("vfx_gun_0");
    ASSERT_GT(idle, 0u);
    const std::size_t copies = sub.transform().childCount();

    // The refused object has to end up in the queue again; otherwise each call with the wrong type
    // would cost the pool one copy.
    EXPECT_EQ(server.Pool<PoolDemo>("vfx_gun", 0), nullptr);
    EXPECT_EQ(Idle("vfx_gun_0"), idle);
    EXPECT_EQ(sub.transform().childCount(), copies);
    // Every idle object, the refused one included, is handed out again before a new copy is made.
    std::set<PoolBase*> out;
    // Drawing exactly as many objects as were idle must give distinct ones and no new child. A
    // lost entry would add a child, and an object queued twice would make the set smaller.
    for (std::size_t n = 0; n < idle; ++n) {
        PoolBase* p = server.Pool<PoolBase>("vfx_gun", 0);
        ASSERT_NE(p, nullptr);
        out.insert(p);
    }
    EXPECT_EQ(out.size(), idle);
    EXPECT_EQ(sub.transform().childCount(), copies);
}

TEST_F(PoolServerTest, FaultyRowsAreReportedAtLoadAndSkippedOrClamped) {
    PoolSubServer& sub = LoadPools("BadTable");
    PoolServer& server = Server();
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] [Vankit] PoolServer: pool row 0 'empty' has no templates and is skipped"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [Vankit] PoolServer: template 1 of pool row 1 'plain' ('Plain') has no IPoolable "
                         "component; the row is skipped"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [Vankit] PoolServer: template 0 of pool row 2 'hole' is missing; the row is skipped"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [Vankit] PoolServer: pool row 3 'wide' has MaxPrefabIndex 5 above its 2 "
                         "templates; clamped to 2"));
    EXPECT_EQ(log->CountOfType(LogType::Error), 4u);

    for (const char* key : {"plain", "hole"}) {
        EXPECT_FALSE(server.HasKey(key)) << key;
        EXPECT_EQ(server.Pool(key, -1), nullptr) << key;
    }
    // One bad template drops the whole row: the fault lies in template 1, yet variant 0 is not
    // pooled either.
    EXPECT_FALSE(server.HasPool("plain_0"));  // nothing pooled for a skipped row
    EXPECT_EQ(server.GetMaxIndex("wide"), 2);
    std::set<std::string> seen;
    for (int n = 0; n < 40; ++n) {
        // Index 9 is out of range, so the pick is random below the clamped bound of 2. With the
        // unclamped 5 it could land on variants 2 to 4, which have no template.
        IPoolable* p = server.Pool("wide", 9);
        ASSERT_NE(p, nullptr);
        seen.insert(p->PoolKey());
        server.ReturnPool(p);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"wide_0", "wide_1"}));
    // A skipped row does not claim its key. After a valid row, by contrast, later rows with the
    // same key are ignored.
    EXPECT_EQ(Idle("empty_0"), 1u);  // the later, valid row of the skipped key is used
    // One copy for empty_0 and one for each wide variant; the forty rounds above reuse them.
    EXPECT_EQ(sub.transform().childCount(), 3);
}

TEST_F(PoolServerTest, AMissingTableOrATableThatFailsToLoadPoolsNothing) {
    LoadPools("");
    EXPECT_TRUE(log->Has(LogType::Error,
                         "[default] [Error] [Vankit] PoolServer: the pool sub-server 'Pools' has no pool table; nothing is pooled"));
    EXPECT_EQ(Server().Pool("vfx_gun", -1), nullptr);
    EXPECT_EQ(Server().SO(), nullptr);

    // Without this the error of the first load would be counted again below, giving 2 instead of
    // 1.
    log->Clear();
    LoadPools("NoSuchTable", "Level2");
    EXPECT_EQ(ErrorsContaining(log, "has no pool table; nothing is pooled"), 1u);
    EXPECT_EQ(Server().Pool("vfx_gun", -1), nullptr);
}

TEST_F(PoolServerTest, ASceneFileLoadsTheTableAndANewSubServerReplacesIt) {
    auto& sm = Engine::SceneManager::Main();
    sm.SetBuildList({"PoolScene", "Level"});
    ASSERT_NE(sm.LoadNow("PoolScene"), nullptr);
    EXPECT_EQ(Idle("vfx_gun_0"), 3u);
    // A Ref can still be asked whether its object is alive after the scene is gone, when a raw
    // pointer would dangle.
    Engine::Ref<PoolBase> held(Server().Pool<PoolBase>("vfx_gun", 0));
    ASSERT_TRUE(held.alive());

    PoolSubServer& sub = LoadPools("BadTable", "Level");
    // The server has to follow the newest sub-server, and its table replaces the old keys instead
    // of being merged with them.
    EXPECT_EQ(Server().subServer(), &sub);
    EXPECT_FALSE(Server().HasKey("vfx_gun"));
    EXPECT_TRUE(Server().HasKey("wide"));
    EXPECT_FALSE(held.alive());  // the old scene's copies went with it
}

TEST_F(PoolServerTest, CreateNewPoolRegistersOnceAndAlwaysUsesVariantZero) {
    LoadPools("Table");
    PoolServer& server = Server();
    auto spark = Engine::Resources::LoadPrefab("pooling/Spark");
    auto flash = Engine::Resources::LoadPrefab("pooling/Flash1");
    server.CreateNewPool("fx", {spark, flash}, 2);
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Debug] Create new pool fx"));
    EXPECT_EQ(Idle("fx_0"), 2u);
    EXPECT_EQ(Idle("fx_1"), 2u);
    // The bound is 0 even with two templates, so fx_1 is filled but Pool does not choose it, not
    // even for index 1.
    EXPECT_EQ(server.GetMaxIndex("fx"), 0);
    for (int index : {-1, 0, 1, 3}) EXPECT_EQ(server.Pool("fx", index)->PoolKey(), "fx_0");

    // An existing key is left untouched: the queue keeps its three copies and does not grow to
    // four.
    server.CreateNewPool("vfx_gun", {spark}, 1);
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] Key already exists"));
    EXPECT_EQ(Idle("vfx_gun_0"), 3u);

    server.CreateNewPool("bare", {Engine::Resources::LoadPrefab("pooling/Plain")}, 1);
    EXPECT_FALSE(server.HasKey("bare"));
    EXPECT_EQ(ErrorsContaining(log, "of new pool 'bare' ('Plain') has no IPoolable component"), 1u);
}

}  // namespace
