#pragma once
// Values that cross the Java bridge: the Java types the bridge carries (boolean, int, long,
// float, double, String, int[], long[], objects) and a value of one of them.
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

class JavaInstance;
// A Java-side reference to an object (the Java heap's own reference; null allowed).
using JavaRef = std::shared_ptr<JavaInstance>;

enum class JavaKind { Void, Boolean, Int, Long, Float, Double, String, IntArray, LongArray, Object };

// "void", "boolean", "int", "long", "float", "double", "String", "int[]", "long[]", "Object".
const char* JavaKindName(JavaKind kind);

// A declared parameter, result or field type. Object types carry a class or interface name;
// an argument matches when it is null or an instance of that type.
struct JavaType {
    JavaKind kind = JavaKind::Void;
    std::string className;  // Object only

    static JavaType Void() { return {JavaKind::Void, {}}; }
    static JavaType Boolean() { return {JavaKind::Boolean, {}}; }
    static JavaType Int() { return {JavaKind::Int, {}}; }
    static JavaType Long() { return {JavaKind::Long, {}}; }
    static JavaType Float() { return {JavaKind::Float, {}}; }
    static JavaType Double() { return {JavaKind::Double, {}}; }
    static JavaType String() { return {JavaKind::String, {}}; }
    static JavaType IntArray() { return {JavaKind::IntArray, {}}; }
    static JavaType LongArray() { return {JavaKind::LongArray, {}}; }
    static JavaType Object(std::string name = "java.lang.Object") { return {JavaKind::Object, std::move(name)}; }

    // Java spelling: "long", "long[]", "android.content.Context".
    std::string Name() const;
    bool operator==(const JavaType&) const = default;
};

class JavaValue {
public:
    JavaValue() = default;  // void
    JavaValue(bool v) : v_(v) {}
    JavaValue(int v) : v_(v) {}
    JavaValue(long v) : v_(static_cast<long long>(v)) {}
    JavaValue(long long v) : v_(v) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(std::vector<int> v) : v_(std::move(v)) {}
    JavaValue(std::vector<long long> v) : v_(std::move(v)) {}
    JavaValue(std::nullptr_t) : v_(JavaRef{}) {}  // the null object
    template <class T, std::enable_if_t<std::is_base_of_v<JavaInstance, T>, int> = 0>
    JavaValue(std::shared_ptr<T> object) : v_(JavaRef(std::move(object))) {}

    static JavaValue Null() { return JavaValue(nullptr); }

    JavaKind Kind() const;
    bool IsVoid() const { return Kind() == JavaKind::Void; }
    bool IsNull() const;  // an object value whose reference is null

    // Typed reads; the wrong kind throws JavaException (java.lang.ClassCastException).
    bool AsBoolean() const;
    int AsInt() const;
    long long AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const std::vector<int>& AsIntArray() const;
    const std::vector<long long>& AsLongArray() const;
    const JavaRef& AsObject() const;

    // The value's Java type name; for an object its runtime class, "null" for the null object.
    std::string TypeName() const;
    // Call-log text: "long=50", "String=\"vibrator\"", "long[]=[0, 50]", "object=android.os.Vibrator@3".
    std::string Text() const;

private:
    template <class T> const T& Get(JavaKind want) const;
    std::variant<std::monostate, bool, int, long long, float, double, std::string, std::vector<int>,
                 std::vector<long long>, JavaRef>
        v_;
};

using JavaArgs = std::vector<JavaValue>;

}  // namespace Engine
