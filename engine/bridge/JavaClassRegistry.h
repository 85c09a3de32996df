#pragma once
// Stand-in Java classes by name. Filled by explicit Register…JavaClasses(registry) calls from the
// app and the test fixtures; read by the bridge from any thread.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/JavaClassDef.h"

namespace Engine {

class JavaClassRegistry {
public:
    // Replaces a definition of the same name.
    void Register(JavaClassDef def);
    std::shared_ptr<const JavaClassDef> Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    void Clear();

    // The class and its superclasses, most derived first; stops at the first unregistered name.
    std::vector<std::shared_ptr<const JavaClassDef>> Chain(const std::string& name) const;
    // True when `className` is `typeName`, or extends or implements it; everything is a
    // java.lang.Object.
    bool IsAssignable(const std::string& className, const std::string& typeName) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const JavaClassDef>> classes_;
};

}  // namespace Engine
