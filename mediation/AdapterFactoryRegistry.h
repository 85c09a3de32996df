#pragma once
// The adapter factories of every network, in registration order. Factories register from start
// hooks; registration may come from any thread (one process-wide lock guards each operation).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mediation/AdapterInterfaces.h"

namespace Vankit::Mediation {

class AdapterFactoryRegistry {
public:
    // Appends (a second factory of a network is kept too); null is refused with an error line.
    static void RegisterFactory(std::shared_ptr<IAdapterFactory> factory);
    // The first registered factory of the network, or null.
    static std::shared_ptr<IAdapterFactory> GetFactory(Core::MediationType type);
    // A copy, in registration order, to iterate without the lock.
    static std::vector<std::shared_ptr<IAdapterFactory>> GetAllFactories();
    static bool HasFactory(Core::MediationType type);
    static void Clear();
};

// Factory look-up by name, over a closed table of factory types registered in code (never from
// remote values or files). Main thread.
class AdapterFactory {
public:
    static constexpr const char* PlatformNamespace = "Vankit.Mediation";
    using Creator = std::function<std::shared_ptr<IAdapterFactory>()>;

    // Adds the type "Vankit.Mediation.AdapterFactory,<assemblyName>" to the table.
    static void RegisterFactoryType(const std::string& assemblyName, Creator create);
    // The cached factory, else a new one of the named type (cached; a creator that makes nothing
    // clears the cache and answers null). An unknown name throws std::runtime_error
    // "<type name> type could not be found.".
    static std::shared_ptr<IAdapterFactory> GetAdapterFactory(const std::string& assemblyName);
};

}  // namespace Vankit::Mediation
