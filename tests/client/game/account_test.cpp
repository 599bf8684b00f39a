// The account service against a fake on 127.0.0.1: password and token
// login, the reply checks, the records and the lookups.

#include "client/net/account.h"
#include "client/world/parsefile.h"
#include "client/stretch/vudavir_evod.h"
#include "game_test_support.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

#include <memory>

using gametest::FatalRecorder;
using testsupport::FakeHttpServer;
using testsupport::ReceivedRequest;
using testsupport::ScriptedReply;

namespace {

// --- Reply bodies ---------------------------------------------------------------

std::string quoted(const std::string& text)
{
    // Nothing is escaped, so the text must not hold a quote or a backslash, or the reply stops
    // being valid JSON.
    return "\"" + text + "\"";
}

// Names the actions by index: a count of 3 gives ["a0","a1","a2"] and 0 gives []. Tests can then
// tell from a name which position it came from.
std::string actionsJson(int count, const std::string& prefix = "a")
{
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + quoted(prefix + std::to_string(i));
    return out + "]";
}

// id and serverId go in as raw JSON, so a row can pass a quoted text or "-6" to spoil the type.
// The password follows from the name: "Nova" gets "pw-Nova".
std::string characterJson(const std::string& name, const std::string& id = "5", int actions = 30,
                          const std::string& serverId = "1")
{
    return "{\"actions\":" + actionsJson(actions) + ",\"character\":" + quoted(name) + ",\"id\":" + id
        + ",\"password\":\"pw-" + name + "\",\"server_id\":" + serverId + "}";
}

// port and id are raw JSON as well, which lets a row send a number too large for 16 bits.
std::string serverJson(const std::string& address, const std::string& port, const std::string& id = "1")
{
    return "{\"address\":" + quoted(address) + ",\"id\":" + id + ",\"name\":\"Alpha\",\"port\":" + port + "}";
}

// The defaults make a reply that the login accepts, so a test changes just the part it is about.
// Numbers are kept as text and pasted in unquoted, which allows values no integer field could
// hold, such as the 20-digit status.
struct LoginParts {
    std::string account = "{\"account\":\"acc\",\"email\":\"e@x.invalid\",\"id\":12,\"registered\":1700000000}";
    // Kept apart from the vector on purpose: the count sent can disagree with the entries sent.
    // The same holds for serverCount.
    std::string characterCount = "2";
    std::vector<std::string> characters = {characterJson("Nova"), characterJson("Vega", "6")};
    std::string serverCount = "2";
    std::vector<std::string> servers = {serverJson("10.0.0.1", "4000"), serverJson("10.0.0.2", "4001", "2")};
    std::string status = "200";
    std::string error;
    std::string version = "1";
    std::string endpoint = "/api/v1/client/auth/login";
};

// The comma depends on whether the output is still empty, so the items must not be empty strings;
// an empty first item would lose its separator.
std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ",") + item;
    return out;
}

// endpoint and error are quoted here; payload, status and version are inserted as raw JSON and
// must already be well formed unless a test wants them broken.
std::string envelope(const std::string& endpoint, const std::string& payload, const std::string& status,
                     const std::string& error, const std::string& version)
{
    return "{\"endpoint\":" + quoted(endpoint) + ",\"error\":" + quoted(error) + ",\"payload\":" + payload
        + ",\"runtime\":0.01,\"status\":" + status + ",\"version\":" + version + "}";
}

std::string loginBody(const LoginParts& parts = {})
{
    const std::string payload = "{\"account\":" + parts.account + ",\"characters\":{\"count\":" + parts.characterCount
        + ",\"data\":[" + joined(parts.characters) + "]},\"servers\":{\"count\":" + parts.serverCount + ",\"data\":["
        + joined(parts.servers) + "]}}";
    return envelope(parts.endpoint, payload, parts.status, parts.error, parts.version);
}

std::string tokenBody(const std::string& payload, const std::string& status = "200")
{
    return envelope("/api/v1/client/auth/token", payload, status, "", "1");
}

// --- The fake service and the recorded windows -----------------------------------

