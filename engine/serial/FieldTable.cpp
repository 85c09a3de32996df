/*
 * Writes objects to JSON and fills them from it by walking a table of members, including those of
 * base tables. Order settles once per profile which members take part, under which names and in
 * what sequence, and the other methods follow that list. Write and Read use a Json document and
 * handle each profile; WriteText and ReadText work on the text itself, the first falling back to
 * Write and the second returning false for cases they don't cover. Hooks run before writing and
 * after a complete read. The read context gathers one error and a list of warnings, each prefixed
 * with the member path.
 */
#include "engine/serial/FieldTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine::Serial {

namespace detail {
// The results carry their article so that they fit after "found" in the messages. The three number
// kinds share one text, because the difference between them means nothing to someone editing the
// file.
std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

// Precondition: v is not finite. A finite positive number would come out as "Infinity".
Json NonFiniteToJson(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// The texts match exactly, including case. out is written only on a match, which the double codec
// relies on when it passes its target directly.
bool NonFiniteFromJson(const Json& in, double& out) {
    if (!in.is_string()) return false;
    const auto& s = in.get_ref<const std::string&>();
    if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}
}  // namespace detail

// Keeps the first error only. The innermost reader fails first, while the path is still at its
// deepest, so later calls on the way out can't replace the precise message. Always returns false,
// which lets callers write return ctx.Fail(...).
bool ReadContext::Fail(const std::string& message) {
    if (error_.empty()) {
        const std::string where = MemberPath();
        error_ = where.empty() ? message : where + ": " + message;
    }
    return false;
}

void ReadContext::Warn(const std::string& message) {
    const std::string where = MemberPath();
    warnings_.push_back(where.empty() ? message : where + ": " + message);
}

// Checks the range of a duration without storing it. The minimum itself is allowed: with a minimum
// of 0.5, the value 0.5 passes and 0.25 fails.
bool CheckDuration(const Json& in, double minimum, ReadContext& ctx) {
    double special = 0;
    if (detail::NonFiniteFromJson(in, special))
        return ctx.Fail("a duration must be a finite number of seconds, found " + in.dump());
    if (!in.is_number()) return true;  // the value's own codec reports the type
    const double seconds = in.get<double>();
    if (!std::isfinite(seconds)) return ctx.Fail("a duration must be a finite number of seconds");
    if (seconds < minimum) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", minimum);
        return ctx.Fail("a duration of " + in.dump() + " s is below the minimum of " + buf + " s");
    }
    return true;
}

// Joins the pushed names with dots, except before an index: "items", "[2]" and "name" give
// "items[2].name". At the top level the result is empty, and messages then go without a prefix.
std::string ReadContext::MemberPath() const {
    std::string out;
    for (const auto& p : path_) {
        if (!out.empty() && !(p.size() && p[0] == '[')) out += '.';
        out += p;
    }
    return out;
}

namespace {
// The after-read hooks, base first.
void AfterReadChain(const FieldTable* t, void* self) {
    if (!t) return;
    AfterReadChain(t->base, self);
    if (t->afterRead) t->afterRead(self);
}

std::vector<const FieldTable*> Chain(const FieldTable* t) {
    std::vector<const FieldTable*> chain;  // own first, then bases
    for (; t; t = t->base) chain.push_back(t);
    return chain;
}
}  // namespace

