#include "support/fake_tls_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t maxHeadBytes = 64 * 1024;
constexpr int pollSliceMs = 50;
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

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// The request line and headers of a head that ends with an empty line.
bool parseHead(const std::string& head, ReceivedRequest& request)
{
    const std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos)
        return false;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    for (std::size_t start = lineEnd + 2; start < head.size();) {
        const std::size_t end = head.find("\r\n", start);
        const std::string header = head.substr(start, end - start);
        start = end == std::string::npos ? head.size() : end + 2;
        const std::size_t colon = header.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(trimmed(header.substr(0, colon)), trimmed(header.substr(colon + 1)));
    }
    return true;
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
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, tls_->key.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Corvessa test server"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, NID_subject_key_identifier, "hash");
    addExtension(certificate, NID_subject_alt_name, subjectAltName);
    if (X509_sign(certificate, tls_->key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("fake TLS server: cannot sign");

    std::unique_ptr<BIO, BioFree> pem(BIO_new(BIO_s_mem()));
    if (!pem || PEM_write_bio_X509(pem.get(), certificate) != 1)
        throw std::runtime_error("fake TLS server: cannot write the certificate");
    char* data = nullptr;
    const long length = BIO_get_mem_data(pem.get(), &data);
    certificatePem_.assign(data, static_cast<std::size_t>(length));

    tls_->context.reset(SSL_CTX_new(TLS_server_method()));
    if (!tls_->context || SSL_CTX_use_certificate(tls_->context.get(), certificate) != 1 ||
        SSL_CTX_use_PrivateKey(tls_->context.get(), tls_->key.get()) != 1)
        throw std::runtime_error("fake TLS server: cannot set up TLS");

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("fake TLS server: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t addressLength = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("fake TLS server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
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
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, pollSliceMs) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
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

void FakeTlsServer::serve(int fd)
{
    const timeval timeout{ioTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    std::unique_ptr<SSL, SslFree> ssl(SSL_new(tls_->context.get()));
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1)
        return; // the client refused the certificate, or went away

    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_ || head.size() > maxHeadBytes)
            return;
        char chunk[4096];
        const int n = SSL_read(ssl.get(), chunk, sizeof chunk);
        if (n <= 0)
            return;
        head.append(chunk, static_cast<std::size_t>(n));
    }
    ReceivedRequest request;
    if (!parseHead(head.substr(0, head.find("\r\n\r\n") + 2), request))
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }

    const ScriptedReply reply = handler_(request);
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                         (reply.reason.empty() ? std::string("Status") : reply.reason) + "\r\n";
    for (const auto& [key, value] : reply.headers)
        answer += key + ": " + value + "\r\n";
    answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += reply.body;
    for (std::size_t sent = 0; sent < answer.size();) {
        const int n = SSL_write(ssl.get(), answer.data() + sent, static_cast<int>(answer.size() - sent));
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
    SSL_shutdown(ssl.get());

    // Let the client close first (briefly), so that no reset cuts off the
    // answer.
    ::shutdown(fd, SHUT_WR);
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (!stopping_ && Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, pollSliceMs) > 0) {
            char chunk[4096];
            if (::recv(fd, chunk, sizeof chunk, 0) <= 0)
                break;
        }
    }
}

} // namespace testsupport
