/*
 * Converts C++ values to JSON and back, with the codec chosen at compile time from the value's
 * type. Each codec has two routes: Write and Read go through a Json document, while Emit and Parse
 * work straight on text. Lists, maps and nested objects call back into the value functions for
 * their parts, so one call walks a whole tree. The context's profile decides how nulls, enums and
 * member names are treated. Read reports a failure through ctx.Fail; the Parse bodies here just
 * return false, and the target may be partly changed by then.
 */
#pragma once
// Value codecs of the field tables. Integers and floats are range-checked; every nested object,
// list and map is built new from the text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/serial/FieldTable.h"

namespace Engine::Serial {

namespace detail {
// These traits match on the container template, so a custom allocator, comparison or hash still
// selects the codec. A class derived from a container does not match, because partial
// specialization compares the exact type.
template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A> struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
std::string JsonTypeName(const Json& j);
}  // namespace detail

template <>
struct Codec<bool> {
    static Json Write(bool v, WriteContext&) { return v; }
    static bool Read(bool& v, const Json& in, ReadContext& ctx) {
        // No conversion from other kinds: the number 1 and the text "true" both fail here.
        if (!in.is_boolean()) return ctx.Fail("expected a boolean, found " + detail::JsonTypeName(in));
        v = in.get<bool>();
        return true;
    }
    static void Emit(bool v, WriteContext&, std::string& out) { out += v ? "true" : "false"; }
    static bool Parse(bool& v, TextReader& in, ReadContext&) { return in.ReadBool(v); }
};

// Character types are integral too, so a char is stored as its number and not as a one-letter
// text.
template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static Json Write(I v, WriteContext&) { return v; }
    static bool Read(I& v, const Json& in, ReadContext& ctx) {
        using L = std::numeric_limits<I>;
        // The JSON library keeps a non-negative integer parsed from text as unsigned, so the upper
        // bound is the only one to test. For std::int8_t, 127 passes and 128 fails.
        if (in.is_number_unsigned()) {
            const auto x = in.get<std::uint64_t>();
            if (x > static_cast<std::uint64_t>(L::max())) return ctx.Fail("integer " + in.dump() + " is out of range");
            v = static_cast<I>(x);
            return true;
        }
        // Negative integers arrive here, and so do positive ones stored from a signed C++ integer,
        // as KeyCodec does with map keys. Both bounds are therefore tested. For unsigned targets x
        // < 0 must come first: -1 cast to std::uint64_t is the largest 64-bit value and would pass
        // as a std::uint64_t.
        if (in.is_number_integer()) {
            const auto x = in.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<I>) {
                if (x < 0 || static_cast<std::uint64_t>(x) > static_cast<std::uint64_t>(L::max()))
                    return ctx.Fail("integer " + in.dump() + " is out of range");
            } else {
                if (x < static_cast<std::int64_t>(L::min()) || x > static_cast<std::int64_t>(L::max()))
                    return ctx.Fail("integer " + in.dump() + " is out of range");
            }
            v = static_cast<I>(x);
            return true;
        }
        // A number written with a fraction or an exponent is a float in the document even when its
        // value is whole. 3.0 gives 3 and 1e3 gives 1000, while 2.5 differs from its truncated
        // value and fails.
        if (in.is_number_float()) {
            const double d = in.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) return ctx.Fail("expected an integer, found " + in.dump());
            if (d < static_cast<double>(L::min()) || d > static_cast<double>(L::max()))
                return ctx.Fail("integer " + in.dump() + " is out of range");
            v = static_cast<I>(d);
            return true;
        }
        return ctx.Fail("expected an integer, found " + detail::JsonTypeName(in));
    }
    static void Emit(I v, WriteContext&, std::string& out) {
        if constexpr (std::is_signed_v<I>) AppendJsonInteger(out, static_cast<std::int64_t>(v));
        else AppendJsonUnsigned(out, static_cast<std::uint64_t>(v));
    }
    // Reads into a signed 64-bit value first and narrows only after the range test, so v keeps its
    // old value on failure. For std::uint8_t, 255 is stored, while 256 and -1 return false.
    static bool Parse(I& v, TextReader& in, ReadContext&) {
        using L = std::numeric_limits<I>;
        std::int64_t x = 0;
        if (!in.ReadInteger(x)) return false;
        if constexpr (std::is_unsigned_v<I>) {
            if (x < 0 || static_cast<std::uint64_t>(x) > static_cast<std::uint64_t>(L::max())) return false;
        } else {
            if (x < static_cast<std::int64_t>(L::min()) || x > static_cast<std::int64_t>(L::max())) return false;
        }
        v = static_cast<I>(x);
        return true;
    }
};

