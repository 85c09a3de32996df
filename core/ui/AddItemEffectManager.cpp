/*
 * Flies reward icons from a start to a target, on a canvas or as sprites in the world, and floats
 * labels for spent items. ShowItemsUI and ShowItemsSprite pack their arguments into a run, and a
 * routine launches its pooled icons one after another until it ends with the run's callback.
 * CalculateBeautifulCurvePath supplies the bent paths and depends on the render mode that
 * SetupFollowScene gave the canvas, so the canvas has to be placed before icons fly. The static
 * hooks are optional and are tested before they are called.
 */
#include "core/ui/AddItemEffectManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/collections/ArrayExtension.h"
#include "core/events/ComponentEventExtensions.h"
#include "core/logger/VLogger.h"
#include "core/ui/AddItemEffectEvent.h"
#include "core/ui/UISystem.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::UISystem {

using Vankit::Core::ArrayExtension;
using Engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Finds a free view by its own active flag, so a view that is switched on below a hidden parent
// still counts as busy. The view is activated before it is returned; otherwise the next call could
// hand out the same one.
template <class T>
T* TakeView(std::vector<Engine::Ref<T>>& pool, const Engine::Asset<T>& prefab, Engine::Transform* parent) {
    for (const auto& ref : pool) {
        T* view = ref.get();
        if (view && !view->gameObject().activeSelf()) {
            view->gameObject().SetActive(true);
            return view;
        }
    }
    // Without a template the pool cannot grow, and the result is null once its views are busy.
    // Callers have to test for that.
    if (!prefab) return nullptr;
    T* copy = Engine::Instantiate<T>(prefab, parent);
    if (!copy) return nullptr;
    // The assignment replaces the pool's contents, so no iterator or reference into the pool may
    // be kept across this call.
    pool = ArrayExtension::AddElement(pool, Engine::Ref<T>(copy));
    copy->gameObject().SetActive(true);
    return copy;
}

// Follows the reuse and null rules of TakeView for plain objects, which carry the active flag
// themselves instead of through gameObject().
Engine::GameObject* TakeObject(std::vector<Engine::Ref<Engine::GameObject>>& pool,
                               const Engine::Asset<Engine::GameObject>& prefab, Engine::Transform* parent) {
    for (const auto& ref : pool) {
        Engine::GameObject* object = ref.get();
        if (object && !object->activeSelf()) {
            object->SetActive(true);
            return object;
        }
    }
    if (!prefab) return nullptr;
    Engine::GameObject* copy = Engine::Instantiate(prefab, parent);
    if (!copy) return nullptr;
    pool = ArrayExtension::AddElement(pool, Engine::Ref<Engine::GameObject>(copy));
    copy->SetActive(true);
    return copy;
}

Engine::Transform* TransformOf(const Engine::Ref<Engine::RectTransform>& rect) {
    // Null for an empty reference. The pool getters pass that on as the parent, and
    // GetEndPosTransWithType takes it as the sign to fall back.
    return rect ? &rect->transform() : nullptr;
}

// A view's landing step: a landing effect of the type taken from its pool, put where the view is.
// Holds both through Refs, so a view or manager destroyed meanwhile is skipped.
template <class View>
std::function<void()> LandingEffect(AddItemEffectManager* manager, View* view, AddItemResourceType type,
                                    Engine::GameObject* (AddItemEffectManager::*take)(AddItemResourceType)) {
    // The effect is taken from its pool when this step runs, not when the icon starts, so it is
    // not occupied during the flight. The view's position is read at that moment too.
    return [self = Engine::Ref<AddItemEffectManager>(manager), landed = Engine::Ref<View>(view), type, take] {
        if (!self || !landed) return;
        if (Engine::GameObject* effect = (self.get()->*take)(type))
            SetWorldPositionOf(effect->transform(), landed->WorldPosition());
    };
}

using UpdateCanvasFn = void (AddItemEffectManager::*)(float);
using SpendFn = void (AddItemEffectManager::*)(AddItemResourceType, const std::string&, bool);
// The pointer types fix the signatures the bus has to call, and the same constants serve for
// adding and removing the listeners.
constexpr UpdateCanvasFn kUpdateCanvas = &AddItemEffectManager::UpdateCanvasListener;
constexpr SpendFn kSpend = &AddItemEffectManager::ShowSpendItemUIListener;

}  // namespace