class FakeAccountService {
public:
    // The handler picks the body when a request arrives, so a body set after construction applies
    // to the next login. Any path other than the token one gets the login body. The base address
    // is set in the constructor body because the port is known once server_ exists.
    FakeAccountService()
        : server_([this](const ReceivedRequest& request) {
              ScriptedReply reply;
              reply.body = request.path() == "/api/v1/client/auth/token" ? tokenBody_ : loginBody_;
              return reply;
          })
    {
        CVAClient::setAccountServiceBaseForTesting("http://127.0.0.1:" + std::to_string(server_.port()));
    }
    // Names under the reserved .invalid domain do not resolve, so a login made after the fake is
    // gone cannot reach whatever took over its port.
    ~FakeAccountService() { CVAClient::setAccountServiceBaseForTesting("https://invalid.invalid"); }

    void setLoginBody(std::string body) { loginBody_ = std::move(body); }
    void setTokenBody(std::string body) { tokenBody_ = std::move(body); }
    FakeHttpServer& server() { return server_; }

private:
    std::string loginBody_ = loginBody();
    // Starts empty, so a test that expects a token login to succeed has to set a body first.
    std::string tokenBody_;
    // Declared last, so it is built after both bodies and destroyed before them; its handler reads
    // them through this.
    FakeHttpServer server_;
};

class RecordingInterface : public CVAClient::AccountLoginInterface {
public:
    // Keeps a reference to the caller's vector, which therefore must outlive this object. The
    // interface object itself is owned by the client once handed over, so the tests read the calls
    // from the vector.
    explicit RecordingInterface(std::vector<std::string>& calls) : calls_(calls) {}
    void hideAccountWindow() override { calls_.push_back("hide"); }
    void showAccountWindow() override { calls_.push_back("show"); }
    void focusAccountWindow() override { calls_.push_back("focus"); }
    // Answers without recording, so this query does not show up in the expected call lists.
    bool isModalWindowOpen() override { return false; }
    int showDialog(const std::string& title, const std::string& text, int type, int buttons, bool owned) override
    {
        calls_.push_back("dialog " + title + "|" + text + "|" + std::to_string(type) + "|" + std::to_string(buttons)
                         + (owned ? "|owned" : "|separate"));
        // An arbitrary handle. A later "close 7" in the list proves that the client closes the
        // dialog it was given here.
        return 7;
    }
    void closeDialog(int dialog) override { calls_.push_back("close " + std::to_string(dialog)); }
    void showMessage(const std::string& text, const std::string& title) override
    {
        calls_.push_back("message " + title + "|" + text);
    }
    void runGameTick() override { calls_.push_back("tick"); }

private:
    std::vector<std::string>& calls_;
};

// Fixture for all the account tests. service_ is constructed with the fixture, before SetUp, so
// its base address is already set when the reset runs and the tests count on the reset leaving it
// in place.
class AccountApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVAClient::resetAccountForTesting();
        CVAClient::setAccountLoginInterface(std::make_unique<RecordingInterface>(calls_));
    }
    void TearDown() override
    {
        // Drops the recording interface while calls_ still exists, since the recorder writes
        // through a reference to it.
        CVAClient::setAccountLoginInterface(nullptr);
        CVAClient::resetAccountForTesting();
    }

    std::vector<std::string> calls_;
    FakeAccountService service_;
};

// The full order of window calls for an accepted password login: one tick while the dialog is up,
// and one after the window is shown and focused. The refusal tests reuse entry 1, the dialog text.
const std::vector<std::string> successCalls = {
    "hide", "dialog Login|Authentication with username and password...|2|5|owned", "tick", "close 7", "show",
    "focus", "tick"};

TEST_F(AccountApiTest, PasswordLoginFillsTheRecordsInReplyOrder)
{
    CVAClient::loginWithPassword("pilot", "s3cret");
    EXPECT_EQ(calls_, successCalls);
    EXPECT_TRUE(CVAClient::isAccountLoggedInForTesting());
    const CVAClient::AccountInfo info = CVAClient::accountInfoForTesting();
    EXPECT_EQ(info.account, "acc");
    EXPECT_EQ(info.email, "e@x.invalid");
    EXPECT_EQ(info.id, 12u);
    EXPECT_EQ(info.registered, 1700000000u);
    const auto characters = CVAClient::accountCharacters();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0].character, "Nova");
    EXPECT_EQ(characters[0].password, "pw-Nova");
    // The last index is checked along with the size: with 30 actions counted from zero, the final
    // one is "a29".
    EXPECT_EQ(characters[0].actions.size(), 30u);
    EXPECT_EQ(characters[0].actions[29], "a29");
    EXPECT_EQ(characters[1].character, "Vega");
    EXPECT_EQ(characters[1].id, 6u);
    const auto servers = CVAClient::accountServers();
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].address, "10.0.0.1");
    EXPECT_EQ(servers[1].port, 4001);

    const std::vector<ReceivedRequest> requests = service_.server().requests();
    // Exactly one request: a successful login is not sent twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path(), "/api/v1/client/auth/login");
    EXPECT_NE(requests[0].header("Content-Type").find("multipart/form-data"), std::string::npos);
    // In a multipart body a blank line separates the part's headers from its value. Matching the
    // line break after the value too means that a longer value such as "pilot2" would fail.
    EXPECT_NE(requests[0].body.find("name=\"username\"\r\n\r\npilot\r\n"), std::string::npos);
    EXPECT_NE(requests[0].body.find("name=\"password\"\r\n\r\ns3cret\r\n"), std::string::npos);
}

