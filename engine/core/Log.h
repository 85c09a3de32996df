#pragma once
// Engine log: plain, warning, error and exception channels, one context text per line,
// an on/off switch, and a capture sink for tests that sits below the switch.
// Safe to write from any thread.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogLine {
    LogType type = LogType::Log;
    std::string text;
    std::string context;      // name of the object the line is about, may be empty
    bool suppressed = false;  // true when the switch was off: captured, not written
};

class Log {
public:
    static void Info(std::string_view text, std::string_view context = {});
    static void Warning(std::string_view text, std::string_view context = {});
    static void Error(std::string_view text, std::string_view context = {});
    // Writes "<ExceptionType>: <what>" on the exception channel.
    static void Exception(const std::exception& e, std::string_view context = {});
    static void Exception(std::exception_ptr e, std::string_view context = {});
    static void Write(LogType type, std::string_view text, std::string_view context = {});
    // "<ExceptionType>: <what>" as the exception channel writes it; a non-standard exception is
    // "UnknownException: non-standard exception". Empty for null.
    static std::string Describe(const std::exception_ptr& e);
    // The <what> part alone ("non-standard exception" for one not derived from std::exception).
    static std::string WhatOf(const std::exception_ptr& e);

    // Runs fn; an exception it throws is written on the exception channel and goes no further.
    // False when fn threw. Every boundary that logs a failure and goes on uses it. `context` is a
    // text, or a callable giving the text that is called only after a failure (for paths where
    // building the text costs, or where it depends on what fn did: an object fn destroyed).
    template <class F>
    static bool Guard(F&& fn, std::string_view context = {}) {
        try {
            std::forward<F>(fn)();
            return true;
        } catch (...) {
            Exception(std::current_exception(), context);
            return false;
        }
    }
    template <class F, class C>
        requires std::is_invocable_v<C&>
    static bool Guard(F&& fn, C&& context) {
        try {
            std::forward<F>(fn)();
            return true;
        } catch (...) {
            const std::exception_ptr e = std::current_exception();
            Exception(e, std::string_view(context()));
            return false;
        }
    }

    // The on/off switch (the engine's "log enabled").
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Lines below this type are not written to the output (they are still captured).
    static void SetMinimumType(LogType type);

    // Output of written lines; default: stderr with a type prefix. Pass nullptr to restore.
    // The output runs outside the log's lock on the thread that logs, so it may be called from
    // several threads at once. Lines it writes itself are queued and reach it after it returns;
    // lines written while it handles those are dropped (captures record them all). What it
    // throws is caught: the line and the failure go to stderr.
    using Sink = std::function<void(const LogLine&)>;
    static void SetOutput(Sink sink);

    // Default formatting of a line for a text output ("Warning: ...", "Error: ...").
    static std::string Format(const LogLine& line);
};

// Records every line while alive (suppressed ones flagged). Nestable; each capture sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Lines of a type whose text equals `text` exactly.
    std::size_t Count(LogType type, std::string_view text) const;
    bool Has(LogType type, std::string_view text) const { return Count(type, text) > 0; }
    // Lines of a type whose text contains `part`.
    std::size_t CountContaining(LogType type, std::string_view part) const;
    std::size_t CountOfType(LogType type) const;
    void Clear();

private:
    friend class Log;
    void Add(const LogLine& line);
    struct Impl;
    Impl* impl_;
};

}  // namespace Engine