// Builds the list on the first call for a profile and returns the cached one afterwards. The
// returned reference and the addresses of its entries stay valid, because a finished list is not
// rebuilt. The call also sets unique_, so unique_ may be read only after it.
const std::vector<FieldTable::Written>& FieldTable::Order(Profile p) const {
    const int i = static_cast<int>(p);
    if (ordered_[i]) return order_[i];
    std::vector<Written> out;
    auto chain = Chain(this);
    if (p == Profile::Record) {
        // A marked field's property twin: same class, same name ignoring case.
        auto twinOf = [](const FieldTable* level, const Member& field) -> const Member* {
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Property && EqualsIgnoreCase(m.name, field.name)) return &m;
            return nullptr;
        };
        // The counterpart of twinOf: a property found here is left out of the property pass, and
        // its field later takes over the name. If the two tests disagreed on a property, its value
        // could be written twice or lose its name.
        auto isTwinProperty = [](const FieldTable* level, const Member& prop) {
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Field && !m.isPublic && EqualsIgnoreCase(m.name, prop.name)) return true;
            return false;
        };
        // Records are listed in three passes, each from the object's own class to its bases:
        // public fields, then properties and keys, then the remaining fields.
        for (const FieldTable* level : chain)
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Field && m.isPublic) out.push_back({&m, m.name, {}});
        for (const FieldTable* level : chain)
            for (const Member& m : level->members)
                if ((m.kind == MemberKind::Property || m.kind == MemberKind::Key) && !isTwinProperty(level, m))
                    out.push_back({&m, m.name, {}});
        for (const FieldTable* level : chain)
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Field && !m.isPublic) {
                    // The field is listed under the spelling of its twin: a non-public field "hp"
                    // with a property "Hp" gives a single entry named "Hp", which is read back
                    // into the field.
                    const Member* twin = twinOf(level, m);
                    out.push_back({&m, twin ? twin->name : m.name, {}});
                }
    } else {
        // The other profiles list fields alone, with those of the base class in front.
        std::reverse(chain.begin(), chain.end());  // base first
        for (const FieldTable* level : chain)
            for (const Member& m : level->members) {
                if (m.kind != MemberKind::Field) continue;
                // Remote values leave out fields that are not public; scene files keep them.
                if (p == Profile::RemoteValue && !m.isPublic) continue;
                out.push_back({&m, m.name, {}});
            }
    }
    // The escaped name with its colon is prepared once. WriteText appends it as it stands, and
    // ReadText compares it with the input in one step.
    for (Written& w : out) {
        AppendJsonString(w.quoted, w.name);
        w.quoted += ':';
    }
    // Compares each pair of names exactly. A base and a derived class with a field of the same
    // name make this false, and the text routes then step aside. The quadratic cost is paid once
    // per table and profile.
    bool unique = true;
    for (std::size_t a = 0; a < out.size() && unique; ++a)
        for (std::size_t b = a + 1; b < out.size() && unique; ++b) unique = out[a].name != out[b].name;
    order_[i] = std::move(out);
    unique_[i] = unique;
    ordered_[i] = true;
    return order_[i];
}

void FieldTable::WriteText(const void* self, WriteContext& ctx, std::string& out) const {
    // Write assigns members by name: a name given twice keeps its first place and its last value.
    const auto& order = Order(ctx.profile);
    // This test stands before the hooks on purpose: Write runs them itself, and they would
    // otherwise run twice.
    if (!unique_[static_cast<int>(ctx.profile)]) {
        out += DumpCompact(Write(self, ctx));
        return;
    }
    // Hooks run from the object's own class to its bases, the reverse of the after-read order.
    // They receive a mutable pointer, so an object defined const must not be written if a hook
    // changes it.
    for (const FieldTable* t = this; t; t = t->base)
        if (t->beforeWrite) t->beforeWrite(const_cast<void*>(self));
    // A value written under two names (a property returning a field) is written once and its
    // text copied: nothing changes the record while it is written (getters take it as const).
    struct Emitted {
        // Address and type are both needed, since an object and its first member can share an
        // address. The text is kept as an offset because out may move as it grows. Starting from
        // an empty out, {"A":[1,2] stores from 5 and size 5, and a "B" at the same address copies
        // those five characters.
        const void* at;
        const void* type;
        std::size_t from, size;
    };
    std::array<Emitted, 8> emitted;  // the first few container values (no allocation per object)
    std::size_t emittedCount = 0;
    out += '{';
    bool first = true;
    for (const Written& w : order) {
        if (!first) out += ',';
        first = false;
        out += w.quoted;
        const Member& m = *w.member;
        const void* at = m.address ? m.address(self) : nullptr;
        const Emitted* same = nullptr;
        for (std::size_t e = 0; at && e < emittedCount; ++e)
            if (emitted[e].at == at && emitted[e].type == m.valueType) same = &emitted[e];
        if (same) {
            // The source lies inside out itself. Reserving first means that append does not
            // reallocate, so the pointer taken from out.data() stays valid during the copy.
            out.reserve(out.size() + same->size);
            out.append(out.data() + same->from, same->size);
            continue;
        }
        const std::size_t from = out.size();
        m.emit(self, ctx, out);
        // Once the array is full, further values are simply emitted again when they repeat; the
        // output is the same.
        if (at && emittedCount < emitted.size()) emitted[emittedCount++] = {at, m.valueType, from, out.size() - from};
    }
    out += '}';
}

