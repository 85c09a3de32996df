/*
 * Drives an audio controller that sits beside an AudioSource, and a second one on an object
 * without a source. Clips named by id come from the audio service's table, so the fixture loads
 * service, table and controllers in one scene and runs a frame before each test. The tests then
 * watch the source, the error log and the playback log to see whether an operation reached the
 * source, was refused with one error, or was clamped.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/audio/AudioFixture.h"

#include "core/audio/AudioObjectController.h"
#include "core/audio/AudioRegistration.h"
#include "core/audio/AudioSO.h"
#include "core/audio/AudioServer.h"
#include "core/audio/AudioSubServer.h"
#include "core/events/EventDispatcher.h"
#include "engine/audio/AudioSources.h"
#include "engine/io/DataPath.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::Audio;
using Engine::LogType;
using Vankit::Core::EventDispatcher;

namespace {

// Whole log lines, prefix included, because Count compares them with the full text.
const std::string kNull = "[Audio] [Error] AudioSource is Null";
const std::string kDisabled = "[Audio] [Error] AudioSource is Disable";

class AudioObjectControllerTest : public TestSupport::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The service (no mixer front: these tests only take clips from it) and the clip table.
        LoadScene("Audio", [this](Engine::Scene& s) {
            s.CreateObject("AudioServer").AddComponent<AudioServer>();
            s.CreateObject("Sub").AddComponent<AudioSubServer>().SO = Engine::Resources::Load<AudioSO>("audio/Table");
            auto& player = s.CreateObject("Player");
            source = &player.AddComponent<Engine::AudioSource>();
            controller = &player.AddComponent<AudioObjectController>();
            bare = &s.CreateObject("Bare").AddComponent<AudioObjectController>();
        });
        // The first frame starts the controllers; the bare one logs its null source then, and the
        // Clear below keeps that line out of the tests' counts.
        Frames(1);
        log->Clear();
    }
    // Empty when the source has no clip, so a test can compare names without a null check.
    std::string ClipName() const { return source->clip() ? source->clip()->name() : ""; }

    Engine::AudioSource* source = nullptr;
    AudioObjectController* controller = nullptr;
    AudioObjectController* bare = nullptr;  // on an object without a source
};

TEST_F(AudioObjectControllerTest, PlaysClipsOfTheServiceOnItsOwnSource) {
    EXPECT_EQ(controller->AudioSource(), source);
    // The plain form puts the clip and the volume on the source itself, replacing what was there.
    controller->ShotAudioClip("sfx_click", 0, 0.3f);
    EXPECT_EQ(ClipName(), "click");
    EXPECT_EQ(source->volume(), 0.3f);
    EXPECT_TRUE(controller->IsPlaying());

    controller->ShotAudioClipNoAddAudioSource("sfx_boom", -1);
    EXPECT_EQ(ClipName(), "click");  // played over the source
    // One-shots are counted on the source and add up; they do not touch its clip.
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    controller->ShotAudioClipNoAddAudioSource(Engine::AudioClip::Create("own", 1));
    EXPECT_EQ(source->oneShotsPlaying(), 2);

    controller->StopAudioClip();
    EXPECT_FALSE(controller->IsPlaying());
    controller->ClearAudioClip();
    EXPECT_FALSE(source->clip());
    // Asks for volume 2, which the source cuts to 1.
    controller->ShotAudioClip(Engine::AudioClip::Create("given", 1), 2);
    EXPECT_EQ(ClipName(), "given");
    EXPECT_EQ(controller->Volume(), 1.0f);  // the source keeps 0..1

    // The length is looked up by id and index and needs no playback.
    EXPECT_EQ(controller->LengthOfClip("BGM", 1), 3.0f);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

// Values outside a range are cut to its nearest end, not refused: pitch 5 becomes 3 and -5 becomes
// -3, while a spatial blend of 2 becomes 1.
TEST_F(AudioObjectControllerTest, PropertiesPassToTheSourceWithTheirRanges) {
    controller->SetPitch(5);
    controller->SetSpatialBlend(2);
    controller->SetVolume(0.7f);
    controller->SetLoop(true);
    controller->SetMute(true);
    EXPECT_EQ(controller->Pitch(), 3.0f);
    EXPECT_EQ(controller->SpatialBlend(), 1.0f);
    EXPECT_EQ(controller->Volume(), 0.7f);
    EXPECT_TRUE(controller->Loop());
    EXPECT_TRUE(controller->Mute());
    controller->SetPitch(-5);
    EXPECT_EQ(source->pitch(), -3.0f);
}

TEST_F(AudioObjectControllerTest, WithoutASourceEveryOperationLogsAndDoesNothing) {
    // Its start already said so once.
    Engine::GameObject::Create("Late").AddComponent<AudioObjectController>();
    // The start message needs a frame. It is the only null-source error here, as the fixture
    // cleared the one from the bare controller.
    Frames(1);
    EXPECT_EQ(log->Count(LogType::Error, kNull), 1u);

    AudioObjectController& c = *bare;
    // Getters are in the list too: without a source they return 0 or false and log like the
    // others.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"Play", [&] { c.Play(); }},
        {"StopAudioClip", [&] { c.StopAudioClip(); }},
        {"ClearAudioClip", [&] { c.ClearAudioClip(); }},
        {"Pause", [&] { c.Pause(); }},
        {"UnPause", [&] { c.UnPause(); }},
        {"ShotAudioClip", [&] { c.ShotAudioClip("sfx_click", 0, 1); }},
        {"ShotAudioClipNoAddAudioSource", [&] { c.ShotAudioClipNoAddAudioSource("sfx_click", -1); }},
        {"FadeVolume", [&] { c.FadeVolume(0, 1); }},
        {"SetVolume", [&] { c.SetVolume(0.5f); }},
        {"SetPitch", [&] { c.SetPitch(2); }},
        {"SetSpatialBlend", [&] { c.SetSpatialBlend(1); }},
        {"SetMute", [&] { c.SetMute(true); }},
        {"SetLoop", [&] { c.SetLoop(true); }},
        {"Volume", [&] { EXPECT_EQ(c.Volume(), 0.0f); }},
        {"Pitch", [&] { EXPECT_EQ(c.Pitch(), 0.0f); }},
        {"IsPlaying", [&] { EXPECT_FALSE(c.IsPlaying()); }},
        {"Mute", [&] { EXPECT_FALSE(c.Mute()); }},
    };
    for (const auto& [name, op] : operations) {
        log->Clear();
        op();
        // The first count checks the text, the second that no other error came with it; an
        // operation that calls another guarded one must not report twice.
        EXPECT_EQ(log->Count(LogType::Error, kNull), 1u) << name;
        EXPECT_EQ(log->CountOfType(LogType::Error), 1u) << name;
    }
    // Entries of the playback log would show a clip that was played despite the error.
    EXPECT_TRUE(Engine::AudioPlaybackLog::Entries().empty());
}

TEST_F(AudioObjectControllerTest, ADisabledSourceRefusesThePlayOperationsOnly) {
    // Disabled is not the same as absent: the controller still holds the source, so only starting
    // playback is refused.
    source->SetEnabled(false);
    controller->ShotAudioClip("sfx_click", 0, 1);
    controller->ShotAudioClipNoAddAudioSource(Engine::AudioClip::Create("own", 1));
    controller->Play();
    // One error for each of the three calls above: by id, by clip and plain Play.
    EXPECT_EQ(log->Count(LogType::Error, kDisabled), 3u);
    EXPECT_FALSE(source->clip());
    controller->SetVolume(0.25f);  // the rest still reaches it
    EXPECT_EQ(source->volume(), 0.25f);
    // Still 3, so setting the volume on a disabled source logs nothing.
    EXPECT_EQ(log->CountOfType(LogType::Error), 3u);
}

// Lookup by id fails in the service and logs on the AudioSystem channel; a null clip handed in
// directly fails in the controller and logs on the Audio channel. Either way there is one error,
// and the source stays without a clip.
TEST_F(AudioObjectControllerTest, MissingClipsPlayNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string error;
    };
    AudioObjectController& c = *controller;
    const std::vector<Case> cases = {
        {"unknown id", [&] { c.ShotAudioClip("Nope", 0, 1); }, "[AudioSystem] [Error] [Vankit] AudioClip Nope not found"},
        {"index past the clips", [&] { c.ShotAudioClipNoAddAudioSource("Short", 2); },
         "[AudioSystem] [Error] [Vankit] AudioClip Short index 2 not found"},
        {"empty slot", [&] { c.ShotAudioClip("NullSlot", 0, 1); },
         "[AudioSystem] [Error] [Vankit] AudioClip NullSlot index 0 is null"},
        {"null clip", [&] { c.ShotAudioClip(Engine::Asset<Engine::AudioClip>(), 1); }, "[Audio] [Error] AudioClip is Null"},
        {"null one-shot", [&] { c.ShotAudioClipNoAddAudioSource(Engine::Asset<Engine::AudioClip>()); },
         "[Audio] [Error] AudioClip is Null"},
        {"length of an unknown id", [&] { EXPECT_EQ(c.LengthOfClip("Nope", 0), 0.0f); },
         "[AudioSystem] [Error] [Vankit] AudioClip Nope not found"},
        {"length of an empty row", [&] { EXPECT_EQ(c.LengthOfClip("Empty", -1), 0.0f); },
         "[AudioSystem] [Error] [Vankit] AudioClip Empty clips is empty"},
    };
    for (const Case& k : cases) {
        log->Clear();
        k.call();
        EXPECT_EQ(log->Count(LogType::Error, k.error), 1u) << k.what;
        EXPECT_EQ(log->CountOfType(LogType::Error), 1u) << k.what;
    }
    EXPECT_FALSE(source->clip());
    EXPECT_TRUE(Engine::AudioPlaybackLog::Entries().empty());
}

TEST_F(AudioObjectControllerTest, BusEventsPauseResumeAndMuteUntilItIsDestroyed) {
    auto& bus = EventDispatcher::Instance();
    // Pausing and resuming can only be seen on a source that is playing.
    controller->ShotAudioClip("BGM", 0, 1);
    bus.Dispatch("PauseGame");
    EXPECT_TRUE(source->isPaused());
    bus.Dispatch("ResumeGame");
    EXPECT_TRUE(source->isPlaying());
    bus.Dispatch("Mute");
    EXPECT_TRUE(source->mute());
    bus.Dispatch("Unmute");
    EXPECT_FALSE(source->mute());

    // Both controllers go, so a count of 0 for a key shows that neither left a listener behind.
    Engine::Destroy(*controller);
    Engine::Destroy(*bare);
    // Gives the destruction a frame to be carried out before the listeners are counted.
    Frames(1);
    for (const char* key : {"PauseGame", "ResumeGame", "Mute", "Unmute"}) EXPECT_EQ(bus.GetListenerCount(key), 0) << key;
}

TEST_F(AudioObjectControllerTest, AFadeStopsTheEarlierOneAndClampsItsTarget) {
    controller->ShotAudioClip("BGM", 0, 1);
    int done = 0;
    controller->FadeVolume(0, 1, [&] { done += 10; });
    // About half of the one-second fade from 1 to 0; one frame is worth 1/60, or 0.017, which the
    // tolerance of 0.02 covers.
    Frames(31);
    EXPECT_NEAR(source->volume(), 0.5f, 0.02f);
    // The target 3 is clamped to 1, and half a second is 30 frames, so 31 frames finish it.
    controller->FadeVolume(3, 0.5f, [&] { ++done; });
    Frames(31);
    EXPECT_EQ(source->volume(), 1.0f);
    // The stopped fade would have added 10, so 1 means that only the second callback ran, once.
    EXPECT_EQ(done, 1);
}

}  // namespace
