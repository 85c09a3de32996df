#pragma once
// Renderers and materials as state records (nothing is drawn).
//
// Shader property ids: Shader::PropertyToID gives each name one id for the whole process (ids
// are never reused or reset, so ids cached in statics stay valid across test resets).
// The global shader store (Shader::SetGlobal...) holds floats and vector arrays by id; it is
// process state, cleared by ProcessState::ResetForTests.
//
// Renderer: `enabled` is the component's flag; `bounds()` is the world AABB of `localBounds()`
// under the object's world placement. `sharedMaterial` is the asset as authored; `material()`
// makes a copy of it on first access ("<name> (Instance)"; a fresh default material without a
// shared one) and returns that copy from then on; assigning a shared material drops the copy.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Shader {
public:
    // The same id for the same name, for the life of the process.
    static int PropertyToID(std::string_view name);

    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    // 0 when never set.
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    // The store keeps a copy; the first write fixes the array's length (later writes copy at most
    // that many entries and leave the rest), as shader arrays have a fixed size.
    static void SetGlobalVectorArray(int id, const std::vector<Vector4>& values);
    static void SetGlobalVectorArray(std::string_view name, const std::vector<Vector4>& values) {
        SetGlobalVectorArray(PropertyToID(name), values);
    }
    // Empty when never set.
    static const std::vector<Vector4>& GetGlobalVectorArray(int id);
    static const std::vector<Vector4>& GetGlobalVectorArray(std::string_view name) {
        return GetGlobalVectorArray(PropertyToID(name));
    }
};

struct Material {
    static constexpr const char* kTypeName = "Material";

    std::string name;
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};  // the "_Color" property
    std::vector<std::string> shaderKeywords;

    void SetColor(int propertyId, const Color& value);
    void SetColor(std::string_view property, const Color& value) { SetColor(Shader::PropertyToID(property), value); }
    // White when the property was never set.
    Color GetColor(int propertyId) const;
    Color GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }
    bool HasColor(int propertyId) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    static void DeclareFields(Serial::TableBuilder<Material>& t);

private:
    std::unordered_map<int, Color> colors_;  // every colour property but "_Color"
};

class Renderer : public Component {
public:
    static constexpr const char* kTypeName = "Renderer";

    // The box in the object's own space (scene data: "center", "size").
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    Bounds localBounds() const { return {center, size * 0.5f}; }
    // World axis-aligned box of localBounds.
    Bounds bounds() const;

    const Asset<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(Asset<Material> material);
    // The renderer's own copy, made on first access.
    Material& material();
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    static void DeclareFields(Serial::TableBuilder<Renderer>& t);

private:
    Asset<Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
};

class MeshRenderer : public Renderer {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
};
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";
};
class ParticleSystemRenderer : public Renderer {
public:
    static constexpr const char* kTypeName = "ParticleSystemRenderer";
};

}  // namespace Engine