// On false the object may be partly filled, the reader is not put back, and the after-read hooks
// have not run.
bool FieldTable::ReadText(void* self, TextReader& in, ReadContext& ctx) const {
    if (ctx.profile == Profile::Scene) return false;
    const auto& order = Order(ctx.profile);
    if (!unique_[static_cast<int>(ctx.profile)] || !in.Consume('{')) return false;
    // Has to precede the members: those present in the text overwrite the zero, and those missing
    // keep it.
    for (const Written& w : order)
        if (w.member->zeroWhenMissing && w.member->zero) w.member->zero(self);
    // A property that returns a field (the same value under two names) is read into a holder;
    // when the field's own text is the same, the holder's value is the field's (one parse).
    struct Held {
        const Member* field;
        std::string_view text;
        std::shared_ptr<void> value;
    };
    std::vector<Held> held;
    // Only a field written after the property: one written before it has been read already.
    auto fieldOf = [&](const Written& property) -> const Member* {
        if (!property.member->address || property.member->read) return nullptr;
        const void* at = property.member->address(self);
        // Steps through the list by address, so property must be an element of order itself; a
        // copy would make this walk meaningless.
        for (const Written* w = &property + 1; w != order.data() + order.size(); ++w)
            if (w->member->parseHeld && w->member->address && w->member->valueType == property.member->valueType &&
                w->member->address(self) == at)
                return w->member;
        return nullptr;
    };
    std::size_t next = 0;  // members usually come in the order they are written
    if (!in.Consume('}')) {
        do {
            const Written* target = nullptr;
            std::string_view name;
            // When the members come in the listed order, each costs one text comparison and no
            // search. Other input goes through the name lookup below.
            if (next < order.size() && order[next].member->read && in.ConsumeText(order[next].quoted)) {
                target = &order[next];
            } else {
                if (!in.ReadPlainString(name) || !in.Consume(':')) return false;
                // The exact name is searched through the whole list before case is ignored. With
                // members "id" and "Id", a single loose search would give both texts to whichever
                // is listed first.
                for (const Written& w : order)
                    if (w.member->read && w.name == name) {
                        target = &w;
                        break;
                    }
                if (!target)
                    for (const Written& w : order)
                        if (w.member->read && EqualsIgnoreCase(w.name, name)) {
                            target = &w;
                            break;
                        }
            }
            if (!target) {
                // Read past without a warning only where Read would: a written member's name
                // (a property, the key), exactly or ignoring case.
                const Written* known = nullptr;
                for (const Written& w : order)
                    if (!known && EqualsIgnoreCase(w.name, name)) known = &w;
                // Under Record, Read adds a warning for such a name. Returning false avoids
                // passing over it silently.
                if (!known) return false;
                if (const Member* field = fieldOf(*known)) {
                    // A copy of the reader marks the place to return to when the trial parse
                    // doesn't work out.
                    const TextReader before = in;
                    const char* start = in.Here();
                    // The trial must not leave an error in ctx. It also has to be free of
                    // warnings, because those in the scratch context are dropped with it.
                    ReadContext scratch(ctx.profile);
                    std::shared_ptr<void> value;
                    // The held text runs to the next member (white space after the value too).
                    if (!in.AtEnd() && (*start == '{' || *start == '[') && field->parseHeld(in, scratch, value) &&
                        !scratch.failed() && scratch.warnings().empty()) {
                        const auto size = static_cast<std::size_t>(in.Here() - start);
                        held.push_back({field, std::string_view(start, size), std::move(value)});
                        // In a do-while loop, continue goes to the condition, so the comma after
                        // this value is still consumed.
                        continue;
                    }
                    in = before;
                }
                if (!in.SkipValue()) return false;
                continue;
            }
            // Lines the shortcut up again after a member found by name. With A, property P and B,
            // reading A sets next to 1; P has no reader, so P and B are looked up by name, and B
            // sets next to 3.
            next = static_cast<std::size_t>(target - order.data()) + 1;
            const Member& m = *target->member;
            auto same = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.field == &m; });
            // The comparison is byte for byte. If the property held [1,2] and the field has [1,
            // 2], nothing is consumed and the field is parsed normally.
            if (same != held.end() && in.ConsumeText(same->text)) {
                // A container's text ends with its closing bracket: the field's value is this text.
                m.adopt(self, same->value);
                // Removed once used, so that a second occurrence of the field in the text is
                // parsed and not given the same holder again.
                held.erase(same);
                continue;
            }
            if (!m.parse || !m.parse(self, in, ctx)) return false;
        } while (in.Consume(','));
        if (!in.Consume('}')) return false;
    }
    AfterReadChain(this, self);
    return true;
}

