#include <gtest/gtest.h>

#include <thread>

#include "core/base/Singleton.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using namespace Vankit::Core;

namespace {

struct Counter : Singleton<Counter> {
    int value = 0;
};
struct Shared : ThreadSafeSingleton<Shared> {
    Shared() { ++made; }
    static inline std::atomic<int> made{0};
};
struct Service : SingletonComponent<Service> {
    static constexpr const char* kTypeName = "Service";
    int created = 0;
    static inline int destroyedNonDuplicates = 0;
    void OnCreate() override {
        SingletonComponent<Service>::OnCreate();
        if (IsDuplicate()) return;
        ++created;
    }
    void OnDestroyed() override {
        if (!IsDuplicate()) ++destroyedNonDuplicates;
    }
};
struct Custom : CustomSingleton<Custom> {
    static constexpr const char* kTypeName = "Custom";
    static inline int inits = 0;
    void Init() override { ++inits; }
};

class SingletonTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Service::destroyedNonDuplicates = 0;
        Custom::inits = 0;
        LoadScene("S", [](Scene&) {});
    }
};

TEST_F(SingletonTest, PlainSingletonLogsItsCreationOnce) {
    Counter::Instance().value = 4;
    EXPECT_EQ(Counter::I().value, 4);
    EXPECT_EQ(log->Count(LogType::Log, "[default] [Info] [Vankit] Singleton<Counter> created"), 1u);
}

TEST_F(SingletonTest, ThreadedSafeSingletonMakesOneInstance) {
    Shared::made = 0;
    std::vector<std::thread> threads;
    std::vector<Shared*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Shared::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Shared::made.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST_F(SingletonTest, ComponentInstanceIsCreatedOnceAndValidityNeverCreates) {
    EXPECT_FALSE(Service::IsInstanceValid());
    EXPECT_EQ(world().FindObject("Service"), nullptr);
    auto a = Service::Instance();
    auto b = Service::I();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->created, 1);
    EXPECT_NE(world().FindObject("Service"), nullptr);
    EXPECT_TRUE(Service::IsInstanceValid());
    Destroy(a->gameObject());
    EXPECT_FALSE(Service::IsInstanceValid());
}

TEST_F(SingletonTest, LaterCopyDestroysItsOwnObjectAndDoesNotAct) {
    LoadScene("Two", [](Scene& s) {
        s.CreateObject("First").AddComponent<Service>();
        s.CreateObject("Second").AddComponent<Service>();
    });
    Frames(1);
    EXPECT_EQ(world().FindObject("Second"), nullptr);
    EXPECT_EQ(Service::Instance()->gameObject().name(), "First");
    EXPECT_EQ(Service::destroyedNonDuplicates, 0);
}

TEST_F(SingletonTest, CustomSingletonInitRunsOnEachAcquisition) {
    for (int i = 0; i < 3; ++i) Custom::Instance();
    EXPECT_EQ(Custom::inits, 1);
    Destroy(Custom::Instance()->gameObject());
    Custom::Instance();
    Custom::Instance();
    EXPECT_EQ(Custom::inits, 2);
}

struct Quitter : Component {
    bool gotInstance = true;
    void OnDestroyed() override { gotInstance = Service::Instance().alive(); }
};

TEST_F(SingletonTest, NoCreationDuringQuit) {
    auto& q = GameObject::Create("Q").AddComponent<Quitter>();
    Ref<Quitter> ref(&q);
    bool got = true;
    struct Probe : Component {
        bool* got;
        void OnDestroyed() override { *got = Service::Instance().alive(); }
    };
    GameObject::Create("P").AddComponent<Probe>().got = &got;
    world().Quit();
    EXPECT_FALSE(got);
    EXPECT_EQ(log->CountContaining(LogType::Warning, "Service.Instance is not created"), 1u);
}

}  // namespace
