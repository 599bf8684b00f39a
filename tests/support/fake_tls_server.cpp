/*
 * Runs an HTTPS server on one background thread. The constructor builds a key and a self-signed
 * certificate, loads both into a TLS context, opens the port and then starts acceptLoop, which
 * hands each connection to serve. serve does the handshake, reads one request, records it, asks
 * the handler for a reply and writes that out. The request list and the connection count are
 * shared with the test's threads under mutex_, while the atomic stopping_ tells the loops to end.
 */
#include "support/fake_tls_server.h"

#include "support/fake_server_parts.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <pthread.h>
#include <signal.h>
#include <chrono>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// Tested before each further read, so a head can pass this by up to one chunk of 4096 bytes before
// it is refused.
constexpr std::size_t tlsMaxHeadBytes = 64 * 1024;
constexpr time_t ioTimeoutSeconds = 3;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// Subject and issuer are the same certificate here, as it signs itself. X509_add_ext stores a
// copy, so the extension is freed whether or not adding worked.
void addExtension(X509* certificate, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr)
        throw std::runtime_error("fake TLS server: bad extension " + value);
    const int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    if (added != 1)
        throw std::runtime_error("fake TLS server: cannot add extension " + value);
}

} // namespace

struct FakeTlsServer::Tls {
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::unique_ptr<X509, CertificateFree> certificate;
    std::unique_ptr<SSL_CTX, ContextFree> context;
};

