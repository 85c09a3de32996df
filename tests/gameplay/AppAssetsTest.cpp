// The game's own asset tables and prefabs load with every type the game registers (their rows name
// gameplay components, so these tests live with the game).
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/pooling/EPool.h"
#include "core/pooling/PoolServer.h"
#include "core/pooling/PoolSO.h"
#include "core/pooling/PoolSubServer.h"
#include "core/ui/SamplePanels.h"
#include "core/ui/UIButton.h"
#include "core/ui/CanvasFollowDevice.h"
#include "core/ui/UISystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/serial/Layers.h"
#include "gameplay/enemy/EnemyHitColliders.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Vankit::Pooling;
using namespace Vankit::UISystem;
using Engine::Vector2;
using Engine::Vector3;

class AppAssetsTest : public TestSupport::LevelTest {};

TEST_F(AppAssetsTest, TheGameTableNamesEveryPoolKeyAndLoads) {
    // The root has to be set before the Load below, which finds the table by a name relative to
    // the assets.
    Engine::SceneManager::Main().SetAssetsRoot(TestSupport::AppAssetsRoot());
    auto table = Engine::Resources::Load<PoolSO>("PoolTable");
    ASSERT_TRUE(table);
    std::set<std::string> keys;
    // A set folds repeated keys, so a count of 1 below means that the key is there at least once.
    for (const auto& e : table->Entries) keys.insert(e.Key);
    // Walks the enum by number up to vfx_impact. The values have to run without gaps, and a key
    // added after vfx_impact is checked only if this bound moves with it.
    for (int k = 0; k <= static_cast<int>(ePool::vfx_impact); ++k)
        EXPECT_EQ(keys.count(PoolKeyOf(static_cast<ePool>(k))), 1u) << k;
    // The table is assigned inside the builder, in the same statement that adds the component, so
    // the pool server has it before the scene's first frame.
    LoadScene("Level", [&](Engine::Scene& s) { s.CreateObject("Pools").AddComponent<PoolSubServer>().SO = table; });
    EXPECT_EQ(log->CountOfType(Engine::LogType::Error), 0u);
    EXPECT_NE(PoolServer::I()->Pool("EnemyBullet", -1), nullptr);
}

TEST_F(AppAssetsTest, TheAppPrefabLoadsFromASceneFileAndShowsTheSamplePopup) {
    Engine::SceneManager::Main().SetAssetsRoot(TestSupport::AppAssetsRoot());
    const std::string text = R"({"objects": [
        {"id": "cam", "name": "Main Camera", "components": [{"type": "Camera"}, {"type": "GameCamera"}]},
        {"id": "ui", "prefab": "UI/UISystem"}]})";
    // Lives outside the builder so that the message is still at hand for the assertion after the
    // load.
    std::string error;
    LoadScene("UIFile", [&](Engine::Scene& s) {
        if (const auto loaded = Engine::SceneFile::LoadText(s, text, "scenes/UIFile.json"); !loaded) {
            error = loaded.error();
            // A builder returns nothing, so a failed parse is turned into an exception; the text
            // is stored first because the assertion below needs it.
            throw Engine::SceneFileError(error);
        }
    });
    ASSERT_EQ(error, "");
    Frames(2);
    ASSERT_TRUE(UISystem::IsInstanceValid());
    UISystem& system = *UISystem::Instance();
    ASSERT_NE(system.mainCanvas(), nullptr);
    ASSERT_NE(system.canvasFollowDevice(), nullptr);
    EXPECT_NE(system.uiCamera(), nullptr);  // handed over by the scene's GameCamera
    // Compares pointers: the canvas follower and the system have to share one camera, not hold two
    // that are alike.
    EXPECT_EQ(system.canvasFollowDevice()->Camera(), system.uiCamera());
    for (UIPanelType t : {UIPanelType::Menu, UIPanelType::Popup, UIPanelType::Overlay})
        EXPECT_NE(system.LayerCanvas(t), nullptr);
    // Portrait device: the fitter flipped the scaler to the portrait reference at start.
    EXPECT_EQ(system.canvasFollowDevice()->Scaler()->referenceResolution, Vector2(1080, 1920));

    SamplePopup* popup = system.ShowPanel<SamplePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ID, "SamplePopup");
    // The panel has to hang directly below the canvas of the Popup layer, so its parent is
    // compared by address with that canvas's object.
    EXPECT_EQ(&popup->transform().parent()->gameObject(), &system.LayerCanvas(UIPanelType::Popup)->gameObject());
    auto* button = popup->GetComponentInChildren<UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClickEvent, 1000);
    // The address shows that the button uses the very settings object held by the default
    // configuration; a copy with equal values would fail.
    EXPECT_EQ(button->effectiveSettings().get(), &system.defaultButtonConfig->settings);
    // Read before another frame runs, as the pop-in starts from scale 0 and would already have
    // moved it. The 30 frames that follow bring it to 1.
    EXPECT_EQ(popup->GetComponent<Engine::RectTransform>()->localScale(), Vector3(0, 0, 0));  // default pop-in
    Frames(30);
    EXPECT_EQ(popup->GetComponent<Engine::RectTransform>()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(log->CountOfType(Engine::LogType::Error), 0u);
}

TEST_F(AppAssetsTest, FinishedBulletsGoBackToTheirQueueSoLaunchesReuseThePrewarmedCopies) {
    using Palewick::GamePlay::Enemy::EnemyProjectile;
    Engine::SceneManager::Main().SetAssetsRoot(TestSupport::AppAssetsRoot());
    auto table = Engine::Resources::Load<PoolSO>("PoolTable");
    ASSERT_TRUE(table);
    LoadScene("Range", [&](Engine::Scene& s) {
        s.CreateObject("Pools").AddComponent<PoolSubServer>().SO = table;
        auto& ground = s.CreateObject("Ground");
        ground.SetLayer(Engine::Layers::NameToLayer("Ground"));
        // Centred at z = 1.5 with a thickness of 0.1, the ground fills only z from 1.45 to 1.55 in
        // the bullet's way.
        ground.transform().SetLocalPosition({0, 0, 1.5f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 0.1f});  // 0.1 m thick: the sweep must catch it
    });
    Frames(1);
    // The baseline is taken before the first shot. The count after the last one has to equal it,
    // whatever number of copies the table asks for.
    const auto prewarmed = world().FindAllOfType<EnemyProjectile>(true).size();
    ASSERT_GT(prewarmed, 0u);
    // Each shot ends before the next one asks the pool, so one bullet is in flight at a time. If
    // finished bullets did not return, 200 requests would use up a smaller stock and force new
    // copies.
    for (int shot = 0; shot < 200; ++shot) {
        auto* bullet = PoolServer::I()->Pool<EnemyProjectile>(ePool::EnemyBullet, -1);
        ASSERT_NE(bullet, nullptr);
        bullet->Launch(nullptr, 10, 15, {0, 0, 1}, {0, 0, 0});
        // Ends as soon as the bullet is down and gives up after 30 frames, so a bullet that misses
        // the ground fails the assertion instead of hanging the test.
        for (int f = 0; f < 30 && bullet->Launched(); ++f) Frames(1);
        ASSERT_FALSE(bullet->Launched()) << "shot " << shot << " passed the ground";
    }
    EXPECT_EQ(world().FindAllOfType<EnemyProjectile>(true).size(), prewarmed) << "no copy made beyond the prewarmed";
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

}  // namespace
