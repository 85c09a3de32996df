#pragma once
// Reports, as the app's lines, what the app services did: consent asked and answered, the
// attribution start with its consent data, the conversion data, the session count.
#include <string>

namespace App {

void RegisterServicesReport();
// The stand-ins' behaviour files (assets/platform/consent.json, attribution.json); false when
// one is missing or malformed (logged, naming the file).
bool ConfigureAppServices(const std::string& assetsDir);

}  // namespace App
