/*
 * Checks how the launcher compares the number in a local "version" file with the number a web API
 * returns, and which URLs and tokens the API settings accept. The fixture points Services.ini at a
 * fake server, reloads the settings and creates a launcher; a test then writes a version file,
 * sets a reply, and reads the verdict or the requests the server recorded. Working directories,
 * service settings and the launcher are shared by the whole process, so the order of this setup
 * matters. The last two tests use the settings code without a server.
 */
#include "client/folders/working_directories.h"
#include "client/runtime/launcher.h"
#include "client/runtime/services.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using CVAClient::Launcher;
using testsupport::ScriptedReply;

namespace {

ScriptedReply reply(int status, std::string body, testsupport::HeaderList headers = {})
{
    ScriptedReply result;
    result.status = status;
    result.body = std::move(body);
    result.headers = std::move(headers);
    return result;
}

// The expected request target up to the local version, which the tests append. The token is the
// built-in default, because the fixture's Services.ini has a url but no token entry.
const char* const versionTarget =
    "/?get=update&action=version&token=cva_7302948561730294856173029485617302948561730&version=";

// A program folder with a Services.ini pointing at a fake web API whose reply
// the test sets, and a fresh launcher.
class LauncherVersion : public ::testing::Test {
protected:
    LauncherVersion()
        : server_(reply_.handler())
    {
        // The folder must be set and the file written before reload(), or the launcher would not
        // talk to the fake server.
        setWorkingDirectories(folder_.path(), folder_.path());
        testsupport::writeBytes(folder_ / "Services.ini", "[api]\nurl=" + server_.url("/") + "\n");
        CVAClient::Services::reload();
        Launcher::create();
    }
    ~LauncherVersion() override
    {
        // The body runs before the members are destroyed, so the server and the folder still exist
        // while the launcher goes away.
        Launcher::destroy();
        CVAClient::Services::reload();
    }

    void answer(ScriptedReply reply) { reply_.set(std::move(reply)); }
    void answer(const std::string& body) { answer(reply(200, body)); }
    // Dereferences the instance unchecked, which holds between create() in the constructor and
    // destroy() in the destructor.
    Launcher& launcher() { return *Launcher::instance(); }

    testsupport::TempFolder folder_{"launcher_version"};
    // Must stay declared before server_, whose constructor takes this object's handler; on
    // destruction the server then goes first.
    testsupport::SettableReply reply_;
    testsupport::FakeHttpServer server_;
};

TEST_F(LauncherVersion, VerdictsOfFileAndReply)
{
    struct Row {
        std::string file;
        ScriptedReply reply;
        std::string status;
    };
    // The 2900 ms limit in the loop lies just under these 3000 ms, so a launcher that sat through
    // the whole silence would fail the row.
    ScriptedReply silent = reply(200, "42");
    silent.silence = std::chrono::milliseconds(3000);
    ScriptedReply endless = reply(200, "42");
    endless.endless = true;
    // A number has to be the whole text: one trailing newline spoils the file or the reply. A good
    // body does not make up for status 500 or 404. The value -2147483649 is one below the smallest
    // 32-bit integer and is refused, while -5 is an ordinary version on both sides.
    const Row rows[] = {
        {"41", reply(200, "42"), "Outdated version detected! (41 < 42)"},
        {"43", reply(200, "42"), "Invalid version detected! (43 > 42)"},
        {"42", reply(200, "42"), "Latest version detected! (42)"},
        {"-5", reply(200, "-5"), "Latest version detected! (-5)"},
        {"42\n", reply(200, "42"), "Client error, skipping!"},
        {"42", reply(200, "42\n"), "API error, skipping!"},
        {"42", reply(200, ""), "API error, skipping!"},
        {"42", reply(200, "<html><body>42</body></html>"), "API error, skipping!"},
        {"42", reply(500, "42"), "API error, skipping!"},
        {"42", reply(404, "42"), "API error, skipping!"},
        {"42", reply(200, "-2147483649"), "API error, skipping!"},
        {"42", reply(200, std::string(5 * 1024 * 1024, '7')), "API error, skipping!"},
        {"42", silent, "API error, skipping!"},
        // A reply without end is cut off long before the time-out.
        {"42", endless, "API error, skipping!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file + " / " + row.reply.body.substr(0, 40));
        testsupport::writeBytes(folder_ / "version", row.file);
        answer(row.reply);
        // One launcher serves all rows and caches the local number, so without force the second
        // row would still compare 41 instead of 43.
        launcher().localVersion(true);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(launcher().versionStatus(), row.status);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
    }
}

TEST_F(LauncherVersion, RequestCarriesTokenAndLocalVersionAndIsSentOnEveryStatus)
{
    testsupport::writeBytes(folder_ / "version", "41");
    answer("42");
    // No forced read is needed: the launcher is new, so the first use reads 41 from the file. The
    // second call must ask the server again, not reuse the first answer.
    launcher().versionStatus();
    launcher().versionStatus();
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, std::string(versionTarget) + "41");
    EXPECT_EQ(requests[1].target, requests[0].target);
}

TEST_F(LauncherVersion, UnknownLocalVersionIsSentAsMinusOne)
{
    // No version file has been written in this test, which is what makes the local version
    // unknown.
    answer("42");
    EXPECT_EQ(launcher().remoteVersion(true), 42);
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].target, std::string(versionTarget) + "-1");
    // A cached answer is not asked again without force.
    EXPECT_EQ(launcher().remoteVersion(false), 42);
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(LauncherVersion, LocalVersionIsCachedUntilForced)
{
    testsupport::writeBytes(folder_ / "version", "41");
    EXPECT_EQ(launcher().localVersion(false), 41);
    testsupport::writeBytes(folder_ / "version", "50");
    EXPECT_EQ(launcher().localVersion(false), 41);
    EXPECT_EQ(launcher().localVersion(true), 50);
}

