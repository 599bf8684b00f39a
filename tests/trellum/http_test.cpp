/*
 * Exercises an HTTP client built on libcurl against fake plain and TLS servers on the loopback,
 * and checks both what the client reports and what the server received. A global environment
 * clears the proxy settings and sets libcurl up before the tests run. Most tests script a reply,
 * chain setters on a request, perform it and then read the result code, which is libcurl's own
 * number and separate from the HTTP status. Later tests cover downloads through a ".part"
 * neighbour of the target, traces that must hide secrets, and the certificate and redirect rules
 * of HTTPS.
 */
#include "trellum/http.h"
#include "trellum/http_status.h"
#include "trellum/http_trace.h"

#include "support/fake_http_server.h"
#include "support/fake_tls_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// Only to hand the HTTPS fake's certificate to a request as its trust
// anchor; the requests themselves are made through HttpRequest alone.
#include <curl/curl.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::FakeHttpServer;
using testsupport::FakeTlsServer;
using testsupport::readBytes;
using testsupport::ReceivedRequest;
using testsupport::ScriptedReply;

namespace {

// No test may leave the loopback: a proxy from the environment must not
// capture the requests. libcurl is set up once for the whole binary.
class HttpEnvironment : public ::testing::Environment {
public:
    // The variables are changed before libcurl is set up and before a request is made, since
    // libcurl looks them up in the environment when a transfer starts.
    void SetUp() override
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        HttpRequest::globalInit();
    }
    // Runs after the last test, when the requests made inside the tests are already gone.
    void TearDown() override { HttpRequest::globalCleanup(); }
};

// Registered during static initialization, so it is in place before the tests are run. GoogleTest
// takes ownership of the object and deletes it; nothing here may do so too.
const ::testing::Environment* const httpEnvironment = ::testing::AddGlobalTestEnvironment(new HttpEnvironment);

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The part must not be empty,
// because the search moves on by its length.
std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
public:
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname then reads
    // back which one it was. The socket stays open for the life of the object, so the number
    // remains taken, and without a call to listen a connection to it is refused.
    RefusingPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        // The address holds the port in network byte order, so it is turned round before it goes
        // into a URL.
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};


// Everything a hex dump in the trace shows, rebuilt from its hex cells, so
// that a secret split across two rows is still found.
std::string dumpedBytes(const std::string& trace)
{
    // Matches the four-digit offset and then exactly sixteen cells of three characters, each
    // either two digits and a blank or three blanks. The readable column to the right is left out
    // of the capture, so its characters are not taken for bytes.
    static const std::regex row("^[0-9a-f]{4}: ((?:[0-9a-f]{2} |   ){16})");
    std::string bytes;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        // Titles, info lines and markers are no dump rows and are passed over, which joins the
        // bytes of neighbouring blocks without a gap.
        if (!std::regex_search(line, match, row))
            continue;
        const std::string cells = match[1];
        for (std::size_t at = 0; at + 3 <= cells.size(); at += 3) {
            // A short last row is padded with blank cells: a row of four bytes has twelve of them,
            // and they add nothing.
            if (cells[at] != ' ')
                bytes.push_back(static_cast<char>(std::stoi(cells.substr(at, 2), nullptr, 16)));
        }
    }
    return bytes;
}

} // namespace

// --- Status texts ---------------------------------------------------------------------

