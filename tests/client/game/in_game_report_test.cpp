// The in-game report: its subject, its post to the forum's endpoint (a fake
// on 127.0.0.1 named by Services.ini) and its local copy.

#include "client/folders/working_directories.h"
#include "client/report.h"
#include "client/runtime/services.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"
#include "trellum/file.h"
#include "trellum/http.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using namespace CVAClient;
using testsupport::ScriptedReply;

namespace {

// Takes a report from subject line to HTTP post to local file and checks each stage. The fixture
// points the client's working folders at a temporary folder, writes a Services.ini there and
// reloads the settings, so posts go to a fake server whose scripted reply the test picks. The
// request it recorded is then taken apart and compared with what was passed in. Order matters: the
// server must exist before its address goes into the ini text, and the ini must be reloaded before
// postReport runs.
const char* const defaultToken = "q6t9w6p9z6h9u6g9v6n9a6c9f6l9y6o9";

// A multipart field's value as the fake received it; "" when absent.
std::string formField(const testsupport::ReceivedRequest& request, const std::string& name)
{
    // Everything after "boundary=" up to the end of the header is taken as the boundary, so this
    // relies on it being the last parameter and unquoted.
    const std::string type = request.header("Content-Type");
    const std::size_t at = type.find("boundary=");
    if (at == std::string::npos)
        return "";
    const std::string boundary = "\r\n--" + type.substr(at + 9);
    const std::string head = "name=\"" + name + "\"";
    const std::size_t field = request.body.find(head);
    if (field == std::string::npos)
        return "";
    // The first blank line after the field's name ends the part's headers; later blank lines
    // belong to the value. If none is found, start is npos, the next search finds nothing either,
    // and the check below catches both.
    const std::size_t start = request.body.find("\r\n\r\n", field);
    const std::size_t end = request.body.find(boundary, start);
    if (start == std::string::npos || end == std::string::npos)
        return "";
    // The four bytes CR LF CR LF are skipped: with start at 100 and a value of 2 bytes, end is
    // 106, and 106 - 100 - 4 gives 2.
    return request.body.substr(start + 4, end - start - 4);
}

// Each test gets its own program and data folders with the given
// Services.ini content.
class InGameReport : public testing::Test {
protected:
    void useServices(const std::string& ini)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before reload() reads it.
        std::ofstream(folder_ / "Services.ini") << ini;
        Services::reload();
    }
    // Program and data folder are the same one here, so Services.ini and Data/Report.txt both
    // belong under folder_.
    void SetUp() override { setWorkingDirectories(folder_.path(), folder_.path()); }
    void TearDown() override
    {
        // The loaded settings outlive a test, so the ini is removed first and the reload then
        // finds none of its values.
        std::filesystem::remove(folder_ / "Services.ini");
        Services::reload();
    }

    testsupport::TempFolder folder_;
};

ScriptedReply answer(int status, std::string body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Progress callback that asks for an abort on its first call by returning nonzero, whatever the
// byte counts are.
int abortAtOnce(void*, std::int64_t, std::int64_t, std::int64_t, std::int64_t)
{
    return 1;
}

} // namespace

