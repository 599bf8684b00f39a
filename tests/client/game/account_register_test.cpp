/*
 * Runs account registrations against local fake servers, either directly over the game protocol
 * (mode 2) or through the web service (mode 1). run() keeps calling the frame functions while a
 * worker thread does the network work, and returns the outcome once that worker has ended. The
 * fixture replaces the frame functions and the clock through the seams, which are shared by the
 * whole process, and puts them back afterwards. Since run() blocks the test's thread, the fake
 * game server answers from a thread of its own, which is joined before the results are judged. Web
 * tests have to write Services.ini and reload it before they run a request.
 */
#include "client/net/account_register.h"

#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/net/clientmsgs.h"
#include "client/net/network.h"
#include "client/runtime/services.h"
#include "game_test_support.h"
#include "support/fake_game_server.h"
#include "support/fake_http_server.h"
#include "support/fake_tls_server.h"
#include "support/temp_folder.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>


namespace {

using CVAClient::Register;
using CVAClient::registrationStatusText;
namespace wire = testsupport::wire;

const char* const registrationToken = "cva_7302948561730294856173029485617302948561730";

// A registration run without a window: the frames do nothing but count,
// and the direct worker's clock runs 10 s a reading once the test says so.
class Registration : public ::testing::Test {
protected:
    Registration()
    {
        // Both folders are the temporary one, where pointAt writes Services.ini and the tests put
        // their certificate files.
        setWorkingDirectories(folder_.path(), folder_.path());
        Register::Seams seams;
        seams.clockSeconds = [this] {
            // Once late_ is set, the n-th late reading is 10 * n seconds ahead of the real clock.
            // Two readings in a row are thus at least 10 s apart, and a limit of 5 s passes
            // without the test waiting for it.
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            // Once late, every reading is 10 s after the one before it.
            return late_.load() ? now + 10.0 * ++lateReadings_ : now;
        };
        seams.events = [this](float) { ++events_; };
        seams.tick = [this](float) { ++ticks_; };
        Register::setSeamsForTesting(seams);
    }
    ~Registration() override
    {
        // The seams hold functions that capture this fixture, so they have to be replaced before
        // it is gone.
        Register::setSeamsForTesting({});
        CVAClient::Services::reload();
    }

    // Leaves the ship name alone; the web test below relies on its default being "UNKNOWN".
    static void fill(Register& request, int mode, const std::string& address, int port)
    {
        request.mode = mode;
        request.address = address;
        request.port = port;
        request.username = "Newbie";
        request.password = "abc123";
    }

    // Takes the certificate file by its name inside the temporary folder, or empty for none. The
    // services are read again at once, so the address holds for the next request.
    void pointAt(const std::string& url, const std::string& caFile)
    {
        testsupport::writeBytes(folder_ / "Services.ini",
                                "[api]\nurl=" + url + "\ntoken=" + registrationToken + "\ncaFile=" + caFile + "\n");
        CVAClient::Services::reload();
    }

