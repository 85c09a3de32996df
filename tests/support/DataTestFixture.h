#pragma once
// Save-store tests: a fresh temporary data folder per test, helpers to read and write stored
// records the way a device does, and a restart of the app on the same folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/data/DataMonitorInfo.h"
#include "core/data/FileDataHandler.h"
#include "engine/device/DeviceProfile.h"
#include "tests/support/EngineFixture.h"

namespace DataTests {

class DataStoreTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vankit-data-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        std::error_code ec;
        dir = std::filesystem::canonical(made, ec).string();
        ASSERT_FALSE(ec) << ec.message();
        dataFolder = dir;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A new start of the app on the same data folder and device (the default profile with this
    // device's identifier), booted as SetUp boots.
    void Restart() {
        Engine::DeviceProfile device;
        device.uniqueIdentifier = Engine::Device::Profile().uniqueIdentifier;
        Reboot(device);
    }

    static std::string Xor(std::string bytes, const std::string& id) {
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ id[i % id.size()]);
        return bytes;
    }
    static std::string Id() { return Engine::Device::Profile().uniqueIdentifier; }

    std::string RecordPath(const std::string& key, const std::string& profile = "main") const {
        return dir + "/" + profile + "/" + key;
    }
    std::string BinPath(const std::string& key, const std::string& profile = "main") const {
        return RecordPath(key, profile) + ".bin";
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The stored text of a record file, unscrambled with this device's identifier.
    std::string StoredText(const std::string& key) const { return Xor(ReadBytes(BinPath(key)), Id()); }
    // Stores `text` as this device would (or as the device with `id`).
    void StoreText(const std::string& key, const std::string& text, const std::string& id = Id()) const {
        WriteBytes(BinPath(key), Xor(text, id));
    }
    // Every file under the data folder with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file()) files[e.path().string()] = ReadBytes(e.path().string());
        return files;
    }

    std::string dir;
};

// The store in File mode with debug on, so that each save of a record is counted.
class DebugFileStoreTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        Vankit::Core::FileDataHandler::Instance().Setup("main", dir, true, Vankit::Core::DataSaveType::File);
    }
    // How many times the record under `key` has been saved.
    static int Saves(const std::string& key) {
        const auto& stats = Vankit::Core::DataMonitorInfo::Instance().StatsMap;
        auto it = stats.find(key);
        return it == stats.end() ? 0 : it->second.SaveCount;
    }
};

// Ticks of the fixture clock's start, 2026-01-01 09:00:00 local (offset 0).
inline constexpr long long kStartTicks = 639028548000000000LL;

}  // namespace DataTests