// --- Refusals ------------------------------------------------------------------------

struct RefusalRow {
    // Also becomes the suffix of the test name, so it may hold just letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    std::string body;
    const char* message;
};

// GoogleTest finds this by argument type and prints the row's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const RefusalRow& row, std::ostream* os)
{
    *os << row.name;
}

// Starts from the accepted reply and applies the change, so whatever the test sees differently
// comes from that change.
LoginParts with(std::function<void(LoginParts&)> change)
{
    LoginParts parts;
    change(parts);
    return parts;
}

class AccountApiRefusals : public AccountApiTest, public ::testing::WithParamInterface<RefusalRow> {};

// A good login comes first to fill the records. The refused one must then leave them as they were,
// so a reply has to be checked before it replaces anything. Compared with success, the message
// comes between closing the dialog and showing the window, and there is no focus call.
TEST_P(AccountApiRefusals, ShowTheErrorAndKeepTheEarlierLogin)
{
    CVAClient::loginWithPassword("pilot", "s3cret");
    ASSERT_EQ(CVAClient::accountCharacters().size(), 2u);
    calls_.clear();
    service_.setLoginBody(GetParam().body);
    CVAClient::loginWithPassword("pilot", "s3cret");
    EXPECT_EQ(calls_, (std::vector<std::string>{"hide", successCalls[1], "tick", "close 7",
                                                 std::string("message Error|") + GetParam().message, "show", "tick"}));
    EXPECT_EQ(CVAClient::accountCharacters().size(), 2u);
    EXPECT_EQ(CVAClient::accountServers().size(), 2u);
    EXPECT_TRUE(CVAClient::isAccountLoggedInForTesting());
}

