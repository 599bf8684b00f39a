/*
 * Runs the launcher's request for its server list against a scripted HTTP or TLS server on this
 * machine and compares the returned map with the expected entries. The fixture writes a
 * Services.ini with the fake server's URL and reloads the services. A test scripts a reply with
 * answer() and then calls request(), which forces a fetch. When no usable list comes back, the
 * result must equal fixedList. Launcher, services and settings are shared by the whole process, so
 * the fixture sets them up and puts the development address back to empty afterwards. The last
 * tests check static name helpers and stored characters without the fixture.
 */
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/config/hosts.h"
#include "client/runtime/launcher.h"
#include "client/runtime/services.h"
#include "support/fake_http_server.h"
#include "support/fake_tls_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>


namespace {

using CVAClient::Launcher;
using Server = Launcher::Server;
using testsupport::ScriptedReply;

const char* const token = "cva_7302948561730294856173029485617302948561730";

// A program folder whose Services.ini points at a fake web API, and a fresh
// launcher.
class LauncherServers : public ::testing::Test {
protected:
    LauncherServers()
        : server_(reply_.handler())
    {
        // The folders have to be set before pointAt(), because its reload reads the Services.ini
        // just written there.
        setWorkingDirectories(folder_.path(), folder_.path());
        pointAt(server_.url("/"));
        Launcher::create();
        // A development address left over from another test would add an entry at index 3 to the
        // lists compared here.
        CVAClient::Settings::development::server.set("");
    }
    ~LauncherServers() override
    {
        Launcher::destroy();
        server_.stop();
        CVAClient::Settings::development::server.set("");
        CVAClient::Services::reload();
    }
    void pointAt(const std::string& url)
    {
        testsupport::writeBytes(folder_ / "Services.ini", "[api]\nurl=" + url + "\ntoken=" + token + "\n");
        CVAClient::Services::reload();
    }
    void answer(ScriptedReply reply) { reply_.set(std::move(reply)); }
    void answer(int status, const std::string& body)
    {
        ScriptedReply reply;
        reply.status = status;
        reply.body = body;
        answer(reply);
    }
    // Passing true forces a fetch. With false, the second row of a table would get the list kept
    // from the first.
    Launcher::ServerList request() { return Launcher::instance()->requestServers(true); }

