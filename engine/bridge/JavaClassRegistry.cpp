#include "engine/bridge/JavaClassRegistry.h"

#include <algorithm>

namespace Engine {

std::string JavaMethodDef::Signature() const {
    std::string s = name + "(";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) s += ", ";
        s += params[i].Name();
    }
    return s + ")";
}

void JavaClassRegistry::Register(JavaClassDef def) {
    auto p = std::make_shared<const JavaClassDef>(std::move(def));
    std::shared_ptr<const JavaClassDef> old;
    std::lock_guard lock(mutex_);
    auto& slot = classes_[p->Name()];
    old.swap(slot);
    slot = std::move(p);
}

std::shared_ptr<const JavaClassDef> JavaClassRegistry::Find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> JavaClassRegistry::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (auto& [name, def] : classes_) names.push_back(name);
    return names;
}

void JavaClassRegistry::Clear() {
    std::map<std::string, std::shared_ptr<const JavaClassDef>> old;
    std::lock_guard lock(mutex_);
    old.swap(classes_);
}

std::vector<std::shared_ptr<const JavaClassDef>> JavaClassRegistry::Chain(const std::string& name) const {
    std::vector<std::shared_ptr<const JavaClassDef>> chain;
    std::lock_guard lock(mutex_);
    std::string next = name;
    while (!next.empty() && chain.size() < 32) {  // a cycle of superclasses ends here
        auto it = classes_.find(next);
        if (it == classes_.end()) break;
        chain.push_back(it->second);
        next = it->second->Base();
    }
    return chain;
}

bool JavaClassRegistry::IsAssignable(const std::string& className, const std::string& typeName) const {
    if (className == typeName || typeName == "java.lang.Object") return true;
    for (auto& def : Chain(className)) {
        if (def->Name() == typeName) return true;
        for (auto& i : def->Interfaces())
            if (i == typeName || (i != className && IsAssignable(i, typeName))) return true;
    }
    return false;
}

}  // namespace Engine
