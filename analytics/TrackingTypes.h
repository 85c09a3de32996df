/*
 * Defines the enums used as tracking keys and a small variant type that lets callers write
 * parameters as plain literals, numbers, truth values or enums. Implicit constructors pick the
 * stored alternative, and Text turns it into a string later. Parameters travel either as a vector
 * of pairs, where a key may repeat, or as a dictionary that refuses repeats and exposes the same
 * vector for reading.
 */
#pragma once
// The tracking vocabularies (event names, parameter keys, user-property keys, sent as their own
// names) and the values events carry.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Vankit::Analytics {

// The values index the name table in the source file, so they must run from 0 without gaps and a
// new event takes the same position in both lists.
enum class TrackingEvent : std::int32_t {
    level_start, tutorial, level_end, ads, ad_impression, ad_impression_mediation, ad_impression_admob,
    ad_revenue_sdk, resource_source, resource_sink, user_behaviour, skin, game_screen, mediation,
    ad_impression_native_banner, ad_impression_native_admob, in_house_mediation_revenue, ad_click_sdk, ad_load,
};

// Same rule as for the events: position decides the name. Swapping two enumerators here without
// the table would send each under the other's name, and the size check would not notice.
enum class TrackingParam : std::int32_t {
    action, action_order, active_day, ad_duration, ad_format, ad_network, ad_platform, amount, app_open_hour,
    balance, booster, button, check_point, currency, id, inter_session_count, item, item_type, level, location,
    mediation, name, placement, play_mode, prelocation, reason, rw_day_count, rw_lifetime_count, rw_session_count,
    session, skin_id, state, success, time, time_count_min, time_count_sec, times_count, tut_state, tut_step,
    tut_type, type, value, week_day, error, uplift, time_load,
};

enum class UserPropertyKey : std::int32_t {
    current_level, current_play_mode, session_in_day, res_coin, res_gem, res_life, res_booster, week_day, session,
    active_day, vendor_id,
};

enum class MmpType : std::int32_t { None = 0, Adjust = 1, AirBridge = 2 };
enum class TrackingType : std::int32_t { None = 0, Firebase = 1, AppMetrica = 2 };

std::string_view NameOf(TrackingEvent e);
std::string_view NameOf(TrackingParam p);
std::string_view NameOf(UserPropertyKey k);

// A parameter value: absent, text, integer, floating point, truth value or an enum's name.
class TrackingValue {
public:
    // A type of its own, so an enum's name stays distinct from ordinary text: MmpType::Adjust and
    // "Adjust" have the same Text but do not compare equal.
    struct EnumText {
        std::string name;
        bool operator==(const EnumText&) const = default;
    };
    using Data = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool, EnumText>;

    TrackingValue() = default;
    TrackingValue(std::nullptr_t) {}
    // A null pointer becomes an absent value, while "" stays present text. Without this overload a
    // string literal would convert to bool and be stored as true.
    TrackingValue(const char* text) : data_(text ? Data(std::string(text)) : Data()) {}
    TrackingValue(std::string text) : data_(std::move(text)) {}
    TrackingValue(std::string_view text) : data_(std::string(text)) {}
    // The numeric overloads need a matching argument type. An unsigned int converts equally well
    // to several of them, so the call is ambiguous and must be cast first.
    TrackingValue(std::int32_t v) : data_(v) {}
    TrackingValue(std::int64_t v) : data_(v) {}
    TrackingValue(float v) : data_(v) {}
    TrackingValue(double v) : data_(v) {}
    TrackingValue(bool v) : data_(v) {}
    template <class E>
        requires std::is_enum_v<E>
    TrackingValue(E e) : data_(EnumText{Engine::EnumToString(e)}) {}

    const Data& data() const { return data_; }
    bool absent() const { return std::holds_alternative<std::monostate>(data_); }
    // Text form: "" when absent, "True"/"False", shortest float text, enum names.
    std::string Text() const;
    // Compares the alternative as well as the content: an int32 1 and an int64 1 differ.
    bool operator==(const TrackingValue&) const = default;

private:
    Data data_;
};

// Text-keyed parameters in order (the pairs form).
using TrackingPairs = std::vector<std::pair<std::string, TrackingValue>>;

// Text-keyed parameters with distinct keys, in insertion order (the dictionary form).
class TrackingDictionary {
public:
    TrackingDictionary() = default;
    TrackingDictionary(std::initializer_list<std::pair<std::string, TrackingValue>> entries);
    // A key already present throws std::invalid_argument naming it.
    void Add(std::string key, TrackingValue value);
    bool ContainsKey(std::string_view key) const;
    // Read-only, because adding to the vector directly would get round the distinct-key check. The
    // reference is valid only as long as the dictionary.
    const TrackingPairs& Entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    TrackingPairs entries_;
};

}  // namespace Vankit::Analytics

// Stands outside the namespace, hence the fully qualified names.
ENGINE_ENUM_NAMES(Vankit::Analytics::MmpType, "MmpType", {Vankit::Analytics::MmpType::None, "None"},
                  {Vankit::Analytics::MmpType::Adjust, "Adjust"}, {Vankit::Analytics::MmpType::AirBridge, "AirBridge"})
