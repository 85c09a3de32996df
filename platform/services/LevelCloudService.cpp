/*
 * Serves level documents from an in-memory map to HTTP GET requests, looked up by the text after
 * the last /LevelJson/ in the path. The constructor seeds two levels and SetLevel adds or replaces
 * one. Handle runs on server threads, so the map and the last requested name are shared under one
 * mutex.
 */
#include "platform/services/LevelCloudService.h"

namespace Platform {

LevelCloudService::LevelCloudService() : server_([this](const ServiceRequest& r) { return Handle(r); }) {
    // Two small sample levels, so a run can fetch one.
    levels_["Level_1.json"] = R"({"levelId":1,"name":"Cloud level 1","checkPoints":3})";
    levels_["Level_2.json"] = R"({"levelId":2,"name":"Cloud level 2","checkPoints":4})";
}

LevelCloudService::~LevelCloudService() { server_.Stop(); }

void LevelCloudService::SetLevel(const std::string& fileName, std::string text) {
    std::lock_guard lock(mutex_);
    levels_[fileName] = std::move(text);
}

std::string LevelCloudService::LastFileName() const {
    std::lock_guard lock(mutex_);
    return last_;
}

ServiceResponse LevelCloudService::Handle(const ServiceRequest& request) {
    const std::string marker = "/LevelJson/";
    const auto at = request.path.rfind(marker);
    std::lock_guard lock(mutex_);
    if (request.method != "GET" || at == std::string::npos) return {404, R"({"error":"not found"})"};
    // Recorded before the lookup, so a name that ends in 404 still shows in LastFileName.
    last_ = request.path.substr(at + marker.size());
    const auto it = levels_.find(last_);
    if (it == levels_.end()) return {404, R"({"error":"no such level"})"};
    return {200, it->second};
}

}  // namespace Platform
