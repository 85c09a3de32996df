#pragma once
// Codecs of the engine types that scene files and assets carry. Include this header wherever a
// type declares fields of these types.
//
// Scene profile (strict):
//   Ref<T>           {"ref": "<object id>"} or {"ref": "<object id>", "component": "<Type>"}; null for none.
//                    T is GameObject, a component type or an interface: without "component" the
//                    first component of the object that is a T, else the named one. An id that
//                    names no object is an error.
//   Asset<T>         {"asset": "<path>"} (see Asset.h); null for none.
//   Vector2/3/4      [x, y(, z, w)]
//   Quaternion       [ex, ey, ez]: Euler degrees (written rounded to 1e-4 degrees)
//   Color            [r, g, b, a]
//   AnimationCurve   {"keys": [[time, value, inTangent, outTangent], ...]}
//   LayerMask        ["Default", "UI", ...]: layer names; a layer with no name is its index
// Record and remote-value profiles: the math types as objects ({"x":..,"y":..}, {"r":..,...},
// quaternions {"x","y","z","w"}), curves as {"keys": [{"time","value","inTangent","outTangent"}]},
// layer masks as their integer bits. References are written as null there and not read.
// Infinite curve tangents (steps) are written "Infinity" / "-Infinity" in every profile.
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/serial/Asset.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/Layers.h"

namespace Engine::Serial {

namespace detail {
// Floats as an array (scene profile) or as named members (other profiles).
Json WriteFloats(const float* v, const char* const* names, int n, WriteContext& ctx);
bool ReadFloats(float* v, const char* const* names, int n, const Json& in, ReadContext& ctx);
// {"ref": id(, "component": type)} for an object of the written tree; null outside it.
Json WriteRef(const GameObject& target, const Component* named, WriteContext& ctx);
// The object a reference names (null after a failure); `component` gets the named type or "".
GameObject* ReadRefTarget(const Json& in, std::string& component, ReadContext& ctx);
std::string ObjectPathOf(const GameObject& object);
std::string ReadAssetPath(const Json& in, ReadContext& ctx, bool& ok);
}  // namespace detail

template <>
struct Codec<Vector2> {
    static constexpr const char* kNames[] = {"x", "y"};
    static Json Write(const Vector2& v, WriteContext& ctx) {
        const float f[] = {v.x, v.y};
        return detail::WriteFloats(f, kNames, 2, ctx);
    }
    static bool Read(Vector2& v, const Json& in, ReadContext& ctx) {
        float f[] = {0, 0};
        if (!detail::ReadFloats(f, kNames, 2, in, ctx)) return false;
        v = Vector2(f[0], f[1]);
        return true;
    }
};

template <>
struct Codec<Vector3> {
    static constexpr const char* kNames[] = {"x", "y", "z"};
    static Json Write(const Vector3& v, WriteContext& ctx) {
        const float f[] = {v.x, v.y, v.z};
        return detail::WriteFloats(f, kNames, 3, ctx);
    }
    static bool Read(Vector3& v, const Json& in, ReadContext& ctx) {
        float f[] = {0, 0, 0};
        if (!detail::ReadFloats(f, kNames, 3, in, ctx)) return false;
        v = Vector3(f[0], f[1], f[2]);
        return true;
    }
};

template <>
struct Codec<Vector4> {
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    static Json Write(const Vector4& v, WriteContext& ctx) {
        const float f[] = {v.x, v.y, v.z, v.w};
        return detail::WriteFloats(f, kNames, 4, ctx);
    }
    static bool Read(Vector4& v, const Json& in, ReadContext& ctx) {
        float f[] = {0, 0, 0, 0};
        if (!detail::ReadFloats(f, kNames, 4, in, ctx)) return false;
        v = Vector4(f[0], f[1], f[2], f[3]);
        return true;
    }
};

template <>
struct Codec<Color> {
    static constexpr const char* kNames[] = {"r", "g", "b", "a"};
    static Json Write(const Color& c, WriteContext& ctx) {
        const float f[] = {c.r, c.g, c.b, c.a};
        return detail::WriteFloats(f, kNames, 4, ctx);
    }
    static bool Read(Color& c, const Json& in, ReadContext& ctx) {
        float f[] = {0, 0, 0, 0};
        if (!detail::ReadFloats(f, kNames, 4, in, ctx)) return false;
        c = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
};

template <>
struct Codec<Quaternion> {
    static Json Write(const Quaternion& q, WriteContext& ctx);
    static bool Read(Quaternion& q, const Json& in, ReadContext& ctx);
};

template <>
struct Codec<AnimationCurve> {
    static Json Write(const AnimationCurve& c, WriteContext& ctx);
    static bool Read(AnimationCurve& c, const Json& in, ReadContext& ctx);
};

template <>
struct Codec<LayerMask> {
    static Json Write(const LayerMask& m, WriteContext& ctx);
    static bool Read(LayerMask& m, const Json& in, ReadContext& ctx);
};

template <class T>
struct Codec<Ref<T>, void> {
    static Json Write(const Ref<T>& ref, WriteContext& ctx) {
        T* t = ref.get();
        if (!t || !ctx.refId) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::WriteRef(*t, nullptr, ctx);
        } else {
            const Component* c = dynamic_cast<const Component*>(t);
            if (!c) return nullptr;
            const GameObject& o = c->gameObject();
            // Name the component only when the first T of the object is another one.
            const Component* first = nullptr;
            for (const auto& p : o.components())
                if (p->alive() && dynamic_cast<T*>(p.get())) {
                    first = p.get();
                    break;
                }
            return detail::WriteRef(o, first == c ? nullptr : c, ctx);
        }
    }
    static bool Read(Ref<T>& ref, const Json& in, ReadContext& ctx) {
        ref = Ref<T>();
        if (in.is_null()) return true;
        std::string component;
        GameObject* o = detail::ReadRefTarget(in, component, ctx);
        if (!o) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!component.empty()) return ctx.Fail("a GameObject reference names no component");
            ref = Ref<T>(o);
            return true;
        } else {
            T* t = nullptr;
            if (component.empty()) {
                for (const auto& p : o->components())
                    if (p->alive() && (t = dynamic_cast<T*>(p.get()))) break;
                if (!t)
                    return ctx.Fail("object '" + detail::ObjectPathOf(*o) + "' has no component of type " +
                                    TypeName<T>());
            } else {
                Component* c = o->GetComponentByName(component);
                if (!c) return ctx.Fail("object '" + detail::ObjectPathOf(*o) + "' has no component '" + component + "'");
                t = dynamic_cast<T*>(c);
                if (!t) return ctx.Fail("component '" + component + "' is not a " + TypeName<T>());
            }
            ref = Ref<T>(t);
            return true;
        }
    }
};

template <class T>
struct Codec<Asset<T>, void> {
    static Json Write(const Asset<T>& a, WriteContext&) {
        if (!a || a.path().empty()) return nullptr;
        Json j = Json::object();
        j["asset"] = a.path();
        return j;
    }
    static bool Read(Asset<T>& a, const Json& in, ReadContext& ctx) {
        a = Asset<T>();
        if (in.is_null()) return true;
        bool ok = false;
        const std::string path = detail::ReadAssetPath(in, ctx, ok);
        if (!ok) return false;
        Result<Asset<T>> loaded = Resources::LoadAsset<T>(path);
        if (!loaded) return ctx.Fail(loaded.error());
        a = std::move(*loaded);
        return true;
    }
};

}  // namespace Engine::Serial
