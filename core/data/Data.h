#pragma once
// Data<T>: the base of a saved record type T (T derives from Data<T>). Each T has one cached
// instance, loaded from the store (profile "main") on first access and kept for the run.
// Instance() never saves; every setter of a record saves the whole record through Save().
//
// An instance replaced in the cache (Load, SetInstance, LoadStatic, the data monitor's seeding)
// is kept alive until the process state is reset, so a reference taken earlier never dangles;
// it just stops being the cached record.
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataBase.h"
#include "core/data/FileDataHandler.h"
#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"

namespace Vankit::Core {

template <class T>
class Data : public DataBase {
public:
    // The simple type name of T ("GameData").
    std::string Key() const override { return Engine::TypeName<T>(); }

    // Loads the stored record into the cache when one is stored (see Instance); else keeps the
    // cached record, making a fresh one when none is cached.
    virtual void Load();
    // Stamps LastSavedTime and writes the whole record under profile "main".
    virtual void Save();
    virtual void Delete();

    // The cached record, loaded on first access.
    static T& Instance() { return *Shared(); }
    static T& I() { return Instance(); }
    // The cached record as a shared object, loaded on first access.
    static std::shared_ptr<T> Shared();
    static bool IsCached() { return Cache().instance != nullptr; }
    static void SetInstance(std::shared_ptr<T> instance);
    static std::shared_ptr<T> LoadStatic(const std::string& profileId);
    static std::shared_ptr<T> LoadData(const std::string& profileId);
    static std::shared_ptr<T> LoadDataFromHandler(const std::string& profileId);

    static void DeclareFields(Engine::Serial::TableBuilder<Data<T>>& t) {
        t.template Base<DataBase>().KeyProperty([](const Data<T>& d) { return d.Key(); });
    }

protected:
    virtual void OnDataLoaded() {}

private:
    struct CacheState {
        std::shared_ptr<T> instance;
        std::vector<std::shared_ptr<T>> retired;
    };
    static CacheState& Cache();
    static void Replace(std::shared_ptr<T> instance);
    static std::string KeyOfT() { return Engine::TypeName<T>(); }
    static std::string TextOf(const std::shared_ptr<T>& record) {
        return record ? SerializeFieldContractResolver::Serialize<T>(*record) : std::string("null");
    }
};

template <class T>
typename Data<T>::CacheState& Data<T>::Cache() {
    static CacheState* state = [] {
        auto* s = new CacheState();
        Engine::ProcessState::Register("Vankit.Data." + Engine::TypeName<T>(), [s] {
            s->instance.reset();
            s->retired.clear();
        });
        return s;
    }();
    return *state;
}

template <class T>
void Data<T>::Replace(std::shared_ptr<T> instance) {
    auto& c = Cache();
    if (c.instance && c.instance != instance) c.retired.push_back(std::move(c.instance));
    c.instance = std::move(instance);
    if (c.instance) NoteCached(KeyOfT());
}

template <class T>
std::shared_ptr<T> Data<T>::Shared() {
    auto& c = Cache();
    if (!c.instance) {
        c.instance = std::make_shared<T>();
        NoteCached(KeyOfT());
        auto loaded = FileDataHandler::Instance().template Load<T>(c.instance->Key(), "main");
        if (loaded) c.instance = std::move(loaded);
    }
    return c.instance;
}

template <class T>
void Data<T>::SetInstance(std::shared_ptr<T> instance) {
    Replace(std::move(instance));
}

template <class T>
void Data<T>::Load() {
    auto& handler = FileDataHandler::Instance();
    const std::string key = Key();
    std::shared_ptr<T> loaded;
    if (handler.IsExist(key)) loaded = handler.template Load<T>(key, "main");
    if (loaded) {
        Replace(loaded);
        Vankit::Logger::VLogger::LogDebug("Load data " + key + " from " + TextOf(loaded), "default");
    } else {
        if (!Cache().instance) Replace(std::make_shared<T>());
        Vankit::Logger::VLogger::LogDebug("No saved data found for " + key + ", keeping current instance", "default");
    }
    OnDataLoaded();
}

template <class T>
void Data<T>::Save() {
    SetLastSavedTime();
    FileDataHandler::Instance().Save(static_cast<T*>(this), "main");
}

template <class T>
void Data<T>::Delete() {
    FileDataHandler::Instance().template Delete<T>(Key());
}

template <class T>
std::shared_ptr<T> Data<T>::LoadStatic(const std::string& profileId) {
    const std::string key = KeyOfT();
    auto loaded = FileDataHandler::LoadStatic<T>(key, profileId);
    Replace(loaded);
    Vankit::Logger::VLogger::LogDebug("LoadStatic data " + key + " from " + TextOf(loaded) + " using static method",
                                      "default");
    return loaded;
}

template <class T>
std::shared_ptr<T> Data<T>::LoadData(const std::string& profileId) {
    const std::string key = KeyOfT();
    auto loaded = FileDataHandler::LoadStatic<T>(key, profileId);
    Vankit::Logger::VLogger::LogDebug("LoadData " + key + " from " + TextOf(loaded) + " without affecting instance",
                                      "default");
    return loaded;
}

template <class T>
std::shared_ptr<T> Data<T>::LoadDataFromHandler(const std::string& profileId) {
    const std::string key = KeyOfT();
    auto loaded = FileDataHandler::Instance().template Load<T>(key, profileId);
    Vankit::Logger::VLogger::LogDebug(
        "LoadDataFromHandler " + key + " from " + TextOf(loaded) + " without affecting instance", "default");
    return loaded;
}

}  // namespace Vankit::Core
