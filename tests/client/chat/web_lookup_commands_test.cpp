// The web lookup and clock commands: the requests they make to a fake web
// service, what they print and what they say in chat, and the clock texts.

#include "client/chat/chat_fixture.h"

#include "client/chat/chat_web_commands.h"
#include "client/folders/working_directories.h"
#include "client/runtime/services.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <ostream>

using namespace CVAClient;
using testsupport::ReceivedRequest;
using testsupport::ScriptedReply;

namespace {

// The value of one multipart form field; "(none)" when the body has none.
std::string webFormField(const std::string& body, const std::string& name)
{
    // The closing quote is part of the marker, so a search for "operator" does not stop at the
    // field "operators".
    const std::string marker = "name=\"" + name + "\"";
    const std::size_t at = body.find(marker);
    if (at == std::string::npos)
        return "(none)";
    // A blank line ends the part's headers, and the value runs from there to the line break before
    // the next boundary. A value that itself holds a line break followed by two dashes would be
    // cut there.
    const std::size_t start = body.find("\r\n\r\n", at);
    const std::size_t end = body.find("\r\n--", start);
    // If start was not found, the search for end began past the body and found nothing either, so
    // checking both afterwards is enough.
    if (start == std::string::npos || end == std::string::npos)
        return "(none)";
    return body.substr(start + 4, end - start - 4);
}

ScriptedReply webReply(int status, std::string body)
{
    // Fields not set here keep their defaults; the tests that need a slow service set silence on
    // the returned reply.
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// A program folder whose Services.ini points every lookup at the fake.
class WebLookupFixture : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        // The working directories are process-wide, so the old ones are kept for TearDown before
        // they are replaced.
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        // The chat addresses are given without a closing slash and the api address with one. The
        // expected targets start with a single slash in both cases.
        const std::string base = server_.url("");
        testsupport::writeBytes(folder_ / "Services.ini", "[api]\nurl=" + server_.url("/") + "\n[chat]\njokes=" + base +
                                                              "\ndates=" + base + "\nsearch=" + base + "\n");
        // Comes last, once the folders point at the temporary one and the file is written, so that
        // the lookups use the fake's address.
        Services::reload();
    }
    void TearDown() override
    {
        chattest::ChatTest::TearDown();
        // The time-out is process-wide too, and some tests shorten it.
        chatSetWebTimeoutForTesting(0);
        setWorkingDirectories(savedProgram_, savedData_);
        // Has to follow the folder change. Reloading earlier would read the temporary Services.ini
        // again and leave later tests with the address of a stopped server.
        Services::reload();
    }

    // Sets the reply for the requests that follow, so a test can change it between commands.
    void answer(ScriptedReply reply) { reply_.set(std::move(reply)); }

    testsupport::TempFolder folder_{"chat_web"};
    // Must be declared before server_, which takes its handler from it. Members are destroyed in
    // reverse order, so the server also goes away first.
    testsupport::SettableReply reply_;
    testsupport::FakeHttpServer server_{reply_.handler()};
    std::string savedProgram_;
    std::string savedData_;
};

// An empty fields list leaves the request body unchecked. A field expected as "(none)" must be
// absent from the body.
struct WebRow {
    std::string line;
    ScriptedReply reply;
    std::string target;                         // path and query of the one request, "" for none
    std::vector<std::pair<std::string, std::string>> fields; // form fields expected
    std::vector<std::string> printed;
    std::vector<std::string> sent;
};

void PrintTo(const WebRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line);
}

class WebLookupCommands : public WebLookupFixture, public ::testing::WithParamInterface<WebRow> {};

// The first piece is a raw string, so its backslashes reach the JSON parser; the second is an
// ordinary one and has to double them. In the printed result the bold tags become quotes, the line
// break a space, and the two bytes of the accented letter are dropped. It must stay above webRows,
// which copies it during initialization.
const std::string searchBody = R"({"responseData":{"results":[{"titleNoFormatting":"<b>Ab<\/b>\nc",)"
                               "\"content\":\"\\u003cx\\u003e caf\xC3\xA9\"}]}}";

