/*
 * Runs the patcher's update requests and archive download against a scripted server and compares
 * results, request lines, message boxes, console output and update.log with what is expected. A
 * test first scripts replies under an action, or an action and mode joined by a colon, then calls
 * the patcher, then looks at what the server received. The patcher keeps its settings, caches,
 * stop flag and request keys between calls, so the order of calls inside a test matters. Failure
 * is told through return values: a version code, zero, an empty string, an empty optional or
 * false.
 */
#include "fake_update_server.h"
#include "patcher/console.h"
#include "patcher/frame.h"
#include "patcher/settings.h"
#include "patcher/state.h"
#include "patcher/update_api.h"
#include "patcher_fixture.h"
#include "support/deadline.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

using patchertest::FakeUpdateServer;
using patchertest::PatcherFixture;
using testsupport::ScriptedReply;

namespace {

// The token requests carry when the settings supply none. It is spelled out here instead of being
// read from the patcher, so a changed default there makes these tests fail.
const std::string defaultToken = "qmz_415_90521068179530";

class PatcherApi : public PatcherFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the values assigned below are the ones in force when the
        // test body starts.
        PatcherFixture::SetUp();
        // With the secure channel on, the base URL becomes https and no request would reach the
        // scripted server.
        patcher::state().secureChannel = false;
        patcher::state().settings.host = server_.host();
        // Two seconds keeps the tests with silent servers short. The stalled download test also
        // expects this number in its log message.
        patcher::state().settings.timeout = 2;
    }

    FakeUpdateServer server_;
};

// A port on 127.0.0.1 where nothing listens.
std::string refusingHost()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one, and getsockname then writes the chosen number
    // into this same structure. The socket is closed without ever listening, so a connection to
    // that port is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// Fields not set here keep the defaults of ScriptedReply; tests that need a cut, chunked, endless
// or held body set those on the returned copy.
ScriptedReply replyWith(int status, const std::string& body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

} // namespace

// The keys go out as version, get, action, mode, token, whatever order they were first set in:
// mode is added by the third request, yet lands before token.
TEST_F(PatcherApi, QueriesCarryTheKeysInTheServersOrder)
{
    // The installed version comes from this file and is sent as the version key until another
    // request overwrites it.
    write("version", "12");
    server_.script("version", "13");
    server_.script("format", "ZIP");
    server_.script("archive:size", "40000");

    EXPECT_EQ(patcher::requestRemoteVersion(true), 13);
    EXPECT_EQ(patcher::requestPackageFormat(true), "ZIP");
    EXPECT_EQ(patcher::requestArchiveSize(7), std::optional<std::int32_t>(40000));
    // Repeats the second request to show what the archive request left behind: version is now 7
    // instead of 12, and mode=size is still sent.
    EXPECT_EQ(patcher::requestPackageFormat(true), "ZIP");

    const std::vector<std::string> lines = server_.requestLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "GET /?version=12&get=update&action=version&token=" + defaultToken + " HTTP/1.1");
    EXPECT_EQ(lines[1], "GET /?version=12&get=update&action=format&token=" + defaultToken + " HTTP/1.1");
    EXPECT_EQ(lines[2], "GET /?version=7&get=update&action=archive&mode=size&token=" + defaultToken + " HTTP/1.1");
    // The table keeps the keys of earlier requests.
    EXPECT_EQ(lines[3], "GET /?version=7&get=update&action=format&mode=size&token=" + defaultToken + " HTTP/1.1");
}

// No version file is written here, so the installed version is reported as -1.
TEST_F(PatcherApi, FreshInstallationSendsMinusOne)
{
    server_.script("start", "1");
    EXPECT_EQ(patcher::requestStartVersion(true), 1);
    ASSERT_EQ(server_.targets().size(), 1u);
    EXPECT_EQ(server_.targets()[0], "/?version=-1&get=update&action=start&token=" + defaultToken);
}

