#pragma once
// The message of a caught failure, as the SDK's log lines quote it: the exception's what(), or
// the engine's one wording for an exception not derived from std::exception.
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Vankit::AnalyticsPlatform {

inline std::string ErrorMessage(const std::exception_ptr& e) { return Engine::Log::WhatOf(e); }

}  // namespace Vankit::AnalyticsPlatform
