// Hostile callers of the level run: objects destroyed from inside the death and victory steps,
// the level left while a revive or the popup is due, and damage values that are not numbers.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/events/EventConstants.h"
#include "core/events/EventDispatcher.h"
#include "engine/scene/World.h"
#include "gameplay/CheckPoints.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/player/PlayerController.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Palewick::GamePlay;
using Vankit::Core::EventConstants;
using Vankit::Core::EventDispatcher;

class HostileProbeTest : public TestSupport::LevelTest {
protected:
    // Looks the player up anew and dereferences the result unchecked, so it is for use while a
    // player exists.
    Player::PlayerController& ThePlayer() { return *world().FindFirstOfType<Player::PlayerController>(); }
};

// The listener destroys the player's object while TakeDamage is still dispatching "Dead", so the
// rest of the death steps run on an object already marked for destruction.
TEST_F(HostileProbeTest, ThePlayerDestroyedByADeadListenerNeverRevives) {
    LoadCourse();
    Frames(2);
    auto& player = ThePlayer();
    Engine::GameObject* object = &player.gameObject();
    EventDispatcher::Instance().AddListener(EventConstants::Dead, &player, "probe",
                                            std::function<void()>([object] { Engine::Destroy(*object); }));
    player.TakeDamage(1000);
    // Ninety frames are one and a half seconds, past the one second after which a revive would
    // have come.
    Frames(90);
    EXPECT_EQ(world().FindFirstOfType<Player::PlayerController>(), nullptr);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

TEST_F(HostileProbeTest, LeavingTheLevelWithARevivePendingAndThePopupDueRunsNothing) {
    LoadCourse();
    Frames(2);
    ThePlayer().TakeDamage(1000);
    EventDispatcher::Instance().Dispatch(EventConstants::Victory);  // the run is won; the dead player stays down
    EXPECT_EQ(GameTreeManager::I()->gameplayStatus, Vantor::Manager::eGamePlayState::victory);
    // The level goes while two delayed calls are waiting, the player's revive and the manager's
    // popup. The 120 frames that follow cover the time at which both were due.
    LoadScene("Empty", [](Engine::Scene&) {});
    Frames(120);
    EXPECT_TRUE(ads.lines.empty()) << "the popup's call went with its manager";
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
    // A dispatch after the level is gone reaches no dead listener.
    EventDispatcher::Instance().Dispatch(EventConstants::Dead);
    EventDispatcher::Instance().Dispatch(EventConstants::Revive);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

TEST_F(HostileProbeTest, TheManagerDestroyedBeforeTheInterstitialAnswersShowsNoPopup) {
    LoadCourse();
    Frames(2);
    EventDispatcher::Instance().Dispatch(EventConstants::Victory);
    Frames(61);
    // The request has been made and waits for its answer, so the callback is still held outside
    // the manager.
    ASSERT_EQ(ads.pending.size(), 1u);
    Engine::Destroy(GameTreeManager::I()->gameObject());
    // Lets the destruction take effect, so that the answer arrives when the manager is gone.
    Frames(1);
    ads.Answer(true);
    EXPECT_EQ(log->CountOfType(Engine::LogType::Exception), 0u);
}

TEST_F(HostileProbeTest, DamageThatIsNotANumberAppliesNothingAndInfinityKills) {
    LoadCourse();
    Frames(2);
    auto& player = ThePlayer();
    // Comparisons with NaN are false, so a plain test for damage of zero or less would let it
    // through and spoil the health value.
    EXPECT_FLOAT_EQ(player.TakeDamage(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_FLOAT_EQ(player.CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(player.TakeDamage(-std::numeric_limits<float>::infinity()), 0);
    // The result is the damage applied, cut to the health left: infinity against 100 gives 100. It
    // comes last because it kills the player.
    EXPECT_FLOAT_EQ(player.TakeDamage(std::numeric_limits<float>::infinity()), 100);
    EXPECT_TRUE(player.IsDead());
}

TEST_F(HostileProbeTest, ACheckPointEnteredAgainFromItsOwnEffectCountsOnce) {
    LoadCourse();
    Frames(2);
    auto* cp = world().FindFirstOfType<CheckPointController>();
    ASSERT_NE(cp, nullptr);
    auto& collider = *ThePlayer().GetComponent<Engine::Collider>();
    // Both entries come in the same frame, with no step between them in which the check point
    // could be switched off.
    cp->OnTriggerEnter(collider);
    cp->OnTriggerEnter(collider);
    int starts = 0;
    // The space that ends the prefix keeps a level such as 20 from being counted as level 2.
    for (const auto& l : tracking.lines)
        if (l.rfind("level_start_game 2 ", 0) == 0) ++starts;
    EXPECT_EQ(starts, 1);
}

}  // namespace
