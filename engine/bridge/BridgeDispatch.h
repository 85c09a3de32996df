#pragma once
// Bridge internals shared by the handle types: method and field dispatch, and the handle table.
// Engine code uses JavaClass, JavaObject and JavaProxy instead.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/bridge/JavaValue.h"

namespace Engine::detail {

// Calls `method` on `self` (whose class is `className`), or the static method of `className` when
// `self` is null. `want` is the result kind the caller reads (nullopt: any, the result is
// discarded or taken as it is). Logs the call; throws JavaException.
JavaValue InvokeMethod(JavaInstance* self, const std::string& className, const std::string& method,
                       const JavaArgs& args, std::optional<JavaKind> want);
// Reads a field of `self`, or a static field of `className` when `self` is null.
JavaValue ReadField(JavaInstance* self, const std::string& className, const std::string& field,
                    std::optional<JavaKind> want);
// new className(args).
JavaRef Construct(const std::string& className, const JavaArgs& args);
// Throws the fault armed for `className.member` by Bridge::InjectFault, if any.
void CheckFault(const std::string& className, const std::string& member);
// Call-log text of arguments: "long=50, int=-1".
std::string ArgsText(const JavaArgs& args);
// Runs a stand-in's or proxy's code; its failures surface as JavaException located at className.member.
JavaValue RunLocated(const std::string& className, const std::string& member, const std::function<JavaValue()>& fn);
// Throws ClassNotFoundException unless `className` is registered and present at the profile's API level.
void RequireClass(const std::string& className);

// Handle table: one entry per open engine-side handle (object or class).
std::uint64_t OpenHandle(JavaRef object);
void CloseHandle(std::uint64_t id) noexcept;
bool IsOpen(std::uint64_t id);
// The handle's object; throws IllegalStateException naming `className.member` when released.
JavaRef HandleObject(std::uint64_t id, const std::string& className, const std::string& member);

}  // namespace Engine::detail
