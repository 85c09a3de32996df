#pragma once
// The four singleton bases of the SDK. A derived class names itself as T; each closed type keeps
// its own instance. The component bases treat a destroyed component as absent.
#include <atomic>
#include <mutex>
#include <string>

#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"
#include "engine/core/Log.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vankit::Core {

// A plain object made by T's parameterless constructor on first access; logs one line then.
// Not safe to reach first from several threads (use ThreadSafeSingleton for that).
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) {
            instance_ = new T();
            Engine::ProcessState::Register("Vankit.Singleton." + Engine::TypeName<T>(), [] {
                delete instance_;
                instance_ = nullptr;
            });
            Vankit::Logger::VLogger::LogInfo("[Vankit] Singleton<" + Engine::TypeName<T>() + "> created", "default");
        }
        return *instance_;
    }
    static T& I() { return Instance(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* instance_ = nullptr;
};

// Double-checked creation under a lock; a throwing constructor stores nothing and the
// exception goes on to the caller. Keeps its own instance, apart from Singleton<T>'s.
template <class T>
class ThreadSafeSingleton : public Singleton<T> {
public:
    static T& Instance() {
        T* p = instance_.load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard lock(lock_);
        p = instance_.load(std::memory_order_relaxed);
        if (!p) {
            p = new T();
            instance_.store(p, std::memory_order_release);
            Engine::ProcessState::Register("Vankit.ThreadSafeSingleton." + Engine::TypeName<T>(), [] {
                delete instance_.exchange(nullptr);
            });
        }
        return *p;
    }
    static T& I() { return Instance(); }

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex lock_;
};

namespace detail {
// The stored instance of a component singleton base, one per base kind and T.
template <class T, class Kind>
struct ComponentStore {
    static Engine::Ref<T>& Stored() {
        static Engine::Ref<T>* r = [] {
            auto* ref = new Engine::Ref<T>();
            Engine::ProcessState::Register(std::string(Kind::kName) + "." + Engine::TypeName<T>(), [ref] {
                ref->Reset();
                BlockLogged() = false;
            });
            return ref;
        }();
        return *r;
    }
    static bool& BlockLogged() {
        static bool logged = false;
        return logged;
    }
    // The first live T in the loaded scenes, else a new scene object named after T carrying a
    // new T; null during app quit and scene teardown, which create nothing (logged once).
    static T* FindOrCreate() {
        if (T* found = Engine::World::Main().template FindFirstOfType<T>()) return found;
        auto& world = Engine::World::Main();
        if (world.IsQuitting() || world.InTeardown()) {
            if (!BlockLogged()) {
                BlockLogged() = true;
                Engine::Log::Warning("[Vankit] " + Engine::TypeName<T>() +
                                     ".Instance is not created while the app quits or a scene is torn down.");
            }
            return nullptr;
        }
        auto& go = world.CreateObject(Engine::TypeName<T>());
        return &go.template AddComponent<T>();
    }
};
struct SingletonComponentKind {
    static constexpr const char* kName = "Vankit.SingletonComponent";
};
struct CustomSingletonKind {
    static constexpr const char* kName = "Vankit.CustomSingleton";
};
}  // namespace detail

// A scene component: the first live T in the loaded scenes, else a new scene object named after T.
template <class T>
class SingletonComponent : public Engine::Component {
    using Store = detail::ComponentStore<T, detail::SingletonComponentKind>;

public:
    // Empty (a dead Ref) only during app quit or scene teardown.
    static Engine::Ref<T> Instance() {
        auto& s = Store::Stored();
        if (s.alive()) return s;
        T* found = Store::FindOrCreate();
        if (found && found->alive()) s = Engine::Ref<T>(found);
        return s;
    }
    static Engine::Ref<T> I() { return Instance(); }
    // True when the stored instance is alive; never searches, never creates.
    static bool IsInstanceValid() { return Store::Stored().alive(); }
    void EnsureInstance() {}
    // True for a later copy that destroyed its own object in OnCreate: it must not act.
    bool IsDuplicate() const { return duplicate_; }

    void OnCreate() override {
        auto& s = Store::Stored();
        if (s.alive() && s.get() != static_cast<T*>(this)) {
            duplicate_ = true;
            Engine::Destroy(gameObject());
            return;
        }
        s = Engine::Ref<T>(static_cast<T*>(this));
    }

private:
    bool duplicate_ = false;
};

// Like SingletonComponent, without the duplicate check; Init runs on each acquisition (the first
// access, and again whenever the instance had died and was found or made anew).
template <class T>
class CustomSingleton : public Engine::Component {
    using Store = detail::ComponentStore<T, detail::CustomSingletonKind>;

public:
    static Engine::Ref<T> Instance() {
        auto& s = Store::Stored();
        if (s.alive()) return s;
        T* found = Store::FindOrCreate();
        if (!found || !found->alive()) return {};
        s = Engine::Ref<T>(found);
        if (auto* custom = dynamic_cast<CustomSingleton<T>*>(found)) custom->Init();
        return s;
    }
    static Engine::Ref<T> I() { return Instance(); }
    static bool IsInstanceValid() { return Store::Stored().alive(); }

    virtual void Init() = 0;
};

}  // namespace Vankit::Core