TEST(TrellumHttpStatus, TextRows)
{
    struct Row {
        std::int32_t code;
        std::string text;
    };
    // 903 and 950 are known codes whose text is empty, which is not the same as an unknown code. 0
    // and 1 are no HTTP statuses but the states before a response and after a reset. The text for
    // 418 holds the single byte 0x92, not an ASCII apostrophe.
    const Row rows[] = {
        {404, "Not Found"},
        {0, "Failed initialization"},
        {1, "Value reset"},
        {431, "Request Header Fields Too Large"},
        {418, "I\x92m a teapot"},
        {414, "Request-URL Too long"},
        {505, "HTTP Version not supported"},
        {306, "(reserved)"},
        {903, ""},
        {950, ""},
        {419, "Unknown code"},
        {430, "Unknown code"},
        {599, "Unknown code"},
        {-1, "Unknown code"},
        {-404, "Unknown code"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(HttpRequest::statusText(row.code), row.text);
    }
    EXPECT_EQ(HttpStatusTexts::table().size(), 78u);
}

// --- Building the request ------------------------------------------------------------

TEST(TrellumHttpRequest, FreshRequestReportsFailedInitialization)
{
    HttpRequest request;
    EXPECT_NE(request.getHandle(), nullptr);
    // 2 is libcurl's code for a failed initialization. It stands as the result until a transfer
    // replaces it, so a request that was never performed does not look like a success.
    EXPECT_EQ(request.getResultCode(), 2);
    EXPECT_EQ(request.getResultText(), "Failed initialization");
    EXPECT_EQ(request.getResponseCode(), 0);
    EXPECT_EQ(request.getStatusText(), "Failed initialization");
    EXPECT_EQ(request.getMethod(), "GET");
    EXPECT_EQ(request.getErrorBuffer(), "");

    // Without a handle every setter but storeResponse does nothing.
    request.closeHandle();
    // The option value "x" would make perform throw if it had been stored. That the chain runs
    // through shows that setters and perform alike return early once the handle is gone.
    request.setUrl("http://127.0.0.1:1/").setMethod("POST").setOption("timeout", "x").perform();
    EXPECT_EQ(request.getUrl(), "");
    EXPECT_EQ(request.getMethod(), "GET");
    EXPECT_TRUE(request.getOptions().empty());
    EXPECT_EQ(request.getResultCode(), 2);
}

TEST(TrellumHttpRequest, QueryParametersAreEscapedAndAppended)
{
    FakeHttpServer server(testsupport::echoReply);
    struct Row {
        std::string path;
        std::string expectedTarget;
    };
    // The value "a b&c" is escaped to a%20b%26c, so its ampersand cannot start a new parameter. A
    // question mark is put before the parameters unless the URL already ends in one; the third row
    // shows that an earlier query does not change this.
    const Row rows[] = {
        {"/search", "/search?q=a%20b%26c"},
        {"/search?", "/search?q=a%20b%26c"},
        {"/search?x=1", "/search?x=1?q=a%20b%26c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        HttpRequest request;
        request.setUrl(server.url(row.path)).setParameter("q", "a b&c").perform();
        EXPECT_EQ(request.getResultCode(), 0);
        EXPECT_EQ(request.getResultText(), "OK");
        EXPECT_EQ(server.requests().back().target, row.expectedTarget);
        // getUrl gives the URL as it was sent, with the parameters, and not the one that was set.
        EXPECT_EQ(request.getUrl(), server.url(row.expectedTarget));
    }

    // The stored URL keeps its query, so a second perform appends it again.
    HttpRequest twice;
    twice.setUrl(server.url("/again")).setParameter("q", "1").perform().perform();
    EXPECT_EQ(server.requests().back().target, "/again?q=1?q=1");
}

TEST(TrellumHttpRequest, PostWithoutFormSendsParametersAsUrlEncodedBody)
{
    FakeHttpServer server(testsupport::echoReply);
    HttpRequest request;
    request.setUrl(server.url("/form")).setMethod("POST").setParameters({{"a", "1"}, {"b", "2"}}).perform();
    ASSERT_EQ(request.getResultCode(), 0);
    const ReceivedRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/form");
    // Both orders are accepted, so the test does not depend on how the parameters are stored.
    EXPECT_TRUE(sent.body == "a=1&b=2" || sent.body == "b=2&a=1") << sent.body;
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    // The parameters went into the body, so the URL stays as it was set, unlike with GET.
    EXPECT_EQ(request.getUrl(), server.url("/form"));
}

TEST(TrellumHttpRequest, PostWithFormSendsMultipartAndParametersInQuery)
{
    FakeHttpServer server(testsupport::echoReply);
    HttpRequest request;
    request.setUrl(server.url("/upload"))
        .setMethod("POST")
        .setFormFields({{"name", "Vega"}, {"note", "two words"}})
        .setParameter("p", "1")
        .perform();
    ASSERT_EQ(request.getResultCode(), 0);
    const ReceivedRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    // Form fields take up the body, so the parameter moves to the query even though the method is
    // POST.
    EXPECT_EQ(sent.target, "/upload?p=1");
    // rfind with position 0 can match at the very start alone, which makes this a prefix test; the
    // boundary after it differs from request to request.
    EXPECT_EQ(sent.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(countOf(sent.body, "Content-Disposition: form-data"), 2u);
    // In a multipart body an empty line parts the headers of a field from its value. The blank in
    // "two words" below travels as it is, since this encoding escapes nothing in the values.
    EXPECT_NE(sent.body.find("name=\"name\"\r\n\r\nVega\r\n"), std::string::npos);
    EXPECT_NE(sent.body.find("name=\"note\"\r\n\r\ntwo words\r\n"), std::string::npos);
}

TEST(TrellumHttpRequest, EmptyPostAndPutSendAnEmptyBody)
{
    // Standard input holds bytes that must never be sent.
    const testsupport::TempFolder folder("trellum_http_test");
    testsupport::writeBytes(folder / "stdin.txt", "from-standard-input");
    // Keeps a second descriptor for the real standard input, so that it can be put back after the
    // loop. libcurl reads an upload body from standard input unless it is told otherwise, and the
    // file opened next takes that place.
    const int savedStdin = ::dup(0);
    const int input = ::open((folder / "stdin.txt").c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    ::dup2(input, 0);
    ::close(input);

    FakeHttpServer server(testsupport::echoReply);
    for (const std::string method : {"POST", "PUT"}) {
        SCOPED_TRACE(method);
        HttpRequest request;
        // The timeout bounds the wait: a request that announced a body and then sent none would
        // end with an error instead of hanging the test.
        request.setUrl(server.url("/ping")).setMethod(method).setOption("timeoutMs", "5000").perform();
        EXPECT_EQ(request.getResultCode(), 0);
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().back().method, method);
        // Had the client fallen back on standard input, the text from the file would show up here.
        EXPECT_EQ(server.requests().back().body, "");
    }
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
}

TEST(TrellumHttpRequest, MethodIsTrimmedUpperCasedAndLimitedToThree)
{
    FakeHttpServer server(testsupport::echoReply);
    HttpRequest request;
    request.setMethod(" post ");
    EXPECT_EQ(request.getMethod(), "POST");
    // A method other than GET, POST and PUT is ignored, and the one set before it stays in force.
    request.setMethod("DELETE");
    EXPECT_EQ(request.getMethod(), "POST");
    request.setUrl(server.url("/m")).setParameter("k", "v").perform();
    EXPECT_EQ(server.requests().at(0).method, "POST");

    HttpRequest back;
    // The later call must undo what the first one set up for an upload. The name returned does not
    // prove that, so the request is also performed and the method is read from the server's side.
    back.setMethod("put").setMethod("\tget\n");
    EXPECT_EQ(back.getMethod(), "GET");
    back.setUrl(server.url("/m")).perform();
    EXPECT_EQ(server.requests().at(1).method, "GET");
}

TEST(TrellumHttpRequest, BodyIsKeptOnlyWhenAsked)
{
    FakeHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply;
        reply.body = "payload";
        return reply;
    });
    HttpRequest dropped;
    dropped.setUrl(server.url("/")).perform();
    // Dropping the body is no error: the transfer succeeds and the response is merely empty.
    EXPECT_EQ(dropped.getResultCode(), 0);
    EXPECT_EQ(dropped.getResponse(), "");

    HttpRequest stored;
    stored.setUrl(server.url("/")).storeResponse().perform();
    EXPECT_EQ(stored.getResponse(), "payload");

    std::stringstream sink;
    HttpRequest streamed;
    // The callback set after storeResponse takes its place, so the body goes to the sink alone and
    // the stored response stays empty.
    streamed.storeResponse().setUrl(server.url("/")).setWriteCallback(sink).perform();
    EXPECT_EQ(sink.str(), "payload");
    EXPECT_EQ(streamed.getResponse(), "");
}

TEST(TrellumHttpRequest, StatusTextResetsAfterReading)
{
    FakeHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply;
        reply.status = 404;
        return reply;
    });
    HttpRequest request;
    request.setUrl(server.url("/none")).perform();
    EXPECT_EQ(request.getResultCode(), 0);  // an HTTP error is no transfer failure
    EXPECT_EQ(request.getResponseCode(), 404);
    // Passing true hands out the text and then resets the code behind it, so a second reader gets
    // the text of code 1 instead of an outdated status.
    EXPECT_EQ(request.getStatusText(true), "Not Found");
    EXPECT_EQ(request.getStatusText(), "Value reset");
}

