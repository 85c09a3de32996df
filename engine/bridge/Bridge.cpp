#include "engine/bridge/Bridge.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/bridge/BridgeDispatch.h"
#include "engine/bridge/JavaInstance.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/time/Clock.h"

namespace Engine {

namespace {

// A fault armed by InjectFault. `remaining` counts down to 0, where the entry is spent but stays
// in the list; a negative count never runs out.
struct Fault {
    std::string typeName;
    std::string member;
    std::string javaType;
    std::string detail;
    int remaining;
};

struct BridgeState {
    JavaClassRegistry registry;
    JavaThread thread;

    std::mutex logMutex;
    std::vector<std::string> log;

    std::mutex handleMutex;
    std::map<std::uint64_t, JavaRef> handles;  // a null ref is a class handle
    std::uint64_t nextHandle = 1;              // never reused, so a stale handle never aliases

    std::mutex faultMutex;
    std::vector<Fault> faults;

    std::atomic<bool> attached{false};

    // The thread stops first, so its deliveries do not run against half-cleared state. nextHandle
    // is left alone: an id kept from before the reset must not match a handle opened after it.
    void Reset() {
        thread.Stop();
        // Declared outside the lock's block so the objects outlive it. A destructor that closes
        // another handle takes handleMutex again, which would deadlock if it were still held.
        std::map<std::uint64_t, JavaRef> released;
        {
            std::lock_guard lock(handleMutex);
            released.swap(handles);
        }
        registry.Clear();
        {
            std::lock_guard lock(logMutex);
            log.clear();
        }
        {
            std::lock_guard lock(faultMutex);
            faults.clear();
        }
        // Lets AttachToFrameLoop add its hook again after the reset.
        attached = false;
        // Released objects are destroyed here, outside the locks.
    }
};

BridgeState& State() {
    static BridgeState* s = [] {
        auto* state = new BridgeState();  // never destroyed: handles may close from static destructors
        ProcessState::Register("Engine.Bridge", [state] { state->Reset(); });
        return state;
    }();
    return *s;
}

std::string JoinArgs(const JavaArgs& args) {
    std::string s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += args[i].Text();
    }
    return s;
}

// Argument types for error messages: objects show their own type name, other values the name of
// their kind.
std::string ArgTypes(const JavaArgs& args) {
    std::string s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += args[i].Kind() == JavaKind::Object ? args[i].TypeName() : JavaKindName(args[i].Kind());
    }
    return s;
}

// Kinds must be equal, with no widening: an int argument does not match a long parameter. A null
// object fits any object parameter, since it has no class to test.
bool Matches(const std::vector<JavaType>& params, const JavaArgs& args) {
    if (params.size() != args.size()) return false;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].kind != args[i].Kind()) return false;
        if (params[i].kind == JavaKind::Object && !args[i].IsNull() &&
            !args[i].AsObject()->IsInstanceOf(params[i].Name()))
            return false;
    }
    return true;
}

// Throws the injected fault for `className.member`, if one is armed.
void ThrowArmedFault(const std::string& className, const std::string& member) {
    auto& s = State();
    std::string javaType, detail;
    {
        std::lock_guard lock(s.faultMutex);
        // The first match in the order of arming wins. With times = 2 it throws on two calls; the
        // third goes on to later entries or passes.
        for (auto& f : s.faults) {
            if (f.member != member || f.remaining == 0) continue;
            // className may be a subclass of the fault's type, so a fault armed on a base type
            // reaches the types derived from it.
            if (!s.registry.IsAssignable(className, f.typeName)) continue;
            if (f.remaining > 0) --f.remaining;
            // Copied out so that the exception is built and thrown after the lock is released.
            javaType = f.javaType;
            detail = f.detail;
            break;
        }
    }
    if (!javaType.empty()) throw JavaException(javaType, detail).At(className, member);
}

[[noreturn]] void ThrowNoClass(const std::string& className, const std::string& member) {
    throw JavaException::Raised("java.lang.ClassNotFoundException", className, className, member);
}

std::vector<std::shared_ptr<const JavaClassDef>> ChainOf(const std::string& className, const std::string& member) {
    auto chain = State().registry.Chain(className);
    // A class newer than the profile counts as absent: at API level 25, one that needs 26 throws
    // ClassNotFoundException. The level of the class itself is tested, not those of its bases.
    if (chain.empty() || Device::Profile().apiLevel < chain.front()->MinApiLevel()) ThrowNoClass(className, member);
    return chain;
}

// Runs a stand-in's handler; its failures surface as JavaException located at className.member.
template <class F>
JavaValue RunHandler(const std::string& className, const std::string& member, F&& fn) {
    try {
        return fn();
    } catch (const JavaException& e) {
        throw e.At(className, member);
    } catch (const std::exception& e) {
        // Other standard exceptions become a Java RuntimeException, so callers need to catch one
        // type for handler failures.
        throw JavaException("java.lang.RuntimeException", e.what()).At(className, member);
    }
}