    testsupport::TempFolder folder_{"launcher_servers"};
    // Must stay declared before server_: members are built in declaration order, and server_ is
    // built from reply_.handler().
    testsupport::SettableReply reply_;
    testsupport::FakeHttpServer server_;
};

// The Server arguments are address, the number from a status line's fourth column, name, port and
// status. A status of -1 is the one statusName() calls "Unknown".
const Launcher::ServerList fixedList = {
    {0, Server(CVAClient::Hosts::gameServerAddress, 0, "Corvessa Live", 4005, -1)},
    {1, Server(CVAClient::Hosts::gameServerAddress, 0, "Corvessa Test", 4015, -1)},
    {2, Server("127.0.0.1", 0, "Localhost", 4005, -1)},
};

// A new player sees three different places, not "Corvessa Live" and
// "Localhost" at one address.
TEST(LauncherFixedServers, EachEntryIsAPlaceOfItsOwn)
{
    const Launcher::ServerList servers = Launcher::fixedServerList();
    ASSERT_EQ(servers.size(), 3u);
    for (const auto& [index, server] : servers)
        for (const auto& [otherIndex, other] : servers)
            if (index < otherIndex) {
                SCOPED_TRACE(server.name + " and " + other.name);
                EXPECT_FALSE(server.address == other.address && server.port == other.port);
            }
    EXPECT_EQ(servers.at(2).address, "127.0.0.1");
}

TEST_F(LauncherServers, StatusLinesBecomeServers)
{
    struct Row {
        const char* name;
        std::string body;
        std::string development;
        Launcher::ServerList expected;
    };
    // The columns are name, address, port, a number and the status. "Four" has four columns and
    // "Gap" an empty port, so both are skipped and "Next" gets index 0: indexes count kept lines.
    // The development entry still sits at 3. In "numbers", 99999999999 overflows and becomes 0,
    // "abc" becomes 0, "4005x" is read up to the x as 4005, and negative values are kept.
    const Row rows[] = {
        {"online", "Main\t10.0.0.1\t4005\t3\tOnline\n", "", {{0, Server("10.0.0.1", 3, "Main", 4005, 1)}}},
        {"maintenance", "Main\t10.0.0.1\t4005\t3\tMaintenance\n", "", {{0, Server("10.0.0.1", 3, "Main", 4005, -1)}}},
        {"skipped lines and development",
         "Four\t1.1.1.1\t4000\t1\nGap\t2.2.2.2\t\t4001\tOnline\nNext\t3.3.3.3\t4002\t7\tOffline\r\n",
         "10.0.0.9",
         {{0, Server("3.3.3.3", 7, "Next", 4002, 0)}, {3, Server("10.0.0.9", 0, "Development", 4005, 1)}}},
        {"numbers",
         "A\th\t99999999999\tabc\tOnline\nB\th\t4005x\t-1\tOnline\nC\th\t-1\t12\tOnline\n",
         "",
         {{0, Server("h", 0, "A", 0, 1)}, {1, Server("h", -1, "B", 4005, 1)}, {2, Server("h", 12, "C", -1, 1)}}},
        {"html page", "<html><body>Welcome</body></html>\n", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVAClient::Settings::development::server.set(row.development);
        answer(200, row.body);
        EXPECT_EQ(request(), row.expected);
    }
    const auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().target, std::string("/?get=status&token=") + token);
}

TEST_F(LauncherServers, NoListFromTheApiGivesTheFixedOne)
{
    // The fixed list has to come back without a development entry, even though an address is set.
    CVAClient::Settings::development::server.set("10.0.0.9");
    // The 500 row carries a well-formed line, so it shows that the status alone is enough to
    // refuse the body.
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {200, ""}, {200, "\n\n"}, {500, "Main\t10.0.0.1\t4005\t3\tOnline\n"}}) {
        answer(status, body);
        EXPECT_EQ(request(), fixedList) << status << " " << body.size();
    }
    ScriptedReply silent;
    silent.silence = std::chrono::milliseconds(3000);
    answer(silent);
    EXPECT_EQ(request(), fixedList);

    pointAt("http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/");
    EXPECT_EQ(request(), fixedList);
}

TEST_F(LauncherServers, AReplyPastTheCapIsNoList)
{
    std::string body;
    // Whole 28-byte lines are added until the body passes 1 MiB, which takes 37450 lines or
    // 1048600 bytes. Since each line is valid, a parser fed a cut-off body would return servers
    // instead of fixedList.
    while (body.size() <= 1048576)
        body += "Main\t10.0.0.1\t4005\t3\tOnline\n";
    answer(200, body);
    EXPECT_EQ(request(), fixedList);
}