namespace detail {
// Non-finite numbers are written as the texts "NaN", "Infinity" and "-Infinity" (JSON has no
// number for them) and read back from those texts.
Json NonFiniteToJson(double v);
// Returns false and leaves out untouched unless the value is one of the three texts, so callers
// can try this first and go on to the plain number case.
bool NonFiniteFromJson(const Json& in, double& out);
}  // namespace detail

template <>
struct Codec<float> {
    static Json Write(float v, WriteContext&) {
        if (!std::isfinite(v)) return detail::NonFiniteToJson(v);
        return FloatToJson(v);
    }
    static bool Read(float& v, const Json& in, ReadContext& ctx) {
        double special = 0;
        // Must come before the number test, since the special values are texts and would be
        // refused there.
        if (detail::NonFiniteFromJson(in, special)) {
            v = static_cast<float>(special);
            return true;
        }
        if (!in.is_number()) return ctx.Fail("expected a number, found " + detail::JsonTypeName(in));
        const double d = in.get<double>();
        // The shortest text of FLT_MAX ("3.4028235e+38") reads as a double a little above it:
        // texts below the midpoint to 2^128 round to FLT_MAX, as the writer meant.
        constexpr double kMax = std::numeric_limits<float>::max();
        // This is the midpoint between FLT_MAX (0x1.fffffep127) and 2^128. From here on rounding
        // to nearest would give infinity, so the limit itself is refused as well.
        constexpr double kOverflow = 0x1.ffffffp127;
        if (!std::isfinite(d) || std::fabs(d) >= kOverflow)
            return ctx.Fail("number " + in.dump() + " is outside the float range");
        // The clamp is explicit because converting a double beyond the float range is undefined.
        // 3.4028235e+38 lies just above FLT_MAX and becomes FLT_MAX; copysign keeps the sign, so
        // the negative number becomes -FLT_MAX.
        v = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
        return true;
    }
    // The finite branch goes through FloatToJson as Write does, so both routes put out the same
    // double. The other branch dumps the text that Write returns, quotes included.
    static void Emit(float v, WriteContext& ctx, std::string& out) {
        if (!std::isfinite(v)) out += DumpCompact(Write(v, ctx));
        else AppendJsonDouble(out, FloatToJson(v).get<double>());
    }
    static bool Parse(float& v, TextReader& in, ReadContext&) {
        double d = 0;
        if (!in.ReadDouble(d)) return false;
        constexpr double kMax = std::numeric_limits<float>::max();
        // Same limit and clamp as in Read; the two must change together, or a number could be
        // accepted by one route and refused by the other.
        constexpr double kOverflow = 0x1.ffffffp127;
        if (std::fabs(d) >= kOverflow) return false;
        v = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
        return true;
    }
};

template <>
struct Codec<double> {
    static Json Write(double v, WriteContext&) {
        if (!std::isfinite(v)) return detail::NonFiniteToJson(v);
        return v;
    }
    static bool Read(double& v, const Json& in, ReadContext& ctx) {
        // v can be passed directly because it is assigned only when one of the special texts
        // matches; for another text it keeps its value and the next test fails.
        if (detail::NonFiniteFromJson(in, v)) return true;
        if (!in.is_number()) return ctx.Fail("expected a number, found " + detail::JsonTypeName(in));
        v = in.get<double>();
        return true;
    }
    static void Emit(double v, WriteContext& ctx, std::string& out) {
        if (!std::isfinite(v)) out += DumpCompact(Write(v, ctx));
        else AppendJsonDouble(out, v);
    }
    static bool Parse(double& v, TextReader& in, ReadContext&) { return in.ReadDouble(v); }
};

template <>
struct Codec<std::string> {
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static bool Read(std::string& v, const Json& in, ReadContext& ctx) {
        // Outside scene files null counts as an empty text, so null and "" can't be told apart
        // after reading. In a scene file null is an error.
        if (in.is_null() && ctx.profile != Profile::Scene) {
            v.clear();
            return true;
        }
        if (!in.is_string()) return ctx.Fail("expected a text, found " + detail::JsonTypeName(in));
        v = in.get<std::string>();
        return true;
    }
    static void Emit(const std::string& v, WriteContext&, std::string& out) { AppendJsonString(out, v); }
    static bool Parse(std::string& v, TextReader& in, ReadContext& ctx) {
        // Null has to be tried before the string, because it has no opening quote for
        // ReadPlainString to find.
        if (ctx.profile != Profile::Scene && in.ConsumeNull()) {
            v.clear();
            return true;
        }
        std::string_view s;
        if (!in.ReadPlainString(s)) return false;
        // The view does not own its characters, so they are copied into v here.
        v.assign(s);
        return true;
    }
};