// Percent signs in replies are printed as they are and not read as formats. The failure words have
// an order: "error" wins over "undefined", and "undefined" over "Unknown". "/calc 5 op 3" sends
// everything from "op" on as the operator. "/ddate a b c" passes year, month and day along without
// checking that they are numbers. A yoda reply starting with a slash or spanning two lines is
// printed but not said in chat.
const WebRow webRows[] = {
    {"/calc operators", webReply(200, "+ - * /"), "/?CalcRPN", {{"operators", "1"}, {"operator", "(none)"}},
     {"Yellow: Supported operators are: + - * /"}, {}},
    {"/calc operator sin", webReply(200, "sin: sine"), "/?CalcRPN", {{"operator", "sin"}},
     {"Yellow: sin: sine"}, {}},
    {"/calc 5 op 3", webReply(200, "%s%n"), "/?CalcRPN", {{"operator", "op 3"}}, {"Yellow: %s%n"}, {}},
    {"/calc 2 stop", webReply(200, "x"), "/?CalcRPN", {{"operator", "stop"}}, {"Yellow: x"}, {}},
    {"/calc ops", webReply(200, "an error here undefined"), "/?CalcRPN", {}, {"Red: Invalid expression!"}, {}},
    {"/calc ops", webReply(200, "undefined Unknown"), "/?CalcRPN", {}, {"Red: Undefined operator!"}, {}},
    {"/calc ops", webReply(200, "Unknown action!"), "/?CalcRPN", {}, {"Red: Unknown action!"}, {}},
    {"/calc ops", webReply(500, "{\"error\":1}"), "/?CalcRPN", {}, {"Yellow: Supported operators are: "}, {}},
    {"/brannock", webReply(200, R"({"value":"A joke"})"), "/jokes/random", {}, {"Green: A joke"}, {}},
    {"/tessary", webReply(200, "not json"), "/jokes/random", {}, {"Red: Something went wrong!"}, {}},
    {"/gorrik", webReply(200, R"({"value":"/exit #4#%n"})"), "/jokes/random", {}, {"Green: /exit #4#%n"}, {}},
    {"/brannock", webReply(200, "null"), "/jokes/random", {}, {"Red: Something went wrong!"}, {}},
    {"/ddate 3178", webReply(200, R"({"ddate":"Boomtime"})"), "/?output=json&year=3178", {}, {"Green: Boomtime"}, {}},
    {"/ddate", webReply(200, R"({"other":1})"), "/?output=json", {}, {"Red: Something went wrong!"}, {}},
    {"/ddate a b c", webReply(200, R"({"ddate":""})"), "/?output=json&year=a&day=c&month=b", {}, {"Green: "}, {}},
    {"/google x", webReply(404, ""), "/ajax/services/search/web?v=1.0&q=x&userip=127.0.0.1", {},
     {"Red: Error 404 - Not Found!"}, {}},
    {"/search x", webReply(200, R"({"responseData":{}})"), "/ajax/services/search/web?v=1.0&q=x&userip=127.0.0.1",
     {}, {"Red: Invalid or empty google response!"}, {}},
    {"/google x", webReply(200, searchBody), "/ajax/services/search/web?v=1.0&q=x&userip=127.0.0.1", {},
     {"Green: \"Ab\" c", "Green: <x> caf"}, {}},
    {"/google", webReply(200, ""), "/ajax/services/search/web?v=1.0&q=&userip=127.0.0.1", {},
     {"Red: Invalid or empty google response!"}, {}},
    {"/yoda", webReply(200, ""), "", {}, {"Yellow: Speak like yoda for the next time I will. Herh herh herh."}, {}},
    {"/yoda hello there", webReply(200, R"({"contents":{"translated":"There, hello."}})"), "/?CalcYoda",
     {{"sentence", "hello there"}},
     {"Lavender: Converting to yoda speak... (may take a while)", "Green: There, hello."}, {"There, hello."}},
    {"/yodify x", webReply(200, R"({"contents":{"translated":"/exit force"}})"), "/?CalcYoda", {{"sentence", "x"}},
     {"Lavender: Converting to yoda speak... (may take a while)", "Green: /exit force"}, {}},
    {"/yodafy x", webReply(200, R"({"contents":{"translated":"a\nb"}})"), "/?CalcYoda", {},
     {"Lavender: Converting to yoda speak... (may take a while)", "Green: a", "Green: b"}, {}},
    {"/yoda x", webReply(200, R"({"contents":{}})"), "/?CalcYoda", {},
     {"Lavender: Converting to yoda speak... (may take a while)", "Red: Converting to yoda speak failed!"}, {}},
    {"/calc 90 sin rad", webReply(200, ""), "", {}, {}, {}}, // no calculator window
    {"/http", webReply(200, ""), "", {},
     {"Red: Command currently disabled due to missing functions (stripHTMLTags, qs string POST injection)"}, {}},
};

} // namespace

// The checks come straight after run, so they rely on the command's work being finished when run
// returns.
TEST_P(WebLookupCommands, RequestPrintsAndSends)
{
    const WebRow& row = GetParam();
    answer(row.reply);
    run(row.line);
    const std::vector<ReceivedRequest> requests = server_.requests();
    if (row.target.empty()) {
        EXPECT_TRUE(requests.empty());
    } else {
        // Has to be an ASSERT, because requests[0] is read below.
        ASSERT_EQ(requests.size(), 1u);
        // Query pairs go in the parameter table's order, which the order the
        // command sets them in decides: year, month, day, output keeps output
        // and year in one bucket and day before month in the other.
        EXPECT_EQ(requests[0].target, row.target);
        // Only targets with a query that is not a calculator or yoda call are checked for GET; the
        // joke requests have no query, so their method stays unchecked.
        if (row.target.find('?') != std::string::npos && row.target.find("?Calc") == std::string::npos) {
            EXPECT_EQ(requests[0].method, "GET");
        }
        for (const auto& [name, value] : row.fields) {
            EXPECT_EQ(webFormField(requests[0].body, name), value) << name;
        }
        if (!row.fields.empty()) {
            EXPECT_EQ(requests[0].method, "POST");
        }
    }
    EXPECT_EQ(recorder.printed(), row.printed);
    EXPECT_EQ(recorder.sent(), row.sent);
    // A flag left set would make the next threaded command be refused.
    EXPECT_FALSE(chatThreadRunning.load());
}

INSTANTIATE_TEST_SUITE_P(WebLookupCommands, WebLookupCommands, ::testing::ValuesIn(webRows));

using WebLookupCommandsEdges = WebLookupFixture;

TEST_F(WebLookupCommandsEdges, SilentServiceEndsAtTheTimeOutAndFreesTheSlot)
{
    chatSetWebTimeoutForTesting(300);
    ScriptedReply silent = webReply(200, R"({"value":"late"})");
    // Far longer than the 300 ms time-out, so the valid reply cannot arrive first and the failure
    // text can only come from the time-out.
    silent.silence = std::chrono::milliseconds(20000);
    answer(silent);
    run("/brannock");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: Something went wrong!"});
    EXPECT_FALSE(chatThreadRunning.load());
}

// The JSON is well formed, so it is the size alone that makes the command treat the reply as
// missing.
TEST_F(WebLookupCommandsEdges, LargeReplyCountsAsNone)
{
    answer(webReply(200, R"({"value":")" + std::string(100000, 'a') + "\"}"));
    run("/brannock");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: Something went wrong!"});
}