    testsupport::TempFolder folder_{"account_register"};
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    // The counters and this switch are atomic because they are used from several threads: the
    // direct worker reads the clock while a test's server thread may set the switch.
    std::atomic<bool> late_{false};
    std::atomic<int> lateReadings_{0};
    std::atomic<int> events_{0};
    std::atomic<int> ticks_{0};
};

// Wraps a text in a segment of type 2, the type in which answers are recognized; the same text in
// a segment of type 3 is ignored.
std::string welcome(const std::string& text) { return wire::segment(2, text); }

TEST_F(Registration, DirectAnswersGiveTheirOutcome)
{
    struct Row {
        const char* name;
        std::string payload; // one frame's segments
        bool silenceAfter;   // the clock passes 5 s once the frame was sent
        std::int32_t expected;
    };
    // An answer counts only if it is a known text in full and comes before the end marker "#CC".
    // Without one the outcome stays at -3, as for "Account created " with a space in place of the
    // full stop. If the end marker does not come in time, the outcome is -4 even though success
    // was already announced.
    const Row rows[] = {
        {"taken", welcome("ERROR: Username already taken.") + welcome("#CC"), false, 9},
        {"created", welcome("Account created.") + welcome("#CC"), false, 0},
        {"exists", welcome("WARNING: Account already created.") + welcome("#CC"), false, 8},
        {"end alone", welcome("#CC"), false, -3},
        {"answer after the end", welcome("#CC") + welcome("ERROR: Username too short."), false, -3},
        {"trailing space", welcome("Account created ") + welcome("#CC"), false, -3},
        {"other segment type", wire::segment(3, "Account created.") + welcome("#CC"), false, -3},
        {"silence after success", welcome("Account created."), true, -4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with the real clock, whatever the row before it did.
        late_ = false;
        testsupport::FakeGameServer server;
        std::thread peer([&] {
            // Waits for the client's request before answering. If none comes, the thread ends
            // without sending, so that the join below can't hang.
            if (!server.waitForSegments(1))
                return;
            server.sendChunks({wire::frame(row.payload)});
            // Set only after the frame was sent; earlier, the time limit could pass before there
            // was anything to read.
            if (row.silenceAfter)
                late_ = true;
        });
        Register request;
        fill(request, 2, "127.0.0.1", server.port());
        request.shipname = "UNKNOWN";
        const std::int32_t outcome = request.run();
        // Has to come before the ASSERT below: leaving the scope with a thread that was not joined
        // would end the whole test program.
        peer.join();
        EXPECT_EQ(outcome, row.expected);
        EXPECT_EQ(request.result.load(), row.expected);
        const auto segments = server.segments();
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].type, 109);
        // The fields are closed by '|', the last one included, with a 0 between password and ship
        // name. This is why a '|' inside a field can't be sent.
        EXPECT_EQ(segments[0].data, "#Create?Newbie|abc123|0|UNKNOWN|");
        // No socket is left open after run(), and no worker remains, so the next row can connect
        // afresh.
        EXPECT_EQ(network_socket_for_testing(), -1);
        EXPECT_EQ(request.directWorkerRunning.load(), 0);
        EXPECT_EQ(request.apiWorkerRunning.load(), 0);
        EXPECT_EQ(request.directWorker, nullptr);
    }
    EXPECT_EQ(registrationStatusText(9), "Player name already taken!");
}

