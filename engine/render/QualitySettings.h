#pragma once
// Quality and render-pipeline records (state only).
//
// QualitySettings: the named quality levels (by default "Low", "Medium", "High"; the app's
// project settings or tests may set others), the current level (2 at start, the last one), the
// render pipeline each level overrides (none by default), vertical sync and whether the last level
// change applied its expensive changes. GraphicsSettings: the default render pipeline; the current
// one is the current level's override, else the default. RenderPipelineAsset: a data asset with a
// name and a render scale. Target frame rate lives on Application. Process state, reset for tests.
#include <string>
#include <vector>

#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

struct RenderPipelineAsset {
    static constexpr const char* kTypeName = "RenderPipelineAsset";
    std::string name;
    float renderScale = 1;
    static void DeclareFields(Serial::TableBuilder<RenderPipelineAsset>& t);
};

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    // An empty list keeps one level named "Default". The current level is clamped into the list.
    static void SetNames(std::vector<std::string> names);
    static int count() { return static_cast<int>(names().size()); }
    static int GetQualityLevel();
    // Out-of-range indexes are clamped to [0, count - 1].
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static bool lastChangeAppliedExpensiveChanges();
    // Name of the current level.
    static const std::string& currentName();

    // The current level's pipeline override.
    static const Asset<RenderPipelineAsset>& renderPipeline();
    static void SetRenderPipeline(Asset<RenderPipelineAsset> pipeline);
    static const Asset<RenderPipelineAsset>& GetRenderPipelineAssetAt(int index);

    static int vSyncCount();
    // Clamped to [0, 4].
    static void SetVSyncCount(int count);
};

class GraphicsSettings {
public:
    static const Asset<RenderPipelineAsset>& defaultRenderPipeline();
    static void SetDefaultRenderPipeline(Asset<RenderPipelineAsset> pipeline);
    // The current quality level's override, else the default.
    static const Asset<RenderPipelineAsset>& currentRenderPipeline();
};

}  // namespace Engine
