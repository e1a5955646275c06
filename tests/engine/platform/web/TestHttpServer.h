#pragma once
// A cpp-httplib server on 127.0.0.1 with an ephemeral port, run on its own thread for one
// test. Routes cover the answers a game client meets: text, bytes, error status, a server
// that never answers, a body cut short, bodies larger than the client accepts and redirects
// ("/redirect-to?to=URL").

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Frosting::Test {

class TestHttpServer {
public:
    /// `tls` serves https with a freshly made self-signed certificate.
    explicit TestHttpServer(bool tls = false);
    ~TestHttpServer();

    std::string Url(const std::string& path) const;
    int Port() const { return port_; }
    int HitCount() const { return hits_.load(); }
    /// The certificate a tls server presents, as PEM; empty without tls.
    const std::string& CertificatePem() const { return certificatePem_; }

    static constexpr std::size_t BIG_BODY_BYTES = 256 * 1024;
    static constexpr std::size_t TRUNCATED_CLAIMED_BYTES = 4000;
    static constexpr std::size_t TRUNCATED_SENT_BYTES = 1000;
    static std::string BinaryBody();

private:
    void AddRoutes();
    void ReleaseStalledHandlers();

    std::string certificatePem_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool releaseStalled_ = false;
};

}  // namespace Frosting::Test
