/*
 * Answers HTTP requests on a loopback port from a background thread and counts them by path. A
 * request first passes the counting handler, then goes to one of the two misbehaving paths or to
 * the lookup in bodies_. Handlers run on the server's threads while a test calls Serve and Hits,
 * so mutex_ guards both maps and stopping_.
 */
#include "XPromoServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

XPromoServer::XPromoServer() : server_(std::make_unique<httplib::Server>()) {
    using httplib::Request;
    using httplib::Response;
    server_->set_pre_routing_handler([this](const Request& req, Response&) {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        // Unhandled passes the request on to the routes, so requests that end in a 404 are counted
        // as well.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Get(NEVER, [this](const Request&, Response& res) {
        std::unique_lock lock(mutex_);
        // The wait releases mutex_, so other requests proceed meanwhile; it ends after 20 seconds
        // or once the destructor sets stopping_.
        released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
        res.set_content("too late", "text/plain");
    });
    server_->Get(TRUNCATED, [](const Request&, Response& res) {
        res.set_content_provider(4000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first call has offset 0 and writes 1000 bytes; the next
                                     // has offset 1000, and false aborts the response.
                                     if (offset > 0)
                                         return false;
                                     const std::string part(1000, 'x');
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    // Routes are tried in order of registration, so this catch-all must come last.
    server_->Get(".*", [this](const Request& req, Response& res) {
        std::lock_guard lock(mutex_);
        const auto found = bodies_.find(req.path);
        if (found == bodies_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(found->second, "application/octet-stream");
    });
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("test server could not bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before the server runs would have no effect, so construction waits for it.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

XPromoServer::~XPromoServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes a waiting handler first, because the join below lasts until running handlers return.
    released_.notify_all();
    server_->stop();
    thread_.join();
}

void XPromoServer::Serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
}

std::string XPromoServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int XPromoServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}
