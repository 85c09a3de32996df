// Durations in scene files: a value that is not a finite number, or a sync interval below one
// second, fails the load with an error naming the file, the object and the member.
#include <string>

#include <gtest/gtest.h>

#include "core/CoreRegistration.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace {

class SceneDurationTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene texts below name their components by type, so the core types are registered
        // after the base set-up and before the first load.
        Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
    }
};

TEST_F(SceneDurationTest, NonFiniteDurationsAndShortSyncIntervalsAreRefused) {
    // Builds the smallest scene text that holds one component, on an object named "Services",
    // which is why the expected errors name that object. The fields are pasted in as raw JSON
    // members, so a caller writes the quotes itself. JSON has no literal for NaN or infinity, so
    // those values are given as strings.
    auto scene = [](const std::string& type, const std::string& fields) {
        return R"({"objects": [{"id": "s", "name": "Services", "components": [{"type": ")" + type +
               R"(", "fields": {)" + fields + "}}]}]}";
    };
    // The sync interval is tried on both sides of its limit: 0.999 is refused and exactly 1 loads,
    // so the minimum is inclusive. "-Infinity" must give the not-finite error and not the one
    // about the minimum.
    struct Case {
        std::string text;
        std::string error;  // empty: loads
    } cases[] = {
        {scene("SceneLoadManager", R"("delayTimeCallbackEndLoadScene": "NaN")"),
         "object 'Services', component 'SceneLoadManager': delayTimeCallbackEndLoadScene: a duration must be a finite "
         "number of seconds, found \"NaN\""},
        {scene("SceneLoadManager", R"("delayTimeCallbackEndLoadScene": "Infinity")"),
         "object 'Services', component 'SceneLoadManager': delayTimeCallbackEndLoadScene: a duration must be a finite "
         "number of seconds, found \"Infinity\""},
        {scene("SceneLoadManager", R"("delayTimeCallbackEndLoadScene": 0.5)"), ""},
        {scene("WorldTimeUtility", R"("autoSyncInterval": 0)"),
         "object 'Services', component 'WorldTimeUtility': autoSyncInterval: a duration of 0 s is below the minimum of "
         "1 s"},
        {scene("WorldTimeUtility", R"("autoSyncInterval": 0.999)"),
         "object 'Services', component 'WorldTimeUtility': autoSyncInterval: a duration of 0.999 s is below the "
         "minimum of 1 s"},
        {scene("WorldTimeUtility", R"("autoSyncInterval": "-Infinity")"),
         "object 'Services', component 'WorldTimeUtility': autoSyncInterval: a duration must be a finite number of "
         "seconds, found \"-Infinity\""},
        {scene("WorldTimeUtility", R"("autoSyncInterval": 1, "syncTimeout": "NaN")"),
         "object 'Services', component 'WorldTimeUtility': syncTimeout: a duration must be a finite number of "
         "seconds, found \"NaN\""},
        {scene("WorldTimeUtility", R"("autoSyncInterval": 1)"), ""},
    };
    for (const Case& c : cases) {
        Engine::Scene& s = world().BeginScene("Durations");
        // The path given here must open the error text, so the table holds only what follows it.
        const Engine::Result<void> loaded = Engine::SceneFile::LoadText(s, c.text, "scenes/Durations.json");
        if (c.error.empty()) EXPECT_TRUE(loaded) << loaded.error();
        else EXPECT_EQ(loaded.error(), "scenes/Durations.json: " + c.error) << c.text;
        // The scene is dropped after a refused load as well, so each case starts with a scene of
        // its own.
        world().DiscardScene(s);
    }
}

}  // namespace
