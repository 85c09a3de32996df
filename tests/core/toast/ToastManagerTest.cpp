/*
 * Drives the toast manager frame by frame in a small scene and checks what is on screen, what
 * waits and what gets logged. Normal toasts appear at once side by side, while queued toasts of
 * one type appear one after another, with the end of one item's animation starting the next. A
 * type owns its item template, its pool of reusable items, its queue and a busy flag, so the tests
 * read those fields directly between frames. Most tests build the scene in code through the
 * fixture, and the last loads the game's own prefab from a scene text. Durations are counted in
 * frames at 60 to the second, with a tolerance of one frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/toast/ToastDisplayItemController.h"
#include "core/toast/ToastEvent.h"
#include "core/toast/ToastManager.h"
#include "core/toast/ToastRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using Vankit::ToastNotification::ToastDisplayItemController;
using Vankit::ToastNotification::ToastEvent;
using Vankit::ToastNotification::ToastManager;
using Type = ToastManager::ToastItemType;
using Mode = ToastManager::ToastMode;
using Messages = ToastManager::Messages;
using Engine::LogType;

namespace {

// The item template of the fixtures opens for 1 s (unscaled), then hides itself.
constexpr int kOpenFrames = 60;

class ToastManagerTest : public TestSupport::EngineTest {
protected:
    // The base set-up comes first. The screen size feeds the box width test, where 1080 - 50 gives
    // the 1030 limit, and the assets root must be in place before Build loads its template by a
    // relative path.
    void SetUp() override {
        EngineTest::SetUp();
        Vankit::ToastNotification::RegisterTypes(Engine::TypeRegistry::Main());
        Engine::Device::SetScreenSize(1080, 1920);
        Engine::SceneManager::Main().SetAssetsRoot(TestSupport::CoreFixturesRoot());
    }

    // A canvas with the manager; settings for Info and Error only.
    ToastManager& Build() {
        // The callback fills `manager` by reference, and the return below dereferences it, so the
        // scene must be fully built by the time LoadScene returns.
        LoadScene("Toasts", [&](Engine::Scene& s) {
            Engine::GameObject& root = s.CreateObject("Canvas");
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Engine::Canvas>();
            Engine::GameObject& spawn = s.CreateObject("Spawn", &root);
            spawn.AddComponent<Engine::RectTransform>();
            manager = &root.AddComponent<ToastManager>();
            manager->posSpawnToast = Engine::Ref<Engine::Transform>(&spawn.transform());
            // Success and Warning are left out on purpose of the settings list, so the tests for a
            // type without settings can use them.
            for (Type type : {Type::Info, Type::Error}) {
                ToastManager::ToastSettingInfo info;
                info.itemType = type;
                info.toastDisplayItemPrefab = Template("prefabs/ToastTests/Item");
                manager->listToastSettingInfo.push_back(std::move(info));
            }
        });
        return *manager;
    }

    // Loads an item template. A failed load is recorded as a test failure with the loader's error
    // and an empty asset is returned, because the fatal ASSERT macros can't be used in a function
    // that returns a value.
    static Engine::Asset<ToastDisplayItemController> Template(const std::string& path) {
        auto a = Engine::Resources::LoadAsset<ToastDisplayItemController>(path);
        EXPECT_TRUE(a) << a.error();
        return std::move(a).value_or(Engine::Asset<ToastDisplayItemController>());
    }

    // Dereferences the lookup without a check, so it may be called only for a type that has
    // settings. After Build that means Info and Error.
    ToastManager::ToastSettingInfo& Settings(Type type) { return *manager->GetToastSettingInfo(type); }
    // Texts of the type's items on screen, in pool order.
    std::vector<std::string> Shown(Type type) {
        // Pool order is not the order of showing: a reused item keeps its old slot, so a newer
        // toast can come before an older one here. Empty refs are skipped and hidden items left
        // out.
        std::vector<std::string> out;
        for (const auto& ref : Settings(type).listToastDisplayItem)
            if (ref && ref->gameObject().activeInHierarchy()) out.push_back(ref->toastText->text);
        return out;
    }
    // Runs frames until `done` holds (at most `limit`); the number of frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 400) {
        // The condition is tested before the first frame, so 0 comes back when it already holds.
        // When it never holds the result is `limit`, which makes a check on the frame count fail
        // instead of hanging the run.
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    // Set by Build, or by hand in the test that loads the game's prefab. Settings and Shown read
    // it, so neither may be called before that.
    ToastManager* manager = nullptr;
};

TEST_F(ToastManagerTest, NormalToastsShowTogetherShowTheFirstMessageAndReuseHiddenItems) {
    ToastManager& m = Build();
    // Only the first message of a list is displayed: "B" appears nowhere in the expected texts.
    // The empty list two lines further down still takes an item and shows it with an empty text.
    m.Show({"A", "B"}, Type::Info, Mode::Normal);
    m.Show({"C"}, Type::Info, Mode::Normal);
    m.Show({}, Type::Info, Mode::Normal);
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"A", "C", ""}));
    ASSERT_EQ(Settings(Type::Info).listToastDisplayItem.size(), 3u);
    // Items are placed under the spawn transform set in Build, not under the manager's own object.
    for (const auto& ref : Settings(Type::Info).listToastDisplayItem)
        EXPECT_EQ(ref->transform().parent(), m.posSpawnToast.get());

    const int hidAfter = FramesUntil([&] { return Shown(Type::Info).empty(); });
    EXPECT_NEAR(hidAfter, kOpenFrames, 1);
    EXPECT_TRUE(Shown(Type::Error).empty());

    // Hidden items are taken again, first in pool order; the pool grows only when all are in use.
    const auto first = Settings(Type::Info).listToastDisplayItem[0];
    // All three items are hidden by now, so "D" takes slot 0 and the pool stays at three. The ref
    // copied just before lets the test check that this very object came back to life.
    m.Show({"D"}, Type::Info, Mode::Normal);
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"D"}));
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(Settings(Type::Info).listToastDisplayItem.size(), 3u);
    // A reused item plays its animation from the start again.
    EXPECT_NEAR(FramesUntil([&] { return Shown(Type::Info).empty(); }), kOpenFrames, 1);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// Width is the longest line plus 60, capped at the screen width minus 50; height is the line count
// times 24 plus 50. "two\nlines!" is measured by "lines!", 6 × 10 + 60 = 120 wide and 2 × 24 + 50
// = 98 high. Two hundred letters would need 2060 and are cut to 1030, yet the height stays that of
// a single line.
TEST_F(ToastManagerTest, TheBoxFollowsTheTextUpToTheScreenWidthMinusFifty) {
    ToastManager& m = Build();
    struct Case {
        std::string text;
        float width, height;
    };
    // fontSize 20: 10 px per code point, 24 px per line; offsets 60 and 50.
    const std::vector<Case> cases = {
        {"Hello", 5 * 10 + 60, 24 + 50},
        {"two\nlines!", 6 * 10 + 60, 2 * 24 + 50},
        {std::string(200, 'x'), 1080 - 50, 24 + 50},
        {"", 60, 50},
    };
    for (const Case& c : cases) {
        // Hiding the previous toast frees slot 0 for this one. Without it the next show would add
        // a second item, and front() would still hold the text and size of the case before.
        m.DisableAllToast();
        m.Show({c.text}, Type::Info, Mode::Normal);
        ToastDisplayItemController* item = Settings(Type::Info).listToastDisplayItem.front().get();
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->rectTransform->rect().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(item->rectTransform->rect().height, c.height) << c.text;
        EXPECT_FLOAT_EQ(item->maxWidth, 1030.0f);
    }
    // The widest box allowed follows the screen of the moment.
    Engine::Device::SetScreenSize(720, 1280);
    // The same pooled item was sized for a width of 1080 before, so 720 - 50 = 670 shows that the
    // limit is worked out again on a later show and not kept from the item's creation.
    m.DisableAllToast();
    m.Show({std::string(200, 'x')}, Type::Info, Mode::Normal);
    EXPECT_FLOAT_EQ(Settings(Type::Info).listToastDisplayItem.front()->rectTransform->rect().width, 670.0f);
}

TEST_F(ToastManagerTest, QueuedToastsOfATypeFollowOneAnotherWithoutHoldingBackOtherTypes) {
    ToastManager& m = Build();
    // Q1 goes on screen during the call itself, as no frame runs before the checks. Q2 and Q3
    // wait, which makes the queue size 2 because the toast on screen is no longer counted in it.
    // E1 has a queue of its own, and N goes past the queue altogether.
    m.Show({"Q1"}, Type::Info, Mode::Queue);
    m.Show({"Q2"}, Type::Info, Mode::Queue);
    m.Show({"Q3"}, Type::Info, Mode::Queue);
    m.Show({"E1"}, Type::Error, Mode::Queue);
    m.Show({"N"}, Type::Info, Mode::Normal);
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"Q1", "N"}));
    EXPECT_EQ(Shown(Type::Error), (std::vector<std::string>{"E1"}));
    EXPECT_TRUE(Settings(Type::Info).isProcessingQueue);
    EXPECT_EQ(Settings(Type::Info).toastQueue.size(), 2u);

    // Each queued toast appears in the frame its predecessor hides, never before.
    for (const char* next : {"Q2", "Q3"}) {
        // The wait starts from the moment the predecessor appeared, so each round measures one
        // full display time of about 60 frames, not a running total.
        const int frames = FramesUntil([&] {
            const auto shown = Shown(Type::Info);
            return std::find(shown.begin(), shown.end(), next) != shown.end();
        });
        EXPECT_NEAR(frames, kOpenFrames, 1) << next;
        const auto shown = Shown(Type::Info);
        // Exactly one queued toast may be visible at the hand-over. Two would mean the successor
        // came before its predecessor was hidden.
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return s[0] == 'Q'; }), 1)
            << next;
    }
    EXPECT_TRUE(Shown(Type::Error).empty());
    // Lets Q3 run out. With nothing left to follow it, the end of its animation clears the busy
    // flag, and that flag is what lets Q4 start at once below.
    FramesUntil([&] { return Shown(Type::Info).empty(); });
    EXPECT_FALSE(Settings(Type::Info).isProcessingQueue);
    EXPECT_FALSE(Settings(Type::Error).isProcessingQueue);

    // An idle type starts at once again.
    m.Show({"Q4"}, Type::Info, Mode::Queue);
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"Q4"}));
}

TEST_F(ToastManagerTest, ClearQueueDropsWaitingToastsAndLetsTheShownOneFinish) {
    ToastManager& m = Build();
    for (const char* t : {"Q1", "Q2", "Q3"}) m.Show({t}, Type::Info, Mode::Queue);
    m.Show({"E1"}, Type::Error, Mode::Queue);
    m.Show({"E2"}, Type::Error, Mode::Queue);
    m.ClearQueue(Type::Info);
    // Clearing marks the type idle straight away, although Q1 is still on screen and finishes its
    // animation in its own time.
    EXPECT_FALSE(Settings(Type::Info).isProcessingQueue);
    EXPECT_TRUE(Settings(Type::Info).toastQueue.empty());
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"Q1"}));
    // One display time plus two frames of margin: enough for Q1 to hide with no successor, and for
    // E2 to replace E1, whose queue was not touched.
    Frames(kOpenFrames + 2);
    EXPECT_TRUE(Shown(Type::Info).empty());
    EXPECT_EQ(Shown(Type::Error), (std::vector<std::string>{"E2"}));

    // E3 waits behind E2, which is on screen, so ClearAllQueue has something to drop. E2 appeared
    // near frame 60 and hides near 120, and the two waits together run 2 × 62 = 124 frames.
    m.Show({"E3"}, Type::Error, Mode::Queue);
    m.ClearAllQueue();
    EXPECT_TRUE(Settings(Type::Error).toastQueue.empty());
    EXPECT_FALSE(Settings(Type::Error).isProcessingQueue);
    Frames(kOpenFrames + 2);
    EXPECT_TRUE(Shown(Type::Error).empty());
}

TEST_F(ToastManagerTest, DisableToastHidesTheTypeAndTheNextQueuedShowRestartsItsQueue) {
    ToastManager& m = Build();
    m.Show({"Q1"}, Type::Info, Mode::Queue);
    m.Show({"Q2"}, Type::Info, Mode::Queue);
    m.Show({"N"}, Type::Info, Mode::Normal);
    m.Show({"E"}, Type::Error, Mode::Normal);
    // Ten frames put the items in the middle of their animation, so hiding them cuts it short
    // instead of letting it complete.
    Frames(10);
    m.DisableToast(Type::Info);
    EXPECT_TRUE(Shown(Type::Info).empty());
    EXPECT_EQ(Shown(Type::Error), (std::vector<std::string>{"E"}));
    // The hidden item's completion did not run: Q2 is still waiting, and the type is idle.
    EXPECT_EQ(Settings(Type::Info).toastQueue.size(), 1u);
    EXPECT_FALSE(Settings(Type::Info).isProcessingQueue);
    // Two display times pass with Q2 waiting and nothing shown: a queue interrupted by
    // DisableToast does not resume by itself.
    Frames(kOpenFrames * 2);
    EXPECT_TRUE(Shown(Type::Info).empty());

    // The next queued show starts the queue with the oldest waiting toast.
    m.Show({"Q3"}, Type::Info, Mode::Queue);
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"Q2"}));
    // The comparison is with the whole list, so it holds only once Q2 is gone and Q3 alone is
    // visible. Q3 was put behind Q2 even though its own call restarted the queue.
    EXPECT_NEAR(FramesUntil([&] { return Shown(Type::Info) == std::vector<std::string>{"Q3"}; }), kOpenFrames, 1);
    FramesUntil([&] { return Shown(Type::Info).empty(); });
    EXPECT_FALSE(Settings(Type::Info).isProcessingQueue);
}

TEST_F(ToastManagerTest, DisableAllToastHidesEverythingAndEmptiesEveryQueue) {
    ToastManager& m = Build();
    m.Show({"Q1"}, Type::Info, Mode::Queue);
    m.Show({"Q2"}, Type::Info, Mode::Queue);
    m.Show({"E1"}, Type::Error, Mode::Queue);
    m.Show({"E2"}, Type::Error, Mode::Queue);
    // Unlike DisableToast, which left Q2 waiting in the test above, this also empties the queues.
    // The 120 frames that follow show that no successor turns up later.
    m.DisableAllToast();
    for (Type t : {Type::Info, Type::Error}) {
        EXPECT_TRUE(Shown(t).empty());
        EXPECT_TRUE(Settings(t).toastQueue.empty());
        EXPECT_FALSE(Settings(t).isProcessingQueue);
    }
    Frames(kOpenFrames * 2);
    EXPECT_TRUE(Shown(Type::Info).empty());
    EXPECT_TRUE(Shown(Type::Error).empty());
}

TEST_F(ToastManagerTest, TheBusKeyShowsToastsWhileTheServiceIsEnabled) {
    ToastManager& m = Build();
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    // The manager listens on the bus as soon as it is enabled, without a call from the test.
    EXPECT_EQ(bus.GetListenerCount(ToastEvent::ShowToast), 1);
    bus.Dispatch(ToastEvent::ShowToast, Messages{"Coming Soon"}, Type::Error, Mode::Normal);
    EXPECT_EQ(Shown(Type::Error), (std::vector<std::string>{"Coming Soon"}));

    // An empty list on the bus is turned away with a log line and shows nothing, whereas Show with
    // an empty list displays an empty toast.
    bus.Dispatch(ToastEvent::ShowToast, Messages{}, Type::Info, Mode::Normal);
    EXPECT_TRUE(Shown(Type::Info).empty());
    EXPECT_EQ(log->Count(LogType::Log,
                         "[default] [Info] [Vankit] ToastManager: ShowToastEventRegisterListener: text is null"),
              1u);

    // With the type and mode left out, the toast lands among the Info items.
    m.ShowToastEventRegisterListener(Messages{"Plain"});
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"Plain"}));

    // Disabling the component takes its listener off the bus but leaves items on screen alone:
    // "Coming Soon" is still there afterwards and "Late" is not. Enabling it again restores
    // exactly one listener.
    m.SetEnabled(false);
    EXPECT_EQ(bus.GetListenerCount(ToastEvent::ShowToast), 0);
    bus.Dispatch(ToastEvent::ShowToast, Messages{"Late"}, Type::Error, Mode::Normal);
    EXPECT_EQ(Shown(Type::Error), (std::vector<std::string>{"Coming Soon"}));
    m.SetEnabled(true);
    EXPECT_EQ(bus.GetListenerCount(ToastEvent::ShowToast), 1);
}

TEST_F(ToastManagerTest, TypesWithoutSettingsOnlyLogAndShowNothing) {
    ToastManager& m = Build();
    const std::string prefix = "[default] [Info] [Vankit] ToastManager: ";
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string line;
    };
    // The logged name tells how far a call got. A normal show goes on to the item lookup, which
    // reports the absent settings, while a queued show checks them itself before anything is
    // queued.
    const std::vector<Case> cases = {
        {"Show Normal", [&] { m.Show({"x"}, Type::Warning, Mode::Normal); },
         "GetToastDisplayItem by itemType: settingInfo is null"},
        {"Show Queue", [&] { m.Show({"x"}, Type::Warning, Mode::Queue); }, "Show: settingInfo is null"},
        {"ClearQueue", [&] { m.ClearQueue(Type::Success); }, "ClearQueue: settingInfo is null"},
        {"DisableToast", [&] { m.DisableToast(Type::Success); }, "DisableToast: settingInfo is null"},
        {"ProcessNextToast", [&] { m.ProcessNextToast(nullptr); }, "ProcessNextToast: settingInfo is null"},
        {"GetToastDisplayItem", [&] { EXPECT_EQ(m.GetToastDisplayItem(nullptr), nullptr); },
         "GetToastDisplayItem by settingInfo: settingInfo is null"},
    };
    for (const Case& c : cases) {
        // The log is emptied before each call so that the count of one line belongs to this call
        // alone. The size check is fatal because the lines after it index the first entry.
        log->Clear();
        c.call();
        const auto lines = log->Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].type, LogType::Log) << c.what;
        EXPECT_EQ(lines[0].text, prefix + c.line) << c.what;
    }
    EXPECT_EQ(world().FindAllOfType<ToastDisplayItemController>(true).size(), 0u);
    EXPECT_TRUE(Shown(Type::Info).empty());
}

TEST_F(ToastManagerTest, AServiceMadeOnFirstUseHasNoSettingsAndAPlainItemShowsWithoutParts) {
    LoadScene("Empty", [](Engine::Scene&) {});
    // The scene holds no manager, so asking for the instance creates one on a new object. It has
    // an empty settings list, and the calls below only log.
    ToastManager& made = *ToastManager::Instance();
    EXPECT_EQ(made.gameObject().name(), "ToastManager");
    made.Show({"x"}, Type::Info, Mode::Queue);
    EXPECT_TRUE(log->Has(LogType::Log, "[default] [Info] [Vankit] ToastManager: Show: settingInfo is null"));
    made.TestShowToast();  // Info, Normal
    EXPECT_TRUE(log->Has(LogType::Log,
                         "[default] [Info] [Vankit] ToastManager: GetToastDisplayItem by itemType: settingInfo is null"));

    // An item without animator, rectangle or label shows without failing and stays on screen.
    ToastManager::ToastSettingInfo info;
    // itemType keeps its default here, and that default has to be Info for the show below to find
    // this entry.
    info.toastDisplayItemPrefab = Template("prefabs/ToastTests/Bare");
    made.listToastSettingInfo.push_back(std::move(info));
    made.Show({"y"}, Type::Info, Mode::Queue);
    ASSERT_EQ(made.listToastSettingInfo[0].listToastDisplayItem.size(), 1u);
    // The queue moves on when an item's animation ends. The bare item has none, so after 120
    // frames it is still active and its type still counts as busy.
    Frames(kOpenFrames * 2);
    EXPECT_TRUE(made.listToastSettingInfo[0].listToastDisplayItem[0]->gameObject().activeSelf());
    EXPECT_TRUE(made.listToastSettingInfo[0].isProcessingQueue);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// The game's prefab (assets/prefabs/UI/ToastManager.json) in a scene file: its animation hides a
// toast after about 1.5 s and the next queued one follows.
TEST_F(ToastManagerTest, TheGamePrefabInASceneShowsNormalAndQueuedToasts) {
    // The root must point at the game's assets before the scene text is read, since the prefab
    // name in it is resolved from there.
    Engine::SceneManager::Main().SetAssetsRoot(TestSupport::AppAssetsRoot());
    const std::string text = R"({"objects": [{"id": "toasts", "name": "Toasts", "prefab": "UI/ToastManager"}]})";
    LoadScene("ToastScene", [&](Engine::Scene& s) {
        if (const auto loaded = Engine::SceneFile::LoadText(s, text, "scenes/ToastScene.json"); !loaded)
            throw Engine::SceneFileError(loaded.error());
    });
    // Checked before Instance() is called, because that call would otherwise create an empty
    // manager and hide the fact that the prefab brought none.
    ASSERT_TRUE(ToastManager::IsInstanceValid());
    manager = ToastManager::Instance().get();
    ASSERT_EQ(manager->listToastSettingInfo.size(), 4u);
    for (Type t : {Type::Info, Type::Success, Type::Warning, Type::Error})
        EXPECT_NE(manager->GetToastSettingInfo(t), nullptr);

    manager->Show({"Coming Soon"}, Type::Info, Mode::Normal);
    manager->Show({"First"}, Type::Info, Mode::Queue);
    manager->Show({"Second"}, Type::Info, Mode::Queue);
    EXPECT_EQ(Shown(Type::Info), (std::vector<std::string>{"Coming Soon", "First"}));

    const auto has = [&](const char* what) {
        const auto shown = Shown(Type::Info);
        return std::find(shown.begin(), shown.end(), what) != shown.end();
    };
    int frames = 0;
    while (!has("Second") && frames < 300) {
        // Checked before each frame: as long as "Second" is not up, "First" has to be, so a gap
        // between the two fails at the frame where it opens.
        ASSERT_TRUE(has("First")) << "the second queued toast appeared late, frame " << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(has("First"));
    EXPECT_FALSE(has("Coming Soon"));
    EXPECT_NEAR(frames, 90, 1);  // 1.5 s
    FramesUntil([&] { return Shown(Type::Info).empty(); });
    EXPECT_FALSE(manager->GetToastSettingInfo(Type::Info)->isProcessingQueue);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

}  // namespace
