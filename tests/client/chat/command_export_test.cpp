// The command catalogue: its HTML, JSON and text exports written under a
// temporary data folder, the about statistics and the random suggestion.

#include "client/chat/chat_fixture.h"

#include "client/chat/chat_export_commands.h"
#include "client/folders/working_directories.h"
#include "support/recording_program.h"
#include "support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

using namespace CVAClient;

namespace {

class CommandExport : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        ::mkdir((folder_ / "Data").c_str(), 0755);
        ::mkdir((folder_ / "bin").c_str(), 0755);
        // Written after "bin" has been made. The search path already names that folder by then,
        // which is enough, as programs are looked up when they are started.
        environmenttest::writeRecordingProgram(folder_ / "bin/xdg-open", folder_ / "opened");
    }
    void TearDown() override
    {
        chattest::ChatTest::TearDown();
        // An empty function takes out the fixed draws, which would otherwise stay in force for
        // later tests.
        ChatCommandSuggest::setDrawForTesting({});
        setWorkingDirectories(savedProgram_, savedData_);
    }

    std::string exported(const std::string& name) const { return testsupport::readBytes(folder_ / ("Data/" + name)); }

    // Counts matches that do not overlap, going on behind each one. The part must not be empty: an
    // empty one matches where it stands, and the loop would never move on.
    static std::size_t count(const std::string& text, const std::string& part)
    {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++found;
        return found;
    }

    // Members are built in the order they are declared, so the folder must stay above the path
    // prefix that uses it.
    testsupport::TempFolder folder_{"chat_export"};
    environmenttest::PathPrefix path_{folder_ / "bin"};
    std::string savedProgram_;
    std::string savedData_;
};

} // namespace

TEST_F(CommandExport, HtmlTableIsWrittenAndOpened)
{
    run("/export HTML");
    const std::string path = folder_ / "Data/Commands.html";
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Green: Commands HTML has been exported!", "Green: " + path}));
    // The opener is a separate process and may still be running when the command returns, so its
    // file is waited for. The path is its second line.
    const auto opened = environmenttest::waitForLines(folder_ / "opened");
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[1], path);

    const std::string html = exported("Commands.html");
    // The page is a single line, so the long pieces below can be compared as they stand, with no
    // breaks to allow for.
    EXPECT_EQ(html.find('\n'), std::string::npos);
    EXPECT_EQ(html.rfind("<!DOCTYPE html><html><head><title>CVA - Commands</title><style type=\"text/css\">"
                         "*{font-family:sans,arial;}h1{text-align:center;}",
                         0),
              0u);
    EXPECT_NE(html.find("</style></head><body><h1>CVA - Commands</h1><table><tr><th>#</th><th>Symbols</th>"
                        "<th>Command</th><th>Aliases</th><th>Help</th></tr><tr class=\"odd\"><td class=\"index\">1."
                        "</td><td class=\"symbols\">/</td><td class=\"command\">1</td><td class=\"aliases\">1</td>"
                        "<td class=\"help\"><ul><li>'/1 text' chats 'text' in channel 1.</li><li>The frequency of "
                        "that channel must be set to do this.</li></ul></td></tr>"),
              std::string::npos);
    // The heading row is a plain "<tr>" without a class, so this counts commands alone. The
    // classes alternate: entry 1 is odd and entry 4 even.
    EXPECT_EQ(count(html, "<tr class="), 170u);
    EXPECT_NE(html.find("<tr class=\"even\"><td class=\"index\">4.</td><td class=\"symbols\">/</td>"
                        "<td class=\"command\">about</td>"),
              std::string::npos);
    // The help command's label takes its first prefix.
    EXPECT_NE(html.find("<td class=\"symbols\"># / ! $</td><td class=\"command\">help</td>"), std::string::npos);
    // The three closing tags have 8, 7 and 7 characters, 22 together, and nothing may follow them.
    EXPECT_EQ(html.substr(html.size() - 22), "</table></body></html>");
}

// A link at the export's name to a file of the user's: the export takes the
// link's place, and the user's file stays as it was.
TEST_F(CommandExport, AnExportNeverWritesThroughALink)
{
    testsupport::TempFolder user("chat_export_user");
    testsupport::writeBytes(user / "precious", "precious");
    const std::string path = folder_ / "Data/Commands.html";
    // The link is made before the export, under the exact name the export will use, and leads out
    // of the data folder.
    ASSERT_EQ(::symlink((user / "precious").c_str(), path.c_str()), 0);
    run("/export HTML");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Green: Commands HTML has been exported!", "Green: " + path}));
    // Both sides are checked: the link's target keeps its bytes, and reading the export's name
    // gives the page. Writing through the link would satisfy the second check but not this one.
    EXPECT_EQ(testsupport::readBytes(user / "precious"), "precious");
    EXPECT_EQ(exported("Commands.html").rfind("<!DOCTYPE html>", 0), 0u);
    // The lines are not used; waiting lets the opener write its file before the temporary folder
    // is removed.
    environmenttest::waitForLines(folder_ / "opened");
}

