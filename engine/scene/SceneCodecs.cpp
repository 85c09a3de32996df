/*
 * Converts math values, curves, layer masks, references and asset paths between engine types and
 * JSON. ctx.profile picks the shape: the scene profile uses compact arrays, Euler angles and layer
 * names, while the other profiles use named members and raw numbers. The readers report through
 * ctx.Fail and return false or an empty result, and each Push is matched by a Pop on every exit,
 * so that an error text names the right member. The float helpers serve the vector and color
 * codecs too, and the reference helpers serve the Ref and Asset templates, which pick the concrete
 * type themselves.
 */
#include "engine/scene/SceneCodecs.h"

#include <cmath>
#include <vector>

namespace Engine::Serial {

namespace detail {

// The names matter only outside the scene profile, where names[i] labels v[i]. Scene files rely on
// position alone, so the order of v is part of the file format.
Json WriteFloats(const float* v, const char* const* names, int n, WriteContext& ctx) {
    if (ctx.profile == Profile::Scene) {
        Json a = Json::array();
        for (int i = 0; i < n; ++i) a.push_back(Codec<float>::Write(v[i], ctx));
        return a;
    }
    Json o = Json::object();
    for (int i = 0; i < n; ++i) o[names[i]] = Codec<float>::Write(v[i], ctx);
    return o;
}

// The scene profile needs exactly n values. The other profiles accept missing members and leave
// those slots of v as they were, so the caller must fill v beforehand. A failure can leave v
// partly written, which is why the codecs read into a local array and assign the real value only
// on success.
bool ReadFloats(float* v, const char* const* names, int n, const Json& in, ReadContext& ctx) {
    if (ctx.profile == Profile::Scene) {
        if (!in.is_array() || in.size() != static_cast<std::size_t>(n))
            return ctx.Fail("expected an array of " + std::to_string(n) + " numbers, found " +
                            (in.is_array() ? std::to_string(in.size()) + " values" : JsonTypeName(in)));
        for (int i = 0; i < n; ++i) {
            ctx.Push("[" + std::to_string(i) + "]");
            const bool ok = Codec<float>::Read(v[i], in[static_cast<std::size_t>(i)], ctx);
            ctx.Pop();
            if (!ok) return false;
        }
        return true;
    }
    if (!in.is_object()) return ctx.Fail("expected an object, found " + JsonTypeName(in));
    for (int i = 0; i < n; ++i) {
        const Json* m = FindMember(in, names[i]);
        if (!m) continue;
        ctx.Push(names[i]);
        const bool ok = Codec<float>::Read(v[i], *m, ctx);
        ctx.Pop();
        if (!ok) return false;
    }
    return true;
}

// Climbs from the object to its root collecting names, then joins them in reverse, so Play under
// Canvas gives "Canvas/Play". Names are not unique, so the result suits error texts, not lookups.
std::string ObjectPathOf(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const Transform* t = &object.transform(); t; t = t->parent()) names.push_back(&t->gameObject().name());
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

// An empty id means the target cannot be named in this output, and the reference becomes null
// instead of an id that would fail to load.
Json WriteRef(const GameObject& target, const Component* named, WriteContext& ctx) {
    const std::string id = ctx.refId ? ctx.refId(&target) : std::string();
    if (id.empty()) return nullptr;
    Json j = Json::object();
    j["ref"] = id;
    if (named) j["component"] = named->Record().name;
    return j;
}

// Checks the whole shape before resolving anything, so a misspelled member is reported even when
// the id is good. The component name is handed back unchecked, because only the calling codec
// knows which type it needs.
GameObject* ReadRefTarget(const Json& in, std::string& component, ReadContext& ctx) {
    if (!in.is_object()) {
        ctx.Fail("expected a reference {\"ref\": \"<id>\"}, found " + JsonTypeName(in));
        return nullptr;
    }
    const Json* id = nullptr;
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it.key() == "ref") {
            id = &it.value();
        } else if (it.key() == "component") {
            if (!it.value().is_string()) {
                ctx.Push("component");
                ctx.Fail("expected a text, found " + JsonTypeName(it.value()));
                ctx.Pop();
                return nullptr;
            }
            component = it.value().get<std::string>();
        } else {
            ctx.Fail("unknown member '" + it.key() + "' of a reference");
            return nullptr;
        }
    }
    if (!id || !id->is_string()) {
        ctx.Fail(id ? "ref: expected a text, found " + JsonTypeName(*id) : "a reference needs \"ref\"");
        return nullptr;
    }
    // Without a resolver there is no id table to search, so a non-null reference is an error here,
    // not silently empty.
    if (!ctx.resolveRef) {
        ctx.Fail("references are only read from scene files");
        return nullptr;
    }
    const std::string key = id->get<std::string>();
    Object* o = ctx.resolveRef(key, component);
    GameObject* g = dynamic_cast<GameObject*>(o);
    // The resolver may answer with a component instead of an object. Its owner is taken, since the
    // caller selects the component itself.
    if (!g)
        if (auto* c = dynamic_cast<Component*>(o)) g = &c->gameObject();
    if (!g) {
        ctx.Fail("no object has id '" + key + "'");
        return nullptr;
    }
    return g;
}

