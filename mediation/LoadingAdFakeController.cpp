/*
 * Toggles the overlay object, waits in real time and reports through callback or onCut.
 * ActiveLoading stops the routine before it and keeps the new handle, so one wait runs at a time.
 * The guard inside LoadingRoutine tells a finished wait from a cut one.
 */
#include "mediation/LoadingAdFakeController.h"

#include "engine/routine/Waits.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/task/MainThreadQueue.h"
#include "mediation/AdGroups.h"

namespace Vankit::Mediation {

void LoadingAdFakeController::DeclareFields(Engine::Serial::TableBuilder<LoadingAdFakeController>& t) {
    t.Field("contentObj", &LoadingAdFakeController::contentObj);
}

void LoadingAdFakeController::OnStart() {
    if (IsDuplicate()) return;
    if (auto* content = contentObj.get()) content->SetActive(false);
}

bool LoadingAdFakeController::IsShowing() const {
    const auto* content = contentObj.get();
    return content && content->activeSelf();
}

void LoadingAdFakeController::ActiveLoading(bool value, float delay, std::function<void()> callback,
                                            std::function<void()> onCut) {
    if (loadingCoroutine_) StopRoutine(loadingCoroutine_);
    // onCut is copied, not moved, because the next line still needs it when no routine starts.
    loadingCoroutine_ = StartRoutine(LoadingRoutine(value, delay, std::move(callback), onCut));
    if (!loadingCoroutine_ && onCut) Engine::MainThreadContext::Post(std::move(onCut));  // inactive: nothing runs
}

Engine::Routine LoadingAdFakeController::LoadingRoutine(bool value, float delay, std::function<void()> callback,
                                                        std::function<void()> onCut) {
    RoutineCutGuard guard(std::move(onCut));
    if (auto* content = contentObj.get()) content->SetActive(value);
    co_await Engine::WaitForSecondsRealtime{delay};
    // Set before callback runs, since callback may call ActiveLoading again and so stop this very
    // routine after its wait has ended.
    guard.done = true;
    if (callback) callback();
}

}  // namespace Vankit::Mediation
