/*
 * Channel calls build one tagged line in a shared helper and hand it to an engine log call; the
 * other calls pass their text on with at most a fixed prefix. No level is filtered and no state is
 * kept between calls.
 */
#include "core/logger/VLogger.h"

namespace Vankit::Logger {

namespace {
// A call with "default", LogLevel::Error and "x" yields "[default] [Error] x"; the level prints as
// its registered enum name.
std::string Line(std::string_view channel, LogLevel level, std::string_view message) {
    return Engine::Format("[{0}] [{1}] {2}", channel, level, message);
}
}  // namespace

// Debug goes out through the engine's Info call, so only the tag tells the two apart.
void VLogger::LogDebug(std::string_view message, std::string_view channel) {
    Engine::Log::Info(Line(channel, LogLevel::Debug, message));
}

void VLogger::LogInfo(std::string_view message, std::string_view channel) {
    Engine::Log::Info(Line(channel, LogLevel::Info, message));
}

void VLogger::LogWarning(std::string_view message, std::string_view channel) {
    Engine::Log::Warning(Line(channel, LogLevel::Warning, message));
}

void VLogger::LogError(std::string_view message, std::string_view channel) {
    Engine::Log::Error(Line(channel, LogLevel::Error, message));
}

void VLogger::Log(std::string_view message) { Engine::Log::Info(message); }

void VLogger::LogColor(const Engine::Color&, std::string_view message) {
    Engine::Log::Info("Vankit: " + std::string(message));
}

void VLogger::LogColor(std::string_view, std::string_view message) {
    Engine::Log::Info("Vankit: " + std::string(message));
}

void VLogger::WritePlain(const std::string& text) { Engine::Log::Info(text); }

}  // namespace Vankit::Logger