void ShowItemEffectInfo::DeclareFields(Engine::Serial::TableBuilder<ShowItemEffectInfo>& t) {
    t.Field("itemResourceType", &ShowItemEffectInfo::itemResourceType)
        .Field("recTrans", &ShowItemEffectInfo::recTrans)
        .Field("effectEndItemUIPrefab", &ShowItemEffectInfo::effectEndItemUIPrefab)
        .Field("poolEffectEndItemUI", &ShowItemEffectInfo::poolEffectEndItemUI)
        .Field("effectEndItemSpritePrefab", &ShowItemEffectInfo::effectEndItemSpritePrefab)
        .Field("poolEffectEndItemSprite", &ShowItemEffectInfo::poolEffectEndItemSprite);
}

void ShowItemSpendEffectInfo::DeclareFields(Engine::Serial::TableBuilder<ShowItemSpendEffectInfo>& t) {
    t.Field("itemResourceType", &ShowItemSpendEffectInfo::itemResourceType)
        .Field("itemSpendShowUIControl", &ShowItemSpendEffectInfo::itemSpendShowUIControl);
}

void AddItemEffectManager::DeclareFields(Engine::Serial::TableBuilder<AddItemEffectManager>& t) {
    using M = AddItemEffectManager;
    t.Field("addItemResourceData", &M::addItemResourceData)
        .Field("canvas", &M::canvas)
        .Field("canvasUIRect", &M::canvasUIRect)
        .Field("posRewardUIRect", &M::posRewardUIRect)
        .Field("posItemShowUIRect", &M::posItemShowUIRect)
        .Field("posEffectItemUIRect", &M::posEffectItemUIRect)
        .Field("posItemShowSpriteTrans", &M::posItemShowSpriteTrans)
        .Field("listShowItemEffectInfo", &M::listShowItemEffectInfo)
        .Field("listShowItemSpendEffectInfo", &M::listShowItemSpendEffectInfo)
        .Field("countShowUI", &M::countShowUI)
        .Field("isCustomConfigCanvas", &M::isCustomConfigCanvas)
        .Field("customCanvasSortingLayerName", &M::customCanvasSortingLayerName)
        .Field("customCanvasSortingOrder", &M::customCanvasSortingOrder)
        .Field("animationCurveUI", &M::animationCurveUI)
        .Field("animationCurveSprite", &M::animationCurveSprite)
        .Field("itemShowRewardUIPrefab", &M::itemShowRewardUIPrefab)
        .Field("poolItemRewardUI", &M::poolItemRewardUI)
        .Field("itemShowUIPrefab", &M::itemShowUIPrefab)
        .Field("poolItemShowUI", &M::poolItemShowUI)
        .Field("itemShowSpritePrefab", &M::itemShowSpritePrefab)
        .Field("poolItemShowSprite", &M::poolItemShowSprite);
}

void AddItemEffectManager::RegisterHookReset() {
    // The hooks are static and outlive the manager, so the reset drops their callables together
    // with whatever those captured. A hook added to the class needs its own line here.
    Engine::ProcessState::Register("Vankit.AddItemEffectManager.Hooks", [] {
        OnShowItemSpendUI = nullptr;
        OnShowItemUI = nullptr;
        OnStartShowRewardItemUI = nullptr;
        OnEndShowRewardItemUI = nullptr;
        OnStartShowOneItemUI = nullptr;
        OnEndShowOneItemUI = nullptr;
        OnStartShowItemSprite = nullptr;
        OnEndShowItemSprite = nullptr;
    });
}

// ---- lifecycle and bus ----

void AddItemEffectManager::OnStart() {
    if (!IsDuplicate()) SetupFollowScene();
}

void AddItemEffectManager::OnActivated() {
    // listening_ pairs the two registrations with their removal: repeated activation adds nothing,
    // and a duplicate, which never registers, has nothing to remove.
    if (IsDuplicate() || listening_) return;
    listening_ = true;
    Vankit::Core::AddEventListener(*this, AddItemEffectEvent::UpdateCanvas, this, kUpdateCanvas);
    Vankit::Core::AddEventListener(*this, AddItemEffectEvent::ShowSpendItemUI, this, kSpend);
}

