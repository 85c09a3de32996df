/*
 * Tests how a device is graded into a quality tier and how that tier is applied and remembered.
 * Two plain tests check the score given to a GPU name and the rule that turns memory, cores and
 * score into a tier. The fixture tests set a device profile, then activate a manager, which picks
 * a tier from the stored preference, the detection or a fixed default and applies that tier's
 * config. Results are read from the engine-wide render, quality and frame rate settings, from
 * Preferences and from the log. The device and the preferences must be set before the manager is
 * activated, since it decides during activation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "gameplay/quality/QualityManager.h"
#include "tests/support/LevelFixture.h"

using namespace Game::Quality;

namespace {

class QualityTest : public TestSupport::LevelTest {
protected:
    // Builds one config per tier with values that tell them apart: frame rates 30, 45 and 60,
    // vSync on for High alone, and a quality level index equal to the tier number.
    void SetUp() override {
        LevelTest::SetUp();
        LoadScene("SPL", [](Engine::Scene&) {});
        db = std::make_shared<QualityDatabase>();
        const char* names[] = {"Low", "Medium", "High"};
        for (int t = 0; t < 3; ++t) {
            auto c = std::make_shared<QualityTierConfig>();
            // Relies on the tiers being numbered Low 0, Medium 1 and High 2, the same numbers that
            // are stored in Preferences.
            c->_tier = static_cast<QualityTier>(t);
            c->_displayName = names[t];
            auto p = std::make_shared<Engine::RenderPipelineAsset>();
            p->name = std::string("URP-") + names[t];
            c->_pipelineAsset = Engine::Asset<Engine::RenderPipelineAsset>(p, p->name);
            c->_targetFrameRate = 30 + 15 * t;
            c->_vSyncCount = t == 2 ? 1 : 0;
            c->_qualityLevelIndex = t;
            // The database entry shares this pointer, so a test that edits configs[i] changes what
            // the manager reads. Erasing an entry from the database leaves the config itself alive
            // here.
            configs.push_back(c);
            db->_tierConfigs.emplace_back(c, names[t]);
        }
    }
    // The device the manager reads.
    static void Device(int ram, int vram, int cores, const std::string& gpu) {
        // Starts from the present profile, so the fields that are not passed in keep their values.
        Engine::DeviceProfile p = Engine::Device::Profile();
        p.systemMemoryMB = ram;
        p.graphicsMemoryMB = vram;
        p.processorCount = cores;
        p.graphicsDeviceName = gpu;
        Engine::Device::SetProfile(p);
    }
    // The manager starts up inside SetActive(true). `fill` runs just before that, with the
    // database already assigned, so it can change any setting the start-up reads.
    template <class F> QualityManager& MakeManager(F&& fill) {
        auto& o = world().CreateObject("QualityManager");
        o.SetActive(false);
        auto& m = o.AddComponent<QualityManager>();
        m._database = Engine::Asset<QualityDatabase>(db, "resources/Quality/QualityDatabase");
        fill(m);
        o.SetActive(true);
        return m;
    }
    QualityManager& MakeManager() {
        return MakeManager([](QualityManager&) {});
    }
    // Returns false and leaves `out` untouched when no tier is stored, which keeps a missing key
    // apart from a stored 0 (Low).
    static bool StoredTier(int& out) {
        if (!Engine::Preferences::HasKey(QualityManager::PREF_KEY_TIER)) return false;
        out = Engine::Preferences::GetInt(QualityManager::PREF_KEY_TIER);
        return true;
    }
    std::shared_ptr<QualityDatabase> db;
    std::vector<std::shared_ptr<QualityTierConfig>> configs;
};

TEST(GpuTierScorerTest, NamesScoreByTheFirstMatchingRule) {
    struct Case {
        const char* name;
        int score;
    };
    // An empty name scores 30, less than the 35 of an unknown one. "Adreno" without a model number
    // scores 20, the same as the 505. Mali-G610 gets 35 although Mali-G710 gets 80, so a higher
    // series number does not by itself mean a higher score.
    const Case cases[] = {
        {"", 30},
        {"Adreno (TM) 740", 90},
        {"Adreno (TM) 730", 80},
        {"Adreno (TM) 660", 70},
        {"Adreno (TM) 640", 55},
        {"Adreno (TM) 610", 40},
        {"Adreno (TM) 530", 30},
        {"Adreno (TM) 505", 20},
        {"Adreno", 20},
        {"Mali-G710 MC10", 80},
        {"Mali-G715 MC7", 80},
        {"Mali-G78 MP14", 65},
        {"Mali-G72 MP3", 45},
        {"Mali-G52 MC2", 40},
        {"Mali-G51", 25},
        {"Mali-T880", 20},
        {"Mali-G610", 35},
        {"PowerVR Rogue GE8320", 30},
        {"Apple A17 Pro GPU", 95},
        {"Apple M2", 95},
        {"Apple A16 GPU", 85},
        {"Apple A14 GPU", 75},
        {"Apple A12 GPU", 60},
        {"Apple A9 GPU", 35},
        {"Apple GPU", 65},
        {"NVIDIA GeForce RTX 3060", 95},
        {"AMD Radeon RX 6600", 95},
        {"NVIDIA GeForce GTX 1060", 80},
        {"NVIDIA GeForce GTX 1650", 80},
        {"Intel(R) Arc(TM) A770", 70},
        {"Intel(R) UHD Graphics", 40},
        {"Generic Vulkan GPU", 35},
    };
    for (const Case& c : cases) EXPECT_EQ(GpuTierScorer::Score(c.name), c.score) << c.name;
    // The parser gets lower-case text here, while Score above takes names in mixed case. A name
    // without a usable number gives 0.
    EXPECT_EQ(GpuTierScorer::ParseAdrenoModel("adreno (tm) 740"), 740);
    EXPECT_EQ(GpuTierScorer::ParseAdrenoModel("adreno 99999999999 2500 650"), 650);  // overflow and >= 2000 skipped
    EXPECT_EQ(GpuTierScorer::ParseAdrenoModel("adreno"), 0);
    EXPECT_TRUE(GpuTierScorer::ContainsAny("mali-g76", {"x", "g76"}));
    EXPECT_FALSE(GpuTierScorer::ContainsAny("Mali-G76", {"g76"}));  // ordinal
}

TEST(DeviceTierDetectorTest, TheTierRuleAtItsThresholds) {
    // A new database without any tier configs; the limits in the table are those of its default
    // values.
    QualityDatabase db;
    struct Case {
        int ram, vram, cores, score;
        QualityTier tier;
    };
    // High needs all of its limits at once: 4000 MB, 6 cores and score 70 pass, and lowering any
    // one of them by 1 gives Medium. One weak value is enough for Low, as with 2499 MB beside a
    // score of 90. Graphics memory of 0 is not held against the device: with 3000 MB, 4 cores and
    // score 45, 700 MB of it gives Low but 0 gives Medium.
    const Case cases[] = {
        {6000, 0, 8, 90, QualityTier::High},
        {6000, 1024, 8, 90, QualityTier::Medium},
        {6000, 1500, 8, 90, QualityTier::High},
        {4000, 0, 6, 70, QualityTier::High},
        {3999, 0, 6, 70, QualityTier::Medium},
        {4000, 0, 5, 70, QualityTier::Medium},
        {4000, 0, 6, 69, QualityTier::Medium},
        {3000, 700, 4, 45, QualityTier::Low},
        {3000, 0, 4, 45, QualityTier::Medium},
        {3000, 800, 4, 40, QualityTier::Medium},
        {2499, 0, 8, 90, QualityTier::Low},
        {3000, 0, 3, 90, QualityTier::Low},
        {3000, 0, 8, 39, QualityTier::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceTierDetector::DetectTier(DeviceSpecs(c.ram, c.vram, c.cores, 2000, "gpu", "m", c.score), &db), c.tier)
            << c.ram << " " << c.vram << " " << c.cores << " " << c.score;
    // This test has no fixture and so no `log` member; it needs a capture of its own for the error
    // line.
    Engine::LogCapture capture;
    EXPECT_EQ(DeviceTierDetector::DetectTier(DeviceSpecs(), nullptr), QualityTier::Medium);
    EXPECT_TRUE(capture.Has(Engine::LogType::Error, "[DeviceTierDetector] Database null, fallback Medium."));
    EXPECT_EQ(DeviceSpecs(6000, 0, 8, 2800, "Adreno (TM) 740", "Pixel", 90).ToString(),
              "RAM: 6000MB | VRAM: 0MB | CPU: 8 cores @ 2800MHz | GPU: Adreno (TM) 740 (score 90) | Model: Pixel");
}

TEST_F(QualityTest, FirstRunDetectsAppliesAndStoresTheTier) {
    Device(6000, 0, 8, "Adreno (TM) 740");
    std::vector<QualityTier> changes;
    // Detection, applying and storing are all finished when this returns, with no frame run. The
    // profile scores 90 with 6000 MB and 8 cores, which gives High.
    QualityManager& m = MakeManager();
    EXPECT_EQ(QualityManager::Instance(), &m);
    EXPECT_EQ(m.CurrentTier(), QualityTier::High);
    EXPECT_EQ(m.LastDetectedSpecs().GpuScore, 90);
    int stored = -1;
    ASSERT_TRUE(StoredTier(stored));
    EXPECT_EQ(stored, 2);
    // 1 marks a tier that came from detection. A fixed default writes 0, and loading a stored tier
    // leaves the key out.
    EXPECT_EQ(Engine::Preferences::GetInt(QualityManager::PREF_KEY_AUTO_DETECTED), 1);
    EXPECT_EQ(Engine::GraphicsSettings::defaultRenderPipeline()->name, "URP-High");
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(Engine::QualitySettings::lastChangeAppliedExpensiveChanges());
    EXPECT_EQ(Engine::QualitySettings::vSyncCount(), 1);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(log->Has(Engine::LogType::Log,
                         "[QualityManager] Auto-detected tier: High\nSpecs: " + m.LastDetectedSpecs().ToString()));
    EXPECT_TRUE(log->Has(Engine::LogType::Log,
                         "[QualityManager] Applied tier High → URP: URP-High, FPS: 60, vSync: 1, QualityLevel: High"));

    // Added after the start-up, so the change to High is not in the list and Low is its single
    // entry.
    m.OnTierChanged.Add([&changes](QualityTier t) { changes.push_back(t); });
    m.DebugApplyLow();  // _debugDoNotSave: applied, not stored
    EXPECT_TRUE(log->Has(Engine::LogType::Log, "[QualityManager] DEBUG: Apply Low (save=False)"));
    EXPECT_EQ(changes, (std::vector<QualityTier>{QualityTier::Low}));
    // Low is in effect now, yet the stored value is still 2, so the next start would return to
    // High.
    ASSERT_TRUE(StoredTier(stored));
    EXPECT_EQ(stored, 2);
    m.ClearSavedTier();
    EXPECT_FALSE(StoredTier(stored));
    EXPECT_FALSE(Engine::Preferences::HasKey(QualityManager::PREF_KEY_AUTO_DETECTED));
}

TEST_F(QualityTest, StoredTiersSkipDetectionUnlessOutOfRangeOrRedetectIsOn) {
    Device(2000, 512, 4, "Mali-T880");  // a weak device: Low when detected
    struct Case {
        int stored;  // -1: none
        bool alwaysRedetect;
        DefaultTierMode mode;
        QualityTier applied;
        int autoDetected;  // -1: not written
    };
    // The device would be detected as Low, so High in the first row proves that the stored tier
    // was used. 7 and -3 lie outside 0 to 2 and are replaced by a detected tier. The Fixed row has
    // nothing stored and takes Medium without detection.
    const Case cases[] = {
        {2, false, DefaultTierMode::AutoDetect, QualityTier::High, -1},
        {7, false, DefaultTierMode::AutoDetect, QualityTier::Low, 1},
        {-3, false, DefaultTierMode::AutoDetect, QualityTier::Low, 1},
        {2, true, DefaultTierMode::AutoDetect, QualityTier::Low, 1},
        {-1, false, DefaultTierMode::Fixed, QualityTier::Medium, 0},
    };
    for (const Case& c : cases) {
        // The previous pass left its own tier in Preferences, which would otherwise be loaded by
        // this one.
        Engine::Preferences::DeleteAll();
        if (c.stored != -1) Engine::Preferences::SetInt(QualityManager::PREF_KEY_TIER, c.stored);
        // The old manager has to go first. While it is the instance, a new one counts as a
        // duplicate and destroys its own object.
        if (QualityManager* old = QualityManager::Instance()) {
            Engine::Destroy(old->gameObject());
            Frames(1);
        }
        QualityManager& m = MakeManager([&c](QualityManager& q) {
            q._alwaysRedetect = c.alwaysRedetect;
            q._defaultTierMode = c.mode;
        });
        EXPECT_EQ(m.CurrentTier(), c.applied) << c.stored;
        int stored = -1;
        ASSERT_TRUE(StoredTier(stored));
        EXPECT_EQ(stored, static_cast<int>(c.applied));
        EXPECT_EQ(Engine::Preferences::HasKey(QualityManager::PREF_KEY_AUTO_DETECTED), c.autoDetected != -1);
        if (c.autoDetected != -1) {
            EXPECT_EQ(Engine::Preferences::GetInt(QualityManager::PREF_KEY_AUTO_DETECTED), c.autoDetected);
        }
    }
    // The log gathers the lines of all passes, so these messages are looked for once, after the
    // loop.
    EXPECT_TRUE(log->Has(Engine::LogType::Log, "[QualityManager] Loaded saved tier: High"));
    EXPECT_TRUE(log->Has(Engine::LogType::Log, "[QualityManager] Using fixed default tier: Medium"));
}

TEST_F(QualityTest, FailedAppliesChangeNothingAndStoreNothing) {
    Device(6000, 0, 8, "Adreno (TM) 740");
    // Level 0 and 45 FPS differ from the 2 and 60 that High would set, so a partly applied tier
    // would show in the checks below.
    Engine::QualitySettings::SetQualityLevel(0, false);
    Engine::Application::SetTargetFrameRate(45);

    // The device is detected as High, and High now has no pipeline asset. The start-up apply fails
    // on it and must leave the level, the frame rate and the preferences alone.
    configs[2]->_pipelineAsset = {};
    QualityManager& m = MakeManager();
    EXPECT_TRUE(log->Has(Engine::LogType::Error,
                         "[QualityManager] Không có pipeline asset cho tier High (chưa gán trong config)"));
    // Index 1 is Medium, so the lookup for that tier finds nothing while Low and High remain.
    db->_tierConfigs.erase(db->_tierConfigs.begin() + 1);
    m.ApplyTier(QualityTier::Medium, true);
    EXPECT_TRUE(log->Has(Engine::LogType::Error, "[QualityDatabase] Không tìm thấy config cho tier Medium"));
    EXPECT_TRUE(log->Has(Engine::LogType::Error, "[QualityManager] Không có config cho tier Medium"));
    m._database = {};
    // Saving is requested here and for Medium above, so the missing key below is due to the failed
    // apply and not to the save argument.
    m.ApplyTier(QualityTier::Low, true);
    EXPECT_TRUE(log->Has(Engine::LogType::Error, "[QualityManager] Database null, không thể apply."));

    int stored = -1;
    EXPECT_FALSE(StoredTier(stored));
    EXPECT_FALSE(Engine::Preferences::HasKey(QualityManager::PREF_KEY_AUTO_DETECTED));
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(Engine::GraphicsSettings::defaultRenderPipeline());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 45);

    // Frees the instance, so that the next manager reaches its own check for a database instead of
    // being dropped as a duplicate.
    Engine::Destroy(m.gameObject());
    Frames(1);
    auto& o = world().CreateObject("Bare");
    o.AddComponent<QualityManager>();
    EXPECT_TRUE(log->Has(Engine::LogType::Error, "[QualityManager] Database chưa gán. Bỏ qua initialize."));
    EXPECT_FALSE(StoredTier(stored));
}

TEST_F(QualityTest, ALevelIndexBeyondTheLevelsUsesTheLastAndRenderScaleIsOverridden) {
    Device(6000, 0, 8, "Adreno (TM) 740");
    // There are three levels, 0 to 2, so an index of 7 ends up as 2.
    configs[2]->_qualityLevelIndex = 7;
    configs[2]->_overrideRenderScale = true;
    configs[2]->_renderScale = 0.75f;
    QualityManager& m = MakeManager();
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
    // The scale is written to High's own pipeline asset. Medium's asset, which was not applied,
    // keeps 1.0.
    EXPECT_EQ(configs[2]->PipelineAsset()->renderScale, 0.75f);
    EXPECT_EQ(configs[1]->PipelineAsset()->renderScale, 1.0f);

    // A second manager destroys its own object; the first stays the instance.
    auto& twin = MakeManager();
    // The twin's object was destroyed during its own activation, so alive() is the one thing asked
    // of this reference.
    EXPECT_FALSE(twin.alive());
    EXPECT_EQ(QualityManager::Instance(), &m);
    m.DebugPrintStatus();
    EXPECT_EQ(log->CountContaining(Engine::LogType::Log, "=== QualityManager Status ===\nCurrent Tier: High\nTarget FPS: 60\n"), 1u);
}

}  // namespace
