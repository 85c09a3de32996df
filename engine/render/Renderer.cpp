#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/ProcessState.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
struct PropertyIds {
    std::mutex lock;
    std::map<std::string, int, std::less<>> ids;
};
PropertyIds& Ids() {
    static PropertyIds* ids = new PropertyIds();  // process lifetime, never reset
    return *ids;
}

struct GlobalStore {
    std::unordered_map<int, float> floats;
    std::unordered_map<int, std::vector<Vector4>> arrays;
};
GlobalStore& Globals() {
    static GlobalStore* g = [] {
        auto* s = new GlobalStore();
        ProcessState::Register("Engine.Shader.globals", [s] { *s = GlobalStore{}; });
        return s;
    }();
    return *g;
}

const int kColorId = Shader::PropertyToID("_Color");
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& t = Ids();
    std::lock_guard guard(t.lock);
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.ids.size()) + 1;
    t.ids.emplace(std::string(name), id);
    return id;
}

void Shader::SetGlobalFloat(int id, float value) { Globals().floats[id] = value; }

float Shader::GetGlobalFloat(int id) {
    const auto& f = Globals().floats;
    auto it = f.find(id);
    return it == f.end() ? 0.0f : it->second;
}

void Shader::SetGlobalVectorArray(int id, const std::vector<Vector4>& values) {
    auto& arrays = Globals().arrays;
    auto it = arrays.find(id);
    if (it == arrays.end()) {
        arrays.emplace(id, values);
        return;
    }
    std::copy_n(values.begin(), std::min(values.size(), it->second.size()), it->second.begin());
}

const std::vector<Vector4>& Shader::GetGlobalVectorArray(int id) {
    static const std::vector<Vector4> empty;
    const auto& arrays = Globals().arrays;
    auto it = arrays.find(id);
    return it == arrays.end() ? empty : it->second;
}

// ---- Material ----

void Material::SetColor(int propertyId, const Color& value) {
    if (propertyId == kColorId)
        color = value;
    else
        colors_[propertyId] = value;
}

Color Material::GetColor(int propertyId) const {
    if (propertyId == kColorId) return color;
    auto it = colors_.find(propertyId);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

bool Material::HasColor(int propertyId) const { return propertyId == kColorId || colors_.count(propertyId) > 0; }

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) shaderKeywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(shaderKeywords, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(shaderKeywords.begin(), shaderKeywords.end(), keyword) != shaderKeywords.end();
}

void Material::DeclareFields(Serial::TableBuilder<Material>& t) {
    t.Field("name", &Material::name)
        .Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("shaderKeywords", &Material::shaderKeywords);
}

// ---- Renderer ----

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Quaternion rot = t.rotation();
    const Vector3 mid = t.position() + rot * Vector3::Scale(center, scale);
    const Vector3 e{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f, std::fabs(size.z * scale.z) * 0.5f};
    // Each world half extent is the sum of the rotated axes' absolute components: the rotation's
    // columns scaled (what rotating (e.x, 0, 0) and the others gives, up to the sign of a zero).
    const RotationColumns c = ColumnsOf(rot);
    const Vector3 ax = c.x * e.x, ay = c.y * e.y, az = c.z * e.z;
    const Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                      std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {mid, ext};
}

void Renderer::SetSharedMaterial(Asset<Material> material) {
    sharedMaterial_ = std::move(material);
    instance_.reset();
}

Material& Renderer::material() {
    if (!instance_) {
        instance_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        instance_->name = (sharedMaterial_ ? sharedMaterial_->name : std::string("Default-Material")) + " (Instance)";
    }
    return *instance_;
}

void Renderer::DeclareFields(Serial::TableBuilder<Renderer>& t) {
    t.Field("center", &Renderer::center).Field("size", &Renderer::size).Private("sharedMaterial", &Renderer::sharedMaterial_);
}

}  // namespace Engine