void AddItemEffectManager::OnDeactivated() {
    if (!listening_) return;
    listening_ = false;
    Vankit::Core::RemoveEventListener(*this, AddItemEffectEvent::UpdateCanvas, this, kUpdateCanvas);
    Vankit::Core::RemoveEventListener(*this, AddItemEffectEvent::ShowSpendItemUI, this, kSpend);
}

// The ratio is not used; the event serves as a signal to read the main canvas or camera again.
void AddItemEffectManager::UpdateCanvasListener(float /*ratio*/) { SetupFollowScene(); }

void AddItemEffectManager::ShowSpendItemUIListener(AddItemResourceType type, const std::string& value, bool isSpend) {
    ShowSpendItemUI(type, value, isSpend, 0.0f, -100.0f);
}

// ---- canvas placement ----

void AddItemEffectManager::SetupFollowScene() {
    Engine::Canvas* own = canvas.get();
    if (!own) return;
    // Starts from an overlay canvas without a camera. This is what remains when there is neither a
    // main canvas nor a main camera, instead of values left by an earlier call.
    own->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    own->worldCamera = nullptr;
    Engine::Canvas* main = nullptr;
    if (Vankit::UISystem::UISystem::IsInstanceValid()) main = Vankit::UISystem::UISystem::Instance()->mainCanvas();
    if (main) {
        own->SetRenderMode(main->renderMode());
        own->worldCamera = main->worldCamera;
        own->sortingLayerName = isCustomConfigCanvas ? customCanvasSortingLayerName : main->sortingLayerName;
        // The effect canvas has to lie above the main canvas and the canvases nested in it. With
        // order 3 on the main canvas and 5 and 8 on nested ones, the highest is 8 and this canvas
        // gets 9.
        int highest = main->sortingOrder;
        for (const Engine::Canvas* c : main->gameObject().GetComponentsInChildren<Engine::Canvas>(true))
            highest = std::max(highest, c->sortingOrder);
        own->sortingOrder = highest + 1;
    } else {
        if (Engine::Camera* camera = Engine::Camera::main()) {
            own->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
            own->worldCamera = Engine::Ref<Engine::Component>(camera);
        }
        own->sortingLayerName = isCustomConfigCanvas ? customCanvasSortingLayerName : "UI";
        own->sortingOrder = 1;
    }
    // Comes last so that the custom order overrides the computed one from either branch. The
    // custom layer name was already chosen inside the branches.
    if (isCustomConfigCanvas) own->sortingOrder = customCanvasSortingOrder;
}

// ---- lookups and pools ----

const AddItemResourceInfo* AddItemEffectManager::ItemInfo(AddItemResourceType type) const {
    return addItemResourceData ? addItemResourceData->GetItemResourceInfo(type) : nullptr;
}

ShowItemEffectInfo* AddItemEffectManager::GetShowItemEffectInfo(AddItemResourceType type) {
    // The first entry of the type wins. The pointer leads into listShowItemEffectInfo, so it must
    // not be kept across a change of that list's size.
    for (ShowItemEffectInfo& info : listShowItemEffectInfo)
        if (info.itemResourceType == type) return &info;
    return nullptr;
}

Engine::Transform* AddItemEffectManager::GetEndPosTransWithType(AddItemResourceType type) {
    if (ShowItemEffectInfo* info = GetShowItemEffectInfo(type))
        if (Engine::Transform* target = TransformOf(info->recTrans)) return target;
    // Falls back to the manager's own transform, both for a type without an entry and for an entry
    // without a counter. The result is therefore never null, which ShowItemsUI relies on for its
    // end point.
    return &transform();
}

ShowItemSpendEffectInfo* AddItemEffectManager::GetShowItemSpendEffectInfo(AddItemResourceType type) {
    for (ShowItemSpendEffectInfo& info : listShowItemSpendEffectInfo)
        if (info.itemResourceType == type) return &info;
    return nullptr;
}

// Anchors and flying icons share one class but keep separate pools, templates and parents, so an
// icon cannot take the place of an anchor.
ItemShowUIController* AddItemEffectManager::GetItemShowRewardUI() {
    return TakeView(poolItemRewardUI, itemShowRewardUIPrefab, TransformOf(posRewardUIRect));
}

ItemShowUIController* AddItemEffectManager::GetItemShowUI() {
    return TakeView(poolItemShowUI, itemShowUIPrefab, TransformOf(posItemShowUIRect));
}

ItemShowSpriteController* AddItemEffectManager::GetItemShowSprite() {
    return TakeView(poolItemShowSprite, itemShowSpritePrefab, posItemShowSpriteTrans.get());
}