TEST_F(Registration, DirectRequestsThatCannotBeSentGiveAConnectionError)
{
    // One server serves all rows, so that anything sent by mistake in one of them is still found
    // by the check after the loop.
    testsupport::FakeGameServer server;
    struct Row {
        const char* name;
        std::string address;
        int port;
        std::string username;
        std::string password;
        std::string shipname;
    };
    const Row rows[] = {
        {"separator in the name", "127.0.0.1", server.port(), "New|bie", "abc123", "UNKNOWN"},
        {"separator in the password", "127.0.0.1", server.port(), "Newbie", "abc|123", "UNKNOWN"},
        {"separator in the ship name", "127.0.0.1", server.port(), "Newbie", "abc123", "UN|KNOWN"},
        {"port 0", "127.0.0.1", 0, "Newbie", "abc123", "UNKNOWN"},
        {"port beyond 16 bits", "127.0.0.1", 70000, "Newbie", "abc123", "UNKNOWN"},
        {"no address", "", server.port(), "Newbie", "abc123", "UNKNOWN"},
        {"nobody listening", "127.0.0.1", testsupport::closedPort(), "Newbie", "abc123", "UNKNOWN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Register request;
        request.mode = 2;
        request.address = row.address;
        request.port = row.port;
        request.username = row.username;
        request.password = row.password;
        request.shipname = row.shipname;
        EXPECT_EQ(request.run(), -3);
        EXPECT_EQ(request.directWorkerRunning.load(), 0);
        // The connection itself refuses what it cannot reach, with its code.
        if (row.address.empty()) {
            EXPECT_EQ(network_last_error_code(), 3010);
        } else if (row.port == 0) {
            EXPECT_EQ(network_last_error_code(), 3011);
        }
    }
    // The worker ends before run returns, so nothing can arrive later.
    EXPECT_TRUE(server.segments().empty());
}

TEST_F(Registration, LocalNamesReachThisMachine)
{
    // The name has to be accepted in either case.
    for (const char* address : {"localhost", "LOCALHOST"}) {
        SCOPED_TRACE(address);
        testsupport::FakeGameServer server;
        std::thread peer([&] {
            if (server.waitForSegments(1))
                server.sendChunks({wire::frame(welcome("Account created.") + welcome("#CC"))});
        });
        Register request;
        fill(request, 2, address, server.port());
        EXPECT_EQ(request.run(), 0);
        peer.join();
    }
}

TEST_F(Registration, DirectScanStopsAtTheEndMarker)
{
    auto segment = [](int type, const std::string& text) {
        Segment s;
        s.type = type;
        s.length = static_cast<std::int32_t>(text.size());
        s.data.assign(text.begin(), text.end());
        // The data carries a closing zero byte that the length does not count.
        s.data.push_back(0);
        return s;
    };
    std::int32_t result = -3;
    // The return value tells whether the end marker was seen, not whether an answer was found:
    // here the result becomes 14 and the scan still answers false.
    EXPECT_FALSE(CVAClient::scanRegistrationAnswers({segment(2, "ERROR: Shipname too short.")}, result));
    EXPECT_EQ(result, 14);
    // The result still holds 14 from the call above. "Account created." turns it into 0, the
    // marker ends the scan, and the error behind it is no longer read.
    EXPECT_TRUE(CVAClient::scanRegistrationAnswers(
        {segment(2, "Account created."), segment(2, "#CC"), segment(2, "ERROR: Username too short.")}, result));
    EXPECT_EQ(result, 0);
}

TEST_F(Registration, WebRepliesGiveTheirOutcome)
{
    testsupport::SettableReply reply;
    testsupport::FakeTlsServer api(reply.handler());
    // The client accepts the fake server only through this certificate, so it has to be on disk
    // before a request runs.
    testsupport::writeBytes(folder_ / "test-ca.pem", api.certificatePem());
    pointAt(api.url("/"), "test-ca.pem");
    struct Row {
        const char* name;
        int status;
        std::string body;
        std::int32_t expected;
        std::string text;
    };
    // The body has to be a plain decimal number that fits into 32 bits, with nothing around it:
    // "-2147483648" is taken, "2147483648" is one too large. A number without a text of its own is
    // passed on and shown as unknown, while an unreadable body or a status of 500 or 204 gives -2.
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit into a 32-bit
    // int.
    const Row rows[] = {
        {"success", 200, "0", 0, "Player successfully created!"},
        {"long ship name", 200, "7", 7, "Shipname to long, he needs to be maximally 14 characters long!"},
        {"unknown code", 200, "42", 42, "Unkown status #42!"},
        {"lowest code", 200, "-2147483648", -2147483647 - 1, "Unkown status #-2147483648!"},
        {"letters", 200, "abc", -2, "API error!"},
        {"empty", 200, "", -2, "API error!"},
        {"plus sign", 200, "+7", -2, "API error!"},
        {"leading space", 200, " 0", -2, "API error!"},
        {"line end", 200, "7\n", -2, "API error!"},
        {"beyond 32 bits", 200, "2147483648", -2, "API error!"},
        {"error page", 500, "0", -2, "API error!"},
        {"no content", 204, "", -2, "API error!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScriptedReply scripted;
        scripted.status = row.status;
        scripted.body = row.body;
        reply.set(scripted);
        Register request;
        fill(request, 1, "1.2.3.4", 4000);
        EXPECT_EQ(request.run(), row.expected);
        EXPECT_EQ(registrationStatusText(request.result), row.text);
        EXPECT_EQ(request.apiWorkerRunning.load(), 0);
    }
    const auto requests = api.requests();
    // Exactly one request per row, so a failed reply is not followed by another try.
    ASSERT_EQ(requests.size(), std::size(rows));
    const testsupport::ReceivedRequest& first = requests.front();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.target, std::string("/?get=register&token=") + registrationToken);
    // The registration data travels in the body as form fields; only the token is part of the
    // address.
    for (const char* field : {"name=\"server\"\r\n\r\n1.2.3.4\r\n", "name=\"port\"\r\n\r\n4000\r\n",
                              "name=\"username\"\r\n\r\nNewbie\r\n", "name=\"password\"\r\n\r\nabc123\r\n",
                              "name=\"shipname\"\r\n\r\nUNKNOWN\r\n", "name=\"uid\"\r\n\r\n0\r\n"})
        EXPECT_NE(first.body.find(field), std::string::npos) << field;
}

TEST_F(Registration, TheServiceJudgesTheServerAddressAndPort)
{
    testsupport::SettableReply reply;
    testsupport::FakeTlsServer api(reply.handler());
    testsupport::writeBytes(folder_ / "test-ca.pem", api.certificatePem());
    pointAt(api.url("/"), "test-ca.pem");
    struct Row {
        const char* name;
        std::string address;
        int port;
        std::string body;
        std::string sentPort;
        std::string text;
    };
    // Unlike the direct way, the web way does not check address and port itself but sends them as
    // entered. 70000 has to arrive as 70000 and not cut to 16 bits, which would give 4464.
    const Row rows[] = {
        {"no address", "", 4000, "1", "4000", "Invalid server address!"},
        {"port 0", "1.2.3.4", 0, "2", "0", "Invalid server port!"},
        {"port beyond 16 bits", "1.2.3.4", 70000, "2", "70000", "Invalid server port!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ScriptedReply scripted;
        scripted.body = row.body;
        reply.set(scripted);
        Register request;
        fill(request, 1, row.address, row.port);
        request.run();
        EXPECT_EQ(registrationStatusText(request.result), row.text);
    }
    // Read after the loop; the requests stand in the order of the rows, so one index serves both.
    const auto requests = api.requests();
    ASSERT_EQ(requests.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_NE(requests[i].body.find("name=\"server\"\r\n\r\n" + rows[i].address + "\r\n"), std::string::npos);
        EXPECT_NE(requests[i].body.find("name=\"port\"\r\n\r\n" + rows[i].sentPort + "\r\n"), std::string::npos);
    }
}

TEST_F(Registration, AWebReplyThatDoesNotComeInTimeIsAnApiError)
{
    // The server would answer nothing for a minute; the request gives up
    // long before.
    testsupport::ScriptedReply late;
    late.body = "0";
    late.silence = std::chrono::milliseconds(60000);
    testsupport::SettableReply reply;
    reply.set(late);
    testsupport::FakeTlsServer api(reply.handler());
    testsupport::writeBytes(folder_ / "test-ca.pem", api.certificatePem());
    pointAt(api.url("/"), "test-ca.pem");
    Register request;
    fill(request, 1, "1.2.3.4", 4000);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(request.run(), -2);
    // Half of the server's silence: wide enough for a slow machine, yet a request that waited for
    // the reply would miss it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // The request did arrive, so the error comes from the missing reply and not from a failed
    // connection.
    EXPECT_EQ(api.requests().size(), 1u);
    EXPECT_EQ(request.apiWorkerRunning.load(), 0);
    api.stop();
}

TEST_F(Registration, WebRequestsGoOnlyToTheVerifiedHost)
{
    testsupport::ScriptedReply redirect;
    redirect.status = 302;
    redirect.headers = {{"Location", "https://127.0.0.1:1/"}};
    testsupport::SettableReply reply;
    reply.set(redirect);
    testsupport::FakeTlsServer api(reply.handler());
    // Only its certificate is used, as one that does not vouch for the first server.
    testsupport::FakeTlsServer stranger(reply.handler());
    testsupport::writeBytes(folder_ / "test-ca.pem", api.certificatePem());
    testsupport::writeBytes(folder_ / "other-ca.pem", stranger.certificatePem());

    Register redirected;
    fill(redirected, 1, "1.2.3.4", 4000);
    pointAt(api.url("/"), "test-ca.pem");
    // A redirect is not followed but treated as an error, so the registration data goes to no
    // second address.
    EXPECT_EQ(redirected.run(), -2);
    EXPECT_EQ(api.requests().size(), 1u);

    Register untrusted;
    fill(untrusted, 1, "1.2.3.4", 4000);
    // The same server as before, but checked against the wrong certificate. The connection fails
    // before the request is sent, which is why the count below stays at 1.
    pointAt(api.url("/"), "other-ca.pem");
    EXPECT_EQ(untrusted.run(), -2);
    EXPECT_EQ(api.requests().size(), 1u);

    // Plain http to this machine is a valid web API address, but never
    // carries a password.
    testsupport::FakeHttpServer plain(reply.handler());
    Register clear;
    fill(clear, 1, "1.2.3.4", 4000);
    pointAt(plain.url("/"), "");
    EXPECT_EQ(clear.run(), -2);
    // The outcome is the same -2 as above, so only the empty list shows that nothing was sent at
    // all.
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(Registration, RunKeepsTheFramesGoingUntilTheWorkerEnds)
{
    testsupport::FakeGameServer server;
    std::thread peer([&] {
        if (server.waitForSegments(1))
            server.sendChunks({wire::frame(welcome("Account created.") + welcome("#CC"))});
    });
    Register request;
    fill(request, 2, "127.0.0.1", server.port());
    EXPECT_EQ(request.run(), 0);
    peer.join();
    // At least one frame runs even if the worker is quick, and each one calls both functions,
    // hence the equal counts.
    EXPECT_GE(events_.load(), 1);
    EXPECT_EQ(events_.load(), ticks_.load());
    EXPECT_EQ(request.directWorker, nullptr);
}

// A window at the launcher may queue a command in any frame (a Help page's
// link sends an input), also while a registration's own connection runs and
// ends on its worker. The worker empties the outgoing queue as it ends, while
// the frames go on queueing: a ThreadSanitizer build judges the two (ctest -L
// tsan).
class RegistrationQueue : public Registration {};

TEST_F(RegistrationQueue, AWindowsCommandQueuedWhileTheWorkerEndsItsConnection)
{
    std::atomic<int> queued{0};
    Register::Seams seams;
    // Runs in every frame on the thread that called run(), and so queues commands while the worker
    // uses and then empties the same queue.
    seams.events = [&queued](float) {
        out_input("/help");
        ++queued;
        // Gives the worker a chance to run between two commands, which makes an overlap more
        // likely.
        std::this_thread::yield();
    };
    seams.tick = [](float) {};
    Register::setSeamsForTesting(seams);
    // Several rounds, because whether the two threads meet at the end of the connection depends on
    // timing.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        testsupport::FakeGameServer server;
        std::thread peer([&] {
            if (server.waitForSegments(1))
                server.sendChunks({wire::frame(welcome("Account created.") + welcome("#CC"))});
        });
        Register request;
        fill(request, 2, "127.0.0.1", server.port());
        EXPECT_EQ(request.run(), 0);
        peer.join();
        EXPECT_EQ(network_socket_for_testing(), -1);
    }
    // Without a queued command the test would have had nothing to compete with the worker.
    EXPECT_GT(queued.load(), 0);
    // What the last frames queued after the worker had ended waits for a
    // connection that never comes.
    take_outgoing_packages_for_testing();
}

TEST_F(Registration, UnknownModesAndFailedStartsEndAtOnce)
{
    Register idle;
    fill(idle, 0, "127.0.0.1", 4000);
    // A mode other than 1 or 2 starts no worker, and no frame runs either.
    EXPECT_EQ(idle.run(), -99);
    EXPECT_EQ(events_.load(), 0);
    EXPECT_EQ(registrationStatusText(idle.result), "Unknown client status!");

    Register::Seams seams;
    seams.events = [this](float) { ++events_; };
    seams.tick = [this](float) { ++ticks_; };
    // Makes the start of the worker thread fail, which would be hard to bring about otherwise.
    seams.threadStartFails = true;
    Register::setSeamsForTesting(seams);
    for (int mode : {1, 2}) {
        Register stuck;
        fill(stuck, mode, "127.0.0.1", 4000);
        EXPECT_EQ(stuck.run(), -99);
        // A failed start must not leave the running flag set, or a caller would wait for a worker
        // that does not exist.
        EXPECT_EQ(stuck.apiWorkerRunning.load() + stuck.directWorkerRunning.load(), 0);
    }
    // The unknown mode added nothing, so these two frames belong to the two failed starts.
    EXPECT_EQ(events_.load(), 2);
}

TEST_F(Registration, TheSameRequestRunsTwice)
{
    // Port 0 only fills the field; each round sets the port of its own server.
    Register request;
    fill(request, 2, "127.0.0.1", 0);
    for (const char* answer : {"ERROR: Username already taken.", "Account created."}) {
        SCOPED_TRACE(answer);
        testsupport::FakeGameServer server;
        std::thread peer([&] {
            if (server.waitForSegments(1))
                server.sendChunks({wire::frame(welcome(answer) + welcome("#CC"))});
        });
        request.port = server.port();
        request.run();
        peer.join();
    }
    // The first round's answer stands for 9. Finding 0 shows that the second run replaced the old
    // outcome instead of keeping it.
    EXPECT_EQ(request.result.load(), 0);
}

TEST_F(Registration, SecretsNeverReachALog)
{
    namespace logging = CVAClient::Settings::logging;
    // The levels are opened fully so that whatever could be logged is logged; with a higher
    // threshold the search below would prove little.
    logging::messageLevel.set("All");
    logging::networkLevel.set("All");
    gametest::TraceOn trace;
    gametest::LogRecorder log;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();

    testsupport::FakeGameServer server;
    std::thread peer([&] {
        if (server.waitForSegments(1))
            server.sendChunks({wire::frame(welcome("Account created.") + welcome("#CC"))});
    });
    Register direct;
    fill(direct, 2, "127.0.0.1", server.port());
    EXPECT_EQ(direct.run(), 0);
    peer.join();

    testsupport::SettableReply reply;
    testsupport::FakeTlsServer api(reply.handler());
    testsupport::writeBytes(folder_ / "test-ca.pem", api.certificatePem());
    pointAt(api.url("/"), "test-ca.pem");
    testsupport::ScriptedReply created;
    created.body = "0";
    reply.set(created);
    Register web;
    fill(web, 1, "1.2.3.4", 4000);
    EXPECT_EQ(web.run(), 0);

    Register separated;
    fill(separated, 2, "127.0.0.1", server.port());
    // Takes the path on which the request is refused, because an error message could give away the
    // fields as well.
    separated.shipname = "A|B";
    EXPECT_EQ(separated.run(), -3);

    // Both captures end here, so failure messages from the checks below reach the console again.
    const std::string standardOutput = ::testing::internal::GetCapturedStdout();
    const std::string standardError = ::testing::internal::GetCapturedStderr();
    // The size is that of the text really sent: 8 for "#Create?", 7 for the name, 7 for the
    // password, 2 for the 0 and 8 for the ship name, each with its '|', make 32. The masked text
    // shown beside it has only 29 characters.
    EXPECT_TRUE(gametest::hasText(log.texts("Message"), "out_input() size=32 txt='#Create?Newbie|***|0|UNKNOWN|'"));
    bool refused = false;
    for (const gametest::LogLine& line : log.lines())
        refused = refused || (line.text == "Registration text not sent: a field holds '|'." &&
                              line.channel == "Network" && line.level == "Error");
    EXPECT_TRUE(refused);
    // Searches without the first four characters, so the token is found even where it was written
    // without its prefix.
    const std::string digits = std::string(registrationToken).substr(4);
    // The raw log and both output streams are searched, since a text could bypass the log and go
    // straight to the console.
    for (const std::string& where : {log.raw(), standardOutput, standardError}) {
        EXPECT_EQ(where.find("abc123"), std::string::npos);
        EXPECT_EQ(where.find(digits), std::string::npos);
    }
    // The settings outlive this test, so the levels are lowered again for the tests that follow in
    // the same process.
    logging::messageLevel.set("Warning");
    logging::networkLevel.set("Warning");
}

} // namespace
