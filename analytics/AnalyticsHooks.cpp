/*
 * Connects the analytics library to the engine in two steps. RegisterTypes makes the component
 * types known and runs two static registrations that belong to them; RegisterHooks only records
 * start functions under a phase and a name, and the engine's hook table is what they are run from.
 * The boot chain refers to both functions by address.
 */
#include "analytics/AnalyticsHooks.h"

#include "analytics/AnalyticsConfig.h"
#include "analytics/AppsFlyerAdapter.h"
#include "analytics/ConsentManagementPlatform.h"
#include "analytics/FirebaseAdapters.h"
#include "analytics/FirebaseTracking.h"
#include "analytics/ForceUpdate.h"
#include "analytics/InternetChecker.h"
#include "analytics/LevelCloudDownloader.h"
#include "analytics/SessionTracker.h"
#include "analytics/TrackingManager.h"
#include "engine/runtime/HookTable.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::Analytics {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterComponent<AnalyticsSettings>(registry);
    Engine::RegisterComponent<Privacy::ConsentManagementPlatform>(registry);
    // This registration and the AppsFlyerBootstrap one below take no registry: they are static
    // setup done once along with the component type.
    Privacy::ConsentManagementPlatform::RegisterProcessState();
    Engine::RegisterComponent<Privacy::AppTrackingTransparency>(registry);
    Engine::RegisterComponent<SessionTracker>(registry);
    Engine::RegisterComponent<AppsFlyerBootstrap>(registry);
    AppsFlyerBootstrap::RegisterOperations();
    Engine::RegisterComponent<Extensions::ForceUpdate>(registry);
    Engine::RegisterComponent<Extensions::ForceUpdatePopup>(registry);
    Engine::RegisterComponent<Extensions::InternetChecker>(registry);
    Engine::RegisterComponent<Extensions::InternetCheckerPopup>(registry);
    Engine::RegisterComponent<GameManager::LevelCloudDownloader>(registry);
}

void RegisterHooks(Engine::HookTable& hooks) {
    using Engine::HookPhase;
    namespace ap = Vankit::AnalyticsPlatform;
    // The Firebase adapters go into the earlier CodeLoaded phase, ahead of the instances and
    // managers that start before the first scene.
    hooks.Add(HookPhase::CodeLoaded, "FirebaseRemoteConfigAdapter.Initialize", ap::FirebaseRemoteConfigAdapter::Initialize);
    hooks.Add(HookPhase::CodeLoaded, "FirebaseAdapter.Initialize", ap::FirebaseAdapter::Initialize);
    hooks.Add(HookPhase::CodeLoaded, "FirebaseAnalyticsAdapter.Initialize", ap::FirebaseAnalyticsAdapter::Initialize);
    hooks.Add(HookPhase::CodeLoaded, "FirebaseTrackingAdapter.Initialize", FirebaseTrackingAdapter::Initialize);
    hooks.Add(HookPhase::CodeLoaded, "FirebaseMessagingAdapter.Initialize", ap::FirebaseMessagingAdapter::Initialize);
    hooks.Add(HookPhase::BeforeFirstScene, "RemoteConfigInstance.Initialize", ap::RemoteConfigInstance::Initialize);
    // Added after the remote configuration hook; its Initialize hands the permission request to
    // RemoteConfigInstance::TryCall.
    hooks.Add(HookPhase::BeforeFirstScene, "MessagingInstance.Initialize", ap::MessagingInstance::Initialize);
    hooks.Add(HookPhase::BeforeFirstScene, "TrackingManager.Initialize", TrackingManager::Initialize);
    hooks.Add(HookPhase::BeforeFirstScene, "AppsFlyerAdapter.Initialize", AppsFlyerAdapter::Initialize);
    hooks.Add(HookPhase::BeforeFirstScene, "ForceUpdate.Initialize", Extensions::ForceUpdate::Initialize);
}

}  // namespace Vankit::Analytics