Engine::GameObject* AddItemEffectManager::GetEffectEndItem(AddItemResourceType type) {
    ShowItemEffectInfo* info = GetShowItemEffectInfo(type);
    // Null for a type without settings; the landing step then places no effect.
    return info ? TakeObject(info->poolEffectEndItemUI, info->effectEndItemUIPrefab, TransformOf(posEffectItemUIRect))
                : nullptr;
}

Engine::GameObject* AddItemEffectManager::GetEffectEndItemSprite(AddItemResourceType type) {
    ShowItemEffectInfo* info = GetShowItemEffectInfo(type);
    return info ? TakeObject(info->poolEffectEndItemSprite, info->effectEndItemSpritePrefab,
                             posItemShowSpriteTrans.get())
                : nullptr;
}

std::string AddItemEffectManager::RandomIcon(AddItemResourceType type, bool ui) const {
    const AddItemResourceInfo* info = ItemInfo(type);
    // Missing info and an empty icon list both give an empty name, and the list check also keeps
    // Random from drawing out of nothing.
    if (!info) return {};
    const std::vector<std::string>& icons = ui ? info->listIconUI : info->listIcon;
    return icons.empty() ? std::string() : ArrayExtension::Random(icons);
}

Engine::AnimationCurve AddItemEffectManager::CurveAt(const std::vector<Engine::AnimationCurve>& curves,
                                                     TypeEffect typeEffect) {
    // The enum value is the index into the list. With two curves a value of 2 is out of range and
    // falls to the linear curve, as does an entry without keys.
    const auto i = static_cast<std::size_t>(typeEffect);
    if (i < curves.size() && curves[i].length() > 0) return curves[i];
    return Engine::AnimationCurve::Linear(0, 0, 1, 1);  // no curve authored: constant speed
}

float AddItemEffectManager::GetTimeDelayCallback(TypeEffect typeEffect) {
    // Seconds between the last launch step of a UI run and its end; the two curved types get the
    // longer time.
    return typeEffect == TypeEffect::Type1 || typeEffect == TypeEffect::Type2 ? 1.5f : 1.0f;
}

float AddItemEffectManager::AngleBetweenTwoPoint(const Vector3& p1, const Vector3& p2) {
    // Degrees from the +X axis, from -180 to 180, with z ignored: (0, 0) to (1, 1) gives 45, and
    // equal points give 0.
    return std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0f / kPi;
}

// ---- UI flavour ----

void AddItemEffectManager::ShowItemsUI(AddItemResourceType itemType, int valueReward, int amountItem, bool isSetData,
                                       bool startFadeIn, bool effectItemDone, bool effectEndItem, float startScale,
                                       float endScale, float startAngle, float endAngle, float timeBetween,
                                       float timeMove, float timeStartFade, Engine::Transform* startPosTrans,
                                       Engine::Transform* endPosTrans, Action callbackOne, Action callback,
                                       TypeEffect typeEffect) {
    // A run without value is not counted and does not call back.
    if (valueReward <= 0) return;
    // Counted from the request on. EndRun takes the count back, as does the exit for a missing
    // anchor.
    ++countShowUI;
    if (OnShowItemUI) OnShowItemUI(itemType, valueReward);

    UIRun run;
    run.itemType = itemType;
    run.valueReward = valueReward;
    run.amountItem = amountItem;
    run.isSetData = isSetData;
    run.startFadeIn = startFadeIn;
    run.effectItemDone = effectItemDone;
    run.effectEndItem = effectEndItem;
    run.startScale = startScale;
    run.endScale = endScale;
    run.startAngle = startAngle;
    run.endAngle = endAngle;
    run.timeBetween = timeBetween;
    run.timeMove = timeMove;
    run.timeStartFade = timeStartFade;
    run.end = Engine::Ref<Engine::Transform>(endPosTrans ? endPosTrans : GetEndPosTransWithType(itemType));
    run.callbackOne = std::move(callbackOne);
    run.callback = std::move(callback);
    run.typeEffect = typeEffect;

    // A given start position needs no anchor: run.anchor stays empty, the icons start right away
    // and the two reward-item hooks are not called.
    if (startPosTrans) {
        run.start = Engine::Ref<Engine::Transform>(startPosTrans);
        StartRoutine(IEAnimateItemUI(std::move(run)));
        return;
    }
    ItemShowUIController* anchor = GetItemShowRewardUI();
    if (!anchor) {
        --countShowUI;  // no anchor template: the run cannot start, and it never calls back
        return;
    }
    anchor->SetAnchorPos3D(Vector3(0, 0, 0));
    anchor->transform().SetLocalPosition(Vector3(0, 0, 0));
    anchor->transform().SetLocalScale(Vector3(0, 0, 0));
    anchor->transform().SetAsLastSibling();
    anchor->SetItemType(itemType, RandomIcon(itemType, true));
    anchor->EnableDisplayImage(false);
    anchor->SetValueText("");
    // The anchor's own transform becomes the start of the icons. Both references must be set
    // before EnableEffect, because the action below copies the run as it is then.
    run.anchor = Engine::Ref<ItemShowUIController>(anchor);
    run.start = Engine::Ref<Engine::Transform>(&anchor->transform());
    const Engine::Ref<AddItemEffectManager> self(this);
    anchor->EnableEffect(1.0f, 0.1f, [self, run] {
        AddItemEffectManager* manager = self.get();
        if (!manager) return;
        manager->StartRoutine(manager->IEAnimateItemUI(run));
        if (OnEndShowRewardItemUI) OnEndShowRewardItemUI(run.itemType);
    });
    if (OnStartShowRewardItemUI) OnStartShowRewardItemUI(itemType);
}

