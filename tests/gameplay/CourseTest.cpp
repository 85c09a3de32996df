// The course scene: it loads, the player stands, walks and reaches the first check point.
#include <gtest/gtest.h>

#include "core/data/GameLevelData.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"
#include "engine/physics/Physics.h"
#include "engine/serial/Layers.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Palewick::GamePlay;

class CourseTest : public TestSupport::LevelTest {};

TEST_F(CourseTest, LoadsAndThePlayerStandsStill) {
    LoadCourse();
    auto* player = world().FindFirstOfType<Player::PlayerController>();
    ASSERT_NE(player, nullptr);
    Frames(60);
    const auto p = player->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.06f);
    EXPECT_TRUE(player->Movement()->IsGrounded());
    EXPECT_EQ(GameTreeManager::I()->gameplayStatus, Vantor::Manager::eGamePlayState::playing);
    for (const auto& l : log->Lines())
        if (l.type != Engine::LogType::Log) ADD_FAILURE() << l.text;
}

TEST_F(CourseTest, WalkingForwardReachesCheckPointZero) {
    LoadCourse();
    Frames(5);
    Engine::Input::SetStick("PlayerMove", {0, 1});
    Frames(60);
    EXPECT_EQ(Vankit::Core::GameLevelData::Instance().CheckPointIndex(), 0);
    auto* player = world().FindFirstOfType<Player::PlayerController>();
    EXPECT_GT(player->transform().position().z, 4.0f);
}

// The gate tree closes the right lane of the stone path while the player is in its volume, and the
// stair tree bridges the trench beside the jump while the player is on the ledge.
TEST_F(CourseTest, TheGateClosesAPassageAndTheStairBridgesTheGap) {
    LoadCourse();
    Frames(5);
    auto* player = world().FindFirstOfType<Player::PlayerController>();
    const int obstacles = 1 << Engine::Layers::NameToLayer("Obstacle");
    const int ground = 1 << Engine::Layers::NameToLayer("Ground");
    auto laneBlocked = [&] { return Engine::Physics::Raycast({-1, 0.9f, 33}, {1, 0, 0}, 5.5f, obstacles); };
    // Down onto the trench beside the jump, above the floor's top.
    auto bridged = [&] { return Engine::Physics::Raycast({3, 6, 53.5f}, {0, -1, 0}, 2.5f, ground); };
    EXPECT_FALSE(laneBlocked());
    EXPECT_FALSE(bridged());
    player->transform().SetPosition({-1.5f, 0.05f, 31.5f});
    Frames(40);
    EXPECT_TRUE(laneBlocked()) << "the branch lies across the right lane";
    player->transform().SetPosition({-1.5f, 3.5f, 49});
    Frames(60);
    EXPECT_FALSE(laneBlocked()) << "back in shape 0 once the player left";
    EXPECT_TRUE(bridged()) << "the branch spans the trench";
}

}  // namespace
