/*
 * Runs a small HTTP or HTTPS server on the loopback address for tests of web code. The constructor
 * makes a certificate if TLS is wanted, adds the routes, binds a free port and starts a listening
 * thread; the destructor undoes this in a fixed order. The routes offer normal answers as well as
 * awkward ones, such as redirects, a stalled reply, a body cut short and very large bodies.
 * Handlers run on server threads, so the stall flag they share with the test is guarded by a
 * mutex.
 */
#include "TestHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace Frosting::Test {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};

std::unique_ptr<X509, CertDeleter> SelfSignedCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, CertDeleter> cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extensions added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    // Valid from now for one hour, which is plenty for a certificate made anew for each server.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Subject and issuer are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert.get(), name);
    // Its own authority, valid for the loopback address, so a client told to trust it can.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        // This adds a copy at the end of the list, so the original still has to be freed.
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    X509_sign(cert.get(), key, EVP_sha256());
    return cert;
}

std::string PemOf(X509* cert) {
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(out.get(), cert);
    char* data = nullptr;
    // The data belongs to the memory BIO and has no ending zero, so it is copied by its size
    // before the BIO is freed on return.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// certificatePem is filled in for TLS alone and is left as it was for plain HTTP.
std::unique_ptr<httplib::Server> MakeServer(bool tls, std::string& certificatePem) {
    if (!tls)
        return std::make_unique<httplib::Server>();
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    auto cert = SelfSignedCertificate(key.get());
    certificatePem = PemOf(cert.get());
    // The server context takes its own references to both.
    return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

}  // namespace

// Holds each byte value twice, zeros included, so a client that treats a body as text ending at a
// zero would lose data.
std::string TestHttpServer::BinaryBody() {
    std::string body;
    for (int i = 0; i < 512; ++i)
        body.push_back(static_cast<char>(i % 256));
    return body;
}

// MakeServer writes to certificatePem_ while server_ is being initialised, so that member has to
// be declared before server_.
TestHttpServer::TestHttpServer(bool tls) : server_(MakeServer(tls, certificatePem_)), tls_(tls) {
    if (!server_->is_valid())
        throw std::runtime_error("test server could not be set up");
    AddRoutes();
    // One request per connection, so stopping never waits for an idle keep-alive.
    server_->set_keep_alive_max_count(1);
    // The system picks the port. Binding here, before the thread starts, means that Url() has the
    // real port once the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("test server could not bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for the listening loop, so that neither a test nor the destructor meets a server that
    // is still starting.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    // Stalled handlers are let go first, or shutdown could wait up to 20 seconds for one. The join
    // must come last, after stop() has ended the loop, and before the members that the thread uses
    // are destroyed.
    ReleaseStalledHandlers();
    server_->stop();
    thread_.join();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::ReleaseStalledHandlers() {
    std::lock_guard lock(mutex_);
    // The flag is set under the mutex so a handler about to wait cannot miss it. It stays set, so
    // later requests for the stalled route are answered at once.
    releaseStalled_ = true;
    released_.notify_all();
}

void TestHttpServer::AddRoutes() {
    using httplib::Request;
    using httplib::Response;
    // Runs before a route is chosen, so requests for unknown paths count too. Unhandled lets
    // normal routing carry on.
    server_->set_pre_routing_handler([this](const Request&, Response&) {
        ++hits_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Get("/hello", [](const Request&, Response& res) {
        res.set_content("hello frosting", "text/plain");
    });
    server_->Get("/bytes", [](const Request&, Response& res) {
        res.set_content(BinaryBody(), "application/octet-stream");
    });
    server_->Get("/missing", [](const Request&, Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    server_->Get("/redirect", [](const Request&, Response& res) { res.set_redirect("/hello"); });
    // The caller chooses the target, so a test can send a client to another server or scheme.
    server_->Get("/redirect-to", [](const Request& req, Response& res) {
        res.set_redirect(req.get_param_value("to"));
    });
    server_->Get("/never", [this](const Request&, Response& res) {
        // Bounded, so a broken client cannot hang the test run.
        std::unique_lock lock(mutex_);
        // The condition covers both a wake-up without cause and a release that came before the
        // wait.
        released_.wait_for(lock, std::chrono::seconds(20), [this] { return releaseStalled_; });
        res.set_content("too late", "text/plain");
    });
    server_->Get("/truncated", [](const Request&, Response& res) {
        // The header promises TRUNCATED_CLAIMED_BYTES. The first call, at offset 0, sends
        // TRUNCATED_SENT_BYTES, and the second refuses to go on.
        res.set_content_provider(TRUNCATED_CLAIMED_BYTES, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0)
                                         return false;  // drops the connection mid-body
                                     const std::string part(TRUNCATED_SENT_BYTES, 'x');
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });
    server_->Get("/big", [](const Request&, Response& res) {
        res.set_content(std::string(BIG_BODY_BYTES, 'b'), "application/octet-stream");
    });
    // A chunked reply does not state its length, so a client learns that the body is too large
    // just by counting as it reads.
    server_->Get("/big-chunked", [](const Request&, Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [](size_t offset, httplib::DataSink& sink) {
                                             // Whole chunks are sent until the limit is reached,
                                             // so the total is rounded up to a multiple of 8192: a
                                             // limit of 10000 would send 16384 bytes.
                                             if (offset >= BIG_BODY_BYTES) {
                                                 sink.done();
                                                 return true;
                                             }
                                             const std::string chunk(8192, 'c');
                                             sink.write(chunk.data(), chunk.size());
                                             return true;
                                         });
    });
}

}  // namespace Frosting::Test
