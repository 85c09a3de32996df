/*
 * Takes toast requests, from the bus or from direct calls, and puts them on pooled display items.
 * Show splits by mode: Normal goes straight to a free item, while Queue appends to the type's
 * settings entry and calls ProcessNextToast if that entry is idle. From there the queue drives
 * itself, because the shown item carries a completion action that leads through OnToastComplete
 * back to ProcessNextToast. The flag isProcessingQueue is what keeps a second chain from starting,
 * so code that hides a queued toast without running its action has to clear the flag as well.
 */
#include "core/toast/ToastManager.h"

#include <utility>

#include "core/events/ComponentEventExtensions.h"
#include "core/logger/VLogger.h"
#include "core/toast/ToastEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::ToastNotification {

using Vankit::Logger::VLogger;

namespace {
void LogLine(const char* text) { VLogger::LogInfo(text, "default"); }

using ListenerFn = void (ToastManager::*)(const ToastManager::Messages&, ToastManager::ToastItemType,
                                          ToastManager::ToastMode);
// The pointer type picks the three-argument overload. Adding and removing the listener both use
// this constant, so they name the same function.
constexpr ListenerFn kListener = &ToastManager::ShowToastEventRegisterListener;
}  // namespace

void ToastManager::ToastSettingInfo::DeclareFields(Engine::Serial::TableBuilder<ToastSettingInfo>& t) {
    // toastQueue and isProcessingQueue are left out of the table: they are state of the running
    // service, not settings.
    t.Field("name", &ToastSettingInfo::name)
        .Field("itemType", &ToastSettingInfo::itemType)
        .Field("toastDisplayItemPrefab", &ToastSettingInfo::toastDisplayItemPrefab)
        .Field("listToastDisplayItem", &ToastSettingInfo::listToastDisplayItem);
}

void ToastManager::DeclareFields(Engine::Serial::TableBuilder<ToastManager>& t) {
    t.Field("posSpawnToast", &ToastManager::posSpawnToast)
        .Field("listToastSettingInfo", &ToastManager::listToastSettingInfo)
        .Field("messTextTest", &ToastManager::messTextTest)
        .Field("itemTypeTest", &ToastManager::itemTypeTest)
        .Field("modeTest", &ToastManager::modeTest);
}

void ToastManager::OnActivated() {
    // A second activation without a deactivation between adds no second listener, which would show
    // a toast twice. A duplicate leaves listening_ false, so OnDeactivated has nothing to remove
    // for it.
    if (IsDuplicate() || listening_) return;
    listening_ = true;
    Vankit::Core::AddEventListener(*this, ToastEvent::ShowToast, this, kListener);
}

void ToastManager::OnDeactivated() {
    if (!listening_) return;
    listening_ = false;
    Vankit::Core::RemoveEventListener(*this, ToastEvent::ShowToast, this, kListener);
}

void ToastManager::Show(const Messages& messages, ToastItemType itemType, ToastMode mode) {
    if (mode == ToastMode::Normal) {
        ShowToastImmediately(messages, itemType);
        return;
    }
    ToastSettingInfo* settingInfo = GetToastSettingInfo(itemType);
    if (!settingInfo) {
        LogLine("[Vankit] ToastManager: Show: settingInfo is null");
        return;
    }
    // Appended before the idle check, because ProcessNextToast takes its toast from the queue: on
    // an idle type the toast added here is shown within this same call.
    settingInfo->toastQueue.push_back(messages);
    if (!settingInfo->isProcessingQueue) ProcessNextToast(settingInfo);
}

void ToastManager::ShowToastEventRegisterListener(const Messages& messages, ToastItemType itemType, ToastMode mode) {
    if (messages.empty()) {
        LogLine("[Vankit] ToastManager: ShowToastEventRegisterListener: text is null");
        return;
    }
    const Messages copy = messages;
    Show(copy, itemType, mode);
}

void ToastManager::ShowToastEventRegisterListener(const Messages& messages) {
    ShowToastEventRegisterListener(messages, ToastItemType::Info, ToastMode::Normal);
}

void ToastManager::ShowToastImmediately(const Messages& messages, ToastItemType itemType) {
    if (ToastDisplayItemController* item = GetToastDisplayItem(itemType)) ShowOn(*item, messages, {});
}

void ToastManager::ShowOn(ToastDisplayItemController& item, const Messages& messages,
                          ToastDisplayItemController::Action done) {
    // Activating the item also marks it as taken, since GetToastDisplayItem hands out pool items
    // that are inactive.
    item.gameObject().SetActive(true);
    item.ShowToast(messages, std::move(done));
}

void ToastManager::ClearQueue(ToastItemType itemType) {
    ToastSettingInfo* settingInfo = GetToastSettingInfo(itemType);
    if (!settingInfo) {
        LogLine("[Vankit] ToastManager: ClearQueue: settingInfo is null");
        return;
    }
    settingInfo->toastQueue.clear();
    settingInfo->isProcessingQueue = false;
}