// Compares kinds only; the class of a returned object is not checked against the declared one.
void CheckResult(const JavaValue& r, const JavaType& declared, const std::string& className,
                 const std::string& member) {
    if (r.Kind() == declared.kind) return;
    throw JavaException::Raised("java.lang.ClassCastException",
                                className + "." + member + " returned " + JavaKindName(r.Kind()) + " for " +
                                    declared.Name(),
                                className, member);
}

// Called before the handler, so a caller that reads the wrong kind fails without the handler's
// side effects. An empty `want` accepts any kind.
void CheckWanted(std::optional<JavaKind> want, const JavaType& declared, const std::string& what,
                 const std::string& className, const std::string& member, const char* error) {
    if (!want || *want == declared.kind) return;
    throw JavaException::Raised(error, what + " is " + declared.Name() + ", not " + JavaKindName(*want), className,
                                member);
}

}  // namespace

bool Bridge::Available() { return Device::Profile().IsAndroid(); }

void Bridge::RequireAvailable() {
    if (!Available()) throw BridgeUnavailable();
}

JavaClassRegistry& Bridge::Registry() { return State().registry; }

std::vector<std::string> Bridge::CallLog() {
    auto& s = State();
    std::lock_guard lock(s.logMutex);
    return s.log;
}

void Bridge::ClearCallLog() {
    auto& s = State();
    std::lock_guard lock(s.logMutex);
    s.log.clear();
}

void Bridge::Record(std::string line) {
    auto& s = State();
    std::lock_guard lock(s.logMutex);
    // Lines from several threads are kept in the order in which they take the lock.
    s.log.push_back(std::move(line));
}

std::size_t Bridge::OpenHandles() {
    auto& s = State();
    std::lock_guard lock(s.handleMutex);
    return s.handles.size();
}

void Bridge::InjectFault(std::string typeName, std::string member, std::string javaType, std::string detail,
                         int times) {
    auto& s = State();
    std::lock_guard lock(s.faultMutex);
    s.faults.push_back({std::move(typeName), std::move(member), std::move(javaType), std::move(detail), times});
}

void Bridge::ClearFaults() {
    auto& s = State();
    std::lock_guard lock(s.faultMutex);
    s.faults.clear();
}

JavaThread& Bridge::Thread() { return State().thread; }

void Bridge::AttachToFrameLoop() {
    auto& s = State();
    // exchange tests and sets in one step, so two threads calling at once still add a single hook.
    if (s.attached.exchange(true)) return;
    FrameHooks::Main().AddHook(FramePhase::MainThreadQueue, "Engine.Bridge.JavaThread",
                              [] { Bridge::Thread().Pump(EngineClock().Monotonic()); });
}

void RegisterPlayerClass(JavaClassRegistry& registry, std::function<JavaRef()> currentActivity) {
    JavaClassDef def("engine.android.Player");
    // The function is called on each read of the field, so the answer follows the current activity
    // rather than the one at registration.
    def.StaticField("currentActivity", JavaType::Object("android.app.Activity"),
                    [currentActivity = std::move(currentActivity)] {
                        return currentActivity ? currentActivity() : JavaRef{};
                    });
    registry.Register(std::move(def));
}