// The number in the message tells how far the reply got. Bodies refused as a whole give 0, among
// them one with a leading space, which plain JSON would allow. A readable envelope with wrong
// contents gives its own status, 200. A status of twenty nines does not fit 64 bits and gives 0
// again. The first character needs its 30 actions here, while the data rows below accept a later
// one with 29.
INSTANTIATE_TEST_SUITE_P(
    Rows, AccountApiRefusals,
    ::testing::Values(
        RefusalRow{"LeadingSpace", " " + loginBody(), "API Error #0: ''"},
        RefusalRow{"NotJson", "<html>busy</html>", "API Error #0: ''"},
        RefusalRow{"JsonArray", "[" + loginBody() + "]", "API Error #0: ''"},
        RefusalRow{"Empty", "", "API Error #0: ''"},
        RefusalRow{"VersionTwo", loginBody(with([](LoginParts& p) { p.version = "2"; })), "API Error #200: ''"},
        RefusalRow{"WrongEndpoint", loginBody(with([](LoginParts& p) { p.endpoint = "/api/v1/client/auth/token"; })),
                   "API Error #200: ''"},
        RefusalRow{"AccountWithFifthMember",
                   loginBody(with([](LoginParts& p) {
                       // The four expected members are all present, so the extra one alone causes
                       // the refusal.
                       p.account = "{\"account\":\"a\",\"email\":\"e\",\"id\":1,\"registered\":2,\"extra\":3}";
                   })),
                   "API Error #200: ''"},
        RefusalRow{"FirstCharacterWith29Actions",
                   loginBody(with([](LoginParts& p) { p.characters[0] = characterJson("Nova", "5", 29); })),
                   "API Error #200: ''"},
        RefusalRow{"Banned", loginBody(with([](LoginParts& p) {
                       // Both the status and the error text change, because the message shows
                       // both: "#403: 'banned'".
                       p.status = "403";
                       p.error = "banned";
                   })),
                   "API Error #403: 'banned'"},
        RefusalRow{"HugeStatus", loginBody(with([](LoginParts& p) { p.status = "99999999999999999999"; })),
                   "API Error #0: ''"},
        RefusalRow{"TenThousandCharacters", std::string(10000, 'x'), "API Error #0: ''"}),
    [](const ::testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

TEST_F(AccountApiTest, UnreachableOrTlsAgainstPlainServiceIsNoReply)
{
    // The first base speaks TLS to a port that answers in plain HTTP; the second names a port
    // where no listener is expected. Both entries must be std::string, since a braced list in a
    // range-for needs a single element type.
    for (const std::string& base : {"https://127.0.0.1:" + std::to_string(service_.server().port()),
                                     std::string("http://127.0.0.1:1")}) {
        SCOPED_TRACE(base);
        CVAClient::setAccountServiceBaseForTesting(base);
        calls_.clear();
        CVAClient::loginWithPassword("pilot", "s3cret");
        // Entry 4 is the message, after hide, dialog, tick and close. Clearing the calls on each
        // pass keeps that index right.
        EXPECT_EQ(calls_[4], "message Error|API Error #0: ''");
        EXPECT_FALSE(CVAClient::isAccountLoggedInForTesting());
    }
}

// A reply is read up to 1 MiB: a valid login padded past it is no reply, one
// just below it is taken.
TEST_F(AccountApiTest, AReplyOverTheLimitIsNoReply)
{
    // Pads the email and leaves the rest valid, so size is the one thing that can make this login
    // fail.
    const auto paddedLogin = [](std::size_t emailBytes) {
        return loginBody(with([&](LoginParts& p) {
            p.account = "{\"account\":\"acc\",\"email\":\"" + std::string(emailBytes, 'e') +
                        "\",\"id\":12,\"registered\":1700000000}";
        }));
    };
    // 2,097,152 bytes of email, twice the limit of 1,048,576.
    service_.setLoginBody(paddedLogin(2 * 1024 * 1024));
    CVAClient::loginWithPassword("pilot", "s3cret");
    EXPECT_EQ(calls_[4], "message Error|API Error #0: ''");
    EXPECT_FALSE(CVAClient::isAccountLoggedInForTesting());

    calls_.clear();
    // A million bytes of email leaves 48,576 below the limit, far more than the rest of the reply
    // takes.
    service_.setLoginBody(paddedLogin(1000 * 1000));
    CVAClient::loginWithPassword("pilot", "s3cret");
    EXPECT_EQ(calls_, successCalls);
    // The full length shows that the long value was stored without being cut.
    EXPECT_EQ(CVAClient::accountInfoForTesting().email.size(), 1000u * 1000u);
}

// --- Data rows --------------------------------------------------------------------------

struct DataRow {
    const char* name;
    LoginParts parts;
    std::vector<std::string> characters; // names, in order
    std::vector<std::uint16_t> ports;    // server ports, in order
};

void PrintTo(const DataRow& row, std::ostream* os)
{
    *os << row.name;
}

class AccountApiData : public AccountApiTest, public ::testing::WithParamInterface<DataRow> {};

// These replies are odd but accepted. Entries that cannot be read are left out of the lists, and
// the login still succeeds.
TEST_P(AccountApiData, ListsHoldWhatTheReplyHas)
{
    service_.setLoginBody(loginBody(GetParam().parts));
    CVAClient::loginWithPassword("pilot", "s3cret");
    ASSERT_TRUE(CVAClient::isAccountLoggedInForTesting());
    std::vector<std::string> names;
    for (const CVAClient::AccountCharacter& character : CVAClient::accountCharacters()) {
        // Holds for the row that sends 29 actions too, because the missing one is filled in.
        EXPECT_EQ(character.actions.size(), 30u);
        names.push_back(character.character);
    }
    EXPECT_EQ(names, GetParam().characters);
    std::vector<std::uint16_t> ports;
    for (const CVAClient::AccountServer& server : CVAClient::accountServers())
        ports.push_back(server.port);
    EXPECT_EQ(ports, GetParam().ports);
}

// The list ends at the count or at the array, whichever comes first: 0 gives none of two
// characters, while 5 and 4294967295 both give two. A port is cut to 16 bits, so 70000 becomes
// 70000 - 65536 = 4464. A later character with a text or negative id, or a later server without a
// port, is dropped and the earlier entry stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, AccountApiData,
    ::testing::Values(
        DataRow{"CountZero", with([](LoginParts& p) { p.characterCount = "0"; }), {}, {4000, 4001}},
        DataRow{"CountAboveTheArray", with([](LoginParts& p) { p.characterCount = "5"; }), {"Nova", "Vega"},
                {4000, 4001}},
        DataRow{"CountOfFourBillion", with([](LoginParts& p) { p.characterCount = "4294967295"; }),
                {"Nova", "Vega"}, {4000, 4001}},
        DataRow{"LaterCharacterWith29Actions",
                with([](LoginParts& p) { p.characters[1] = characterJson("Vega", "6", 29); }), {"Nova", "Vega"},
                {4000, 4001}},
        DataRow{"PortCutTo16Bits", with([](LoginParts& p) { p.servers[1] = serverJson("10.0.0.2", "70000"); }),
                {"Nova", "Vega"}, {4000, 4464}},
        DataRow{"LaterIdGivenAsText", with([](LoginParts& p) { p.characters[1] = characterJson("Vega", "\"abc\""); }),
                {"Nova"}, {4000, 4001}},
        DataRow{"LaterIdNegative", with([](LoginParts& p) { p.characters[1] = characterJson("Vega", "-6"); }),
                {"Nova"}, {4000, 4001}},
        DataRow{"LaterServerWithoutPort",
                with([](LoginParts& p) { p.servers[1] = "{\"address\":\"x\",\"id\":2,\"name\":\"B\"}"; }),
                {"Nova", "Vega"}, {4000}}),
    [](const ::testing::TestParamInfo<DataRow>& info) { return std::string(info.param.name); });

// The 29 names sent fill indexes 0 to 28, and index 29 is present but empty.
TEST_F(AccountApiTest, LaterCharacterWith29ActionsGetsAnEmptyLastAction)
{
    service_.setLoginBody(loginBody(with([](LoginParts& p) { p.characters[1] = characterJson("Vega", "6", 29); })));
    CVAClient::loginWithPassword("pilot", "s3cret");
    const auto characters = CVAClient::accountCharacters();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[1].actions[28], "a28");
    EXPECT_EQ(characters[1].actions[29], "");
}

