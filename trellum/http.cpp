#include "trellum/http.h"

#include "platform/files.h"
#include "platform/write_all.h"
#include "trellum/conversion.h"
#include "trellum/http_status.h"
#include "trellum/http_trace.h"
#include "trellum/text.h"

#include <curl/curl.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <vector>
#include <unistd.h>

static_assert(CURL_ERROR_SIZE == 256, "the error buffer holds CURL_ERROR_SIZE characters");
static_assert(std::is_same_v<curl_off_t, std::int64_t>, "progress counts are 64-bit");
static_assert(std::is_same_v<HttpRequest::ProgressCallback, curl_xferinfo_callback>,
              "the progress callback has libcurl's form");

std::atomic<std::FILE*> HttpRequest::debugStream{stderr};

namespace {

std::atomic<bool> globalInitDone{false};
std::atomic<bool> globalCleanupDone{false};

constexpr const char* debugBegin = "\r\n---BEGIN-DEBUG----------------------------------------------LIBCURL---\r\n";
constexpr const char* verboseBegin = "\r\n---BEGIN-VERBOSE--------------------------------------------LIBCURL---\r\n";
constexpr const char* debugEnd = "---END---DEBUG----------------------------------------------LIBCURL---\r\n\r\n";
constexpr const char* verboseEnd = "---END---VERBOSE--------------------------------------------LIBCURL---\r\n\r\n";

// Redirects followed at most; the connect time-out and the stall limit used
// when the caller gives none.
constexpr long maxRedirects = 5;
constexpr long defaultConnectTimeoutSeconds = 30;
constexpr long lowSpeedBytesPerSecond = 1;
constexpr long lowSpeedSeconds = 60;
// The largest certificate file read (the "caFile" option): a system's whole
// bundle of authorities is some 200 KB.
constexpr std::size_t maxCertificateFileBytes = std::size_t{4} << 20;

CURL* easy(void* handle)
{
    return static_cast<CURL*>(handle);
}

std::size_t discardBody(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

std::size_t nothingToUpload(char*, std::size_t, std::size_t, void*)
{
    return 0;
}

// The upload from a caller's stream (std::istream*): the bytes actually read;
// 0 ends the upload.
std::size_t readFromStream(char* buffer, std::size_t size, std::size_t count, void* userData)
{
    auto* in = static_cast<std::istream*>(userData);
    in->read(buffer, static_cast<std::streamsize>(size * count));
    return static_cast<std::size_t>(in->gcount());
}

CURLcode leaveTlsContext(CURL*, void*, void*)
{
    return CURLE_OK;
}

// The trace of every request. userData is the request's debug flag: the
// trace goes to HttpRequest::debugStream when it is set, else (verbose mode)
// to standard error. Headers are dumped with their secrets hidden, bodies as
// their size only.
int trace(CURL*, curl_infotype type, char* data, std::size_t size, void* userData)
{
    const bool debug = userData != nullptr && *static_cast<const bool*>(userData);
    std::FILE* out = debug ? HttpRequest::debugStream.load() : stderr;
    if (out == nullptr)
        return 0;
    const std::string_view block(data, size);
    switch (type) {
    case CURLINFO_TEXT: {
        const std::string text = "== Info: " + Trellum::redactUrlQueries(block);
        std::fwrite(text.data(), 1, text.size(), out);
        break;
    }
    case CURLINFO_HEADER_IN:
    case CURLINFO_HEADER_OUT: {
        const std::string shown = Trellum::redactHttpHeaders(block);
        Trellum::writeHttpTraceBlock(out, type == CURLINFO_HEADER_IN ? "<= Recv header" : "=> Send header",
                                     reinterpret_cast<const unsigned char*>(shown.data()), shown.size());
        break;
    }
    case CURLINFO_DATA_IN:
        Trellum::writeHttpTraceBlock(out, "<= Recv data", nullptr, size);
        break;
    case CURLINFO_DATA_OUT:
        Trellum::writeHttpTraceBlock(out, "=> Send data", nullptr, size);
        break;
    case CURLINFO_SSL_DATA_IN:
        Trellum::writeHttpTraceBlock(out, "<= Recv SSL data", reinterpret_cast<const unsigned char*>(data), size);
        break;
    case CURLINFO_SSL_DATA_OUT:
        Trellum::writeHttpTraceBlock(out, "=> Send SSL data", reinterpret_cast<const unsigned char*>(data), size);
        break;
    default:
        break;
    }
    return 0;
}

// A whole-second or millisecond count read as std::stol reads it, within
// the 32 bits the option always had.
long readStol(const std::string& value)
{
    const long number = std::stol(value);
    if (number < INT32_MIN || number > INT32_MAX)
        throw std::out_of_range("stol");
    return number;
}

bool isHttpsUrl(const std::string& url)
{
    const std::string scheme = "https://";
    return Trellum::startsWith(Trellum::toLower(url.substr(0, scheme.size())), scheme);
}

std::string escaped(CURL* handle, const std::string& text)
{
    char* piece = curl_easy_escape(handle, text.data(), static_cast<int>(text.size()));
    if (piece == nullptr)
        return {};
    std::string result(piece);
    curl_free(piece);
    return result;
}

struct MimeFree {
    void operator()(curl_mime* form) const { curl_mime_free(form); }
};

} // namespace

// --- Construction ---------------------------------------------------------------

HttpRequest::HttpRequest() : HttpRequest(curl_easy_init()) {}

HttpRequest::HttpRequest(void* handle) : handle_(handle)
{
    if (handle_ == nullptr)
        return;
    CURL* h = easy(handle_);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, leaveTlsContext);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discardBody);
    applyFixedOptions();
    applyTrace();
}

