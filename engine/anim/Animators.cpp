/*
 * Keeps the list of active animators and advances them from two hooks, one per frame and one per
 * fixed step. Track and Untrack maintain the list, and Pass walks a copy of it, giving each
 * animator the delta its update mode calls for or skipping it. The list and the installed flag
 * share one state object that a process reset returns to empty. Apart from that list, CheckScene
 * walks a scene's components and validates the state names they declare.
 */
#include "engine/anim/Animators.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateUser.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
// The shared life record can outlast the animator, so alive is read first and the raw pointer is
// followed only when it is true.
struct Entry {
    Animator* animator;
    std::shared_ptr<ObjectLife> life;
};
struct SystemState {
    bool installed = false;
    std::vector<Entry> running;
};
SystemState& S() {
    static SystemState* s = [] {
        auto* state = new SystemState();
        ProcessState::Register("Engine.Animators", [state] { *state = SystemState{}; });
        return state;
    }();
    return *s;
}

void Pass(bool fixedStep) {
    const auto running = S().running;  // animators may start or stop others from their events
    for (const Entry& e : running) {
        // Tested at the entry's own turn, since an animator updated earlier in this pass may have
        // destroyed or disabled this one. One tracked during the pass is not in the copy and waits
        // for the next pass.
        if (!e.life->alive.load()) continue;
        Animator& a = *e.animator;
        if (!a.isActiveAndEnabled()) continue;
        float delta = 0;
        // Inside the switch, continue belongs to the for loop and skips the animator, while break
        // goes on to Update. At time scale 0 the frame pass skips a Normal animator but still
        // updates an UnscaledTime one.
        switch (a.updateMode) {
            case AnimatorUpdateMode::Normal:
                if (fixedStep || Time::timeScale() <= 0) continue;
                delta = Time::delta();
                break;
            case AnimatorUpdateMode::UnscaledTime:
                if (fixedStep) continue;
                delta = Time::unscaledDelta();
                break;
            case AnimatorUpdateMode::Fixed:
                if (!fixedStep) continue;
                delta = Time::fixedDelta();
                break;
        }
        Log::Guard([&] { a.Update(delta); }, [&a] { return a.ObjectName(); });
    }
}

// Walks up the parents, putting each name in front: Icon under Button under Canvas gives
// "Canvas/Button/Icon", and a root gives just its own name.
std::string ObjectPath(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}
}  // namespace

const Animator* IAnimatorStateUser::StatesAnimator() const {
    // The interface does not derive from Component, so this casts across to the implementing
    // object's other base. An implementer that is no component gives null, which CheckScene skips.
    const auto* self = dynamic_cast<const Component*>(this);
    return self ? self->GetComponent<Animator>() : nullptr;
}

void Animators::Install() {
    auto& s = S();
    // Without this test a second call would add both hooks again and run each pass twice.
    if (s.installed) return;
    s.installed = true;
    FrameHooks::Main().AddHook(FramePhase::Animators, "Animators", [] { UpdateFrame(); });
    FrameHooks::Main().AddHook(FramePhase::FixedStep, "Animators.Fixed", [] { UpdateFixedStep(); });
    SceneManager::Main().AddBuildCheck("Animator states", &Animators::CheckScene);
}

bool Animators::Installed() { return S().installed; }

std::size_t Animators::Count() {
    std::size_t n = 0;
    // Dead entries can stay in the list until the next Track or Untrack, so its size may be too
    // high and each entry is tested as in Pass.
    for (const Entry& e : S().running)
        if (e.life->alive.load() && e.animator->isActiveAndEnabled()) ++n;
    return n;
}

void Animators::UpdateFrame() { Pass(false); }
void Animators::UpdateFixedStep() { Pass(true); }

void Animators::Track(Animator& animator) {
    auto& list = S().running;
    // Removing first keeps one entry per animator and moves it to the end: with A, B, C running,
    // tracking A again gives B, C, A.
    Untrack(animator);
    list.push_back({&animator, animator.Life()});
}

void Animators::Untrack(Animator& animator) {
    auto& list = S().running;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Entry& e) { return e.animator == &animator || !e.life->alive.load(); }),
               list.end());
}

Result<void> Animators::CheckScene(Scene& scene, const std::string& label) {
    for (GameObject* o : World::Main().SceneOrder(scene))
        for (const auto& c : o->components()) {
            const auto* user = dynamic_cast<const IAnimatorStateUser*>(c.get());
            if (!user) continue;
            const Animator* animator = user->StatesAnimator();
            if (!animator || !animator->controller) continue;
            const std::string where =
                label + ": object '" + ObjectPath(*o) + "', component '" + c->Record().name + "'";
            if (Result<void> valid = Animator::ValidateStates(animator->controller.get(), user->AnimatorStatesUsed(), where);
                !valid)
                return valid;
        }
    return {};
}

void RegisterAnimationTypes(TypeRegistry& registry) {
    RegisterType<RuntimeAnimatorController>(registry);
    RegisterComponent<Animator>(registry);
}

}  // namespace Engine
