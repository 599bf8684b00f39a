// The link and voice commands: what they print, which addresses reach the
// desktop's opener (a recording xdg-open first on PATH) and which links are
// only shown.

#include "client/chat/chat_fixture.h"

#include "client/chat/chat_link_commands.h"
#include "client/config/action_slots.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/runtime/services.h"
#include "support/client_log_capture.h"
#include "support/recording_program.h"
#include "support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

using namespace CVAClient;

namespace {

// The .invalid ending is reserved and never resolves. The address must differ from every address
// in the rows, because takeOpened filters it out by its text.
const std::string linkSentinel = "https://sentinel.invalid/end";

class LinkCommandsFixture : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        // The folders and the file must both be in place before Services::reload, so that it picks
        // up the addresses the rows expect.
        setWorkingDirectories(folder_.path(), folder_.path());
        testsupport::writeBytes(folder_ / "Services.ini",
                                "[chat]\nvideo=https://video.example.org\ndonationHost=https://donate.example.org\n"
                                "donationButton=ABCDEFGHIJ123\ndiscordInvite=https://invite.example.org/abc\n");
        Services::reload();
        ::mkdir((folder_ / "bin").c_str(), 0755);
        // One line per start: the argument count, then the arguments.
        environmenttest::writeScript(folder_ / "bin/xdg-open",
                                     "printf '%s\\n' \"$#|$*\" >> '" + (folder_ / "opened") + "'\n");
        // The voice tests overwrite this global name, which ends up in the links.
        savedName_ = logonUserName;
    }
    void TearDown() override
    {
        chattest::ChatTest::TearDown();
        logonUserName = savedName_;
        // The old folders come back first, so the reload after them no longer reads this test's
        // Services.ini.
        setWorkingDirectories(savedProgram_, savedData_);
        Services::reload();
    }

    std::vector<std::string> openedLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(testsupport::readBytes(folder_ / "opened"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // What was opened since the last call: waits (bounded) for the expected
    // number of starts and for a sentinel opened after them, and gives the
    // lines but the sentinel. The openers run side by side, so a start that
    // should not have happened may come after the sentinel: then it goes
    // unseen here, but it is never mistaken for one that did.
    std::vector<std::string> takeOpened(std::size_t expected = 0)
    {
        // The sentinel takes the same route as the links under test, so its arrival shows that the
        // opener works, even when no link is expected.
        EXPECT_TRUE(shellOpen(linkSentinel));
        // After ten seconds the loop gives up and returns what has arrived, so a missing start
        // shows up as a failed comparison and not as a hang.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const auto done = [&](const std::vector<std::string>& lines) {
            const auto sentinels = std::count(lines.begin(), lines.end(), "1|" + linkSentinel);
            // The extra one is the sentinel itself. With expected = 1, two lines are needed, so a
            // sentinel that overtakes the real link doesn't end the wait too early.
            return sentinels == 1 && lines.size() >= expected + 1;
        };
        std::vector<std::string> lines = openedLines();
        while (!done(lines) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lines = openedLines();
        }
        std::vector<std::string> before;
        for (const std::string& line : lines)
            if (line != "1|" + linkSentinel)
                before.push_back(line);
        ::unlink((folder_ / "opened").c_str());
        // The record has been deleted by now. A second call in the same test would otherwise count
        // two sentinels, never meet the condition of exactly one, and wait until the limit.
        return before;
    }

    // Must be declared before path_, whose initialiser uses it. Members are destroyed in reverse
    // order, so PATH is put back before the folder object goes.
    testsupport::TempFolder folder_{"chat_links"};
    environmenttest::PathPrefix path_{folder_ / "bin"};
    std::string savedProgram_;
    std::string savedData_;
    std::string savedName_;
};

struct LinkRow {
    std::string line;
    std::vector<std::string> printed;
    std::vector<std::string> opened; // "count|arguments"
};

void PrintTo(const LinkRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line);
}

