/*
 * Turns tracking enums and parameter values into text, and keeps keys distinct in the dictionary
 * form. Events, parameters and user properties each have a name table in enumerator order, and
 * NameOf uses the enum value as the index into it. A value's text comes from visiting the variant
 * it holds. The dictionary is a plain vector searched from the front, which keeps insertion order
 * without a second index.
 */
#include "analytics/TrackingTypes.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace Vankit::Analytics {

namespace {
constexpr std::string_view kEvents[] = {
    "level_start", "tutorial", "level_end", "ads", "ad_impression", "ad_impression_mediation", "ad_impression_admob",
    "ad_revenue_sdk", "resource_source", "resource_sink", "user_behaviour", "skin", "game_screen", "mediation",
    "ad_impression_native_banner", "ad_impression_native_admob", "in_house_mediation_revenue", "ad_click_sdk", "ad_load",
};
constexpr std::string_view kParams[] = {
    "action", "action_order", "active_day", "ad_duration", "ad_format", "ad_network", "ad_platform", "amount",
    "app_open_hour", "balance", "booster", "button", "check_point", "currency", "id", "inter_session_count", "item",
    "item_type", "level", "location", "mediation", "name", "placement", "play_mode", "prelocation", "reason",
    "rw_day_count", "rw_lifetime_count", "rw_session_count", "session", "skin_id", "state", "success", "time",
    "time_count_min", "time_count_sec", "times_count", "tut_state", "tut_step", "tut_type", "type", "value",
    "week_day", "error", "uplift", "time_load",
};
constexpr std::string_view kProperties[] = {
    "current_level", "current_play_mode", "session_in_day", "res_coin", "res_gem", "res_life", "res_booster",
    "week_day", "session", "active_day", "vendor_id",
};
static_assert(std::size(kEvents) == static_cast<std::size_t>(TrackingEvent::ad_load) + 1);
// The size is written out here, so a new parameter means changing the enum, the table and this
// number together.
static_assert(std::size(kParams) == 46);
static_assert(std::size(kProperties) == static_cast<std::size_t>(UserPropertyKey::vendor_id) + 1);

template <std::size_t N, class E>
std::string_view Lookup(const std::string_view (&names)[N], E e) {
    // A negative value becomes a huge unsigned index, so the one comparison below turns away both
    // ends: -1 and 46 both give an empty name for parameters.
    const auto i = static_cast<std::size_t>(e);
    return i < N ? names[i] : std::string_view();
}
}  // namespace

std::string_view NameOf(TrackingEvent e) { return Lookup(kEvents, e); }
std::string_view NameOf(TrackingParam p) { return Lookup(kParams, p); }
std::string_view NameOf(UserPropertyKey k) { return Lookup(kProperties, k); }

std::string TrackingValue::Text() const {
    // One overload per variant alternative. Without the bool one, true would be promoted to int
    // and read "1" instead of "True".
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return Engine::ToText(Engine::FormatValue(v)); }
        std::string operator()(double v) const { return Engine::ToText(Engine::FormatValue(v)); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const EnumText& e) const { return e.name; }
    };
    return std::visit(Visitor{}, data_);
}

TrackingDictionary::TrackingDictionary(std::initializer_list<std::pair<std::string, TrackingValue>> entries) {
    // Goes through Add, so a repeated key in the braces throws from the constructor: {"level", 1},
    // {"level", 2} fails at the second pair.
    for (const auto& e : entries) Add(e.first, e.second);
}

void TrackingDictionary::Add(std::string key, TrackingValue value) {
    // The check comes before the move below, because the key is still needed for the message. A
    // throw leaves the entries unchanged.
    if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    entries_.emplace_back(std::move(key), std::move(value));
}

bool TrackingDictionary::ContainsKey(std::string_view key) const {
    // Compares the exact bytes, so "Level" and "level" are two keys. The cost grows with the
    // number of entries, which suits short parameter lists.
    for (const auto& e : entries_)
        if (e.first == key) return true;
    return false;
}

}  // namespace Vankit::Analytics
