/*
 * Builds a temporary object around an AudioSource and removes it when playback is over.
 * PlayClipAtPoint starts the clip, then adds OneShotAudio, whose Tick polls the source.
 */
#include "engine/audio/ClipAtPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

AudioSource* PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume) {
    if (!clip) {
        Log::Error("PlayClipAtPoint was called with a null AudioClip.");
        return nullptr;
    }
    GameObject& o = World::Main().CreateObject("One shot audio");
    o.transform().SetPosition(position);
    auto& source = o.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.SetSpatialBlend(1.0f);
    source.SetVolume(volume);
    source.Play();
    // Added after Play, so Tick finds the source already started.
    o.AddComponent<OneShotAudio>();
    return &source;
}

void OneShotAudio::Tick() {
    const AudioSource* source = GetComponent<AudioSource>();
    // isPlaying is also false during a pause, so pausing the source ends the object too.
    if (!source || !source->isPlaying()) Destroy(gameObject());
}

}  // namespace Engine