namespace detail {

void CheckFault(const std::string& className, const std::string& member) { ThrowArmedFault(className, member); }

std::string ArgsText(const JavaArgs& args) { return JoinArgs(args); }

JavaValue RunLocated(const std::string& className, const std::string& member, const std::function<JavaValue()>& fn) {
    return RunHandler(className, member, fn);
}

JavaValue InvokeMethod(JavaInstance* self, const std::string& className, const std::string& method,
                       const JavaArgs& args, std::optional<JavaKind> want) {
    Bridge::RequireAvailable();
    // Logged before the lookup, so calls to missing classes or methods appear too. Calls refused
    // by RequireAvailable do not.
    Bridge::Record(className + "." + method + "(" + JoinArgs(args) + ")");
    const bool isStatic = self == nullptr;
    // An instance call skips the API level test, which applies to static calls through ChainOf.
    // Its chain can still be empty, for example when the registry was cleared while the object
    // lived on.
    auto chain = self ? State().registry.Chain(className) : ChainOf(className, method);
    if (chain.empty())
        throw JavaException::Raised("java.lang.NoClassDefFoundError", className, className, method);

    // Points into a definition owned by `chain`, whose shared pointers keep it alive even if the
    // registry is cleared during the call.
    const JavaMethodDef* found = nullptr;
    std::string candidates;
    for (auto& def : chain) {
        for (auto& m : def->Methods()) {
            if (m.name != method) continue;
            // The first match is kept, but the loop goes on to collect every overload of this name
            // for the error text.
            if (!found && m.isStatic == isStatic && Matches(m.params, args)) found = &m;
            if (!candidates.empty()) candidates += ", ";
            if (m.isStatic) candidates += "static ";
            candidates += m.Signature();
        }
        // The search starts at the class itself, so its own matching overload wins over one
        // inherited from a base.
        if (found) break;
    }
    if (!found) {
        std::string detail = std::string("no ") + (isStatic ? "static " : "") + "method " + method + "(" +
                             ArgTypes(args) + ") in class " + className;
        if (!candidates.empty()) detail += " (has " + candidates + ")";
        throw JavaException::Raised("java.lang.NoSuchMethodError", detail, className, method);
    }
    const std::string what = className + "." + found->Signature();
    CheckWanted(want, found->result, what + " returns", className, method, "java.lang.NoSuchMethodError");
    // Comes after the lookup, so a missing method still reports NoSuchMethodError, and before the
    // handler, which does not run when a fault is thrown.
    ThrowArmedFault(className, method);
    JavaValue r = RunHandler(className, method, [&] { return found->fn(self, args); });
    CheckResult(r, found->result, className, method);
    return r;
}

JavaValue ReadField(JavaInstance* self, const std::string& className, const std::string& field,
                    std::optional<JavaKind> want) {
    Bridge::RequireAvailable();
    Bridge::Record(className + "." + field);
    const bool isStatic = self == nullptr;
    // Same rule as in InvokeMethod: the API level is tested for static reads only.
    auto chain = self ? State().registry.Chain(className) : ChainOf(className, field);
    if (chain.empty())
        throw JavaException::Raised("java.lang.NoClassDefFoundError", className, className, field);
    const JavaFieldDef* found = nullptr;
    for (auto& def : chain) {
        for (auto& f : def->Fields())
            if (f.name == field && f.isStatic == isStatic) found = &f;
        // Stopping at the first class with a match lets its field hide one of the same name
        // further along the chain.
        if (found) break;
    }
    if (!found)
        throw JavaException::Raised("java.lang.NoSuchFieldError",
                                    std::string("no ") + (isStatic ? "static " : "") + "field " + field +
                                        " in class " + className,
                                    className, field);
    CheckWanted(want, found->type, className + "." + field, className, field, "java.lang.NoSuchFieldError");
    ThrowArmedFault(className, field);
    JavaValue r = RunHandler(className, field, [&] { return found->get(self); });
    CheckResult(r, found->type, className, field);
    return r;
}

JavaRef Construct(const std::string& className, const JavaArgs& args) {
    Bridge::RequireAvailable();
    Bridge::Record("new " + className + "(" + JoinArgs(args) + ")");
    auto chain = ChainOf(className, "<init>");
    const JavaMethodDef* found = nullptr;
    // Only the class's own constructors are searched, because constructors are not inherited.
    for (auto& m : chain.front()->Methods())
        if (m.name == "<init>" && Matches(m.params, args)) {
            found = &m;
            break;
        }
    if (!found)
        throw JavaException::Raised("java.lang.NoSuchMethodError",
                                    "no constructor " + className + "(" + ArgTypes(args) + ")", className, "<init>");
    ThrowArmedFault(className, "<init>");
    // No object exists yet, so the handler gets a null self and has to return the new object.
    JavaValue r = RunHandler(className, "<init>", [&] { return found->fn(nullptr, args); });
    // Stricter than CheckResult, which compares kinds and would let a null object through.
    if (r.Kind() != JavaKind::Object || r.IsNull())
        throw JavaException::Raised("java.lang.InstantiationException", className + " made no object", className,
                                    "<init>");
    return r.AsObject();
}

void RequireClass(const std::string& className) {
    Bridge::RequireAvailable();
    // The chain is discarded; the call matters for its throw. "<class>" stands in for the member
    // name in the exception.
    ChainOf(className, "<class>");
}

std::uint64_t OpenHandle(JavaRef object) {
    auto& s = State();
    std::lock_guard lock(s.handleMutex);
    // Class handles take an id as well, with a null object, and so count in OpenHandles.
    const std::uint64_t id = s.nextHandle++;
    s.handles.emplace(id, std::move(object));
    return id;
}

void CloseHandle(std::uint64_t id) noexcept {
    // Ids start at 1, so 0 can mean no handle. Closing an id twice is harmless: the second lookup
    // finds nothing.
    if (id == 0) return;
    auto& s = State();
    JavaRef released;
    std::lock_guard lock(s.handleMutex);
    auto it = s.handles.find(id);
    if (it == s.handles.end()) return;
    released = std::move(it->second);
    s.handles.erase(it);
    // `released` is declared before the lock, so the object goes after the unlock.
}

bool IsOpen(std::uint64_t id) {
    auto& s = State();
    std::lock_guard lock(s.handleMutex);
    // The answer holds only for that moment, as another thread may close the handle right after
    // the unlock.
    return s.handles.count(id) > 0;
}

JavaRef HandleObject(std::uint64_t id, const std::string& className, const std::string& member) {
    auto& s = State();
    {
        std::lock_guard lock(s.handleMutex);
        auto it = s.handles.find(id);
        // Returned by value, so the caller's reference keeps the object alive even if another
        // thread closes the handle during the call. A class handle gives a null reference; only an
        // id that is not in the table throws.
        if (it != s.handles.end()) return it->second;
    }
    throw JavaException::Raised("java.lang.IllegalStateException",
                                "the handle to " + className + " was released before " + member, className, member);
}

}  // namespace detail

}  // namespace Engine
