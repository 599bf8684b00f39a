// The connection against the fake game server on 127.0.0.1: logon, host and
// port rules, a peer that closes or resets, and finishing the threads.

#include "client/config/settings_schema.h"
#include "client/legacyui/hud_state.h"
#include "client/folders/working_directories.h"
#include "client/net/clientmsgs.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/stretch/vudavir_evod.h"
#include "game_test_support.h"
#include "support/fake_game_server.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"
#include "trellum/file.h"
#include "trellum/logger.h"

#include <gtest/gtest.h>

#include <future>
#include <fstream>
#include <sstream>

namespace wire = testsupport::wire;
using gametest::LogRecorder;
using gametest::waitFor;
using namespace std::chrono_literals;

using gametest::incomingSize;

namespace {

// Only fills the globals that logon_to_server() works from; nothing is sent until that is called.
// Tests that log on twice call this again for the second server.
void setCredentials(const std::string& host, std::int32_t port, const std::string& user = "pilot",
                    const std::string& password = "s3cret")
{
    logonServerAddress = host;
    logonPort = port;
    logonUserName = user;
    logonPassword = password;
    logonNumber = 0;
}

// The connection, its queues and its threads are globals, so they are reset before and after each
// test. The reset in TearDown also runs when an ASSERT has left the test body early.
class LogonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gametest::resetConnection();
        // Both values start non-zero so that the later checks for 0 show that logon_to_server()
        // cleared them.
        connect_pending = 1;
        dialogMode = 24;
    }
    void TearDown() override
    {
        gametest::resetConnection();
    }
    testsupport::FakeGameServer server_;
};

TEST_F(LogonTest, SendsTheLogonAndReceivesTheWelcome)
{
    namespace logging = CVAClient::Settings::logging;
    testsupport::TempFolder folder("logon_test");
    setWorkingDirectories(folder.path(), folder.path());
    // With both levels at "All" the logon text does reach the logs, so the password search at the
    // end looks at output that really holds that text.
    logging::fileLogging.set(true);
    logging::messageLevel.set("All");
    logging::networkLevel.set("All");
    gametest::TraceOn trace;
    LogRecorder log;
    ::testing::internal::CaptureStderr();

    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    const std::string port = std::to_string(server_.port());
    EXPECT_EQ(gametest::logLines(), (std::vector<std::string>{"Trying IP [127.0.0.1:" + port + "].", "Connected.",
                                                         "Sending user pilot."}));
    EXPECT_EQ(connection_state, 1);
    EXPECT_EQ(connect_pending, 0);
    EXPECT_EQ(dialogMode, 0);
    ASSERT_TRUE(server_.waitForSegments(1));
    // The server must get the real password. The masking checked further down applies to what is
    // logged, not to what is sent.
    EXPECT_EQ(server_.segments()[0].type, 109);
    EXPECT_EQ(server_.segments()[0].data, "#Logon?pilot|s3cret|0|35|");

    // The frame arrives in three pieces, cut after 4 and after 9 bytes and sent 20 ms apart, so
    // the reader has to put it together over several reads before two segments can be queued.
    const std::string frame = wire::frame(wire::segment(2, "A") + wire::segment(2, "B"));
    ASSERT_TRUE(server_.sendChunks({frame.substr(0, 4), frame.substr(4, 5), frame.substr(9)}, 20ms));
    ASSERT_TRUE(waitFor([] { return incomingSize() == 2; }));
    // Received segments wait in a queue until this call handles them on the calling thread. The
    // text therefore shows up in the log only after the drain.
    drain_segments();
    const std::vector<std::string> lines = gametest::logLines();
    ASSERT_GE(lines.size(), 2u);
    // Compares just the last two lines, because the three lines of the logon itself come before
    // them.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"A", "B"}));

    // The threads are ended before any output is gathered, so none of them can still be writing to
    // the log file or to standard error.
    finish_threads();
    const std::string standardError = ::testing::internal::GetCapturedStderr();
    // The logged size is that of the real text: "#Logon?pilot|s3cret|0|35|" has 25 characters,
    // while the masked form shown beside it has 22.
    const std::vector<std::string> messages = log.texts("Message");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "out_input() size=25 txt='#Logon?pilot|***|0|35|'"),
              messages.end());
    std::ifstream in(folder.path() + "/Log/" + Trellum::Logger::FileHandler::fileName("combine"), std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_NE(file.str().find("#Logon?pilot|***|0|35|"), std::string::npos);
    // Searches each place the text could have leaked to: the recorded log, the combined log file
    // and standard error.
    for (const std::string& where : {log.raw(), file.str(), standardError})
        EXPECT_EQ(where.find("s3cret"), std::string::npos);
    // These settings are shared by the process, so later tests would otherwise run with file
    // logging on and full message levels.
    logging::fileLogging.set(false);
    logging::messageLevel.set("Warning");
    logging::networkLevel.set("Warning");
}

