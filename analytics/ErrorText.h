#pragma once
// The message of a caught failure, as the SDK's log lines quote it.
#include <exception>
#include <string>

namespace Vankit::AnalyticsPlatform {

inline std::string ErrorMessage(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace Vankit::AnalyticsPlatform
