// Bad level input: broken scene files fail naming file, object and component; a player without
// movement and two check points with one index are errors that say so.
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/CheckPoints.h"
#include "gameplay/player/PlayerController.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Palewick::GamePlay;

// Adds one helper to the level fixture, which turns scene text into an error string so that the
// tests can compare messages directly.
class LevelBadInputTest : public TestSupport::LevelTest {
protected:
    // Builds a scene from text; the load's error, or "" when it loaded.
    std::string Load(const std::string& text) {
        std::string error;
        auto& sm = Engine::SceneManager::Main();
        // The builder refers to text and to the local error, so it must run within this call. That
        // holds because LoadNow below runs it before Load returns; each call registers it again
        // with its own text.
        sm.RegisterBuilder("Probe", [&](Engine::Scene& s) {
            if (const auto loaded = Engine::SceneFile::LoadText(s, text, "scenes/Probe.json"); !loaded) {
                error = loaded.error();
                // The message is kept before the throw, since Load reports failures through its
                // return value.
                throw Engine::SceneFileError(error);
            }
        });
        // Takes the current list and appends to it, so the scenes that are already listed stay
        // there.
        auto list = sm.BuildList();
        list.push_back("Probe");
        sm.SetBuildList(list);
        // A failed check returns its own message and skips the load, so the caller gets one string
        // whichever step refused the scene.
        if (const Engine::Result<void> checked = sm.CheckBuild("Probe"); !checked) return checked.error();
        sm.LoadNow("Probe");
        return error;
    }
};

TEST_F(LevelBadInputTest, BrokenLevelObjectsFailTheLoadNamingFileObjectAndComponent) {
    struct Case {
        const char* what;
        const char* scene;
        const char* expected;
    };
    const Case cases[] = {
        {"unknown member", R"({"objects": [{"id": "p", "name": "Player", "components": [
            {"type": "PlayerMovement", "fields": {"_moveSpeeed": 3}}]}]})",
         "scenes/Probe.json: object 'Player', component 'PlayerMovement'"},
        {"wrong type", R"({"objects": [{"id": "c", "name": "CP", "components": [
            {"type": "CheckPointController", "fields": {"_index": "one"}}]}]})",
         "scenes/Probe.json: object 'CP', component 'CheckPointController'"},
        {"dangling reference", R"({"objects": [{"id": "l", "name": "Level", "components": [
            {"type": "LevelController", "fields": {"playerController": {"ref": "nobody"}}}]}]})",
         "scenes/Probe.json: object 'Level', component 'LevelController'"},
    };
    for (const auto& c : cases) {
        const std::string error = Load(c.scene);
        // Searches for a part of the message: file, object and component are fixed, while the
        // wording after them is free to change. The case's label tells which input failed.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(LevelBadInputTest, AnAnimatorStateMissingFromTheControllerFailsTheLoad) {
    const std::string error = Load(R"({"objects": [{"id": "p", "name": "Player", "components": [
        {"type": "Animator", "fields": {"controller": {"asset": "resources/Player/PlayerAnimator"}}},
        {"type": "PlayerAnimator", "fields": {"_dieState": "Faint"}}]}]})");
    // The state and its owner are looked for separately, so their order in the message does not
    // matter.
    EXPECT_NE(error.find("'Faint'"), std::string::npos) << error;
    EXPECT_NE(error.find("object 'Player', component 'PlayerAnimator'"), std::string::npos) << error;
}

TEST_F(LevelBadInputTest, APlayerWithoutMovementIsAnErrorAndStillDiesAndRevives) {
    // An empty result means that the scene loaded: a missing PlayerMovement is logged as an error
    // but does not refuse the level.
    EXPECT_EQ(Load(R"({"objects": [{"id": "p", "name": "Player", "tag": "Player", "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider"},
        {"type": "PlayerController"}]}]})"), "");
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "PlayerController has no PlayerMovement"), 1u);
    auto* player = world().FindFirstOfType<Player::PlayerController>();
    ASSERT_NE(player, nullptr);
    Frames(3);  // the state steps skip the movement
    player->TakeDamage(1000);
    EXPECT_TRUE(player->IsDead());
    // At 60 frames per second this is just over one second, by which time the player has to be
    // alive again without any call from the test.
    Frames(62);
    EXPECT_FALSE(player->IsDead());
}

TEST_F(LevelBadInputTest, TwoCheckPointsWithOneIndexAreNamedTogether) {
    // A and B clash on index 1, while C with index 2 is there to show that a check point with an
    // index of its own is not reported.
    EXPECT_EQ(Load(R"({"objects": [
        {"id": "a", "name": "CheckPointA", "components": [{"type": "CheckPointController", "fields": {"_index": 1}}]},
        {"id": "b", "name": "CheckPointB", "components": [{"type": "CheckPointController", "fields": {"_index": 1}}]},
        {"id": "c", "name": "CheckPointC", "components": [{"type": "CheckPointController", "fields": {"_index": 2}}]}]})"),
              "");
    Frames(1);
    // This count covers any clash and the next one the exact text. Both being 1 means a single
    // message for the pair, not one from each check point.
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "share the index"), 1u);
    EXPECT_EQ(log->CountContaining(Engine::LogType::Error, "'CheckPointA' and 'CheckPointB' share the index 1"), 1u);
}

}  // namespace