class LinkCommands : public LinkCommandsFixture, public ::testing::WithParamInterface<LinkRow> {};

const LinkRow linkRows[] = {
    {"/browser example.org", {"Yellow: Browser: https://example.org"}, {"1|https://example.org"}},
    {"/url HTTP:x", {"Yellow: Browser: https://HTTP:x"}, {"1|https://HTTP:x"}},
    {"/browse https://a.org/x?y=1&z=$(id)", {"Yellow: Browser: https://a.org/x?y=1&z=$(id)"},
     {"1|https://a.org/x?y=1&z=$(id)"}},
    {"/browser http:x", {"Red: Unsecure websites are not allowed."}, {}},
    {"/browser http://example.org", {"Red: Unsecure websites are not allowed."}, {}},
    {"/browser", {"Yellow: Browser: https://"}, {"1|https://"}},
    {"/browser https.exe", {"Red: Invalid web address!"}, {}},
    {"/browser https://a b", {"Yellow: Browser: https://a b"}, {"1|https://a b"}},
    {"/browser https://a\tb", {"Red: Invalid web address!"}, {}},
    {"/browser https://a\nb", {"Red: Invalid web address!"}, {}},
    {"/browser https://", {"Yellow: Browser: https://"}, {"1|https://"}},
    {"/browser https:///x", {"Yellow: Browser: https:///x"}, {"1|https:///x"}},
    {"/browser file:///etc/passwd", {"Yellow: Browser: https://file:///etc/passwd"}, {"1|https://file:///etc/passwd"}},
    {"/browser caf\xC3\xA9.org", {"Yellow: Browser: https://caf\xC3\xA9.org"}, {"1|https://caf\xC3\xA9.org"}},
    {"/yt", {}, {"1|https://video.example.org"}},
    {"/yt abc", {}, {"1|https://video.example.org/abc"}},
    {"/yt watch?v=ID", {}, {"1|https://video.example.org/watch?v=ID"}},
    {"/yt watch?v=ID&t=42#top more words", {}, {"1|https://video.example.org/watch?v=ID&t=42#top"}},
    {"/youtube a/b?c", {}, {"1|https://video.example.org/a/b?c"}},
    {"/yt ../x&a=b%\xFF", {}, {"1|https://video.example.org/../x&a=b%\xFF"}},
    {"/yt $(id)", {}, {"1|https://video.example.org/$(id)"}},
    {"/yt a\x01b", {"Red: Invalid web address!"}, {}},
    {"/yt " + std::string(4096, 'v'), {}, {"1|https://video.example.org/" + std::string(4096, 'v')}},
    {"/browser x.org/" + std::string(4096, '?'), {"Yellow: Browser: https://x.org/" + std::string(4096, '?')},
     {"1|https://x.org/" + std::string(4096, '?')}},
    {"/donate", {}, {"1|https://donate.example.org/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=ABCDEFGHIJ123"}},
    {"/discord invite", {"Green: Opening discord invite link..."}, {"1|https://invite.example.org/abc"}},
    {"/bug", {"Yellow: The use of '/bug' is no longer recommended! Use our discord instead!"}, {}},
    {"/forum x", {"Yellow: The use of '/forum' is no longer recommended! Use our discord instead!"}, {}},
    {"/report", {"Yellow: The use of '/report' is no longer recommended! Use our discord instead!"}, {}},
    {"/reports", {"Yellow: The use of '/reports' is no longer recommended! Use our discord instead!"}, {}},
};

} // namespace

TEST_P(LinkCommands, PrintsAndOpens)
{
    const LinkRow& row = GetParam();
    run(row.line);
    EXPECT_EQ(recorder.printed(), row.printed);
    // The size of the row's list tells takeOpened how many starts to wait for. For refused links
    // it is 0, and the wait is for the sentinel alone.
    EXPECT_EQ(takeOpened(row.opened.size()), row.opened);
    // These commands act on the client alone, so nothing may go out as a chat message.
    EXPECT_TRUE(recorder.sent().empty());
}

