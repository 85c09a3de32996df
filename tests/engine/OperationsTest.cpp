/*
 * Covers the wrappers that turn a component's member function into a named operation, the UI event
 * bindings that call them, and static hooks that a process reset empties. SetUp registers Target's
 * members afresh for each operation test; the test looks one up by name, calls it on a component
 * and reads the strings that the member left in the target. Type records and hooks are shared
 * state beyond a single test object, so tests that alter them put them back or reset them.
 */
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StaticHook.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"
#include "engine/ui/EventBinding.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Has one member for each parameter form that a wrapper must handle. Every member leaves a
// distinct string, so a call that reached the wrong one shows up.
struct Target : Component {
    // The type name appears in the error texts, as in 'OperationTarget.Nothing'.
    static constexpr const char* kTypeName = "OperationTarget";
    std::vector<std::string> got;
    void Nothing() { got.push_back("nothing"); }
    void Text(std::string s) { got.push_back("text " + s); }
    void TextRef(const std::string& s) { got.push_back("ref " + s); }
    void View(std::string_view s) { got.push_back("view " + std::string(s)); }
    void Number(int n) { got.push_back("int " + std::to_string(n)); }
    void Fraction(float f) { got.push_back("float " + std::to_string(f)); }
    void Thing(Object* o) { got.push_back(o ? "object" : "null"); }
    // Returns a value and is noexcept: the wrapper must accept such a member and drop the result.
    int Result() noexcept {
        got.push_back("result");
        return 3;
    }
};
// Registers no operations itself, so whatever is found through it comes from the base.
struct DerivedTarget : Target {
    static constexpr const char* kTypeName = "DerivedOperationTarget";
};
struct Other : Component {
    static constexpr const char* kTypeName = "OperationOther";
};

class OperationsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The member pointer is a template argument, from which both the owning class and the
        // argument kind follow. Registering on every SetUp is fine because a name added again
        // replaces its entry.
        AddOperation<&Target::Nothing>("Nothing");
        AddOperation<&Target::Text>("Text");
        AddOperation<&Target::TextRef>("TextRef");
        AddOperation<&Target::View>("View");
        AddOperation<&Target::Number>("Number");
        AddOperation<&Target::Fraction>("Fraction");
        AddOperation<&Target::Thing>("Thing");
        AddOperation<&Target::Result>("Result");
    }
    const NamedOperation& Op(const char* name) {
        const NamedOperation* op = RecordOf<Target>().FindOperation(name);
        // Throwing on an unknown name fails the test with that name instead of dereferencing null.
        if (!op) throw std::runtime_error(std::string("no operation ") + name);
        return *op;
    }
};

TEST_F(OperationsTest, TheMembersParameterGivesTheKindAndTheCallPassesTheArgument) {
    auto& target = GameObject::Create("T").AddComponent<Target>();
    struct Case {
        const char* op;
        OperationArgKind kind;
        OperationArg arg;
        const char* got;
    };
    // Arguments must hold the very alternative the kind calls for, hence the explicit std::string
    // and the cast to Object*. Three text forms share the kind Text. The float prints as 0.500000
    // since std::to_string writes six decimals.
    const Case cases[] = {
        {"Nothing", OperationArgKind::None, std::monostate{}, "nothing"},
        {"Text", OperationArgKind::Text, std::string("a"), "text a"},
        {"TextRef", OperationArgKind::Text, std::string("b"), "ref b"},
        {"View", OperationArgKind::Text, std::string("c"), "view c"},
        {"Number", OperationArgKind::Int, 7, "int 7"},
        {"Fraction", OperationArgKind::Float, 0.5f, "float 0.500000"},
        {"Thing", OperationArgKind::Object, static_cast<Object*>(&target), "object"},
        {"Result", OperationArgKind::None, std::monostate{}, "result"},
    };
    for (const Case& c : cases) {
        // One target serves all cases, so the previous string has to go.
        target.got.clear();
        EXPECT_EQ(Op(c.op).kind, c.kind) << c.op;
        Op(c.op).call(target, c.arg);
        EXPECT_EQ(target.got, std::vector<std::string>{c.got}) << c.op;
    }
}

TEST_F(OperationsTest, ADerivedReceiverFindsTheBaseOperation) {
    RegisterComponent<Target>(TypeRegistry::Main());
    // The second template argument names the base; this link is what lets the lookup on
    // DerivedTarget reach the operations of Target.
    RegisterComponent<DerivedTarget, Target>(TypeRegistry::Main());
    auto& derived = GameObject::Create("D").AddComponent<DerivedTarget>();
    const NamedOperation* op = RecordOf<DerivedTarget>().FindOperation("Number");
    ASSERT_NE(op, nullptr);
    op->call(derived, 4);
    EXPECT_EQ(derived.got, std::vector<std::string>{"int 4"});
}

