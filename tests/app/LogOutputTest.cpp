#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "app/SessionDriver.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

class AppLogOutputTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        Engine::Log::SetOutput(nullptr);
        EngineTest::TearDown();
    }
};

// The frame loop writes the time while a worker logs through the app's output (tsan checks it).
TEST_F(AppLogOutputTest, ThreadedWorkerLinesReadThePublishedTime) {
    App::InstallLogOutput("all");
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            Engine::Log::Info("worker line");
            std::this_thread::yield();
        }
        done = true;
    });
    while (!done) Frames(1);
    worker.join();
    EXPECT_TRUE(log->Has(Engine::LogType::Log, "worker line"));
}

}  // namespace
