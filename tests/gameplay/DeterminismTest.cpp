// The course on the virtual clock with a fixed seed and a temporary store, under its script to
// the victory popup, with one death on the way: the run's fingerprint (player pose after each
// fixed step, frames of "Dead", "Revive", "Victory") equals the stored value, twice in a process.
// The same value is checked by the release course benchmark (bench/bench_course.cpp).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/run/LevelRun.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Palewick::GamePlay;

// Recorded in the debug build; a change to the course, the script, the movement or the physics
// that moves the player changes it on purpose.
constexpr std::uint64_t kCourseFingerprint = 0x5a869820e0458deeull;

class DeterminismTest : public TestSupport::LevelTest {
protected:
    struct Outcome {
        std::uint64_t hash = 0;
        std::string events;
        int steps = 0;
    };
    Outcome RunOnce() {
        Engine::SeedGlobalRandom(12345);
        LevelRun::ChooseMode(1);
        auto script = ScriptRun::Load(TestSupport::AppAssetsRoot() + "/input/course.json");
        EXPECT_TRUE(script) << script.error();
        RunFingerprint fingerprint;
        EXPECT_TRUE(LevelRun::LoadCourse());
        for (int frame = 0; frame < 3000 && !Engine::Application::QuitRequested(); ++frame) {
            if (frame == 120)  // a death on the grass: the revive offset draws from the seeded source
                world().FindFirstOfType<Player::PlayerController>()->TakeDamage(1000);
            Frames(1);
        }
        return {fingerprint.Value(), fingerprint.Events(), fingerprint.FixedSteps()};
    }
};

TEST_F(DeterminismTest, TheCourseRunMatchesTheStoredFingerprintTwice) {
    const Outcome first = RunOnce();
    EXPECT_EQ(first.events.rfind("Dead@", 0), 0u) << first.events;
    EXPECT_NE(first.events.find("Revive@"), std::string::npos) << first.events;
    EXPECT_NE(first.events.find("Victory@"), std::string::npos) << first.events;
    RestartApp();
    const Outcome second = RunOnce();
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.steps, second.steps);
    EXPECT_EQ(first.hash, kCourseFingerprint) << fmt::format("0x{:016x} after {} fixed steps, {}", first.hash,
                                                            first.steps, first.events);
}

}  // namespace
