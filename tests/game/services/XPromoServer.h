#pragma once
// A cpp-httplib server on 127.0.0.1 (ephemeral port) for the cross-promotion downloads: bodies
// set per path, a path that never answers, a body cut short, and a count of hits per path.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class XPromoServer {
public:
    XPromoServer();
    ~XPromoServer();

    void Serve(const std::string& path, std::string body);
    std::string Url(const std::string& path) const;
    int Hits(const std::string& path) const;

    /// Never answers (until the server stops).
    static constexpr const char* NEVER = "/never";
    /// Claims 4000 bytes, sends 1000 and drops the connection.
    static constexpr const char* TRUNCATED = "/truncated";

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
};
