#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace Engine {

namespace {
using SharedSink = std::shared_ptr<const Log::Sink>;

struct LogState {
    std::mutex mutex;  // captures and the output; never held while the output runs
    std::atomic<bool> enabled{true};
    std::atomic<int> minimum{0};
    SharedSink output;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState* s = new LogState();  // never destroyed: usable from static destructors
    return *s;
}

// How an exception not derived from std::exception is described, everywhere.
constexpr const char* kUnknownType = "UnknownException";
constexpr const char* kNonStandard = "non-standard exception";

std::string DescribeOne(const std::exception& e) { return DemangledSimpleName(typeid(e).name()) + ": " + e.what(); }

void WriteStderr(const std::string& text) {
    const std::string out = text + '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

// Set on a thread while it runs the output; the lines the output itself writes are queued
// there (trivially destructible, so lines written during thread exit are safe).
thread_local bool tInOutput = false;
thread_local std::vector<LogLine>* tQueued = nullptr;

// One line to the output. What the output throws stops here: the line and the failure go to stderr.
void Emit(const LogLine& line, const SharedSink& sink) {
    try {
        if (!sink) {
            WriteStderr(Log::Format(line));
            return;
        }
        try {
            (*sink)(line);
        } catch (...) {
            WriteStderr(Log::Format(line));
            WriteStderr("Exception: the log output threw " + Log::Describe(std::current_exception()));
        }
    } catch (...) {  // out of memory while formatting: the line is lost, the caller goes on
    }
}

// Lines the output writes while it runs are queued and reach it once it returned; what it
// writes while handling those is dropped (captures still record every line).
void Output(LogLine line, const SharedSink& sink) {
    if (tInOutput) {
        if (tQueued) tQueued->push_back(std::move(line));
        return;
    }
    tInOutput = true;
    std::vector<LogLine> queued;
    tQueued = &queued;
    Emit(line, sink);
    tQueued = nullptr;
    for (const LogLine& q : queued) Emit(q, sink);
    tInOutput = false;
}
}  // namespace

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

void Log::Info(std::string_view text, std::string_view context) { Write(LogType::Log, text, context); }
void Log::Warning(std::string_view text, std::string_view context) { Write(LogType::Warning, text, context); }
void Log::Error(std::string_view text, std::string_view context) { Write(LogType::Error, text, context); }

void Log::Exception(const std::exception& e, std::string_view context) {
    Write(LogType::Exception, DescribeOne(e), context);
}

void Log::Exception(std::exception_ptr e, std::string_view context) {
    if (e) Write(LogType::Exception, Describe(e), context);
}

std::string Log::Describe(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return DescribeOne(ex);
    } catch (...) {
        return std::string(kUnknownType) + ": " + kNonStandard;
    }
}

std::string Log::WhatOf(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return kNonStandard;
    }
}

void Log::Write(LogType type, std::string_view text, std::string_view context) {
    LogState& s = State();
    LogLine line{type, std::string(text), std::string(context), !s.enabled.load()};
    SharedSink sink;
    {
        std::lock_guard lock(s.mutex);
        for (LogCapture* c : s.captures) c->Add(line);
        if (line.suppressed || static_cast<int>(type) < s.minimum.load()) return;
        sink = s.output;
    }
    Output(std::move(line), sink);
}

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
    SharedSink next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(State().mutex);
    State().output.swap(next);
    // The previous output is released after the lock (a thread still running it keeps it).
}

LogCapture::LogCapture() : impl_(new Impl) {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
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
