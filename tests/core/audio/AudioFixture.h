#pragma once
// Shared set-up of the audio tests: a fresh data folder (saved volumes), the audio service's
// types and the core test fixtures as the assets folder. The engine's types and frame hooks
// come from EngineTest.
#include <filesystem>
#include <string>

#include "core/audio/AudioRegistration.h"
#include "engine/core/TypeRecord.h"
#include "engine/io/DataPath.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineFixture.h"

namespace TestSupport {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        char pattern[] = "/tmp/vankit-audio-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        Engine::DataPath::SetPersistentDataPath(dir);
        Vankit::Audio::RegisterTypes(Engine::TypeRegistry::Main());
        Engine::Resources::SetAssetsRoot(CoreFixturesRoot());
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

}  // namespace TestSupport