TEST(TrellumHttpRequest, PutUploadsAStreamByteForByte)
{
    FakeHttpServer server(testsupport::echoReply);
    const std::string content = testsupport::patternBody(100 * 1024);
    std::istringstream upload(content);
    HttpRequest request;
    // The request uses the stream itself and no copy of it, so the stream must live until perform
    // has returned.
    request.setUrl(server.url("/dump")).setMethod("PUT").setUploadStream(upload).storeResponse().perform();
    ASSERT_EQ(request.getResultCode(), 0) << request.getResultText();
    const ReceivedRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "PUT");
    // The length is known before sending, so the size of the stream was found without using up its
    // content.
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(content.size()));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of 100 KiB.
    EXPECT_TRUE(sent.body == content);
    EXPECT_TRUE(request.getResponse() == content);
}

TEST(TrellumHttpRequest, DigestAuthenticationAnswersTheChallenge)
{
    FakeHttpServer server(testsupport::digestHandler("u"));
    HttpRequest request;
    // The last argument is libcurl's authentication mask; 2 stands for Digest.
    request.setUrl(server.url("/private")).setAuthentication("u", "pw", 2).storeResponse().perform();
    EXPECT_EQ(request.getResultCode(), 0);
    EXPECT_EQ(request.getResponseCode(), 200);
    EXPECT_EQ(request.getResponse(), "welcome");
    const auto sent = server.requests();
    // Digest needs the server's challenge first. The first request goes out without credentials
    // and is turned down, and the second carries the answer; perform does both in one call.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sent[1].header("Authorization").rfind("Digest username=\"u\"", 0), 0u);
}

TEST(TrellumHttpRequest, OnlyHttpAndHttpsAreSpoken)
{
    HttpRequest request;
    // libcurl itself can read local files through such a URL, so the list of allowed protocols has
    // to rule it out. The empty response shows that nothing was read.
    request.setUrl("file:///etc/hostname").storeResponse().perform();
    EXPECT_EQ(request.getResultCode(), 1);  // unsupported protocol
    EXPECT_EQ(request.getResponse(), "");
}

// --- Failures ----------------------------------------------------------------------------

TEST(TrellumHttpFailure, RefusedConnection)
{
    RefusingPort port;
    HttpRequest request;
    request.setUrl(port.url()).perform();
    // 7 is libcurl's code for a failed connection. No response came, so the response code stays 0
    // and the status text is still the one of a fresh request.
    EXPECT_EQ(request.getResultCode(), 7);
    EXPECT_EQ(request.getResultText(), "Couldn't connect to server");
    EXPECT_EQ(request.getResponseCode(), 0);
    EXPECT_EQ(request.getStatusText(), "Failed initialization");
    EXPECT_NE(request.getErrorBuffer(), "");
}

TEST(TrellumHttpFailure, TruncatedBodyKeepsWhatArrived)
{
    FakeHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply;
        reply.body = "0123456789";
        // The reply promises 1000 bytes and ends after 10, which libcurl reports as 18, a partial
        // transfer. The ten bytes remain readable, so a caller has to look at the result code
        // before using a response.
        reply.announcedLength = 1000;
        return reply;
    });
    HttpRequest request;
    request.setUrl(server.url("/cut")).storeResponse().perform();
    EXPECT_EQ(request.getResultCode(), 18);
    EXPECT_EQ(request.getResponse(), "0123456789");
}

