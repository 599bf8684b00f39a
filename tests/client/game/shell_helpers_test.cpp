/*
 * Tests how addresses and folders are opened, programs started, file times converted, fatal errors
 * reported and the clipboard used without a display. In the shell tests a small recording program
 * is started and writes what it was given to a file in a temporary folder; the test waits for that
 * file and compares its lines. The other tests call the helpers directly. Tests that change
 * process-wide state, such as the shader flag, the error handler or DISPLAY, reset it before they
 * end.
 */
#include "client/environment.h"

#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "support/recording_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>

using environmenttest::waitForLines;

namespace {

// A program folder P with a recording xdg-open first on PATH.
class ShellHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir((folder_ / "bin").c_str(), 0755);
        environmenttest::writeRecordingProgram(folder_ / "bin/xdg-open", record());
        setWorkingDirectories(folder_.path(), folder_.path());
        setCurrentWorkingDirectory(folder_.path());
    }

    std::string record() const { return folder_ / "opened"; }

    // Must stay above path_, whose initialiser reads it. Members are destroyed in reverse order,
    // so the PATH entry also goes before the folder it names.
    testsupport::TempFolder folder_{"corvessa_shell"};
    environmenttest::PathPrefix path_{folder_ / "bin"};
};

} // namespace

TEST_F(ShellHelpers, OpenHandsAnAddressOverAsOneArgument)
{
    ASSERT_TRUE(CVAClient::shellOpen("https://example.org/a b?x=1"));
    const std::vector<std::string> lines = waitForLines(record());
    // The record holds the argument count, then each argument, then the folder the program was
    // started in, so one argument makes three lines. Splitting the address at its space would make
    // the count 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "https://example.org/a b?x=1");
}

// The scheme is matched whatever its case; the address goes over as given.
TEST_F(ShellHelpers, OpenTakesASchemeInAnyCase)
{
    ASSERT_TRUE(CVAClient::shellOpen("HTTPS://Example.org/Page"));
    const std::vector<std::string> lines = waitForLines(record());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "HTTPS://Example.org/Page");
}

TEST_F(ShellHelpers, OpenResolvesAFolderInTheProgramFolder)
{
    ::mkdir((folder_ / "Screenshots").c_str(), 0755);
    ASSERT_TRUE(CVAClient::shellOpen("Screenshots"));
    const std::vector<std::string> lines = waitForLines(record());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], folder_ / "Screenshots");
}

TEST_F(ShellHelpers, OpenRefusesEverythingElse)
{
    const std::string refused[] = {
        "javascript:alert(1)", "file:///etc/passwd", "cvaclient://run", "", "missing.txt",
        " https://example.org", "$(touch pwned)", "`touch pwned`", std::string(10000, 'a'),
    };
    for (const std::string& target : refused)
        EXPECT_FALSE(CVAClient::shellOpen(target)) << target.substr(0, 40);
    // No record means xdg-open was not started, and no "pwned" file means that no shell expanded
    // the two command substitutions.
    EXPECT_FALSE(testsupport::exists(record()));
    EXPECT_FALSE(testsupport::exists(folder_ / "pwned"));
}

TEST_F(ShellHelpers, ExecuteStartsInTheGivenFolderWithSplitArguments)
{
    EXPECT_FALSE(CVAClient::shellExecute("", folder_.path(), "a", "open"));

    ::mkdir((folder_ / "T").c_str(), 0755);
    const std::string program = folder_ / "program";
    environmenttest::writeRecordingProgram(program, folder_ / "started");
    ASSERT_TRUE(CVAClient::shellExecute(program, folder_ / "T", "a \"b c\"", "open"));
    const std::vector<std::string> lines = waitForLines(folder_ / "started");
    // The quotes keep "b c" together and are dropped, so two arguments arrive; the last line is
    // the start folder.
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "a", "b c", folder_ / "T"}));
}

TEST(ValueHelpers, FileTimes)
{
    struct Row {
        std::uint64_t fileTime;
        std::int64_t seconds;
    };
    // File times count units of 100 ns from 1601, and the first row is the Unix epoch. The second
    // row lies 17035129870000000 units later, which divided by 10000000 gives 1703512987. One unit
    // before the epoch gives 0 and not -1: the division rounds toward zero.
    const Row rows[] = {
        {116444736000000000ULL, 0},           {133479865870000000ULL, 1703512987},
        {116444735990000000ULL, -1},          {116444735999999999ULL, 0},
        {0, -11644473600LL},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CVAClient::fileTimeToUnixSeconds(row.fileTime), row.seconds) << row.fileTime;
}

TEST(ValueHelpers, FixedTextsFlagsAndExceptions)
{
    // The version the build was made with, as the About window and the
    // report name it.
    const std::string xml = CVAClient::xmlLibraryVersionText();
    EXPECT_TRUE(std::regex_match(xml, std::regex("[1-9][0-9]*\\.[0-9]+"))) << xml;
    if (PUGIXML_VERSION == 1130) {
        EXPECT_EQ(xml, "1.13");
    }
    EXPECT_FALSE(CVAClient::shadersSupported());
    CVAClient::setShadersSupported(true);
    EXPECT_TRUE(CVAClient::shadersSupported());
    CVAClient::setShadersSupported(false);

    struct Call {
        std::string message;
        std::string sourceFile;
        bool retryAllowed;
    };
    std::vector<Call> calls;
    CVAClient::setFatalErrorHandler([&](const std::string& message, const std::string& sourceFile, bool retry) {
        calls.push_back({message, sourceFile, retry});
    });
    CVAClient::fatalErrorFromException(std::runtime_error("boom"), false);
    CVAClient::fatalErrorFromException(std::logic_error("again"), true);
    // The handler holds calls by reference, so it is removed before calls goes out of scope, and
    // ahead of the ASSERT that may leave the test early.
    CVAClient::setFatalErrorHandler(nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, "boom");
    EXPECT_EQ(calls[0].sourceFile, "");
    EXPECT_FALSE(calls[0].retryAllowed);
    EXPECT_EQ(calls[1].message, "again");
    EXPECT_TRUE(calls[1].retryAllowed);
}

TEST(ClipboardWithoutDisplay, IsEmptyAndNeverAborts)
{
    const char* saved = std::getenv("DISPLAY");
    // Copied because setenv and unsetenv may invalidate the text that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    for (const char* display : {static_cast<const char*>(nullptr), "unix:59998"}) {
        if (display == nullptr)
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", display, 1);
        CVAClient::setClipboardText("abc");
        EXPECT_EQ(CVAClient::getClipboardText(), "");
    }
    if (saved != nullptr)
        ::setenv("DISPLAY", previous.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}
