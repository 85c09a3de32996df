/*
 * Turns a device's hardware facts into one of three quality tiers and finds the settings for a
 * tier. ReadSpecs copies the device profile and scores the graphics device by its name, then
 * DetectTier compares that snapshot with the limits in the QualityDatabase, and GetConfig looks up
 * the matching entry. Scoring and the tier rule keep no state, so the same specs and limits give
 * the same tier.
 */
#include "gameplay/quality/DeviceTier.h"

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/SceneCodecs.h"

namespace Game::Quality {

std::string DeviceSpecs::ToString() const {
    // The model is appended as plain text, not passed as a format, so braces in it cannot be taken
    // for placeholders.
    return Engine::Format("RAM: {0}MB | ", SystemMemoryMB) + Engine::Format("VRAM: {0}MB | ", GraphicsMemoryMB) +
           Engine::Format("CPU: {0} cores @ {1}MHz | ", ProcessorCount, ProcessorFrequencyMHz) +
           Engine::Format("GPU: {0} (score {1}) | ", GraphicsDeviceName, GpuScore) + "Model: " + DeviceModel;
}

// ---- GPU score ----

bool GpuTierScorer::ContainsAny(std::string_view source, const std::vector<std::string_view>& tokens) {
    for (std::string_view t : tokens)
        if (source.find(t) != std::string_view::npos) return true;
    return false;
}

int GpuTierScorer::ParseAdrenoModel(std::string_view name) {
    int best = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        if (name[i] < '0' || name[i] > '9') {
            ++i;
            continue;
        }
        std::size_t j = i;
        long long value = 0;
        bool fits = true;
        for (; j < name.size() && name[j] >= '0' && name[j] <= '9'; ++j) {
            // The whole digit run is consumed even after it grows too large, so its tail is not
            // read as a separate number. Resetting the value to 0 keeps the accumulator from
            // overflowing on very long runs.
            value = value * 10 + (name[j] - '0');
            if (value > std::numeric_limits<std::int32_t>::max()) fits = false, value = 0;
        }
        // Taking the largest value lets a model number win over smaller digits in the name:
        // "adreno 650 v2" gives 650, not 2.
        if (fits && value < 2000 && value > best) best = static_cast<int>(value);
        i = j;
    }
    return best;
}

// Matches lower-cased substrings, first hit wins, so the order of the tests is part of the result.
// With the database's default limits, 70 is enough for High and 40 for Medium: "Adreno 650" scores
// 70, "Adreno 610" scores 40, and an empty name scores 30, which means Low.
int GpuTierScorer::Score(std::string_view graphicsDeviceName) {
    if (graphicsDeviceName.empty()) return 30;
    std::string n(graphicsDeviceName);
    for (char& c : n)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto has = [&n](std::string_view token) { return n.find(token) != std::string::npos; };
    if (has("apple")) {
        if (ContainsAny(n, {"a18", "a17", "m1", "m2", "m3", "m4"})) return 95;
        if (ContainsAny(n, {"a15", "a16"})) return 85;
        if (ContainsAny(n, {"a13", "a14"})) return 75;
        if (ContainsAny(n, {"a11", "a12"})) return 60;
        if (ContainsAny(n, {"a10", "a9", "a8", "a7"})) return 35;
        // An Apple name with no known chip in it, such as "Apple GPU", lands here; 65 is just
        // under the default High limit.
        return 65;
    }
    if (has("adreno")) {
        const int model = ParseAdrenoModel(n);
        if (model >= 740) return 90;
        if (model >= 730) return 80;
        if (model >= 650) return 70;
        if (model >= 630) return 55;
        if (model >= 610) return 40;
        if (model >= 530) return 30;
        return 20;
    }
    if (has("mali")) {
        // The three-digit models must be tested before the two-digit ones, because "g72" is also
        // found in "g720" and "g71" in "g710".
        if (ContainsAny(n, {"g720", "g715", "g710", "g715s"})) return 80;
        if (ContainsAny(n, {"g78", "g77", "g76"})) return 65;
        if (ContainsAny(n, {"g72", "g71"})) return 45;
        if (ContainsAny(n, {"g68", "g57", "g52"})) return 40;
        if (ContainsAny(n, {"g31", "g51"})) return 25;
        if (has("mali-t")) return 20;
        return 35;
    }
    if (has("powervr")) return 30;
    if (ContainsAny(n, {"rtx", "radeon rx"})) return 95;
    if (ContainsAny(n, {"gtx 16", "gtx 10"})) return 80;
    // Has to precede the plain Intel test, which would match these names too.
    if (has("intel") && has("arc")) return 70;
    if (has("intel")) return 40;
    return 35;
}

