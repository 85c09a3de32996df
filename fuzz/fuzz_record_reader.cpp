// libFuzzer target: the record reader on arbitrary stored bytes, in memory (no file is written).
// Each input is decoded into every record type as the store decodes a stored form: as the text
// of a preferences entry, as a .bin file unscrambled with this device's identifier, and as the
// .bin file of a device that stored the input as its text. A record that reads must write text
// that reads back, and writes the same text again.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/AudioData.h"
#include "core/data/FileDataHandler.h"
#include "core/data/GameData.h"
#include "core/data/GameLevelData.h"
#include "core/data/SkinCharacterData.h"
#include "core/data/TimeBasedResourceGameData.h"
#include "core/data/VibrationData.h"
#include "engine/core/Log.h"
#include "fuzz/support/RecordRoundTrip.h"

using namespace Vankit::Core;

namespace {

template <class T>
void CheckRoundTrip(const std::string& text) {
    auto read = SerializeFieldContractResolver::Deserialize<T>(text);
    if (read && *read) FuzzSupport::CheckWritesBack(**read);
}

template <class T>
void ReadAs(const std::string& asText, const std::string& unscrambled) {
    CheckRoundTrip<T>(asText);
    CheckRoundTrip<T>(unscrambled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Engine::Log::SetEnabled(false), true);
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // A preferences entry and a .bin of a device that stored the input as its text read the same.
    const std::string asText = FileDataHandler::ToValidUtf8(input);
    const std::string unscrambled = FileDataHandler::StaticSimpleDecrypt(input);
    ReadAs<GameLevelData>(asText, unscrambled);
    ReadAs<GameData>(asText, unscrambled);
    ReadAs<SkinCharacterData>(asText, unscrambled);
    ReadAs<AudioData>(asText, unscrambled);
    ReadAs<VibrationData>(asText, unscrambled);
    ReadAs<TimeBasedResourceGameData>(asText, unscrambled);
    return 0;
}