HttpRequest* HttpRequest::create()
{
    return new HttpRequest();
}

HttpRequest* HttpRequest::create(void* handle)
{
    return new HttpRequest(handle);
}

HttpRequest::~HttpRequest()
{
    closeHandle();
}

// The safety settings that no option can change. Applied at construction,
// on every URL change and again before each transfer, so that a handle
// reset by its owner cannot lose them.
void HttpRequest::applyFixedOptions()
{
    CURL* h = easy(handle_);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, isHttpsUrl(url_) ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, maxRedirects);
    // The protocols a redirect may use are chosen once, from the first URL;
    // a chain that reached https through a plain first hop is checked hop by
    // hop.
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, checkHop);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
}

// libcurl's own verbose printer writes headers as they are, so the
// redacting trace is always the debug function.
void HttpRequest::applyTrace()
{
    CURL* h = easy(handle_);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &debug_);
}

// --- Setters ----------------------------------------------------------------------

HttpRequest& HttpRequest::setUrl(const std::string& url)
{
    if (handle_ == nullptr)
        return *this;
    url_ = url;
    curl_easy_setopt(easy(handle_), CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy(handle_), CURLOPT_FOLLOWLOCATION, 1L);
    applyFixedOptions();
    return *this;
}

HttpRequest& HttpRequest::setUrlNoRedirect(const std::string& url)
{
    if (handle_ == nullptr)
        return *this;
    url_ = url;
    curl_easy_setopt(easy(handle_), CURLOPT_URL, url_.c_str());
    applyFixedOptions();
    return *this;
}

HttpRequest& HttpRequest::setMethod(const std::string& method)
{
    if (handle_ == nullptr)
        return *this;
    CURL* h = easy(handle_);
    const std::string name = Trellum::toUpper(Trellum::trim(method));
    // The switch that is turned off goes first: turning either off makes
    // libcurl fall back to GET.
    if (name == "GET") {
        curl_easy_setopt(h, CURLOPT_POST, 0L);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
    } else if (name == "POST") {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
    } else if (name == "PUT") {
        curl_easy_setopt(h, CURLOPT_POST, 0L);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    } else {
        return *this;
    }
    method_ = name;
    return *this;
}

HttpRequest& HttpRequest::setOption(const std::string& key, const std::string& value)
{
    if (handle_ != nullptr)
        options_[key] = value;
    return *this;
}

HttpRequest& HttpRequest::setOptions(const Map& options)
{
    for (const auto& [key, value] : options)
        setOption(key, value);
    return *this;
}

HttpRequest& HttpRequest::setFormField(const std::string& key, const std::string& value)
{
    if (handle_ != nullptr)
        formFields_[key] = value;
    return *this;
}

HttpRequest& HttpRequest::setFormFields(const Map& fields)
{
    for (const auto& [key, value] : fields)
        setFormField(key, value);
    return *this;
}

HttpRequest& HttpRequest::setParameter(const std::string& key, const std::string& value)
{
    if (handle_ != nullptr)
        parameters_.set(key, value);
    return *this;
}

HttpRequest& HttpRequest::setParameters(const Map& parameters)
{
    for (const auto& [key, value] : parameters)
        setParameter(key, value);
    return *this;
}