void ToastManager::ClearAllQueue() {
    for (ToastSettingInfo& settingInfo : listToastSettingInfo) {
        settingInfo.toastQueue.clear();
        settingInfo.isProcessingQueue = false;
    }
}

void ToastManager::HideWithoutCompletion(ToastSettingInfo& settingInfo) {
    for (const auto& ref : settingInfo.listToastDisplayItem) {
        ToastDisplayItemController* item = ref.get();
        if (!item) continue;
        // The action is dropped before the item goes inactive, so hiding it cannot start the
        // type's next queued toast.
        item->onComplete = nullptr;
        item->gameObject().SetActive(false);
    }
}

void ToastManager::DisableToast(ToastItemType itemType) {
    ToastSettingInfo* settingInfo = GetToastSettingInfo(itemType);
    if (!settingInfo) {
        LogLine("[Vankit] ToastManager: DisableToast: settingInfo is null");
        return;
    }
    HideWithoutCompletion(*settingInfo);
    // The hidden queued toast will never complete: the next Queue-mode Show restarts the queue.
    settingInfo->isProcessingQueue = false;
}

void ToastManager::DisableAllToast() {
    // Queues are emptied before the items are hidden, so no waiting toast is left to follow the
    // hidden ones.
    ClearAllQueue();
    for (ToastSettingInfo& settingInfo : listToastSettingInfo) HideWithoutCompletion(settingInfo);
}

void ToastManager::OnToastComplete(ToastSettingInfo* settingInfo) { ProcessNextToast(settingInfo); }

void ToastManager::TestShowToast() { Show(messTextTest, itemTypeTest, modeTest); }

ToastManager::ToastSettingInfo* ToastManager::GetToastSettingInfo(ToastItemType itemType) {
    // With two entries for one type the first wins. The pointer leads into listToastSettingInfo
    // and holds until that vector reallocates.
    for (ToastSettingInfo& settingInfo : listToastSettingInfo)
        if (settingInfo.itemType == itemType) return &settingInfo;
    return nullptr;
}

ToastDisplayItemController* ToastManager::GetToastDisplayItem(ToastItemType itemType) {
    ToastSettingInfo* settingInfo = GetToastSettingInfo(itemType);
    if (!settingInfo) {
        LogLine("[Vankit] ToastManager: GetToastDisplayItem by itemType: settingInfo is null");
        return nullptr;
    }
    return GetToastDisplayItem(settingInfo);
}

ToastDisplayItemController* ToastManager::GetToastDisplayItem(ToastSettingInfo* settingInfo) {
    if (!settingInfo) {
        LogLine("[Vankit] ToastManager: GetToastDisplayItem by settingInfo: settingInfo is null");
        return nullptr;
    }
    for (const auto& ref : settingInfo->listToastDisplayItem) {
        ToastDisplayItemController* item = ref.get();
        if (item && !item->gameObject().activeInHierarchy()) return item;
    }
    ToastDisplayItemController* created =
        Engine::Instantiate<ToastDisplayItemController>(settingInfo->toastDisplayItemPrefab, posSpawnToast.get());
    // The new item joins the pool at once. Three Normal toasts shown together from an empty pool
    // create three items; after they hide, the next toast reuses the first.
    if (created) settingInfo->listToastDisplayItem.emplace_back(created);
    return created;
}

void ToastManager::ProcessNextToast(ToastSettingInfo* settingInfo) {
    if (!settingInfo) {
        LogLine("[Vankit] ToastManager: ProcessNextToast: settingInfo is null");
        return;
    }
    if (settingInfo->toastQueue.empty()) {
        // Reached when the last queued toast completes; clearing the flag lets the next Queue-mode
        // Show start the chain again.
        settingInfo->isProcessingQueue = false;
        return;
    }
    // Set before the item is shown, so a Queue-mode Show made meanwhile just appends. With A shown
    // and B waiting, A's completion takes B, and B's completion finds the queue empty.
    settingInfo->isProcessingQueue = true;
    const Messages messages = std::move(settingInfo->toastQueue.front());
    settingInfo->toastQueue.pop_front();
    ToastDisplayItemController* item = GetToastDisplayItem(settingInfo);
    if (!item) return;
    // The entry is found again by its place when the item hides (the list may have grown since).
    const std::size_t index = static_cast<std::size_t>(settingInfo - listToastSettingInfo.data());
    // The index is a pointer difference, so settingInfo must be an element of
    // listToastSettingInfo; the third entry gives 2. The action holds the manager through a Ref
    // and does nothing once the manager is gone.
    const Engine::Ref<ToastManager> self(this);
    ShowOn(*item, messages, [self, index] {
        ToastManager* manager = self.get();
        if (manager && index < manager->listToastSettingInfo.size())
            manager->OnToastComplete(&manager->listToastSettingInfo[index]);
    });
}

}  // namespace Vankit::ToastNotification
