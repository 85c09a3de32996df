#pragma once
// A clip played once at a point: a new object "One shot audio" at `position` in the active scene
// with a fully spatial AudioSource playing the clip at `volume`; the object destroys itself once
// the clip has ended. A null clip logs "PlayClipAtPoint was called with a null AudioClip." and
// makes nothing. Returns the source (null without a clip).
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"

namespace Engine {

class AudioSource;

AudioSource* PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

// Destroys its object once the object's audio source no longer plays.
class OneShotAudio : public Component {
public:
    static constexpr const char* kTypeName = "OneShotAudio";
    void Tick() override;
};

}  // namespace Engine
