#pragma once
// Field tables: one per serialisable type, declared once in the type's
//   static void DeclareFields(Engine::Serial::TableBuilder<T>& t);
// and kept in its type record. Members are listed in declaration order with a JSON name, a kind
// (field, read-only property, record key), visibility, an accessor and a codec. Tables chain to
// the base type's table; each profile orders members by its own rules:
// - Record (save store): public fields own-then-base; readable public properties own-then-base
//   (the key property last, it is declared by the record base); marked private fields own first.
//   A marked field whose name equals a property's name ignoring case is written under the
//   property's name in the field's place, and that property is not written. Reading matches
//   names exactly, else ignoring case; unknown members are read past with a warning (a name
//   that matches no written member even ignoring case); properties are never read.
// - RemoteValue: public fields, base fields first, by declared name.
// - Scene (scene and asset files): public and marked fields, base first, strict reading.
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/serial/Json.h"

namespace Engine {
class Object;
}

namespace Engine::Serial {

enum class Profile { Record, RemoteValue, Scene };

class ReadContext {
public:
    explicit ReadContext(Profile p) : profile(p) {}
    Profile profile;
    // Scene profile: where the value comes from, for error texts.
    std::string file, objectPath, component;
    // Scene profile: resolves {"ref": id, "component": type} (null when dangling) and {"asset": path}.
    std::function<Object*(const std::string& id, const std::string& componentType)> resolveRef;
    std::function<std::shared_ptr<void>(const std::string& path, const std::string& typeName)> resolveAsset;

    // Records the first failure (with the member path) and returns false.
    bool Fail(const std::string& message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Records a warning (with the member path): the read goes on.
    void Warn(const std::string& message);
    const std::vector<std::string>& warnings() const { return warnings_; }
    std::string MemberPath() const;
    void Push(std::string member) { path_.push_back(std::move(member)); }
    void Pop() { path_.pop_back(); }

private:
    std::vector<std::string> path_;
    std::string error_;
    std::vector<std::string> warnings_;
};

class WriteContext {
public:
    explicit WriteContext(Profile p) : profile(p) {}
    Profile profile;
    // Scene profile: object id of a referenced object ("" when outside the written tree).
    std::function<std::string(const Object*)> refId;
    std::function<std::string(const void* asset)> assetPath;
    // Log dumps: members flagged secret are written as "***".
    bool redactSecrets = false;
};

enum class MemberKind { Field, Property, Key };

struct Member {
    std::string name;
    MemberKind kind = MemberKind::Field;
    bool isPublic = true;
    bool zeroWhenMissing = false;  // a constructor parameter: a missing member passes 0
    bool secret = false;           // a key or token: "***" in log dumps (WriteContext::redactSecrets)
    std::function<Json(const void* self, WriteContext&)> write;
    std::function<bool(void* self, const Json& in, ReadContext&)> read;  // fields only
    std::function<void(void* self)> zero;
    // The text path (see FieldTable::WriteText / ReadText): the value appended as JSON text, and
    // read from a TextReader (false: not of the plain form; fields only, null when unsupported).
    std::function<void(const void* self, WriteContext&, std::string& out)> emit;
    std::function<bool(void* self, TextReader& in, ReadContext&)> parse;
    // Where the value lives: a field, or a property whose getter (taking the record as const)
    // returns a reference; null for computed properties. Two members of one record at the same
    // address with the same `valueType` are one value: the text path writes it once and copies
    // the text, and reads a property's text into the field when the field's own text is the same.
    std::function<const void*(const void* self)> address;
    const void* valueType = nullptr;
    // Fields: the value read from the plain form into a new holder (nothing of `self` changed),
    // and that holder's value moved into `self`.
    std::function<bool(TextReader& in, ReadContext&, std::shared_ptr<void>& held)> parseHeld;
    std::function<void(void* self, std::shared_ptr<void>& held)> adopt;
};

class FieldTable {
public:
    std::string typeName;
    const FieldTable* base = nullptr;
    std::vector<Member> members;  // own members, declaration order
    std::function<void(void*)> beforeWrite;
    std::function<void(void*)> afterRead;

    // Writes every member of the profile's order into a JSON object.
    Json Write(const void* self, WriteContext& ctx) const;
    // Reads the members of `in` into `self` (which holds the type's defaults). False on failure.
    bool Read(void* self, const Json& in, ReadContext& ctx) const;

    // The text path, without a document: the same bytes as DumpCompact(Write(...)) appended to
    // `out`, and a read of the plain form that ends as Read would (same record, no warning).
    // ReadText returns false when the text is not of the plain form or Read would fail or warn;
    // `self` is then partly read and the caller reads a fresh value through Read instead.
    void WriteText(const void* self, WriteContext& ctx, std::string& out) const;
    bool ReadText(void* self, TextReader& in, ReadContext& ctx) const;

