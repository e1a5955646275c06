/*
 * Runs web GET requests through the browser's fetch. Get either refuses a request, posting its
 * failure through the dispatcher, or queues it for the Worker, whose thread takes one entry at a
 * time, performs the fetch and hands the outcome over as a dispatcher job. That job fills in the
 * WebRequest and then calls the caller's completion. The queue and stop flag are shared under a
 * mutex, while the in-flight count is atomic.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebClient.h"

namespace Engine {

namespace {

struct WebClientSlot {
    std::unique_ptr<WebClient> client;
};

// A limit of 0 means no timeout to the fetch, so a tiny positive one is raised to 1: 0.0004 s
// would otherwise truncate to 0 and wait without end.
unsigned long Milliseconds(double seconds) {
    return seconds > 0.0 ? std::max(1UL, static_cast<unsigned long>(seconds * 1000.0)) : 0UL;
}

// Owns one finished or failed fetch.
struct FetchCloser {
    void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};
using Fetch = std::unique_ptr<emscripten_fetch_t, FetchCloser>;

}  // namespace

// The browser's fetch, one request at a time on a worker thread that waits for each answer:
// the main thread never blocks on the page's event loop, so a deterministic world may wait
// for a request in the next frame as it does on the desktop. The browser itself follows
// redirects, checks certificates and refuses to leave https for http.
class WebClient::Worker {
public:
    explicit Worker(std::shared_ptr<MainThreadDispatcher> dispatcher)
        : dispatcher_(std::move(dispatcher)), thread_([this] { Run(); }) {}

    ~Worker() {
        {
            // Set under the lock, so the worker cannot miss the change between testing its
            // condition and going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        // Waits for a transfer in progress to return, since the thread uses this object's members
        // until then.
        thread_.join();
    }

    void Add(std::shared_ptr<WebRequest> request, Completion onComplete,
             const WebRequestOptions& options) {
        // Counted before the entry is visible to the worker, whose decrement could otherwise come
        // first and wrap the unsigned count below zero.
        ++inFlight_;
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(
                {std::move(request), std::move(onComplete), options, dispatcher_->BeginJob()});
        }
        wake_.notify_one();
    }

    std::size_t InFlight() const { return inFlight_.load(); }

private:
    struct Pending {
        std::shared_ptr<WebRequest> request;
        Completion onComplete;
        WebRequestOptions options;
        MainThreadDispatcher::Job job;
    };

    void Run() {
        for (;;) {
            Pending next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
                // Tested before the queue is read, so a stop wins over requests that are still
                // waiting.
                if (stop_)
                    return;  // dropped requests never complete, as on the desktop
                next = std::move(incoming_.front());
                incoming_.pop_front();
            }
            // Runs with the mutex released, so Add does not block the main thread for the length
            // of a fetch.
            Transfer(next);
        }
    }

    void Transfer(Pending& p) {
        WebError error = WebError::None;
        long status = 0;
        std::string body;
        if (p.request->AbortRequested()) {
            error = WebError::Aborted;
        } else {
            emscripten_fetch_attr_t attributes;
            emscripten_fetch_attr_init(&attributes);
            std::strcpy(attributes.requestMethod, "GET");
            // Synchronous makes the call return only when the fetch has ended, and loading to
            // memory is what fills data and numBytes for the checks below.
            attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
            attributes.timeoutMSecs = Milliseconds(p.options.timeoutSeconds);
            const Fetch fetch(emscripten_fetch(&attributes, p.request->Url().c_str()));
            status = fetch ? fetch->status : 0;
            if (!fetch || status == 0) {
                // The page learns no more than this: no answer (host, connection, CORS).
                error = fetch && fetch->readyState < 4 ? WebError::Timeout : WebError::Connect;
            } else if (fetch->numBytes > p.options.maxBodyBytes) {
                // The size is judged once the body has arrived; a body of exactly maxBodyBytes
                // still passes.
                error = WebError::TooLarge;
            } else if (p.request->AbortRequested()) {
                // Catches an abort requested while the fetch was blocking this thread; the
                // received body is left unused.
                error = WebError::Aborted;
            } else {
                body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            }
        }
        Complete(p, error, error == WebError::None ? status : 0, std::move(body));
    }

    // Sorts the outcome into a WebResult. A 404 becomes ServerError with HttpStatus, the text
    // "HTTP/404" and its body kept, while a timeout becomes NetworkError with status 0 and no
    // body.
    void Complete(Pending& p, WebError error, long status, std::string body) {
        WebResult result = WebResult::Success;
        std::string text;
        if (error != WebError::None) {
            result = WebResult::NetworkError;
            text = WebAddress::DescribeError(error);
            body.clear();  // a partial body must never pass for the real one
        } else if (status >= 400) {
            result = WebResult::ServerError;
            error = WebError::HttpStatus;
            text = "HTTP/" + std::to_string(status);
        }
        // The request's result fields have no lock, so they are written inside the job on the main
        // thread. The closure owns all it needs, because p dies when the worker moves on.
        p.job.Complete([request = std::move(p.request), onComplete = std::move(p.onComplete),
                        result, error, status, body = std::move(body),
                        text = std::move(text)]() mutable {
            request->Complete(result, error, status, std::move(body), std::move(text));
            if (onComplete)
                onComplete(*request);
        });
        --inFlight_;
    }

    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::atomic<std::size_t> inFlight_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> incoming_;
    bool stop_ = false;
    // Last: starts once everything it reads is in place.
    std::thread thread_;
};

WebClient::WebClient(std::shared_ptr<MainThreadDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

// Defined here because destroying worker_ needs the complete Worker type, which the header only
// declares.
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
    if (!networkEnabled_)
        refused = WebError::NetworkOff;
    else if (!WebAddress::IsFetchable(request->Url()))
        refused = WebError::InvalidUrl;
    if (refused != WebError::None) {
        // Posted rather than called at once, so the caller holds the returned request before its
        // completion runs. A refused request never reaches the worker or the in-flight count.
        dispatcher_->Post([request, onComplete = std::move(onComplete), refused] {
            request->Complete(WebResult::NetworkError, refused, 0, {},
                              WebAddress::DescribeError(refused));
            if (onComplete)
                onComplete(*request);
        });
        return request;
    }
    // The thread starts with the first accepted request, so a client that fetches nothing has
    // none.
    if (!worker_)
        worker_ = std::make_unique<Worker>(dispatcher_);
    worker_->Add(request, std::move(onComplete), options);
    return request;
}

std::size_t WebClient::InFlightCount() const {
    return worker_ ? worker_->InFlight() : 0;
}

}  // namespace Engine
