/*
 * Covers messages addressed to an object by name and handed to its components as named operations.
 * SetUp writes the operations into the type records of two component types; a test then sends,
 * runs one frame to drain the queue, and reads what the receivers, the journal and the log
 * collected. Nothing may be expected of a receiver before that frame, because sending only queues.
 * Text arguments are converted at delivery to the kind the operation declares.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

struct Receiver : Component {
    std::vector<std::string> got;
};
struct Other : Component {
    std::vector<std::string> got;
};

class MessagesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& r = RecordOf<Receiver>();
        // An entry pairs the argument kind with a callback that sees only the base Component. The
        // static_cast holds because the entry lives in the record of that very type, and std::get
        // because the kind fixes which alternative arrives.
        r.operations["Text"] = {OperationArgKind::Text, [](Component& c, const OperationArg& a) {
                                    static_cast<Receiver&>(c).got.push_back("text " + std::get<std::string>(a));
                                }};
        r.operations["Count"] = {OperationArgKind::Int, [](Component& c, const OperationArg& a) {
                                     static_cast<Receiver&>(c).got.push_back("int " + std::to_string(std::get<int>(a)));
                                 }};
        r.operations["Kill"] = {OperationArgKind::None, [](Component& c, const OperationArg&) {
                                    // The journal line is written first, so it stands whatever
                                    // becomes of the component after Destroy.
                                    TestSupport::Journal().push_back("Receiver.Kill");
                                    Destroy(c.gameObject());
                                }};
        r.operations["Throw"] = {OperationArgKind::None,
                                 [](Component&, const OperationArg&) { throw std::runtime_error("receiver failed"); }};
        auto& o = RecordOf<Other>();
        o.operations["Text"] = {OperationArgKind::Text, [](Component& c, const OperationArg& a) {
                                    static_cast<Other&>(c).got.push_back("other " + std::get<std::string>(a));
                                }};
        o.operations["Kill"] = {OperationArgKind::None,
                                [](Component&, const OperationArg&) { TestSupport::Journal().push_back("Other.Kill"); }};
    }
};

TEST_F(MessagesTest, DeliveredOnTheNextDrainToEveryComponentWithTheOperation) {
    auto& go = GameObject::Create("Bootstrap");
    auto& r = go.AddComponent<Receiver>();
    auto& o = go.AddComponent<Other>();
    // Text arrives untouched, JSON or not, while "42" is parsed for the Int operation. Other has
    // no Count, so the second message passes it by without an error.
    SendMessage("Bootstrap", "Text", "{\"a\":1}");
    SendMessage("Bootstrap", "Count", "42");
    EXPECT_TRUE(r.got.empty());  // queued, never inline
    Frames(1);
    EXPECT_EQ(r.got, (std::vector<std::string>{"text {\"a\":1}", "int 42"}));
    EXPECT_EQ(o.got, (std::vector<std::string>{"other {\"a\":1}"}));
}

TEST_F(MessagesTest, TheFirstLiveActiveObjectOfTheNameReceives) {
    auto& inactive = GameObject::Create("Target");
    auto& a = inactive.AddComponent<Receiver>();
    // The inactive and the destroyed object are both made before the live one, so picking simply
    // the first of the name would fail here.
    inactive.SetActive(false);
    auto& dead = GameObject::Create("Target");
    auto& b = dead.AddComponent<Receiver>();
    Destroy(dead);
    auto& live = GameObject::Create("Target");
    auto& c = live.AddComponent<Receiver>();
    SendMessage("Target", "Text", "x");
    // b isn't read after this frame, as its object was destroyed before it.
    Frames(1);
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(c.got, std::vector<std::string>{"text x"});
    (void)b;
}

TEST_F(MessagesTest, FaultsAreLoggedAndTheRestStillRuns) {
    struct Case {
        const char* object;
        const char* op;
        const char* text;
        const char* error;
    };
    auto& go = GameObject::Create("Bootstrap");
    auto& r = go.AddComponent<Receiver>();
    // A number must use up the whole text, so "12abc" is refused, and one beyond the range of int
    // is reported in the same words.
    const Case cases[] = {
        {"Nobody", "Text", "", "SendMessage 'Text': no active object named 'Nobody'"},
        {"Bootstrap", "Missing", "", "SendMessage 'Missing' has no receiver on 'Bootstrap'"},
        {"Bootstrap", "Count", "12abc", "SendMessage 'Count' to 'Bootstrap': '12abc' is not a number"},
        {"Bootstrap", "Count", "99999999999", "SendMessage 'Count' to 'Bootstrap': '99999999999' is not a number"},
    };
    for (const auto& c : cases) SendMessage(c.object, c.op, c.text);
    SendMessage("Bootstrap", "Throw");
    // Sent last, behind four logged errors and an exception, so its arrival shows that no failure
    // stops the queue.
    SendMessage("Bootstrap", "Text", "after");
    Frames(1);
    for (const auto& c : cases) EXPECT_EQ(log->Count(LogType::Error, c.error), 1u) << c.error;
    EXPECT_EQ(log->CountOfType(LogType::Exception), 1u);
    EXPECT_EQ(r.got, std::vector<std::string>{"text after"});
}

TEST_F(MessagesTest, AReceiverThatDestroysItsObjectEndsTheOthersTurn) {
    auto& go = GameObject::Create("Bootstrap");
    go.AddComponent<Receiver>();
    go.AddComponent<Other>();
    SendMessage("Bootstrap", "Kill");
    // Both messages are queued while the object lives, but the name is looked up at delivery: the
    // first Kill ends the object before Other's turn, and the second finds nobody.
    SendMessage("Bootstrap", "Kill");  // the object is dead by then
    Frames(1);
    EXPECT_EQ(TestSupport::Journal(), std::vector<std::string>{"Receiver.Kill"});
    EXPECT_EQ(log->Count(LogType::Error, "SendMessage 'Kill': no active object named 'Bootstrap'"), 1u);
}

TEST_F(MessagesTest, ThreadedSendersQueueForTheMainThread) {
    auto& r = GameObject::Create("Bootstrap").AddComponent<Receiver>();
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([] {
            for (int k = 0; k < 25; ++k) SendMessage("Bootstrap", "Count", "1");
        });
    // Joining first puts the 4 * 25 = 100 messages in the queue before the drain. The receiver's
    // vector needs no lock, as it is filled during the frame on this thread.
    for (auto& t : senders) t.join();
    Frames(1);
    EXPECT_EQ(r.got.size(), 100u);
}

}  // namespace
