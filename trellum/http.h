#pragma once
// One HTTP or HTTPS transfer over a libcurl easy handle.
//
// A caller makes a request, chains setters, calls perform() once, reads the
// result code, response code, status text and body, and drops the request.
// libcurl stays hidden behind this header: handles are plain pointers here.
//
// Fixed safety, on every request: HTTPS always verifies the peer and the host
// name (the "sslVerifyPeer" option is accepted and ignored), only http and
// https are spoken, redirects are followed at most 5 times and never from
// https to http, a connection attempt gives up after 30 s unless the caller
// sets a connect time-out, and a transfer ends when less than 1 byte/s
// arrives for 60 s. The debug trace and verbose output never show secrets:
// credentials and cookie header values and every query value are "***", and
// request and response bodies appear only as their size.
//
// Failures. A failed transfer is a result code, never an exception, and
// keeps whatever body arrived. HTTP error responses are result 0 with their
// response code. The only exceptions are those of the time-out options:
// perform() throws std::invalid_argument for a value that is not a number
// and std::out_of_range for one beyond 32 bits, before anything is sent.
// Nothing here logs.

#include "trellum/exceptions.h"
#include "trellum/parameter_table.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <unordered_map>

class HttpRequest : public Trellum::Base {
public:
    using Map = std::unordered_map<std::string, std::string>;
    // libcurl's transfer-information callback: user data, download total,
    // downloaded, upload total, uploaded. A non-zero return aborts the
    // transfer (result 42).
    using ProgressCallback = int (*)(void* userData, std::int64_t downloadTotal, std::int64_t downloaded,
                                     std::int64_t uploadTotal, std::int64_t uploaded);

    // A new request over a new easy handle (which may be null when libcurl
    // cannot make one: then every setter but storeResponse and perform do
    // nothing), or over the given handle, which the request then owns.
    HttpRequest();
    explicit HttpRequest(void* handle);
    // The same on the heap; the caller deletes it.
    static HttpRequest* create();
    static HttpRequest* create(void* handle);
    ~HttpRequest();

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // --- Setters: each returns the request. ---

    // Stores the URL; redirects are followed (within the fixed limits).
    HttpRequest& setUrl(const std::string& url);
    // Stores the URL without following redirects. No caller needs it.
    HttpRequest& setUrlNoRedirect(const std::string& url);
    // " post " -> "POST": trimmed and upper-cased; only "GET", "POST" and
    // "PUT" are taken, anything else changes nothing.
    HttpRequest& setMethod(const std::string& method);
    // Options, applied by perform(): "connectTimeout" (s), "connectTimeoutMs",
    // "timeout" (s), "timeoutMs", "sslVerifyPeer" (ignored), "caFile" (a PEM
    // file of the certificates a peer must chain to, in place of the
    // system's; empty: the system's). Keys are exact and case-sensitive;
    // others are ignored.
    HttpRequest& setOption(const std::string& key, const std::string& value);
    HttpRequest& setOptions(const Map& options);
    // Fields of a multipart form, sent by a POST.
    HttpRequest& setFormField(const std::string& key, const std::string& value);
    HttpRequest& setFormFields(const Map& fields);
    // Parameters: the URL-encoded body of a POST without form fields,
    // otherwise the query appended to the URL. They are sent in the order of
    // the parameter table (trellum/parameter_table.h); setting a key again
    // replaces its value in place.
    HttpRequest& setParameter(const std::string& key, const std::string& value);
    HttpRequest& setParameters(const Map& parameters);
    // kind is libcurl's CURLAUTH_* mask (2 = Digest).
    HttpRequest& setAuthentication(const std::string& user, const std::string& password, unsigned long kind);
    HttpRequest& setProgressCallback(ProgressCallback callback, void* userData = nullptr);
    // Uploads the stream (sized by seeking to its end and back). The stream
    // must outlive perform().
    HttpRequest& setUploadStream(std::istream& stream);
    // The body goes to the stream instead of being stored; the store flag is
    // switched off. A stream that reports a write failure ends the transfer
    // with result 23. The stream must outlive perform().
    HttpRequest& setWriteCallback(std::iostream& stream);
    HttpRequest& setWriteStream(std::ostream& stream);
    // perform() keeps the body for getResponse(). Works without a handle.
    HttpRequest& storeResponse();
    // The most body bytes one transfer may hand to the write stream or the
    // stored response. A write that would go past it is dropped and ends the
    // transfer with result 23; bodyLimitExceeded() then holds. Negative (the
    // default): no limit.
    HttpRequest& setBodyLimit(std::int64_t maxBytes);
    // libcurl's verbose mode, traced to standard error through the same
    // redacting trace as setDebug.
    HttpRequest& setVerbose(bool on);
    // The debug trace. When stream is given and on is true, it becomes the
    // trace stream of every request (debugStream).
    HttpRequest& setDebug(std::FILE* stream, bool on);