TEST(InGameReportSubject, Table)
{
    // An empty subject means the report is refused: for category 9, a three-letter or empty
    // author, or an empty text. Category 12 and the largest value still get a subject, tagged
    // [Unknown]. The percent signs must come out unchanged, so the text may not serve as a format
    // string.
    struct Row {
        std::uint32_t category;
        std::string author;
        std::string text;
        std::string subject;
    } rows[] = {
        {0, "Tester", "Game crashes", "[Bug] Tester: Game crashes"},
        {0, "tESTER", "Game crashes", "[Bug] tESTER: Game crashes"},
        {8, "Tester", "x", "[Task] Tester: x"},
        {12, "Tester", "x", "[Unknown] Tester: x"},
        {4294967295u, "Tester", "x", "[Unknown] Tester: x"},
        {9, "Tester", "x", ""},
        {0, "Tes", "x", ""},
        {0, "", "x", ""},
        {0, "Tester", "", ""},
        {0, "Tester", "%s%n [/quote]", "[Bug] Tester: %s%n [/quote]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(makeReportSubject(row.category, row.author, row.text), row.subject) << row.author << row.text;

    // "[Bug] Tester: " is 14 characters.
    const std::string seventy(70 - 14, 'a');
    // 14 + 56 characters make exactly 70, the longest subject that stays whole. One more makes 71,
    // which is cut to 67 characters plus three dots, again 70.
    EXPECT_EQ(makeReportSubject(0, "Tester", seventy), "[Bug] Tester: " + seventy);
    const std::string seventyOne = seventy + "b";
    EXPECT_EQ(makeReportSubject(0, "Tester", seventyOne), ("[Bug] Tester: " + seventyOne).substr(0, 67) + "...");
    // With a megabyte of author the prefix alone passes the limit, so the cut has to apply to the
    // whole subject and not just to the text.
    EXPECT_EQ(makeReportSubject(0, std::string(1 << 20, 'A'), std::string(1 << 20, 'x')).size(), 70u);
}

TEST_F(InGameReport, PostsSubjectAndBodyToTheConfiguredEndpoint)
{
    testsupport::SettableReply reply;
    reply.set(answer(200, "17"));
    testsupport::FakeHttpServer server(reply.handler());
    useServices("[report]\nurl = " + server.url("/forum/misc.php") + "\n");

    // Line ends, a control byte and a two-byte UTF-8 character must arrive unchanged. The CR LF
    // inside is not followed by the boundary, so formField does not stop there.
    const std::string body = std::string("[quote=Tester]Game crashes[/quote]\n\r\n\x01\xC3\xA9") + std::string(3000, 'z');
    EXPECT_EQ(postReport(nullptr, "[Bug] Tester: Game crashes", body), 17);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The ini text sets no token, so the default one is expected in the query.
    EXPECT_EQ(requests[0].target, std::string("/forum/misc.php?cva=report_ingame&token=") + defaultToken);
    EXPECT_EQ(formField(requests[0], "subject"), "[Bug] Tester: Game crashes");
    EXPECT_EQ(formField(requests[0], "report"), body);
}

TEST_F(InGameReport, OnlyACompleteNumericOkAnswerCounts)
{
    testsupport::SettableReply reply;
    testsupport::FakeHttpServer server(reply.handler());
    useServices("[report]\nurl = " + server.url("/forum/misc.php") + "\n");
    // A result other than 0 needs status 200 and a body that is a number fitting 32 bits:
    // 99999999999 is above 2147483647 and gives 0, and so does a megabyte of sevens.
    struct Row {
        int status;
        std::string answer;
        std::int32_t result;
    } rows[] = {{200, "17", 17},   {200, "abc", 0}, {200, "", 0}, {200, "99999999999", 0},
                {500, "17", 0},    {401, "17", 0},  {200, std::string(1 << 20, '7'), 0}};
    for (const Row& row : rows) {
        reply.set(answer(row.status, row.answer));
        EXPECT_EQ(postReport(nullptr, "s", "b"), row.result) << row.status << " " << row.answer.substr(0, 20);
    }
    // The server would answer 17 again, so a 0 can only come from the callback.
    reply.set(answer(200, "17"));
    EXPECT_EQ(postReport(abortAtOnce, "s", "b"), 0);
}

TEST_F(InGameReport, ARefusedOrSilentEndpointGivesNothing)
{
    // The address is copied out because the server is destroyed at the end of the block; after
    // that nothing listens on its port.
    std::string refused;
    {
        testsupport::FakeHttpServer gone([](const testsupport::ReceivedRequest&) { return ScriptedReply{}; });
        refused = gone.url("/forum/misc.php");
    }
    useServices("[report]\nurl = " + refused + "\n");
    EXPECT_EQ(postReport(nullptr, "s", "b"), 0);

    testsupport::SettableReply reply;
    ScriptedReply silent;
    // Five minutes of silence far exceed the one-second timeout set below, so the post has to end
    // by the timeout and not by an answer.
    silent.silence = std::chrono::minutes(5);
    reply.set(silent);
    testsupport::FakeHttpServer server(reply.handler());
    useServices("[report]\nurl = " + server.url("/forum/misc.php") + "\ntimeout = 1\n");
    EXPECT_EQ(Services::reportEndpoint().timeoutSeconds, 1u);
    EXPECT_EQ(postReport(nullptr, "s", "b"), 0);
}

TEST_F(InGameReport, EndpointSettings)
{
    useServices("");
    EXPECT_EQ(Services::reportEndpoint().url, Services::webPages().site + "/forum/misc.php");
    EXPECT_EQ(Services::reportEndpoint().url, "https://www.corvessa.invalid/forum/misc.php");
    EXPECT_EQ(Services::reportEndpoint().token, defaultToken);
    EXPECT_EQ(Services::reportEndpoint().timeoutSeconds, 30u);

    // Each setting falls back by itself: the first row loses both address and timeout, the third
    // keeps its address and loses only the timeout. Plain http is taken for localhost but not for
    // example.org, and ftp or a space in the address is refused. Timeouts of 0, 301, -5 and "abc"
    // become 30, while 300 is kept. The token is taken in each row, even beside a refused address.
    struct Row {
        std::string url;
        std::string timeout;
        std::string takenUrl;
        unsigned takenTimeout;
    } rows[] = {
        {"http://example.org/forum/misc.php", "0", "https://www.corvessa.invalid/forum/misc.php", 30},
        {"https://forum.example.org/misc.php", "300", "https://forum.example.org/misc.php", 300},
        {"http://localhost:9/x", "301", "http://localhost:9/x", 30},
        {"ftp://127.0.0.1/x", "abc", "https://www.corvessa.invalid/forum/misc.php", 30},
        {"https://a.example/x y", "-5", "https://www.corvessa.invalid/forum/misc.php", 30},
    };
    for (const Row& row : rows) {
        useServices("[report]\nurl = " + row.url + "\ntimeout = " + row.timeout + "\ntoken = tok\n");
        EXPECT_EQ(Services::reportEndpoint().url, row.takenUrl) << row.url;
        EXPECT_EQ(Services::reportEndpoint().timeoutSeconds, row.takenTimeout) << row.timeout;
        EXPECT_EQ(Services::reportEndpoint().token, "tok");
    }
}

TEST_F(InGameReport, TheTokenTravelsOnlyInTheRequestLine)
{
    testsupport::SettableReply reply;
    reply.set(answer(200, "5"));
    testsupport::FakeHttpServer server(reply.handler());
    useServices("[report]\nurl = " + server.url("/forum/misc.php") + "\ntoken = tok_test_123\n");
    EXPECT_EQ(postReport(nullptr, "subject", "body"), 5);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].target.find("token=tok_test_123"), std::string::npos);
    EXPECT_EQ(requests[0].body.find("tok_test_123"), std::string::npos);
    for (const auto& header : requests[0].headers)
        EXPECT_EQ(header.second.find("tok_test_123"), std::string::npos) << header.first;
}

