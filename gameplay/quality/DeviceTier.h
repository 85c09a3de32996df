#pragma once
// Device quality tiers: the device snapshot, the GPU score from the graphics device's name, the
// tier rule over memory, cores and score, and the data assets that hold each tier's settings.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/render/QualitySettings.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Game::Quality {

enum class QualityTier { Low = 0, Medium = 1, High = 2 };
enum class DefaultTierMode { AutoDetect = 0, Fixed = 1 };

struct DeviceSpecs {
    int SystemMemoryMB = 0;
    int GraphicsMemoryMB = 0;
    int ProcessorCount = 0;
    int ProcessorFrequencyMHz = 0;
    std::string GraphicsDeviceName;
    std::string DeviceModel;
    int GpuScore = 0;

    DeviceSpecs() = default;
    DeviceSpecs(int ram, int vram, int cores, int cpuMHz, std::string gpuName, std::string deviceModel, int gpuScore)
        : SystemMemoryMB(ram), GraphicsMemoryMB(vram), ProcessorCount(cores), ProcessorFrequencyMHz(cpuMHz),
          GraphicsDeviceName(std::move(gpuName)), DeviceModel(std::move(deviceModel)), GpuScore(gpuScore) {}
    // "RAM: 6000MB | VRAM: 0MB | CPU: 8 cores @ 2800MHz | GPU: <name> (score 90) | Model: <model>"
    std::string ToString() const;
};

class GpuTierScorer {
public:
    static int Score(std::string_view graphicsDeviceName);
    // Any token is a substring of `source` (ordinal).
    static bool ContainsAny(std::string_view source, const std::vector<std::string_view>& tokens);
    // The largest run of digits in `name` that parses as a 32-bit integer below 2000; 0 for none.
    static int ParseAdrenoModel(std::string_view name);
};

struct QualityTierConfig {
    static constexpr const char* kTypeName = "QualityTierConfig";

    QualityTier _tier = QualityTier::Medium;
    std::string _displayName = "Medium";
    Engine::Asset<Engine::RenderPipelineAsset> _pipelineAsset;
    int _targetFrameRate = 60;
    int _vSyncCount = 0;
    bool _overrideRenderScale = false;
    float _renderScale = 1;
    int _qualityLevelIndex = 1;

    QualityTier Tier() const { return _tier; }
    const std::string& DisplayName() const { return _displayName; }
    const Engine::Asset<Engine::RenderPipelineAsset>& PipelineAsset() const { return _pipelineAsset; }
    int TargetFrameRate() const { return _targetFrameRate; }
    int VSyncCount() const { return _vSyncCount; }
    bool OverrideRenderScale() const { return _overrideRenderScale; }
    float RenderScale() const { return _renderScale; }
    int QualityLevelIndex() const { return _qualityLevelIndex; }

    static void DeclareFields(Engine::Serial::TableBuilder<QualityTierConfig>& t);
};

struct QualityDatabase {
    static constexpr const char* kTypeName = "QualityDatabase";

    std::vector<Engine::Asset<QualityTierConfig>> _tierConfigs;
    int _highTierMinRamMB = 4000;
    int _mediumTierMinRamMB = 2500;
    int _highTierMinVramMB = 1500;
    int _mediumTierMinVramMB = 800;
    int _highTierMinCpuCores = 6;
    int _mediumTierMinCpuCores = 4;
    int _highTierMinGpuScore = 70;
    int _mediumTierMinGpuScore = 40;

    const std::vector<Engine::Asset<QualityTierConfig>>& AllConfigs() const { return _tierConfigs; }
    int HighTierMinRamMB() const { return _highTierMinRamMB; }
    int MediumTierMinRamMB() const { return _mediumTierMinRamMB; }
    int HighTierMinVramMB() const { return _highTierMinVramMB; }
    int MediumTierMinVramMB() const { return _mediumTierMinVramMB; }
    int HighTierMinCpuCores() const { return _highTierMinCpuCores; }
    int MediumTierMinCpuCores() const { return _mediumTierMinCpuCores; }
    int HighTierMinGpuScore() const { return _highTierMinGpuScore; }
    int MediumTierMinGpuScore() const { return _mediumTierMinGpuScore; }

    // The first config of that tier; none (with an error line) when the list has none.
    const QualityTierConfig* GetConfig(QualityTier tier) const;

    static void DeclareFields(Engine::Serial::TableBuilder<QualityDatabase>& t);
};

class DeviceTierDetector {
public:
    // From the device profile (nothing reads the host).
    static DeviceSpecs ReadSpecs();
    static QualityTier DetectTier(const DeviceSpecs& specs, const QualityDatabase* db);
    static QualityTier DetectCurrentDeviceTier(const QualityDatabase* db) { return DetectTier(ReadSpecs(), db); }
};

}  // namespace Game::Quality

ENGINE_ENUM_NAMES(Game::Quality::QualityTier, "QualityTier", {Game::Quality::QualityTier::Low, "Low"},
                  {Game::Quality::QualityTier::Medium, "Medium"}, {Game::Quality::QualityTier::High, "High"})
ENGINE_ENUM_NAMES(Game::Quality::DefaultTierMode, "DefaultTierMode", {Game::Quality::DefaultTierMode::AutoDetect, "AutoDetect"},
                  {Game::Quality::DefaultTierMode::Fixed, "Fixed"})
