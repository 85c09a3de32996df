/*
 * Stores the caller's callbacks, starts an animator state and returns at once; the callbacks run
 * later, when the animation events arrive. ActiveLoading comes before DisableLoading, because the
 * type it records picks the out-state and decides whether the fill bar is in use. That type stays
 * set after the out-state ends, until the next ActiveLoading. Each UI reference is checked before
 * use, so a screen without a bar or a text skips just that part.
 */
#include "core/scene/LoadingTransitionManager.h"

#include <utility>

#include "core/utils/BuildVersionManager.h"
#include "engine/core/Format.h"
#include "engine/math/Ease.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace Vankit::SceneSystem {

namespace {
// Takes the one-shot callback out of its slot before running it, so a callback that stores a new
// one for the same slot keeps it.
void RunOnce(LoadingTransitionManager::Action& slot) {
    LoadingTransitionManager::Action callback = std::exchange(slot, nullptr);
    if (callback) callback();
}

Engine::RectTransform* RectOf(Engine::Image* image) {
    return image ? image->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
}
}  // namespace

void LoadingTransitionManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsDuplicate()) return;
    // Has to be read before SetupUIForActiveTransition first sets the width to 0. That method
    // needs the height from here to put back.
    if (Engine::RectTransform* rect = RectOf(fillProgressImage.get())) sizeFill = rect->sizeDelta();
    version = Core::BuildVersionManager::Version();
}

void LoadingTransitionManager::ActiveLoading(TransitionType type, Action callBackStartAnimIn, Action callBackEndAnimIn) {
    currentTransitionTypeRunning = type;
    // Both slots are filled before the state starts, so its events find them. A callback left from
    // an earlier call whose event has not come yet is replaced without being run.
    callBackStartAnimInEvent = std::move(callBackStartAnimIn);
    callBackEndAnimInEvent = std::move(callBackEndAnimIn);
    SetupUIForActiveTransition();
    PlayFromStart(GetNameAnimIn(type));
}

void LoadingTransitionManager::DisableLoading(Action callBackStartAnimOut, Action callBackEndAnimOut) {
    callBackStartAnimOutEvent = std::move(callBackStartAnimOut);
    callBackEndAnimOutEvent = std::move(callBackEndAnimOut);
    if (Engine::Text* text = versionTxt.get()) text->gameObject().SetActive(false);
    PlayFromStart(GetNameAnimOut(currentTransitionTypeRunning));
}

void LoadingTransitionManager::FillLoading(float percent, Action callBack) {
    // The text jumps to the new value while the bar glides to it: 0.5 writes 50 at once, and the
    // fill follows over the tween.
    if (Engine::Text* text = percentTxt.get()) text->text = Engine::Format("{0}%", percent * 100.0f);
    Engine::Image* image = fillProgressImage.get();
    if (!image) {
        // With no image there is no tween to wait for, so the callback runs before this call
        // returns.
        if (callBack) callBack();
        return;
    }
    // SceneLoadManager calls this every frame of a FadeProgress load, so the previous tween may
    // still be running; killing it keeps two tweens from driving the same fill amount.
    Engine::Tweens::Kill(Engine::TweenTarget(image));
    Engine::UiTweens::FillAmount(*image, percent, 0.02f)
        .SetEase(Engine::Ease::InOutQuad)
        .SetUpdate(Engine::TweenUpdate::Unscaled)
        .OnComplete([callBack = std::move(callBack)] {
            if (callBack) callBack();
        });
}

void LoadingTransitionManager::FillLoadingForType2(float percent, Action callBack) {
    if (currentTransitionTypeRunning == TransitionType::FadeProgress) FillLoading(percent, std::move(callBack));
}

void LoadingTransitionManager::StartLoadingInAnimEvent() { RunOnce(callBackStartAnimInEvent); }
void LoadingTransitionManager::EndLoadingInAnimEvent() { RunOnce(callBackEndAnimInEvent); }
void LoadingTransitionManager::StartLoadingOutAnimEvent() { RunOnce(callBackStartAnimOutEvent); }

