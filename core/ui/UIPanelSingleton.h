#pragma once
// The base of panels that exist once per scene and are reached through a static accessor.
// The first copy created while no live instance exists becomes the instance (a destroyed one
// counts as absent, so the next scene's copy takes its place); later copies stay as they are.
// Instance(onHasInstance) without a live instance keeps the callback pending (replacing an
// earlier one); it runs for every instance that appears later and stays pending after it runs.
// Given an owner, the pending callback is skipped once the owner is dead.
#include <functional>
#include <string>

#include "core/ui/UIPanel.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace Vankit::UISystem {

template <class T>
class UIPanelSingleton : public UIPanel {
public:
    using InstanceCallback = std::function<void(T*)>;

    // The live instance (the callback, when given, runs with it at once); else null, with the
    // callback kept pending.
    static T* Instance(InstanceCallback onHasInstance = {}) { return Instance(std::move(onHasInstance), {}); }
    // The same, with the callback's owner: a pending callback whose owner has died is skipped.
    static T* Instance(InstanceCallback onHasInstance, Engine::TweenTarget owner) {
        State& s = S();
        if (T* instance = s.instance.get()) {
            if (onHasInstance && owner.alive()) onHasInstance(instance);
            return instance;
        }
        s.pending = std::move(onHasInstance);
        s.owner = std::move(owner);
        return nullptr;
    }
    static bool IsInstanceValid() { return S().instance.alive(); }

    void OnCreate() override {
        State& s = S();
        if (!s.instance.alive()) {
            T* self = static_cast<T*>(this);
            s.instance = Engine::Ref<T>(self);
            if (s.pending && s.owner.alive()) {
                InstanceCallback callback = s.pending;
                callback(self);
            }
        }
        UIPanel::OnCreate();
    }

private:
    struct State {
        Engine::Ref<T> instance;
        InstanceCallback pending;
        Engine::TweenTarget owner;
    };
    static State& S() {
        static State* state = [] {
            auto* p = new State();
            Engine::ProcessState::Register("Vankit.UIPanelSingleton." + Engine::TypeName<T>(), [p] { *p = State{}; });
            return p;
        }();
        return *state;
    }
};

}  // namespace Vankit::UISystem
