#pragma once
// The record form of the save store: a record as compact JSON text through its field table
// (record profile), and text read back into a new record.
//
// Writing: public fields (own, then base), readable public properties (own, then "Key"), then
// marked private fields (own first); a marked field with a property twin (same name ignoring
// case) is written under the property's name and the property is not written. Floats as the
// shortest text with a fractional part, enums as integers, enum map keys by name.
// Reading: members in any order, exact name else ignoring case, unknown members read past with a
// warning, missing ones keep the constructor defaults (0 for constructor parameters); numbers are
// range-checked and a wrong type fails the read. A record type may add `static bool
// CheckRead(T&, Engine::Serial::ReadContext&)` for what the table cannot see: it may mend the
// record with a warning (ctx.Warn: a null entry dropped, a value out of range reset) or fail the
// read (ctx.Fail).
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

class SerializeFieldContractResolver {
public:
    template <class T>
    struct ReadResult {
        // Null when the text was empty (or blank) or the JSON literal null, or when reading failed.
        std::shared_ptr<T> record;
        // Why reading failed; empty when it did not.
        std::string error;
        // What was read past or mended (member path first); the record still loads.
        std::vector<std::string> warnings;
        // The text was not JSON (as opposed to JSON that does not read as the record).
        bool notJson = false;
        bool failed() const { return !error.empty(); }
    };

    // Compact text of the record. Before-write hooks may complete the record first.
    template <class T>
    static std::string Serialize(T& record) {
        Engine::Serial::WriteContext ctx(Engine::Serial::Profile::Record);
        // Room for the last text of this type (growing a long text step by step is most of it).
        static std::atomic<std::size_t> lastSize{0};
        std::string text;
        text.reserve(lastSize.load(std::memory_order_relaxed));
        Engine::Serial::WriteObjectText<T>(record, ctx, text);  // DumpCompact(WriteObject) byte for byte
        lastSize.store(text.size() + text.size() / 8, std::memory_order_relaxed);
        return text;
    }

    // A new record read from `text`.
    template <class T>
    static ReadResult<T> Deserialize(std::string_view text) {
        ReadResult<T> out;
        if (IsBlank(text)) return out;
        // The plain form is read straight from the text; anything else (escapes, non-ASCII text,
        // unknown members, wrong types, values out of range, broken JSON) through the document,
        // which reports it. Both read the same record.
        {
            auto record = std::make_shared<T>();
            Engine::Serial::ReadContext ctx(Engine::Serial::Profile::Record);
            Engine::Serial::TextReader in(text);
            if (Engine::Serial::ReadObjectText<T>(*record, in, ctx) && in.AtEnd() && ctx.warnings().empty()) {
                Finish(record, ctx, out);
                return out;
            }
        }
        std::optional<Engine::Serial::Json> json = Parse(text, out.error);
        if (!json) {
            out.notJson = true;
            return out;
        }
        if (json->is_null()) return out;
        auto record = std::make_shared<T>();
        Engine::Serial::ReadContext ctx(Engine::Serial::Profile::Record);
        if (!Engine::Serial::ReadObject<T>(*record, *json, ctx)) {
            out.warnings = ctx.warnings();
            out.error = ctx.failed() ? ctx.error() : std::string("the record is incomplete");
            return out;
        }
        Finish(record, ctx, out);
        return out;
    }

private:
    // The record's own check after its members are read, then the result.
    template <class T>
    static void Finish(std::shared_ptr<T>& record, Engine::Serial::ReadContext& ctx, ReadResult<T>& out) {
        bool ok = true;
        if constexpr (requires(T& r, Engine::Serial::ReadContext& c) { T::CheckRead(r, c); })
            ok = T::CheckRead(*record, ctx);
        out.warnings = ctx.warnings();
        if (!ok) {
            out.error = ctx.failed() ? ctx.error() : std::string("the record is incomplete");
            return;
        }
        out.record = std::move(record);
    }

    static bool IsBlank(std::string_view text);
    // The parsed text; nullopt with a description in `error` when it is not JSON.
    static std::optional<Engine::Serial::Json> Parse(std::string_view text, std::string& error);
};

}  // namespace Vankit::Core
