/*
 * Changes the audio settings and checks them when a stored record is read. The volume setters
 * share SetVolume, which assigns the member and then saves, while CheckRead works on a record just
 * read and replaces bad volumes without saving. DeclareFields lists what the serializer sees.
 */
#include "core/data/AudioData.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Vankit::Core {

bool AudioData::SetVolume(float& volume, float value, const char* setter) {
    // Tested before the clamp: std::clamp would let NaN through and turn infinity into 1, and Save
    // would then store the result.
    if (!std::isfinite(value)) {
        Engine::Log::Error(std::string("[AudioData] ") + setter + ": the volume " + Engine::Format("{0}", value) +
                           " is not a finite number; nothing stored");
        return false;
    }
    // `volume` refers to the record's own member, so it must be assigned before Save writes the
    // whole record.
    volume = std::clamp(value, 0.0f, 1.0f);
    Save();
    return true;
}

void AudioData::SetIsMute(bool value) {
    isMute = value;
    Save();
}

void AudioData::SetMasterVolume(float value) { SetVolume(masterVolume, value, "SetMasterVolume"); }

void AudioData::SetMusicVolume(float value) { SetVolume(musicVolume, value, "SetMusicVolume"); }

void AudioData::SetSoundVolume(float value) { SetVolume(soundVolume, value, "SetSoundVolume"); }

bool AudioData::CheckRead(AudioData& record, Engine::Serial::ReadContext& ctx) {
    // A fresh record supplies the fallbacks, so they follow the member initializers in the class.
    const AudioData defaults;
    const std::tuple<float*, float, const char*> volumes[] = {
        {&record.masterVolume, defaults.masterVolume, "masterVolume"},
        {&record.musicVolume, defaults.musicVolume, "musicVolume"},
        {&record.soundVolume, defaults.soundVolume, "soundVolume"},
    };
    for (const auto& [volume, fallback, name] : volumes) {
        // A bad value is replaced here, not clamped: a stored -0.5 becomes 1, while
        // SetMusicVolume(-0.5) stores 0.
        if (std::isfinite(*volume) && *volume >= 0 && *volume <= 1) continue;
        ctx.Warn(std::string(name) + ": the volume " + Engine::Format("{0}", *volume) +
                 " is not a number from 0 to 1; read as " + Engine::Format("{0}", fallback));
        *volume = fallback;
    }
    return true;
}

void AudioData::DeclareFields(Engine::Serial::TableBuilder<AudioData>& t) {
    using A = AudioData;
    t.Base<Data<AudioData>>()
        .Private("isMute", &A::isMute)
        .Private("masterVolume", &A::masterVolume)
        .Private("musicVolume", &A::musicVolume)
        .Private("soundVolume", &A::soundVolume)
        .Property("IsMute", [](const A& d) { return d.isMute; })
        .Property("MasterVolume", [](const A& d) { return d.masterVolume; })
        .Property("MusicVolume", [](const A& d) { return d.musicVolume; })
        .Property("SoundVolume", [](const A& d) { return d.soundVolume; });
}

}  // namespace Vankit::Core