TEST(TrellumHttpFailure, BodyPastItsLimitEndsTheTransfer)
{
    FakeHttpServer server([](const ReceivedRequest& request) {
        ScriptedReply reply;
        reply.body = "0123456789";
        // The endless reply keeps sending after its first bytes, so that transfer can end just
        // because the client breaks it off.
        reply.endless = request.path() == "/endless";
        return reply;
    });
    struct Row {
        const char* path;
        std::int64_t limit;
        bool toStream;
        int result;
        bool exceeded;
    };
    // The limit is the largest body still accepted: ten bytes pass a limit of 10 and fail a limit
    // of 9. A limit of -1 switches the check off, whereas 0 is a real limit that one byte exceeds.
    // Result 23 is libcurl's write error, the code for a receiver that refuses data.
    const Row rows[] = {
        {"/", 10, false, 0, false}, // exactly the limit
        {"/", 10, true, 0, false},
        {"/", -1, false, 0, false}, // no limit
        {"/", 9, false, 23, true},
        {"/", 9, true, 23, true},
        {"/", 0, true, 23, true},
        {"/endless", 100000, false, 23, true},
        {"/endless", 100000, true, 23, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " limit " + std::to_string(row.limit) +
                     (row.toStream ? " stream" : " store"));
        std::stringstream sink;
        HttpRequest request;
        request.setUrl(server.url(row.path)).setBodyLimit(row.limit);
        if (row.toStream)
            request.setWriteStream(sink);
        else
            request.storeResponse();
        request.perform();
        EXPECT_EQ(request.getResultCode(), row.result);
        // The flag tells this case apart from other write errors, such as a full disk, which end
        // in 23 as well.
        EXPECT_EQ(request.bodyLimitExceeded(), row.exceeded);
        const std::string kept = row.toStream ? sink.str() : request.getResponse();
        if (row.exceeded) {
            // The count includes the block that crossed the limit, although that block is not
            // passed on whole. For the body of ten bytes and a limit of 9, the count must be 10 or
            // more while at most 9 bytes are kept.
            EXPECT_GT(request.getBodyBytes(), row.limit);
            // Nothing past the limit reaches the stream or the store.
            EXPECT_LE(kept.size(), static_cast<std::size_t>(row.limit));
        } else {
            EXPECT_EQ(kept, "0123456789");
            EXPECT_EQ(request.getBodyBytes(), 10);
        }
    }

    // The count starts again with every transfer.
    HttpRequest twice;
    // A limit of 15 lies between one body and two: if the count went on from the first transfer,
    // the second would reach 20 and fail. The response checked below must also hold one body and
    // not both.
    twice.setUrl(server.url("/")).setBodyLimit(15).storeResponse();
    twice.perform();
    twice.perform();
    EXPECT_EQ(twice.getResultCode(), 0);
    EXPECT_EQ(twice.getBodyBytes(), 10);
    EXPECT_EQ(twice.getResponse(), "0123456789");
}

TEST(TrellumHttpFailure, SilentServerTimesOut)
{
    FakeHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply;
        // The silence is far longer than the timeout of 300 ms, so a result of 28, libcurl's
        // timeout, cannot come from the server finishing first.
        reply.silence = std::chrono::seconds(20);
        return reply;
    });
    HttpRequest request;
    request.setUrl(server.url("/slow")).setOption("timeoutMs", "300").perform();
    EXPECT_EQ(request.getResultCode(), 28);
}

TEST(TrellumHttpFailure, ProgressCallbackCanAbort)
{
    FakeHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply;
        reply.body = testsupport::patternBody(64 * 1024);
        return reply;
    });
    int calls = 0;
    HttpRequest request;
    request.setUrl(server.url("/"))
        .setProgressCallback(
            [](void* data, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
                // The pointer given along with the callback comes back as data. The lambda
                // captures nothing, so that it can serve as a plain function pointer.
                ++*static_cast<int*>(data);
                // A value other than 0 tells libcurl to abort, and it then reports 42. The
                // callback may run more than once, so the test asks for at least one call.
                return 1;
            },
            &calls)
        .perform();
    EXPECT_EQ(request.getResultCode(), 42);
    EXPECT_GE(calls, 1);
}

TEST(TrellumHttpFailure, RedirectsAreLimitedToFive)
{
    FakeHttpServer server(testsupport::redirectReply);
    struct Row {
        std::string path;
        int result;
    };
    // 47 is libcurl's code for too many redirects. The path with 5 still arrives and the one with
    // 6 does not, which fixes the limit from both sides; the loop shows that a chain without an
    // end stops in the same way.
    const Row rows[] = {{"/hop/5", 0}, {"/hop/6", 47}, {"/loop", 47}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        HttpRequest request;
        request.setUrl(server.url(row.path)).storeResponse().perform();
        EXPECT_EQ(request.getResultCode(), row.result);
        if (row.result == 0) {
            EXPECT_EQ(request.getResponseCode(), 200);
            EXPECT_EQ(request.getResponse(), "arrived");
        }
    }
}

TEST(TrellumHttpFailure, BadTimeoutOptionsThrowBeforeAnyRequest)
{
    FakeHttpServer server(testsupport::echoReply);
    struct Row {
        std::string key;
        std::string value;
        bool outOfRange;
    };
    // Text without a number raises one exception type and a number that does not fit raises the
    // other. 3000000000 lies above 2147483647, the largest 32-bit int, so it is refused even where
    // long has 64 bits.
    const Row rows[] = {
        {"timeout", "x", false},
        {"timeout", "3000000000", true},
        {"timeoutMs", "", false},
        {"connectTimeout", "x", false},
        {"connectTimeout", "3000000000", true},
        {"connectTimeoutMs", "-3000000000", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key + "=" + row.value);
        HttpRequest request;
        request.setUrl(server.url("/never")).setMethod("POST").setFormField("f", "v").setParameter("p", "1");
        // Storing the option does not check it. The value is read in perform, which is why the
        // throw is expected there.
        request.setOption(row.key, row.value);
        if (row.outOfRange)
            EXPECT_THROW(request.perform(), std::out_of_range);
        else
            EXPECT_THROW(request.perform(), std::invalid_argument);
        // The options are read before the parameters are joined to the URL, so a request that
        // threw can be corrected and performed again without a doubled query.
        EXPECT_EQ(request.getUrl(), server.url("/never"));  // parameters not applied
    }
    const testsupport::TempFolder folder("trellum_http_test");
    EXPECT_THROW(HttpRequest::download(server.url("/never"), folder / "unused", {{"timeout", "x"}}),
                 std::invalid_argument);
    // The throw also comes before the download creates its ".part", so nothing has to be cleaned
    // up.
    EXPECT_TRUE(folder.entries().empty());
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST(TrellumHttpFailure, FailingWriteStreamEndsTheTransfer)
{
    // On Linux this device can be opened for writing, but writes to it fail as if the disk were
    // full.
    std::ofstream full("/dev/full", std::ios::binary);
    if (!full.is_open())
        GTEST_SKIP() << "no /dev/full";
    FakeHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply;
        // 512 KiB is far more than a file stream buffers, so the failed write shows while the body
        // is still arriving and can end the transfer with 23.
        reply.body = testsupport::patternBody(512 * 1024);
        return reply;
    });
    HttpRequest request;
    request.setUrl(server.url("/")).setWriteStream(full).perform();
    EXPECT_EQ(request.getResultCode(), 23);
}

