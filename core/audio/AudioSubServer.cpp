/*
 * Passes the component's clip table to the audio service on creation; without an AudioServer
 * instance at that moment, nothing is loaded.
 */
#include "core/audio/AudioSubServer.h"

#include "core/audio/AudioServer.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::Audio {

void AudioSubServer::OnCreate() {
    if (AudioServer* server = AudioServer::Instance().get()) server->InitSO(this);
}

void AudioSubServer::DeclareFields(Engine::Serial::TableBuilder<AudioSubServer>& t) {
    t.Field("SO", &AudioSubServer::SO);
}

}  // namespace Vankit::Audio