TEST_F(LogonTest, ResendQueuesTheSameLogonText)
{
    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    resend_logon();
    ASSERT_TRUE(server_.waitForSegments(2));
    EXPECT_EQ(server_.segments()[1].data, "#Logon?pilot|s3cret|0|35|");
}

TEST_F(LogonTest, LogonTextThatWouldShiftFieldsIsNotSent)
{
    // The logon text is split at '|'. A user name of "pi|lot" would make "lot" the second field,
    // where the password belongs, and push the rest along by one.
    struct Row {
        std::string user;
        std::string password;
        const char* line; // "" for none
    };
    const Row rows[] = {
        {"pi|lot", "s3cret", "Logon text not sent: user name or password holds '|'."},
        {"pilot", "s3|cret", "Logon text not sent: user name or password holds '|'."},
        {std::string(300, 'u'), "s3cret", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // A server per row keeps the check for no segments free of anything an earlier row might
        // have sent.
        testsupport::FakeGameServer server;
        LogRecorder log;
        setCredentials("127.0.0.1", server.port(), row.user, row.password);
        logon_to_server();
        EXPECT_EQ(connection_state, 1);
        EXPECT_NE(network_socket_for_testing(), -1); // the connection stays open
        const std::vector<std::string> network = log.texts("Network");
        EXPECT_EQ(std::count(network.begin(), network.end(), row.line), *row.line ? 1 : 0);
        // Nothing arriving cannot be waited for, so a segment sent by mistake gets 50 ms to show
        // up before the check.
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(server.segments().empty());
        gametest::resetConnection();
    }
}

// --- Host and port ---------------------------------------------------------------

struct HostRow {
    // Also used as the last part of the test's name, so it may hold only letters and digits and
    // must be unique among the rows.
    const char* name;
    std::string host;
    std::int32_t port;         // -1: the fake server's port
    std::string triedAddress;  // in "Trying IP [...]."
    std::int32_t triedPort;    // -1: the fake server's port
    bool connects;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in its
// messages, instead of a dump of the struct's bytes.
void PrintTo(const HostRow& row, std::ostream* os)
{
    *os << row.name;
}

// Combines the connection reset and fake server of LogonTest with a HostRow parameter, so each row
// runs as a test of its own with a fresh server.
class LogonHosts : public LogonTest, public ::testing::WithParamInterface<HostRow> {};

TEST_P(LogonHosts, TargetAndOutcome)
{
    const HostRow& row = GetParam();
    gametest::TraceOn trace;
    LogRecorder log;
    // The rows are built before any server exists, so they cannot know its port. A -1 is replaced
    // here, separately for the port asked for and the port expected to be tried.
    const std::int32_t port = row.port < 0 ? server_.port() : row.port;
    const std::int32_t tried = row.triedPort < 0 ? server_.port() : row.triedPort;
    setCredentials(row.host, port);
    logon_to_server();
    const std::vector<std::string> lines = gametest::logLines();
    ASSERT_FALSE(lines.empty());
    const std::string trying = "Trying IP [" + row.triedAddress + ":" + std::to_string(tried) + "].";
    // The row with the 99-character address is too long for this check. Its address is verified
    // through the network log below, which is not wrapped.
    if (trying.size() < 80) { // a longer line wraps in the text log
        EXPECT_EQ(lines[0], trying);
    }
    const std::vector<std::string> network = log.texts("Network");
    EXPECT_NE(std::find(network.begin(), network.end(), "Setting address to '" + row.triedAddress + "'."),
              network.end());
    EXPECT_NE(std::find(network.begin(), network.end(), "Setting port to '" + std::to_string(tried) + "'."),
              network.end());
    // The pending mark goes away on success and on failure alike.
    EXPECT_EQ(connect_pending, 0);
    if (row.connects) {
        EXPECT_EQ(connection_state, 1);
        EXPECT_TRUE(server_.waitForClient());
    } else {
        // The failure goes to the welcome handler, which shows it in its popup.
        const std::vector<std::string> message = log.texts("Message");
        EXPECT_NE(std::find(message.begin(), message.end(), "in_welcome() txt='ERROR: Unable to connect to server'"),
                  message.end());
        EXPECT_EQ(network_last_error_code(), 3013);
        EXPECT_EQ(network_last_error_message(), "Failed to connect.");
        EXPECT_EQ(connection_state, 0);
        // A failed attempt must not leave its socket behind.
        EXPECT_EQ(network_socket_for_testing(), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LogonHosts,
    ::testing::Values(HostRow{"LocalPort50", "local", 50, "127.0.0.1", 4000, false},
                      HostRow{"Localhost", "localhost", -1, "127.0.0.1", -1, true},
                      HostRow{"LocalhostUpper", "LOCALHOST", -1, "127.0.0.1", -1, true},
                      HostRow{"LocalAnyEnding", "Local-server", -1, "127.0.0.1", -1, true},
                      HostRow{"Port100Kept", "local", 100, "127.0.0.1", 100, false},
                      HostRow{"Port99Replaced", "local", 99, "127.0.0.1", 4000, false},
                      HostRow{"MixedCaseIsNoLocal", "LoCal", -1, "LoCal", -1, false},
                      HostRow{"DomainNotResolved", "example.org", -1, "example.org", -1, false},
                      HostRow{"LongHostCut", std::string(500, '1'), -1, std::string(99, '1'), -1, false}),
    [](const ::testing::TestParamInfo<HostRow>& info) { return std::string(info.param.name); });

// Calls connect_socket() directly, without the host and port replacement that logon_to_server()
// does, so that a port of 0 and an empty address really reach it.
TEST_F(LogonTest, ConnectRefusals)
{
    struct Row {
        std::int32_t port;
        std::string address;
        std::int32_t code;
        const char* message;
    };
    const Row rows[] = {{0, "127.0.0.1", 3011, "Host port not set."}, {4000, "", 3010, "Invalid host provided."}};
    for (const Row& row : rows) {
        LogRecorder log;
        set_server_port(row.port);
        set_server_address(row.address);
        EXPECT_FALSE(connect_socket());
        EXPECT_EQ(network_last_error_code(), row.code);
        EXPECT_EQ(network_last_error_message(), row.message);
        // The refusal has to be the last network line, so nothing may be logged about an attempt
        // after it.
        EXPECT_EQ(log.texts("Network").back(), row.message);
    }
}

// --- Connection life -----------------------------------------------------------------

// A server that ends the stream leaves nothing to play in: the connection
// counts as lost, as after a failed read.
TEST_F(LogonTest, PeerThatClosesLosesTheConnection)
{
    LogRecorder log;
    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    // Waiting for the logon first makes sure that the connection is fully up, so the loss comes
    // from the reading side and not from a failed connect.
    ASSERT_TRUE(server_.waitForSegments(1));
    ASSERT_TRUE(server_.sendChunks({wire::frame(wire::segment(2, "hello"))}));
    server_.closeClient();
    ASSERT_TRUE(waitFor([] { return network_lost(); }));
    // The code is the same as for a reset. The log line below is what tells an orderly end of the
    // stream from a failed read.
    EXPECT_EQ(network_last_error_code(), 10054);
    EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
    const std::vector<std::string> network = log.texts("Network");
    EXPECT_NE(std::find(network.begin(), network.end(), "Server closed the connection while reading segment data."),
              network.end());
    EXPECT_EQ(incomingSize(), 1u); // what came before the end is still there
    finish_threads();
    // finish_threads() also clears the lost state, which a following logon relies on.
    EXPECT_FALSE(network_lost());
}

// A server that stops in the middle of a frame: after the stall time-out
// (shortened here) the connection counts as lost.
TEST_F(LogonTest, PeerThatStallsInsideAFrameLosesTheConnection)
{
    struct Row {
        const char* name;
        std::string sent;
        const char* line;
    };
    const std::string frame = wire::frame(wire::segment(2, "hello") + wire::segment(2, "world"));
    const Row rows[] = {
        {"InsideTheHeader", frame.substr(0, 3), "No byte of the frame in hand came within the time-out."},
        {"InsideThePayload", frame.substr(0, 12), "No byte of the frame in hand came within the time-out."},
    };
    // The time-out is a global value. It is set back to kFrameStallTimeout at the end, so that
    // later tests do not lose slow connections after 200 ms.
    set_network_stall_timeout_for_testing(200ms);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::FakeGameServer server;
        LogRecorder log;
        setCredentials("127.0.0.1", server.port());
        logon_to_server();
        ASSERT_TRUE(server.waitForSegments(1));
        ASSERT_TRUE(server.sendChunks({row.sent}));
        ASSERT_TRUE(waitFor([] { return network_lost(); }));
        // A stall has its own code, 10060 instead of 10054, although the message shown is the same
        // as for a closed connection.
        EXPECT_EQ(network_last_error_code(), 10060);
        EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
        const std::vector<std::string> network = log.texts("Network");
        EXPECT_NE(std::find(network.begin(), network.end(), row.line), network.end());
        // Clears the lost state as well. Otherwise the next row's wait would succeed at once on
        // this row's result.
        finish_threads();
    }
    set_network_stall_timeout_for_testing(kFrameStallTimeout);
}

// A server that is quiet between frames is not stalled: the connection stays.
TEST_F(LogonTest, QuietPeerBetweenFramesKeepsTheConnection)
{
    set_network_stall_timeout_for_testing(50ms);
    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    ASSERT_TRUE(server_.waitForSegments(1));
    ASSERT_TRUE(server_.sendChunks({wire::frame(wire::segment(2, "one"))}));
    // The first frame must be read to its end before the pause starts, or the pause could fall
    // inside a frame and count as a stall.
    ASSERT_TRUE(waitFor([] { return incomingSize() == 1; }));
    std::this_thread::sleep_for(300ms); // six stall time-outs with no frame begun
    EXPECT_FALSE(network_lost());
    // A second frame proves that the reading thread is still at work, which the unset lost state
    // alone would not.
    ASSERT_TRUE(server_.sendChunks({wire::frame(wire::segment(2, "two"))}));
    ASSERT_TRUE(waitFor([] { return incomingSize() == 2; }));
    EXPECT_FALSE(network_lost());
    set_network_stall_timeout_for_testing(kFrameStallTimeout);
}

TEST_F(LogonTest, PeerThatResetsLosesTheConnectionAndFinishCleansUp)
{
    LogRecorder log;
    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    ASSERT_TRUE(server_.waitForSegments(1));
    // Breaks the connection off instead of closing it in order, so the reader gets an error and
    // logs "Network failure" rather than the line about a closed connection.
    server_.resetClient();
    ASSERT_TRUE(waitFor([] { return network_lost(); }));
    EXPECT_EQ(network_last_error_code(), 10054);
    EXPECT_EQ(network_last_error_message(), "ERROR: Lost connection with server.R2");
    const std::vector<std::string> network = log.texts("Network");
    EXPECT_NE(std::find(network.begin(), network.end(), "Network failure [10054] while reading segment data."),
              network.end());

    // Drops the lines of the logon and the loss, because the next comparison is against the exact
    // and complete list of lines.
    log.clear();
    finish_threads();
    // The order is fixed: the in threads end first, then the out threads, and the packages are
    // emptied last, when no thread is left to add to or take from them.
    EXPECT_EQ(log.texts("Network"),
              (std::vector<std::string>{"Calling finish_threads...", "Closing in threads...", "Closed in threads.",
                                        "Closing out threads...", "Closed out threads.", "Emptied packages.",
                                        "Called finish_threads."}));
    EXPECT_EQ(network_socket_for_testing(), -1);
    EXPECT_FALSE(network_lost());
    EXPECT_EQ(incomingSize(), 0u);
    EXPECT_TRUE(take_outgoing_packages_for_testing().empty());
    log.clear();
    // A second call is allowed. It finds no threads to close, so those four lines are missing, but
    // it still empties the packages.
    finish_threads();
    EXPECT_EQ(log.texts("Network"), (std::vector<std::string>{"Calling finish_threads...", "Emptied packages.",
                                                              "Called finish_threads."}));
}

// A command queued while no connection is up, as a window's link clicked at
// the launcher after a disconnection queues it, reaches no server: the next
// connection, to another server for another character, sends its logon
// first and the command never; what comes after the logon goes out.
TEST_F(LogonTest, ACommandQueuedBetweenConnectionsReachesNoServer)
{
    LogRecorder log;
    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    ASSERT_TRUE(server_.waitForSegments(1));
    finish_threads();
    // Set by hand to reach the state of a client that is back at the launcher with no connection.
    connection_state = 0;

    out_input("/who");
    testsupport::FakeGameServer other;
    setCredentials("127.0.0.1", other.port(), "nova", "0ther");
    // The first logon cleared this, so it is raised again, as SetUp does for a first connection.
    connect_pending = 1;
    logon_to_server();
    // Shows that the queue still works after the drop: text queued once the logon is out must
    // arrive, and right behind it.
    out_input("after the logon");
    ASSERT_TRUE(other.waitForSegments(2));
    std::vector<testsupport::ReceivedSegment> received = other.segments();
    // Guards the indexing below, since a shorter list would be read past its end.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].data, "#Logon?nova|0ther|0|35|");
    EXPECT_EQ(received[1].data, "after the logon");
    EXPECT_EQ(received.size(), 2u);
    // The first server keeps just its own logon, so the command did not reach it either.
    EXPECT_EQ(server_.segments().size(), 1u);
    EXPECT_TRUE(gametest::hasText(log.texts("Network"), "Dropped 1 package(s) queued while not connected."));
}

TEST_F(LogonTest, HandlerThatFinishesTheThreadsEndsTheDrain)
{
    setCredentials("127.0.0.1", server_.port());
    logon_to_server();
    ASSERT_TRUE(server_.waitForSegments(1));
    // The segment of type 1 in the middle is the one that leads to the fatal error handler. The
    // texts around it show how far the drain got.
    ASSERT_TRUE(server_.sendChunks(
        {wire::frame(wire::segment(2, "before") + wire::segment(1, "x") + wire::segment(2, "after"))}));
    ASSERT_TRUE(waitFor([] { return incomingSize() == 3; }));
    // More data keeps the input thread busy while the drain holds the lock.
    ASSERT_TRUE(server_.sendChunks({wire::frame(wire::segment(2, "later"))}));
    // The handler calls finish_threads() from inside drain_segments(), so the threads are joined
    // and the queue emptied while the drain is still on the call stack.
    CVAClient::setFatalErrorHandler([](const std::string&, const std::string&, bool) { finish_threads(); });
    // Runs on another thread so that its end can be timed. The drain has to return although the
    // input thread may want the lock that the drain holds.
    auto drained = std::async(std::launch::async, [] { drain_segments(); });
    EXPECT_EQ(drained.wait_for(5s), std::future_status::ready);
    CVAClient::setFatalErrorHandler({});
    // "after" was already queued behind the type 1 segment but must not be shown, because
    // finishing the threads ends the drain.
    EXPECT_EQ(gametest::logLines().back(), "before");
    EXPECT_EQ(network_socket_for_testing(), -1);
}

} // namespace

namespace {

TEST(LogonText, PlusForSpaces)
{
    // Each space becomes its own plus, so the double space gives two and the trailing one is kept.
    // The result is cut to 199 characters, as the 250 spaces below show.
    EXPECT_EQ(plus_for_spaces("a b  c "), "a+b++c+");
    EXPECT_EQ(plus_for_spaces(""), "");
    EXPECT_EQ(plus_for_spaces(std::string(250, ' ')), std::string(199, '+'));
}

} // namespace
