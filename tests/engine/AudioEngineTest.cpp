/*
 * Checks audio playback without listening to it: sources are advanced by a hook on the frame loop,
 * and the tests read their playing state, their time and the entries of AudioPlaybackLog. The base
 * fixture registers the audio types, installs the hook and runs one frame, after which a frame
 * counts as 1/60 s, so clip lengths turn directly into frame counts. A second fixture adds asset
 * files in a temporary directory to check that clips, groups, mixers and sources load from them
 * and share their assets.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlaybackLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSources.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class AudioEngineTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAudioTypes(TypeRegistry::Main());
        AudioSources::Install();
        LoadScene("S", [](Scene&) {});
        Frames(1);  // the loop has started: each later frame is 1/60 s
    }

    // The component becomes active before it has a clip, so play-on-awake has nothing to start and
    // tests call Play themselves. The reference stays owned by the new game object.
    AudioSource& MakeSource(const std::string& name, Asset<AudioClip> clip = {}) {
        auto& source = GameObject::Create(name).AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }
    // Frames until `source` stops playing (at most `limit`).
    int FramesUntilSilent(const AudioSource& source, int limit = 600) {
        int n = 0;
        while (source.isPlaying() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(AudioEngineTest, AClipThatDoesNotLoopEndsAfterItsLengthOfUnscaledTime) {
    auto& source = MakeSource("Speaker", AudioClip::Create("one_second", 1.0f));
    Time::SetTimeScale(0);  // audio ignores it
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Frames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    // The first 30 frames covered 0.5 s of the 1 s clip, which leaves 0.5 s or 30 frames, although
    // the time scale is 0.
    EXPECT_EQ(FramesUntilSilent(source), 30);
    EXPECT_FALSE(source.isPlaying());
    // Reaching the end rewinds the source; its time does not stay at the clip's length.
    EXPECT_EQ(source.time(), 0.0f);
    auto ends = AudioPlaybackLog::OfKind(AudioEventKind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].clip, "one_second");
    EXPECT_EQ(AudioSources::SoundingSources(), 0u);
}

TEST_F(AudioEngineTest, LoopingClipsWrapAndPitchSetsTheSpeed) {
    struct Case {
        float pitch;
        int frames;
        float expected;
    };
    // A 1 s loop: 45 frames at pitch 2 cover 1.5 s; a negative pitch runs as fast; pitch 0 holds.
    for (const Case& c : {Case{1, 45, 0.75f}, Case{2, 45, 0.5f}, Case{-2, 45, 0.5f}, Case{0, 45, 0.0f}}) {
        auto& source = MakeSource("Loop", AudioClip::Create("loop", 1.0f));
        source.SetLoop(true);
        source.SetPitch(c.pitch);
        source.Play();
        Frames(c.frames);
        EXPECT_TRUE(source.isPlaying()) << c.pitch;
        EXPECT_NEAR(source.time(), c.expected, 1e-4f) << c.pitch;
        // Removes the source before the next case, so that loops do not pile up in the scene.
        Destroy(source.gameObject());
    }
    // Wrapping round is not an end: none of the cases may log one, though two of them pass the end
    // of the clip.
    EXPECT_TRUE(AudioPlaybackLog::OfKind(AudioEventKind::End).empty());
}

TEST_F(AudioEngineTest, PausesHoldPlaybackWhereItStands) {
    auto& a = MakeSource("A", AudioClip::Create("a", 10.0f));
    auto& b = MakeSource("B", AudioClip::Create("b", 10.0f));
    a.Play();
    b.Play();
    // Six frames are 0.1 s, the position at which both sources are held below.
    Frames(6);

    AudioListener::SetPause(true);  // holds every source; they still count as playing
    Frames(30);
    EXPECT_NEAR(a.time(), 0.1f, 1e-4f);
    EXPECT_NEAR(b.time(), 0.1f, 1e-4f);
    EXPECT_TRUE(a.isPlaying());
    AudioListener::SetPause(false);

    a.Pause();  // holds this source only
    EXPECT_FALSE(a.isPlaying());
    Frames(6);
    EXPECT_NEAR(a.time(), 0.1f, 1e-4f);
    // Only b moved on during these six frames, from 0.1 to 0.2, which shows that the pause belongs
    // to one source.
    EXPECT_NEAR(b.time(), 0.2f, 1e-4f);
    a.UnPause();
    Frames(6);
    EXPECT_NEAR(a.time(), 0.2f, 1e-4f);

    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    // Stop rewinds to the start, unlike Pause, which kept the position at 0.1.
    EXPECT_EQ(a.time(), 0.0f);
    std::vector<AudioEventKind> kinds;
    for (const auto& e : AudioPlaybackLog::Entries())
        if (e.source == "A") kinds.push_back(e.kind);
    // There is a single Pause entry, the one from a.Pause(); holding everything through the
    // listener logs nothing for a source.
    EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause, AudioEventKind::UnPause,
                                                   AudioEventKind::Stop}));
}

TEST_F(AudioEngineTest, OneShotsPlayOverTheSourceAndEndOnTheirOwn) {
    auto music = AudioClip::Create("music", 10.0f);
    auto& source = MakeSource("Speaker", music);
    source.SetVolume(0.8f);
    source.Play();
    source.PlayOneShot(AudioClip::Create("click", 0.5f), 0.5f);
    source.PlayOneShot(AudioClip::Create("boom", 1.0f));
    EXPECT_EQ(source.clip(), music);
    // One-shots are counted apart from the source's own clip, which stays "music" and keeps
    // playing.
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    // 30 frames are 0.5 s: the whole of "click" but only half of "boom".
    Frames(30);
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    auto ends = AudioPlaybackLog::OfKind(AudioEventKind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].clip, "click");
    // The volume of a one-shot is the source's volume times its own scale, 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(ends[0].volume, 0.4f);
    EXPECT_TRUE(source.isPlaying());

    // A new clip stops the source's own clip; one-shots go on until Stop.
    source.SetClip(AudioClip::Create("other", 3.0f));
    // Still true because "boom" is sounding, while the time below belongs to the source's own clip
    // and is back at 0.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Stop();
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_FALSE(source.isPlaying());

    source.PlayOneShot({});
    EXPECT_TRUE(log->Has(LogType::Error, "PlayOneShot was called with a null AudioClip."));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioEngineTest, OnlyActiveEnabledSourcesPlayAndDeactivationStopsThem) {
    auto& source = MakeSource("Speaker", AudioClip::Create("c", 5.0f));
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log->Has(LogType::Warning, "Can not play a disabled audio source"));

    source.SetEnabled(true);
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // The one entry comes from the deactivation; the Play refused while disabled started nothing
    // that could be stopped.
    EXPECT_EQ(AudioPlaybackLog::OfKind(AudioEventKind::Stop).size(), 1u);

    // playOnAwake starts the clip each time the source becomes active.
    source.gameObject().SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // With the flag off, the same round of deactivating and activating must leave the source
    // silent.
    source.SetPlayOnAwake(false);
    source.gameObject().SetActive(false);
    source.gameObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioEngineTest, SettersKeepTheirRanges) {
    auto& source = MakeSource("Speaker");
    source.SetVolume(1.5f);
    source.SetPitch(-7);
    source.SetSpatialBlend(-1);
    // Values outside a range are moved to its nearest end: 1.5 becomes 1, -7 becomes -3 and -1
    // becomes 0.
    EXPECT_EQ(source.volume(), 1.0f);
    EXPECT_EQ(source.pitch(), -3.0f);
    EXPECT_EQ(source.spatialBlend(), 0.0f);
    source.SetVolume(NAN);
    // NaN compares false with everything and could slip through a plain clamp; the volume still
    // has to read 1.
    EXPECT_EQ(source.volume(), 1.0f);
    source.Play();  // no clip: nothing
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(AudioPlaybackLog::Entries().empty());
}

TEST_F(AudioEngineTest, InstallIsIdempotentAndAResetUninstalls) {
    AudioSources::Install();  // a second hook would advance twice per frame
    auto& source = MakeSource("Speaker", AudioClip::Create("c", 1.0f));
    source.Play();
    // A 1 s clip lasts 60 frames with one hook; advancing twice per frame would end it after 30.
    EXPECT_EQ(FramesUntilSilent(source), 60);

    ProcessState::ResetForTests();
    EXPECT_FALSE(AudioSources::Installed());
    // The reset empties the playback log along with removing the hook, so one test's entries do
    // not reach the next.
    EXPECT_TRUE(AudioPlaybackLog::Entries().empty());
    AudioSources::Install();
    EXPECT_TRUE(AudioSources::Installed());
}

TEST_F(AudioEngineTest, MixerParametersAreExposedOverridesOfTheAssetValues) {
    auto mixer = AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music");
    // -10 is the mixer's own value. SetFloat lays an override on top of it, and ClearFloat takes
    // the override away so that -10 shows again.
    mixer->ExposeParameter("Music", -10);
    EXPECT_EQ(mixer->FindGroup("Music"), music);
    EXPECT_FALSE(mixer->FindGroup("Voice"));

    float v = 99;
    EXPECT_TRUE(mixer->GetFloat("Music", v));
    EXPECT_EQ(v, -10);
    EXPECT_TRUE(mixer->SetFloat("Music", -80));
    EXPECT_TRUE(mixer->GetFloat("Music", v));
    EXPECT_EQ(v, -80);
    // NaN is refused through the return value, as an unknown parameter is.
    EXPECT_FALSE(mixer->SetFloat("Music", NAN));
    EXPECT_TRUE(mixer->ClearFloat("Music"));
    EXPECT_TRUE(mixer->GetFloat("Music", v));
    EXPECT_EQ(v, -10);

    // A marker value: a failed GetFloat must leave the caller's variable untouched, so it still
    // has to be 99 at the end.
    v = 99;
    EXPECT_FALSE(mixer->SetFloat("Voice", 0));
    EXPECT_FALSE(mixer->GetFloat("Voice", v));
    EXPECT_FALSE(mixer->ClearFloat("Voice"));
    EXPECT_EQ(v, 99);
}

TEST_F(AudioEngineTest, ThePlaybackLogNamesSourceGroupAndClip) {
    std::vector<std::string> seen;
    // The sink receives entries as they are logged, and the final comparison requires the same
    // text and order as the stored lines.
    AudioPlaybackLog::SetSink([&](const AudioEvent& e) { seen.push_back(e.ToString()); });
    auto& source = MakeSource("MusicAudioSource", AudioClip::Create("bgm_0", 0.25f));
    source.SetOutputAudioMixerGroup(AudioMixerGroup::Create("Music"));
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    // Cleared before the Stop, so the Stop line has no "loop": a line describes the source as it
    // is at the event, not as it was when playback began.
    source.SetLoop(false);
    source.PlayOneShot(AudioClip::Create("click", 1.0f), 0.5f);
    // The one-shot is still sounding, yet a single Stop line is expected, naming the source's own
    // clip.
    source.Stop();
    const std::vector<std::string> expected = {
        "Play bgm_0 on MusicAudioSource (group Music, volume 0.5, loop)",
        "PlayOneShot click on MusicAudioSource (group Music, volume 0.25)",
        "Stop bgm_0 on MusicAudioSource (group Music, volume 0.5)",
    };
    EXPECT_EQ(AudioPlaybackLog::Lines(), expected);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(AudioPlaybackLog::Entries()[0].sourceId, source.InstanceId());
}

// Clips, groups, mixers and sources read from asset files.
class AudioAssetFilesTest : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        // The process id keeps test processes that run side by side from writing to, or deleting,
        // each other's files.
        root = std::filesystem::temp_directory_path() / ("audio-assets-" + std::to_string(::getpid()));
        Write("resources/Clips/hit.json", R"({"type": "AudioClip", "fields": {"name": "hit", "length": 0.5}})");
        // Differs from hit.json in having "size" where a clip has "length"; the load is expected
        // to fail on it.
        Write("resources/Clips/bad.json", R"({"type": "AudioClip", "fields": {"name": "bad", "size": 1}})");
        Write("resources/Music.json", R"({"type": "AudioMixerGroup", "fields": {"name": "Music"}})");
        Write("resources/Mixer.json", R"({"type": "AudioMixer", "fields": {"name": "Mixer",
              "groups": [{"asset": "resources/Music"}], "exposedParameters": [{"name": "Music", "value": -6}]}})");
        // Volume 3 and pitch -5 lie outside their ranges on purpose, to show that values read from
        // a file are limited like those passed to the setters.
        Write("prefabs/Speaker.json", R"({"objects": [{"id": "s", "name": "Speaker", "components": [
              {"type": "AudioSource", "fields": {"clip": {"asset": "resources/Clips/hit"},
               "outputAudioMixerGroup": {"asset": "resources/Music"}, "loop": true, "playOnAwake": false,
               "volume": 3, "pitch": -5, "spatialBlend": 0.5, "mute": true}}]}]})");
        Resources::SetAssetsRoot(root.string());
    }
    void TearDown() override {
        AudioEngineTest::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot end the test
        // with an exception.
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = root / path;
        // An output stream does not create missing directories, so they have to exist before the
        // file is opened.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on file
        // before anything loads it.
        std::ofstream(file) << text;
    }
    std::filesystem::path root;
};

TEST_F(AudioAssetFilesTest, SourcesClipsAndMixersLoadAndShareTheirAssets) {
    auto mixer = Resources::Load<AudioMixer>("Mixer");
    ASSERT_TRUE(mixer);
    ASSERT_EQ(mixer->groups().size(), 1u);
    // Equality here means the same asset: the group the mixer refers to and the one loaded by name
    // must not be two copies.
    EXPECT_EQ(mixer->groups()[0], Resources::Load<AudioMixerGroup>("Music"));
    float v = 0;
    EXPECT_TRUE(mixer->GetFloat("Music", v));
    EXPECT_EQ(v, -6);

    auto prefab = Resources::LoadPrefab("Speaker");
    ASSERT_TRUE(prefab);
    auto* source = Instantiate(*prefab)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), Resources::Load<AudioClip>("Clips/hit"));
    EXPECT_EQ(source->clip()->length(), 0.5f);
    EXPECT_EQ(source->outputAudioMixerGroup(), mixer->groups()[0]);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->mute());
    EXPECT_FALSE(source->playOnAwake());
    // The prefab turns play-on-awake off, so creating the object starts nothing although a clip is
    // set.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->pitch(), -3.0f);
    EXPECT_EQ(source->spatialBlend(), 0.5f);
    source->Play();
    // Muting does not prevent playback; the source still counts as playing.
    EXPECT_TRUE(source->isPlaying());

    EXPECT_FALSE(Resources::Load<AudioClip>("Clips/bad"));
    // The error names the file and is logged once for the failed load.
    EXPECT_EQ(log->CountContaining(LogType::Error, "Clips/bad.json"), 1u);
}

}  // namespace
