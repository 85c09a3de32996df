#pragma once
// Carries a scene's clip table and hands it to the audio service when it is created
// (AudioServer::InitSO), replacing the table loaded before.
#include "core/audio/AudioSO.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Audio {

class AudioSubServer : public Engine::Component {
public:
    static constexpr const char* kTypeName = "AudioSubServer";

    Engine::Asset<AudioSO> SO;

    void OnCreate() override;

    static void DeclareFields(Engine::Serial::TableBuilder<AudioSubServer>& t);
};

}  // namespace Vankit::Audio