TEST_F(InGameReport, TheFileHoldsSubjectRuleAndBody)
{
    // A missing Data folder is not created by the writer; it reports false and leaves the disk as
    // it was.
    EXPECT_FALSE(writeReportFile("s", "b"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Data"));

    std::filesystem::create_directory(folder_ / "Data");
    const std::string body = "line one\nline two\r\n[/quote]";
    // The file is compared whole after a second write, so any remainder of this first report would
    // show.
    EXPECT_TRUE(writeReportFile("first", "old body that is longer"));
    EXPECT_TRUE(writeReportFile("[Bug] Tester: Game crashes", body));
    EXPECT_EQ(Trellum::readFile(folder_ / "Data/Report.txt"),
              "[Bug] Tester: Game crashes\n" + std::string(80, '=') + "\n" + body);

    // "Report.txt" a folder: false, the folder left alone.
    std::filesystem::remove(folder_ / "Data/Report.txt");
    // The earlier file has to be removed first, as a folder cannot be created under a name that a
    // file holds.
    std::filesystem::create_directory(folder_ / "Data/Report.txt");
    EXPECT_FALSE(writeReportFile("s", "b"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Data/Report.txt"));
}

TEST_F(InGameReport, DataAsAFileOrReadOnlyGivesFalse)
{
    std::ofstream(folder_ / "Data") << "not a folder";
    EXPECT_FALSE(writeReportFile("s", "b"));
    EXPECT_EQ(Trellum::readFile(folder_ / "Data"), "not a folder");
    std::filesystem::remove(folder_ / "Data");

    // Permission bits do not stop root from writing, so the read-only half could not fail as
    // expected there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    std::filesystem::create_directory(folder_ / "Data");
    std::filesystem::permissions(folder_ / "Data", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(writeReportFile("s", "b"));
    std::filesystem::permissions(folder_ / "Data", std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Data/Report.txt"));
}
