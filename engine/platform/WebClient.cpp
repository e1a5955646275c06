/*
 * Fetches web addresses with curl on one background thread and delivers the outcomes through the
 * main thread dispatcher. Get() refuses what it can tell is hopeless and hands the rest to a
 * Worker, created at the first accepted request. The worker's thread moves queued requests into
 * curl, runs the transfers, and turns each finished one into a job holding the result, body and
 * error text. The queue is shared under a mutex and the counter is atomic, while the running
 * transfers belong to the worker's thread alone until it is joined.
 */
#include "engine/platform/WebClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/WebAddress.h"

namespace Engine {

namespace {

// Starts out empty and is filled by Of(), since a WebClient cannot be built without a dispatcher.
struct WebClientSlot {
    std::unique_ptr<WebClient> client;
};

using Curl::Api;

long Milliseconds(double seconds) {
    // Zero and negative values become 0, which sets no limit of our own. A tiny positive value is
    // raised to 1 ms, since 0.0004 s would otherwise be cut to 0 and lose its meaning; 2.5 s gives
    // 2500.
    return seconds > 0.0 ? std::max(1L, static_cast<long>(seconds * 1000.0)) : 0L;
}

WebError ErrorOf(CURLcode code, bool tooLarge) {
    switch (code) {
        case CURLE_OK:
            return WebError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return WebError::Timeout;
        case CURLE_PARTIAL_FILE:
            return WebError::Truncated;
        case CURLE_FILESIZE_EXCEEDED:
            return WebError::TooLarge;
        case CURLE_WRITE_ERROR:
            // OnBody() provokes this code itself when the body outgrows its limit, and only the
            // flag tells that from another write failure.
            return tooLarge ? WebError::TooLarge : WebError::Other;
        case CURLE_ABORTED_BY_CALLBACK:
            return WebError::Aborted;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return WebError::InvalidUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return WebError::Connect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return WebError::Tls;
        default:
            return WebError::Other;
    }
}

}  // namespace

// One curl multi handle driven by one thread. Requests arrive through `incoming_`; a
// finished transfer posts its outcome to the dispatcher and forgets the request.
class WebClient::Worker {
public:
    explicit Worker(std::shared_ptr<MainThreadDispatcher> dispatcher)
        : dispatcher_(std::move(dispatcher)) {
        // The multi handle must exist before the thread starts, because Run() uses it at once.
        // Starting the thread in the constructor's body also ensures that the members declared
        // after thread_ are already built.
        multi_ = Api().curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    ~Worker() {
        // The flag is set before the wakeup, so the woken loop sees it. Only after the join may
        // this thread touch active_; transfers still running are dropped without passing through
        // Finish(). Easy handles leave the multi handle before either is cleaned up.
        stop_.store(true);
        Api().curl_multi_wakeup(multi_);
        thread_.join();
        for (Transfer& t : active_) {
            Api().curl_multi_remove_handle(multi_, t.easy);
            Api().curl_easy_cleanup(t.easy);
        }
        Api().curl_multi_cleanup(multi_);
    }

    void Add(std::shared_ptr<WebRequest> request, Completion onComplete,
             const WebRequestOptions& options) {
        // Counted before the request is queued: otherwise the worker could finish it and decrement
        // first, wrapping the unsigned counter below zero.
        ++inFlight_;
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(
                {std::move(request), std::move(onComplete), options, dispatcher_->BeginJob()});
        }
        // Without this the worker could sleep in its poll for up to a second before noticing the
        // request.
        Api().curl_multi_wakeup(multi_);
    }

    std::size_t InFlight() const { return inFlight_.load(); }

private:
    struct Pending {
        std::shared_ptr<WebRequest> request;
        Completion onComplete;
        WebRequestOptions options;
        MainThreadDispatcher::Job job;
    };
    // Curl holds pointers to this object and to its errorBuffer, so it must stay in place until
    // the easy handle is cleaned up.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        Completion onComplete;
        MainThreadDispatcher::Job job;
        std::size_t maxBodyBytes = 0;
        CURL* easy = nullptr;
        std::string body;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Tested before appending, so the body never exceeds the limit. With a limit of 100 and 90
        // bytes stored, a chunk of 10 still fits and one of 11 ends the transfer.
        if (t.body.size() + bytes > t.maxBodyBytes) {
            t.tooLarge = true;
            return 0;  // curl stops with a write error
        }
        t.body.append(data, bytes);
        return bytes;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which ErrorOf() maps to
        // Aborted.
        return static_cast<Transfer*>(user)->request->AbortRequested() ? 1 : 0;
    }

