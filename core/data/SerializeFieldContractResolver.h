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
//
// Deserialize never throws: what a read hook throws is the read's error.
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

class SerializeFieldContractResolver {
public:
    // The error code of a text that is not JSON (as opposed to JSON that does not read as the record).
    static constexpr int kNotJson = 1;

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

    // A new record read from `text`; null when the text is empty (or blank) or the JSON literal
    // null. What was read past or mended (member path first) is put in `warnings` when given, also
    // when the read fails; a record read with warnings still loads.
    template <class T>
    static Engine::Result<std::shared_ptr<T>> Deserialize(std::string_view text,
                                                          std::vector<std::string>* warnings = nullptr) {
        std::vector<std::string> scratch;
        std::vector<std::string>& said = warnings ? *warnings : scratch;
        said.clear();
        try {
            return Read<T>(text, said);
        } catch (const std::exception& e) {
            return Engine::Error{e.what()};
        }
    }

private:
    template <class T>
    static Engine::Result<std::shared_ptr<T>> Read(std::string_view text, std::vector<std::string>& warnings) {
        if (IsBlank(text)) return std::shared_ptr<T>();
        // The plain form is read straight from the text; anything else (escapes, non-ASCII text,
        // unknown members, wrong types, values out of range, broken JSON) through the document,
        // which reports it. Both read the same record.
        {
            auto record = std::make_shared<T>();
            Engine::Serial::ReadContext ctx(Engine::Serial::Profile::Record);
            Engine::Serial::TextReader in(text);
            if (Engine::Serial::ReadObjectText<T>(*record, in, ctx) && in.AtEnd() && ctx.warnings().empty())
                return Finish(std::move(record), ctx, warnings);
        }
        Engine::Result<Engine::Serial::Json> json = Parse(text);
        if (!json) return std::move(json).TakeError();
        if (json->is_null()) return std::shared_ptr<T>();
        auto record = std::make_shared<T>();
        Engine::Serial::ReadContext ctx(Engine::Serial::Profile::Record);
        if (!Engine::Serial::ReadObject<T>(*record, *json, ctx)) {
            warnings = ctx.warnings();
            return Incomplete(ctx);
        }
        return Finish(std::move(record), ctx, warnings);
    }

    // The record's own check after its members are read, then the result.
    template <class T>
    static Engine::Result<std::shared_ptr<T>> Finish(std::shared_ptr<T> record, Engine::Serial::ReadContext& ctx,
                                                     std::vector<std::string>& warnings) {
        bool ok = true;
        if constexpr (requires(T& r, Engine::Serial::ReadContext& c) { T::CheckRead(r, c); })
            ok = T::CheckRead(*record, ctx);
        warnings = ctx.warnings();
        if (!ok) return Incomplete(ctx);
        return record;
    }

    static bool IsBlank(std::string_view text);
    // Why a read failed: the context's error, else "the record is incomplete".
    static Engine::Error Incomplete(const Engine::Serial::ReadContext& ctx);
    // The parsed text; an error with code kNotJson describing why when it is not JSON.
    static Engine::Result<Engine::Serial::Json> Parse(std::string_view text);
};

}  // namespace Vankit::Core