HttpRequest& HttpRequest::setAuthentication(const std::string& user, const std::string& password, unsigned long kind)
{
    if (handle_ == nullptr)
        return *this;
    curl_easy_setopt(easy(handle_), CURLOPT_HTTPAUTH, kind);
    const std::string credentials = user + ":" + password;
    curl_easy_setopt(easy(handle_), CURLOPT_USERPWD, credentials.c_str());
    return *this;
}

HttpRequest& HttpRequest::setProgressCallback(ProgressCallback callback, void* userData)
{
    if (handle_ == nullptr)
        return *this;
    curl_easy_setopt(easy(handle_), CURLOPT_XFERINFOFUNCTION, callback);
    curl_easy_setopt(easy(handle_), CURLOPT_XFERINFODATA, userData);
    curl_easy_setopt(easy(handle_), CURLOPT_NOPROGRESS, 0L);
    return *this;
}

HttpRequest& HttpRequest::setUploadStream(std::istream& stream)
{
    if (handle_ == nullptr)
        return *this;
    CURL* h = easy(handle_);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readFromStream);
    curl_easy_setopt(h, CURLOPT_READDATA, &stream);
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    stream.seekg(0, std::ios::beg);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size >= 0 ? size : -1));
    uploadStreamSet_ = true;
    return *this;
}

HttpRequest& HttpRequest::setWriteCallback(std::iostream& stream)
{
    return setWriteStream(stream);
}

HttpRequest& HttpRequest::setWriteStream(std::ostream& stream)
{
    if (handle_ == nullptr)
        return *this;
    store_ = false;
    bodyStream_ = &stream;
    curl_easy_setopt(easy(handle_), CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy(handle_), CURLOPT_WRITEDATA, this);
    return *this;
}

HttpRequest& HttpRequest::storeResponse()
{
    store_ = true;
    return *this;
}

HttpRequest& HttpRequest::setBodyLimit(std::int64_t maxBytes)
{
    bodyLimit_ = maxBytes;
    return *this;
}

HttpRequest& HttpRequest::setVerbose(bool on)
{
    if (handle_ == nullptr)
        return *this;
    verbose_ = on;
    curl_easy_setopt(easy(handle_), CURLOPT_VERBOSE, on ? 1L : 0L);
    return *this;
}

HttpRequest& HttpRequest::setDebug(std::FILE* stream, bool on)
{
    if (handle_ == nullptr)
        return *this;
    if (stream != nullptr && on)
        debugStream = stream;
    debug_ = on;
    CURL* h = easy(handle_);
    curl_easy_setopt(h, CURLOPT_STDERR, on ? debugStream.load() : stderr);
    curl_easy_setopt(h, CURLOPT_VERBOSE, on ? 1L : 0L);
    return *this;
}

// --- The transfer -------------------------------------------------------------------

