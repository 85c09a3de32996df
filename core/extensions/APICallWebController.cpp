#include "core/extensions/APICallWebController.h"

#include "core/logger/VLogger.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace Vankit::Extensions {

using Engine::WebRequest;
using Engine::WebRequestResult;
using Vankit::Logger::VLogger;

namespace {
constexpr const char* kChannel = "APICallWebController";

enum class Form { Standard, FormWithoutHeader };

// Logs the outcome of a finished request as `verb` ("PostRequest" or "GetRequest").
void LogOutcome(const std::string& verb, const std::string& page, WebRequest& r, Form form) {
    switch (r.result()) {
        case WebRequestResult::Success:
            if (form == Form::FormWithoutHeader)
                Engine::Log::Info(page + ":\nReceived: " + std::to_string(r.downloadHandler().text.size()) + " bytes");
            else
                VLogger::LogInfo(verb + " Success: " + page, kChannel);
            break;
        case WebRequestResult::ConnectionError:
            if (form == Form::FormWithoutHeader)
                VLogger::LogError(verb + " Error: " + page + " Error: " + r.error(), kChannel);
            else
                VLogger::LogError(verb + " Connection Error: " + page + " Error: " + r.error(), kChannel);
            break;
        case WebRequestResult::ProtocolError:
            VLogger::LogError(verb + " Error: " + page + " HTTP Error: " + r.error(), kChannel);
            break;
        default:
            VLogger::LogError(verb + " Error: " + page + " Error: " + r.error(), kChannel);
            break;
    }
}

// The five request forms: send, wait, log the outcome, report.
Engine::Routine Exchange(std::shared_ptr<WebRequest> request, std::string verb, std::string page, Form form,
                         APICallWebController::RequestCallback callback) {
    auto op = request->Send();
    co_await op;
    LogOutcome(verb, page, *request, form);
    if (callback) callback(request->result() == WebRequestResult::Success, *request);
}
}  // namespace

std::string APICallWebController::PageOf(const std::string& uri) {
    std::string path = uri.substr(0, uri.find_first_of("?#"));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Engine::Routine APICallWebController::PostRequest(std::string uri, std::string postData, RequestCallback actionSuccess) {
    auto request = WebRequest::Post(uri, postData.empty() ? std::string() : Engine::Url::FormEncode(postData),
                                    "application/x-www-form-urlencoded");
    return Exchange(request, "PostRequest", PageOf(uri), Form::Standard, std::move(actionSuccess));
}

Engine::Routine APICallWebController::PostRequest(std::string uri, Engine::WebForm form, RequestCallback actionSuccess) {
    return Exchange(WebRequest::Post(uri, form), "PostRequest", PageOf(uri), Form::FormWithoutHeader,
                    std::move(actionSuccess));
}

Engine::Routine APICallWebController::PostRequest(std::string uri, std::string header, std::string parrams,
                                                  Engine::WebForm form, RequestCallback actionSuccess) {
    auto request = WebRequest::Post(uri, form);
    request->SetRequestHeader(header, parrams);
    return Exchange(request, "PostRequest", PageOf(uri), Form::Standard, std::move(actionSuccess));
}

Engine::Routine APICallWebController::GetRequest(std::string uri, std::string header, std::string parrams,
                                                 RequestCallback actionSuccess) {
    auto request = WebRequest::Get(uri);
    request->SetRequestHeader(header, parrams);
    return Exchange(request, "GetRequest", PageOf(uri), Form::Standard, std::move(actionSuccess));
}

Engine::Routine APICallWebController::GetRequest(std::string uri, RequestCallback actionSuccess) {
    return Exchange(WebRequest::Get(uri), "GetRequest", PageOf(uri), Form::Standard, std::move(actionSuccess));
}

Engine::Routine APICallWebController::GetTexture(std::string url, TextureCallback callbackSuccess) {
    auto request = WebRequest::GetTexture(url);
    auto op = request->Send();
    co_await op;
    const bool success = request->result() == WebRequestResult::Success;
    std::shared_ptr<const Engine::Texture2D> texture;
    if (success) {
        texture = request->texture();
        VLogger::LogInfo("GetTexture Success", kChannel);
    } else {
        VLogger::LogError("GetTexture Error: " + request->error(), kChannel);
    }
    if (callbackSuccess) callbackSuccess(success, texture);
}

Engine::Routine APICallWebController::DownloadFile(std::string url, TextCallback callbackSuccess, int timeoutSeconds) {
    VLogger::LogInfo("Starting DownloadFile", kChannel);
    auto request = WebRequest::Get(url);
    if (timeoutSeconds > 0) request->SetTimeout(timeoutSeconds);
    auto op = request->Send();
    co_await op;
    VLogger::LogInfo("DownloadFile Completed", kChannel);
    if (request->result() == WebRequestResult::Success) {
        if (callbackSuccess) callbackSuccess(true, request->downloadHandler().text);
        VLogger::LogInfo("DownloadFile Success", kChannel);
    } else {
        if (callbackSuccess) callbackSuccess(false, std::nullopt);
        VLogger::LogError("DownloadFile Error: " + request->error(), kChannel);
    }
}

}  // namespace Vankit::Extensions
