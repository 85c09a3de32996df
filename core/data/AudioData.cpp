#include "core/data/AudioData.h"

namespace Vankit::Core {

void AudioData::SetIsMute(bool value) {
    isMute = value;
    Save();
}

void AudioData::SetMasterVolume(float value) {
    masterVolume = value;
    Save();
}

void AudioData::SetMusicVolume(float value) {
    musicVolume = value;
    Save();
}

void AudioData::SetSoundVolume(float value) {
    soundVolume = value;
    Save();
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