// Both requests read the same reply, but report trouble differently. The remote version gives -2
// for no or empty text, -3 for text that is not a plain number and -4 for a number outside 32
// bits, while the start version gives 0 for all three. A reply of -1 is a valid number and passes
// through both unchanged.
TEST_F(PatcherApi, RepliesReadAsVersionsOrCodes)
{
    struct Row {
        const char* name;
        ScriptedReply reply;
        std::int32_t remote;
        std::int32_t start;
    };
    // Parsing is strict: one leading blank, a plus sign or a trailing line end is enough for -3.
    // The 65536 digits are exactly 64 KiB, so they are still read and fail on range with -4, while
    // 5 MB is dropped and gives -2.
    const Row rows[] = {
        {"three", replyWith(200, "3"), 3, 3},
        {"locked", replyWith(200, "-1"), -1, -1},
        {"empty", replyWith(200, ""), -2, 0},
        {"line end", replyWith(200, "12\n"), -3, 0},
        {"blank", replyWith(200, " 3"), -3, 0},
        {"plus", replyWith(200, "+3"), -3, 0},
        {"decimal point", replyWith(200, "3.0"), -3, 0},
        {"hexadecimal", replyWith(200, "0x10"), -3, 0},
        {"letters", replyWith(200, "abc"), -3, 0},
        {"eleven nines", replyWith(200, "99999999999"), -4, 0},
        {"below the range", replyWith(200, "-2147483649"), -4, 0},
        {"65536 digits", replyWith(200, std::string(65536, '9')), -4, 0},
        // Past 64 KiB a reply is no reply.
        {"5 MB of digits", replyWith(200, std::string(5 * 1024 * 1024, '9')), -2, 0},
        {"largest", replyWith(200, "2147483647"), 2147483647, 2147483647},
        // A reply that did not arrive counts as empty.
        {"status 500", replyWith(500, "3"), -2, 0},
        {"status 404", replyWith(404, "3"), -2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.script("version", row.reply);
        // The start request gets the identical reply, so a difference between the two results
        // comes from how the patcher reads it.
        server_.script("start", row.reply);
        EXPECT_EQ(patcher::requestRemoteVersion(true), row.remote);
        EXPECT_EQ(patcher::requestStartVersion(true), row.start);
    }
    EXPECT_EQ(patcher::describeRemoteVersion(-1), "Update server is locked, contact CVATeam! (-1)");
    EXPECT_EQ(patcher::describeRemoteVersion(-2), "Failed to read remote version number! (-2)");
    EXPECT_EQ(patcher::describeRemoteVersion(0),
              "First remote version, something might be wrong on update server! (0)");

    server_.script("format", "ZIP");
    EXPECT_EQ(patcher::requestPackageFormat(true), "ZIP");
    // The format text is returned untouched, line end included, unlike a version, where the same
    // line end makes the reply invalid.
    server_.script("format", "ZIP\n");
    EXPECT_EQ(patcher::requestPackageFormat(true), "ZIP\n");
    server_.script("format", replyWith(500, "ZIP"));
    EXPECT_EQ(patcher::requestPackageFormat(true), "");
    // None of the bad version or format replies above may open a message box; the caller gets the
    // code and decides.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PatcherApi, EndlessTextReplyEndsAtTheCapAsNoReply)
{
    // Ten sevens already exceed 2147483647, so a reply that was cut off and then parsed would give
    // -4. The expected -2 shows that the text is discarded instead.
    ScriptedReply endless = replyWith(200, "7777777777");
    endless.endless = true;
    server_.script("version", endless);
    server_.script("format", endless);
    // Well within the 2 s time-out, which alone would also give no reply.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(patcher::requestRemoteVersion(true), -2);
    EXPECT_EQ(patcher::requestPackageFormat(true), "");
    // Both requests together must fit in the time a single one would need to time out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Passing false asks the server only when nothing is cached yet, so the first two calls still send
// a request; passing true always asks again and replaces the answer.
TEST_F(PatcherApi, CachesAnswerUntilARefresh)
{
    server_.script("version", "3");
    server_.script("format", "ZIP");
    EXPECT_EQ(patcher::requestRemoteVersion(false), 3);
    EXPECT_EQ(patcher::requestPackageFormat(false), "ZIP");
    server_.script("version", "4");
    server_.script("format", "RAR");
    EXPECT_EQ(patcher::requestRemoteVersion(false), 3);
    EXPECT_EQ(patcher::requestPackageFormat(false), "ZIP");
    // Four calls so far, but two requests: the second pair was answered from the cache, although
    // the server's replies had changed.
    EXPECT_EQ(server_.requestLines().size(), 2u);
    EXPECT_EQ(patcher::requestRemoteVersion(true), 4);
    EXPECT_EQ(patcher::requestPackageFormat(true), "RAR");
}

// A size is read more leniently than a version: leading digits count, so "12abc" gives 12, but
// with a warning box. An empty body that did arrive gives 0 and the warning, while a failed
// request gives no value and no warning.
TEST_F(PatcherApi, SizeRepliesAndTheirWarning)
{
    struct Row {
        const char* name;
        ScriptedReply reply;
        std::optional<std::int32_t> size;
        bool warning;
    };
    const Row rows[] = {
        {"letters", replyWith(200, "abc"), 0, true},
        {"digits then letters", replyWith(200, "12abc"), 12, true},
        {"number", replyWith(200, "40000"), 40000, false},
        {"beyond 32 bits", replyWith(200, "99999999999"), 0, true},
        {"empty", replyWith(200, ""), 0, true},
        {"status 500", replyWith(500, "40000"), std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Boxes pile up across rows, and the count below must cover this row alone.
        boxes_.clear();
        server_.script("archive:size", row.reply);
        // The same archive number is asked for in each row and each new reply is seen, so sizes
        // are not cached.
        EXPECT_EQ(patcher::requestArchiveSize(7), row.size);
        if (row.warning) {
            // Must stop the test on a mismatch, since the next lines index the first box.
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].caption, "Warning");
            EXPECT_EQ(boxes_[0].text, "Invalid archive size response value for archive 7!");
        } else {
            EXPECT_TRUE(boxes_.empty());
        }
    }
}

// With the connection refused, each request falls back to its own value for no reply, and none of
// them opens a box.
TEST_F(PatcherApi, ServerDownMeansNoReply)
{
    patcher::state().settings.host = refusingHost();
    EXPECT_EQ(patcher::requestRemoteVersion(true), -2);
    EXPECT_EQ(patcher::requestStartVersion(true), 0);
    EXPECT_EQ(patcher::requestPackageFormat(true), "");
    EXPECT_EQ(patcher::requestArchiveSize(7), std::nullopt);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PatcherApi, SilentServerAndRedirectLoopEndAsNoReply)
{
    ScriptedReply silent;
    // Ten times the two-second time-out, so the client has to give up long before the server would
    // answer.
    silent.silence = std::chrono::milliseconds(20000);
    server_.script("version", silent);
    EXPECT_EQ(patcher::requestRemoteVersion(true), -2);

    ScriptedReply loop;
    loop.status = 302;
    // The target has the same action, so following it fetches this very redirect again and the
    // loop has no natural end.
    loop.headers = {{"Location", "/?action=version"}};
    server_.script("version", loop);
    EXPECT_EQ(patcher::requestRemoteVersion(true), -2);
    // The first request, the silent one, and at most 6 of the loop.
    EXPECT_LE(server_.requestLines().size(), 7u);
}

// The version is scripted and would be 3 over plain HTTP. Getting -2 and an empty request list
// shows that a failed secure connection does not fall back to it.
TEST_F(PatcherApi, SecureChannelNeverSpeaksPlainHttp)
{
    patcher::state().secureChannel = true;
    server_.script("version", "3");
    EXPECT_EQ(patcher::buildBaseUrl(), "https://" + server_.host() + "/");
    EXPECT_EQ(patcher::requestRemoteVersion(true), -2);
    EXPECT_TRUE(server_.requestLines().empty());
}

TEST_F(PatcherApi, DownloadArrivesByteExact)
{
    const std::string archive = testsupport::patternBody(40000);
    server_.script("archive:download", archive);
    // As in a run, a version request comes first and sets the token.
    server_.script("version", "7");
    EXPECT_EQ(patcher::requestRemoteVersion(true), 7);
    testing::internal::CaptureStdout();
    const bool ok = patcher::downloadArchive(7, path("7.ZIP"), 40000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok);
    EXPECT_EQ(read("7.ZIP"), archive);
    // The 79 backspaces return to the start of the progress line. The closing text is 4 blanks, 18
    // characters and 57 blanks, again 79, so it covers that line completely.
    EXPECT_NE(out.find(std::string(79, '\b') + "    Download complete!" + std::string(57, ' ') + "\n"),
              std::string::npos);
    ASSERT_EQ(server_.targets().size(), 2u);
    EXPECT_EQ(server_.targets()[1], "/?version=7&get=update&action=archive&mode=download&token=" + defaultToken);

    // On a terminal the progress line is yellow, and the backspaces and the
    // closing line green.
    patcher::setColorOutput(true);
    // The second download goes to the same path, so an existing file from an earlier run must not
    // make it fail.
    testing::internal::CaptureStdout();
    const bool again = patcher::downloadArchive(7, path("7.ZIP"), 40000);
    const std::string colored = testing::internal::GetCapturedStdout();
    // Colour is a global switch, so it is turned off before the checks, one of which can leave the
    // test early.
    patcher::setColorOutput(false);
    EXPECT_TRUE(again);
    // Position 0 means nothing, not even a colour code, is printed before the yellow progress
    // line.
    EXPECT_EQ(colored.find("\033[93m    Downloading: "), 0u) << colored;
    const std::string green = "\033[92m";
    const std::string reset = "\033[0m";
    const std::string ending = green + std::string(79, '\b') + reset + green + "    Download complete!" +
                               std::string(57, ' ') + "\n" + reset;
    // Guards the subtraction below, which would wrap around for output shorter than the expected
    // ending.
    ASSERT_GE(colored.size(), ending.size());
    EXPECT_EQ(colored.substr(colored.size() - ending.size()), ending);
}

// A download succeeds only if the status is good, the transfer ends properly, the writes work and
// the byte count equals the size passed in. Each failing row breaks one of these and must leave
// its reason in the log.
TEST_F(PatcherApi, FailedDownloadsAreNeverComplete)
{
    // The failure reasons are checked in update.log, which needs the logger to exist first.
    patcher::createUpdateLogger();
    const std::string archive = testsupport::patternBody(40000);
    ScriptedReply cut = replyWith(200, archive.substr(0, 20000));
    // The header promises 40000 bytes but the connection delivers 20000, so the transfer itself
    // fails before sizes are compared.
    cut.announcedLength = 40000;
    ScriptedReply chunked = replyWith(200, archive);
    // A chunked reply carries no total length, so the size passed by the caller is the only thing
    // that can expose a wrong one.
    chunked.chunked = true;
    ScriptedReply endless = replyWith(200, archive);
    endless.endless = true;
    struct Row {
        const char* name;
        ScriptedReply reply;
        // The size handed to downloadArchive, independent of any length the server puts in its
        // header.
        std::int64_t announced;
        bool ok;
        // Text the log must contain, or nullptr for a row that succeeds.
        const char* reason;
    };
    const Row rows[] = {
        {"404 page", replyWith(404, "<html><body>Not Found</body></html>"), 40000, false, "HTTP status 404"},
        {"cut short", cut, 40000, false, "Download of archive 7 failed: "},
        {"one byte short", replyWith(200, archive.substr(0, 39999)), 40000, false, "received 39999 of 40000 bytes"},
        {"longer than announced", replyWith(200, archive), 39000, false, "received 40000 of 39000 bytes"},
        {"chunked, right size", chunked, 40000, true, nullptr},
        {"chunked, wrong size", chunked, 40001, false, "received 40000 of 40001 bytes"},
        {"disk full", replyWith(200, archive), 40000, false, "Failed writing received data"},
        {"announced 100, endless body", endless, 100, false, " of 100 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.script("archive:download", row.reply);
        // The log grows over all rows; its length before the download marks where this row's
        // entries begin.
        const std::string logBefore = read("update.log");
        // A file size limit below the archive's size refuses the writes past
        // it as a full disk does (an archive is written only into a regular
        // file, so a full device cannot stand in for the disk).
        const bool diskFull = std::string(row.name) == "disk full";
        rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        void (*savedSignal)(int) = SIG_DFL;
        if (diskFull) {
            rlimit low = saved;
            // Lies below the 40000 bytes of the archive, so the write fails partway. Only the soft
            // limit is lowered, which lets the process raise it again afterwards.
            low.rlim_cur = 30000;
            // By default this signal ends the process; ignored, the write past the limit returns
            // an error that the patcher can report.
            savedSignal = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
        }
        testing::internal::CaptureStdout();
        const bool ok = patcher::downloadArchive(7, path("7.ZIP"), row.announced);
        const std::string out = testing::internal::GetCapturedStdout();
        // Limit and signal handling belong to the whole process, so both go back before the checks
        // and the next row.
        if (diskFull) {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
        }
        EXPECT_EQ(ok, row.ok);
        // The closing line and the return value must agree: success is announced exactly when true
        // is returned.
        EXPECT_EQ(out.find("Download complete!") != std::string::npos, row.ok);
        // Without a total there is no progress line.
        if (row.reply.chunked) {
            EXPECT_EQ(out.find("Downloading:"), std::string::npos) << out;
        }
        // A body longer than announced leaves no file behind.
        if (row.reply.endless || row.announced < static_cast<std::int64_t>(row.reply.body.size())) {
            EXPECT_FALSE(testsupport::exists(path("7.ZIP")));
        }
        const std::string logged = read("update.log").substr(logBefore.size());
        if (row.reason != nullptr) {
            EXPECT_NE(logged.find("Error> Download of archive 7 failed: "), std::string::npos) << logged;
            EXPECT_NE(logged.find(row.reason), std::string::npos) << logged;
        }
    }
    // The token is part of the request URL, so an error entry that quoted the URL would give it
    // away.
    EXPECT_EQ(read("update.log").find(defaultToken), std::string::npos);
    // An empty path and a path in a missing directory fail with false instead of creating anything
    // elsewhere.
    EXPECT_FALSE(patcher::downloadArchive(7, "", 40000));
    EXPECT_FALSE(patcher::downloadArchive(7, path("missing/7.ZIP"), 40000));
}

// The flag is already set when the download starts, and it must still be honoured: starting a
// download does not clear it.
TEST_F(PatcherApi, StopFlagAbortsADownload)
{
    server_.script("archive:download", testsupport::patternBody(400000));
    patcher::requestStop();
    testing::internal::CaptureStdout();
    const bool ok = patcher::downloadArchive(7, path("7.ZIP"), 400000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.find("Download complete!"), std::string::npos);
}

TEST_F(PatcherApi, StopFlagSetDuringADownloadAbortsIt)
{
    patcher::createUpdateLogger();
    // Long enough that only the stop flag can end the transfer in time.
    patcher::state().settings.timeout = 30;
    const std::string archive = testsupport::patternBody(40000);
    // Half the body arrives, then the server holds the connection for 40 s. That is longer than
    // the 30 s time-out, so a patcher that ignored the flag would end with a time-out and not with
    // "stopped".
    ScriptedReply halfSent = replyWith(200, archive.substr(0, 20000));
    halfSent.announcedLength = 40000;
    halfSent.holdAfterBody = std::chrono::milliseconds(40000);
    server_.script("archive:download", halfSent);

    // Ctrl+C arrives once the server has the request and is holding the rest.
    std::thread interrupt([this] {
        // The deadline lets the thread finish even if no request ever comes, so the join below
        // cannot hang on this loop.
        const auto limit = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(20));
        while (server_.requestLines().empty() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Gives the first 20000 bytes time to arrive, so the stop hits a transfer that is waiting
        // for more.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        patcher::onConsoleControl(0);
    });
    testing::internal::CaptureStdout();
    const bool ok = patcher::downloadArchive(7, path("7.ZIP"), 40000);
    const std::string out = testing::internal::GetCapturedStdout();
    // Joined before the checks, because the thread uses the fixture and destroying an unjoined
    // std::thread ends the process.
    interrupt.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.find("Download complete!"), std::string::npos);
    const std::string log = read("update.log");
    EXPECT_NE(log.find("Error> Download of archive 7 failed: stopped"), std::string::npos) << log;
    // The stop flag only ends the transfer; the shutdown is the main flow's.
    EXPECT_NE(patcher::state().logger, nullptr);
}

TEST_F(PatcherApi, TokenComesFromTheSettingsAndIsNeverShown)
{
    server_.script("version", "3");
    // Loading the settings replaces the values from SetUp, so the server's address and the short
    // time-out have to be in the file as well.
    write("CVAPatcher.ini", "[update]\r\ntoken=abc\r\nhost=" + server_.host() + "\r\ntimeout=2\r\n");
    patcher::createUpdateLogger();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    patcher::loadSettings();
    EXPECT_EQ(patcher::requestRemoteVersion(true), 3);
    // A failing download is included because it writes an error message, where a token could slip
    // out.
    server_.script("archive:download", replyWith(404, "no"));
    EXPECT_FALSE(patcher::downloadArchive(3, path("3.ZIP"), 10));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(server_.targets().size(), 2u);
    EXPECT_EQ(patchertest::queryValue(server_.targets()[0], "token"), "abc");
    EXPECT_EQ(out.find("abc"), std::string::npos);
    EXPECT_EQ(err.find("abc"), std::string::npos);
    EXPECT_EQ(read("update.log").find("abc"), std::string::npos);

    ::unlink(path("CVAPatcher.ini").c_str());
    // Without the file the defaults return, including the default host, which is why the host is
    // pointed back at the server before the next request.
    patcher::loadSettings();
    patcher::state().settings.host = server_.host();
    EXPECT_EQ(patcher::requestRemoteVersion(true), 3);
    EXPECT_EQ(patchertest::queryValue(server_.targets().back(), "token"), defaultToken);
}

// A bad value is replaced by its default and named in a warning. A key that is simply absent also
// gets its default, but silently.
TEST_F(PatcherApi, BadSettingsFallBackToDefaultsWithAWarning)
{
    patcher::createUpdateLogger();
    struct Row {
        const char* name;
        std::string content;
        const char* warning; // nullptr: no warning
    };
    // A host may not contain a path or query, since the base URL is built by placing it between
    // the scheme and a slash. The time-out must be a number, above zero and not as large as
    // 99999999999.
    const Row rows[] = {
        {"no section", "[other]\r\ntoken=x\r\n", "has no [update] section"},
        {"timeout letters", "[update]\r\ntimeout=abc\r\n", "\"timeout\""},
        {"timeout zero", "[update]\r\ntimeout=0\r\n", "\"timeout\""},
        {"timeout too large", "[update]\r\ntimeout=99999999999\r\n", "\"timeout\""},
        {"empty token", "[update]\r\ntoken=\r\n", "\"token\""},
        {"empty host", "[update]\r\nhost=\r\n", "\"host\""},
        {"host with a path", "[update]\r\nhost=evil.example/x?y=\r\n", "\"host\""},
        {"keys missing", "[update]\r\n", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        write("CVAPatcher.ini", row.content);
        const std::string before = read("update.log");
        patcher::loadSettings();
        const patcher::Settings& settings = patcher::state().settings;
        // All three settings are checked in each row, so one bad key must not disturb the other
        // two.
        EXPECT_EQ(settings.token, defaultToken);
        EXPECT_EQ(settings.host, patcher::defaultHost);
        EXPECT_EQ(settings.timeout, 60);
        const std::string logged = read("update.log").substr(before.size());
        if (row.warning == nullptr) {
            EXPECT_EQ(logged, "");
        } else {
            EXPECT_NE(logged.find("Warning> "), std::string::npos) << logged;
            EXPECT_NE(logged.find(row.warning), std::string::npos) << logged;
        }
    }
}

// Covers a server that stops after half the body and one that never answers. Both hold for 30 s,
// and the download must end on its own after 2 s of silence.
TEST_F(PatcherApi, StalledDownloadEndsAfterTheTimeout)
{
    patcher::createUpdateLogger();
    const std::string archive = testsupport::patternBody(40000);
    ScriptedReply halfSent = replyWith(200, archive.substr(0, 20000));
    halfSent.announcedLength = 40000;
    halfSent.holdAfterBody = std::chrono::milliseconds(30000);
    ScriptedReply silent;
    silent.silence = std::chrono::milliseconds(30000);
    for (const ScriptedReply& reply : {halfSent, silent}) {
        server_.script("archive:download", reply);
        const std::string before = read("update.log");
        testing::internal::CaptureStdout();
        const bool ok = patcher::downloadArchive(7, path("7.ZIP"), 40000);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok);
        EXPECT_EQ(out.find("Download complete!"), std::string::npos);
        // The 2 in the message is the time-out from SetUp; the wording tells a stall apart from a
        // short or refused transfer.
        EXPECT_NE(read("update.log").substr(before.size()).find("nothing arrived for 2 s"), std::string::npos);
    }
}
