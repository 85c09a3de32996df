#pragma once
// The reward fly-in effect: coin or diamond icons burst from a point, fly along a randomised
// curved path to the resource's counter and pop there, each carrying its share of the reward
// value. UI icons fly on the manager's own canvas (ShowItemsUI, real time), world icons under
// posItemShowSpriteTrans (ShowItemsSprite, scaled time). A smaller effect floats a value label
// near a counter (ShowSpendItemUI). The static hooks tell listeners when icons start and land.
//
// The canvas is kept above the UI system's canvases (SetupFollowScene, at start and on every
// "UpdateCanvas"). While enabled it hears "UpdateCanvas" (float) and "ShowSpendItemUI"
// (AddItemResourceType, text, bool) on the bus. Missing rows, infos or templates leave their piece
// out without a message. Randomness comes from Engine::GlobalRandom().
#include <functional>
#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "core/ui/AddItemEffectInfo.h"
#include "core/ui/AddItemEffectResourceData.h"
#include "core/ui/AddItemEffectTypes.h"
#include "core/ui/ItemShowSpriteController.h"
#include "core/ui/ItemShowUIController.h"
#include "engine/core/StaticHook.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

class AddItemEffectManager : public Vankit::Core::SingletonComponent<AddItemEffectManager> {
public:
    static constexpr const char* kTypeName = "AddItemEffectManager";
    using TypeEffect = Vankit::UISystem::TypeEffect;
    using Action = std::function<void()>;

    Engine::Asset<AddItemResourceData> addItemResourceData;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> canvasUIRect;
    Engine::Ref<Engine::RectTransform> posRewardUIRect;      // parent of the burst anchors
    Engine::Ref<Engine::RectTransform> posItemShowUIRect;    // parent of UI icons
    Engine::Ref<Engine::RectTransform> posEffectItemUIRect;  // parent of UI landing effects
    Engine::Ref<Engine::Transform> posItemShowSpriteTrans;   // parent of world icons and their landing effects
    std::vector<ShowItemEffectInfo> listShowItemEffectInfo;
    std::vector<ShowItemSpendEffectInfo> listShowItemSpendEffectInfo;
    int countShowUI = 0;  // UI runs from ShowItemsUI to their callback
    bool isCustomConfigCanvas = false;
    std::string customCanvasSortingLayerName = "UI";
    int customCanvasSortingOrder = 0;
    std::vector<Engine::AnimationCurve> animationCurveUI;      // by TypeEffect
    std::vector<Engine::AnimationCurve> animationCurveSprite;  // by TypeEffect
    Engine::Asset<ItemShowUIController> itemShowRewardUIPrefab;
    std::vector<Engine::Ref<ItemShowUIController>> poolItemRewardUI;
    Engine::Asset<ItemShowUIController> itemShowUIPrefab;
    std::vector<Engine::Ref<ItemShowUIController>> poolItemShowUI;
    Engine::Asset<ItemShowSpriteController> itemShowSpritePrefab;
    std::vector<Engine::Ref<ItemShowSpriteController>> poolItemShowSprite;

    // Hooks, empty unless a listener sets them (a process reset empties them).
    static inline Engine::StaticHook<void(AddItemResourceType, bool)> OnShowItemSpendUI{"Vankit.AddItemEffectManager.OnShowItemSpendUI"};
    static inline Engine::StaticHook<void(AddItemResourceType, int)> OnShowItemUI{"Vankit.AddItemEffectManager.OnShowItemUI"};
    static inline Engine::StaticHook<void(AddItemResourceType)> OnStartShowRewardItemUI{"Vankit.AddItemEffectManager.OnStartShowRewardItemUI"};
    static inline Engine::StaticHook<void(AddItemResourceType)> OnEndShowRewardItemUI{"Vankit.AddItemEffectManager.OnEndShowRewardItemUI"};
    static inline Engine::StaticHook<void(AddItemResourceType)> OnStartShowOneItemUI{"Vankit.AddItemEffectManager.OnStartShowOneItemUI"};
    static inline Engine::StaticHook<void(AddItemResourceType, int, bool)> OnEndShowOneItemUI{"Vankit.AddItemEffectManager.OnEndShowOneItemUI"};
    static inline Engine::StaticHook<void(AddItemResourceType)> OnStartShowItemSprite{"Vankit.AddItemEffectManager.OnStartShowItemSprite"};
    static inline Engine::StaticHook<void(AddItemResourceType)> OnEndShowItemSprite{"Vankit.AddItemEffectManager.OnEndShowItemSprite"};

