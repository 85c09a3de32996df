#pragma once
// An audio clip: a data asset with a name and a length in seconds. Nothing is decoded or
// heard; sources only track where playback is. Resource files read
//   {"type": "AudioClip", "fields": {"name": "bgm_home", "length": 92.5}}
#include <memory>
#include <string>

#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class AudioClip {
public:
    static constexpr const char* kTypeName = "AudioClip";

    AudioClip() = default;
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

    // A clip made in code (no asset path, so scene files write it as null).
    static Asset<AudioClip> Create(std::string name, float length);

    const std::string& name() const { return name_; }
    // Seconds; a negative or non-finite length in the data counts as 0.
    float length() const;

    static void DeclareFields(Serial::TableBuilder<AudioClip>& t);

private:
    std::string name_;
    float length_ = 0;
};

}  // namespace Engine