void LoadingTransitionManager::EndLoadingOutAnimEvent() {
    RunOnce(callBackEndAnimOutEvent);
    PlayFromStart(nameAnimIdle);
}

void LoadingTransitionManager::UpdateVersionTxt() {
    // Hiding the version empties the text and leaves its object alone; SetupUIForActiveTransition
    // activates that object whatever isShowVersion says.
    if (Engine::Text* text = versionTxt.get()) text->text = isShowVersion ? version : "";
}

void LoadingTransitionManager::SetupUIForActiveTransition() {
    UpdateVersionTxt();
    if (Engine::Text* text = versionTxt.get()) text->gameObject().SetActive(true);
    if (currentTransitionTypeRunning != TransitionType::FadeProgress) return;
    Engine::Image* image = fillProgressImage.get();
    if (Engine::RectTransform* rect = RectOf(image)) {
        // A tween still running on this rect would overwrite the size set below.
        Engine::Tweens::Kill(Engine::TweenTarget(&rect->transform()));
        // Only the width collapses: a bar created at 400 x 20 becomes 0 x 20.
        rect->SetSizeDelta(Engine::Vector2(0, sizeFill.y));
    }
    // Clears the amount left by the previous load, which ends at 1, so the bar starts empty.
    if (image) image->SetFillAmount(0);
}

std::string LoadingTransitionManager::GetNameAnimIn(TransitionType type) const {
    // The first row of a type wins and later rows of the same type are ignored. The default is for
    // a type without a row; a row with an empty name returns that empty name.
    for (const TransitionInfo& row : listTransitionInfo)
        if (row.transitionType == type) return row.nameAnimIn;
    return kDefaultAnimIn;
}

std::string LoadingTransitionManager::GetNameAnimOut(TransitionType type) const {
    for (const TransitionInfo& row : listTransitionInfo)
        if (row.transitionType == type) return row.nameAnimOut;
    return kDefaultAnimOut;
}

// Collects every name PlayFromStart can be given, each once and in order of first appearance. The
// defaults are listed even when each type has its own row. With no rows the result is the two
// defaults and the idle state.
std::vector<std::string> LoadingTransitionManager::AnimatorStatesUsed() const {
    std::vector<std::string> states;
    auto add = [&states](const std::string& name) {
        for (const std::string& s : states)
            if (s == name) return;
        states.push_back(name);
    };
    for (const TransitionInfo& row : listTransitionInfo) {
        add(row.nameAnimIn);
        add(row.nameAnimOut);
    }
    add(kDefaultAnimIn);
    add(kDefaultAnimOut);
    add(nameAnimIdle);
    return states;
}

const Engine::Animator* LoadingTransitionManager::StatesAnimator() const {
    // The animator that PlayFromStart uses is the one to check the states against; the interface's
    // own choice serves only when none is set.
    if (const Engine::Animator* a = animator.get()) return a;
    return IAnimatorStateUser::StatesAnimator();
}

void LoadingTransitionManager::PlayFromStart(const std::string& state) {
    if (Engine::Animator* a = animator.get()) a->Play(state, 0, 0);
}

void LoadingTransitionManager::DeclareFields(Engine::Serial::TableBuilder<LoadingTransitionManager>& t) {
    // The version, sizeFill, the running type and the callbacks are left out because they are set
    // while running, not read from scene data.
    t.Field("animator", &LoadingTransitionManager::animator)
        .Field("fillProgressImage", &LoadingTransitionManager::fillProgressImage)
        .Field("percentTxt", &LoadingTransitionManager::percentTxt)
        .Field("versionTxt", &LoadingTransitionManager::versionTxt)
        .Field("isShowVersion", &LoadingTransitionManager::isShowVersion)
        .Field("listTransitionInfo", &LoadingTransitionManager::listTransitionInfo)
        .Field("nameAnimIdle", &LoadingTransitionManager::nameAnimIdle);

}

}  // namespace Vankit::SceneSystem