// ---- tier rule ----

QualityTier DeviceTierDetector::DetectTier(const DeviceSpecs& s, const QualityDatabase* db) {
    if (!db) {
        Engine::Log::Error("[DeviceTierDetector] Database null, fallback Medium.");
        return QualityTier::Medium;
    }
    // A size of zero or less means the graphics memory is not known; it then neither blocks High
    // nor lowers Medium.
    const bool vramUnknown = s.GraphicsMemoryMB <= 0;
    // High needs every limit met, and the limits are inclusive. With the defaults, 6000 MB of RAM,
    // 8 cores and score 90 give High when graphics memory is unknown, Medium when it is 1000 MB
    // (under 1500 but at least 800), and Low when it is 500 MB.
    if (s.SystemMemoryMB >= db->HighTierMinRamMB() && s.ProcessorCount >= db->HighTierMinCpuCores() &&
        s.GpuScore >= db->HighTierMinGpuScore() && (vramUnknown || s.GraphicsMemoryMB >= db->HighTierMinVramMB()))
        return QualityTier::High;
    if (s.SystemMemoryMB < db->MediumTierMinRamMB() || s.ProcessorCount < db->MediumTierMinCpuCores() ||
        s.GpuScore < db->MediumTierMinGpuScore())
        return QualityTier::Low;
    return vramUnknown || s.GraphicsMemoryMB >= db->MediumTierMinVramMB() ? QualityTier::Medium : QualityTier::Low;
}

DeviceSpecs DeviceTierDetector::ReadSpecs() {
    const Engine::DeviceProfile& p = Engine::Device::Profile();
    // The arguments are positional and the first four are all ints, so swapping two would still
    // compile.
    return DeviceSpecs(p.systemMemoryMB, p.graphicsMemoryMB, p.processorCount, p.processorFrequencyMHz, p.graphicsDeviceName,
                       p.model, GpuTierScorer::Score(p.graphicsDeviceName));
}

// ---- data assets ----

const QualityTierConfig* QualityDatabase::GetConfig(QualityTier tier) const {
    // An empty list returns null without a log line here; the caller has to handle null either
    // way.
    if (_tierConfigs.empty()) return nullptr;
    // Null entries are skipped, and with two configs for one tier the earlier one wins. The
    // pointer belongs to the asset in the list.
    for (const auto& c : _tierConfigs)
        if (c && c->Tier() == tier) return c.get();
    Engine::Log::Error(Engine::Format("[QualityDatabase] Không tìm thấy config cho tier {0}", tier));
    return nullptr;
}

// Pairs each serialized name with its member, so renaming a string here changes the name that data
// is matched by.
void QualityTierConfig::DeclareFields(Engine::Serial::TableBuilder<QualityTierConfig>& t) {
    t.Private("_tier", &QualityTierConfig::_tier)
        .Private("_displayName", &QualityTierConfig::_displayName)
        .Private("_pipelineAsset", &QualityTierConfig::_pipelineAsset)
        .Private("_targetFrameRate", &QualityTierConfig::_targetFrameRate)
        .Private("_vSyncCount", &QualityTierConfig::_vSyncCount)
        .Private("_overrideRenderScale", &QualityTierConfig::_overrideRenderScale)
        .Private("_renderScale", &QualityTierConfig::_renderScale)
        .Private("_qualityLevelIndex", &QualityTierConfig::_qualityLevelIndex);
}

void QualityDatabase::DeclareFields(Engine::Serial::TableBuilder<QualityDatabase>& t) {
    t.Private("_tierConfigs", &QualityDatabase::_tierConfigs)
        .Private("_highTierMinRamMB", &QualityDatabase::_highTierMinRamMB)
        .Private("_mediumTierMinRamMB", &QualityDatabase::_mediumTierMinRamMB)
        .Private("_highTierMinVramMB", &QualityDatabase::_highTierMinVramMB)
        .Private("_mediumTierMinVramMB", &QualityDatabase::_mediumTierMinVramMB)
        .Private("_highTierMinCpuCores", &QualityDatabase::_highTierMinCpuCores)
        .Private("_mediumTierMinCpuCores", &QualityDatabase::_mediumTierMinCpuCores)
        .Private("_highTierMinGpuScore", &QualityDatabase::_highTierMinGpuScore)
        .Private("_mediumTierMinGpuScore", &QualityDatabase::_mediumTierMinGpuScore);
}

}  // namespace Game::Quality