TEST_F(LauncherServers, AListIsKeptUnlessForced)
{
    answer(200, "Main\t10.0.0.1\t4005\t3\tOnline\n");
    Launcher& launcher = *Launcher::instance();
    launcher.requestServers(true);
    // The new reply is in place before the unforced call, so "Main" can come only from the kept
    // list. The count of two requests below confirms that this call sent nothing.
    answer(200, "Other\t10.0.0.2\t4005\t3\tOnline\n");
    EXPECT_EQ(launcher.requestServers(false).at(0).name, "Main");
    EXPECT_EQ(launcher.requestServers(true).at(0).name, "Other");
    EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(LauncherServers, TheWebApiCertificateMustChainToTheConfiguredFile)
{
    const auto handler = [](const testsupport::ReceivedRequest&) {
        ScriptedReply reply;
        reply.body = "Main\t10.0.0.1\t4005\t3\tOnline\n";
        return reply;
    };
    testsupport::FakeTlsServer api(handler);
    // This certificate names other.invalid, so it does not match the host in the server's URL even
    // when its own file is the configured one.
    testsupport::FakeTlsServer otherHost(handler, "DNS:other.invalid");
    testsupport::writeBytes(folder_ / "test-ca.pem", api.certificatePem());
    testsupport::writeBytes(folder_ / "other-ca.pem", otherHost.certificatePem());
    // Opening a FIFO that has no writer normally blocks, and reading /dev/zero never reaches an
    // end. Both would hang a loader that simply reads the file through.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.pem").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder_ / "zero.pem").c_str()), 0);
    testsupport::writeBytes(folder_ / "empty.pem", "");
    struct Row {
        const char* name;
        std::string url;
        std::string caFile;
        bool listed;
    };
    const Row rows[] = {
        {"trusted", api.url("/"), "test-ca.pem", true},
        {"missing file", api.url("/"), "absent.pem", false},
        // Neither waited on nor read on without end: the request fails.
        {"a FIFO at the file's name", api.url("/"), "fifo.pem", false},
        {"a link to an endless device", api.url("/"), "zero.pem", false},
        {"an empty file", api.url("/"), "empty.pem", false},
        {"other certificate", api.url("/"), "other-ca.pem", false},
        {"certificate for another host", otherHost.url("/"), "other-ca.pem", false},
        {"system certificates only", api.url("/"), "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::writeBytes(folder_ / "Services.ini",
                                "[api]\nurl=" + row.url + "\ntoken=" + token + "\ncaFile=" + row.caFile + "\n");
        CVAClient::Services::reload();
        const Launcher::ServerList expected =
            row.listed ? Launcher::ServerList{{0, Server("10.0.0.1", 3, "Main", 4005, 1)}} : fixedList;
        EXPECT_EQ(request(), expected);
    }
    // Only the verified connection carried a request.
    EXPECT_EQ(api.requests().size(), 1u);
    // A client that sent its request before checking the certificate would have handed the token
    // to this server.
    EXPECT_TRUE(otherHost.requests().empty());
}

TEST(LauncherNames, StatesStatusesAndCapitalisedNames)
{
    // 6 and -1 lie just outside the known states 0 to 5 and must give a name rather than read past
    // a table.
    const std::pair<int, const char*> states[] = {{0, "Start"}, {1, "CheckServers"}, {2, "LoadDone"}, {3, "Window"},
                                                  {4, "Wait"},  {5, "Skip"},         {6, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [state, name] : states)
        EXPECT_EQ(Launcher::stateName(state), name) << state;
    EXPECT_EQ(Server::statusName(0), "Offline");
    EXPECT_EQ(Server::statusName(1), "Online");
    EXPECT_EQ(Server::statusName(-1), "Unknown");
    EXPECT_EQ(Server::statusName(7), "Unknown");
    EXPECT_EQ(Launcher::capitalizeName("aLBA"), "Alba");
    EXPECT_EQ(Launcher::capitalizeName(""), "");
}

TEST(LauncherNames, StoredCharactersInNameOrderAndThoseWithAPassword)
{
    namespace config = CVAClient::Configurator;
    // Zed is added first so that the sorted result cannot be mistaken for insertion order. Both
    // names are removed at the end because the stored characters outlive this test.
    ASSERT_TRUE(config::addCharacter("Zed", "z1"));
    ASSERT_TRUE(config::addCharacter("Alba", ""));
    EXPECT_EQ(Launcher::storedCharacterNames(), (std::vector<std::string>{"Alba", "Zed"}));
    // Alba is offered without a password, so the launcher can ask for one.
    EXPECT_EQ(config::charactersWithPassword(),
              (std::map<std::string, std::string>{{"Alba", ""}, {"Zed", "z1"}}));
    config::removeCharacter("Zed");
    config::removeCharacter("Alba");
}

} // namespace