    // UI flavour: min(amountItem, valueReward) icons share valueReward (the last takes the
    // remainder) and fly from startPosTrans (else a burst anchor under posRewardUIRect) to
    // endPosTrans (else the type's counter, else the manager). callbackOne runs as each icon
    // lands, callback once at the end. Nothing for valueReward <= 0.
    void ShowItemsUI(AddItemResourceType itemType, int valueReward, int amountItem, bool isSetData, bool startFadeIn,
                     bool effectItemDone, bool effectEndItem, float startScale, float endScale, float startAngle,
                     float endAngle, float timeBetween, float timeMove, float timeStartFade,
                     Engine::Transform* startPosTrans, Engine::Transform* endPosTrans, Action callbackOne,
                     Action callback, TypeEffect typeEffect);
    // World flavour (both transforms required): `amount` icons, one every timeBetween seconds;
    // callback runs right after the last one left. Nothing at all for amount <= 0.
    void ShowItemsSprite(AddItemResourceType itemType, Engine::Transform* startPosTrans, Engine::Transform* endPosTrans,
                         int amount, bool startFadeIn, bool effectItemDone, bool effectEndItem, float startScale,
                         float endScale, float startAngle, float endAngle, float timeBetween, float timeMove,
                         float timeStartFade, Action callbackOne, Action callback, TypeEffect typeEffect);
    // The floating label of the type (nothing when it has none) rises to (anchorX, anchorY).
    void ShowSpendItemUI(AddItemResourceType type, const std::string& value, bool isSpend, float anchorXMoveValue,
                         float anchorYMoveValue);
    // Stops the manager's routines and disables every pooled anchor, UI icon and world icon.
    void StopAll();
    // Places the canvas above the UI system's canvases (or on the main camera without one).
    void SetupFollowScene();
    // [start, c1, c2, end]: a randomised bulge to one side of the straight line, shaped in
    // screen pixels. UI icons' points are the canvas's own (screen pixels on screen-space
    // canvases); worldPoints (world icons) are world units, projected through the camera of a
    // camera or world-space canvas and back.
    std::vector<Engine::Vector3> CalculateBeautifulCurvePath(const Engine::Vector3& start, const Engine::Vector3& end,
                                                             bool worldPoints = false);
    static float GetTimeDelayCallback(TypeEffect typeEffect);
    // atan2(dy, dx) in degrees.
    static float AngleBetweenTwoPoint(const Engine::Vector3& p1, const Engine::Vector3& p2);
    void Test();

    // Pools: the first inactive instance, activated; else a new copy of the template under the
    // matching parent; null without a template.
    ItemShowUIController* GetItemShowRewardUI();
    ItemShowUIController* GetItemShowUI();
    ItemShowSpriteController* GetItemShowSprite();
    Engine::GameObject* GetEffectEndItem(AddItemResourceType type);
    Engine::GameObject* GetEffectEndItemSprite(AddItemResourceType type);
    // Lookups; null when missing.
    const AddItemResourceInfo* ItemInfo(AddItemResourceType type) const;
    Engine::Transform* GetEndPosTransWithType(AddItemResourceType type);
    ShowItemSpendEffectInfo* GetShowItemSpendEffectInfo(AddItemResourceType type);
    ShowItemEffectInfo* GetShowItemEffectInfo(AddItemResourceType type);

    // Bus listeners.
    void UpdateCanvasListener(float ratio);
    void ShowSpendItemUIListener(AddItemResourceType type, const std::string& value, bool isSpend);

    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;

    static void DeclareFields(Engine::Serial::TableBuilder<AddItemEffectManager>& t);

private:
    // One UI run, handed to its routine by value.
    struct UIRun {
        AddItemResourceType itemType = AddItemResourceType::None;
        int valueReward = 0;
        int amountItem = 0;
        bool isSetData = false;
        bool startFadeIn = false;
        bool effectItemDone = false;
        bool effectEndItem = false;
        float startScale = 1, endScale = 1, startAngle = 0, endAngle = 0;
        float timeBetween = 0, timeMove = 0, timeStartFade = 0;
        Engine::Ref<Engine::Transform> start, end;
        Action callbackOne, callback;
        TypeEffect typeEffect = TypeEffect::Type1;
        Engine::Ref<ItemShowUIController> anchor;  // the burst anchor, when the run made one
    };
    struct SpriteRun {
        AddItemResourceType itemType = AddItemResourceType::None;
        Engine::Ref<Engine::Transform> start, end;
        int amount = 0;
        bool startFadeIn = false, effectItemDone = false, effectEndItem = false;
        float startScale = 1, endScale = 1, startAngle = 0, endAngle = 0;
        float timeBetween = 0, timeMove = 0, timeStartFade = 0;
        Action callbackOne, callback;
        TypeEffect typeEffect = TypeEffect::Type1;
    };
    Engine::Routine IEAnimateItemUI(UIRun run);
    Engine::Routine IEShowItemsSprite(SpriteRun run);
    void EffectItemUI(const UIRun& run, Engine::Vector3 start, Engine::Vector3 end, int value);
    void EndRun(const UIRun& run);
    std::string RandomIcon(AddItemResourceType type, bool ui) const;
    static Engine::AnimationCurve CurveAt(const std::vector<Engine::AnimationCurve>& curves, TypeEffect typeEffect);
    bool listening_ = false;
};

}  // namespace Vankit::UISystem
