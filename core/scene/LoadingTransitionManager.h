#pragma once
// The full-screen transition screen of scene loads. Its animator plays an in-state that covers
// the old scene and an out-state that uncovers the new one, picked per TransitionType from
// listTransitionInfo ("LoadingTransitionInType1" / "LoadingTransitionOutType1" when a type has no
// row); the clips call the four animation events, which run the stored one-shot callbacks. With
// FadeProgress the screen shows a fill bar and a percentage. The version text is computed once,
// at creation.
//
// A scene-component singleton. It declares the states it plays (IAnimatorStateUser), so a scene
// whose animator controller lacks one fails to load.
#include <functional>
#include <string>
#include <vector>

#include "core/scene/TransitionInfo.h"
#include "core/scene/TransitionType.h"
#include "core/base/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateUser.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vankit::SceneSystem {

class LoadingTransitionManager : public Core::SingletonComponent<LoadingTransitionManager>,
                                 public Engine::IAnimatorStateUser {
public:
    static constexpr const char* kTypeName = "LoadingTransitionManager";
    using Action = std::function<void()>;

    static constexpr const char* kDefaultAnimIn = "LoadingTransitionInType1";
    static constexpr const char* kDefaultAnimOut = "LoadingTransitionOutType1";

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Image> fillProgressImage;
    Engine::Ref<Engine::Text> percentTxt;
    Engine::Ref<Engine::Text> versionTxt;
    bool isShowVersion = true;
    std::string version;
    std::vector<TransitionInfo> listTransitionInfo;
    TransitionType currentTransitionTypeRunning = TransitionType::Zoom;
    // The fill image's size (sizeDelta) at creation.
    Engine::Vector2 sizeFill;
    Action callBackStartAnimInEvent;
    Action callBackEndAnimInEvent;
    Action callBackStartAnimOutEvent;
    Action callBackEndAnimOutEvent;
    std::string nameAnimIdle = "LoadingTransitionIdle";

    // Plays the in-state of `type` from its start, after preparing the screen.
    void ActiveLoading(TransitionType type, Action callBackStartAnimIn, Action callBackEndAnimIn);
    // Hides the version text and plays the out-state of the running type from its start.
    void DisableLoading(Action callBackStartAnimOut, Action callBackEndAnimOut);
    // Shows percent (0..1) as "<percent × 100>%" and tweens the fill amount to it in 0.02 s
    // (InOutQuad, unscaled); the callback runs when that tween completes.
    void FillLoading(float percent, Action callBack);
    // FillLoading only while the running type is FadeProgress.
    void FillLoadingForType2(float percent, Action callBack);

    // Animation events (named operations of the type record).
    void StartLoadingInAnimEvent();
    void EndLoadingInAnimEvent();
    void StartLoadingOutAnimEvent();
    // Also plays nameAnimIdle from its start.
    void EndLoadingOutAnimEvent();

    const std::string& Version() const { return version; }
    void UpdateVersionTxt();
    void SetupUIForActiveTransition();
    std::string GetNameAnimIn(TransitionType type) const;
    std::string GetNameAnimOut(TransitionType type) const;

    // The singleton step, then sizeFill and version.
    void OnCreate() override;

    std::vector<std::string> AnimatorStatesUsed() const override;
    const Engine::Animator* StatesAnimator() const override;

    static void DeclareFields(Engine::Serial::TableBuilder<LoadingTransitionManager>& t);

private:
    void PlayFromStart(const std::string& state);
};

}  // namespace Vankit::SceneSystem
