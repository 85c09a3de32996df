#pragma once
// The app's report lines: written to standard output directly, in the engine log's line form, so
// they still show once the remote configuration has switched the engine log off.
#include <string>
#include <string_view>

namespace App {

// "[  12.345s] text"; written unless the --log-level asks for warnings or errors only.
void Report(std::string_view text);
// From the --log-level option (info, warning, error, off).
void SetReportLevel(const std::string& level);

}  // namespace App