// The caller must test ok, which becomes true only at the very end. On success the path is never
// empty.
std::string ReadAssetPath(const Json& in, ReadContext& ctx, bool& ok) {
    ok = false;
    if (!in.is_object()) {
        ctx.Fail("expected an asset {\"asset\": \"<path>\"}, found " + JsonTypeName(in));
        return {};
    }
    // Runs before the lookup, so {"aset": "x"} is reported as an unknown member and not as a
    // missing path.
    for (auto it = in.begin(); it != in.end(); ++it)
        if (it.key() != "asset") {
            ctx.Fail("unknown member '" + it.key() + "' of an asset");
            return {};
        }
    auto it = in.find("asset");
    if (it == in.end() || !it->is_string() || it->get<std::string>().empty()) {
        ctx.Fail("an asset needs \"asset\": \"<path>\"");
        return {};
    }
    ok = true;
    return it->get<std::string>();
}

namespace {
// Euler degrees rounded to 1e-4 and kept in [0, 360), so written files stay stable.
float TidyDegrees(float d) {
    // The rounding is done in double, because a float has too few digits to hold angles near 360
    // scaled by 1e4.
    double r = std::round(static_cast<double>(d) * 1e4) / 1e4;
    // Rounding can reach the upper bound: 359.99996 becomes 3599999.6, then 3600000, then 360,
    // which is written as 0.
    if (r >= 360.0) r -= 360.0;
    // Negative zero compares equal to zero, so this assignment drops its sign. An input of
    // -0.00001 rounds to -0.0 and would otherwise be written with a minus.
    if (r == 0.0) r = 0.0;  // no negative zero
    return static_cast<float>(r);
}

// JSON has no literal for infinity, so an infinite tangent has to travel as text.
Json WriteTangent(float t, WriteContext& ctx) {
    if (std::isinf(t)) return t > 0 ? "Infinity" : "-Infinity";
    return Codec<float>::Write(t, ctx);
}

// Only the two exact spellings are accepted as text, and the first character decides the sign.
// Everything else goes to the float codec.
bool ReadTangent(float& t, const Json& in, ReadContext& ctx) {
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        if (s == "Infinity" || s == "-Infinity") {
            t = s[0] == '-' ? -INFINITY : INFINITY;
            return true;
        }
        return ctx.Fail("expected a number, \"Infinity\" or \"-Infinity\", found '" + s + "'");
    }
    return Codec<float>::Read(t, in, ctx);
}

// The order must match the pointer array in ReadKey, where the last two entries are the tangents
// that may be infinite.
constexpr const char* kKeyNames[] = {"time", "value", "inTangent", "outTangent"};

// A scene key needs all four values in order. In the other profiles a missing member keeps the
// value k already had, which is the Keyframe default as called here.
bool ReadKey(Keyframe& k, const Json& in, ReadContext& ctx) {
    float* f[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    if (ctx.profile == Profile::Scene) {
        if (!in.is_array() || in.size() != 4)
            return ctx.Fail("expected [time, value, inTangent, outTangent], found " +
                            (in.is_array() ? std::to_string(in.size()) + " values" : JsonTypeName(in)));
        for (std::size_t i = 0; i < 4; ++i) {
            ctx.Push("[" + std::to_string(i) + "]");
            const bool ok = i < 2 ? Codec<float>::Read(*f[i], in[i], ctx) : ReadTangent(*f[i], in[i], ctx);
            ctx.Pop();
            if (!ok) return false;
        }
        return true;
    }
    if (!in.is_object()) return ctx.Fail("expected an object, found " + JsonTypeName(in));
    for (std::size_t i = 0; i < 4; ++i) {
        const Json* m = FindMember(in, kKeyNames[i]);
        if (!m) continue;
        ctx.Push(kKeyNames[i]);
        const bool ok = i < 2 ? Codec<float>::Read(*f[i], *m, ctx) : ReadTangent(*f[i], *m, ctx);
        ctx.Pop();
        if (!ok) return false;
    }
    return true;
}
}  // namespace

}  // namespace detail

// The scene form is lossy because the angles are rounded. The other profiles keep the four raw
// components.
Json Codec<Quaternion>::Write(const Quaternion& q, WriteContext& ctx) {
    if (ctx.profile == Profile::Scene) {
        const Vector3 e = q.eulerAngles();
        Json a = Json::array();
        for (float d : {e.x, e.y, e.z}) a.push_back(Codec<float>::Write(detail::TidyDegrees(d), ctx));
        return a;
    }
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    const float f[] = {q.x, q.y, q.z, q.w};
    return detail::WriteFloats(f, kNames, 4, ctx);
}

bool Codec<Quaternion>::Read(Quaternion& q, const Json& in, ReadContext& ctx) {
    if (ctx.profile == Profile::Scene) {
        // ReadFloats ignores the names in this profile; they only satisfy its signature.
        static constexpr const char* kNames[] = {"x", "y", "z"};
        float e[] = {0, 0, 0};
        if (!detail::ReadFloats(e, kNames, 3, in, ctx)) return false;
        q = Quaternion::Euler(e[0], e[1], e[2]);
        return true;
    }
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    float f[] = {0, 0, 0, 0};
    if (!detail::ReadFloats(f, kNames, 4, in, ctx)) return false;
    q = Quaternion(f[0], f[1], f[2], f[3]);
    return true;
}