TEST_F(AccountApiTest, LookupsGiveCopiesOrEmptyRecords)
{
    service_.setLoginBody(loginBody(with([](LoginParts& p) { p.servers[0] = serverJson("1.2.3.4", "4000"); })));
    CVAClient::loginWithPassword("pilot", "s3cret");
    // Text without exactly one colon, with no port, with a port that is not a number, or with one
    // out of range or negative finds nothing. The miss shows as a record with an empty address.
    for (const char* text : {"1.2.3.4:", "1.2.3.4", "1.2.3.4:5:6", "1.2.3.4:x", "", ":", "a:b:c", "1.2.3.4:99999",
                             "1.2.3.4:-4000"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CVAClient::findAccountServerByText(text).address, "");
    }
    EXPECT_EQ(CVAClient::findAccountServerByText("1.2.3.4:4000").id, 1u);
    // A port beyond 16 bits names no server, even one whose low bits match.
    EXPECT_EQ(CVAClient::findAccountServerByText("1.2.3.4:69536").id, 0u);
    EXPECT_EQ(CVAClient::findAccountCharacter(1, "Vega").id, 6u);
    // Names are compared with case, so "vega" does not find "Vega".
    EXPECT_EQ(CVAClient::findAccountCharacter(1, "vega").character, "");
    // Both characters are on server 1, so this is a miss; even the empty record carries 30
    // actions, and a caller can index the slots without checking first.
    EXPECT_EQ(CVAClient::findAccountCharacter(2, "Vega").actions.size(), 30u);
}

// --- Token login ------------------------------------------------------------------------------

class AccountApiToken : public AccountApiTest {
protected:
    // The logon values are globals that outlive a test, so each token test starts by giving them
    // known values. They differ from what the replies carry, which makes a write, or the lack of
    // one, visible.
    void SetUp() override
    {
        AccountApiTest::SetUp();
        logonServerAddress = "Local";
        logonPort = 4000;
        logonPassword = "old";
        logonUserName = "old";
        logonNumber = 9;
    }
    // 128 characters is the length the client accepts; the next test sends 127.
    const std::string token_ = std::string(128, 't');
};