// Enums: integers in records; integer or member name in remote values; names in scene files.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    // A name is written only for a scene file and only if the enum has a table. Without a table
    // even a scene file gets the underlying integer, and Read accepts it there for the same
    // reason.
    static Json Write(E v, WriteContext& ctx) {
        if constexpr (EnumTable<E>::defined)
            if (ctx.profile == Profile::Scene) return EnumToString(v);
        return static_cast<U>(v);
    }
    static bool Read(E& v, const Json& in, ReadContext& ctx) {
        if (in.is_string()) {
            if constexpr (EnumTable<E>::defined) {
                // Records hold integers only, so a member name in a record falls through to the
                // failure below, even one that the table knows.
                if (ctx.profile != Profile::Record) {
                    auto e = EnumFromString<E>(in.get<std::string>(), ctx.profile == Profile::RemoteValue);
                    if (!e) {
                        // Appended piece by piece: gcc 12 misreports "'" + text (-Wrestrict) in release builds.
                        std::string message = "'";
                        message += in.get<std::string>();
                        message += "' is not a member of ";
                        message += TypeName<E>();
                        return ctx.Fail(message);
                    }
                    v = *e;
                    return true;
                }
            }
            return ctx.Fail("expected an integer, found a text");
        }
        // Reached only by values that are not texts. Scene files must name the member, so an
        // integer is refused here although it might match one.
        if (ctx.profile == Profile::Scene && EnumTable<E>::defined)
            return ctx.Fail("expected a member name of " + TypeName<E>());
        // The integer is range-checked against the underlying type, not against the members. With
        // std::uint8_t below the enum, 300 fails, but 200 is accepted whether or not a member has
        // that value.
        U raw{};
        if (!Codec<U>::Read(raw, in, ctx)) return false;
        v = static_cast<E>(raw);
        return true;
    }
    static void Emit(E v, WriteContext& ctx, std::string& out) { out += DumpCompact(Write(v, ctx)); }
    static bool Parse(E& v, TextReader& in, ReadContext& ctx) {
        if (ctx.profile != Profile::Record) return false;  // names: through the document
        U raw{};
        if (!Codec<U>::Parse(raw, in, ctx)) return false;
        v = static_cast<E>(raw);
        return true;
    }
};

// Map keys as text: integers in decimal, enums by member name, texts as they are.
template <class K>
struct KeyCodec {
    // std::to_string covers the integer keys. The result must be text that FromKey can turn back
    // into the same key.
    static std::string ToKey(const K& k) {
        if constexpr (std::is_same_v<K, std::string>) return k;
        else if constexpr (std::is_enum_v<K>) return EnumToString(k);
        else return std::to_string(k);
    }
    static bool FromKey(const std::string& s, K& k, ReadContext& ctx) {
        if constexpr (std::is_same_v<K, std::string>) {
            k = s;
            return true;
        } else if constexpr (std::is_enum_v<K>) {
            if constexpr (EnumTable<K>::defined) {
                // Names are tried before numbers, so a decimal key is considered only when no
                // member name matches.
                if (auto e = EnumFromString<K>(s, true)) {
                    k = *e;
                    return true;
                }
            }
            // A decimal key is the value itself (how unnamed members are written).
            std::underlying_type_t<K> raw{};
            // The numeric attempt gets its own context because Fail keeps the first error it is
            // given. With ctx itself, "is not an integer" would be recorded and would hide the
            // more useful "is not a member" message below.
            ReadContext inner(ctx.profile);
            if (!s.empty() && KeyCodec<std::underlying_type_t<K>>::FromKey(s, raw, inner)) {
                k = static_cast<K>(raw);
                return true;
            }
            return ctx.Fail("map key '" + s + "' is not a member of " + TypeName<K>());
        } else {
            static_assert(std::is_integral_v<K>);
            long long x = 0;
            std::size_t used = 0;
            // std::stoll throws when there are no digits (an empty key too) or when the value does
            // not fit. Both end as used == 0 and are reported as an ordinary failure.
            try {
                x = std::stoll(s, &used);
            } catch (...) {
                used = 0;
            }
            // std::stoll stops at the first character it can't use, so the whole length has to be
            // compared: "12x" gives 12 with used == 2 and size 3, and is refused.
            if (used == 0 || used != s.size()) return ctx.Fail("map key '" + s + "' is not an integer");
            // Going through the integer codec reuses its range check, so the key "300" fails for a
            // std::uint8_t map.
            Json j = x;
            return Codec<K>::Read(k, j, ctx);
        }
    }
};