// The run is taken by value, so the routine owns its copy across the waits, after the caller's has
// gone.
Engine::Routine AddItemEffectManager::IEAnimateItemUI(UIRun run) {
    // Capping the count by the value gives each icon at least 1: a value of 3 with 10 icons asked
    // for launches 3. An amount of 0 or less launches none, yet the run still waits and ends.
    const int amount = std::min(run.amountItem, run.valueReward);
    if (amount > 0) {
        // The last icon takes the remainder, so the shares add up to the reward: 101 over 10 icons
        // gives nine of 10 and one of 11.
        const int each = run.valueReward / amount;
        const int last = each + run.valueReward % amount;
        for (int i = 0; i < amount; ++i) {
            // Read anew for each icon, since either transform may move or be destroyed during a
            // wait. Leaving the loop still passes through the closing delay, so the run ends with
            // its callback.
            Engine::Transform* start = run.start.get();
            Engine::Transform* end = run.end.get();
            if (!start || !end) break;
            EffectItemUI(run, WorldPositionOf(*start), WorldPositionOf(*end), i == amount - 1 ? last : each);
            co_await Engine::WaitForSecondsRealtime{run.timeBetween};
        }
    }
    // The end is timed, not tied to the landings. Ten icons 0.05 s apart take 0.5 s, and a Type1
    // run adds 1.5 s, so about 2 s after the routine began the run closes.
    co_await Engine::WaitForSecondsRealtime{GetTimeDelayCallback(run.typeEffect)};
    if (ItemShowUIController* anchor = run.anchor.get()) {
        const Engine::Ref<AddItemEffectManager> self(this);
        // With an anchor the run ends from the action handed to DisableEffect, so the callback
        // waits for the anchor to call back.
        anchor->DisableEffect(0.2f, [self, run] {
            if (AddItemEffectManager* manager = self.get()) manager->EndRun(run);
        });
    } else {
        EndRun(run);
    }
}

void AddItemEffectManager::EndRun(const UIRun& run) {
    // Lowered before the callback, so code in it that reads countShowUI or starts another run
    // finds this one already finished.
    --countShowUI;
    if (run.callback) run.callback();
}

