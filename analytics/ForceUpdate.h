#pragma once
// Forced update: once the remote fetch is done, compares the app's version with the accepted
// versions of StoreConfig; a version not in a non-empty list pauses the game and shows the update
// popup, which a soft update lets the player close. Lines on the channel "ForceUpdate".
#include <string>

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldTable.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"

namespace Vankit::Extensions {

class ForceUpdatePopup;

class ForceUpdate : public Engine::Component {
public:
    static constexpr const char* kTypeName = "ForceUpdate";
    enum class UpdateMode : int { None = 0, Soft = 1, Hard = 2 };

    Engine::Ref<ForceUpdatePopup> forceUpdatePopup;
    float savedTimeScale = 1.0f;

    // Start hook (before the first scene): the check runs once the remote fetch is done.
    static void Initialize();
    static void CheckUpdatedApp();
    static bool IsNewVersionAvailable();
    static void ShowPopup(UpdateMode mode);
    static void ClosePopup();
    // The live instance; else the first in the loaded scenes; else a new object "ForceUpdate".
    static Engine::Ref<ForceUpdate> Instance();
    static bool IsInstanceValid();
    // The decision of this process, once made (None: no popup).
    static bool Decided();
    static UpdateMode Decision();

    // A store link that may be opened: a non-empty absolute https:// or market:// address.
    static bool IsStoreLink(const std::string& url);

    void OnCreate() override;
    static void DeclareFields(Engine::Serial::TableBuilder<ForceUpdate>& t) {
        t.Field("forceUpdatePopup", &ForceUpdate::forceUpdatePopup);
    }
};

class ForceUpdatePopup : public Engine::Component {
public:
    static constexpr const char* kTypeName = "ForceUpdatePopup";
    Engine::Ref<Engine::Button> btnUpdate;
    Engine::Ref<Engine::Button> btnClose;
    bool isSoftUpdate = false;

    void Show(ForceUpdate::UpdateMode mode);
    void OnUpdate();
    void OnClose();
    void OnStart() override;
    static void DeclareFields(Engine::Serial::TableBuilder<ForceUpdatePopup>& t) {
        t.Field("btnUpdate", &ForceUpdatePopup::btnUpdate).Field("btnClose", &ForceUpdatePopup::btnClose);
    }
};

}  // namespace Vankit::Extensions

ENGINE_ENUM_NAMES(Vankit::Extensions::ForceUpdate::UpdateMode, "UpdateMode",
                  {Vankit::Extensions::ForceUpdate::UpdateMode::None, "None"},
                  {Vankit::Extensions::ForceUpdate::UpdateMode::Soft, "Soft"},
                  {Vankit::Extensions::ForceUpdate::UpdateMode::Hard, "Hard"})