TEST_F(LauncherVersion, MalformedVersionFilesReadMinusOne)
{
    // The split literals matter: unsplit, \xBF would swallow the digits 42 as more hex, and \0
    // would join the 2 into one octal escape. The length 3 keeps the text from ending at its null
    // byte.
    const std::string files[] = {"",     " 42",         "42\r\n", "+42", "0x10", "99999999999", "\xEF\xBB\xBF" "42",
                                 "-1",   std::string("4\0" "2", 3), "\x01\xFF"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        testsupport::writeBytes(folder_ / "version", file);
        EXPECT_EQ(launcher().localVersion(true), -1);
    }
    // 4 GB, digits at the head and a hole after them: only the head is read.
    testsupport::writeBytes(folder_ / "version", std::string(64 * 1024, '7'));
    // The size is 2 to the power of 32, which would wrap to 0 in a 32-bit variable; 4LL keeps the
    // multiplication itself in 64 bits.
    ASSERT_EQ(::truncate((folder_ / "version").c_str(), 4LL * 1024 * 1024 * 1024), 0);
    EXPECT_EQ(launcher().localVersion(true), -1);
    // mkdir fails on a name that exists, so the file has to go before a folder can take its place.
    std::remove((folder_ / "version").c_str());
    ASSERT_EQ(::mkdir((folder_ / "version").c_str(), 0700), 0);
    EXPECT_EQ(launcher().localVersion(true), -1);
}

TEST_F(LauncherVersion, UnreadableVersionFileReadsMinusOne)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    // The content is valid, so the -1 comes from the failed read and not from the parsing.
    testsupport::writeBytes(folder_ / "version", "42");
    ::chmod((folder_ / "version").c_str(), 0);
    EXPECT_EQ(launcher().localVersion(true), -1);
}

TEST_F(LauncherVersion, RefusedPortAndRedirectLoopAreApiErrors)
{
    testsupport::writeBytes(folder_ / "version", "42");
    // The redirect leads back to the same server, which gives the same 302 again, so following it
    // would never reach a number.
    answer(reply(302, "", {{"Location", "/"}}));
    EXPECT_EQ(launcher().versionStatus(), "API error, skipping!");

    testsupport::writeBytes(folder_ / "Services.ini",
                            "[api]\nurl=http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/\n");
    CVAClient::Services::reload();
    EXPECT_EQ(launcher().versionStatus(), "API error, skipping!");
}

TEST_F(LauncherVersion, SecondCreateKeepsTheFirstInstance)
{
    Launcher* first = Launcher::instance();
    testsupport::writeBytes(folder_ / "version", "7");
    first->localVersion(true);
    // With an instance present, create() must neither replace it nor start it, so pointers handed
    // out earlier stay valid.
    Launcher::create();
    EXPECT_EQ(Launcher::instance(), first);
    EXPECT_EQ(Launcher::instance()->localVersion(false), 7);
    EXPECT_FALSE(Launcher::isRunning());
}

TEST(WebApiUrl, OnlyHttpsOrLoopbackHttpCarriesTheToken)
{
    const std::pair<std::string, bool> rows[] = {
        {"https://api.example.org/", true},   {"http://127.0.0.1:8080/", true}, {"http://localhost/", true},
        {"http://[::1]:99/", true},            {"http://example.org/", false},  {"ftp://x/", false},
        {"", false},                           {"https:///", false},            {"http://127.0.0.1.evil.org/", false},
        {"http://user@127.0.0.1/", false},     {"https://a b/", false},        {"https://" + std::string(1 << 20, 'a') + "/", false},
    };
    for (const auto& [url, accepted] : rows)
        EXPECT_EQ(CVAClient::Services::isAcceptedWebApiUrl(url), accepted) << url.substr(0, 40);
}

TEST(WebApiSettings, MissingOrBadEntriesGiveTheDefaults)
{
    testsupport::TempFolder folder("services");
    setWorkingDirectories(folder.path(), folder.path());
    const std::string defaultToken = "cva_7302948561730294856173029485617302948561730";
    const std::string files[] = {"", "[other]\nurl=https://x.org/\n", "[api]\nurl=ftp://x/\ntoken=\n",
                                 "[api]\nurl=http://example.org/\n", "[api]\nurl=" + std::string(1 << 20, 'h') + "\n"};
    // The folder holds no Services.ini yet, so the URL read next is the built-in default that the
    // rows are compared with.
    CVAClient::Services::reload();
    std::string defaultUrl = CVAClient::Services::webApi().url;
    EXPECT_EQ(defaultUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(defaultUrl.back(), '/');
    for (const std::string& file : files) {
        testsupport::writeBytes(folder / "Services.ini", file);
        CVAClient::Services::reload();
        EXPECT_EQ(CVAClient::Services::webApi().url, defaultUrl);
        EXPECT_EQ(CVAClient::Services::webApi().token, defaultToken);
    }
    // Both entries are valid here, so both defaults give way, and the path /v1/ is kept as part of
    // the URL.
    testsupport::writeBytes(folder / "Services.ini", "[api]\nurl=https://api.example.org/v1/\ntoken=abc_1\n");
    CVAClient::Services::reload();
    EXPECT_EQ(CVAClient::Services::webApi().url, "https://api.example.org/v1/");
    EXPECT_EQ(CVAClient::Services::webApi().token, "abc_1");
    CVAClient::Services::reload();
}

} // namespace
