/*
 * Keeps two process-wide tables: live adapter factories searched by mediation type, and creators
 * searched by type name with one cached result. Each table is built on first use, guarded by its
 * own mutex, and registers a callback with ProcessState that empties it. Factory objects leave as
 * shared pointers, so one already handed out survives a later clear.
 */
#include "mediation/AdapterFactoryRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

#include "core/logger/VLogger.h"
#include "engine/core/EnumNames.h"
#include "engine/core/ProcessState.h"

namespace Vankit::Mediation {

using Logger::VLogger;

namespace {
struct Registry {
    std::mutex lock;
    std::vector<std::shared_ptr<IAdapterFactory>> factories;
};

// The registry is allocated once and never deleted, so the reference stays valid during static
// destruction and the pointer captured by the reset callback cannot dangle. The callback empties
// the contents but keeps the object and its mutex.
Registry& R() {
    static Registry* r = [] {
        auto* reg = new Registry();
        Engine::ProcessState::Register("Vankit.Mediation.AdapterFactoryRegistry", [reg] {
            std::lock_guard guard(reg->lock);
            reg->factories.clear();
        });
        return reg;
    }();
    return *r;
}

struct TypeTable {
    std::mutex lock;
    std::map<std::string, AdapterFactory::Creator> creators;  // by full type name
    std::shared_ptr<IAdapterFactory> cached;
};

// Same lifetime scheme as R(). Its callback drops the cached factory along with the creators, so
// the next look-up needs a fresh registration.
TypeTable& Types() {
    static TypeTable* t = [] {
        auto* table = new TypeTable();
        Engine::ProcessState::Register("Vankit.Mediation.AdapterFactory", [table] {
            std::lock_guard guard(table->lock);
            table->creators.clear();
            table->cached.reset();
        });
        return table;
    }();
    return *t;
}

// For example, "Foo" becomes "Vankit.Mediation.AdapterFactory,Foo". Registration and look-up both
// build their key here, so they cannot drift apart.
std::string FullTypeName(const std::string& assemblyName) {
    return std::string(AdapterFactory::PlatformNamespace) + ".AdapterFactory," + assemblyName;
}
}  // namespace

void AdapterFactoryRegistry::RegisterFactory(std::shared_ptr<IAdapterFactory> factory) {
    if (!factory) {
        VLogger::LogError("Cannot register null adapter factory", "default");
        return;
    }
    // Read before the move below, which leaves factory null.
    const auto type = factory->MediationType();
    {
        auto& r = R();
        std::lock_guard guard(r.lock);
        r.factories.push_back(std::move(factory));
    }
    VLogger::LogInfo("Registered adapter factory for " + Engine::EnumToString(type), "default");
}

// MediationType() runs on the factories while the lock is held. The mutex is not recursive, so an
// implementation must not call back into this registry from there.
std::shared_ptr<IAdapterFactory> AdapterFactoryRegistry::GetFactory(Core::MediationType type) {
    auto& r = R();
    std::lock_guard guard(r.lock);
    const auto it = std::find_if(r.factories.begin(), r.factories.end(),
                                 [type](const auto& f) { return f->MediationType() == type; });
    return it == r.factories.end() ? nullptr : *it;
}

std::vector<std::shared_ptr<IAdapterFactory>> AdapterFactoryRegistry::GetAllFactories() {
    auto& r = R();
    std::lock_guard guard(r.lock);
    return r.factories;
}

bool AdapterFactoryRegistry::HasFactory(Core::MediationType type) { return GetFactory(type) != nullptr; }

void AdapterFactoryRegistry::Clear() {
    auto& r = R();
    std::lock_guard guard(r.lock);
    r.factories.clear();
}

void AdapterFactory::RegisterFactoryType(const std::string& assemblyName, Creator create) {
    auto& t = Types();
    std::lock_guard guard(t.lock);
    // Registering the same assembly name again replaces its creator; a factory that is already
    // cached stays as it is.
    t.creators[FullTypeName(assemblyName)] = std::move(create);
}

std::shared_ptr<IAdapterFactory> AdapterFactory::GetAdapterFactory(const std::string& assemblyName) {
    auto& t = Types();
    Creator create;
    {
        std::lock_guard guard(t.lock);
        if (t.cached) return t.cached;
        const std::string name = FullTypeName(assemblyName);
        const auto it = t.creators.find(name);
        if (it == t.creators.end() || !it->second) throw std::runtime_error(name + " type could not be found.");
        // Copied so that the call below does not depend on the table entry, which may be replaced
        // or cleared once the lock is released.
        create = it->second;
    }
    // Holding the lock here would deadlock a creator that calls RegisterFactoryType.
    auto made = create();  // outside the lock: the creator may register
    std::lock_guard guard(t.lock);
    t.cached = made;
    return made;
}

}  // namespace Vankit::Mediation
