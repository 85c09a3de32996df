#pragma once
// The Java side of the bridge: an object on the "Java heap". Stand-in classes derive from it and
// declare their methods and fields in a JavaClassDef registered under the runtime class name;
// the bridge finds the definition by that name at each call.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/bridge/JavaValue.h"

namespace Engine {

class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
public:
    explicit JavaInstance(std::string className);
    virtual ~JavaInstance();
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    // Runtime class ("android.os.Vibrator").
    const std::string& ClassName() const { return className_; }
    // Unique per process, never reused.
    std::uint64_t Id() const { return id_; }

    // True when the runtime class is `typeName` or extends or implements it.
    virtual bool IsInstanceOf(const std::string& typeName) const;

    // A call made by Java-side code (a stand-in calling a listener); runs on the calling thread,
    // is written to the call log and throws JavaException like an engine-side call.
    JavaValue Call(const std::string& method, const JavaArgs& args) { return Dispatch(method, args, std::nullopt); }

    // Every instance call, engine-side or Java-side. `want` is the result kind the caller reads.
    // Default: the methods of the class definition registered under ClassName().
    virtual JavaValue Dispatch(const std::string& method, const JavaArgs& args, std::optional<JavaKind> want);

    // Call-log text of this object: "android.os.Vibrator@3".
    virtual std::string Describe() const;

private:
    std::string className_;
    std::uint64_t id_;
};

}  // namespace Engine
