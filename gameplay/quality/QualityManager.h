#pragma once
// Picks the device's quality tier when created (the stored "Game.Quality.Tier", else detection or
// the fixed default), applies the tier's settings (pipeline asset as default and current level
// pipeline, quality level, vSync, frame rate, render scale) and stores the tier. One live
// instance, kept across scene loads; a second one destroys its object. A stored tier outside
// 0..2 counts as absent (the tier is chosen again).
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "gameplay/quality/DeviceTier.h"

namespace Game::Quality {

class QualityManager : public Engine::Component {
public:
    static constexpr const char* kTypeName = "QualityManager";
    static constexpr const char* PREF_KEY_TIER = "Game.Quality.Tier";
    static constexpr const char* PREF_KEY_AUTO_DETECTED = "Game.Quality.AutoDetected";

    static QualityManager* Instance();

    const QualityDatabase* Database() const { return _database.get(); }
    DefaultTierMode GetDefaultTierMode() const { return _defaultTierMode; }
    QualityTier DefaultTier() const { return _defaultTier; }
    QualityTier CurrentTier() const { return _currentTier; }
    const DeviceSpecs& LastDetectedSpecs() const { return _lastDetectedSpecs; }
    Engine::Event<QualityTier> OnTierChanged;

    void ApplyTier(QualityTier tier, bool saveToPrefs);
    void RedetectAndApply();
    void ClearSavedTier();
    void DebugApplyLow() { DebugApplyTier(QualityTier::Low); }
    void DebugApplyMedium() { DebugApplyTier(QualityTier::Medium); }
    void DebugApplyHigh() { DebugApplyTier(QualityTier::High); }
    void DebugApplyTier(QualityTier tier);
    void DebugRedetect();
    void DebugPrintStatus();

    void OnCreate() override;
    void OnDestroyed() override;
    static void DeclareFields(Engine::Serial::TableBuilder<QualityManager>& t);

    // Scene data and tests.
    Engine::Asset<QualityDatabase> _database;
    DefaultTierMode _defaultTierMode = DefaultTierMode::AutoDetect;
    QualityTier _defaultTier = QualityTier::Medium;
    bool _alwaysRedetect = false;
    bool _verboseLogging = true;
    bool _enableHotkeys = true;  // read by nothing
    bool _debugDoNotSave = true;

private:
    void Initialize();
    QualityTier ResolveDefaultTier();
    // ApplyTier's steps; `autoDetected` >= 0 is stored with the tier. False when nothing changed.
    bool Apply(QualityTier tier, bool saveToPrefs, int autoDetected);

    QualityTier _currentTier = QualityTier::Medium;
    DeviceSpecs _lastDetectedSpecs;
};

}  // namespace Game::Quality