INSTANTIATE_TEST_SUITE_P(LinkCommands, LinkCommands, ::testing::ValuesIn(linkRows));

using LinkCommandsEdges = LinkCommandsFixture;

// The word is case-sensitive: "Invite" leads to the help text and opens nothing, while "invite" in
// the rows opens the link.
TEST_F(LinkCommandsEdges, DiscordHelpForAnyOtherWord)
{
    run("/discord Invite");
    const auto printed = recorder.printed();
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(printed[1], "LightBlue: '/discord' shows this help text.");
    EXPECT_EQ(printed[3], "LightBlue: '/discord voice' opens voice link to our voice channel from Discord.");
    EXPECT_TRUE(takeOpened().empty());
}

TEST_F(LinkCommandsEdges, VoiceLinksAreShownButNotOpened)
{
    testsupport::ClientLogCapture log;
    setWorkingDirectories(folder_.path(), folder_.path());
    Services::reload();
    logonUserName = "nOVA";
    testing::internal::CaptureStdout();
    // A logon while the worker runs changes the name of the next link only.
    ChatFactory::execute("/ts boss");
    // The name is changed before settle has waited for the worker. The link must still carry the
    // name from the moment of the command, so it has to be taken before the worker starts.
    logonUserName = "Other";
    ASSERT_TRUE(recorder.settle());
    const std::string out = testing::internal::GetCapturedStdout();
    // The nickname gets a capital first letter and small letters after it, so "nOVA" becomes
    // "Nova". The channel typed after "/ts" is put in capitals.
    EXPECT_EQ(out, "Teamspeak URL: ts3server://192.0.2.10?port=9987&nickname=Nova&channel=Corvessa/BOSS\n");
    run("/voice");
    run("/discord voice");
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{"Yellow: Connecting to TS3: 'Corvessa/BOSS'...",
                                                            "Green: Opening discord voice link...",
                                                            "Green: Opening discord voice link..."}));
    EXPECT_TRUE(takeOpened().empty());
    // The TeamSpeak link and the two Discord voice links each log one warning in place of opening
    // anything, which makes three.
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.level == Log::LevelWarning;
    EXPECT_EQ(warnings, 3);
}

TEST_F(LinkCommandsEdges, VoiceLinkKeepsWhatWasTyped)
{
    logonUserName = "bob smith";
    testing::internal::CaptureStdout();
    run("/ts3 &addbookmark=x");
    // Called directly, openTeamSpeak keeps the channel "a b" as given, so the capitals in the
    // first link come from the command. The nickname is still capitalised, "n&m" to "N&m". The
    // third argument is added as its own addbookmark part, while the "&" typed in the first link
    // stays inside the channel text.
    ChatCommandVoice::openTeamSpeak("n&m", "a b", "bm=1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Teamspeak URL: ts3server://192.0.2.10?port=9987&nickname=Bob smith&channel=Corvessa/"
              "&ADDBOOKMARK=X\n"
              "Teamspeak URL: ts3server://192.0.2.10?port=9987&nickname=N&m&channel=Corvessa/a b"
              "&addbookmark=bm=1\n");
    EXPECT_TRUE(takeOpened().empty());
}

TEST_F(LinkCommandsEdges, RefusedWhileAnotherThreadedCommandRuns)
{
    // The flag is raised by hand in place of a real worker, which makes the refusal certain and
    // not a matter of timing.
    chatThreadRunning = true; // as while another body runs
    ChatFactory::execute("/discord invite");
    chatThreadRunning = false;
    // The command prints its own message before it tries to start the thread, so both lines appear
    // although nothing is opened.
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{"Green: Opening discord invite link...",
                                                            "Red: Sorry, another threaded command is already running!"}));
    EXPECT_TRUE(takeOpened().empty());
}
