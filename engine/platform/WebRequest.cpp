/*
 * Stores a request's outcome; any result but InProgress makes IsDone() true, so call it with final
 * values.
 */
#include "engine/platform/WebRequest.h"

namespace Engine {

void WebRequest::Complete(WebResult result, WebError error, long responseCode, std::string body,
                          std::string errorText) {
    result_ = result;
    error_ = error;
    responseCode_ = responseCode;
    body_ = std::move(body);
    errorText_ = std::move(errorText);
}

}  // namespace Engine
