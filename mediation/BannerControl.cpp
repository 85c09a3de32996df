/*
 * Chooses which adapter of a banner group goes on screen and moves on to another when loads or
 * refreshes keep failing. Show may swap the asked group for its bidding variant, then builds a
 * Context for the request; the adapter callbacks share that Context and come back here with the
 * adapter's index. A good load shows that adapter again, while repeated failures lead to the next
 * adapter or to another group. Show, Load, Hide and Collapse catch what adapters throw and log it.
 */
#include "mediation/BannerControl.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "analytics/ErrorText.h"
#include "analytics/RemoteConfig.h"
#include "engine/core/Format.h"
#include "mediation/AdRecords.h"

namespace Vankit::Mediation {

using Core::AdPositionSDK;
using Logger::VLogger;
using Remote::BannerConfigSDK;

namespace {
constexpr const char* kChannel = "Mediation";
const std::string kPrefix = "[Vankit] BannerControl: ";
// Fallback shows nested deeper than this (adapters that report inline) go to the next frame.
constexpr int kMaxFallbackDepth = 4;

// Matches in any letter case: "Home_MREC" becomes "home_mrec" and is found. The lambda takes
// unsigned char because std::tolower is undefined for negative char values.
bool ContainsMrec(const std::string& id) {
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("mrec") != std::string::npos;
}

std::string Error(const std::exception_ptr& e) { return AnalyticsPlatform::ErrorMessage(e); }
}  // namespace

// One Show request; it lives while an adapter holds a callback bound to it.
struct BannerControl::Context {
    // Weak on purpose: an adapter holds callbacks that hold this Context, so strong pointers here
    // would form a cycle and keep removed adapters alive.
    std::vector<std::weak_ptr<IBannerAdapter>> banners;
    bool expand = false;
    // -1 means nothing picked yet, so the first step of CheckShowLoop lands on index 0.
    int currentIndex = -1;
    // Failed loads and refreshes counted together over the adapters of this request; a successful
    // load sets it back to 0.
    int loadFailedCount = 0;
    AdPositionSDK position = AdPositionSDK::None;
    int offsetX = 0, offsetY = 0;
    bool isDestroyAnotherBanner = false;

