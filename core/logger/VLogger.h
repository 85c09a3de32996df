#pragma once
// The SDK's static logger. Channel calls write "[channel] [Level] message" to the engine log;
// the value calls join their values with one blank and write them plain, with no prefix.
//
// Overloads: a call with exactly two texts, LogInfo("message", "channel"), is the channel form.
// Any other argument list is the value form: LogInfo(a), LogInfo(1, 2), LogInfo(a, b, c).
// To log exactly two texts as values, put the Params tag first: LogInfo(Params, "a", "b").
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"

namespace Vankit::Logger {

enum class LogLevel { None = 0, Debug = 1, Info = 2, Warning = 3, Error = 4 };

// Marks the arguments that follow as values, never as (message, channel).
struct ParamsTag {};
inline constexpr ParamsTag Params{};

namespace detail {
template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view>;
template <class... Ts>
concept ChannelPair = sizeof...(Ts) == 2 && (Text<Ts> && ...);
template <class... Ts>
concept NoTag = (!std::is_same_v<std::remove_cvref_t<Ts>, ParamsTag> && ...);
template <class... Ts>
concept ValueList = NoTag<Ts...> && !ChannelPair<Ts...>;
template <class... Ts>
concept SingleText = sizeof...(Ts) == 1 && (Text<Ts> && ...);
template <class... Ts>
concept ColorValues = NoTag<Ts...> && !SingleText<Ts...>;

// Values joined with one blank, each as its "{0}" text.
template <class... Ts>
std::string Join(const Ts&... values) {
    std::string out;
    bool first = true;
    ((out += (first ? "" : " "), out += Engine::ToText(Engine::FormatValue(values)), first = false), ...);
    return out;
}
}  // namespace detail

class VLogger {
public:
    // Per-channel levels; made empty and never read, so every level is written.
    static inline std::unordered_map<std::string, LogLevel> channelSettings;

    static void LogDebug(std::string_view message, std::string_view channel);
    static void LogInfo(std::string_view message, std::string_view channel);
    static void LogWarning(std::string_view message, std::string_view channel);
    static void LogError(std::string_view message, std::string_view channel);
    // The message unchanged, plain.
    static void Log(std::string_view message);

    // Value forms: joined values at plain severity, whatever the name says.
    template <class... Ts>
        requires detail::ValueList<Ts...>
    static void LogDebug(const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
        requires detail::ValueList<Ts...>
    static void LogInfo(const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
        requires detail::ValueList<Ts...>
    static void LogWarning(const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
        requires detail::ValueList<Ts...>
    static void LogError(const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
        requires(detail::NoTag<Ts...> && !detail::SingleText<Ts...>)
    static void Log(const Ts&... values) { WritePlain(detail::Join(values...)); }

    template <class... Ts>
    static void LogDebug(ParamsTag, const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
    static void LogInfo(ParamsTag, const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
    static void LogWarning(ParamsTag, const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
    static void LogError(ParamsTag, const Ts&... values) { WritePlain(detail::Join(values...)); }
    template <class... Ts>
    static void Log(ParamsTag, const Ts&... values) { WritePlain(detail::Join(values...)); }

    // "Vankit: " + message, plain; the colour is not applied.
    static void LogColor(const Engine::Color& colour, std::string_view message);
    static void LogColor(std::string_view colour, std::string_view message);
    // The colour's text ("RGBA(1.000, 0.000, 0.000, 1.000)" or the given text), a blank, the joined values.
    template <class... Ts>
        requires detail::ColorValues<Ts...>
    static void LogColor(const Engine::Color& colour, const Ts&... values) {
        WritePlain(colour.ToString() + " " + detail::Join(values...));
    }
    template <class... Ts>
        requires detail::ColorValues<Ts...>
    static void LogColor(std::string_view colour, const Ts&... values) {
        WritePlain(std::string(colour) + " " + detail::Join(values...));
    }

private:
    static void WritePlain(const std::string& text);
};

}  // namespace Vankit::Logger

ENGINE_ENUM_NAMES(Vankit::Logger::LogLevel, "LogLevel", {Vankit::Logger::LogLevel::None, "None"},
                  {Vankit::Logger::LogLevel::Debug, "Debug"}, {Vankit::Logger::LogLevel::Info, "Info"},
                  {Vankit::Logger::LogLevel::Warning, "Warning"}, {Vankit::Logger::LogLevel::Error, "Error"})
