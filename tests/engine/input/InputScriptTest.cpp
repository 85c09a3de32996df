/*
 * Feeds small JSON input scripts to the engine and checks what they do to the simulated input,
 * application, device and screen state, frame by frame. Play parses a text into an InputScript,
 * moves it into an InputScriptPlayer and starts it; from then on the player works as the fixture's
 * Frames call advances the engine, and the tests read the result through the same static queries a
 * game uses. That state is shared by the whole process, so a test that runs several scripts resets
 * it between them. The parser is tested apart from playback, through the error texts it returns
 * for malformed scripts and unreadable files.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/device/DeviceProfile.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Adds script playback to the engine fixture. The returned player has to stay in a local variable
// for as long as the script should run, because its destructor takes its frame hook away.
class InputScriptTest : public TestSupport::EngineTest {
protected:
    // The name "test.json" passed to Parse is only a label for messages, and the time-out test
    // looks for it in the log. On a parse error the failure is recorded with the parser's text and
    // null comes back, so a caller that loops over scripts asserts on the result before it goes
    // on.
    std::unique_ptr<InputScriptPlayer> Play(const std::string& text) {
        auto script = InputScript::Parse(text, "test.json");
        EXPECT_TRUE(script) << script.error();
        if (!script) return nullptr;
        // The player takes over the parsed steps by move, so the script is not used again here.
        auto player = std::make_unique<InputScriptPlayer>(std::move(*script));
        player->Start();
        return player;
    }
    // The first frame (1-based) after which `probe` holds, within `limit` frames; -1 when never.
    int FirstFrame(const std::function<bool()>& probe, int limit = 200) {
        // The frame runs before the probe is asked, so 1 means the effect was there after the very
        // first frame, and what held before that frame is not seen. The probe is asked once a
        // frame, which lets it catch one-frame states such as GetKeyDown.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (probe()) return i;
        }
        return -1;
    }
    // The 30 degree pitch is there so that steering has a tilt to ignore: were the camera's full
    // forward vector used, part of it would point into the ground and the expected stick values
    // would not come out.
    static Camera& MakeCamera(float yawDegrees) {
        GameObject& o = World::Main().CreateObject("Cam");
        // The tag marks this object as the main camera, the one steering takes its heading from.
        o.SetTag("MainCamera");
        o.transform().SetLocalRotation(Quaternion::Euler(30, yawDegrees, 0));  // tilted down
        return o.AddComponent<Camera>();
    }
};

// Each step kind, and the frame at which its effect first shows. The script starts in frame 1;
// waits end in the frame their time is up and the next step runs in that same frame.
TEST_F(InputScriptTest, EachStepTakesEffectOnItsFrame) {
    // The steps are a fragment of JSON, one or more step objects without the enclosing array,
    // which the loop adds. The frame is the 1-based result expected from FirstFrame.
    struct Case {
        const char* steps;
        std::function<bool()> probe;
        int frame;
    };
    // A frame lasts 1/60 s, so a wait of 1 s begun in frame 1 spans 60 frames and the key after it
    // shows in frame 61; 0.25 s is 15 frames and gives 16, and a wait of 0 adds nothing. A count
    // of frames works alike: 3 gives frame 4. A tap spreads over two frames, down in the first and
    // up in the second. Time-outs follow the same sum, 0.5 s ending in frame 31 and 5 s in frame
    // 301.
    const Case cases[] = {
        {R"({"key": "W", "down": true})", [] { return Input::GetKeyDown(KeyCode::W); }, 1},
        {R"({"wait": 1}, {"key": "W", "down": true})", [] { return Input::GetKey(KeyCode::W); }, 61},
        {R"({"wait": 0.25}, {"wait": 0}, {"key": "W", "down": true})", [] { return Input::GetKey(KeyCode::W); }, 16},
        {R"({"frames": 3}, {"key": "A", "down": true})", [] { return Input::GetKey(KeyCode::A); }, 4},
        {R"({"frames": 0}, {"key": "A", "down": true})", [] { return Input::GetKey(KeyCode::A); }, 1},
        {R"({"key": "A", "down": true}, {"frames": 5}, {"key": "A", "down": false})",
         [] { return Input::GetKeyUp(KeyCode::A); }, 6},
        {R"({"tap": "Space"})", [] { return Input::GetKeyDown(KeyCode::Space); }, 1},
        {R"({"tap": "Space"})", [] { return Input::GetKeyUp(KeyCode::Space); }, 2},
        {R"({"stick": "PlayerMove", "x": 0.5, "y": -1})",
         [] { auto s = Input::Stick("PlayerMove"); return s && s->Equals({0.5f, -1}); }, 1},
        {R"({"frames": 2}, {"touch": {"finger": 1, "phase": "began", "x": 10, "y": 20}})",
         [] { return Input::touchCount() == 1 && Input::GetTouch(0).position.Equals({10, 20}); }, 3},
        {R"({"touch": {"finger": 1, "phase": "Began", "x": 10, "y": 20}}, {"frames": 1},
            {"touch": {"finger": 1, "phase": "ended", "x": 10, "y": 20}})",
         [] { return Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended; }, 2},
        {R"({"app": "pause", "value": true})", [] { return Application::isPaused(); }, 1},
        {R"({"wait": 0.1}, {"app": "focus", "value": false})", [] { return !Application::isFocused(); }, 7},
        {R"({"frames": 4}, {"app": "quit"})", [] { return Application::QuitRequested(); }, 5},
        {R"({"device": {"reachability": "none"}})",
         [] { return Device::InternetReachability() == Reachability::NotReachable; }, 1},
        {R"({"device": {"online": false}}, {"frames": 1}, {"device": {"online": true}})",
         [] { return Device::Profile().reachability == "wifi" && Time::frameCount() > 1; }, 2},
        {R"({"device": {"orientation": "LandscapeLeft", "screenWidth": 2400, "screenHeight": 1080}})",
         [] { return Screen::orientation() == ScreenOrientation::LandscapeLeft && Screen::width() == 2400 &&
                     Screen::height() == 1080; }, 1},
        {R"({"device": {"screenHeight": 900}})",
         [] { return Screen::height() == 900 && Screen::width() == Device::Profile().screenWidth; }, 1},
        {R"({"until": {"event": "Never"}, "timeout": 0.5}, {"key": "Q", "down": true})",
         [] { return Input::GetKey(KeyCode::Q); }, 31},
        {R"({"until": {"near": [0, 0, 0], "within": 0.1}, "timeout": 5}, {"key": "Q", "down": true})",
         [] { return Input::GetKey(KeyCode::Q); }, 301},  // no "Player": the time-out ends it
    };
    // Counts the cases for the failure message only.
    int i = 0;
    for (const Case& c : cases) {
        // Input, application and device state outlive a case, so a key left held by one script
        // would satisfy the probe of the next in frame 1. After the reset the engine fixture has
        // to be set up again before frames can run.
        ProcessState::ResetForTests();
        EngineTest::SetUp();
        // Some cases change reachability, orientation or screen size. A default profile gives each
        // case the same start, which matters where a script sets the height alone and the width
        // must stay as it was.
        Device::SetProfile(DeviceProfile{});
        // The player lives for one pass of the loop, so it is destroyed before the next case
        // resets the process state.
        auto player = Play(std::string(R"({"steps": [)") + c.steps + "]}");
        ASSERT_TRUE(player);
        // The limit is raised to 400 because the last case needs 301 frames; with the default of
        // 200 FirstFrame would answer -1.
        EXPECT_EQ(FirstFrame(c.probe, 400), c.frame) << "case " << i << ": " << c.steps;
        ++i;
    }
}

TEST_F(InputScriptTest, ATimedOutWaitLogsTheFileAndTheStepAndGoesOn) {
    // The key step takes no frame of its own, so the until step also begins in frame 1 and its 0.5
    // s run out in frame 31. Forty frames leave room for that, and with no step left the player
    // then counts as finished.
    auto player = Play(R"({"steps": [{"key": "W", "down": true},
                                      {"until": {"event": "LevelDone"}, "timeout": 0.5}]})");
    Frames(40);
    EXPECT_TRUE(player->Finished());
    // The step number in the message counts from 0, so the second step is steps[1].
    EXPECT_TRUE(log->Has(LogType::Warning, "Input script test.json: steps[1] (until) timed out after 0.5 s; going on."));
}

// An event counts only once its step has begun; the step after it runs in the next frame.
TEST_F(InputScriptTest, UntilEventWaitsForAnEventRaisedAfterTheStepBegan) {
    // The frames step runs from frame 1 and ends in frame 6, where the until step begins. The
    // time-out of 100 s is 6000 frames, far beyond this test, so only an event can let the key
    // step run.
    auto player = Play(R"({"steps": [{"frames": 5}, {"until": {"event": "Revive"}, "timeout": 100},
                                      {"key": "E", "down": true}]})");
    Frames(2);
    player->NotifyEvent("Revive");  // too early: the frames step is running
    // By frame 12 the until step has been waiting for several frames. E still being up shows that
    // the early event was dropped and not kept for later.
    Frames(10);
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    // An event of another name must leave the wait as it is.
    player->NotifyEvent("Dead");
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    player->NotifyEvent("Revive");
    Frames(1);
    // GetKeyDown holds for one frame only, so this also pins the press to the frame right after
    // the event.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(player->Finished());
}

TEST_F(InputScriptTest, UntilNearEndsWhenThePlayerComesWithinTheDistance) {
    // The distance is measured from the object named "Player", which has to exist for the
    // condition to be met.
    GameObject& p = World::Main().CreateObject("Player");
    p.transform().SetLocalPosition({0, 0, 0});
    // From the origin to (0, 1, 5) is the root of 26, about 5.1, well outside 1.5, so the script
    // waits.
    auto player = Play(R"({"steps": [{"until": {"near": [0, 1, 5], "within": 1.5}, "timeout": 100},
                                      {"key": "E", "down": true}]})");
    Frames(10);
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    // Now 1.4 from the point along Z and level with it, just inside 1.5.
    p.transform().SetLocalPosition({0, 1, 3.6f});
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    // A time-out would log a warning and press E as well; none in the log shows that the distance
    // ended the wait.
    EXPECT_FALSE(log->CountOfType(LogType::Warning));
}

// The stick points from "Player" to the point in the main camera's frame: forward is the
// camera's horizontal heading, right its right. A new "Player" (a respawn) is followed.
TEST_F(InputScriptTest, SteerPointsTheStickThroughTheCameraYawAndSurvivesARespawn) {
    // With this yaw the camera's right is -Z, so a point further along +Z gives a negative stick
    // x.
    MakeCamera(90);  // looking along +X: +Z is to the left
    GameObject* p = &World::Main().CreateObject("Player");
    // Timeline: the first steer acts from frame 1, the second from frame 3, the third from frame
    // 5, and the null steer lets go in frame 7. A steer step takes no time itself; it stays in
    // force while the following steps run, until another steer replaces or ends it.
    auto player = Play(R"({"steps": [{"steer": [10, 0, 0]}, {"frames": 2}, {"steer": [0, 5, 10]},
                                      {"frames": 2}, {"steer": [3, 0, 4], "stick": "Other"},
                                      {"frames": 2}, {"steer": null}]})");
    // A stick that nobody has set reads as (9, 9), a value no check expects, so a stick released
    // to zero can be told from one that was never driven.
    auto stick = [](const char* name) { return Input::Stick(name).value_or(Vector2{9, 9}); };
    // Frame 1: the player is at the origin and the point lies straight along the camera's heading,
    // so the stick is full ahead, with length 1 despite the distance of 10.
    Frames(1);
    EXPECT_NEAR(stick("PlayerMove").x, 0.0f, 1e-5f);
    EXPECT_NEAR(stick("PlayerMove").y, 1.0f, 1e-5f);
    // Frame 3: the point is now (0, 5, 10). Its height is left out of the direction, otherwise x
    // would not reach a full -1.
    Frames(2);
    EXPECT_NEAR(stick("PlayerMove").x, -1.0f, 1e-5f);
    EXPECT_NEAR(stick("PlayerMove").y, 0.0f, 1e-5f);
    // The player dies; a new one spawns at (0, 0, 20).
    World::Main().Destroy(*p);
    // Frame 4 runs with no player at all while the steer is still active, and the script must get
    // through it.
    Frames(1);
    // The new object exists before frame 5, in which the third steer begins, so that step has to
    // look the player up afresh; the old reference is dead.
    p = &World::Main().CreateObject("Player");
    p->transform().SetLocalPosition({0, 0, 20});
    Frames(1);
    // A steer on another stick releases the first one.
    EXPECT_TRUE(stick("PlayerMove").Equals({0, 0}));
    // (3, 0, -16) from the player: 16 to the camera's right, 3 ahead.
    const float len = std::sqrt(16.0f * 16.0f + 3.0f * 3.0f);
    // The length is the root of 265, about 16.28, which gives x near 0.98 and y near 0.18.
    EXPECT_NEAR(stick("Other").x, 16.0f / len, 1e-5f);
    EXPECT_NEAR(stick("Other").y, 3.0f / len, 1e-5f);
    // Frame 7 runs the null steer, which sets the stick to zero, and it is the last step.
    Frames(2);
    EXPECT_TRUE(stick("Other").Equals({0, 0}));
    EXPECT_TRUE(player->Finished());
}

// Steering keeps working after its step is done, so the player and camera are looked up as frames
// go by and may turn up late.
TEST_F(InputScriptTest, SteerWithoutPlayerOrCameraFallsBackToZeroAndTheWorldAxes) {
    auto player = Play(R"({"steps": [{"steer": [0, 0, 10]}]})");
    Frames(1);
    // With no player there is no direction, yet the stick is set, to zero. The arrow needs that:
    // Stick returns an optional, and an empty one must not be dereferenced.
    EXPECT_TRUE(Input::Stick("PlayerMove")->Equals({0, 0}));
    // From (10, 0, 10) to the point (0, 0, 10) is straight along -X, which is full left on the
    // world axes.
    World::Main().CreateObject("Player").transform().SetLocalPosition({10, 0, 10});
    Frames(1);
    EXPECT_NEAR(Input::Stick("PlayerMove")->x, -1.0f, 1e-5f);  // no camera: forward is +Z
    // The newcomer stands at the origin. Were it followed, the point would lie straight ahead and
    // x would be 0 instead of -1.
    World::Main().CreateObject("Player");  // a second one does not take over
    Frames(1);
    EXPECT_NEAR(Input::Stick("PlayerMove")->x, -1.0f, 1e-5f);
}

// Bad scripts: the error names the file and the step, and says what is wrong.
TEST_F(InputScriptTest, BadScriptsAreRejectedNamingTheFileAndTheStep) {
    // The error is a part of the message, not the whole of it, so an entry may stop before wording
    // it does not care about.
    struct Case {
        const char* text;
        const char* error;
    };
    // The entries go from the document as a whole, through the choice of step, to the members of
    // each kind. Nested members are named by a dotted path such as until.event. Some limits differ
    // by place: a wait may be 0 but a time-out must be above 0, stick values stay within -1 to 1,
    // and the 20-digit frame count is 2^64 - 1, too big for a signed 64-bit number. Members that
    // exclude each other, such as online and reachability, are refused together instead of one
    // winning.
    const Case cases[] = {
        {"{\"steps\": [", "bad.json: not JSON: "},
        {"", "bad.json: not JSON: "},
        {"[]", "bad.json: expected an object {\"steps\": [...]}"},
        {R"({"step": []})", "bad.json: member 'step': unknown member"},
        {R"({})", "bad.json: member 'steps': expected an array of steps"},
        {R"({"steps": {}})", "bad.json: member 'steps': expected an array of steps"},
        {R"({"steps": [3]})", "bad.json: steps[0]: expected a step object, got a number"},
        {R"({"steps": [{"wait": 1}, {"jump": true}]})", "bad.json: steps[1]: unknown step 'jump'"},
        {R"({"steps": [{}]})", "bad.json: steps[0]: unknown step (empty object)"},
        {R"({"steps": [{"wait": 1, "frames": 2}]})", "bad.json: steps[0]: one step holds both 'wait' and 'frames'"},
        {R"({"steps": [{"wait": -1}]})", "bad.json: steps[0] (wait): member 'wait': expected a number of seconds from 0"},
        {R"({"steps": [{"wait": "1"}]})", "bad.json: steps[0] (wait): member 'wait': expected a number of seconds"},
        {R"({"steps": [{"wait": 1, "for": 2}]})", "bad.json: steps[0] (wait): member 'for': unknown member"},
        {R"({"steps": [{"frames": 1.5}]})", "bad.json: steps[0] (frames): member 'frames': expected a whole number"},
        {R"({"steps": [{"frames": -1}]})", "bad.json: steps[0] (frames): member 'frames': expected a whole number"},
        {R"({"steps": [{"frames": 18446744073709551615}]})", "steps[0] (frames): member 'frames': expected a whole number"},
        {R"({"steps": [{"key": "Jump", "down": true}]})", "bad.json: steps[0] (key): member 'key': unknown key 'Jump'"},
        {R"({"steps": [{"key": "W"}]})", "bad.json: steps[0] (key): member 'down': missing (true or false)"},
        {R"({"steps": [{"key": "W", "down": 1}]})", "bad.json: steps[0] (key): member 'down': expected true or false, got 1"},
        {R"({"steps": [{"tap": 7}]})", "bad.json: steps[0] (tap): member 'tap': expected a key name"},
        {R"({"steps": [{"stick": "", "x": 0, "y": 0}]})", "bad.json: steps[0] (stick): member 'stick': expected a non-empty name"},
        {R"({"steps": [{"stick": "M", "x": 2, "y": 0}]})", "bad.json: steps[0] (stick): member 'x': expected a number from -1.0 to 1.0, got 2"},
        {R"({"steps": [{"stick": "M", "x": 0}]})", "bad.json: steps[0] (stick): member 'y': missing (a number)"},
        {R"({"steps": [{"steer": [1, 2]}]})", "bad.json: steps[0] (steer): member 'steer': expected a point [x, y, z]"},
        {R"({"steps": [{"steer": [1, "a", 2]}]})", "bad.json: steps[0] (steer): member 'steer': expected a point [x, y, z] of numbers"},
        {R"({"steps": [{"until": {"event": "X"}}]})", "bad.json: steps[0] (until): member 'timeout': missing"},
        {R"({"steps": [{"until": {"event": "X"}, "timeout": 0}]})", "bad.json: steps[0] (until): member 'timeout': expected a number of seconds above 0"},
        {R"({"steps": [{"until": {"event": ""}, "timeout": 1}]})", "bad.json: steps[0] (until): member 'until.event': expected a non-empty name"},
        {R"({"steps": [{"until": {"near": [0, 0, 0]}, "timeout": 1}]})", "bad.json: steps[0] (until): member 'until.within': missing"},
        {R"({"steps": [{"until": {"near": [0, 0, 0], "within": 1, "event": "X"}, "timeout": 1}]})", "bad.json: steps[0] (until): member 'until.event': unknown member"},
        {R"({"steps": [{"until": {}, "timeout": 1}]})", "bad.json: steps[0] (until): member 'until': expected a \"near\" or an \"event\" member"},
        {R"({"steps": [{"until": "X", "timeout": 1}]})", "bad.json: steps[0] (until): member 'until': expected"},
        {R"({"steps": [{"touch": {"finger": 0, "phase": "tap", "x": 0, "y": 0}}]})", "bad.json: steps[0] (touch): member 'touch.phase': unknown phase 'tap'"},
        {R"({"steps": [{"touch": {"finger": -1, "phase": "began", "x": 0, "y": 0}}]})", "bad.json: steps[0] (touch): member 'touch.finger': expected a finger index"},
        {R"({"steps": [{"touch": {"phase": "began", "x": 0, "y": 0}}]})", "bad.json: steps[0] (touch): member 'touch.finger': missing"},
        {R"({"steps": [{"touch": {"finger": 0, "phase": "began", "x": 0}}]})", "bad.json: steps[0] (touch): member 'touch.y': missing"},
        {R"({"steps": [{"touch": {"finger": 0, "phase": "began", "x": 0, "y": 0, "z": 1}}]})", "bad.json: steps[0] (touch): member 'touch.z': unknown member"},
        {R"({"steps": [{"app": "sleep", "value": true}]})", "bad.json: steps[0] (app): member 'app': expected \"focus\", \"pause\" or \"quit\", got \"sleep\""},
        {R"({"steps": [{"app": "pause"}]})", "bad.json: steps[0] (app): member 'value': missing (true or false)"},
        {R"({"steps": [{"app": "quit", "value": false}]})", "bad.json: steps[0] (app): member 'value': a quit takes no value"},
        {R"({"steps": [{"device": {}}]})", "bad.json: steps[0] (device): member 'device': expected an object"},
        {R"({"steps": [{"device": {"model": "X"}}]})", "bad.json: steps[0] (device): member 'device.model': unknown member"},
        {R"({"steps": [{"device": {"reachability": "5g"}}]})", "bad.json: steps[0] (device): member 'device.reachability': expected \"none\", \"carrier\" or \"wifi\""},
        {R"({"steps": [{"device": {"online": true, "reachability": "wifi"}}]})", "bad.json: steps[0] (device): member 'device.online': give reachability or online, not both"},
        {R"({"steps": [{"device": {"orientation": "Sideways"}}]})", "bad.json: steps[0] (device): member 'device.orientation': expected Portrait"},
        {R"({"steps": [{"device": {"screenWidth": 0}}]})", "bad.json: steps[0] (device): member 'device.screenWidth': expected a whole number of pixels"},
        {R"({"steps": [{"device": {"screenHeight": 1e9}}]})", "bad.json: steps[0] (device): member 'device.screenHeight': expected a whole number of pixels"},
    };
    for (const Case& c : cases) {
        const Result<InputScript> script = InputScript::Parse(c.text, "bad.json");
        EXPECT_FALSE(script) << c.text;
        // Searching anywhere in the message lets an entry leave out the file name; the full
        // message is printed when nothing matches.
        EXPECT_NE(script.error().find(c.error), std::string::npos) << c.text << "\n  got: " << script.error();
    }
}

TEST_F(InputScriptTest, LoadNamesAMissingFileAndReadsAGoodOne) {
    // An unreadable file comes back as an error result that carries the path as it was given.
    const Result<InputScript> missing = InputScript::Load("/nonexistent/script.json");
    EXPECT_FALSE(missing);
    // rfind with position 0 can only match at the start, so the path must open the message.
    EXPECT_EQ(missing.error().rfind("/nonexistent/script.json: cannot be read", 0), 0u) << missing.error();
    // A script from the application's own assets must pass the same parser and hold at least one
    // step.
    auto script = InputScript::Load(TestSupport::AppAssetsRoot() + "/input/sample.json");
    ASSERT_TRUE(script) << script.error();
    EXPECT_FALSE(script->steps.empty());
}

TEST_F(InputScriptTest, AResetStopsThePlayerAndItsDestructorRemovesItsHook) {
    {
        // The key would go down in frame 3, and the block ends after frame 1, so the player is
        // destroyed in the middle of its wait.
        auto player = Play(R"({"steps": [{"frames": 2}, {"key": "W", "down": true}]})");
        Frames(1);
    }
    // Enough frames for the key step to have run if the destroyed player were still being called.
    Frames(5);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    auto player = Play(R"({"steps": [{"frames": 2}, {"key": "W", "down": true}]})");
    // This time the player object survives, but the reset drops it from the frame loop before it
    // has run at all. Its destructor then runs after the reset.
    ProcessState::ResetForTests();
    EngineTest::SetUp();
    Frames(5);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // Five frames would have carried a running player past both steps; still being at step 0 shows
    // it was not advanced.
    EXPECT_EQ(player->CurrentStep(), 0u);
}

}  // namespace
