#pragma once
// Device facts for analytics and ads: the advertising id and the app-set id (through the Android
// bridge), and the maker's test-device list (from a web spreadsheet).
#include <functional>
#include <string>
#include <vector>

#include "engine/serial/Fwd.h"
#include "engine/task/Task.h"

namespace Vankit::Core {

// The parse target of the spreadsheet reply.
struct SpreadSheetData {
    std::vector<std::vector<std::string>> values;
    static void DeclareFields(Engine::Serial::TableBuilder<SpreadSheetData>& t);
};

// Where the test-device list is read. None of these has a default: the address and document id
// are deployment settings, the API key comes only from the environment (VANKIT_SHEETS_API_KEY).
struct TestDeviceSheetSettings {
    std::string serviceAddress;  // e.g. "https://sheets.example" (no trailing slash)
    std::string documentId;
    std::string apiKey;
    static TestDeviceSheetSettings& Current();
    // Reads the key from the environment into Current().apiKey.
    static void LoadKeyFromEnvironment();
};

class OrvikUtils {
public:
    // Synchronous; "" (with the error line) when any platform call fails.
    static std::string GetAdvertisingId();
    // Asynchronous: the callback gets the id (or "" when the set-up fails) at most once, on the
    // main thread; when the platform's task fails it is never called.
    static void GetAppSetId(std::function<void(std::string)> callback);
    // Always completes with an array (empty, with one logged error, on any failure). Nothing is cached.
    static Engine::Task<std::vector<std::string>> GetTestDevices();
};

}  // namespace Vankit::Core
