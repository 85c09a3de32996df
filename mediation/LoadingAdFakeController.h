#pragma once
// The short "loading ad" overlay shown before an interstitial: contentObj covers the screen while
// shown. One routine at a time: a new ActiveLoading replaces the running one. Main thread.
#include <functional>

#include "core/base/Singleton.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Mediation {

class LoadingAdFakeController : public Core::SingletonComponent<LoadingAdFakeController> {
public:
    static constexpr const char* kTypeName = "LoadingAdFakeController";
    Engine::Ref<Engine::GameObject> contentObj;

    // Shows (true) or hides contentObj at once, waits `delay` seconds of real time, then calls
    // `callback`. `onCut` runs on a later frame instead when the wait is cut short (replaced by a
    // new call, the overlay deactivated or destroyed).
    void ActiveLoading(bool value, float delay, std::function<void()> callback = nullptr,
                       std::function<void()> onCut = nullptr);
    // True while contentObj is shown.
    bool IsShowing() const;

    void OnStart() override;
    static void DeclareFields(Engine::Serial::TableBuilder<LoadingAdFakeController>& t);

private:
    Engine::Routine LoadingRoutine(bool value, float delay, std::function<void()> callback, std::function<void()> onCut);
    Engine::RoutineHandle loadingCoroutine_;
};

}  // namespace Vankit::Mediation