TEST_F(CommandExport, JsonNiceAndCompact)
{
    run("/export json");
    const std::string nice = exported("Commands.json");
    // The default form is indented with tabs and has CRLF line ends, while the compact one has no
    // line feed at all.
    EXPECT_NE(nice.find("\r\n\t"), std::string::npos);
    run("/export json compact");
    const std::string compact = exported("Commands.json");
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // Keys stand in alphabetical order, slashes are escaped as "\/", and ids start at 0 where the
    // HTML and text numbering starts at 1.
    EXPECT_NE(compact.find(R"("1":{"aliases":["1"],"command":"1","help":["'\/1 text' chats 'text' in channel 1.",)"
                           R"("The frequency of that channel must be set to do this."],"id":0,"symbols":["\/"]})"),
              std::string::npos);
    EXPECT_EQ(count(compact, "\"id\":"), 170u);
    // A word other than "compact" gives the default form again, byte for byte, which also shows
    // that the shorter file was replaced whole.
    run("/export json pretty");
    EXPECT_EQ(exported("Commands.json"), nice);
}

TEST_F(CommandExport, TextIndexAndEntries)
{
    run("/export text");
    const std::string text = exported("Commands.txt");
    // Each underline is as long as its title: 5 signs for "Index", 4 for "1. 1".
    EXPECT_EQ(text.rfind("Index\n=====\n1. 1\n2. 2\n3. a\n4. about\n", 0), 0u);
    EXPECT_NE(text.find("\n1. 1\n====\nSymbols: /\nAliases: 1\nHelp: \n- '/1 text' chats 'text' in channel 1.\n"
                        "- The frequency of that channel must be set to do this.\n\n"),
              std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(recorder.printed().front(), "Green: Commands TXT has been exported!");
}

TEST_F(CommandExport, HelpOrFailureWritesNothing)
{
    run("/export");
    run("/export pdf");
    const auto printed = recorder.printed();
    // The recorder is not cleared between the two calls, so the six lines are those of both
    // together.
    ASSERT_EQ(printed.size(), 6u);
    EXPECT_EQ(printed[1], "LightBlue: '/export [html|json|text]' exports all commands to html/json/text.");
    EXPECT_TRUE(testsupport::entryNames(folder_ / "Data").empty());

    recorder.clear();
    ChatFactory::execute("/export html", ChatOrigin::Server);
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Red: The command '/export' cannot be run from a server text!"});
    EXPECT_TRUE(testsupport::entryNames(folder_ / "Data").empty());

    recorder.clear();
    ::mkdir((folder_ / "Data/Commands.txt").c_str(), 0755); // a folder in the file's place
    // A folder cannot be replaced by a file, so the export must report failure with the full path
    // and not claim success.
    run("/export text");
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Red: Failed to export commands TXT at: " + (folder_ / "Data/Commands.txt")});
    // Root may write in spite of the permission bits, so the read-only case would not fail for it
    // and is left out. The blocking folder is removed first so that the missing write permission
    // is the cause being tested; afterwards the permission is given back so the folder can be
    // cleaned up.
    if (::geteuid() != 0) {
        ::rmdir((folder_ / "Data/Commands.txt").c_str());
        ::chmod((folder_ / "Data").c_str(), 0555);
        recorder.clear();
        run("/export text");
        EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: Failed to export commands TXT at: " +
                                                               (folder_ / "Data/Commands.txt")});
        ::chmod((folder_ / "Data").c_str(), 0755);
    }
    // No failed or refused export may start the opener.
    EXPECT_FALSE(testsupport::exists(folder_ / "opened"));
}

TEST_F(CommandExport, SuggestPrintsARandomCommandsHelp)
{
    auto draws = std::make_shared<std::deque<int>>();
    // The lambda shares the queue with the test, so it can be refilled between runs. It ignores
    // the upper bound and hands out the numbers in order; once they run out it returns the lowest
    // allowed value.
    ChatCommandSuggest::setDrawForTesting([draws](int min, int) {
        if (draws->empty())
            return min;
        const int value = draws->front();
        draws->pop_front();
        return value;
    });
    *draws = {0, 9};
    // The draws 0 and 9 lead to "/calcweapon", and 1 and 0 below to "/1", so both numbers take
    // part in the choice.
    run("/suggest");
    auto printed = recorder.printed();
    ASSERT_GE(printed.size(), 3u);
    EXPECT_EQ(printed[0], "Lavender: ---");
    EXPECT_EQ(printed[1], "LightBlue: Help for command '/calcweapon'... ");

    recorder.clear();
    *draws = {1, 0};
    run("/suggest");
    printed = recorder.printed();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0], "Lavender: ---");
    EXPECT_EQ(printed[1], "LightBlue: Help for command '/1'... ");

    recorder.clear();
    *draws = {0, 31};
    run("/suggest");
    // The draws 0 and 31 lead to no help: the separator is printed alone, without an error.
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Lavender: ---"});
}