    struct Written {
        const Member* member;
        std::string name;
        std::string quoted;  // the name as written in the text path: "name":
    };
    // The members a profile writes, in order, under the names it writes them.
    const std::vector<Written>& Order(Profile p) const;

private:
    mutable std::vector<Written> order_[3];
    mutable bool ordered_[3] = {false, false, false};
    mutable bool unique_[3] = {false, false, false};  // no two members of the order share a name
};

template <class T>
class TableBuilder;

namespace detail {
// One address per value type (members holding the same object and type are one value).
template <class V>
const void* ValueTypeTag() {
    static const char tag = 0;
    return &tag;
}
// Values whose text is worth sharing between two members: containers and nested objects.
template <class V>
concept SharedText = !std::is_arithmetic_v<V> && !std::is_enum_v<V>;
}  // namespace detail

// A duration member's value: a finite number of seconds at least `minimum` (else a failure).
bool CheckDuration(const Json& in, double minimum, ReadContext& ctx);

template <class T>
concept HasFieldTable = requires(TableBuilder<T>& b) { T::DeclareFields(b); };

// The table of T, built on first use from T::DeclareFields.
template <class T>
const FieldTable& TableOf();

// ---- codecs ----
template <class V, class = void>
struct Codec;

template <class V>
Json WriteValue(const V& v, WriteContext& ctx) {
    return Codec<V>::Write(v, ctx);
}
template <class V>
bool ReadValue(V& v, const Json& in, ReadContext& ctx) {
    return Codec<V>::Read(v, in, ctx);
}
// The text path of a value: a codec may add
//   static void Emit(const V&, WriteContext&, std::string& out);
//   static bool Parse(V&, TextReader&, ReadContext&);  // false: read it through the document
// Without them the value goes through the document (Write + DumpCompact, SkipValue + Read).
template <class V>
void EmitValue(const V& v, WriteContext& ctx, std::string& out) {
    if constexpr (requires(std::string& o) { Codec<V>::Emit(v, ctx, o); }) Codec<V>::Emit(v, ctx, out);
    else out += DumpCompact(Codec<V>::Write(v, ctx));
}
template <class V>
bool ParseValue(V& v, TextReader& in, ReadContext& ctx) {
    if constexpr (requires { Codec<V>::Parse(v, in, ctx); }) {
        return Codec<V>::Parse(v, in, ctx);
    } else {
        std::string_view span;
        if (!in.SkipValue(&span)) return false;
        auto json = ParseJson(span);
        if (!json) return false;
        ReadContext scratch(ctx.profile);
        return Codec<V>::Read(v, *json, scratch) && !scratch.failed() && scratch.warnings().empty();
    }
}
// A fresh value of V (for building members new from the text).
template <class V>
V Fresh() {
    return V{};
}

// ---- builder ----
template <class T>
class TableBuilder {
public:
    explicit TableBuilder(FieldTable& t) : t_(t) {}