TEST_F(WebLookupCommandsEdges, SecondThreadedCommandIsRefusedWhileOneWaits)
{
    ScriptedReply slow = webReply(200, R"({"value":"done"})");
    slow.silence = std::chrono::milliseconds(20000);
    answer(slow);
    // Long enough for the first command to be still waiting when the second is entered.
    chatSetWebTimeoutForTesting(2000);
    // Uses execute where the other tests use run, because the second command has to come in while
    // the first is still waiting.
    ChatFactory::execute("/brannock");
    ChatFactory::execute("/time");
    // The refusal is the only line, so the waiting command has printed nothing yet.
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Red: Sorry, another threaded command is already running!"});
    // The exit's clean-up frees the waiting body within its attempts.
    EXPECT_EQ(ChatFactory::destroy(30, 1000), 0);
}

TEST_F(WebLookupCommandsEdges, HelpLinesCarryTheDeploymentValues)
{
    testsupport::writeBytes(folder_ / "Services.ini",
                            "[chat]\njokes=https://jokes.example.org/\nyodaSite=https://yoda.example.org\n"
                            "rpnArticle=https://wiki.example.org/RPN\n");
    Services::reload();
    // The joke help shows the host alone, without scheme or closing slash. The yoda help keeps the
    // scheme and adds the path, and the calculator help shows the article address unchanged.
    EXPECT_EQ(ChatCommandBrannock(nullptr).help().back(), "Great thx to jokes.example.org");
    EXPECT_EQ(ChatCommandYoda(nullptr).help().back(),
              "'%s text' Converts 'text' to Yoda-Speak. Great thx to https://yoda.example.org/api/yoda.");
    EXPECT_EQ(ChatCommandCalc(nullptr).help().back(),
              "Technical details: This is possible through RPN (https://wiki.example.org/RPN)");
}

