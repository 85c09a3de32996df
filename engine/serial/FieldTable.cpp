#include "engine/serial/FieldTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Engine::Serial {

namespace detail {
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

Json NonFiniteToJson(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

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

std::string ReadContext::MemberPath() const {
    std::string out;
    for (const auto& p : path_) {
        if (!out.empty() && !(p.size() && p[0] == '[')) out += '.';
        out += p;
    }
    return out;
}

namespace {
std::vector<const FieldTable*> Chain(const FieldTable* t) {
    std::vector<const FieldTable*> chain;  // own first, then bases
    for (; t; t = t->base) chain.push_back(t);
    return chain;
}
}  // namespace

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
        auto isTwinProperty = [](const FieldTable* level, const Member& prop) {
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Field && !m.isPublic && EqualsIgnoreCase(m.name, prop.name)) return true;
            return false;
        };
        for (const FieldTable* level : chain)
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Field && m.isPublic) out.push_back({&m, m.name});
        for (const FieldTable* level : chain)
            for (const Member& m : level->members)
                if ((m.kind == MemberKind::Property || m.kind == MemberKind::Key) && !isTwinProperty(level, m))
                    out.push_back({&m, m.name});
        for (const FieldTable* level : chain)
            for (const Member& m : level->members)
                if (m.kind == MemberKind::Field && !m.isPublic) {
                    const Member* twin = twinOf(level, m);
                    out.push_back({&m, twin ? twin->name : m.name});
                }
    } else {
        std::reverse(chain.begin(), chain.end());  // base first
        for (const FieldTable* level : chain)
            for (const Member& m : level->members) {
                if (m.kind != MemberKind::Field) continue;
                if (p == Profile::RemoteValue && !m.isPublic) continue;
                out.push_back({&m, m.name});
            }
    }
    order_[i] = std::move(out);
    ordered_[i] = true;
    return order_[i];
}

Json FieldTable::Write(const void* self, WriteContext& ctx) const {
    for (const FieldTable* level : Chain(this))
        if (level->beforeWrite) level->beforeWrite(const_cast<void*>(self));
    Json out = Json::object();
    for (const Written& w : Order(ctx.profile))
        out[w.name] = ctx.redactSecrets && w.member->secret ? Json("***") : w.member->write(self, ctx);
    return out;
}

bool FieldTable::Read(void* self, const Json& in, ReadContext& ctx) const {
    if (!in.is_object()) return ctx.Fail("expected an object, found " + detail::JsonTypeName(in));
    const auto& order = Order(ctx.profile);
    for (const Written& w : order)
        if (w.member->zeroWhenMissing && w.member->zero) w.member->zero(self);
    for (auto it = in.begin(); it != in.end(); ++it) {
        const Written* target = nullptr;
        for (const Written& w : order)
            if (w.member->read && w.name == it.key()) {
                target = &w;
                break;
            }
        if (!target && ctx.profile != Profile::Scene)
            for (const Written& w : order)
                if (w.member->read && EqualsIgnoreCase(w.name, it.key())) {
                    target = &w;
                    break;
                }
        if (!target) {
            bool known = false;
            for (const Written& w : order) known = known || w.name == it.key();
            if (ctx.profile == Profile::Scene && !known)
                return ctx.Fail("unknown member '" + it.key() + "' of " + typeName);
            if (ctx.profile == Profile::Record && !known) {
                bool close = false;
                for (const Written& w : order) close = close || EqualsIgnoreCase(w.name, it.key());
                if (!close) ctx.Warn("unknown member '" + it.key() + "' of " + typeName + " (read past)");
            }
            continue;  // unknown members, properties and the key are not read
        }
        ctx.Push(target->name);
        const bool ok = target->member->read(self, it.value(), ctx);
        ctx.Pop();
        if (!ok) return false;
    }
    const auto chain = Chain(this);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->afterRead) (*it)->afterRead(self);
    return true;
}

}  // namespace Engine::Serial