    template <class B>
    TableBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        t_.base = &TableOf<B>();
        return *this;
    }
    // A public field.
    template <class V, class C>
    TableBuilder& Field(std::string name, V C::*ptr) {
        return AddField(std::move(name), ptr, true);
    }
    // A private field marked as serialized.
    template <class V, class C>
    TableBuilder& Private(std::string name, V C::*ptr) {
        return AddField(std::move(name), ptr, false);
    }
    // A readable public property: written by the record profile, never read.
    template <class G>
    TableBuilder& Property(std::string name, G getter) {
        Member m;
        m.name = std::move(name);
        m.kind = MemberKind::Property;
        m.write = [getter](const void* self, WriteContext& ctx) {
            auto* obj = const_cast<T*>(static_cast<const T*>(self));
            using V = std::remove_cvref_t<decltype(getter(*obj))>;
            return WriteValue<V>(getter(*obj), ctx);
        };
        m.emit = [getter](const void* self, WriteContext& ctx, std::string& out) {
            auto* obj = const_cast<T*>(static_cast<const T*>(self));
            using V = std::remove_cvref_t<decltype(getter(*obj))>;
            EmitValue<V>(getter(*obj), ctx, out);
        };
        if constexpr (requires(const T& c) {
                          requires detail::SharedText<std::remove_cvref_t<decltype(getter(c))>>;
                          { getter(c) } -> std::same_as<const std::remove_cvref_t<decltype(getter(c))>&>;
                      }) {
            using V = std::remove_cvref_t<decltype(getter(std::declval<const T&>()))>;
            m.address = [getter](const void* self) -> const void* {
                return &getter(*static_cast<const T*>(self));
            };
            m.valueType = detail::ValueTypeTag<V>();
        }
        t_.members.push_back(std::move(m));
        return *this;
    }
    // The record key property ("Key").
    template <class G>
    TableBuilder& KeyProperty(G getter) {
        Property("Key", getter);
        t_.members.back().kind = MemberKind::Key;
        return *this;
    }
    // Marks the last field as a duration in seconds: a value that is not a finite number, or is
    // below `minimum`, fails the read (in every profile).
    TableBuilder& Duration(double minimum = -std::numeric_limits<double>::infinity()) {
        auto& m = t_.members.back();
        m.read = [minimum, read = std::move(m.read)](void* self, const Json& in, ReadContext& ctx) {
            if (!CheckDuration(in, minimum, ctx)) return false;
            return read(self, in, ctx);
        };
        m.parse = nullptr;  // durations are read through the document, which checks them
        m.parseHeld = nullptr;
        return *this;
    }
    // Marks the last member as secret: log dumps write it as "***".
    TableBuilder& Secret() {
        t_.members.back().secret = true;
        return *this;
    }
    // Marks the last field as a constructor parameter (a missing member passes 0).
    TableBuilder& CtorParam() {
        auto& m = t_.members.back();
        m.zeroWhenMissing = true;
        return *this;
    }
    TableBuilder& BeforeWrite(std::function<void(T&)> fn) {
        t_.beforeWrite = [fn](void* self) { fn(*static_cast<T*>(self)); };
        return *this;
    }
    TableBuilder& AfterRead(std::function<void(T&)> fn) {
        t_.afterRead = [fn](void* self) { fn(*static_cast<T*>(self)); };
        return *this;
    }

private:
    template <class V, class C>
    TableBuilder& AddField(std::string name, V C::*ptr, bool isPublic) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        Member m;
        m.name = std::move(name);
        m.isPublic = isPublic;
        m.write = [ptr](const void* self, WriteContext& ctx) {
            return WriteValue<V>(static_cast<const T*>(self)->*ptr, ctx);
        };
        m.read = [ptr](void* self, const Json& in, ReadContext& ctx) {
            V fresh = Fresh<V>();
            if (!ReadValue<V>(fresh, in, ctx)) return false;
            static_cast<T*>(self)->*ptr = std::move(fresh);
            return true;
        };
        m.zero = [ptr](void* self) { static_cast<T*>(self)->*ptr = V{}; };
        m.emit = [ptr](const void* self, WriteContext& ctx, std::string& out) {
            EmitValue<V>(static_cast<const T*>(self)->*ptr, ctx, out);
        };
        m.parse = [ptr](void* self, TextReader& in, ReadContext& ctx) {
            V fresh = Fresh<V>();
            if (!ParseValue<V>(fresh, in, ctx)) return false;
            static_cast<T*>(self)->*ptr = std::move(fresh);
            return true;
        };
        if constexpr (detail::SharedText<V>) {
            m.address = [ptr](const void* self) -> const void* { return &(static_cast<const T*>(self)->*ptr); };
            m.valueType = detail::ValueTypeTag<V>();
            m.parseHeld = [](TextReader& in, ReadContext& ctx, std::shared_ptr<void>& held) {
                auto fresh = std::make_shared<V>(Fresh<V>());
                if (!ParseValue<V>(*fresh, in, ctx)) return false;
                held = std::move(fresh);
                return true;
            };
            m.adopt = [ptr](void* self, std::shared_ptr<void>& held) {
                static_cast<T*>(self)->*ptr = std::move(*static_cast<V*>(held.get()));
                held.reset();
            };
        }
        t_.members.push_back(std::move(m));
        return *this;
    }
    FieldTable& t_;
};

template <class T>
const FieldTable& TableOf() {
    static const FieldTable* table = [] {
        auto* t = new FieldTable();
        t->typeName = TypeName<T>();
        TableBuilder<T> b(*t);
        T::DeclareFields(b);
        return t;
    }();
    return *table;
}

// Writes / reads a whole value of a tabled type.
template <class T>
Json WriteObject(const T& value, WriteContext& ctx) {
    return TableOf<T>().Write(&value, ctx);
}
template <class T>
bool ReadObject(T& value, const Json& in, ReadContext& ctx) {
    return TableOf<T>().Read(&value, in, ctx);
}
template <class T>
void WriteObjectText(const T& value, WriteContext& ctx, std::string& out) {
    TableOf<T>().WriteText(&value, ctx, out);
}
template <class T>
bool ReadObjectText(T& value, TextReader& in, ReadContext& ctx) {
    return TableOf<T>().ReadText(&value, in, ctx);
}

}  // namespace Engine::Serial

#include "engine/serial/Codecs.h"