template <class V>
struct Codec<V, std::enable_if_t<detail::IsVector<V>::value>> {
    using Elem = typename V::value_type;
    static Json Write(const V& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteValue<Elem>(e, ctx));
        return a;
    }
    static bool Read(V& v, const Json& in, ReadContext& ctx) {
        // Cleared before the checks: a null leaves an empty list, and a failure leaves just the
        // elements read before the bad one.
        v.clear();
        if (in.is_null() && ctx.profile != Profile::Scene) return true;
        if (!in.is_array()) return ctx.Fail("expected an array, found " + detail::JsonTypeName(in));
        v.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            Elem e = Fresh<Elem>();
            std::string index = "[";  // built in steps: GCC 12 warns falsely on "[" + to_string(i) + "]"
            index += std::to_string(i);
            index += ']';
            // The index stays on the path while the element is read, so an error in the third
            // element of "items" is reported at "items[2]". Pop runs on both outcomes to keep the
            // path balanced; the error text has been built by then.
            ctx.Push(std::move(index));
            const bool ok = ReadValue<Elem>(e, in[i], ctx);
            ctx.Pop();
            if (!ok) return false;
            v.push_back(std::move(e));
        }
        return true;
    }
    static void Emit(const V& v, WriteContext& ctx, std::string& out) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            EmitValue<Elem>(e, ctx, out);
        }
        out += ']';
    }
    static bool Parse(V& v, TextReader& in, ReadContext& ctx) {
        v.clear();
        // Scene files are refused on the text route; the same test stands in the map codec and in
        // FieldTable::ReadText.
        if (ctx.profile == Profile::Scene) return false;
        if (in.ConsumeNull()) return true;
        if (!in.Consume('[')) return false;
        // The loop below expects at least one element, so an empty list has to be settled first.
        if (in.Consume(']')) return true;
        v.reserve(4);  // short lists are the rule: one allocation for up to four, two up to eight
        do {
            // A new element each time, so members that are absent from one entry can't carry over
            // values from the entry before it.
            Elem e = Fresh<Elem>();
            if (!ParseValue<Elem>(e, in, ctx)) return false;
            v.push_back(std::move(e));
        } while (in.Consume(','));
        return in.Consume(']');
    }
};

template <class M>
struct Codec<M, std::enable_if_t<detail::IsMap<M>::value>> {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static Json Write(const M& m, WriteContext& ctx) {
        Json o = Json::object();
        // Keys of a map are unique (and so are their texts): append without a lookup.
        for (const auto& [k, v] : m) AppendMember(o, KeyCodec<K>::ToKey(k), WriteValue<V>(v, ctx));
        return o;
    }
    static bool Read(M& m, const Json& in, ReadContext& ctx) {
        m.clear();
        if (in.is_null() && ctx.profile != Profile::Scene) return true;
        if (!in.is_object()) return ctx.Fail("expected an object, found " + detail::JsonTypeName(in));
        for (auto it = in.begin(); it != in.end(); ++it) {
            K k{};
            ctx.Push(it.key());
            // The key is converted inside the pushed path, so a bad key is reported with its place
            // in the file. The value is not read when its key has failed.
            bool ok = KeyCodec<K>::FromKey(it.key(), k, ctx);
            V v = Fresh<V>();
            ok = ok && ReadValue<V>(v, it.value(), ctx);
            ctx.Pop();
            if (!ok) return false;
            // Different texts can give one key, such as "1" and "01" for integers; the one met
            // later replaces the earlier.
            m[k] = std::move(v);
        }
        return true;
    }
    static void Emit(const M& m, WriteContext& ctx, std::string& out) {
        out += '{';
        bool first = true;
        for (const auto& [k, v] : m) {
            if (!first) out += ',';
            first = false;
            // Integer keys are appended as digits between quotes, which need no escaping and no
            // temporary string. Other keys may contain quotes or backslashes and go through
            // AppendJsonString.
            if constexpr (std::is_integral_v<K>) {
                out += '"';
                if constexpr (std::is_signed_v<K>) AppendJsonInteger(out, static_cast<std::int64_t>(k));
                else AppendJsonUnsigned(out, static_cast<std::uint64_t>(k));
                out += '"';
            } else {
                AppendJsonString(out, KeyCodec<K>::ToKey(k));
            }
            out += ':';
            EmitValue<V>(v, ctx, out);
        }
        out += '}';
    }
    static bool Parse(M& m, TextReader& in, ReadContext& ctx) {
        m.clear();
        if (ctx.profile == Profile::Scene) return false;
        if (in.ConsumeNull()) return true;
        if (!in.Consume('{')) return false;
        if (in.Consume('}')) return true;
        // Key failures are recorded in this scratch context, so ctx stays without an error when
        // Parse returns false.
        ReadContext scratch(ctx.profile);
        std::string key;
        do {
            std::string_view name;
            if (!in.ReadPlainString(name) || !in.Consume(':')) return false;
            K k{};
            bool decimal = false;  // integer keys as written: straight from the text
            // from_chars takes no leading plus sign or white space and reports overflow. Keys it
            // can't use in full get a second try in FromKey: "+5" gives 5 there, while "12x" is
            // refused by both.
            if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
                const auto r = std::from_chars(name.data(), name.data() + name.size(), k);
                decimal = r.ec == std::errc() && r.ptr == name.data() + name.size();
            }
            if (!decimal) {
                key.assign(name);
                if (!KeyCodec<K>::FromKey(key, k, scratch)) return false;
            }
            V v = Fresh<V>();
            if (!ParseValue<V>(v, in, ctx)) return false;
            // Written in key order: the end is the place; a key given twice keeps the later value.
            m.insert_or_assign(m.end(), std::move(k), std::move(v));
        } while (in.Consume(','));
        return in.Consume('}');
    }
};