    void Run() {
        while (!stop_.load()) {
            StartIncoming();
            int running = 0;
            Api().curl_multi_perform(multi_, &running);
            CollectFinished();
            // Sleeps until there is socket activity, a curl timer is due, a wakeup arrives or a
            // second has passed. A wakeup sent before the poll begins is not lost: it makes this
            // call return at once.
            Api().curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void StartIncoming() {
        std::vector<Pending> batch;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short, so Add() does not wait while curl handles are being
            // set up.
            batch.swap(incoming_);
        }
        for (Pending& p : batch) {
            // The transfer gets its final place in the list before Configure() gives curl its
            // address.
            Transfer& t = active_.emplace_back();
            t.request = std::move(p.request);
            t.onComplete = std::move(p.onComplete);
            t.job = std::move(p.job);
            t.maxBodyBytes = p.options.maxBodyBytes;
            t.easy = Api().curl_easy_init();
            Configure(t, p.options);
            Api().curl_multi_add_handle(multi_, t.easy);
        }
    }

    void Configure(Transfer& t, const WebRequestOptions& options) {
        CURL* e = t.easy;
        Api().curl_easy_setopt(e, CURLOPT_URL, t.request->Url().c_str());
        Api().curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        // Keeps curl from using signals for timeouts, which do not mix with other threads.
        Api().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Api().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A request begun on https stays on https: no redirect may drop the encryption.
        Api().curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR,
                               WebAddress::IsHttps(t.request->Url()) ? "https" : "http,https");
        Api().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Api().curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        Api().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // With 2, the certificate must also match the host name, not just lead to a trusted
        // issuer.
        Api().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.trustedCertificates.empty()) {
            // CURL_BLOB_COPY makes curl take its own copy, so this local blob and the options may
            // go away before the transfer runs.
            curl_blob certificates{const_cast<char*>(options.trustedCertificates.data()),
                                   options.trustedCertificates.size(), CURL_BLOB_COPY};
            Api().curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &certificates);
        }
        // The loopback never goes through a proxy, whatever the environment says.
        Api().curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        Api().curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds));
        Api().curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                               Milliseconds(options.connectTimeoutSeconds));
        // Lets curl refuse a body whose announced size is too large; OnBody() enforces the limit
        // when no size was announced.
        Api().curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(options.maxBodyBytes));
        Api().curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        Api().curl_easy_setopt(e, CURLOPT_USERAGENT, "Frosting");
        Api().curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        Api().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        Api().curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // Progress reports are off by default, and OnProgress(), the only place that notices an
        // abort request, would not be called.
        Api().curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        Api().curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
        Api().curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* msg = Api().curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            // Copied out now because the message is no longer valid once its handle is removed
            // from the multi handle.
            const CURLcode code = msg->data.result;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const Transfer& t) { return t.easy == msg->easy_handle; });
            if (it == active_.end())
                continue;
            // Finish() still reads the status from the easy handle, so it goes before the cleanup.
            // Erasing comes last, as curl may use the Transfer until its handle is gone.
            Finish(*it, code);
            Api().curl_multi_remove_handle(multi_, it->easy);
            Api().curl_easy_cleanup(it->easy);
            active_.erase(it);
        }
    }

    // Transport errors take precedence over the HTTP status. A complete 404 response becomes
    // ServerError with the text "HTTP/404" and keeps its body; a timeout becomes NetworkError,
    // with curl's own message appended if there is one.
    void Finish(Transfer& t, CURLcode code) {
        long status = 0;
        Api().curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        WebError error = ErrorOf(code, t.tooLarge);
        WebResult result = WebResult::Success;
        std::string text;
        if (error != WebError::None) {
            result = WebResult::NetworkError;
            text = WebAddress::DescribeError(error);
            if (t.errorBuffer[0] != '\0')
                text += std::string(": ") + t.errorBuffer;
            t.body.clear();  // a partial body must never pass for the real one
        } else if (status >= 400) {
            result = WebResult::ServerError;
            error = WebError::HttpStatus;
            text = "HTTP/" + std::to_string(status);
        }
        t.job.Complete([request = std::move(t.request), onComplete = std::move(t.onComplete),
                        result, error, status, body = std::move(t.body),
                        text = std::move(text)]() mutable {
            // The request is completed before the callback runs, so the callback sees the final
            // result.
            request->Complete(result, error, status, std::move(body), std::move(text));
            if (onComplete)
                onComplete(*request);
        });
        // Lowered once the outcome is handed over, so a count of 0 does not mean that the
        // callbacks have run.
        --inFlight_;
    }

    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> inFlight_{0};
    // Guards incoming_ only.
    std::mutex mutex_;
    std::vector<Pending> incoming_;
    std::list<Transfer> active_;  // stable addresses: curl keeps pointers to each Transfer
};

WebClient::WebClient(std::shared_ptr<MainThreadDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

// Defaulted here, where Worker is a complete type that the unique_ptr can delete.
WebClient::~WebClient() = default;

WebClient& WebClient::Of(World& world) {
    WebClientSlot& slot = world.StateOf<WebClientSlot>();
    if (!slot.client)
        slot.client = std::make_unique<WebClient>(MainThreadDispatcher::Of(world));
    return *slot.client;
}

WebClient& WebClient::Current() {
    return Of(World::Current());
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, Completion onComplete,
                                           WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    WebError refused = WebError::None;
    // The order decides which error is reported: with the network off, a malformed address still
    // gives NetworkOff. Curl is loaded last, only for a request that passed both checks, and must
    // be loaded before a Worker uses its functions.
    if (!networkEnabled_)
        refused = WebError::NetworkOff;
    else if (!WebAddress::IsFetchable(request->Url()))
        refused = WebError::InvalidUrl;
    std::string why;
    if (refused == WebError::None && !Curl::Load(why)) {
        refused = WebError::Other;
        why = ": " + why;
    }
    if (refused != WebError::None) {
        // Refusals go through the dispatcher like real outcomes, so callers handle both in the
        // same way.
        dispatcher_->Post([request, onComplete = std::move(onComplete), refused, why] {
            request->Complete(WebResult::NetworkError, refused, 0, {},
                              WebAddress::DescribeError(refused) + why);
            if (onComplete)
                onComplete(*request);
        });
        return request;
    }
    // Worker_ is created without a lock, so calls to Get() must not overlap.
    if (!worker_)
        worker_ = std::make_unique<Worker>(dispatcher_);
    worker_->Add(request, std::move(onComplete), options);
    return request;
}

std::size_t WebClient::InFlightCount() const {
    return worker_ ? worker_->InFlight() : 0;
}

}  // namespace Engine
