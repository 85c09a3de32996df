#include "engine/bridge/JavaValue.h"

#include <charconv>

#include "engine/bridge/JavaException.h"
#include "engine/bridge/JavaInstance.h"

namespace Engine {

namespace {
template <class F>
std::string Shortest(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string Join(const std::vector<T>& items) {
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(items[i]);
    }
    return s + "]";
}
}  // namespace

const char* JavaKindName(JavaKind kind) {
    switch (kind) {
        case JavaKind::Void: return "void";
        case JavaKind::Boolean: return "boolean";
        case JavaKind::Int: return "int";
        case JavaKind::Long: return "long";
        case JavaKind::Float: return "float";
        case JavaKind::Double: return "double";
        case JavaKind::String: return "String";
        case JavaKind::IntArray: return "int[]";
        case JavaKind::LongArray: return "long[]";
        case JavaKind::Object: return "Object";
    }
    return "?";
}

std::string JavaType::Name() const {
    if (kind == JavaKind::Object) return className.empty() ? "java.lang.Object" : className;
    return JavaKindName(kind);
}

JavaKind JavaValue::Kind() const {
    // Variant order: monostate, bool, int, long long, float, double, string, int[], long[], ref.
    static constexpr JavaKind kinds[] = {JavaKind::Void,   JavaKind::Boolean,  JavaKind::Int,
                                         JavaKind::Long,   JavaKind::Float,    JavaKind::Double,
                                         JavaKind::String, JavaKind::IntArray, JavaKind::LongArray,
                                         JavaKind::Object};
    return kinds[v_.index()];
}

bool JavaValue::IsNull() const {
    const JavaRef* r = std::get_if<JavaRef>(&v_);
    return r && !*r;
}

template <class T>
const T& JavaValue::Get(JavaKind want) const {
    if (const T* p = std::get_if<T>(&v_)) return *p;
    throw JavaException("java.lang.ClassCastException",
                        std::string(JavaKindName(Kind())) + " cannot be read as " + JavaKindName(want));
}

bool JavaValue::AsBoolean() const { return Get<bool>(JavaKind::Boolean); }
int JavaValue::AsInt() const { return Get<int>(JavaKind::Int); }
long long JavaValue::AsLong() const { return Get<long long>(JavaKind::Long); }
float JavaValue::AsFloat() const { return Get<float>(JavaKind::Float); }
double JavaValue::AsDouble() const { return Get<double>(JavaKind::Double); }
const std::string& JavaValue::AsString() const { return Get<std::string>(JavaKind::String); }
const std::vector<int>& JavaValue::AsIntArray() const { return Get<std::vector<int>>(JavaKind::IntArray); }
const std::vector<long long>& JavaValue::AsLongArray() const {
    return Get<std::vector<long long>>(JavaKind::LongArray);
}
const JavaRef& JavaValue::AsObject() const { return Get<JavaRef>(JavaKind::Object); }

std::string JavaValue::TypeName() const {
    if (const JavaRef* r = std::get_if<JavaRef>(&v_)) return *r ? (*r)->ClassName() : "null";
    return JavaKindName(Kind());
}

std::string JavaValue::Text() const {
    switch (Kind()) {
        case JavaKind::Void: return "void";
        case JavaKind::Boolean: return std::string("boolean=") + (AsBoolean() ? "true" : "false");
        case JavaKind::Int: return "int=" + std::to_string(AsInt());
        case JavaKind::Long: return "long=" + std::to_string(AsLong());
        case JavaKind::Float: return "float=" + Shortest(AsFloat());
        case JavaKind::Double: return "double=" + Shortest(AsDouble());
        case JavaKind::String: return "String=\"" + AsString() + "\"";
        case JavaKind::IntArray: return "int[]=" + Join(AsIntArray());
        case JavaKind::LongArray: return "long[]=" + Join(AsLongArray());
        case JavaKind::Object: return "object=" + (AsObject() ? AsObject()->Describe() : std::string("null"));
    }
    return "?";
}

}  // namespace Engine
