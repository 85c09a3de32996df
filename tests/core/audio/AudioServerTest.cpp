/*
 * Exercises the audio service from the clip table to the mixer. A sub server hands the table to
 * the service, play calls look a clip up by id and variant and start it on a channel, and channels
 * take their sources from a pool that gets them back on release. Volumes run a second path:
 * setters store the value and set a mixer parameter in decibels. Most tests call Boot first,
 * because the service, its mixer front and the table only work together after the scene's first
 * frame.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/audio/AudioFixture.h"

#include "core/audio/AudioRegistration.h"
#include "core/audio/AudioSO.h"
#include "core/audio/AudioServer.h"
#include "core/audio/AudioSourcePool.h"
#include "core/audio/AudioSubServer.h"
#include "core/audio/MixerAudioManager.h"
#include "core/audio/eAudio.h"
#include "core/data/AudioData.h"
#include "engine/audio/AudioPlaybackLog.h"
#include "engine/audio/AudioSources.h"
#include "engine/io/DataPath.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::Audio;
using Engine::AudioEventKind;
using Engine::AudioPlaybackLog;
using Engine::LogType;
using Vankit::Core::AudioData;

namespace {

// Error and Info build the full line as logged on the AudioSystem channel, for exact comparison.
std::string Error(const std::string& message) { return "[AudioSystem] [Error] " + message; }
std::string Info(const std::string& message) { return "[AudioSystem] [Info] " + message; }

class AudioServerTest : public TestSupport::AudioTest {
protected:

    // A scene with the service, its mixer front and a sub server with `table`; runs its first frame.
    void Boot(const std::string& table = "audio/Table") {
        // Everything is wired inside the callback, before the first frame, because that frame
        // applies the saved volumes to the mixer. The mixer front is added before the service so
        // that the service can refer to it.
        LoadScene("Audio", [table](Engine::Scene& s) {
            auto& go = s.CreateObject("AudioServer");
            auto& mixer = go.AddComponent<MixerAudioManager>();
            mixer.masterMixer = Engine::Resources::Load<Engine::AudioMixer>("audio/Mixer");
            mixer.masterMixerGroup = Engine::Resources::Load<Engine::AudioMixerGroup>("audio/Groups/Master");
            mixer.musicMixerGroup = Engine::Resources::Load<Engine::AudioMixerGroup>("audio/Groups/Music");
            mixer.soundFXMixerGroup = Engine::Resources::Load<Engine::AudioMixerGroup>("audio/Groups/SFX");
            go.AddComponent<AudioServer>().mixerAudioManager = Engine::Ref<MixerAudioManager>(&mixer);
            s.CreateObject("Sub").AddComponent<AudioSubServer>().SO = Engine::Resources::Load<AudioSO>(table);
        });
        Frames(1);
    }
    // Dereferences the instance, so it may be used only once a scene with the service is loaded.
    AudioServer& server() { return *AudioServer::Instance(); }
    // Goes through the service's reference and therefore cannot be used after a test has emptied
    // that reference.
    MixerAudioManager& mixer() { return *server().mixerAudioManager; }
    float Db(const char* parameter) {
        // NAN equals nothing, so a parameter the mixer does not have fails the comparison instead
        // of passing as 0 dB.
        float v = NAN;
        mixer().masterMixer->GetFloat(parameter, v);
        return v;
    }
    static std::string ClipOf(const Engine::AudioSource* source) {
        return source && source->clip() ? source->clip()->name() : "";
    }

};

TEST_F(AudioServerTest, PlayMusicPlaysTheAskedVariantOnTheMusicChannel) {
    Boot();
    // Reading the arguments in order: id, variant (-1 picks one at random), loop, volume and
    // pitch; the last flag asks for a channel keyed by the id instead of the shared one.
    auto* source = server().PlayMusic("BGM", 0, true, 1, 1, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ClipOf(source), "bgm_a");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->gameObject().name(), "MusicAudioSource");
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Music");
    EXPECT_EQ(source->transform().parent(), &server().transform());
    // The shared music channel is registered under the key "Music", which the fade, pause and
    // release calls use as well.
    EXPECT_EQ(server().GetAudioSource("Music"), source);

    // Half a second of playback, so that a time of 0 below can only come from a restart.
    Frames(30);
    EXPECT_EQ(server().PlayMusic("BGM", 0, true, 1, 1, true, false), source);
    EXPECT_EQ(source->time(), 0.0f);  // restarted from its beginning
    EXPECT_EQ(ClipOf(server().PlayMusic("BGM", 1, true, 1, 1, true, false)), "bgm_b");

    std::set<std::string> picked;
    // With two equally likely variants, 20 draws miss one of them with a chance of 2 in 2^20,
    // about one in 524,288.
    for (int i = 0; i < 20; ++i) picked.insert(ClipOf(server().PlayMusic("BGM", -1, true, 1, 1, true, false)));
    EXPECT_EQ(picked, (std::set<std::string>{"bgm_a", "bgm_b"}));

    // The random loop may have ended on either variant; this fixes bgm_b as the track that must
    // survive the refused call.
    server().PlayMusic("BGM", 1, true, 1, 1, true, false);
    // The count is taken before the bad call, so an unchanged size shows that nothing was started.
    const auto entries = AudioPlaybackLog::Entries().size();
    EXPECT_EQ(server().PlayMusic("BGM", 2, true, 1, 1, true, false), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, Error("[Vankit] Index 2 is out of range for music BGM")));
    EXPECT_EQ(AudioPlaybackLog::Entries().size(), entries);
    EXPECT_EQ(ClipOf(source), "bgm_b");  // the earlier track keeps playing
    EXPECT_TRUE(source->isPlaying());
}

// Each case fails at a different step of the lookup and must return null with exactly one error. A
// random pick (-1) from a row without variants reports index 0, the same as an explicit 0.
TEST_F(AudioServerTest, BadRowsAndUnknownIdsAreRefusedWithTheirError) {
    Boot();
    // A real source for the case that passes its own, so that the unknown id is the only thing
    // wrong there.
    auto* own = server().GetAudioSource();
    struct Case {
        const char* what;
        std::function<Engine::AudioSource*()> call;
        std::string error;
    };
    AudioServer& s = server();
    const std::vector<Case> cases = {
        {"no variants", [&] { return s.PlayMusic("Zero", 0, true, 1, 1, true, false); },
         "[Vankit] Index 0 is out of range for music Zero"},
        {"no variants, random", [&] { return s.PlayMusic("Zero", -1, true, 1, 1, true, false); },
         "[Vankit] Index 0 is out of range for music Zero"},
        {"no variants, sound", [&] { return s.Shot("Zero", -1, false, 1, 1, false, false); },
         "[Vankit] Index 0 is out of range for sound Zero"},
        {"unknown id", [&] { return s.PlayMusic("Nope", 0, true, 1, 1, true, false); },
         "[Vankit] AudioClip Nope not found"},
        {"unknown id, own channel", [&] { return s.Shot("Nope", -1, false, 1, 1, false, true); },
         "[Vankit] AudioClip Nope not found"},
        {"unknown id, given source", [&] { return s.PlayMusicByAudioSource(own, "Nope", 0, true, 1, 1, true); },
         "[Vankit] AudioClip Nope not found"},
        {"no clips", [&] { return s.Shot("Empty", 0, false, 1, 1, false, false); },
         "[Vankit] AudioClip Empty clips is empty"},
        {"empty clip slot", [&] { return s.Shot("NullSlot", -1, false, 1, 1, false, false); },
         "[Vankit] AudioClip NullSlot index 0 is null"},
        {"fewer clips than MaxClipIndex", [&] { return s.Shot("Short", 2, false, 1, 1, false, false); },
         "[Vankit] AudioClip Short index 2 not found"},
        {"no source", [&] { return s.ShotByAudioSource(nullptr, "sfx_click", -1, false, 1, 1, false); },
         "[Vankit] AudioSource sfx_click is null"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since the counts below would otherwise include the errors of the
        // cases before.
        log->Clear();
        EXPECT_EQ(c.call(), nullptr) << c.what;
        EXPECT_EQ(log->Count(LogType::Error, Error(c.error)), 1u) << c.what;
        EXPECT_EQ(log->CountOfType(LogType::Error), 1u) << c.what;
    }
    EXPECT_TRUE(AudioPlaybackLog::Entries().empty());
    // One case asked for its own channel with this id; the clip lookup failed first, so no channel
    // was registered.
    EXPECT_EQ(s.GetAudioSource("Nope"), nullptr);  // an unknown id makes no channel
}

TEST_F(AudioServerTest, SoundsShareTheSfxChannelUnlessTheyAskForTheirOwn) {
    Boot();
    auto* sfx = server().Shot("sfx_click", -1, false, 1, 1, false, false);
    ASSERT_NE(sfx, nullptr);
    // Volume and pitch belong to the shared source, so the second sound's 0.5 and 1.5 are what the
    // source holds afterwards.
    EXPECT_EQ(server().Shot("sfx_boom", -1, false, 0.5f, 1.5f, false, false), sfx);
    EXPECT_EQ(sfx->gameObject().name(), "SFXAudioSource");
    EXPECT_EQ(sfx->outputAudioMixerGroup()->name(), "SFX");
    EXPECT_EQ(sfx->oneShotsPlaying(), 2);
    // One-shots play over the source and leave its clip unset.
    EXPECT_FALSE(sfx->clip());
    EXPECT_EQ(sfx->volume(), 0.5f);
    EXPECT_EQ(sfx->pitch(), 1.5f);

    // A looping sound becomes the source's clip.
    EXPECT_EQ(server().Shot("sfx_loop", -1, true, 1, 1, false, false), sfx);
    EXPECT_EQ(ClipOf(sfx), "sfx_loop");
    // After one second both one-shots have ended, while the looping clip is still running.
    Frames(60);
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_EQ(sfx->oneShotsPlaying(), 0);

    // A channel of its own is keyed by the id and keeps the name and group of its first use.
    auto* own = server().Shot("sfx_boom", -1, false, 1, 1, false, true);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, sfx);
    EXPECT_EQ(own->gameObject().name(), "sfx_boomAudioSource");
    EXPECT_EQ(server().GetAudioSource("sfx_boom"), own);
    // The own-channel flag finds the channel by id, even though this is a music call and the
    // channel was made by a sound.
    EXPECT_EQ(server().PlayMusic("sfx_boom", 0, false, 1, 1, true, true), own);
    EXPECT_EQ(own->outputAudioMixerGroup()->name(), "SFX");
    // The shared SFX channel and the sfx_boom one; the music call did not add a third.
    EXPECT_EQ(server().UsedAudioSource().size(), 2u);
}

// A second fade takes over from the volume the first one had reached, and the first neither
// completes nor logs completion.
TEST_F(AudioServerTest, AChannelFadeStopsAnEarlierOneWhereItStands) {
    Boot();
    auto* music = server().PlayMusic("BGM", 0, true, 1, 1, true, false);
    server().Fade("Music", 0, 1);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AudioSource Music fade started from 1 to 0 over 1s")));
    // 31 of 60 frames bring the volume from 1 down to about 0.5.
    Frames(31);
    EXPECT_NEAR(music->volume(), 0.5f, 0.02f);
    int done = 0;
    server().Fade("Music", 1.5f, 1, [&] { ++done; });  // the target is clamped to 1
    EXPECT_EQ(log->CountContaining(LogType::Log, "fade completed"), 0u);
    // Halfway from 0.5 to the clamped target 1 is 0.75; with an unclamped 1.5 it would be about 1.
    Frames(30);
    EXPECT_NEAR(music->volume(), 0.75f, 0.02f);
    // 61 frames in total, one more than the fade needs.
    Frames(31);
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AudioSource Music fade completed. Final volume: 1")));
    // Only the second fade reports completion, although the first one's full second has passed as
    // well.
    EXPECT_EQ(log->CountContaining(LogType::Log, "fade completed"), 1u);
}

TEST_F(AudioServerTest, FadingAChannelThatIsMissingOrGoneDoesNothing) {
    Boot();
    int done = 0;
    // The channel was never made, which is only an information line; a channel whose source has
    // died is an error further down.
    server().Fade("Music", 0, 1, [&] { ++done; });
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AudioSource Music not found")));
    auto* music = server().PlayMusic("BGM", 0, true, 1, 1, true, false);
    // The id is read before the destruction, because afterwards there is no live source to ask,
    // and a new one could have the same address.
    const auto lost = music->InstanceId();
    Engine::Destroy(music->gameObject());
    // The key is still registered here but its source is dead, hence "is null" and not "not
    // found".
    server().Fade("Music", 0, 1, [&] { ++done; });
    EXPECT_TRUE(log->Has(LogType::Error, Error("[Vankit] AudioSource Music is null")));
    // 90 frames is longer than the one-second fades, so a callback would have run by now had
    // either fade started.
    Frames(90);
    EXPECT_EQ(done, 0);
    // A play step after the loss makes the channel anew.
    auto* again = server().PlayMusic("BGM", 0, true, 1, 1, true, false);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->InstanceId(), lost);
}

TEST_F(AudioServerTest, VolumeSettersStoreTheValueAndSetTheGroupInDecibels) {
    Boot();
    struct Case {
        float value;
        float decibel;
    };
    for (const Case& c : {Case{0, -80}, Case{-1, -80}, Case{0.5f, -6.0206f}, Case{1, 0}, Case{1.5f, 0}}) {
        server().SetMusic(c.value);
        server().SetSFX(c.value);
        server().SetMasterVolume(c.value);
        EXPECT_NEAR(Db("Music"), c.decibel, 1e-3f) << c.value;
        EXPECT_NEAR(Db("SFX"), c.decibel, 1e-3f) << c.value;
        EXPECT_NEAR(Db("Master"), c.decibel, 1e-3f) << c.value;
        auto stored = AudioData::LoadData("main");  // what the store holds now: clamped into 0..1
        // The expected value is clamped the same way, as the store keeps the limited value and not
        // the one passed in.
        const float kept = std::clamp(c.value, 0.0f, 1.0f);
        EXPECT_EQ(stored->MusicVolume(), kept);
        EXPECT_EQ(stored->SoundVolume(), kept);
        EXPECT_EQ(stored->MasterVolume(), kept);
    }
}

TEST_F(AudioServerTest, TheFirstFrameAppliesTheSavedVolumes) {
    // Saved before Boot on purpose: the service reads these volumes during its first frame.
    AudioData::Instance().SetMusicVolume(0.5f);
    AudioData::Instance().SetSoundVolume(0);
    Boot();
    EXPECT_NEAR(Db("Music"), -6.0206f, 1e-3f);
    EXPECT_NEAR(Db("SFX"), -80, 1e-3f);
    // The master volume was not set here, and it comes out at 0 dB, which is full volume.
    EXPECT_NEAR(Db("Master"), 0, 1e-3f);
    // Applying the saved value to the mixer must not write a different one back.
    EXPECT_EQ(AudioData::LoadData("main")->MusicVolume(), 0.5f);
}

// The bool of this Fade overload chooses the group: true for music, false for sound effects. With
// a saved volume of 0 the call is ignored, callback included, so a muted group cannot be faded in.
TEST_F(AudioServerTest, TheMixerFadeRunsOnlyWhileTheSavedVolumeIsAboveZero) {
    Boot();
    server().SetMusic(0);
    int done = 0;
    server().Fade(1, 1, true, [&] { ++done; });
    // Half a second more than the requested fade, to show that it never started.
    Frames(90);
    EXPECT_EQ(Db("Music"), -80);
    EXPECT_EQ(done, 0);

    server().SetSFX(0.5f);
    server().Fade(0, 1, false, [&] { ++done; });
    Frames(30);
    // Midway between -6.0206 and -80 is -43.01 dB.
    EXPECT_NEAR(Db("SFX"), (-6.0206f - 80) / 2, 0.01f);  // linear in decibels
    // Frame 59 of 60: the callback must not come early, and the next frame has to bring it.
    Frames(29);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_NEAR(Db("SFX"), -80, 1e-4f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(AudioData::Instance().SoundVolume(), 0.5f);  // a fade is not a setting
}

TEST_F(AudioServerTest, TheMasterFadeReachesItsTargetInItsDuration) {
    Boot();
    // A saved master volume of 0 does not block this fade, unlike the group fades above.
    server().SetMasterVolume(0);
    int done = 0;
    mixer().FadeMasterVolume(0.5f, 2, [&] { ++done; });
    // Starting the fade moves nothing by itself; the level changes only as frames run.
    EXPECT_EQ(Db("Master"), -80);
    Frames(60);
    // Halfway is -43.01 dB. The fade covers 73.98 dB in 120 frames, about 0.62 dB per frame, so a
    // tolerance of 1 allows for one frame more or less.
    EXPECT_NEAR(Db("Master"), (-80 - 6.0206f) / 2, 1.0f);
    // 119 frames so far, one short of two seconds; the two frames below pass the end.
    Frames(59);
    EXPECT_EQ(done, 0);
    Frames(2);
    EXPECT_NEAR(Db("Master"), -6.0206f, 1e-3f);
    EXPECT_EQ(done, 1);
}

// Remapping is linear from -80..0 dB to 0..1, so -40 gives 0.5. It does not undo the setter's
// logarithm: a volume set to 0.5 sits at -6.02 dB and would read back as about 0.92.
TEST_F(AudioServerTest, GroupVolumesReadBackRemappedAndLogged) {
    Boot();
    server().SetMusic(0);
    server().SetSFX(1);
    // Leaves only the lines written by the two getters, each logging its raw decibel value; Remap
    // itself logs nothing.
    log->Clear();
    EXPECT_EQ(mixer().GetMusicVolumn(), 0.0f);
    EXPECT_EQ(mixer().GetSoundFXVolumn(), 1.0f);
    EXPECT_EQ(MixerAudioManager::Remap(-40), 0.5f);
    const auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "-80");
    EXPECT_EQ(lines[1].text, "0");
}

TEST_F(AudioServerTest, AMissingMixerOrGroupIsNamedAndChangesNothing) {
    Boot();
    mixer().musicMixerGroup = {};
    server().SetMusic(0.5f);
    EXPECT_TRUE(log->Has(LogType::Error, Error("[Vankit] AudioMixerGroup not found")));
    // The setting is stored even though no mixer group could take it.
    EXPECT_EQ(AudioData::Instance().MusicVolume(), 0.5f);
    // The group's name doubles as the name of the mixer parameter, so a group called Voices asks
    // for a parameter this mixer does not expose.
    mixer().soundFXMixerGroup = Engine::AudioMixerGroup::Create("Voices");
    server().SetSFX(0.5f);
    EXPECT_TRUE(log->Has(LogType::Error, Error("[Vankit] AudioMixer parameter Voices is not exposed")));
    // Kept aside because mixer() reads through the reference that is emptied next.
    auto mixerAsset = mixer().masterMixer;
    server().mixerAudioManager = {};
    server().SetMasterVolume(0.5f);
    server().Fade(0, 1, true);
    // One error from the master setter and one from the fade.
    EXPECT_EQ(log->Count(LogType::Error, Error("[Vankit] MixerAudioManager not found")), 2u);
    float master = NAN;
    ASSERT_TRUE(mixerAsset->GetFloat("Master", master));
    // Still 0 dB; had the call reached the mixer, 0.5 would have put it at -6.02.
    EXPECT_EQ(master, 0);
}

TEST_F(AudioServerTest, TheClipTableKeepsFirstRowsAndAMissingTableKeepsTheOldOne) {
    Boot();
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AudioServer InitSO")));
    EXPECT_EQ(server().Tracks().size(), 8u);
    EXPECT_EQ(server().Tracks().at("BGM").Clips.size(), 2u);  // the duplicated key kept its first row
    EXPECT_EQ(server().SO(), Engine::Resources::Load<AudioSO>("audio/Table"));

    // A null sub server is reported, and the eight rows loaded before stay in use.
    server().InitSO(nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, Error("[Vankit] AudioSO not found")));
    EXPECT_EQ(server().Tracks().size(), 8u);

    // A sub server without a table changes nothing either; a table file with a missing clip file
    // or a null row loads as none, with the load error.
    log->Clear();
    // The component starts up inside AddComponent, before a table can be assigned, so the error is
    // there as soon as the call returns.
    auto& broken = Engine::GameObject::Create("Broken").AddComponent<AudioSubServer>();
    EXPECT_EQ(log->Count(LogType::Error, Error("[Vankit] AudioSO not found")), 1u);
    for (const char* table : {"audio/BrokenTable", "audio/NullRowTable"}) {
        log->Clear();
        broken.SO = Engine::Resources::Load<AudioSO>(table);
        EXPECT_FALSE(broken.SO) << table;
        // The load error names the table file, which tells a broken file from a table that was
        // never assigned.
        EXPECT_EQ(log->CountContaining(LogType::Error, std::string(table) + ".json"), 1u) << table;
        // Handing over the sub server again, now with a failed load, must behave like having no
        // table.
        server().InitSO(&broken);
        EXPECT_EQ(log->Count(LogType::Error, Error("[Vankit] AudioSO not found")), 1u) << table;
    }
    // The first table still answers after all the failed replacements.
    EXPECT_EQ(ClipOf(server().PlayMusic("BGM", 1, true, 1, 1, true, false)), "bgm_b");

    // Each new sub server replaces the table.
    Engine::GameObject& other = Engine::World::Main().CreateObjectDeferred("Other");
    // Creation is deferred so that the table is in place before the component starts;
    // RunCreationBatch below then starts it and hands the table over.
    other.AddComponent<AudioSubServer>().SO = Engine::Resources::Load<AudioSO>("audio/OtherTable");
    Engine::World::Main().RunCreationBatch({&other});
    // The new table replaces the old one and is not merged into it: one row is left, and BGM now
    // has a single clip, so variant 1 is refused.
    EXPECT_EQ(server().Tracks().size(), 1u);
    EXPECT_EQ(ClipOf(server().PlayMusic("BGM", 0, true, 1, 1, true, false)), "boom");
    EXPECT_EQ(server().PlayMusic("BGM", 1, true, 1, 1, true, false), nullptr);
}

TEST_F(AudioServerTest, ChannelsPauseResumeStopAndGoBackToThePool) {
    Boot();
    // No channel exists yet, so these four calls have nothing to act on and must simply return.
    server().Pause("Music");
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AudioSource Music not found")));
    server().Stop("Music");
    server().Resume("Music");
    server().ReleaseAudioSource("Music");

    auto* music = server().PlayMusic("BGM", 0, true, 1, 1, true, false);
    server().Pause("Music");
    EXPECT_FALSE(music->isPlaying());
    server().Resume("Music");
    EXPECT_TRUE(music->isPlaying());
    server().Stop("Music");
    EXPECT_FALSE(music->isPlaying());

    // Release by key drops the channel and gives its source back: switched off, without a clip,
    // and still a child of the service.
    server().ReleaseAudioSource("Music");
    EXPECT_TRUE(server().UsedAudioSource().empty());
    EXPECT_FALSE(music->gameObject().activeSelf());
    EXPECT_FALSE(music->clip());
    EXPECT_EQ(music->transform().parent(), &server().transform());
    EXPECT_EQ(server().SourcePool().CountInactive(), 1);

    // Taken again, the idle source comes back enabled; a second give-back is refused.
    EXPECT_EQ(server().GetAudioSource(), music);
    // Release switched the object off, so taking it from the pool has to switch it on again.
    EXPECT_TRUE(music->isActiveAndEnabled());
    EXPECT_TRUE(server().ReleaseAudioSource(music));
    log->Clear();
    // Accepting the same source twice would put it into the idle list twice, and two later callers
    // would share it.
    EXPECT_FALSE(server().ReleaseAudioSource(music));
    EXPECT_TRUE(log->Has(LogType::Error,
                         Error("[Vankit] Trying to release an object that has already been released to the pool.")));
    // Both counts stay at 1 after the refused release, so the pool's bookkeeping is unchanged.
    EXPECT_EQ(server().SourcePool().CountAll(), 1);
    EXPECT_EQ(server().SourcePool().CountInactive(), 1);
}

// Builds a pool directly from four callbacks: make, on take, on give-back and destroy. The last
// argument, 1, limits how many idle sources are kept.
TEST_F(AudioServerTest, FullPoolsDestroyAndDeadIdleSourcesAreSkipped) {
    LoadScene("S", [](Engine::Scene&) {});
    int made = 0, destroyed = 0;
    AudioSourcePool pool(
        [&] {
            ++made;
            return &Engine::GameObject::Create("AudioSource").AddComponent<Engine::AudioSource>();
        },
        [](Engine::AudioSource& s) { s.gameObject().SetActive(true); },
        [](Engine::AudioSource& s) { s.gameObject().SetActive(false); },
        [&](Engine::AudioSource& s) {
            ++destroyed;
            Engine::Destroy(s.gameObject());
        },
        true, 10, 1);
    auto* a = pool.Get();
    auto* b = pool.Get();
    EXPECT_TRUE(pool.Release(a));
    // Release still returns true here: the source was accepted, then destroyed because the idle
    // place was taken.
    EXPECT_TRUE(pool.Release(b));  // one idle already: destroyed
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(b->alive());
    // A destroyed source leaves the total as well: two were made, one remains.
    EXPECT_EQ(pool.CountAll(), 1);

    Engine::Destroy(a->gameObject());  // an idle source destroyed elsewhere
    // The only idle entry is dead, so Get drops it and makes a third source instead of handing it
    // out.
    auto* c = pool.Get();
    EXPECT_NE(c, a);
    EXPECT_EQ(made, 3);
    // Only the new source counts; the dead one was taken off the total when it was skipped.
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);

    EXPECT_FALSE(pool.Release(nullptr));
    // The null release is the one error of the whole test, so skipping a dead source logs nothing.
    EXPECT_EQ(log->CountOfType(LogType::Error), 1u);
}

TEST_F(AudioServerTest, TheSubServerMayComeBeforeTheServiceInItsScene) {
    LoadScene("Audio", [](Engine::Scene& s) {
        // The sub server comes first in the scene on purpose; handing over its table must find the
        // service declared after it, not create another.
        s.CreateObject("Sub").AddComponent<AudioSubServer>().SO = Engine::Resources::Load<AudioSO>("audio/Table");
        auto& go = s.CreateObject("AudioServer");
        auto& mixer = go.AddComponent<MixerAudioManager>();
        go.AddComponent<AudioServer>().mixerAudioManager = Engine::Ref<MixerAudioManager>(&mixer);
    });
    Frames(1);
    // Exactly one service, and by its name and mixer reference it is the one from the scene.
    EXPECT_EQ(Engine::World::Main().FindAllOfType<AudioServer>().size(), 1u);
    EXPECT_EQ(server().gameObject().name(), "AudioServer");
    EXPECT_EQ(server().Tracks().size(), 8u);
    EXPECT_TRUE(server().mixerAudioManager.alive());
}

// The game's own table and prefabs under assets/.
TEST_F(AudioServerTest, TheGameTableCoversEveryAssetId) {
    // The fixture pointed the assets folder at the test fixtures; it has to be switched before the
    // prefabs are loaded.
    Engine::Resources::SetAssetsRoot(TestSupport::AppAssetsRoot());
    LoadScene("Game", [](Engine::Scene&) {});
    ASSERT_NE(Engine::Instantiate(Engine::Resources::LoadPrefab("Audio/AudioServer")), nullptr);
    ASSERT_NE(Engine::Instantiate(Engine::Resources::LoadPrefab("Audio/AudioSubServer")), nullptr);
    Frames(1);
    // 18 rows for the ids 0 to 17; as each id's key is looked up below, a missing or misspelled
    // row shows up by name.
    ASSERT_EQ(server().Tracks().size(), 18u);
    for (int id = 0; id <= 17; ++id) {
        const std::string key = AudioId(static_cast<eAudio>(id));
        ASSERT_EQ(server().Tracks().count(key), 1u) << key;
        const AudioSOEntry& row = server().Tracks().at(key);
        // MaxClipIndex holds the number of clips, not the last valid index: a row with two clips
        // has 2.
        EXPECT_EQ(row.MaxClipIndex, static_cast<int>(row.Clips.size())) << key;
        for (const auto& clip : row.Clips) EXPECT_TRUE(clip && clip->length() > 0) << key;
        // Plays each row once with a random variant, which takes the whole path from the id to a
        // source.
        EXPECT_NE(server().Shot(key, -1, false, 1, 1, false, false), nullptr) << key;
    }
    auto* music = server().PlayMusic(AudioId(eAudio::BGM), 1, true, 1, 1, true, false);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(ClipOf(music), "bgm_1");
    EXPECT_EQ(music->outputAudioMixerGroup()->name(), "Music");
    // Covers the whole test, so a load error in a prefab or the table fails it too.
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

}  // namespace