TEST_F(AccountApiToken, WrongLengthIsFatalAndSendsNothing)
{
    FatalRecorder fatal;
    CVAClient::loginWithToken(std::string(127, 't'));
    ASSERT_EQ(fatal.calls().size(), 1u);
    EXPECT_EQ(fatal.calls()[0].message, "Invalid custom scheme URI token");
    EXPECT_EQ(fatal.calls()[0].source, "Client\\trunk\\account");
    EXPECT_FALSE(fatal.calls()[0].retry);
    // The length is checked before anything goes out.
    EXPECT_TRUE(service_.server().requests().empty());
}

TEST_F(AccountApiToken, ValidReplySetsTheLogonCredentials)
{
    FatalRecorder fatal;
    // Sends 31 actions, one more than a character's 30, to show that a surplus name does not spoil
    // the reply. The first and the thirtieth are checked below.
    service_.setTokenBody(tokenBody(
        "{\"address\":\"10.1.2.3\",\"character\":\"Nova\",\"password\":\"pw\",\"port\":4100,\"actions\":"
        + actionsJson(31, "t") + "}"));
    CVAClient::loginWithToken(token_);
    EXPECT_TRUE(fatal.calls().empty());
    EXPECT_EQ(logonServerAddress, "10.1.2.3");
    EXPECT_EQ(logonPassword, "pw");
    EXPECT_EQ(logonUserName, "Nova");
    EXPECT_EQ(logonPort, 4100);
    EXPECT_EQ(logonNumber, 0);
    EXPECT_EQ(actionSlotNames[0], "t0");
    EXPECT_EQ(actionSlotNames[29], "t29");
    // Unlike the password login, this one does not hide, show or focus the account window, and its
    // dialog is not owned.
    EXPECT_EQ(calls_, (std::vector<std::string>{"dialog Login|Authentication with token...|2|5|separate", "tick",
                                                 "close 7", "tick"}));
    const std::vector<ReceivedRequest> requests = service_.server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path(), "/api/v1/client/auth/token");
    EXPECT_NE(requests[0].body.find("name=\"token\"\r\n\r\n" + token_ + "\r\n"), std::string::npos);
}

TEST_F(AccountApiToken, InvalidRepliesAreFatal)
{
    struct Row {
        std::string body;
        const char* message; // "" for none
    };
    // A missing port or one given as text reports the envelope's status, 200. A status of 500 is
    // refused even with a complete payload. Empty names and passwords pass the reply check and
    // fail afterwards with messages of their own.
    const Row rows[] = {
        {tokenBody("{\"address\":\"a\",\"character\":\"c\",\"password\":\"p\"}"), "API Error #200: ''"},
        {tokenBody("{\"address\":\"a\",\"character\":\"c\",\"password\":\"p\",\"port\":\"x\"}"), "API Error #200: ''"},
        {tokenBody("{\"address\":\"a\",\"character\":\"c\",\"password\":\"p\",\"port\":1}", "500"),
         "API Error #500: ''"},
        {"nothing", "API Error #0: ''"},
        {tokenBody("{\"address\":\"a\",\"character\":\"\",\"password\":\"p\",\"port\":1}"), "user is empty"},
        {tokenBody("{\"address\":\"a\",\"character\":\"c\",\"password\":\"\",\"port\":1}"), "Password is empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // Made anew for each row, so the count of one below covers this login alone.
        FatalRecorder fatal;
        service_.setTokenBody(row.body);
        CVAClient::loginWithToken(token_);
        ASSERT_EQ(fatal.calls().size(), 1u);
        EXPECT_EQ(fatal.calls()[0].message, row.message);
        // In the row with the empty password the character is "c", yet the user name stays "old":
        // both values are checked before either is written.
        EXPECT_EQ(logonUserName, "old");
        EXPECT_EQ(logonPassword, "old");
    }
}

TEST_F(AccountApiToken, ReplyWithoutActionsKeepsTheSlotNames)
{
    // A marker in a global slot; a reply that leaves out the actions is still valid and must not
    // clear it, while the credentials are taken over as usual.
    actionSlotNames[3] = "kept";
    service_.setTokenBody(tokenBody("{\"address\":\"a\",\"character\":\"c\",\"password\":\"p\",\"port\":1}"));
    CVAClient::loginWithToken(token_);
    EXPECT_EQ(actionSlotNames[3], "kept");
    EXPECT_EQ(logonUserName, "c");
}

} // namespace