FakeTlsServer::FakeTlsServer(FakeHttpServer::Handler handler, const std::string& subjectAltName)
    : handler_(std::move(handler)), tls_(std::make_unique<Tls>())
{
    // A self-signed certificate, valid from an hour ago for a day.
    tls_->key.reset(EVP_EC_gen("P-256"));
    tls_->certificate.reset(X509_new());
    X509* certificate = tls_->certificate.get();
    if (!tls_->key || certificate == nullptr)
        throw std::runtime_error("fake TLS server: cannot make a key");
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, tls_->key.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Corvessa test server"), -1, -1, 0);
    // Issuer equal to subject is what marks the certificate as self-signed, so the name has to be
    // complete before it is copied.
    X509_set_issuer_name(certificate, name);
    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    // "hash" is computed from the certificate's public key, so X509_set_pubkey must have run
    // before this.
    addExtension(certificate, NID_subject_key_identifier, "hash");
    addExtension(certificate, NID_subject_alt_name, subjectAltName);
    // The signature covers the fields and extensions set above; a change made after this line
    // would invalidate it.
    if (X509_sign(certificate, tls_->key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("fake TLS server: cannot sign");

    std::unique_ptr<BIO, BioFree> pem(BIO_new(BIO_s_mem()));
    if (!pem || PEM_write_bio_X509(pem.get(), certificate) != 1)
        throw std::runtime_error("fake TLS server: cannot write the certificate");
    char* data = nullptr;
    const long length = BIO_get_mem_data(pem.get(), &data);
    // data points into memory that the BIO owns, so the text is copied before pem goes out of
    // scope.
    certificatePem_.assign(data, static_cast<std::size_t>(length));

    tls_->context.reset(SSL_CTX_new(TLS_server_method()));
    if (!tls_->context || SSL_CTX_use_certificate(tls_->context.get(), certificate) != 1 ||
        SSL_CTX_use_PrivateKey(tls_->context.get(), tls_->key.get()) != 1)
        throw std::runtime_error("fake TLS server: cannot set up TLS");

    // port_ goes in as 0 and comes back as the port chosen. The thread starts last because
    // acceptLoop uses the context and the listening socket at once.
    listenFd_ = parts::listenOnLoopback(port_, "fake TLS server");
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

FakeTlsServer::~FakeTlsServer()
{
    stop();
}

std::string FakeTlsServer::url(std::string_view path) const
{
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> FakeTlsServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t FakeTlsServer::connectionCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

void FakeTlsServer::stop()
{
    // The flag goes up before the join, or the loop would not end. The socket is closed after the
    // join, so that the thread never polls a closed descriptor. A later call finds nothing to join
    // and -1 in listenFd_, and does nothing.
    stopping_ = true;
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

// Connections are served one after the other; each is bounded by the
// socket time-outs.
void FakeTlsServer::acceptLoop()
{
    // OpenSSL writes to the socket with write(): a client that has gone away
    // must not raise SIGPIPE. Blocked here, it stays with this thread only.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    while (!stopping_) {
        const int fd = parts::acceptWithinSlice(listenFd_);
        // Mostly an empty slice; going round again is what gets stopping_ looked at.
        if (fd < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++connections_;
        }
        try {
            serve(fd);
        } catch (...) {
            // A malformed request or a failing handler ends the connection.
        }
        ::close(fd);
    }
}

namespace {
constexpr std::size_t tlsMaxBodyBytes = 1u << 20;
} // namespace

void FakeTlsServer::serve(int fd)
{
    // The limit holds for each single receive or send, not for the whole exchange; when it runs
    // out, the SSL call fails and serve returns.
    const timeval timeout{ioTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    // SSL_set_fd leaves the descriptor's ownership alone: ssl is freed when serve returns, and
    // acceptLoop closes fd after that.
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(tls_->context.get()));
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1)
        return; // the client refused the certificate, or went away

    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || head.size() > tlsMaxHeadBytes)
            return;
        char chunk[4096];
        const int n = SSL_read(ssl.get(), chunk, sizeof chunk);
        if (n <= 0)
            return;
        head.append(chunk, static_cast<std::size_t>(n));
    }
    // For "GET / HTTP/1.1" and an empty line, the search gives 14 and headEnd is 18. parseHead
    // gets the first 16 characters, so the last line keeps its CRLF but the empty line is left
    // out.
    const std::size_t headEnd = head.find("\r\n\r\n") + 4;
    ReceivedRequest request;
    if (!parts::parseHead(head.substr(0, headEnd - 2), request))
        return;
    if (request.hasHeader("Content-Length")) {
        // A body announced by its length is read whole (no chunked bodies).
        std::size_t length = 0;
        try {
            length = std::stoul(request.header("Content-Length"));
        } catch (const std::exception&) {
            // stoul throws both for text that is no number and for one out of range; either way
            // the connection ends without an answer.
            return;
        }
        if (length > tlsMaxBodyBytes)
            return;
        // A client that sent this header may hold its body back until the interim answer comes, so
        // it goes out before the body is read.
        if (request.header("Expect") == "100-continue") {
            const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            if (SSL_write(ssl.get(), goOn.data(), static_cast<int>(goOn.size())) <= 0)
                return;
        }
        // A read of the head may have taken in the start of the body too; those bytes count
        // towards length.
        std::string body = head.substr(headEnd);
        while (body.size() < length) {
            if (stopping_)
                return;
            char chunk[4096];
            const int n = SSL_read(ssl.get(), chunk, sizeof chunk);
            if (n <= 0)
                return;
            body.append(chunk, static_cast<std::size_t>(n));
        }
        // Bytes beyond the announced length are dropped.
        request.body = body.substr(0, length);
    }
    {
        // Recorded before the handler runs, so a request whose handler throws or stays silent
        // still shows in requests(). The lock is released before the handler is called, which may
        // therefore call requests() itself.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }

    const ScriptedReply reply = handler_(request);
    if (reply.silence.count() > 0) {
        // Nothing is answered; the connection closes after the silence.
        const auto end = std::chrono::steady_clock::now() + reply.silence;
        while (!stopping_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                         (reply.reason.empty() ? std::string("Status") : reply.reason) + "\r\n";
    for (const auto& [key, value] : reply.headers)
        answer += key + ": " + value + "\r\n";
    answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += reply.body;
    // sent moves on by what each call took, so an answer written in several parts continues where
    // it left off.
    for (std::size_t sent = 0; sent < answer.size();) {
        const int n = SSL_write(ssl.get(), answer.data() + sent, static_cast<int>(answer.size() - sent));
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
    // Sends the TLS closing alert, which has to go before closeGently shuts the socket's writing
    // side.
    SSL_shutdown(ssl.get());

    parts::closeGently(fd, [this] { return stopping_.load(); });
}

} // namespace testsupport
