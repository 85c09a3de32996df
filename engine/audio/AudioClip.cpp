/*
 * Makes clips in code, declares their private fields for serialization and corrects a bad length
 * when it is read.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/serial/FieldTable.h"

namespace Engine {

Asset<AudioClip> AudioClip::Create(std::string name, float length) {
    return Asset<AudioClip>(std::make_shared<AudioClip>(std::move(name), length), "");
}

// The stored length_ is left as loaded: -2 or NaN reads as 0, 92.5 as itself.
float AudioClip::length() const { return std::isfinite(length_) && length_ > 0 ? length_ : 0.0f; }

void AudioClip::DeclareFields(Serial::TableBuilder<AudioClip>& t) {
    t.Private("name", &AudioClip::name_).Private("length", &AudioClip::length_);
}

}  // namespace Engine