// Drops the null entries of a map of shared objects, each with a warning naming it
// ("<member>.<key>: a null entry, skipped").
template <class M>
void DropNullEntries(M& map, const std::string& member, ReadContext& ctx) {
    // The iterator moves on in just one of two ways, by ++ for an entry that stays or by the
    // result of erase. An extra ++ after erase would skip an entry.
    for (auto it = map.begin(); it != map.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        // The warning has to come before the erase, since it reads the key from the entry that is
        // about to go.
        ctx.Warn(member + "." + KeyCodec<typename M::key_type>::ToKey(it->first) + ": a null entry, skipped");
        it = map.erase(it);
    }
}

// Nested objects held by value.
template <class V>
struct Codec<V, std::enable_if_t<HasFieldTable<V>>> {
    static Json Write(const V& v, WriteContext& ctx) { return WriteObject<V>(v, ctx); }
    static bool Read(V& v, const Json& in, ReadContext& ctx) {
        // Null is refused under each profile, since an object held by value has no empty state. A
        // member that may be null needs the shared pointer codec below.
        if (!in.is_object()) return ctx.Fail("expected an object, found " + detail::JsonTypeName(in));
        // Starts from a fresh object, so members absent from the text get their defaults and not
        // what v held before.
        v = Fresh<V>();
        return ReadObject<V>(v, in, ctx);
    }
    static void Emit(const V& v, WriteContext& ctx, std::string& out) { WriteObjectText<V>(v, ctx, out); }
    static bool Parse(V& v, TextReader& in, ReadContext& ctx) {
        v = Fresh<V>();
        return ReadObjectText<V>(v, in, ctx);
    }
};

// Nested objects held as shared objects (entries that callers keep); null stays null.
template <class P>
struct Codec<P, std::enable_if_t<detail::IsSharedPtr<P>::value>> {
    using V = typename P::element_type;
    static Json Write(const P& p, WriteContext& ctx) {
        if (!p) return nullptr;
        return WriteValue<V>(*p, ctx);
    }
    // The new object is filled completely before p is changed. On failure p still points to the
    // old object, and other holders of that object never see it change.
    static bool Read(P& p, const Json& in, ReadContext& ctx) {
        // Null is accepted under each profile here, scene files included, unlike in the string,
        // list and map codecs.
        if (in.is_null()) {
            p.reset();
            return true;
        }
        auto v = std::make_shared<V>(Fresh<V>());
        if (!ReadValue<V>(*v, in, ctx)) return false;
        p = std::move(v);
        return true;
    }
    static void Emit(const P& p, WriteContext& ctx, std::string& out) {
        if (!p) out += "null";
        else EmitValue<V>(*p, ctx, out);
    }
    // As in Read, p is replaced only after the whole value has been parsed.
    static bool Parse(P& p, TextReader& in, ReadContext& ctx) {
        if (in.ConsumeNull()) {
            p.reset();
            return true;
        }
        auto v = std::make_shared<V>(Fresh<V>());
        if (!ParseValue<V>(*v, in, ctx)) return false;
        p = std::move(v);
        return true;
    }
};

}  // namespace Engine::Serial