// --- Downloads -------------------------------------------------------------------------------

namespace {

// Chooses the reply by path for the download and one-call tests. A path it does not know gets a
// 404 that has a body, so a test can tell whether an error page was taken for content.
ScriptedReply downloadReply(const ReceivedRequest& request)
{
    ScriptedReply reply;
    const std::string path = request.path();
    if (path == "/small") {
        reply.body = "new archive";
    } else if (path == "/chunked") {
        reply.body = testsupport::patternBody(300 * 1000 + 7);
        reply.chunked = true;
    } else if (path == "/large") {
        reply.body = testsupport::patternBody(10 * 1024 * 1024);
    } else if (path == "/cut") {
        reply.body = "partial";
        // Seven bytes are sent where 100000 are announced, so the client sees the connection end
        // too early.
        reply.announcedLength = 100000;
    } else if (path == "/post") {
        // Sends the body back behind a prefix, which lets a test read from the result how the
        // parameters were encoded.
        reply.body = "posted:" + request.body;
    } else {
        reply.status = 404;
        reply.body = "missing";
    }
    return reply;
}

} // namespace

TEST(TrellumHttpDownload, NotFoundLeavesNothing)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    // The transfer itself succeeds here, so download must also look at the HTTP status. Neither
    // the error page nor a ".part" may remain.
    EXPECT_FALSE(HttpRequest::download(server.url("/absent"), folder / "archive.zip"));
    EXPECT_TRUE(folder.entries().empty());
}

TEST(TrellumHttpDownload, SuccessReplacesTheTarget)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    testsupport::writeBytes(folder / "archive.zip", "old archive");
    EXPECT_TRUE(HttpRequest::download(server.url("/small"), folder / "archive.zip"));
    EXPECT_EQ(readBytes(folder / "archive.zip"), "new archive");
    // The exact listing also shows that the ".part" was moved into place and not copied and left
    // behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"archive.zip"});
}

TEST(TrellumHttpDownload, ChunkedAndLargeBodiesArriveWhole)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    // The chunked body comes without a length in advance and its 300007 bytes are no round number;
    // the large one has 10485760 bytes.
    const std::pair<std::string, std::size_t> rows[] = {{"/chunked", 300 * 1000 + 7}, {"/large", 10 * 1024 * 1024}};
    for (const auto& [path, size] : rows) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(HttpRequest::download(server.url(path), folder / "body.bin"));
        EXPECT_TRUE(readBytes(folder / "body.bin") == testsupport::patternBody(size));
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"body.bin"});
    }
}

TEST(TrellumHttpDownload, TruncatedBodyKeepsTheOldTarget)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    testsupport::writeBytes(folder / "archive.zip", "old archive");
    // The body is written beside the target, which is replaced after a complete transfer. Writing
    // straight into the target would have destroyed the old archive here.
    EXPECT_FALSE(HttpRequest::download(server.url("/cut"), folder / "archive.zip"));
    EXPECT_EQ(readBytes(folder / "archive.zip"), "old archive");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"archive.zip"});
}

TEST(TrellumHttpDownload, UnwritableTargetsMakeNoRequest)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    // The folder "missing" does not exist and is not created, so the ".part" cannot be opened.
    EXPECT_FALSE(HttpRequest::download(server.url("/small"), folder / "missing/archive.zip"));
    // A ".part" that cannot be created: the old target stays as it was.
    testsupport::writeBytes(folder / "archive.zip", "old archive");
    // A folder cannot be opened as a file for writing, which blocks the ".part" whatever rights
    // the user of the test has.
    fs::create_directory(folder / "archive.zip.part");
    EXPECT_FALSE(HttpRequest::download(server.url("/small"), folder / "archive.zip"));
    EXPECT_EQ(readBytes(folder / "archive.zip"), "old archive");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"archive.zip", "archive.zip.part"}));
    // The ".part" is opened before the connection is made, so a target that cannot be written
    // costs no request.
    EXPECT_EQ(server.connectionCount(), 0u);
}

// Only a ".part" that cannot be opened stops a download before its request.
// A folder in the target's place is fetched into its ".part", which then
// cannot take the folder's place: the download fails and the folder stays.
TEST(TrellumHttpDownload, AFolderTargetIsFetchedButNeverReplaced)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    fs::create_directory(folder / "taken");
    // The file inside shows that the folder was not emptied or made anew on the way.
    testsupport::writeBytes(folder / "taken/inside", "kept");
    EXPECT_FALSE(HttpRequest::download(server.url("/small"), folder / "taken"));
    EXPECT_EQ(server.connectionCount(), 1u);
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(readBytes(folder / "taken/inside"), "kept");
    // The fetched body stays in its ".part" when just the last step fails, unlike after a failed
    // transfer, where the ".part" is removed.
    EXPECT_EQ(readBytes(folder / "taken.part"), "new archive");
}

