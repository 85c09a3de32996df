// The log's output runs outside the log's lock: outputs that log, throw or wait for other
// threads' lines neither deadlock nor escape.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace {
using Engine::Log;
using Engine::LogCapture;
using Engine::LogLine;
using Engine::LogType;

// The capture records independently of the output, so a test can tell a line that was logged from
// one that was delivered. The mutex guards the received list, since outputs may run on any logging
// thread.
class LogOutputTest : public ::testing::Test {
protected:
    // The outputs set by the tests capture the fixture or locals of the test body, so none may
    // stay installed after the test ends.
    void TearDown() override { Log::SetOutput(nullptr); }

    std::vector<std::string> Received() {
        std::lock_guard lock(mutex);
        return received;
    }
    void Record(const LogLine& line) {
        std::lock_guard lock(mutex);
        received.push_back(line.text);
    }

    std::mutex mutex;
    std::vector<std::string> received;
    LogCapture capture;
};

TEST_F(LogOutputTest, LinesAnOutputWritesReachItOnceAfterItReturns) {
    Log::SetOutput([this](const LogLine& line) {
        Record(line);
        // For "a" this logs "echo a", which is delivered once the output has returned. Handling
        // that line logs "echo echo a", which is captured but not delivered again, and so the
        // chain ends.
        Log::Warning("echo " + line.text);
    });
    Log::Info("a");
    Log::Info("b");
    EXPECT_EQ(Received(), (std::vector<std::string>{"a", "echo a", "b", "echo b"}));
    // Captures record every line, also the ones dropped from the output.
    EXPECT_TRUE(capture.Has(LogType::Warning, "echo echo a"));
}

TEST_F(LogOutputTest, WhatAnOutputThrowsStopsInTheLog) {
    Log::SetOutput([this](const LogLine& line) {
        if (line.text == "bad") throw std::runtime_error("output broke");
        Record(line);
        // Makes the throwing line arrive from within an output, the second way an exception could
        // escape.
        if (line.text == "nested") Log::Info("bad");
    });
    EXPECT_NO_THROW(Log::Info("bad"));
    EXPECT_NO_THROW(Log::Error("nested"));
    Log::Info("good");
    EXPECT_EQ(Received(), (std::vector<std::string>{"nested", "good"}));
}

TEST_F(LogOutputTest, ThreadedOutputWaitingForAnotherThreadsLineDoesNotHoldTheLog) {
    std::atomic<bool> workerInOutput{false};
    std::atomic<bool> sawMainLine{false};
    Log::SetOutput([&](const LogLine& line) {
        // Lets the main thread's line pass straight through; only the worker waits.
        if (line.text != "worker") return;
        workerInOutput = true;
        // The time limit turns a log that holds its lock during output into a failed check instead
        // of a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!capture.Has(LogType::Log, "main") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawMainLine = capture.Has(LogType::Log, "main");
    });
    std::thread worker([] { Log::Info("worker"); });
    while (!workerInOutput) std::this_thread::yield();
    Log::Info("main");  // the worker is inside the output meanwhile
    worker.join();
    EXPECT_TRUE(sawMainLine.load());
}

}  // namespace
