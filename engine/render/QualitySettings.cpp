/*
 * Keeps the quality levels, their pipeline overrides and the default pipeline in one process-wide
 * state that both settings classes read and write. The current level indexes the names and the
 * overrides alike, so the setters clamp it to the list. Pipeline getters return references into
 * this state, not copies, so a later setter can change or invalidate what a caller holds.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
// `names` and `pipelines` must keep the same length, at least one, with `level` a valid index into
// both.
struct QualityState {
    std::vector<std::string> names{"Low", "Medium", "High"};
    std::vector<Asset<RenderPipelineAsset>> pipelines{3};
    int level = 2;
    bool expensive = false;
    int vSync = 1;
    Asset<RenderPipelineAsset> defaultPipeline;
};
QualityState& Q() {
    static QualityState* q = [] {
        auto* s = new QualityState();
        ProcessState::Register("Engine.QualitySettings", [s] { *s = QualityState{}; });
        return s;
    }();
    return *q;
}
}  // namespace

void RenderPipelineAsset::DeclareFields(Serial::TableBuilder<RenderPipelineAsset>& t) {
    t.Field("name", &RenderPipelineAsset::name).Field("renderScale", &RenderPipelineAsset::renderScale);
}

const std::vector<std::string>& QualitySettings::names() { return Q().names; }

void QualitySettings::SetNames(std::vector<std::string> levelNames) {
    auto& q = Q();
    if (levelNames.empty()) levelNames.emplace_back("Default");
    q.names = std::move(levelNames);
    // Overrides stay with their index, not their name; added levels start without one and those
    // past the end are dropped.
    q.pipelines.resize(q.names.size());
    // Must follow the assignment of the names, because count() reads the new list. Going from
    // three levels to two moves level 2 to 1.
    q.level = std::clamp(q.level, 0, count() - 1);
}

int QualitySettings::GetQualityLevel() { return Q().level; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    auto& q = Q();
    q.level = std::clamp(index, 0, count() - 1);
    q.expensive = applyExpensiveChanges;
}

bool QualitySettings::lastChangeAppliedExpensiveChanges() { return Q().expensive; }
const std::string& QualitySettings::currentName() { return Q().names[static_cast<std::size_t>(Q().level)]; }

const Asset<RenderPipelineAsset>& QualitySettings::renderPipeline() { return GetRenderPipelineAssetAt(Q().level); }
void QualitySettings::SetRenderPipeline(Asset<RenderPipelineAsset> pipeline) {
    Q().pipelines[static_cast<std::size_t>(Q().level)] = std::move(pipeline);
}
const Asset<RenderPipelineAsset>& QualitySettings::GetRenderPipelineAssetAt(int index) {
    // A static empty asset, because the function returns a reference and needs something lasting
    // to refer to for a bad index.
    static const Asset<RenderPipelineAsset> none;
    const auto& p = Q().pipelines;
    return index >= 0 && index < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(index)] : none;
}

int QualitySettings::vSyncCount() { return Q().vSync; }
void QualitySettings::SetVSyncCount(int value) { Q().vSync = std::clamp(value, 0, 4); }

const Asset<RenderPipelineAsset>& GraphicsSettings::defaultRenderPipeline() { return Q().defaultPipeline; }
void GraphicsSettings::SetDefaultRenderPipeline(Asset<RenderPipelineAsset> pipeline) { Q().defaultPipeline = std::move(pipeline); }
const Asset<RenderPipelineAsset>& GraphicsSettings::currentRenderPipeline() {
    const auto& own = QualitySettings::renderPipeline();
    return own ? own : Q().defaultPipeline;
}

}  // namespace Engine