// A link or a FIFO at the ".part" name is never written through nor waited
// on: the download fails before its request and leaves both as they were.
TEST(TrellumHttpDownload, APartThatIsALinkOrAFifoIsLeftAsItIs)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    // The file behind the link lies in a folder of its own, so the listing of the download folder
    // shows just what download left there.
    const testsupport::TempFolder user("trellum_http_user");
    testsupport::writeBytes(user / "precious", "precious");
    // Opening the ".part" in the ordinary way would follow the link and cut the file behind it
    // down to nothing.
    fs::create_symlink(user / "precious", folder / "linked.zip.part");
    // Opening a FIFO for writing normally waits for a reader. None comes here, so a download that
    // waited would hang the test.
    ASSERT_EQ(::mkfifo((folder / "piped.zip.part").c_str(), 0600), 0);
    EXPECT_FALSE(HttpRequest::download(server.url("/small"), folder / "linked.zip"));
    EXPECT_FALSE(HttpRequest::download(server.url("/small"), folder / "piped.zip"));
    EXPECT_EQ(readBytes(user / "precious"), "precious");
    // Both entries are still there: a failed download removes a ".part" that it made itself, not
    // one that it found.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"linked.zip.part", "piped.zip.part"}));
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST(TrellumHttpDownload, PostDownloadSendsItsParameters)
{
    FakeHttpServer server(downloadReply);
    const testsupport::TempFolder folder("trellum_http_test");
    EXPECT_TRUE(HttpRequest::postDownload(server.url("/post"), folder / "reply.txt", {{"v", "7"}}));
    // The parameters travel as the body of the POST, and the reply to it is what lands in the
    // file.
    EXPECT_EQ(readBytes(folder / "reply.txt"), "posted:v=7");
}

// --- The one-call forms ------------------------------------------------------------------------

TEST(TrellumHttpStatics, CheckAndGet)
{
    FakeHttpServer server(downloadReply);
    EXPECT_TRUE(HttpRequest::check(server.url("/small")));
    // check wants a successful status as well as a completed transfer.
    EXPECT_FALSE(HttpRequest::check(server.url("/absent")));
    EXPECT_EQ(HttpRequest::get(server.url("/small")), "new archive");
    // get hands back the body whatever the status is, so a caller cannot tell an error page from
    // content by the return value.
    EXPECT_EQ(HttpRequest::get(server.url("/absent")), "missing");
    EXPECT_TRUE(HttpRequest::postCheck(server.url("/post"), {{"a", "b"}}));
    // A blank becomes %20 and not a plus sign, as in the query.
    EXPECT_EQ(HttpRequest::postGet(server.url("/post"), {{"a", "b c"}}), "posted:a=b%20c");
    EXPECT_EQ(HttpRequest::postGet(server.url("/absent"), {}), "missing");

    RefusingPort refusing;
    EXPECT_FALSE(HttpRequest::check(refusing.url()));
    // Without a connection the result is empty text and not an exception, just as for an empty
    // body.
    EXPECT_EQ(HttpRequest::get(refusing.url()), "");
}

// --- The trace ------------------------------------------------------------------------------------

TEST(TrellumHttpTrace, DumpOfATwentyByteBlock)
{
    char* text = nullptr;
    std::size_t length = 0;
    // The stream writes into memory that it allocates itself. The pointer and the length are valid
    // once the stream is closed, and the memory then belongs to the caller, who frees it.
    std::FILE* out = ::open_memstream(&text, &length);
    ASSERT_NE(out, nullptr);
    // Fourteen letters, two bytes outside printable ASCII and four letters make 20 bytes, 0x14:
    // one full row of sixteen and one row of four. The second row starts at offset 0x0010, and its
    // blank cells keep the readable column in line.
    const std::string block = std::string("ABCDEFGHIJKLMN\x01\x80") + "QRST";
    Trellum::writeHttpTraceBlock(out, "=> Send SSL data", reinterpret_cast<const unsigned char*>(block.data()),
                                 block.size());
    std::fclose(out);
    const std::string dump(text, length);
    std::free(text);
    EXPECT_EQ(dump,
              "=> Send SSL data, 0000000020 bytes (0x00000014)\r\n"
              "0000: 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 01 80 ABCDEFGHIJKLMN..\r\n"
              "0010: 51 52 53 54                                     QRST\r\n");
}

