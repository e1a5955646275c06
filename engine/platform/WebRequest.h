#pragma once
// One web GET request. The transfer runs on the web client's worker thread; the result is
// filled in on the main thread, so everything below may be read there without locking once
// IsDone() is true. A routine waits with `co_await WaitUntil{[r] { return r->IsDone(); }}`.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

enum class WebResult { InProgress, Success, NetworkError, ServerError };

/// Why a request failed; None for success, HttpStatus for an error status of the server.
enum class WebError {
    None,
    HttpStatus,
    NetworkOff,
    InvalidUrl,
    Connect,
    Timeout,
    Tls,
    Truncated,
    TooLarge,
    Aborted,
    Other
};

struct WebRequestOptions {
    /// Limit of the whole transfer, connection included.
    double timeoutSeconds = 30.0;
    double connectTimeoutSeconds = 10.0;
    /// Larger bodies fail with TooLarge and are dropped.
    std::size_t maxBodyBytes = 32u * 1024u * 1024u;
    int maxRedirects = 8;
    /// PEM certificates trusted in place of the system's (a server of our own); empty for
    /// the system's.
    std::string trustedCertificates{};
};

class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return url_; }
    bool IsDone() const { return result_ != WebResult::InProgress; }
    WebResult Result() const { return result_; }
    WebError Error() const { return error_; }
    bool Succeeded() const { return result_ == WebResult::Success; }
    bool IsNetworkError() const { return result_ == WebResult::NetworkError; }
    /// The server answered with a status of 400 or more.
    bool IsServerError() const { return result_ == WebResult::ServerError; }
    /// A short reason for logs; empty on success.
    const std::string& ErrorText() const { return errorText_; }
    /// HTTP status; 0 when no response arrived.
    long ResponseCode() const { return responseCode_; }
    /// The body as received (also for error statuses); empty after a network error.
    std::string_view Text() const { return body_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    /// Stops the transfer; the request then completes as a network error. Any thread.
    void Abort() { abortRequested_.store(true); }
    bool AbortRequested() const { return abortRequested_.load(); }

    /// Fills in the outcome; the web client calls it on the main thread.
    void Complete(WebResult result, WebError error, long responseCode, std::string body,
                  std::string errorText);

private:
    std::string url_;
    std::atomic<bool> abortRequested_{false};
    WebResult result_ = WebResult::InProgress;
    WebError error_ = WebError::None;
    long responseCode_ = 0;
    std::string body_;
    std::string errorText_;
};

}  // namespace Engine
