// libFuzzer target: the save store's file path on arbitrary stored bytes (writes 18 files per
// input, so it runs briefly; fuzz_record_reader covers the reader in memory).
// Each input is read into every record type three ways through the store: as the .bin file itself
// (unscrambled with the device identifier), as the .bin file of a device that stored the input as
// its text, and as a preferences entry. A record that reads must write and read back to the same
// text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/data/AudioData.h"
#include "core/data/FileDataHandler.h"
#include "core/data/GameData.h"
#include "core/data/GameLevelData.h"
#include "core/data/SkinCharacterData.h"
#include "core/data/TimeBasedResourceGameData.h"
#include "core/data/VibrationData.h"
#include "engine/core/TypeName.h"
#include "engine/io/DataPath.h"
#include "engine/io/Preferences.h"
#include "engine/core/Log.h"
#include "fuzz/support/RecordRoundTrip.h"

using namespace Vankit::Core;

namespace {

std::string g_dir;

void Init() {
    // A memory-backed folder when there is one: every input writes files.
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/vankit-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    g_dir = pattern;
    Engine::DataPath::SetPersistentDataPath(g_dir);
    Engine::Log::SetEnabled(false);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <class T>
void CheckRoundTrip(const std::shared_ptr<T>& record) {
    if (record) FuzzSupport::CheckWritesBack(*record);
}

template <class T>
void ReadAs(std::string_view input) {
    auto& store = FileDataHandler::Instance();
    const std::string key = Engine::TypeName<T>();
    const std::string path = store.RecordPath(key, "main");

    store.Setup("main", g_dir, false, DataSaveType::File);
    WriteFile(path + ".bin", std::string(input));
    CheckRoundTrip(store.Load<T>(key, "main"));

    std::string scrambled(input);
    (void)FileDataHandler::StaticSimpleEncrypt(scrambled);
    WriteFile(path + ".bin", scrambled);
    CheckRoundTrip(store.Load<T>(key, "main"));

    store.Setup("main", g_dir, false, DataSaveType::Preferences);
    Engine::Preferences::SetString(path, std::string(input));
    CheckRoundTrip(store.Load<T>(key, "main"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Init(), true);
    (void)ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ReadAs<GameLevelData>(input);
    ReadAs<GameData>(input);
    ReadAs<SkinCharacterData>(input);
    ReadAs<AudioData>(input);
    ReadAs<VibrationData>(input);
    ReadAs<TimeBasedResourceGameData>(input);
    return 0;
}
