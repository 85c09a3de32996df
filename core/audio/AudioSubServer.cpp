#include "core/audio/AudioSubServer.h"

#include "core/audio/AudioServer.h"

namespace Vankit::Audio {

void AudioSubServer::OnCreate() {
    if (AudioServer* server = AudioServer::Instance().get()) server->InitSO(this);
}

}  // namespace Vankit::Audio