// Time and value must be plain numbers, while the tangents go through WriteTangent so that step
// keys survive.
Json Codec<AnimationCurve>::Write(const AnimationCurve& c, WriteContext& ctx) {
    Json keys = Json::array();
    for (const Keyframe& k : c.keys()) {
        const float f[] = {k.time, k.value};
        if (ctx.profile == Profile::Scene) {
            Json a = Json::array();
            a.push_back(Codec<float>::Write(f[0], ctx));
            a.push_back(Codec<float>::Write(f[1], ctx));
            a.push_back(detail::WriteTangent(k.inTangent, ctx));
            a.push_back(detail::WriteTangent(k.outTangent, ctx));
            keys.push_back(std::move(a));
        } else {
            Json o = Json::object();
            o["time"] = Codec<float>::Write(f[0], ctx);
            o["value"] = Codec<float>::Write(f[1], ctx);
            o["inTangent"] = detail::WriteTangent(k.inTangent, ctx);
            o["outTangent"] = detail::WriteTangent(k.outTangent, ctx);
            keys.push_back(std::move(o));
        }
    }
    Json out = Json::object();
    out["keys"] = std::move(keys);
    return out;
}

bool Codec<AnimationCurve>::Read(AnimationCurve& c, const Json& in, ReadContext& ctx) {
    // Cleared first, so a failed read leaves a default curve and not the old keys.
    c = AnimationCurve();
    if (!in.is_object()) return ctx.Fail("expected an object {\"keys\": [...]}, found " + detail::JsonTypeName(in));
    const Json* keys = nullptr;
    if (ctx.profile == Profile::Scene) {
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() != "keys") return ctx.Fail("unknown member '" + it.key() + "' of AnimationCurve");
            keys = &it.value();
        }
    } else {
        keys = FindMember(in, "keys");
    }
    // A curve without keys is valid and stays at its default.
    if (!keys) return true;
    ctx.Push("keys");
    if (!keys->is_array()) {
        ctx.Fail("expected an array, found " + detail::JsonTypeName(*keys));
        ctx.Pop();
        return false;
    }
    std::vector<Keyframe> out;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        Keyframe k;
        ctx.Push("[" + std::to_string(i) + "]");
        const bool ok = detail::ReadKey(k, (*keys)[i], ctx);
        ctx.Pop();
        if (!ok) {
            ctx.Pop();
            return false;
        }
        out.push_back(k);
    }
    ctx.Pop();
    // Assigned only after every key has been read, so a bad key never yields a partial curve.
    c = AnimationCurve(std::move(out));
    return true;
}

// In a scene file a mask with bits 0 and 5 becomes two entries, each a name or, for a nameless
// layer, the number. Names let the file survive a renumbering of layers.
Json Codec<LayerMask>::Write(const LayerMask& m, WriteContext& ctx) {
    if (ctx.profile != Profile::Scene) return m.value;
    Json a = Json::array();
    for (int i = 0; i < Layers::kCount; ++i) {
        if (!m.Contains(i)) continue;
        const std::string name = Layers::LayerToName(i);
        if (name.empty()) a.push_back(i);
        else a.push_back(name);
    }
    return a;
}

// The mask is emptied first and stays empty on a failed scene read. An index is accepted even for
// a layer that has a name.
bool Codec<LayerMask>::Read(LayerMask& m, const Json& in, ReadContext& ctx) {
    m = LayerMask();
    if (ctx.profile != Profile::Scene) return Codec<int>::Read(m.value, in, ctx);
    if (!in.is_array()) return ctx.Fail("expected an array of layer names, found " + detail::JsonTypeName(in));
    unsigned bits = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Json& e = in[i];
        int layer = -1;
        ctx.Push("[" + std::to_string(i) + "]");
        if (e.is_string()) {
            layer = Layers::NameToLayer(e.get<std::string>());
            if (layer < 0) {
                ctx.Fail("unknown layer '" + e.get<std::string>() + "'");
                ctx.Pop();
                return false;
            }
        } else if (e.is_number_integer() && e.get<long long>() >= 0 && e.get<long long>() < Layers::kCount) {
            // The range was checked on the wide integer, so a huge number cannot wrap into a valid
            // layer when narrowed.
            layer = static_cast<int>(e.get<long long>());
        } else {
            ctx.Fail("expected a layer name, found " + (e.is_number() ? e.dump() : detail::JsonTypeName(e)));
            ctx.Pop();
            return false;
        }
        ctx.Pop();
        // Duplicates are harmless because bits are merged with OR: [0, 5, 5] gives 1 | 32 = 33.
        // The unsigned type keeps a shift into the top bit well defined.
        bits |= 1u << layer;
    }
    m.value = static_cast<int>(bits);
    return true;
}

}  // namespace Engine::Serial
