#pragma once
// Audio settings: mute flag and linear volumes (0..1, stored as given, no clamping).
// Stored members: LastSavedTime, IsDirty, Key, IsMute, MasterVolume, MusicVolume, SoundVolume.
#include "core/data/Data.h"

namespace Vankit::Core {

class AudioData : public Data<AudioData> {
public:
    static constexpr const char* kTypeName = "AudioData";

    // Every setter saves.
    bool IsMute() const { return isMute; }
    void SetIsMute(bool value);
    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float value);
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float value);
    float SoundVolume() const { return soundVolume; }
    void SetSoundVolume(float value);

    static void DeclareFields(Engine::Serial::TableBuilder<AudioData>& t);

private:
    bool isMute = false;
    float masterVolume = 1;
    float musicVolume = 1;
    float soundVolume = 1;
};

}  // namespace Vankit::Core
