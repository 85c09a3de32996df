#pragma once
// The toast service: short on-screen messages shown through pooled display items, one pool per
// item type. Normal mode shows a toast at once beside any others; Queue mode puts it in its type's
// queue so that the type's queued toasts follow one another (the next starts when the shown item
// hides). While enabled it hears ToastEvent::ShowToast (messages, item type, mode) on the bus.
// A type without settings only logs "[Vankit] ToastManager: <operation>: settingInfo is null"
// (info, channel "default").
#include <deque>
#include <string>
#include <vector>

#include "core/base/Singleton.h"
#include "core/toast/ToastDisplayItemController.h"
#include "engine/core/EnumNames.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::ToastNotification {

class ToastManager : public Vankit::Core::SingletonComponent<ToastManager> {
public:
    static constexpr const char* kTypeName = "ToastManager";

    enum class ToastItemType { Info = 0, Success = 1, Warning = 2, Error = 3 };
    enum class ToastMode { Normal = 0, Queue = 1 };
    using Messages = std::vector<std::string>;

    // The look and the state of one item type.
    struct ToastSettingInfo {
        static constexpr const char* kTypeName = "ToastSettingInfo";

        std::string name = "Info";
        ToastItemType itemType = ToastItemType::Info;
        Engine::Asset<ToastDisplayItemController> toastDisplayItemPrefab;
        std::vector<Engine::Ref<ToastDisplayItemController>> listToastDisplayItem;  // the pool; only grows
        std::deque<Messages> toastQueue;  // waiting Queue-mode toasts, oldest first
        bool isProcessingQueue = false;   // a queued toast of the type is on screen

        static void DeclareFields(Engine::Serial::TableBuilder<ToastSettingInfo>& t);
    };

    Engine::Ref<Engine::Transform> posSpawnToast;  // parent of new display items
    std::vector<ToastSettingInfo> listToastSettingInfo;
    Messages messTextTest{"Hello", "World"};
    ToastItemType itemTypeTest = ToastItemType::Info;
    ToastMode modeTest = ToastMode::Normal;

    // Normal: ShowToastImmediately. Queue: appended to the type's queue, which starts when the
    // type is not processing it.
    void Show(const Messages& messages, ToastItemType itemType, ToastMode mode);
    // Bus listeners: a copy of the messages goes to Show; an empty list only logs.
    void ShowToastEventRegisterListener(const Messages& messages, ToastItemType itemType, ToastMode mode);
    void ShowToastEventRegisterListener(const Messages& messages);  // Info, Normal
    // A free item of the type, activated and shown without completion action.
    void ShowToastImmediately(const Messages& messages, ToastItemType itemType);
    // Empties the type's queue and clears its processing flag (a toast on screen stays).
    void ClearQueue(ToastItemType itemType);
    void ClearAllQueue();
    // Deactivates every item of the type without running their completion actions and clears the
    // type's processing flag; its queue is kept, and the next Queue-mode Show starts it again.
    void DisableToast(ToastItemType itemType);
    // ClearAllQueue, then every item of every type deactivated.
    void DisableAllToast();
    void OnToastComplete(ToastSettingInfo* settingInfo);
    void TestShowToast();

    // The first settings entry of the type; null when there is none.
    ToastSettingInfo* GetToastSettingInfo(ToastItemType itemType);
    // The first inactive item of the type's pool, else a new copy of its template under
    // posSpawnToast appended to the pool; null without settings (logged) or template.
    ToastDisplayItemController* GetToastDisplayItem(ToastItemType itemType);
    ToastDisplayItemController* GetToastDisplayItem(ToastSettingInfo* settingInfo);
    // Queue empty: the type goes idle. Otherwise shows the oldest queued toast; its item's
    // completion processes the next one.
    void ProcessNextToast(ToastSettingInfo* settingInfo);

    void OnActivated() override;
    void OnDeactivated() override;

    static void DeclareFields(Engine::Serial::TableBuilder<ToastManager>& t);

private:
    void ShowOn(ToastDisplayItemController& item, const Messages& messages, ToastDisplayItemController::Action done);
    static void HideWithoutCompletion(ToastSettingInfo& settingInfo);
    bool listening_ = false;
};

}  // namespace Vankit::ToastNotification

ENGINE_ENUM_NAMES(Vankit::ToastNotification::ToastManager::ToastItemType, "ToastItemType",
                  {Vankit::ToastNotification::ToastManager::ToastItemType::Info, "Info"},
                  {Vankit::ToastNotification::ToastManager::ToastItemType::Success, "Success"},
                  {Vankit::ToastNotification::ToastManager::ToastItemType::Warning, "Warning"},
                  {Vankit::ToastNotification::ToastManager::ToastItemType::Error, "Error"})
ENGINE_ENUM_NAMES(Vankit::ToastNotification::ToastManager::ToastMode, "ToastMode",
                  {Vankit::ToastNotification::ToastManager::ToastMode::Normal, "Normal"},
                  {Vankit::ToastNotification::ToastManager::ToastMode::Queue, "Queue"})