HttpRequest& HttpRequest::perform()
{
    if (handle_ == nullptr)
        return *this;
    CURL* h = easy(handle_);

    // 1. Options. Every value is read before any is applied, so a bad one
    // throws with nothing changed and nothing sent.
    struct Setting {
        CURLoption option;
        long value;
    };
    std::vector<Setting> settings;
    bool connectTimeoutGiven = false;
    std::string caFile;
    for (const auto& [key, value] : options_) {
        if (key == "connectTimeout") {
            settings.push_back({CURLOPT_CONNECTTIMEOUT, readStol(value)});
            connectTimeoutGiven = true;
        } else if (key == "connectTimeoutMs") {
            settings.push_back({CURLOPT_CONNECTTIMEOUT_MS, readStol(value)});
            connectTimeoutGiven = true;
        } else if (key == "timeout") {
            settings.push_back({CURLOPT_TIMEOUT, Trellum::convert<long>(value)});
        } else if (key == "timeoutMs") {
            settings.push_back({CURLOPT_TIMEOUT_MS, Trellum::convert<long>(value)});
        } else if (key == "caFile") {
            caFile = value;
        }
        // "sslVerifyPeer" is accepted, but verification is never turned off;
        // other keys are ignored.
    }
    applyFixedOptions();
    applyTrace();
    if (!connectTimeoutGiven)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, defaultConnectTimeoutSeconds);
    for (const Setting& setting : settings)
        curl_easy_setopt(h, setting.option, setting.value);
    // The peer's certificate must then chain to one of this file's; a file
    // that cannot be read fails the transfer. The file is read through the
    // one reader and its bytes handed over: given the name, the TLS library
    // opened it blocking (a FIFO there held the transfer for ever) and read
    // a link to an endless device on without end. Bytes that hold no
    // certificate fail the transfer as a missing file did.
    std::string certificates;
    if (!caFile.empty()) {
        if (platform::readDataFile(caFile, certificates, maxCertificateFileBytes) != platform::DataFileStatus::Read)
            certificates.clear();
        curl_blob blob{certificates.data(), certificates.size(), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    }

    // 2. The multipart form of a POST, one part per field.
    std::unique_ptr<curl_mime, MimeFree> form;
    if (method_ == "POST" && !formFields_.empty()) {
        form.reset(curl_mime_init(h));
        for (const auto& [key, value] : formFields_) {
            curl_mimepart* part = curl_mime_addpart(form.get());
            curl_mime_name(part, key.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, form.get());
    }

    // 3. Parameters: the body of a plain POST, otherwise the query.
    if (!parameters_.empty()) {
        std::string text;
        for (const auto& [key, value] : parameters_) {
            text += '&';
            text += escaped(h, key);
            text += '=';
            text += escaped(h, value);
        }
        text.erase(0, 1);
        if (method_ == "POST" && formFields_.empty()) {
            curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, text.c_str());
        } else {
            if (url_.empty() || url_.back() != '?')
                url_ += '?';
            url_ += text;
            curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
        }
    } else if (method_ == "POST" && formFields_.empty() && !uploadStreamSet_) {
        // A POST with nothing to send has an empty body; left alone, libcurl
        // would read the body from the program's standard input.
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, "");
    }
    if (method_ == "PUT" && !uploadStreamSet_) {
        // The same for a PUT without an upload stream.
        curl_easy_setopt(h, CURLOPT_READFUNCTION, nothingToUpload);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(0));
    }

    // 4. Banners.
    if (std::FILE* stream = debugStream.load(); debug_ && stream != nullptr)
        std::fputs(debugBegin, stream);
    if (verbose_)
        std::fputs(verboseBegin, stderr);

    // 5. A fresh stream for a stored body.
    std::stringstream body;
    if (store_) {
        bodyStream_ = &body;
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    }

    // 6.-8. The transfer and its outcome.
    runTransfer();
    resultText_ = resultCode_ == CURLE_OK ? "OK" : curl_easy_strerror(static_cast<CURLcode>(resultCode_));
    long responseCode = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &responseCode);
    responseCode_ = responseCode;
    statusText_ = statusText(static_cast<std::int32_t>(responseCode));

    // 9. The stored body; the handle no longer points at the local stream.
    if (store_) {
        response_ = body.str();
        body.str({});
        bodyStream_ = nullptr;
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discardBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    }

    // 10. Closing banners; 11. the form is freed when this returns.
    if (std::FILE* stream = debugStream.load(); debug_ && stream != nullptr)
        std::fputs(debugEnd, stream);
    if (verbose_)
        std::fputs(verboseEnd, stderr);
    return *this;
}

HttpRequest& HttpRequest::performOnly()
{
    if (handle_ != nullptr)
        runTransfer();
    return *this;
}

void HttpRequest::runTransfer()
{
    secureHopSeen_ = false;
    downgradeRefused_ = false;
    bodyBytes_ = 0;
    resultCode_ = curl_easy_perform(easy(handle_));
    refuseDowngradeResult();
}

// A stream that fails, or a write past the limit, makes libcurl end the
// transfer with a write error. Answering that every block was taken, a
// download whose file could not be written (a full disk) ran to its end with
// result 0 and was reported as a success, and the cut-short file was put in
// place of the target.
std::size_t HttpRequest::writeBody(char* data, std::size_t size, std::size_t count, void* request)
{
    auto* self = static_cast<HttpRequest*>(request);
    const std::size_t bytes = size * count;
    self->bodyBytes_ += static_cast<std::int64_t>(bytes);
    if (self->bodyLimitExceeded() || self->bodyStream_ == nullptr)
        return 0;
    self->bodyStream_->write(data, static_cast<std::streamsize>(bytes));
    return self->bodyStream_->good() ? bytes : 0;
}

int HttpRequest::checkHop(void* request, char*, char*, int, int)
{
    auto* self = static_cast<HttpRequest*>(request);
    char* url = nullptr;
    curl_easy_getinfo(easy(self->handle_), CURLINFO_EFFECTIVE_URL, &url);
    if (url != nullptr && isHttpsUrl(url)) {
        self->secureHopSeen_ = true;
        return CURL_PREREQFUNC_OK;
    }
    if (!self->secureHopSeen_)
        return CURL_PREREQFUNC_OK;
    self->downgradeRefused_ = true;
    return CURL_PREREQFUNC_ABORT;
}

