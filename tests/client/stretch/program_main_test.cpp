// Pieces of program main run in-process: the socket start-up, the
// environment lines, and the logon fields.

#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/stretch/vudavir_evod.h"
#include "platform/socket.h"
#include "support/client_log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One captured fatal error. The handler receives three arguments and keeps the first and the last,
// so a test can check the wording and the retry flag after the call has returned.
struct FatalCall {
    std::string message;
    bool retry = false;
};

// Records fatal errors instead of ending the process.
class ProgramMain : public ::testing::Test {
protected:
    // The installed lambda captures this fixture by pointer, which is why TearDown has to take it
    // out again before the fixture is destroyed.
    void SetUp() override
    {
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string&, bool retry) {
            fatal_.push_back({message, retry});
        });
    }
    void TearDown() override
    {
        // An empty handler drops the pointer to this fixture. The failure count is reset as well,
        // because an ASSERT that leaves a test early skips the reset at the end of its loop.
        CVAClient::setFatalErrorHandler({});
        platform::setSocketStartupFailures(0);
    }

    // Compares whole texts, so a line that merely contains the wanted words does not count.
    bool logged(const std::string& text) const
    {
        const std::vector<std::string> texts = log_.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    testsupport::ClientLogCapture log_;
    std::vector<FatalCall> fatal_;
};

TEST_F(ProgramMain, SocketStartUpCountsItsFailures)
{
    // One start-up case: how many times the socket layer is made to fail, the extra line this must
    // log and whether it must end in a fatal error.
    struct Row {
        int failures;
        const char* line; // null: no failure line
        bool fatal;
    };
    // Rows 9 and 10 stand on both sides of the limit: nine failures are only reported, the tenth
    // is reported and is also fatal.
    for (const Row& row : {Row{0, nullptr, false}, Row{2, "Winsock failed 2 times!", false},
                           Row{9, "Winsock failed 9 times!", false}, Row{10, "Winsock failed 10 times!", true}}) {
        SCOPED_TRACE(row.failures);
        fatal_.clear();
        // The log keeps growing over the rows, so the size before the call marks where this row's
        // own lines begin.
        const std::size_t before = log_.texts().size();
        platform::setSocketStartupFailures(row.failures);
        startSockets();
        const std::vector<std::string> texts = log_.texts();
        std::vector<std::string> lines(texts.begin() + static_cast<long>(before), texts.end());
        // The opening line is expected in every row. The failure line follows it only when there
        // was a failure, and the comparison covers order and count, so an extra line fails too.
        std::vector<std::string> expected = {"Starting Winsock..."};
        if (row.line != nullptr)
            expected.push_back(row.line);
        EXPECT_EQ(lines, expected);
        if (row.fatal) {
            // ASSERT rather than EXPECT, because the next lines index the first entry and would
            // read past an empty vector.
            ASSERT_EQ(fatal_.size(), 1u);
            EXPECT_EQ(fatal_[0].message, "Winsock creation failed!");
            EXPECT_TRUE(fatal_[0].retry);
        } else {
            EXPECT_TRUE(fatal_.empty());
        }
        platform::setSocketStartupFailures(0);
    }
}

TEST_F(ProgramMain, EnvironmentLinesRunOneTickEachAndNoneWithoutLines)
{
    // The first tick of a connection start turns state 3 into 4.
    clientState = 3;
    // Without lines no tick runs: the heading is still logged, but the state has to stay 3.
    showEnvironmentInfo({});
    EXPECT_EQ(clientState, 3);
    EXPECT_TRUE(logged("Environment info..."));

    // Two lines mean two ticks. The first turns 3 into 4 and the second has to leave 4 alone.
    showEnvironmentInfo({"cwd = /somewhere", "w6+ = true"});
    EXPECT_EQ(clientState, 4);
    EXPECT_TRUE(logged("cwd = /somewhere"));
    EXPECT_TRUE(logged("w6+ = true"));
    // The state is global, so the test does not leave its 4 behind for the next one in the
    // process.
    clientState = 2;
}

TEST_F(ProgramMain, LogonCredentialsAreCheckedThenCopied)
{
    // Inputs first, then the expected fatal message (null when the logon is accepted), the three
    // values stored afterwards and a word the warning must contain (null when nothing may be
    // logged).
    struct Row {
        std::string address, password, user;
        const char* fatal;
        std::string expectAddress, expectPassword, expectUser;
        const char* warning;
    };
    const std::string longAddress(30, '1');
    // The first two rows are refused and must leave the preset values alone. The last three each
    // exceed one limit: the address is cut to 16 characters, the password to 20 and the user name
    // to 16, so an address of 30 ones is stored as 16 ones.
    const Row rows[] = {
        {"10.0.0.1", "pw", "", "user is empty", "Local", "old", "Keep", nullptr},
        {"10.0.0.1", "", "Bob", "Password is empty", "Local", "old", "Keep", nullptr},
        {"10.0.0.1", "pw", "Bob", nullptr, "10.0.0.1", "pw", "Bob", nullptr},
        {longAddress, "pw", "Bob", nullptr, longAddress.substr(0, 16), "pw", "Bob", "server address"},
        {"10.0.0.1", std::string(25, 'p'), "Bob", nullptr, "10.0.0.1", std::string(20, 'p'), "Bob", "password"},
        {"10.0.0.1", "pw", std::string(17, 'B'), nullptr, "10.0.0.1", "pw", std::string(16, 'B'), "user name"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expectAddress + " " + row.expectUser);
        fatal_.clear();
        // The presets differ from everything passed in below, so a value that was kept can be told
        // from one that was copied: port 4000 against 4005, number 7 against 0.
        logonServerAddress = "Local";
        logonPort = 4000;
        logonNumber = 7;
        logonPassword = "old";
        logonUserName = "Keep";
        const std::size_t before = log_.lines().size();
        setLogonCredentials(0, 4005, row.address, row.password, row.user);
        if (row.fatal != nullptr) {
            ASSERT_EQ(fatal_.size(), 1u);
            EXPECT_EQ(fatal_[0].message, row.fatal);
            EXPECT_TRUE(fatal_[0].retry);
            EXPECT_EQ(logonPort, 4000);
            EXPECT_EQ(logonNumber, 7);
        } else {
            EXPECT_TRUE(fatal_.empty());
            EXPECT_EQ(logonPort, 4005);
            EXPECT_EQ(logonNumber, 0);
        }
        EXPECT_EQ(logonServerAddress, row.expectAddress);
        EXPECT_EQ(logonPassword, row.expectPassword);
        EXPECT_EQ(logonUserName, row.expectUser);
        // The local copy gives both iterators below the same vector to point into.
        const std::vector<testsupport::CapturedLine> lines = log_.lines();
        std::vector<testsupport::CapturedLine> added(lines.begin() + static_cast<long>(before), lines.end());
        // This covers the refused rows too: they report through the fatal handler and add nothing
        // to the log.
        if (row.warning == nullptr) {
            EXPECT_TRUE(added.empty());
        } else {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_NE(added[0].text.find(row.warning), std::string::npos) << added[0].text;
            // The value itself never reaches the log.
            EXPECT_EQ(added[0].text.find(row.password.size() > 20 ? row.password : row.address.size() > 16 ? row.address : row.user),
                      std::string::npos);
        }
    }
}

} // namespace
