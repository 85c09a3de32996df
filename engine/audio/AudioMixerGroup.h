#pragma once
// A mixer group: the bus an audio source sends its output to. A data asset of its own, so scene
// files can name it: {"type": "AudioMixerGroup", "fields": {"name": "Music"}}. The mixer that owns
// it lists it among its groups (AudioMixer.h).
#include <string>

#include "engine/serial/Asset.h"
#include "engine/serial/FieldTable.h"

namespace Engine {

class AudioMixerGroup {
public:
    static constexpr const char* kTypeName = "AudioMixerGroup";

    AudioMixerGroup() = default;
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    static Asset<AudioMixerGroup> Create(std::string name);

    const std::string& name() const { return name_; }

    static void DeclareFields(Serial::TableBuilder<AudioMixerGroup>& t) { t.Private("name", &AudioMixerGroup::name_); }

private:
    std::string name_;
};

inline Asset<AudioMixerGroup> AudioMixerGroup::Create(std::string name) {
    return Asset<AudioMixerGroup>(std::make_shared<AudioMixerGroup>(std::move(name)), "");
}

}  // namespace Engine
