#pragma once
// Audio settings: mute flag and linear volumes (0..1). A setter clamps a volume into 0..1 (what
// the mixer applies) and refuses one that is not finite (an error line, nothing stored); a
// stored volume outside 0..1 or not finite reads as the default 1, with a warning.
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
    static bool CheckRead(AudioData& record, Engine::Serial::ReadContext& ctx);

private:
    // Stores `value` clamped into 0..1 and saves; false (an error line) when it is not finite.
    bool SetVolume(float& volume, float value, const char* setter);

    bool isMute = false;
    float masterVolume = 1;
    float musicVolume = 1;
    float soundVolume = 1;
};

}  // namespace Vankit::Core