void AddItemEffectManager::EffectItemUI(const UIRun& run, Vector3 start, Vector3 end, int value) {
    // The two curved types scatter their starts by up to 0.5 on x and y so that icons do not leave
    // from one point. Other types start exactly at the given place and get an empty path.
    const bool curved = run.typeEffect == TypeEffect::Type1 || run.typeEffect == TypeEffect::Type2;
    if (curved) {
        Engine::Random& random = Engine::GlobalRandom();
        const float dx = random.Range(-0.5f, 0.5f);
        const float dy = random.Range(-0.5f, 0.5f);
        start.x += dx;
        start.y += dy;
    }
    ItemShowUIController* icon = GetItemShowUI();
    if (!icon) return;
    icon->ConfigTransformStartValue(start, run.startScale, run.startAngle);
    Vector3 anchored = icon->AnchorPos3D();
    anchored.z = 0;
    icon->SetAnchorPos3D(anchored);
    icon->transform().SetAsFirstSibling();
    icon->SetItemType(run.itemType, RandomIcon(run.itemType, true));

    // Read back from the icon because setting its anchored z to 0 may have moved it off the given
    // start. The end takes the same depth, which keeps the flight in one plane.
    const Vector3 from = icon->WorldPosition();
    end.z = from.z;
    std::vector<Vector3> path = curved ? CalculateBeautifulCurvePath(from, end) : std::vector<Vector3>{};

    Action callbackOne = run.callbackOne;
    // The hook is wrapped in if it is set at launch and tested again on landing, as it may be
    // cleared in between. The values are copied because the run, passed by reference, may be gone
    // by then. value is this icon's share, not the whole reward.
    if (OnEndShowOneItemUI) {
        const AddItemResourceType type = run.itemType;
        const bool isSetData = run.isSetData;
        callbackOne = [inner = std::move(callbackOne), type, value, isSetData] {
            if (inner) inner();
            if (OnEndShowOneItemUI) OnEndShowOneItemUI(type, value, isSetData);
        };
    }
    // Set before MoveEffect is called, so the landing step is in place by the time the flight can
    // end.
    if (run.effectEndItem)
        icon->OnEndItemEffect = LandingEffect(this, icon, run.itemType, &AddItemEffectManager::GetEffectEndItem);
    icon->MoveEffect(run.endScale, 1.0f, run.endAngle, 100.0f, std::move(path), run.timeMove, run.startFadeIn,
                     run.timeStartFade, run.effectItemDone, run.effectEndItem, std::move(callbackOne),
                     CurveAt(animationCurveUI, run.typeEffect), run.typeEffect);
    if (OnStartShowOneItemUI) OnStartShowOneItemUI(run.itemType);
}

// ---- the curved path ----

