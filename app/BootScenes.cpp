/*
 * Registers the scene list and the component types the scenes use, and holds the component that
 * reports the start-up. When that component starts, it writes what is known at once (core,
 * quality, audio, pools, vibration), queues the lines that depend on the remote fetch, and starts
 * a routine that reports saved records and the network clock a second later. Parts of the report
 * exercise the real systems: they start the music and ask for a vibration.
 */
#include "app/BootScenes.h"

#include <filesystem>

#include <fmt/format.h>

#include "core/audio/AudioServer.h"
#include "core/audio/MixerAudioManager.h"
#include "core/SceneName.h"
#include "core/data/AudioData.h"
#include "core/data/FileDataHandler.h"
#include "core/pooling/PoolServer.h"
#include "core/vibration/VibrationManager.h"
#include "engine/bridge/Bridge.h"
#include "engine/audio/AudioPlaybackLog.h"
#include "core/services/SDKCore.h"
#include "core/services/WorldTimeUtility.h"
#include "engine/core/Application.h"
#include "engine/io/DataPath.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "app/Options.h"
#include "app/AdsReport.h"
#include "app/AnalyticsReport.h"
#include "app/Report.h"
#include "app/UiTour.h"
#include "engine/render/QualitySettings.h"
#include "gameplay/quality/QualityManager.h"

namespace App {

namespace {
// Reports the start-up in readable lines (the UI tour then moves on from the splash scene).
class BootReport : public Engine::Component {
public:
    static constexpr const char* kTypeName = "BootReport";

    void OnStart() override {
        auto core = Vankit::Core::SDKCore::Instance();
        Report(fmt::format("SDK core ready: target frame rate {}, screen sleep {}",
                                      Engine::Application::TargetFrameRate(),
                                      core->isNeverScreenSleepTimeout ? "off while in the foreground" : "system"));
        // The answer may come later than this method, so the callback captures nothing and does
        // not depend on this component still being there.
        Vankit::Core::SDKCore::WaitCheckInternetConnection([](bool online) {
            Report(online ? "Connectivity: online" : "Connectivity: still offline");
            if (!online) ReportRemoteQueueWaiting();
        });
        ReportQuality();
        // Queued ahead of the ads report, so that the fetch outcome is asked for before the lines
        // that build on it.
        QueueFetchReport();
        QueueAdsReport();
        ReportAudio();
        ReportPools();
        ReportVibration();
        StartRoutine(ToHome());
    }

private:
    static void ReportQuality() {
        const auto* quality = Game::Quality::QualityManager::Instance();
        // Without a quality manager the line is left out. A missing render pipeline is still
        // reported, as "none" with scale 1.
        if (!quality) return;
        const auto& pipeline = Engine::GraphicsSettings::currentRenderPipeline();
        Report(fmt::format("Quality tier {} for the device ({}): pipeline {} (render scale {}), quality level {}, {} FPS, vSync {}",
                           Engine::EnumToString(quality->CurrentTier()), quality->LastDetectedSpecs().ToString(),
                           pipeline ? pipeline->name : std::string("none"), pipeline ? pipeline->renderScale : 1.0f,
                           Engine::QualitySettings::currentName(), Engine::Application::TargetFrameRate(),
                           Engine::QualitySettings::vSyncCount()));
    }
    static void ReportAudio() {
        auto server = Vankit::Audio::AudioServer::Instance();
        if (!server) return;
        if (auto* mixer = server->GetComponent<Vankit::Audio::MixerAudioManager>()) {
            std::string line;
            // The three groups are read back from the mixer, not from the saved values, so the
            // line shows both what was saved and what the mixer holds.
            for (auto [name, group] : {std::pair{"master", mixer->masterMixerGroup},
                                       std::pair{"music", mixer->musicMixerGroup},
                                       std::pair{"sound", mixer->soundFXMixerGroup}}) {
                float db = 0;
                // A group whose level cannot be read is left out. The separator depends on the
                // text so far, so a missing "master" leaves no leading comma.
                if (mixer->TryGetGroupDecibel(group, db))
                    line += fmt::format("{}{} {:.1f} dB", line.empty() ? "" : ", ", name, db);
            }
            const auto& saved = Vankit::Core::AudioData::Instance();
            Report(fmt::format("Saved volumes master {}, music {}, sound {} applied to the mixer: {}",
                                          saved.MasterVolume(), saved.MusicVolume(), saved.SoundVolume(), line));
        }
        // Emptied first, so the lines printed below come from this one call.
        Engine::AudioPlaybackLog::Clear();
        // This really starts the track and also runs when there is no mixer component. Removing
        // the report would remove this start as well.
        server->PlayMusic("BGM", 0, true, 1.0f, 1.0f, true, false);
        for (const auto& l : Engine::AudioPlaybackLog::Lines()) Report("Audio: " + l);
    }

    static void ReportPools() {
        auto pools = Vankit::Pooling::PoolServer::Instance();
        if (!pools || !pools->SO()) return;
        std::string line;
        for (const auto& row : pools->SO()->Entries) {
            std::size_t count = 0;
            // A row has one queue per prefab, named by key and position. For key "Coin" with two
            // prefabs holding 5 and 3 objects, "Coin_0" and "Coin_1" are added up and shown as
            // "Coin 8".
            for (std::size_t i = 0; i < row.Prefabs.size(); ++i)
                count += pools->QueueLength(row.Key + "_" + std::to_string(i));
            line += fmt::format("{}{} {}", line.empty() ? "" : ", ", row.Key, count);
        }
        Report("Pools prewarmed: " + line);
    }

    static void ReportVibration() {
        // Cleared so that the calls listed are those made by the vibration request below. Without
        // a manager there is no request and nothing to list.
        Engine::Bridge::ClearCallLog();
        if (auto vibration = Vankit::Vibration::VibrationManager::Instance())
            vibration->Vibrate(Vankit::Vibration::HapticType::Tiny, 0);
        for (const auto& call : Engine::Bridge::CallLog()) Report("Vibration bridge call: " + call);
    }

    static void ReportRecords() {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(Engine::DataPath::PersistentDataPath()) / "main";
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code a missing folder, as on a first run, gives an empty walk instead of
        // an exception, and the line says "none".
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".bin") names.push_back(e.path().stem().string());
        // The order of a directory walk is unspecified; sorting makes reports comparable between
        // runs.
        std::sort(names.begin(), names.end());
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
        Report(fmt::format("Saved records in {}: {}", folder.string(), list.empty() ? "none" : list));
    }

    // Loads no scene itself. The delay gives the start-up time to write its records and reach the
    // time server; the clock line tells either way whether that happened.
    Engine::Routine ToHome() {
        co_await Engine::WaitForSecondsRealtime{1.0f};
        ReportRecords();
        const bool synced = Vankit::Core::WorldTimeUtility::IsSynced();
        const std::string now = FormatUtc(Vankit::Core::WorldTimeUtility::Now());
        Report(fmt::format("Network clock: {}, now {}", synced ? "synced" : "not synced (device clock)", now));
    }
};
}  // namespace

void RegisterBootScenes(Engine::SceneManager& scenes) {
    // Scenes come from assets/scenes/<Name>.json.
    using Vankit::Core::SceneName;
    scenes.SetBuildList({SceneName::nameSceneSpl, SceneName::nameSceneHome, SceneName::nameSceneGamePlay});
    // The class is local to this file, so this registration is how a scene gets to create it.
    Engine::RegisterComponent<BootReport>(Engine::TypeRegistry::Main());
    RegisterUiTour(Engine::TypeRegistry::Main());
}

}  // namespace App