TEST_F(OperationsTest, AReceiverOfAnotherTypeOrAnArgumentOfAnotherKindIsAnError) {
    auto& other = GameObject::Create("O").AddComponent<Other>();
    auto& target = GameObject::Create("T").AddComponent<Target>();
    // A try block rather than EXPECT_THROW, since the message is checked too; reaching ADD_FAILURE
    // means that nothing was thrown.
    try {
        Op("Nothing").call(other, std::monostate{});
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Operation 'OperationTarget.Nothing' called on a 'OperationOther', which is not a 'OperationTarget'");
    }
    try {
        Op("Number").call(target, std::string("7"));
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Operation 'OperationTarget.Number' takes an int and was given something else");
    }
    // Both errors must come before the member is entered, so the target has recorded nothing.
    EXPECT_TRUE(target.got.empty());
}

// A binding whose component has the name but not the class: the error is logged and the rest run.
TEST_F(OperationsTest, ABindingToAWrongReceiverLogsTheErrorAndTheOthersRun) {
    GameObject& o = GameObject::Create("Both");
    auto& other = o.AddComponent<Other>();
    auto& target = o.AddComponent<Target>();
    // Planting Target's entry in Other's record lets the lookup by name succeed, so the mismatch
    // is met by the type check within the call itself.
    RecordOf<Other>().operations["Nothing"] = *RecordOf<Target>().FindOperation("Nothing");
    EventBinding wrong;
    wrong.target = Ref<GameObject>(&o);
    wrong.component = "OperationOther";
    wrong.operation = "Nothing";
    EventBinding right = wrong;
    right.component = "OperationTarget";
    // The wrong binding goes first: the right one runs only if the error is caught per binding and
    // not around the whole list.
    InvokeBindings({wrong, right});
    EXPECT_EQ(log->CountContaining(LogType::Exception, "called on a 'OperationOther'"), 1u);
    EXPECT_EQ(target.got, std::vector<std::string>{"nothing"});
    // Takes the planted entry out again, so that Other's record has no foreign operation for a
    // later test.
    RecordOf<Other>().operations.erase("Nothing");
    (void)other;
}

TEST_F(OperationsTest, AddingANameAgainReplacesTheOperation) {
    AddOperation<&Target::Text>("Number");
    // The kind must change along with the function. Keeping Int beside a member that takes text
    // would make callers pass an argument the wrapper refuses.
    EXPECT_EQ(Op("Number").kind, OperationArgKind::Text);
    auto& target = GameObject::Create("T").AddComponent<Target>();
    Op("Number").call(target, std::string("x"));
    EXPECT_EQ(target.got, std::vector<std::string>{"text x"});
    // Restores the entry that the fixture's SetUp had made under this name.
    AddOperation<&Target::Number>("Number");
}

// ---- static hooks ----

struct Hooks {
    // The string is the name under which ProcessState lists the hook, and the tests ask for it by
    // that string.
    static inline StaticHook<void(int)> OnValue{"Test.Hooks.OnValue"};
    static inline StaticHook<int()> Untouched{"Test.Hooks.Untouched"};
};

TEST(StaticHookTest, AProcessResetEmptiesAHookAndItWorksAgainAfterIt) {
    int seen = 0;
    // The lambda holds a reference to a local while the hook is static, so the hook must be
    // emptied before this test returns; the last reset does that.
    Hooks::OnValue = [&](int v) { seen += v; };
    ASSERT_TRUE(Hooks::OnValue);
    Hooks::OnValue(2);
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(ProcessState::IsRegistered("Test.Hooks.OnValue"));

    ProcessState::ResetForTests();
    EXPECT_FALSE(Hooks::OnValue);
    // An empty hook throws like an empty std::function rather than ignoring the call.
    EXPECT_THROW(Hooks::OnValue(1), std::bad_function_call);
    Hooks::OnValue = [&](int v) { seen += 10 * v; };
    Hooks::OnValue(1);
    // 2 from the first handler and 10 * 1 from the second; had the old handler survived the reset,
    // the sum would be 13.
    EXPECT_EQ(seen, 12);
    // The second reset shows that a hook assigned after a reset is registered again and emptied in
    // turn.
    ProcessState::ResetForTests();
    EXPECT_FALSE(Hooks::OnValue);
    // Untouched is asked about by name alone, since using the hook itself could be the touch that
    // registers it.
    EXPECT_FALSE(ProcessState::IsRegistered("Test.Hooks.Untouched")) << "registered on first touch only";
}

// The hook runs from a copy: replacing or clearing it from inside its own call is safe.
TEST(StaticHookTest, AHookMayReplaceItselfWhileItRuns) {
    std::vector<std::string> calls;
    std::string big(200, 'x');  // a capture too large for the function's local buffer
    Hooks::OnValue = [&calls, big](int v) {
        // Clearing the hook destroys the stored function with its captures. The next line still
        // reads big and calls, which works because the running call has a copy of its own.
        Hooks::OnValue = nullptr;
        calls.push_back(big.substr(0, 1) + std::to_string(v));
    };
    Hooks::OnValue(1);
    EXPECT_EQ(calls, std::vector<std::string>{"x1"});
    EXPECT_FALSE(Hooks::OnValue);
    ProcessState::ResetForTests();
}

}  // namespace