// 253 bytes is the longest text that may be said, and 254 is refused. A text is also refused when
// it is empty, starts with one of the signs / # $ ! or holds a control character, including DEL.
// Bytes above 0x7F are allowed, so accented letters pass.
TEST(WebLookupCommandsYoda, OnlyPlainTextsAreSaid)
{
    EXPECT_TRUE(ChatCommandYoda::isSayable("Hello there, friend."));
    EXPECT_TRUE(ChatCommandYoda::isSayable(std::string(253, 'a')));
    EXPECT_TRUE(ChatCommandYoda::isSayable("caf\xC3\xA9"));
    // The last text needs its explicit length: without it the string would end at the zero byte
    // and be a plain "a", which may be said.
    for (const std::string& text : {std::string(), std::string(254, 'a'), std::string("/exit"), std::string("#UP"),
                                   std::string("$goto"), std::string("!x"), std::string("a\tb"),
                                   std::string("a\x7F"), std::string("a\0b", 3)})
        EXPECT_FALSE(ChatCommandYoda::isSayable(text)) << chattest::plainName(text);
}

// --- Clock -----------------------------------------------------------------------------

namespace {

class ClockCommands : public chattest::ChatTest {
protected:
    void TearDown() override
    {
        chattest::ChatTest::TearDown();
        // Empty functions take out the replacements, which would otherwise stay in place for later
        // tests.
        ChatCommandClock::setClockForTesting({}, {});
    }
    // Fixes the current time only; the empty second function leaves the conversion to calendar
    // fields as it is.
    void at(std::time_t seconds)
    {
        ChatCommandClock::setClockForTesting([seconds] { return seconds; }, {});
    }
};

} // namespace

TEST_F(ClockCommands, TimeDateAndSentence)
{
    // This lies 25509 seconds after midnight UTC: 7 hours are 25200, 5 minutes 300, and 9 seconds
    // remain, which gives 07:05:09.
    at(1709363109); // Saturday 2024-03-02 07:05:09 UTC
    run("/time");
    run("/date");
    run("/gdate");
    at(1711177509); // Saturday 2024-03-23
    run("/gdate");
    at(1709596800); // Tuesday 2024-03-05
    run("/gdate");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{
                                      "Green: Time is: 07:05:09",
                                      "Green: Date is: 2024-03-02",
                                      "Green: Today is Saturday, the 2nd day of March in the Year 2024.",
                                      "Green: Today is Saturday, the 23th day of March in the Year 2024.",
                                      "Green: Today is Tuesday, the 5th day of March in the Year 2024.",
                                  }));
}