TEST(TrellumHttpTrace, RedactionRows)
{
    struct Row {
        std::string in;
        std::string out;
    };
    // Names of parameters stay and values go. A value runs to the next ampersand, so in
    // "x=1?q=2&flag" the whole of "1?q=2" is one value, and "flag" has none to hide. Header names
    // match in any case but keep their spelling, and Location counts as a URL, so the path remains
    // readable.
    const Row rows[] = {
        {"POST /login?user=vega&token=T0k3n HTTP/1.1\r\n", "POST /login?user=***&token=*** HTTP/1.1\r\n"},
        {"GET /a?x=1?q=2&flag HTTP/1.1\r\n", "GET /a?x=***&flag HTTP/1.1\r\n"},
        {"Authorization: Digest username=\"u\", response=\"ab\"\r\n", "Authorization: ***\r\n"},
        {"proxy-authorization: Basic dTpwdw==\r\n", "proxy-authorization: ***\r\n"},
        {"Cookie: session=abc\r\n", "Cookie: ***\r\n"},
        {"Set-Cookie: session=abc; HttpOnly\r\n", "Set-Cookie: ***\r\n"},
        {"Location: /next?token=T0k3n\r\n", "Location: /next?token=***\r\n"},
        {"Host: 127.0.0.1:8080\r\n", "Host: 127.0.0.1:8080\r\n"},
        {"HTTP/1.1 200 OK\r\n", "HTTP/1.1 200 OK\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(Trellum::redactHttpHeaders(row.in), row.out);
    }
    // A whole block keeps its other lines and its line ends.
    EXPECT_EQ(Trellum::redactHttpHeaders("GET /?k=v HTTP/1.1\r\nHost: h\r\nCookie: c=1\r\n\r\n"),
              "GET /?k=*** HTTP/1.1\r\nHost: h\r\nCookie: ***\r\n\r\n");
    // In running text the URL ends at the closing quote, which must survive along with the rest of
    // the sentence.
    EXPECT_EQ(Trellum::redactUrlQueries("Issue another request to this URL: 'http://h/p?token=T0k3n'\n"),
              "Issue another request to this URL: 'http://h/p?token=***'\n");
}

namespace {

// A POST carrying all three kinds of secret, against a Digest challenge.
void postSecrets(FakeHttpServer& server, HttpRequest& request)
{
    // The form fields fill the body, so the token goes into the query, and the password appears in
    // the body as well as in the Digest computation. The three secrets thus pass through data
    // blocks, the request line and a header, each hidden by its own rule.
    request.setUrl(server.url("/account"))
        .setMethod("POST")
        .setFormField("password", "pw-s3cret")
        .setFormField("user", "vega")
        .setParameter("token", "T0k3n")
        .setAuthentication("vega", "pw-s3cret", 2)
        .storeResponse()
        .perform();
}

void expectNoSecrets(const std::string& trace, const char* begin, const char* end)
{
    // The opening marker has to be the very first thing in the trace.
    EXPECT_EQ(trace.find(begin), 0u);
    EXPECT_NE(trace.find(end), std::string::npos);
    // These four checks make sure the trace has something in it; an empty one would pass the
    // search for secrets.
    EXPECT_NE(trace.find("=> Send header, "), std::string::npos);
    EXPECT_NE(trace.find("<= Recv header, "), std::string::npos);
    EXPECT_NE(trace.find("=> Send data, "), std::string::npos);
    EXPECT_NE(trace.find("== Info: "), std::string::npos);

    // The plain search below covers info lines and the readable column, but a secret in a dump
    // also stands there as digits and may break off at the end of a row. The rebuilt bytes cover
    // those cases.
    const std::string dumped = dumpedBytes(trace);
    for (const std::string secret : {"pw-s3cret", "T0k3n"}) {
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
        EXPECT_EQ(dumped.find(secret), std::string::npos) << secret;
    }
    // The names must still be there with their values masked, so a trace that left out the whole
    // header would fail here.
    EXPECT_NE(dumped.find("\r\nAuthorization: ***\r\n"), std::string::npos);
    EXPECT_NE(dumped.find("?token=*** HTTP/1.1"), std::string::npos);

    // Data blocks show their size line only, never a row of bytes.
    std::istringstream lines(trace);
    // Remembers whether the line before was the title of a data block. One line of memory is
    // enough, as the first row of a dump would follow its title directly.
    bool afterData = false;
    for (std::string line; std::getline(lines, line);) {
        if (afterData) {
            EXPECT_FALSE(std::regex_search(line, std::regex("^[0-9a-f]{4}: "))) << line;
        }
        afterData = line.find(" data, ") != std::string::npos;
    }
}

} // namespace

TEST(TrellumHttpTrace, DebugTraceHidesSecrets)
{
    FakeHttpServer server(testsupport::digestHandler("vega"));
    const testsupport::TempFolder folder("trellum_http_test");
    std::FILE* file = std::fopen((folder / "trace.log").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    {
        // The scope destroys the request while the file is still open, so that the closing marker
        // can be written to it.
        HttpRequest request;
        request.setDebug(file, true);
        // The stream is a static member and not part of the one request, so setDebug changes it
        // for other requests too.
        EXPECT_EQ(HttpRequest::debugStream.load(), file);
        postSecrets(server, request);
        EXPECT_EQ(request.getResponseCode(), 200);
    }
    // Put back before the file is closed; otherwise the shared pointer would lead later requests
    // to a closed stream.
    HttpRequest::debugStream = stderr;
    std::fclose(file);
    // The challenge and its answer are two requests, so the trace below covers the one with an
    // Authorization header as well.
    ASSERT_EQ(server.requests().size(), 2u);
    expectNoSecrets(readBytes(folder / "trace.log"),
                    "\r\n---BEGIN-DEBUG----------------------------------------------LIBCURL---\r\n",
                    "---END---DEBUG----------------------------------------------LIBCURL---\r\n\r\n");
}

TEST(TrellumHttpTrace, VerboseOutputHidesSecrets)
{
    FakeHttpServer server(testsupport::digestHandler("vega"));
    const testsupport::TempFolder folder("trellum_http_test");
    const std::string capture = folder / "stderr.log";

    // Standard error goes to a file for the length of the request.
    std::fflush(stderr);
    // Descriptor 2 itself is redirected, not the stream object, so output is caught whichever code
    // writes it. The copy saved here is needed to bring the real standard error back.
    const int savedStderr = ::dup(2);
    const int captureFd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(captureFd, 0);
    ::dup2(captureFd, 2);
    ::close(captureFd);
    {
        // The scope ends the request, and with it the trace, before standard error is put back.
        HttpRequest request;
        request.setVerbose(true);
        postSecrets(server, request);
    }
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);

    expectNoSecrets(readBytes(capture),
                    "\r\n---BEGIN-VERBOSE--------------------------------------------LIBCURL---\r\n",
                    "---END---VERBOSE--------------------------------------------LIBCURL---\r\n\r\n");
}

// --- HTTPS ---------------------------------------------------------------------------------------

namespace {

// Makes the request trust the fake's self-signed certificate, as if it came
// from a known authority. Peer and host verification stay as the request set
// them.
void trust(HttpRequest& request, const std::string& certificatePem)
{
    // The copy flag makes libcurl keep its own copy of the certificate, so neither the blob nor
    // the string has to outlive this call. The cast is needed because the field is a pointer to
    // non-const data.
    curl_blob blob{const_cast<char*>(certificatePem.data()), certificatePem.size(), CURL_BLOB_COPY};
    // Must run before perform. A failed assertion leaves this helper alone and not the calling
    // test, whose request would then fail for want of trust.
    ASSERT_EQ(curl_easy_setopt(static_cast<CURL*>(request.getHandle()), CURLOPT_CAINFO_BLOB, &blob), CURLE_OK);
}

} // namespace

TEST(TrellumHttpTls, SelfSignedPeerIsRefusedEvenWhenAskedNotToVerify)
{
    FakeTlsServer server(testsupport::echoReply);
    // The option is given in forms that could be read as yes, as no or as nothing, and the outcome
    // has to be the same for all of them.
    for (const std::string verify : {"true", "false", "0", ""}) {
        SCOPED_TRACE("sslVerifyPeer=" + verify);
        HttpRequest request;
        request.setUrl(server.url("/login"))
            .setOption("sslVerifyPeer", verify)
            .setParameter("password", "pw-s3cret")
            .storeResponse()
            .perform();
        // The refusal comes during the handshake, before the request line with the password is
        // sent, so there is no HTTP status and no body.
        EXPECT_EQ(request.getResultCode(), 60);  // peer failed verification
        EXPECT_EQ(request.getResponseCode(), 0);
        EXPECT_EQ(request.getResponse(), "");
    }
    // Every request reached the server, and none got past the handshake.
    EXPECT_EQ(server.connectionCount(), 4u);
    EXPECT_TRUE(server.requests().empty());
}

TEST(TrellumHttpTls, TrustedPeerAnswersOnlyForItsOwnName)
{
    FakeTlsServer server(testsupport::echoReply);
    HttpRequest request;
    trust(request, server.certificatePem());
    request.setUrl(server.url("/hello")).storeResponse().perform();
    // This is the counterpart to the refusals above: with the certificate as trust anchor the same
    // kind of server is accepted, so trust was what had been lacking.
    EXPECT_EQ(request.getResultCode(), 0) << request.getResultText() << ": " << request.getErrorBuffer();
    EXPECT_EQ(request.getResponseCode(), 200);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/hello");

    // A trusted certificate made out for another name: the host check fails.
    FakeTlsServer elsewhere(testsupport::echoReply, "DNS:other.invalid");
    // The certificate is made the trust anchor, so the chain holds and the name is what fails: the
    // URL does not lead to other.invalid. Asking for no peer verification does not lift the check,
    // and the result is 60 again.
    HttpRequest mismatch;
    trust(mismatch, elsewhere.certificatePem());
    mismatch.setUrl(elsewhere.url("/hello")).setOption("sslVerifyPeer", "false").perform();
    EXPECT_EQ(mismatch.getResultCode(), 60);
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(TrellumHttpTls, RedirectsNeverLeadFromHttpsToHttp)
{
    // The two servers redirect to each other, but the plain one is built first, when the TLS port
    // is not yet known. Its handler reads the port when a request comes in, so the value has to be
    // stored before the first one. The atomic lets the handler read it from another thread.
    std::atomic<std::uint16_t> tlsPort{0};
    FakeHttpServer plain([&tlsPort](const ReceivedRequest& request) {
        ScriptedReply reply;
        if (request.path() == "/to-https") {
            reply.status = 302;
            reply.headers = {{"Location", "https://127.0.0.1:" + std::to_string(tlsPort.load()) + "/landed"}};
        } else if (request.path() == "/via-https") {
            reply.status = 302;
            reply.headers = {{"Location", "https://127.0.0.1:" + std::to_string(tlsPort.load()) + "/to-http"}};
        } else {
            reply.body = "plain";
        }
        return reply;
    });
    // Refers to the plain server, which is declared earlier and therefore destroyed later, so the
    // reference holds for as long as this handler can run.
    FakeTlsServer secure([&plain](const ReceivedRequest& request) {
        ScriptedReply reply;
        if (request.path() == "/to-http") {
            reply.status = 302;
            reply.headers = {{"Location", plain.url("/leak")}};
        } else if (request.path() == "/to-https") {
            reply.status = 302;
            reply.headers = {{"Location", "/landed"}};
        } else {
            reply.body = "secure";
        }
        return reply;
    });
    tlsPort = secure.port();

    struct Row {
        std::string url;
        int result;
        std::string body;
    };
    // Going up from http to https is allowed and so is staying on https, but a step down ends with
    // 1, the code for a protocol that is not allowed. The last row starts on http and still may
    // not return to it, so the rule depends on the step being taken and not on the scheme of the
    // first URL.
    const Row rows[] = {
        {secure.url("/to-http"), 1, ""},  // the http protocol is not allowed here
        {secure.url("/to-https"), 0, "secure"},
        {plain.url("/to-https"), 0, "secure"},
        {plain.url("/via-https"), 1, ""},  // http -> https -> http
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        HttpRequest request;
        // Without the trust anchor the hops to https would fail with 60 before the redirect rule
        // came into play.
        trust(request, secure.certificatePem());
        request.setUrl(row.url).storeResponse().perform();
        EXPECT_EQ(request.getResultCode(), row.result) << request.getErrorBuffer();
        if (row.result == 0) {
            EXPECT_EQ(request.getResponseCode(), 200);
            EXPECT_EQ(request.getResponse(), row.body);
        }
    }
    // The result code shows that the client gave up; the server's own list shows that no request
    // for the target had gone out in plain text before that.
    for (const ReceivedRequest& request : plain.requests())
        EXPECT_NE(request.path(), "/leak");
}
