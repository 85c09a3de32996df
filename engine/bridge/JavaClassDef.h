#pragma once
// The definition of a stand-in Java class: its name, superclass, interfaces, the API level it
// appears at, and its constructors, static and instance methods and fields. Methods are found
// by name and exact argument types (overloads in declaration order, then the superclass's).
//
//   JavaClassDef def("android.os.Vibrator");
//   def.Method<Vibrator>("vibrate", {JavaType::Long()}, JavaType::Void(),
//                        [](Vibrator& v, const JavaArgs& a) { v.Vibrate(a[0].AsLong()); });
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/bridge/JavaException.h"
#include "engine/bridge/JavaInstance.h"
#include "engine/bridge/JavaValue.h"

namespace Engine {

struct JavaMethodDef {
    std::string name;  // "<init>" for a constructor
    std::vector<JavaType> params;
    JavaType result;
    bool isStatic = false;
    // `self` is null for static methods and constructors (which return the new object).
    std::function<JavaValue(JavaInstance* self, const JavaArgs& args)> fn;

    // "vibrate(long[], int)"
    std::string Signature() const;
};

struct JavaFieldDef {
    std::string name;
    JavaType type;
    bool isStatic = false;
    std::function<JavaValue(JavaInstance* self)> get;
};

class JavaClassDef {
public:
    explicit JavaClassDef(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::string& Base() const { return base_; }
    const std::vector<std::string>& Interfaces() const { return interfaces_; }
    int MinApiLevel() const { return minApi_; }
    const std::vector<JavaMethodDef>& Methods() const { return methods_; }
    const std::vector<JavaFieldDef>& Fields() const { return fields_; }

    JavaClassDef& Extends(std::string baseClass) {
        base_ = std::move(baseClass);
        return *this;
    }
    JavaClassDef& Implements(std::string interfaceName) {
        interfaces_.push_back(std::move(interfaceName));
        return *this;
    }
    // Below this API level of the device profile the class does not exist (ClassNotFoundException).
    JavaClassDef& Since(int apiLevel) {
        minApi_ = apiLevel;
        return *this;
    }

    // fn(const JavaArgs&) -> a value of `result` (or nothing for void).
    template <class F>
    JavaClassDef& StaticMethod(std::string name, std::vector<JavaType> params, JavaType result, F fn) {
        return Add({std::move(name), std::move(params), std::move(result), true,
                    [fn = std::move(fn)](JavaInstance*, const JavaArgs& a) -> JavaValue {
                        if constexpr (std::is_void_v<std::invoke_result_t<const F&, const JavaArgs&>>) {
                            fn(a);
                            return {};
                        } else {
                            return JavaValue(fn(a));
                        }
                    }});
    }

    // fn(T& self, const JavaArgs&); T is the C++ stand-in type of the instances.
    template <class T, class F>
    JavaClassDef& Method(std::string name, std::vector<JavaType> params, JavaType result, F fn) {
        return Add({std::move(name), std::move(params), std::move(result), false,
                    [fn = std::move(fn)](JavaInstance* self, const JavaArgs& a) -> JavaValue {
                        T& t = Self<T>(self);
                        if constexpr (std::is_void_v<std::invoke_result_t<const F&, T&, const JavaArgs&>>) {
                            fn(t, a);
                            return {};
                        } else {
                            return JavaValue(fn(t, a));
                        }
                    }});
    }

    // make(const JavaArgs&) -> std::shared_ptr<T> (T a JavaInstance).
    template <class F>
    JavaClassDef& Constructor(std::vector<JavaType> params, F make) {
        return Add({"<init>", std::move(params), JavaType::Object(name_), true,
                    [make = std::move(make)](JavaInstance*, const JavaArgs& a) -> JavaValue {
                        return JavaValue(JavaRef(make(a)));
                    }});
    }

    // get() -> a value of `type`.
    template <class F>
    JavaClassDef& StaticField(std::string name, JavaType type, F get) {
        fields_.push_back({std::move(name), std::move(type), true,
                           [get = std::move(get)](JavaInstance*) -> JavaValue { return JavaValue(get()); }});
        return *this;
    }

    // get(T& self) -> a value of `type`.
    template <class T, class F>
    JavaClassDef& Field(std::string name, JavaType type, F get) {
        fields_.push_back({std::move(name), std::move(type), false,
                           [get = std::move(get)](JavaInstance* self) -> JavaValue {
                               return JavaValue(get(Self<T>(self)));
                           }});
        return *this;
    }

    JavaClassDef& Add(JavaMethodDef method) {
        methods_.push_back(std::move(method));
        return *this;
    }

private:
    template <class T>
    static T& Self(JavaInstance* self) {
        T* t = dynamic_cast<T*>(self);
        if (!t)
            throw JavaException("java.lang.ClassCastException",
                                (self ? self->ClassName() : std::string("null")) + " is not the stand-in type");
        return *t;
    }

    std::string name_;
    std::string base_;
    std::vector<std::string> interfaces_;
    int minApi_ = 0;
    std::vector<JavaMethodDef> methods_;
    std::vector<JavaFieldDef> fields_;
};

}  // namespace Engine