TEST_F(ClockCommands, ClockPrintsItsHelp)
{
    run("/clock");
    const auto printed = recorder.printed();
    // Index 5 is read below, so at least six lines must be there.
    ASSERT_GE(printed.size(), 6u);
    EXPECT_EQ(printed[1], "LightBlue: '/clock' shows this help.");
    EXPECT_EQ(printed[5], "LightBlue: '/time' shows current time in HH:MM:SS format.");
}

TEST_F(ClockCommands, FailedConversionAndOutOfRangeNames)
{
    // The clock stays real and only the conversion fails; all three commands must report that
    // instead of printing an unset date.
    ChatCommandClock::setClockForTesting({}, [](std::time_t, std::tm&) { return false; });
    run("/time");
    run("/date");
    run("/gdate");
    ChatCommandClock::setClockForTesting({}, [](std::time_t, std::tm& out) {
        out = std::tm{};
        out.tm_wday = 7;
        out.tm_mon = 12;
        out.tm_mday = 21;
        // tm_year counts from 1900, so 100 is the year 2000.
        out.tm_year = 100;
        return true;
    });
    run("/gdate");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{
                                      "Red: Failed to get current time and date!",
                                      "Red: Failed to get current time and date!",
                                      "Red: Failed to get current time and date!",
                                      "Green: Today is ???, the 21th day of ??? in the Year 2000.",
                                  }));
}

// --- Schemes ---------------------------------------------------------------------------

namespace {

// Every plain-http request goes to the fake as to a proxy, which sees the
// whole address; https requests find no proxy and no host.
class WebLookupSchemes : public WebLookupFixture {
protected:
    // Built on the server of the base class, which is constructed before it and destroyed after
    // it.
    testsupport::PlainHttpProxy proxy_{server_};

    // Replaces the whole file, so the addresses written by SetUp are gone and a key left out falls
    // back to its built-in default.
    void settings(const std::string& text)
    {
        testsupport::writeBytes(folder_ / "Services.ini", text);
        Services::reload();
    }
};

} // namespace

// The rows cover a configured address with and without a closing slash and the built-in defaults.
// In each case exactly one slash follows the host.
TEST_F(WebLookupSchemes, DateAndSearchGoOverPlainHttpToAnyHost)
{
    struct Row {
        std::string settings;
        std::string line;
        std::string address; // the request's address without its query
    };
    const Row rows[] = {
        {"[chat]\ndates=http://dates.example.org\n", "/ddate 3178", "http://dates.example.org/"},
        {"[chat]\nsearch=http://search.example.org/\n", "/google x",
         "http://search.example.org/ajax/services/search/web"},
        {"", "/ddate", "http://dates.corvessa.invalid/"},
        {"", "/google x", "http://search.corvessa.invalid/ajax/services/search/web"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line + " with " + chattest::plainName(row.settings));
        settings(row.settings);
        answer(webReply(404, ""));
        // The server keeps the requests of earlier rows, so the count before the command shows
        // which one is new.
        const std::size_t before = server_.requests().size();
        run(row.line);
        const std::vector<ReceivedRequest> requests = server_.requests();
        // Stops the test if no request arrived, since back() would then return an earlier row's
        // request or read an empty list.
        ASSERT_EQ(requests.size(), before + 1);
        const std::string& target = requests.back().target;
        // Without a question mark find returns npos, and substr then keeps the whole address.
        EXPECT_EQ(target.substr(0, target.find('?')), row.address);
    }
}

// The proxy would catch any plain-http request whatever its host, so an empty list means that
// neither command sent one. Both use the web API, yoda with a sentence and calc with its operators
// query.
TEST_F(WebLookupSchemes, TheWebApiTokenNeverTravelsOverPlainHttpToAnotherHost)
{
    settings("[api]\nurl=http://api.example.org/\ntoken=secret\n");
    // A usable reply, so a request that did go out would not fail for want of an answer.
    answer(webReply(200, R"({"contents":{"translated":"no"}})"));
    run("/yoda hello");
    run("/calc operators");
    EXPECT_TRUE(server_.requests().empty());
}