    // Null for an index out of range and for an adapter that has since been released, so callers
    // test the result before use. The returned pointer keeps the adapter alive while they work
    // with it.
    std::shared_ptr<IBannerAdapter> At(int index) const {
        return index >= 0 && index < static_cast<int>(banners.size()) ? banners[static_cast<std::size_t>(index)].lock()
                                                                        : nullptr;
    }
};

Engine::Event<>& BannerControl::OnBannerHide() {
    // Allocated on the first call and not deleted, so the reference handed out stays valid even
    // during static destruction.
    static Engine::Event<>* e = [] {
        auto* ev = new Engine::Event<>();
        Engine::ProcessState::Register("Vankit.Mediation.BannerControl.OnBannerHide", [ev] { ev->Clear(); });
        return ev;
    }();
    return *e;
}

Engine::Event<std::string, Engine::Vector2, AdPositionSDK>& BannerControl::OnBannerShow() {
    static auto* e = [] {
        auto* ev = new Engine::Event<std::string, Engine::Vector2, AdPositionSDK>();
        Engine::ProcessState::Register("Vankit.Mediation.BannerControl.OnBannerShow", [ev] { ev->Clear(); });
        return ev;
    }();
    return *e;
}

BannerControl::BannerControl() {
    resumeToken_ = AdManager::OnAdsResume().Add([] { BannerControl::Instance().OnResume(); });
    VLogger::LogInfo(kPrefix + "Setup remote config", kChannel);
    // Start from the value the config holds now; the callback below overwrites it once the fetched
    // one is in.
    isEnable_ = BannerConfigSDK::Instance()->CanShow;
    AnalyticsPlatform::RemoteConfigInstance::TryCall([this] {
        auto& self = *this;  // the instance is not stored yet when this runs at once
        self.SetEnable(BannerConfigSDK::Instance()->CanShow);
        VLogger::LogInfo(Engine::Format(kPrefix + "BannerConfigSDK fetched: {0}", true), kChannel);
        self.isGetRemoteConfigDone_ = true;
    });
}

BannerControl::~BannerControl() {
    groups_.Clear();
    AdManager::OnAdsResume().Remove(resumeToken_);
}

void BannerControl::Add(const std::string& id, std::shared_ptr<IBannerAdapter> banner) {
    groups_.Add(id, std::move(banner), "BannerControl");
}

void BannerControl::Remove(const std::string& id, const std::shared_ptr<IBannerAdapter>&) { groups_.Remove(id); }

void BannerControl::SetEnable(bool isEnable) {
    isEnable_ = isEnable;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetEnable: {0}", isEnable), kChannel);
}

void BannerControl::SetCanCheckLogicNotDefaultBannerShow(bool canCheck) {
    canCheckLogicNotDefaultBannerShow_ = canCheck;
    VLogger::LogInfo(Engine::Format(kPrefix + "SetCanCheckLogicNotDefaultBannerShow: {0}", canCheck), kChannel);
}

// With no group noted, a failing default banner goes through the adapters of its own group instead
// of switching to another one.
void BannerControl::ResetNotDefaultBannerShow() {
    notDefaultBannerIdCallShow_.clear();
    VLogger::LogInfo(kPrefix + "ResetNotDefaultBannerShow", kChannel);
}

void BannerControl::OnResume() {
    groups_.ForEachAdapter("", [](IBannerAdapter& b) { b.Resume(); });
}

// Starts one load, on the first adapter of that network which is not already requesting. The
// callback's true says that a load was started, not that it succeeded.
void BannerControl::LoadByMediationType(const std::string& id, AdResult callback, Core::MediationType mediationType) {
    const auto list = groups_.Find(id);
    if (!list) {
        SafeCall(callback, false);
        return;
    }
    for (const auto& b : *list) {
        if (b->NetworkType() != mediationType || b->IsRequestingLoad()) continue;
        b->Load();
        SafeCall(callback, true);
        return;
    }
}

// Starts at most one load per call: the first adapter in list order that is idle and whose network
// is initialized. The rest of the group is left alone.
void BannerControl::Load(const std::string& id) {
    VLogger::LogInfo(kPrefix + "Load " + id, kChannel);
    try {
        const auto list = groups_.Find(id);
        if (!list) return;
        VLogger::LogInfo(kPrefix + "Load has id: " + id, kChannel);
        for (const auto& b : *list) {
            VLogger::LogInfo(Engine::Format(kPrefix + "LoadLoop {0}", b->NetworkType()), kChannel);
            if (b->IsRequestingLoad() || !IsNetworkInitialized(b->NetworkType())) continue;
            // Detach callbacks left by an earlier Show, so the result of this load does not drive
            // that old request's show and fallback steps.
            b->SetCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
            b->Load();
            return;
        }
    } catch (...) {
        VLogger::LogError(kPrefix + id + " load error: " + Error(std::current_exception()), kChannel);
    }
}

// Resolves the group, clears the competing default banner, notes the group for later fallbacks and
// starts a new request. Nothing happens while showing is disabled, and an unknown group is logged
// rather than thrown.
void BannerControl::Show(const std::string& bannerID, bool expand, AdPositionSDK position, int offsetX, int offsetY,
                         bool isDestroyAnotherBanner) {
    if (!IsCanShow()) return;
    try {
        std::string group = bannerID;
        if (AdManager::IsInstanceValid() && AdManager::Instance()->IsEnableCostCenterS2sBidding()) {
            // The swap needs both a won bid and a successful request in the costcenter group. With
            // DemandWinner "s2s" but no such request, "none" stays "none".
            if (group == "none" && DemandWinner == "s2s" && IsRequestSuccess("none_costcenter"))
                group = "none_costcenter";
            else if (group == "mrec" && DemandWinnerMREC == "s2s" && IsRequestSuccess("mrec_costcenter"))
                group = "mrec_costcenter";
            if (group != bannerID) VLogger::LogInfo(kPrefix + "Bidding winner - " + group, kChannel);
        }
        // "none" and "none_costcenter" stand in for each other, so the one on screen is hidden
        // before the other is shown. This uses the group after the bidding swap.
        if (group == "none" && IsShowing(std::string("none_costcenter"))) Hide(std::string("none_costcenter"));
        if (group == "none_costcenter" && IsShowing(std::string("none"))) Hide(std::string("none"));
        const auto list = groups_.Find(group);
        if (!list) {
            VLogger::LogError(kPrefix + bannerID + " has not been loaded yet, please wait for AdManager Init", kChannel);
            return;
        }
        // Notes a group that contains a native or adaptive adapter, so that Fallback can return to
        // it when the default banner fails. Medium rectangles and the costcenter group are left
        // out, and the comparison with the noted id saves a second scan for the same group.
        if (!ContainsMrec(group) && group != "none_costcenter" && canCheckLogicNotDefaultBannerShow_ &&
            notDefaultBannerIdCallShow_ != group) {
            for (const auto& b : *list) {
                const std::string kind = b->GetBannerID();
                if (kind == "native" || kind == "adaptive") {
                    notDefaultBannerIdCallShow_ = group;
                    break;
                }
            }
        }
        ShowInternal(list, expand, position, offsetX, offsetY, isDestroyAnotherBanner);
    } catch (...) {
        VLogger::LogError(kPrefix + bannerID + " show error: " + Error(std::current_exception()), kChannel);
    }
}

// Each request gets its own Context, so the failure count and index of an earlier show do not
// carry over into this one.
void BannerControl::ShowInternal(const AdGroups<IBannerAdapter>::ListPtr& list, bool expand, AdPositionSDK position,
                                 int offsetX, int offsetY, bool isDestroyAnotherBanner) {
    auto ctx = std::make_shared<Context>();
    for (const auto& b : *list) ctx->banners.push_back(b);
    ctx->expand = expand;
    ctx->position = position;
    ctx->offsetX = offsetX;
    ctx->offsetY = offsetY;
    ctx->isDestroyAnotherBanner = isDestroyAnotherBanner;
    CheckShowLoop(ctx);
}

// Prefers the first adapter in list order that is already loaded. If none is, it steps to the one
// after the current index and asks that to show anyway. Enabling is checked again because Fallback
// can reach this long after Show.
void BannerControl::CheckShowLoop(const std::shared_ptr<Context>& ctx) {
    if (!IsCanShow() || ctx->banners.empty()) return;
    const int count = static_cast<int>(ctx->banners.size());
    for (int i = 0; i < count; ++i) {
        const auto b = ctx->At(i);
        if (b && b->IsLoadSuccess()) {
            ctx->currentIndex = i;
            ShowSelectedAdapter(ctx, i);
            return;
        }
    }
    // Wraps at the end of the list: with 3 adapters, index -1 gives 0, 0 gives 1 and 2 gives 0.
    // The empty-list check above keeps the modulo away from zero.
    ctx->currentIndex = (ctx->currentIndex + 1) % count;
    ShowSelectedAdapter(ctx, ctx->currentIndex);
}

// Binds the adapter's callbacks to this request, replacing those of an earlier one, and then shows
// it. An adapter released in the meantime is skipped without a report.
void BannerControl::ShowSelectedAdapter(const std::shared_ptr<Context>& ctx, int index) {
    const auto b = ctx->At(index);
    if (!b) return;
    VLogger::LogDebug(Engine::Format(kPrefix + "Show selected adapter: {0} - {1}", b->GetBannerID(), b->NetworkType()),
                      kChannel);
    // Callbacks go in before Show because an adapter may report inline from it. They capture the
    // index rather than the adapter, which would otherwise own itself through its own callback.
    b->SetCallback([ctx, index](bool ok) { BannerControl::Instance().OnBannerLoad(ctx, index, ok); },
                   [ctx, index](bool expanded) {
                       const auto sender = ctx->At(index);
                       VLogger::LogDebug(Engine::Format(kPrefix + "Callback: {0} expand: {1}",
                                                        sender ? sender->GetBannerID() : std::string(), expanded),
                                         kChannel);
                   },
                   [ctx, index](bool ok) { BannerControl::Instance().OnBannerRefresh(ctx, index, ok); },
                   [ctx, index] { BannerControl::Instance().OnBannerShowed(ctx, index); }, nullptr);
    // Expanding needs the native interface; for other adapters the cast gives null and the flag is
    // just passed on to Show.
    if (ctx->expand)
        if (auto* native = dynamic_cast<INativeBannerAdapter*>(b.get())) native->SetExpandable(true, 5.0f, true);
    b->Show(ctx->expand, ctx->position, ctx->offsetX, ctx->offsetY);
}

// A success makes the reporting adapter the current one, even if another was picked before. A
// failure is counted, and fallback waits until the limit is reached.
void BannerControl::OnBannerLoad(const std::shared_ptr<Context>& ctx, int index, bool isLoaded) {
    const auto sender = ctx->At(index);
    if (!sender) return;
    const std::string id = sender->GetBannerID();
    VLogger::LogDebug(Engine::Format(kPrefix + "Callback: {0} load: {1} - {2}", id, isLoaded, ctx->loadFailedCount),
                      kChannel);
    if (isLoaded) {
        ctx->loadFailedCount = 0;
        ctx->currentIndex = index;  // the adapter that loaded is the one to show
        ReShowPass(ctx, id);
        return;
    }
    // With a limit of 3, the first two failures return here and the third falls back. As the count
    // is not reset by falling back, a fourth failure without a good load in between falls back at
    // once.
    if (++ctx->loadFailedCount < BannerConfigSDK::Instance()->MaxLoadFailedCount) return;
    Fallback(ctx, index, id);
}

// A good refresh needs no action. A failed one adds to the same count as failed loads: with a
// limit of 3, one failed load and one failed refresh make 2 and show the current adapter again,
// and the next failure of either kind falls back.
void BannerControl::OnBannerRefresh(const std::shared_ptr<Context>& ctx, int index, bool isRefreshed) {
    const auto sender = ctx->At(index);
    if (!sender) return;
    const std::string id = sender->GetBannerID();
    VLogger::LogDebug(Engine::Format(kPrefix + "Callback: {0} refresh: {1}", id, isRefreshed), kChannel);
    if (isRefreshed) return;
    if (++ctx->loadFailedCount < BannerConfigSDK::Instance()->MaxLoadFailedCount)
        ReShowPass(ctx, id);
    else
        Fallback(ctx, index, id);
}

// Shows the current adapter again and, if the request asked for it, detaches and hides its
// siblings. The siblings are spared when either the reporting id or their own contains "mrec", so
// a rectangle and a banner can be up together.
void BannerControl::ReShowPass(const std::shared_ptr<Context>& ctx, const std::string& id) {
    const int count = static_cast<int>(ctx->banners.size());
    for (int i = 0; i < count; ++i) {
        const auto b = ctx->At(i);
        if (!b) continue;
        if (i == ctx->currentIndex) {
            if (b->GetBannerID() != "none_costcenter") ShowSelectedAdapter(ctx, i);
        } else if (ctx->isDestroyAnotherBanner && !ContainsMrec(id) && !ContainsMrec(b->GetBannerID())) {
            // Detached before hiding, so reports from the hidden sibling no longer reach this
            // request.
            b->SetCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
            b->Hide();
        }
    }
}

// Native and adaptive units give way to the group "none". Other units either try the next adapter
// of their own request or go back to the noted group. Example: after "home" with a native adapter
// was noted, a failing native shows "none", and a failing "none" shows "home" again.
void BannerControl::Fallback(const std::shared_ptr<Context>& ctx, int index, const std::string& id) {
    const auto sender = ctx->At(index);
    if (id == "native" || id == "adaptive") {
        VLogger::LogInfo(kPrefix + "Not default banner: " + id + " cannot load, show default banner", kChannel);
        // The failed unit is cut off first, so its late reports cannot start another fallback
        // while the default banner is being shown.
        if (sender) sender->SetCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        FallbackShow("none");
    } else {
        VLogger::LogInfo(kPrefix + "Mediation Banner: " + id + " cannot load, check loop fallback", kChannel);
        if (ContainsMrec(id) || id == "none_costcenter" || !canCheckLogicNotDefaultBannerShow_ ||
            notDefaultBannerIdCallShow_.empty()) {
            // Same Context, so the loop goes on from the index that just failed.
            CheckShowLoop(ctx);
        } else {
            if (sender) sender->SetCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
            FallbackShow(notDefaultBannerIdCallShow_);
        }
    }
    VLogger::LogError(kPrefix + "Callback: " + id + " cannot load, check all banners", kChannel);
}

// Two groups that fail inline can call each other through Show and Fallback. Depths 0 to 3 run at
// once; a fifth nested call is posted instead, which lets the stack unwind first.
void BannerControl::FallbackShow(const std::string& bannerID) {
    if (fallbackDepth_ >= kMaxFallbackDepth) {  // adapters reporting inline: no unbounded recursion
        Engine::MainThreadContext::Post([bannerID] {
            BannerControl::Instance().Show(bannerID, false, AdPositionSDK::None, kFarOffset, kFarOffset, true);
        });
        return;
    }
    // Show catches what adapters throw, so the matching decrement is still reached after a failing
    // show.
    ++fallbackDepth_;
    Show(bannerID, false, AdPositionSDK::None, kFarOffset, kFarOffset, true);
    --fallbackDepth_;
}

void BannerControl::OnBannerShowed(const std::shared_ptr<Context>& ctx, int index) {
    const auto sender = ctx->At(index);
    // The adapter may be gone by the time its report arrives; then no event is raised, since its
    // size and position can no longer be read.
    if (!sender) return;
    const std::string id = sender->GetBannerID();
    const Engine::Vector2 size = sender->BannerSize();
    const AdPositionSDK position = sender->GetBannerPosition();
    OnBannerShow().Raise(id, size, position);
    VLogger::LogDebug(Engine::Format(kPrefix + "Callback: {0} showed: {1} - {2}", id,
                                     Engine::Format("({0:F2}, {1:F2})", size.x, size.y), position),
                      kChannel);
}

// Hides the adapters of one group without raising OnBannerHide, unlike the hide by position and
// HideAll. Show uses it to take down the competing default banner.
void BannerControl::Hide(const std::string& id) {
    try {
        if (const auto list = groups_.Find(id))
            for (const auto& b : *list) b->Hide();
    } catch (...) {
        VLogger::LogError(kPrefix + id + " hide error: " + Error(std::current_exception()), kChannel);
    }
}

void BannerControl::Hide(AdPositionSDK position) {
    try {
        groups_.ForEachAdapter("", [&](IBannerAdapter& b) {
            if (b.GetBannerPosition() == position) b.Hide();
        });
    } catch (...) {
        VLogger::LogError(Engine::Format(kPrefix + "{0} hide error: {1}", position, Error(std::current_exception())),
                          kChannel);
        return;
    }
    // Raised outside the try, so an exception from a listener is not logged as a hide error. It
    // fires even when no banner was at that position, but not after a failed hide.
    OnBannerHide().Raise();
}

void BannerControl::HideAll() {
    try {
        groups_.ForEachAdapter("", [](IBannerAdapter& b) { b.Hide(); });
    } catch (...) {
        VLogger::LogError(kPrefix + "hide all error: " + Error(std::current_exception()), kChannel);
        return;
    }
    OnBannerHide().Raise();
}

void BannerControl::Collapse(const std::string& id) {
    try {
        const auto list = groups_.Find(id);
        if (!list) {
            VLogger::LogError(kPrefix + id + " has not been loaded yet, please wait for AdManager Init", kChannel);
            return;
        }
        for (const auto& b : *list) b->Collapse();
    } catch (...) {
        VLogger::LogError(kPrefix + id + " collapse error: " + Error(std::current_exception()), kChannel);
    }
}

bool BannerControl::IsShowing(AdPositionSDK position) const {
    bool showing = false;
    // Once one match is found, the short circuit stops asking the remaining adapters, though the
    // walk itself goes on.
    groups_.ForEachAdapter("", [&](IBannerAdapter& b) { showing = showing || (b.GetBannerPosition() == position && b.IsShowed()); });
    return showing;
}

bool BannerControl::IsShowing(const std::string& id) const {
    return groups_.AnyOf(id, [](IBannerAdapter& b) { return b.IsShowed(); });
}

bool BannerControl::IsLoaded(const std::string& id) const {
    return groups_.AnyOf(id, [](IBannerAdapter& b) { return b.IsLoadSuccess(); });
}

bool BannerControl::IsRequestSuccess(const std::string& id) const {
    return groups_.AnyOf(id, [](IBannerAdapter& b) { return b.IsRequestSuccess(); });
}

double BannerControl::GetRevenue(const std::string& id) const { return groups_.FirstRevenue(id); }

void BannerControl::SetFloorValue(const std::string& id, double floorValue) {
    groups_.ForGroup(id, [&](IBannerAdapter& b) { b.SetFloorValue(floorValue); });
}

void BannerControl::SetFloorCurrencyCode(const std::string& id, const std::string& code) {
    groups_.ForGroup(id, [&](IBannerAdapter& b) { b.SetFloorCurrencyCode(code); });
}

}  // namespace Vankit::Mediation