std::vector<Vector3> AddItemEffectManager::CalculateBeautifulCurvePath(const Vector3& startIn, const Vector3& endIn,
                                                                       bool worldPoints) {
    // Builds four points: the start, two bends and the end. The shape is worked out flat in x and
    // y, around an apex beside the middle of the line, and depth is added back at the end.
    const Engine::Canvas* own = canvas.get();
    const bool overlay = own && own->renderMode() == Engine::RenderMode::ScreenSpaceOverlay;
    // A camera canvas lays UI points out in screen pixels already; world points (and the points
    // of a world-space canvas) go through the canvas camera's projection.
    const Engine::Camera* camera = nullptr;
    // An empty worldCamera, or one that is not a Camera, leaves camera null, and the points are
    // then used as they came.
    if (own && !overlay && (worldPoints || own->renderMode() == Engine::RenderMode::WorldSpace))
        camera = dynamic_cast<const Engine::Camera*>(own->worldCamera.get());
    Vector3 start = startIn, end = endIn;
    if (camera) {
        start = camera->WorldToScreenPoint(startIn);
        end = camera->WorldToScreenPoint(endIn);
    }
    // Kept aside because the way back through the camera needs a depth for each point.
    const float zs = start.z, ze = end.z;

    const float dx = end.x - start.x, dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Guards the division for points that coincide. The direction is then (0, 0), so the sideways
    // offsets vanish and what bends the path is the terms added to y alone.
    const float nx = length > 0.00001f ? dx / length : 0.0f;
    const float ny = length > 0.00001f ? dy / length : 0.0f;
    const float a = std::atan2(dy, dx);
    // These weight the random terms by direction. In a level flight s is 0, so r2 alone varies the
    // shape; in a vertical one c is close to 0, and r1 does.
    const float s = std::sin(a), c = std::cos(a);

    Engine::Random& random = Engine::GlobalRandom();
    // r2 is drawn once and used for the apex and both bends, so they shift the same way in y
    // rather than making a zigzag.
    const float r1 = random.Range(-1.5f, 1.5f);
    const float r2 = random.Range(-1.5f, 1.5f);

    const float k = overlay ? 0.15f : 0.12f;
    // Height follows distance within limits. On an overlay canvas a length of 200 gives 30, raised
    // to 50; 1000 gives 150; 2000 gives 300, cut to 200.
    const float h = overlay ? std::clamp(k * length, 50.0f, 200.0f) : std::clamp(k * length, 30.0f, 150.0f);
    // Makes level flights bow toward lower y in either direction: going right, n = (1, 0) with
    // side -1, and going left, n = (-1, 0) with side 1, both give q = (0, -1). A vertical flight
    // has no such preference, so the sign of r1 * s picks the side.
    const float side = (end.x < start.x || (end.x == start.x && r1 * s < 0.0f)) ? 1.0f : -1.0f;
    const float qx = side * -ny, qy = side * nx;
    const float H = h * random.Range(0.95f, 1.05f);

    // Overlay example from (0, 0) to (1000, 0) with r2 = 0 and a height factor of 1: s is 0, so
    // bulge = H = 150; u is 0.08, which lifts y by 12, and the apex is (500, -138).
    const float bulge = k * length * r1 * s + H;
    const float u = end.y > start.y ? (overlay ? 0.1f : 0.15f) : (overlay ? 0.08f : 0.12f);
    Vector3 apex((start.x + end.x) / 2 + qx * bulge, (start.y + end.y) / 2 + qy * bulge, 0);
    apex.y += (overlay ? 0.1f : 0.08f) * length * r2 * c + u * H;

    // Each bend is the midpoint between the apex and one end, pushed further out along q so the
    // curve stays round. In the example w1 is 12 and w2 is 7.5, giving c1 = (250, -81) and c2 =
    // (750, -76.5).
    const float w1 = (overlay ? 0.08f : 0.1f) * H;
    Vector3 c1((start.x + apex.x) / 2 + qx * w1, (start.y + apex.y) / 2 + qy * w1, 0);
    c1.y += (overlay ? 20.0f : 15.0f) * r2 * c;
    const float w2 = (overlay ? 0.05f : 0.08f) * H;
    Vector3 c2((apex.x + end.x) / 2 + qx * w2, (apex.y + end.y) / 2 + qy * w2, 0);
    c2.y += (overlay ? 15.0f : 10.0f) * r2 * c;

    if (camera) {
        const auto back = [camera](Vector3 p, float z) {
            p.z = z;
            return camera->ScreenToWorldPoint(p);
        };
        // The bends lie a quarter and three quarters of the way in depth: from 10 to 14 the four
        // points get 10, 11, 13 and 14.
        return {back(start, zs), back(c1, zs + (ze - zs) / 4), back(c2, zs + 3 * (ze - zs) / 4), back(end, ze)};
    }
    // Without a projection the bends keep the start's depth and the end keeps its own.
    // EffectItemUI has made the two equal beforehand.
    return {Vector3(start.x, start.y, startIn.z), Vector3(c1.x, c1.y, startIn.z), Vector3(c2.x, c2.y, startIn.z),
            Vector3(end.x, end.y, endIn.z)};
}

// ---- world flavour ----

void AddItemEffectManager::ShowItemsSprite(AddItemResourceType itemType, Engine::Transform* startPosTrans,
                                           Engine::Transform* endPosTrans, int amount, bool startFadeIn,
                                           bool effectItemDone, bool effectEndItem, float startScale, float endScale,
                                           float startAngle, float endAngle, float timeBetween, float timeMove,
                                           float timeStartFade, Action callbackOne, Action callback,
                                           TypeEffect typeEffect) {
    // Both transforms are required here; unlike the UI flavour there is no fallback to an anchor
    // or to the type's counter. A refused request does not call back.
    if (amount <= 0 || !startPosTrans || !endPosTrans) return;
    SpriteRun run;
    run.itemType = itemType;
    run.start = Engine::Ref<Engine::Transform>(startPosTrans);
    run.end = Engine::Ref<Engine::Transform>(endPosTrans);
    run.amount = amount;
    run.startFadeIn = startFadeIn;
    run.effectItemDone = effectItemDone;
    run.effectEndItem = effectEndItem;
    run.startScale = startScale;
    run.endScale = endScale;
    run.startAngle = startAngle;
    run.endAngle = endAngle;
    run.timeBetween = timeBetween;
    run.timeMove = timeMove;
    run.timeStartFade = timeStartFade;
    run.callbackOne = std::move(callbackOne);
    run.callback = std::move(callback);
    run.typeEffect = typeEffect;
    StartRoutine(IEShowItemsSprite(std::move(run)));
}

