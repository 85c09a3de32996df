#pragma once
// Ready-made web request routines. Each returns a routine that does nothing until the caller
// starts it on one of its components; it sends one request, waits for it across frames, logs the
// outcome under the channel "APICallWebController" and reports through the callback (which may be
// empty). Logged pages never carry the query string, and response bodies are never logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "engine/texture/Texture2D.h"

namespace Vankit::Extensions {

class APICallWebController {
public:
    // (success, the finished request; valid only during the call)
    using RequestCallback = std::function<void(bool, Engine::WebRequest&)>;
    using TextureCallback = std::function<void(bool, std::shared_ptr<const Engine::Texture2D>)>;
    using TextCallback = std::function<void(bool, std::optional<std::string>)>;

    // POST with postData as one URL-encoded value (no body when empty).
    static Engine::Routine PostRequest(std::string uri, std::string postData, RequestCallback actionSuccess);
    // POST of a form in its own encoding.
    static Engine::Routine PostRequest(std::string uri, Engine::WebForm form, RequestCallback actionSuccess);
    // POST of a form with one request header (name `header`, value `parrams`).
    static Engine::Routine PostRequest(std::string uri, std::string header, std::string parrams, Engine::WebForm form,
                                       RequestCallback actionSuccess);
    static Engine::Routine GetRequest(std::string uri, std::string header, std::string parrams,
                                      RequestCallback actionSuccess);
    static Engine::Routine GetRequest(std::string uri, RequestCallback actionSuccess);
    static Engine::Routine GetTexture(std::string url, TextureCallback callbackSuccess);
    // timeoutSeconds 0 (or less): the transport default; reaching the time-out is a failure.
    static Engine::Routine DownloadFile(std::string url, TextCallback callbackSuccess, int timeoutSeconds = 0);

    // The part of `uri` after its last "/", without query or fragment.
    static std::string PageOf(const std::string& uri);
};

}  // namespace Vankit::Extensions