Json FieldTable::Write(const void* self, WriteContext& ctx) const {
    for (const FieldTable* level : Chain(this))
        if (level->beforeWrite) level->beforeWrite(const_cast<void*>(self));
    Json out = Json::object();
    // A secret member's value is not even fetched when redaction is on; its name stays in the
    // output with "***". Assigning by name makes the later of two equal names win.
    for (const Written& w : Order(ctx.profile))
        out[w.name] = ctx.redactSecrets && w.member->secret ? Json("***") : w.member->write(self, ctx);
    return out;
}

bool FieldTable::Read(void* self, const Json& in, ReadContext& ctx) const {
    if (!in.is_object()) return ctx.Fail("expected an object, found " + detail::JsonTypeName(in));
    const auto& order = Order(ctx.profile);
    // Done before the loop, so that members found in the input replace the zeros.
    for (const Written& w : order)
        if (w.member->zeroWhenMissing && w.member->zero) w.member->zero(self);
    for (auto it = in.begin(); it != in.end(); ++it) {
        const Written* target = nullptr;
        for (const Written& w : order)
            if (w.member->read && w.name == it.key()) {
                target = &w;
                break;
            }
        // Scene files need the exact spelling; the other profiles accept a difference in case, but
        // only after no exact match was found.
        if (!target && ctx.profile != Profile::Scene)
            for (const Written& w : order)
                if (w.member->read && EqualsIgnoreCase(w.name, it.key())) {
                    target = &w;
                    break;
                }
        if (!target) {
            bool known = false;
            for (const Written& w : order) known = known || w.name == it.key();
            // A scene file stops at an unknown name, a record goes on with a warning, and a remote
            // value skips it without a word.
            if (ctx.profile == Profile::Scene && !known)
                return ctx.Fail("unknown member '" + it.key() + "' of " + typeName);
            if (ctx.profile == Profile::Record && !known) {
                bool close = false;
                // A name that matches an unreadable entry apart from case, such as a property, is
                // not worth a warning.
                for (const Written& w : order) close = close || EqualsIgnoreCase(w.name, it.key());
                if (!close) ctx.Warn("unknown member '" + it.key() + "' of " + typeName + " (read past)");
            }
            continue;  // unknown members, properties and the key are not read
        }
        // The path shows the listed name even if the input spelled it in another case. Pop comes
        // before the result is tested, so a failure doesn't leave the name on the path.
        ctx.Push(target->name);
        const bool ok = target->member->read(self, it.value(), ctx);
        ctx.Pop();
        if (!ok) return false;
    }
    // Reached only if each member was read, so the hooks don't see an object whose reading stopped
    // halfway.
    AfterReadChain(this, self);
    return true;
}

}  // namespace Engine::Serial