Engine::Routine AddItemEffectManager::IEShowItemsSprite(SpriteRun run) {
    Action callbackOne = run.callbackOne;
    // One wrapper serves the whole run because the hook gets just the type, where the UI flavour
    // needs one per icon for its share. A hook set after this point is not picked up by the run.
    if (OnEndShowItemSprite) {
        const AddItemResourceType type = run.itemType;
        callbackOne = [inner = run.callbackOne, type] {
            if (inner) inner();
            if (OnEndShowItemSprite) OnEndShowItemSprite(type);
        };
    }
    for (int i = 0; i < run.amount; ++i) {
        Engine::Transform* start = run.start.get();
        Engine::Transform* end = run.end.get();
        if (!start || !end) break;
        // When no sprite is to be had the turn passes without an icon, but the wait below still
        // runs, so the pace stays the same.
        if (ItemShowSpriteController* icon = GetItemShowSprite()) {
            const Vector3 from = WorldPositionOf(*start);
            icon->ConfigTransformStartValue(from, run.startScale, run.startAngle);
            icon->SetItemType(run.itemType, RandomIcon(run.itemType, false));
            // The flag marks these as world points, so a canvas that is not an overlay sends them
            // through its camera. Sprites get a bent path for every effect type, not just the two
            // curved ones.
            std::vector<Vector3> path = CalculateBeautifulCurvePath(from, WorldPositionOf(*end), true);
            if (run.effectEndItem)
                icon->OnEndItemEffect =
                    LandingEffect(this, icon, run.itemType, &AddItemEffectManager::GetEffectEndItemSprite);
            icon->MoveEffect(run.endScale, 1.0f, run.endAngle, 100.0f, std::move(path), run.timeMove, run.startFadeIn,
                             run.timeStartFade, run.effectItemDone, run.effectEndItem, callbackOne,
                             CurveAt(animationCurveSprite, run.typeEffect), run.typeEffect);
            if (OnStartShowItemSprite) OnStartShowItemSprite(run.itemType);
        }
        co_await Engine::WaitForSeconds{run.timeBetween};
    }
    // Comes one timeBetween after the last launch, without a closing delay: 5 icons 0.1 s apart
    // call back after about 0.5 s, whether or not they have landed. A run cut short by a lost
    // transform calls back too.
    if (run.callback) run.callback();
}

// ---- floating label, stop, test ----

void AddItemEffectManager::ShowSpendItemUI(AddItemResourceType type, const std::string& value, bool isSpend,
                                           float anchorXMoveValue, float anchorYMoveValue) {
    ShowItemSpendEffectInfo* info = GetShowItemSpendEffectInfo(type);
    // A type without an entry shows nothing and skips the hook; an entry without a label still
    // calls it.
    if (!info) return;
    if (ItemSpendShowUIController* label = info->itemSpendShowUIControl.get())
        label->Show(RandomIcon(type, true), value, isSpend, Engine::Vector2(anchorXMoveValue, anchorYMoveValue));
    if (OnShowItemSpendUI) OnShowItemSpendUI(type, isSpend);
}

void AddItemEffectManager::StopAll() {
    // Routines stop first, so none of them can launch another icon while the views are being
    // disabled.
    StopAllRoutines();
    for (const auto& ref : poolItemRewardUI)
        if (ItemShowUIController* view = ref.get()) view->Disable();
    for (const auto& ref : poolItemShowUI)
        if (ItemShowUIController* view = ref.get()) view->Disable();
    for (const auto& ref : poolItemShowSprite)
        if (ItemShowSpriteController* view = ref.get()) view->Disable();
}

void AddItemEffectManager::Test() {
    // Both positions are null, so this goes through the anchor and flies to the Coin counter, or
    // to the manager itself when none is set. The value of 101 over 10 icons also exercises the
    // remainder, with a last share of 11.
    ShowItemsUI(
        AddItemResourceType::Coin, 101, 10, true, true, true, true, 1.0f, 1.0f, 0.0f, 0.0f, 0.05f, 1.0f, 0.2f, nullptr,
        nullptr, [] { Vankit::Logger::VLogger::LogInfo("[Vankit] AddItemEffectManager: Test - End One Item UI", "default"); },
        [] { Vankit::Logger::VLogger::LogInfo("[Vankit] AddItemEffectManager: Test - End All Item UI", "default"); },
        TypeEffect::Type1);
}

}  // namespace Vankit::UISystem
