/*
 * Chooses a quality tier at creation, pushes its settings into the engine and remembers it in the
 * preferences. Every tier change, from startup, a caller or a debug command, ends in Apply, which
 * checks the config first, then writes the settings, the current tier and the preferences, and
 * last raises OnTierChanged. _lastDetectedSpecs is shared state: ResolveDefaultTier and
 * DebugPrintStatus use what the last reading left there.
 */
#include "gameplay/quality/QualityManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/World.h"

namespace Game::Quality {

namespace {
Engine::Ref<QualityManager>& Stored() {
    // The reference is allocated once and never freed, so the pointer held by the registered reset
    // callback stays valid. A reset empties the reference instead of replacing it, and the static
    // initializer registers the callback a single time.
    static Engine::Ref<QualityManager>* r = [] {
        auto* ref = new Engine::Ref<QualityManager>();
        Engine::ProcessState::Register("Game.Quality.QualityManager", [ref] { *ref = {}; });
        return ref;
    }();
    return *r;
}

// The switch only silences output; callers have already built the text.
void Info(bool verbose, const std::string& text) {
    if (verbose) Engine::Log::Info(text);
}

std::string PipelineName(const Engine::Asset<Engine::RenderPipelineAsset>& p) { return p ? p->name : std::string("null"); }
}  // namespace

QualityManager* QualityManager::Instance() { return Stored().get(); }

void QualityManager::OnCreate() {
    // The duplicate returns before Initialize, so it neither reapplies settings nor rewrites the
    // stored tier.
    if (QualityManager* live = Stored().get(); live && live != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Stored() = Engine::Ref<QualityManager>(this);
    Engine::DontDestroyOnLoad(gameObject());
    Initialize();
}

void QualityManager::OnDestroyed() {
    // A duplicate being destroyed must not clear the live instance, hence the identity test. A
    // reference whose object is no longer alive is cleared as well.
    if (Stored().get() == this || !Stored().alive()) Stored() = {};
}

void QualityManager::Initialize() {
    if (!_database) {
        Engine::Log::Error("[QualityManager] Database chưa gán. Bỏ qua initialize.");
        return;
    }
    // Read before any tier is chosen, since ResolveDefaultTier works from this snapshot; it is
    // also filled when a saved tier is used, so the status print has device data.
    _lastDetectedSpecs = DeviceTierDetector::ReadSpecs();
    const int stored = Engine::Preferences::GetInt(PREF_KEY_TIER, static_cast<int>(_defaultTier));
    // HasKey is needed because GetInt falls back to _defaultTier, which would pass the range test
    // and look like a saved choice.
    const bool storedValid = Engine::Preferences::HasKey(PREF_KEY_TIER) && stored >= 0 && stored <= 2;
    QualityTier tier;
    // -1 leaves the stored detection flag alone, 1 records a detected tier and 0 a fixed default.
    // With 2 saved and _alwaysRedetect off, High is applied and the flag stays as it was.
    int autoDetected = -1;
    if (_alwaysRedetect || !storedValid) {
        tier = ResolveDefaultTier();
        autoDetected = _defaultTierMode == DefaultTierMode::AutoDetect ? 1 : 0;
    } else {
        tier = static_cast<QualityTier>(stored);
        Info(_verboseLogging, Engine::Format("[QualityManager] Loaded saved tier: {0}", tier));
    }
    // The detection flag is stored with the tier, and only when the tier could be applied.
    Apply(tier, true, autoDetected);
}

// Expects _lastDetectedSpecs to be current. Fixed mode ignores the specs altogether.
QualityTier QualityManager::ResolveDefaultTier() {
    if (_defaultTierMode == DefaultTierMode::Fixed) {
        Info(_verboseLogging, Engine::Format("[QualityManager] Using fixed default tier: {0}", _defaultTier));
        return _defaultTier;
    }
    const QualityTier tier = DeviceTierDetector::DetectTier(_lastDetectedSpecs, _database.get());
    Info(_verboseLogging, Engine::Format("[QualityManager] Auto-detected tier: {0}\n", tier) +
                              Engine::Format("Specs: {0}", _lastDetectedSpecs.ToString()));
    return tier;
}

void QualityManager::ApplyTier(QualityTier tier, bool saveToPrefs) { Apply(tier, saveToPrefs, -1); }

// All three checks come before the first write, so a false return leaves engine settings,
// _currentTier and preferences untouched and raises no event.
bool QualityManager::Apply(QualityTier tier, bool saveToPrefs, int autoDetected) {
    if (!_database) {
        Engine::Log::Error("[QualityManager] Database null, không thể apply.");
        return false;
    }
    const QualityTierConfig* config = _database->GetConfig(tier);
    if (!config) {
        Engine::Log::Error(Engine::Format("[QualityManager] Không có config cho tier {0}", tier));
        return false;
    }
    if (!config->PipelineAsset()) {
        Engine::Log::Error(Engine::Format("[QualityManager] Không có pipeline asset cho tier {0} (chưa gán trong config)", tier));
        return false;
    }
    const auto& pipeline = config->PipelineAsset();
    Engine::GraphicsSettings::SetDefaultRenderPipeline(pipeline);
    Engine::QualitySettings::SetRenderPipeline(pipeline);
    // An index outside the project's levels is pulled to the nearest end: with 3 levels, 7 becomes
    // 2.
    Engine::QualitySettings::SetQualityLevel(
        std::clamp(config->QualityLevelIndex(), 0, Engine::QualitySettings::count() - 1), true);
    // Written after the quality level, so the config's vSync count is the last one set.
    Engine::QualitySettings::SetVSyncCount(config->VSyncCount());
    Engine::Application::SetTargetFrameRate(config->TargetFrameRate());
    // The scale goes into the pipeline asset itself. Without the override, the asset keeps
    // whatever scale it already has.
    if (config->OverrideRenderScale()) pipeline->renderScale = config->RenderScale();

    _currentTier = tier;
    // Only Initialize passes 0 or 1, and it also asks for saving, so the Save below covers this
    // flag.
    if (autoDetected >= 0) Engine::Preferences::SetInt(PREF_KEY_AUTO_DETECTED, autoDetected);
    if (saveToPrefs) {
        Engine::Preferences::SetInt(PREF_KEY_TIER, static_cast<int>(tier));
        Engine::Preferences::Save();
    }
    Info(_verboseLogging, Engine::Format("[QualityManager] Applied tier {0} → ", tier) + "URP: " + pipeline->name + ", " +
                              Engine::Format("FPS: {0}, ", config->TargetFrameRate()) +
                              Engine::Format("vSync: {0}, ", config->VSyncCount()) + "QualityLevel: " +
                              Engine::QualitySettings::currentName());
    // Raised last so that listeners already see the new CurrentTier and settings. It is raised
    // even when the tier equals the previous one.
    OnTierChanged.Raise(tier);
    return true;
}

// Ignores both the saved tier and the Fixed mode. With no database, detection answers Medium and
// Apply then refuses it, so nothing is saved.
void QualityManager::RedetectAndApply() {
    _lastDetectedSpecs = DeviceTierDetector::ReadSpecs();
    const QualityTier tier = DeviceTierDetector::DetectTier(_lastDetectedSpecs, _database.get());
    Info(_verboseLogging, Engine::Format("[QualityManager] Redetected tier: {0}", tier));
    ApplyTier(tier, true);
}

// Only the preferences change; the tier in effect stays until another is applied. The next
// Initialize finds no key and goes through ResolveDefaultTier.
void QualityManager::ClearSavedTier() {
    Engine::Preferences::DeleteKey(PREF_KEY_TIER);
    Engine::Preferences::DeleteKey(PREF_KEY_AUTO_DETECTED);
    Engine::Preferences::Save();
    Info(_verboseLogging, "[QualityManager] Đã clear saved tier. Lần chạy sau sẽ auto-detect.");
}

void QualityManager::DebugApplyTier(QualityTier tier) {
    Info(_verboseLogging, Engine::Format("[QualityManager] DEBUG: Apply {0} (save={1})", tier, !_debugDoNotSave));
    // With _debugDoNotSave on, which is the default, the tier lasts for this session and the saved
    // one is used at the next start.
    ApplyTier(tier, !_debugDoNotSave);
}

void QualityManager::DebugRedetect() {
    _lastDetectedSpecs = DeviceTierDetector::ReadSpecs();
    const QualityTier tier = DeviceTierDetector::DetectTier(_lastDetectedSpecs, _database.get());
    // Logs directly, so the result and specs appear even with verbose logging off.
    Engine::Log::Info(Engine::Format("[QualityManager] Redetect → tier {0}\n", tier) +
                      Engine::Format("Specs: {0}", _lastDetectedSpecs.ToString()));
    ApplyTier(tier, !_debugDoNotSave);
}

void QualityManager::DebugPrintStatus() {
    // Frame rate, vSync, level and pipeline are asked of the engine, so they show what is in
    // effect now and may differ from the tier's config. The device line is the last snapshot, not
    // a new reading.
    Engine::Log::Info("=== QualityManager Status ===\n" + Engine::Format("Current Tier: {0}\n", _currentTier) +
                      Engine::Format("Target FPS: {0}\n", Engine::Application::TargetFrameRate()) +
                      Engine::Format("vSync: {0}\n", Engine::QualitySettings::vSyncCount()) + "Quality Level: " +
                      Engine::QualitySettings::currentName() + "\nURP: " +
                      PipelineName(Engine::GraphicsSettings::currentRenderPipeline()) + "\n" +
                      Engine::Format("Device: {0}", _lastDetectedSpecs.ToString()));
}

// The current tier and the detected specs are left out of this table because they are worked out
// at run time.
void QualityManager::DeclareFields(Engine::Serial::TableBuilder<QualityManager>& t) {
    t.Private("_database", &QualityManager::_database)
        .Private("_defaultTierMode", &QualityManager::_defaultTierMode)
        .Private("_defaultTier", &QualityManager::_defaultTier)
        .Private("_alwaysRedetect", &QualityManager::_alwaysRedetect)
        .Private("_verboseLogging", &QualityManager::_verboseLogging)
        .Private("_enableHotkeys", &QualityManager::_enableHotkeys)
        .Private("_debugDoNotSave", &QualityManager::_debugDoNotSave);
}

}  // namespace Game::Quality