    // Runs the transfer: options, form, parameters, the transfer itself, then
    // result text, response code, status text and stored body. Throws only
    // for a bad time-out option (see above), before anything is applied.
    HttpRequest& perform();
    // Only the transfer and its result code. No caller needs it.
    HttpRequest& performOnly();

    // --- Results ---
    int getResultCode() const { return resultCode_; }
    // "OK", libcurl's text for the result code, or "Failed initialization".
    std::string getResultText() const { return resultText_; }
    long getResponseCode() const { return responseCode_; }
    std::string getResponse() const { return response_; }
    // The body bytes that arrived for the stream or the store in the last
    // transfer, the write that went past the limit included.
    std::int64_t getBodyBytes() const { return bodyBytes_; }
    bool bodyLimitExceeded() const { return bodyLimit_ >= 0 && bodyBytes_ > bodyLimit_; }
    // The status text of the response code; with reset, the stored text then
    // becomes "Value reset".
    std::string getStatusText(bool reset = false);
    std::string getUrl() const { return url_; }
    std::string getMethod() const { return method_; }
    Map getOptions() const { return options_; }
    // libcurl's detailed message of the last failure, "" when none.
    std::string getErrorBuffer() const;
    void* getHandle() const { return handle_; }
    // Releases the easy handle now; the request then has none.
    void closeHandle();

    // libcurl's global set-up and tear-down; each runs once per process.
    static void globalInit();
    static void globalCleanup();
    // The text of a response code (see trellum/http_status.h).
    static std::string statusText(std::int32_t code);

    // One-call forms. check: true only for result 0 and response 200.
    // get: the body, whatever the outcome. download: the body into target +
    // ".part", which replaces target only after a complete 200 response.
    static bool check(const std::string& url, const Map& options = {});
    static std::string get(const std::string& url, const Map& options = {});
    static bool download(const std::string& url, const std::string& target, const Map& options = {});
    static bool postCheck(const std::string& url, const Map& parameters, const Map& options = {});
    static std::string postGet(const std::string& url, const Map& parameters, const Map& options = {});
    static bool postDownload(const std::string& url, const std::string& target, const Map& parameters,
                             const Map& options = {});

    // Where the debug trace goes, for every request (standard error at
    // start). Atomic: any thread may set it while others trace.
    static std::atomic<std::FILE*> debugStream;

private:
    static bool downloadTo(const std::string& url, const std::string& target, const Map* parameters,
                           const Map& options);
    void applyFixedOptions();
    void applyTrace();
    // Runs before each request of a transfer, redirects included: once a
    // hop was https, a later plain http hop is refused (see perform).
    static int checkHop(void* request, char* primaryIp, char* localIp, int primaryPort, int localPort);
    // The body into bodyStream_, counted against the limit.
    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* request);
    // The transfer itself, with its per-transfer state fresh.
    void runTransfer();
    void refuseDowngradeResult();

    int resultCode_ = 2;
    void* handle_ = nullptr;
    bool debug_ = false;
    char errorBuffer_[256] = {};
    std::string resultText_ = "Failed initialization";
    Map options_;
    bool store_ = false;
    long responseCode_ = 0;
    std::string response_;
    std::string statusText_ = "Failed initialization";
    std::string url_;
    bool verbose_ = false;
    Map formFields_;
    std::string method_ = "GET";
    Trellum::ParameterTable parameters_;
    bool uploadStreamSet_ = false;
    bool secureHopSeen_ = false;
    bool downgradeRefused_ = false;
    std::ostream* bodyStream_ = nullptr;
    std::int64_t bodyLimit_ = -1;
    std::int64_t bodyBytes_ = 0;
};
