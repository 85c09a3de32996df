/*
 * Numbers the analytics back ends and gives them printable names, so adapters, gates and callbacks
 * can say which service they speak for.
 */
#pragma once
// The back-end kinds of the analytics SDK and the log channel its services write to.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Vankit::AnalyticsPlatform {

// Dummy doubles as the answer for "no adapter": the gates in AnalyticsPlatformInstance pass it to
// callbacks when nothing is registered.
enum class EAnalyticsPlatform : std::int32_t {
    Dummy = 0,
    Firebase = 1,
    AppMetrica = 2,
    Databuckets = 3,
    Adjust = 4,
    AppsFlyer = 5,
    AirBridge = 6,
    InMobi = 7,
};

inline constexpr const char* kChannel = "AnalyticsPlatform";

}  // namespace Vankit::AnalyticsPlatform

// Stands at global scope, hence the full qualification; a new kind needs a line here as well as
// its enumerator.
ENGINE_ENUM_NAMES(Vankit::AnalyticsPlatform::EAnalyticsPlatform, "EAnalyticsPlatform",
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::Dummy, "Dummy"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::Firebase, "Firebase"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::AppMetrica, "AppMetrica"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::Databuckets, "Databuckets"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::Adjust, "Adjust"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::AppsFlyer, "AppsFlyer"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::AirBridge, "AirBridge"},
                  {Vankit::AnalyticsPlatform::EAnalyticsPlatform::InMobi, "InMobi"})
