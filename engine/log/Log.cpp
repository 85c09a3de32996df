/*
 * Messages from every entry point meet in Log::Write, which copies them to the registered
 * captures, applies the filters and passes the rest to the sink or stderr. The mutex in the shared
 * state guards the sink and the capture list, and each capture has a second mutex for its own
 * lines. Write takes them in that order, state first. The enabled flag and minimum type are
 * atomics, so they change without a lock.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::atomic<bool> enabled{true};
    std::atomic<int> minimum{0};
    Log::Sink output;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState* s = new LogState();  // never destroyed: usable from static destructors
    return *s;
}
}  // namespace

// The mutex is mutable so that the const queries can lock it.
struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

void Log::Info(std::string_view text, std::string_view context) { Write(LogType::Log, text, context); }
void Log::Warning(std::string_view text, std::string_view context) { Write(LogType::Warning, text, context); }
void Log::Error(std::string_view text, std::string_view context) { Write(LogType::Error, text, context); }

void Log::Exception(const std::exception& e, std::string_view context) {
    // typeid on a reference to a polymorphic class gives the dynamic type, so a std::runtime_error
    // passed as std::exception is logged under its own name.
    std::string text = DemangledSimpleName(typeid(e).name());
    text += ": ";
    text += e.what();
    Write(LogType::Exception, text, context);
}

void Log::Exception(std::exception_ptr e, std::string_view context) {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex, context);
    } catch (...) {
        Write(LogType::Exception, "UnknownException: non-standard exception", context);
    }
}

void Log::Write(LogType type, std::string_view text, std::string_view context) {
    LogState& s = State();
    LogLine line{type, std::string(text), std::string(context), !s.enabled.load()};
    std::lock_guard lock(s.mutex);
    // Captures come before the filters, so they also receive lines that are suppressed or below
    // the minimum.
    for (LogCapture* c : s.captures) c->Add(line);
    // Compares the numeric enum values, so reordering LogType changes what passes.
    if (line.suppressed || static_cast<int>(type) < s.minimum.load()) return;
    if (s.output) {
        // Runs with the mutex held, so sink calls never overlap. A sink must not log or call
        // SetOutput itself, because std::mutex is not recursive.
        s.output(line);
    } else {
        std::string out = Format(line);
        // The newline joins the text first, so the line goes out in a single write.
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
}

// A warning "low" with context "disk" becomes "Warning: low (disk)".
std::string Log::Format(const LogLine& line) {
    std::string out;
    switch (line.type) {
        case LogType::Log: break;
        case LogType::Warning: out = "Warning: "; break;
        case LogType::Error: out = "Error: "; break;
        case LogType::Exception: out = "Exception: "; break;
    }
    out += line.text;
    if (!line.context.empty()) {
        out += " (";
        out += line.context;
        out += ')';
    }
    return out;
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled.load(); }
void Log::SetMinimumType(LogType type) { State().minimum = static_cast<int>(type); }

void Log::SetOutput(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().output = std::move(sink);
}

LogCapture::LogCapture() : impl_(new Impl) {
    std::lock_guard lock(State().mutex);
    // Registered by address, so the object must stay where it is until its destructor runs.
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        // Write calls Add under this mutex. Once the block ends, no Add on this object can be
        // running or start, and impl_ can be deleted.
        std::lock_guard lock(State().mutex);
        auto& v = State().captures;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    delete impl_;
}

void LogCapture::Add(const LogLine& line) {
    std::lock_guard lock(impl_->mutex);
    impl_->lines.push_back(line);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lines;
}

// Compares the bare text, without the type prefix or context that Format adds.
std::size_t LogCapture::Count(LogType type, std::string_view text) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->lines.begin(), impl_->lines.end(),
        [&](const LogLine& l) { return l.type == type && l.text == text; }));
}

std::size_t LogCapture::CountContaining(LogType type, std::string_view part) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->lines.begin(), impl_->lines.end(),
        [&](const LogLine& l) { return l.type == type && l.text.find(part) != std::string::npos; }));
}

std::size_t LogCapture::CountOfType(LogType type) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->lines.begin(), impl_->lines.end(),
        [&](const LogLine& l) { return l.type == type; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->lines.clear();
}

}  // namespace Engine
