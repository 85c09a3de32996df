// The course scene: it loads, the player stands, walks and reaches the first check point.
#include <gtest/gtest.h>

#include "core/data/GameLevelData.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerMovement.h"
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

}  // namespace