// A hop from https back to http ends the transfer before its request is
// sent, with the result libcurl gives a redirect to a protocol it may not use.
void HttpRequest::refuseDowngradeResult()
{
    if (!downgradeRefused_)
        return;
    resultCode_ = CURLE_UNSUPPORTED_PROTOCOL;
    resultText_ = curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL);
    std::snprintf(errorBuffer_, sizeof errorBuffer_, "%s", "Redirect from https to http refused");
}

// --- Results ------------------------------------------------------------------------

std::string HttpRequest::getStatusText(bool reset)
{
    std::string text = statusText_;
    if (reset)
        statusText_ = "Value reset";
    return text;
}

std::string HttpRequest::getErrorBuffer() const
{
    return errorBuffer_[0] == '\0' ? std::string() : std::string(errorBuffer_);
}

void HttpRequest::closeHandle()
{
    if (handle_ != nullptr) {
        curl_easy_cleanup(easy(handle_));
        handle_ = nullptr;
    }
}

// --- Process-wide -------------------------------------------------------------------

void HttpRequest::globalInit()
{
    if (globalInitDone.exchange(true))
        return;
    curl_global_init(CURL_GLOBAL_ALL);
}

void HttpRequest::globalCleanup()
{
    if (globalCleanupDone.exchange(true))
        return;
    curl_global_cleanup();
}

std::string HttpRequest::statusText(std::int32_t code)
{
    return HttpStatusTexts::text(code);
}

// --- One-call forms -------------------------------------------------------------------

bool HttpRequest::check(const std::string& url, const Map& options)
{
    HttpRequest request;
    request.setUrl(url).setOptions(options).perform();
    return request.resultCode_ == CURLE_OK && request.responseCode_ == 200;
}

std::string HttpRequest::get(const std::string& url, const Map& options)
{
    std::stringstream body;
    HttpRequest request;
    request.setUrl(url).setOptions(options).setWriteCallback(body).perform();
    return body.str();
}

bool HttpRequest::postCheck(const std::string& url, const Map& parameters, const Map& options)
{
    HttpRequest request;
    request.setUrl(url).setMethod("POST").setParameters(parameters).setOptions(options).perform();
    return request.resultCode_ == CURLE_OK && request.responseCode_ == 200;
}

std::string HttpRequest::postGet(const std::string& url, const Map& parameters, const Map& options)
{
    std::stringstream body;
    HttpRequest request;
    request.setUrl(url).setMethod("POST").setParameters(parameters).setOptions(options).setWriteCallback(body);
    request.perform();
    return body.str();
}

bool HttpRequest::download(const std::string& url, const std::string& target, const Map& options)
{
    return downloadTo(url, target, nullptr, options);
}

bool HttpRequest::postDownload(const std::string& url, const std::string& target, const Map& parameters,
                               const Map& options)
{
    return downloadTo(url, target, &parameters, options);
}

// The body goes to target + ".part", which replaces the target in one rename
// only after a complete 200 response that was written, closed and synced in
// full. A failed or incomplete transfer removes the ".part"; a complete one
// that cannot take the target's place (a folder stands there) stays beside
// it. The old target is left as it was either way.
bool HttpRequest::downloadTo(const std::string& url, const std::string& target, const Map* parameters,
                             const Map& options)
{
    const std::string part = target + ".part";
    // Never through a link nor waiting on a FIFO at the ".part" name; the
    // body, the sync and the close go through the one descriptor opened.
    const int fd = platform::openWritableFile(part, platform::WriteOpening::Empty);
    if (fd < 0)
        return false;
    platform::DescriptorBuffer buffer(fd);
    std::ostream file(&buffer);

    bool complete = false;
    bool written = false;
    {
        HttpRequest request;
        request.setUrl(url);
        if (parameters != nullptr)
            request.setMethod("POST").setParameters(*parameters);
        request.setOptions(options).setWriteStream(file);
        try {
            request.perform();
        } catch (...) {
            ::close(fd);
            platform::removeFile(part);
            throw;
        }
        complete = request.resultCode_ == CURLE_OK && request.responseCode_ == 200 && !file.fail();
        written = ::fsync(fd) == 0;
        written = ::close(fd) == 0 && written;
    }
    if (!complete || !written) {
        platform::removeFile(part);
        return false;
    }
    return std::rename(part.c_str(), target.c_str()) == 0;
}
