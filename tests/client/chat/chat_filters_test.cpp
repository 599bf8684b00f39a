/*
 * Tests the chat filters from the filter file to the decision to drop a line. The fixture writes a
 * file into a temporary folder, sets the filters' switches and captures the log, and the tests
 * then load, reload or unload the filters and try lines on them. Some tests go through the loaded
 * list and its switches, others read the file directly and enable copies of the entries
 * themselves. Much of the rest holds the bounds on regular expressions: length, nesting, cost and
 * line length. A refused pattern stays in the list as an entry that never matches, so the counts
 * include it.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_filters.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "platform/debug_output.h"
#include "support/temp_folder.h"
#include "trellum/text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace CVAClient;
using Target = ChatFilterEntry::Target;

namespace {

// "Broken" holds an expression that does not compile, "Everywhere" has a target that no ordinary
// line fits, and "Spam" and "spam" differ only in case. The file order is also the order in which
// the filter command lists the names.
const char* const sixFilters = "[Begin]\r\ntype=StringBegin\r\nfilter=[Auction]\r\ntarget=FormText\r\n"
                               "[Broken]\r\ntype=RegularExpression\r\nfilter=([\r\ntarget=Text\r\n"
                               "[Everywhere]\r\ntype=String\r\nfilter=x\r\ntarget=Any\r\n"
                               "[Hello]\r\ntype=String\r\nfilter=Hello\r\ntarget=Local\r\n"
                               "[Spam]\r\ntype=RegularExpression\r\nfilter=Buy gold.*\r\ntarget=Text\r\n"
                               "[spam]\r\ntype=RegularExpression\r\nfilter=.*\r\ntarget=Text\r\n";

// A program folder with its filter file, the six switches (all but "spam"
// on) and the log lines of the Filter and Client channels captured.
class ChatFilters : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        setWorkingDirectories(folder.path(), folder.path());
        ::mkdir((folder / "Data").c_str(), 0700);
        testsupport::writeBytes(folder / "Data/ChatFilters.ini", sixFilters);
        // The switches are kept in the configuration and not in the filter file, so they have to
        // exist before a test loads the filters. A name the configuration does not know is loaded
        // disabled.
        Configurator::populateFilters({"Begin", "Broken", "Everywhere", "Hello", "Spam", "spam"});
        for (const char* name : {"Begin", "Broken", "Everywhere", "Hello", "Spam"})
            Configurator::setFilterEnabled(name, true);
        Log::resetForTesting();
        // The log settings are changed before configure is called, which puts them into effect.
        // The level is lowered to "Info" because the messages about applied and loaded filters are
        // of that level.
        Settings::logging::logToDebugger.set(true);
        Settings::logging::logToLogger.set(false);
        Settings::logging::logLevel.set("Info");
        Log::configure();
        // The hook can be called from the worker thread during a reload, so it takes the lock
        // before it appends.
        platform::setDebugCaptureHook([this](const std::string& text) {
            std::lock_guard<std::mutex> guard(logLock);
            logLines.push_back(text);
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture and has to go before the fixture does. The settings are
        // then put back because they are shared with the tests that follow.
        platform::setDebugCaptureHook({});
        Settings::logging::logToDebugger.set(false);
        Settings::logging::logToLogger.set(true);
        Settings::logging::logLevel.set("Warning");
        Log::resetForTesting();
        Settings::gameplay::chatFilter.set(true);
        chattest::ChatTest::TearDown();
    }
    // Returns a copy made under the lock, so the caller can search it while further lines arrive.
    std::vector<std::string> logged()
    {
        std::lock_guard<std::mutex> guard(logLock);
        return logLines;
    }

    testsupport::TempFolder folder{"chat_filters_test"};
    std::mutex logLock;
    std::vector<std::string> logLines;
};

// One line of chat, the kind of text it is offered as, and whether the enabled filters must drop
// it.
struct FilterRow {
    std::string text;
    Target kind;
    bool dropped;
};

} // namespace

TEST_F(ChatFilters, NothingIsDroppedBeforeTheFirstLoad)
{
    // Both lines would be dropped by the fixture's file. They pass because the file is read only
    // by a load and not on the first use.
    EXPECT_FALSE(applyChatFilters("Buy gold now", Target::Text));
    EXPECT_FALSE(applyChatFilters("Hello", Target::Local));
}

TEST_F(ChatFilters, LoadedFiltersDropWhatTheyMatch)
{
    loadChatFilters();
    // A regular expression has to match the whole line, so "I Buy gold now" passes "Buy gold.*",
    // and a plain string has to be equal, so "Hello!" passes "Hello". The three rows with "x" show
    // that a filter whose target is Any drops none of the ordinary kinds. "[Auction] sell" is
    // dropped by its beginning alone.
    const FilterRow rows[] = {
        {"Buy gold now", Target::Text, true},   {"I Buy gold now", Target::Text, false},
        {"Buy gold now", Target::Local, false}, {"Hello", Target::Local, true},
        {"Hello!", Target::Local, false},       {"x", Target::Text, false},
        {"x", Target::Local, false},            {"x", Target::FormText, false},
        {"[Auction] sell", Target::FormText, true},
        {std::string(100000, 'B'), Target::Text, false},
    };
    for (const FilterRow& row : rows)
        EXPECT_EQ(applyChatFilters(row.text, row.kind), row.dropped) << row.text.substr(0, 20);

    const auto lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CVA.Filter.Info> Spam filter applied on: 'Buy gold now'\r\n"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CVA.Client.Info> Loaded 6 filters.\r\n"), lines.end());
    int errors = 0;
    for (const std::string& line : lines) {
        // A search from the back that may start only at position 0 is a test for a prefix. The
        // rest of the message is the library's own wording and is not compared.
        if (line.rfind("CVA.Filter.Error> ", 0) == 0) {
            ++errors;
            EXPECT_EQ(line.rfind("CVA.Filter.Error> Invalid regular expression for Broken:\n\t", 0), 0u);
        }
    }
    // Only "Broken" is reported, and it is still one of the six filters counted as loaded.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(recorder.printed().empty());
}

// A regular expression is tried on lines up to the length its cost bounds
// hold for; a longer line passes it, while the plain comparisons still see
// every line whole.
TEST_F(ChatFilters, RegularExpressionsAreTriedOnLinesUpToTheirBoundOnly)
{
    // The two lines differ by one letter at the bound. "a*" would match both, so a false result
    // for the longer one can come only from the length check. The plain filter is longer still and
    // must match its line exactly.
    const std::string longest(ChatFilterEntry::maxRegexLineLength, 'a');
    const std::string longer = longest + "a";
    testsupport::writeBytes(folder / "Data/ChatFilters.ini",
                            "[Spam]\ntype=RegularExpression\nfilter=a*\ntarget=Text\n"
                            "[Hello]\ntype=String\nfilter=" + longer + "b\ntarget=Local\n");
    loadChatFilters();
    const FilterRow rows[] = {
        {"aaa", Target::Text, true},
        {longest, Target::Text, true},
        {longer, Target::Text, false},
        {longer + "b", Target::Local, true},
        {longer, Target::Local, false},
    };
    // The failure message gives the length, since the lines themselves are long and differ only at
    // their ends.
    for (const FilterRow& row : rows)
        EXPECT_EQ(applyChatFilters(row.text, row.kind), row.dropped) << row.text.size();
}

// A missing filter file loads no filter; the count of the load is the only
// line it leaves in the log.
TEST_F(ChatFilters, AMissingFileLoadsNoFilterAndLogsOnlyTheCount)
{
    ::unlink((folder / "Data/ChatFilters.ini").c_str());
    loadChatFilters();
    EXPECT_TRUE(chatFiltersForTesting().empty());
    EXPECT_FALSE(applyChatFilters("Buy gold now", Target::Text));
    // The whole log is compared, so a warning about the missing file would fail the test too.
    const std::vector<std::string> expected = {"CVA.Client.Info> Loaded 0 filters.\r\n"};
    EXPECT_EQ(logged(), expected);
    EXPECT_TRUE(recorder.printed().empty());
}

// Unloading at exit empties the list but leaves the filters counted as
// loaded: a later load reads nothing, and the reload of the filter command
// still reads the file.
TEST_F(ChatFilters, UnloadEmptiesTheListAndKeepsThemLoaded)
{
    loadChatFilters();
    // Shows that the filter works before the unload, otherwise the false result afterwards would
    // prove nothing.
    ASSERT_TRUE(applyChatFilters("Buy gold now", Target::Text));
    unloadChatFilters();
    EXPECT_TRUE(chatFiltersForTesting().empty());
    EXPECT_FALSE(applyChatFilters("Buy gold now", Target::Text));
    {
        // The lines of the first load are removed, so an empty log after the second load shows
        // that it did not read the file.
        std::lock_guard<std::mutex> guard(logLock);
        logLines.clear();
    }
    loadChatFilters();
    EXPECT_TRUE(chatFiltersForTesting().empty());
    EXPECT_EQ(logged(), std::vector<std::string>{});
    run("/filter reload");
    EXPECT_EQ(recorder.printed().back(), "Green: Loaded 6 chat filters!");
    EXPECT_TRUE(applyChatFilters("Buy gold now", Target::Text));
}

TEST_F(ChatFilters, FilterCommandListsEnablesAndDisables)
{
    loadChatFilters();
    run("/filter l");
    // Taken before the switches are changed, so the comparison below finds any change beyond the
    // one to "spam". The unknown name must not be added to the states either.
    const auto before = Configurator::filterStates();
    run("/filter e spam");
    run("/filter d nosuch");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Yellow: All filters (6): Begin, Broken, Everywhere, Hello, Spam, spam",
                                        "Green: Chat filter 'spam' has been enabled!",
                                        "Red: Chat filter called 'nosuch' not found!"}));
    auto expected = before;
    expected["spam"] = true;
    EXPECT_EQ(Configurator::filterStates(), expected);
    recorder.clear();
    // "spam" was the only filter switched off, and the command above has enabled it, so no
    // disabled one is left.
    run("/filter ld");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Yellow: No disabled filters found!"});
}

TEST_F(ChatFilters, UnknownActionShowsTheHelp)
{
    // The action letters are case sensitive: "e" enables a filter, while "E" is unknown and brings
    // up the help of seven lines.
    run("/filter E x");
    const auto printed = recorder.printed();
    ASSERT_EQ(printed.size(), 7u);
    EXPECT_EQ(printed[0], "LightBlue: Help for command '/filter'... ");
    EXPECT_EQ(printed[1],
              "LightBlue: '/filter disable|d filterName' disables the filter called 'filterName' (case sensitive).");
    EXPECT_EQ(printed[6], "LightBlue: '/filter reload|r' reloads all chat filters.");
}

TEST_F(ChatFilters, ReloadReadsTheFileAgain)
{
    loadChatFilters();
    // Replaces the file after the first load, so the count of one can only come from reading it
    // again. The message uses the singular for that count.
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", "[Only]\ntype=String\nfilter=a\ntarget=Text\n");
    run("/filter reload");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Yellow: Reloading chat filters...", "Green: Loaded 1 chat filter!"}));
    EXPECT_EQ(chatFiltersForTesting().size(), 1u);
    EXPECT_FALSE(chatFiltersForTesting()[0].enabled()); // unknown to the configuration
}

TEST_F(ChatFilters, ReloadWhileTheMainThreadFilters)
{
    loadChatFilters();
    // The line goes straight to the factory, so the test does not wait and the main thread can
    // filter while the worker reloads.
    ChatFactory::execute("/filter reload");
    // Filters at least 2000 times and goes on while the worker is running, so the two overlap
    // whichever is faster. The results are not checked, because the list may be the old or the new
    // one. The break at 200001 keeps a worker that never ends from hanging the loop.
    for (int i = 0; i < 2000 || chatThreadRunning.load(); ++i) {
        applyChatFilters("Buy gold now", Target::Text);
        if (i > 200000)
            break;
    }
    ASSERT_TRUE(recorder.settle());
    EXPECT_EQ(recorder.printed().back(), "Green: Loaded 6 chat filters!");
    EXPECT_TRUE(applyChatFilters("Buy gold now", Target::Text));
}

TEST_F(ChatFilters, ChatFilterSwitch)
{
    // "OFF" is accepted in upper case, but " on " with its extra spaces is not taken as "on": the
    // command only reports the state, which is still off.
    run("/chatfilter OFF");
    EXPECT_FALSE(Settings::gameplay::chatFilter.get());
    run("/chatfilter");
    run("/chatfilter  on ");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Lavender: Chat filter has been turned off", "Lavender: Chat filter is turned off!",
                                        "Lavender: Chat filter is turned off!"}));
    run("/chatfilter on");
    EXPECT_TRUE(Settings::gameplay::chatFilter.get());
    loadChatFilters();
    Settings::gameplay::chatFilter.set(false);
    EXPECT_TRUE(applyChatFilters("Buy gold now", Target::Text)); // the switch is not the filters'
}

TEST_F(ChatFilters, CaseTwinsAreTwoFiltersAndEnablingTouchesOnlyTheExactOne)
{
    loadChatFilters();
    // "spam" matches any line but is switched off, and "Spam" does not match this one, so the line
    // passes.
    EXPECT_FALSE(applyChatFilters("anything", Target::Text));
    // Acts on the loaded filter at once, with no reload in between. The check at the end shows
    // that the configuration is changed as well.
    setFilterEnabled("spam", true);
    EXPECT_TRUE(applyChatFilters("anything", Target::Text));
    // The line is still dropped afterwards because only "Spam" was switched off. A comparison
    // without regard to case would have switched off its twin too.
    setFilterEnabled("Spam", false);
    EXPECT_TRUE(applyChatFilters("anything", Target::Text));
    EXPECT_FALSE(Configurator::isFilterEnabled("Spam"));
}

// What may stand in the filter file's place is not read: no filters, as
// for a missing file, and one warning that names the file and why. A link
// to /dev/zero was read a wide unit per byte until std::bad_alloc, a FIFO
// waited for a writer for ever.
TEST_F(ChatFilters, AFileThatIsNoPlainFileOrTooLargeIsRefusedWithOneWarning)
{
    const std::string path = chatFilterFilePath();
    // Each kind is put at the path of the filter file in turn. The last is a plain file of the six
    // filters followed by 1048576 semicolons, so it exceeds the limit by the length of the
    // filters, and although valid entries stand at its start none of them may be returned.
    const struct {
        const char* kind;
        std::string reason;
    } rows[] = {{"fifo", "is not a regular file"},
                {"zero", "is not a regular file"},
                {"folder", "is not a regular file"},
                {"large", "is larger than 1048576 bytes"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        std::error_code error;
        // Clears what the previous row left, including a folder. A link is removed without
        // following it, and the overload with an error code does not throw.
        std::filesystem::remove_all(path, error);
        const std::string kind = row.kind;
        if (kind == "fifo")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (kind == "zero")
            ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        else if (kind == "folder")
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        else
            testsupport::writeBytes(path, std::string(sixFilters) + std::string(1024 * 1024, ';'));
        {
            std::lock_guard<std::mutex> guard(logLock);
            logLines.clear();
        }
        // Reads the file directly and not through a load, so no count line is written and the
        // warning must be the only entry in the log.
        EXPECT_TRUE(readChatFilterFile(path).empty());
        const std::vector<std::string> expected = {"CVA.Filter.Warning> Skipped the file '" + path + "': it "
                                                   + row.reason + "!\r\n"};
        EXPECT_EQ(logged(), expected);
    }
}

TEST_F(ChatFilters, BrokenFilesGiveNoFilterOrOnesThatNeverMatch)
{
    // The content of a filter file and the number of entries read from it. An entry counts even if
    // its type, target or pattern makes it useless.
    struct FileRow {
        std::string content;
        std::size_t count;
    };
    // An unknown type or target still gives an entry, so the fourth row counts two, while keys
    // before any section header give none. "(a|b)*" is a valid pattern that would fit the long
    // line of a's by its content, but that line is over the length bound.
    const FileRow rows[] = {
        {"", 0},
        {"\r\n\r\n", 0},
        {"type=String\nfilter=a\n", 0}, // the unnamed section
        {"[A]\ntype=Strange\nfilter=a\ntarget=Text\n[B]\ntype=String\nfilter=a\ntarget=Nowhere\n", 2},
        {"[\xE9t\xE9]\ntype=String\nfilter=a\ntarget=Text\n", 1},
        {"[Long]\ntype=RegularExpression\nfilter=(a|b)*\ntarget=Text\n", 1},
    };
    for (const FileRow& row : rows) {
        testsupport::writeBytes(folder / "Data/ChatFilters.ini", row.content);
        const auto filters = readChatFilterFile(chatFilterFilePath());
        EXPECT_EQ(filters.size(), row.count) << row.content;
        // The loop takes copies because the list is const. Each copy is enabled so that a false
        // result comes from the filter and not from its switch.
        for (ChatFilterEntry filter : filters) {
            filter.setEnabled(true);
            EXPECT_FALSE(filter.matches(std::string(100000, 'a'), Target::Text));
            EXPECT_FALSE(filter.matches("z", Target::Text));
        }
    }
    // Nested repetition would backtrack for ever on a line of a's without the z.
    testsupport::writeBytes(folder / "Data/ChatFilters.ini",
                            "[Nested]\ntype=RegularExpression\nfilter=(a+)+z\ntarget=Text\n"
                            "[Twice]\ntype=RegularExpression\nfilter=(a*)*(a|a)*z\ntarget=Text\n");
    const auto nested = readChatFilterFile(chatFilterFilePath());
    ASSERT_EQ(nested.size(), 2u);
    for (ChatFilterEntry filter : nested) {
        filter.setEnabled(true);
        // The line without the z is the hard case, since a backtracking matcher would try each way
        // of splitting the a's. The line with the z shows that the pattern was accepted and does
        // match, so the false result is not that of a refused filter.
        EXPECT_FALSE(filter.matches(std::string(1000, 'a'), Target::Text)) << filter.name();
        EXPECT_TRUE(filter.matches(std::string(1000, 'a') + "z", Target::Text)) << filter.name();
    }
    // A back-reference cannot be matched in linear time: refused.
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", "[Back]\ntype=RegularExpression\nfilter=(a)\\1\ntarget=Text\n");
    const auto back = readChatFilterFile(chatFilterFilePath());
    ASSERT_EQ(back.size(), 1u);
    ChatFilterEntry backReference = back[0];
    backReference.setEnabled(true);
    // "aa" is exactly what the pattern describes, so false here means that the filter was refused
    // and not that the line did not fit.
    EXPECT_FALSE(backReference.matches("aa", Target::Text));
    const auto lines = logged();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.rfind("CVA.Filter.Error> Invalid regular expression for Back:\n\t", 0) == 0;
                           }),
              lines.end());

    // The name holds bytes above 0x7F that are not valid UTF-8. They must come back unchanged, and
    // the keys of the section must still be read.
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", "[\xE9t\xE9]\ntype=String\nfilter=a\ntarget=Text\n");
    const auto high = readChatFilterFile(chatFilterFilePath());
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].name(), "\xE9t\xE9");
    EXPECT_EQ(high[0].type(), ChatFilterEntry::String);
    EXPECT_EQ(high[0].target(), ChatFilterEntry::Text);

    ::unlink((folder / "Data/ChatFilters.ini").c_str());
    // The file is missing here and replaced by a folder in the next step. Both give an empty list,
    // also through the normal load.
    EXPECT_TRUE(readChatFilterFile(chatFilterFilePath()).empty());
    ::mkdir((folder / "Data/ChatFilters.ini").c_str(), 0700);
    EXPECT_TRUE(readChatFilterFile(chatFilterFilePath()).empty());
    loadChatFilters();
    EXPECT_TRUE(chatFiltersForTesting().empty());
    EXPECT_FALSE(applyChatFilters("x", Target::Text));
}

// Patterns the library's recursive compiler would overflow the stack on are
// refused before it sees them, each with one error that names its filter;
// the others compile (or fail to) as before, and the file still loads.
TEST_F(ChatFilters, OverlongAndDeeplyNestedFiltersAreRefusedNotCrashing)
{
    // A null refusal means that the pattern must compile, while an empty one means that it must be
    // refused but the reason is left to the library.
    struct PatternRow {
        std::string name;
        std::string filter;
        const char* refusal; // the start of the error's reason; nullptr: compiles
        std::string matching; // a line it matches when it compiles (none: longer than a line matched)
    };
    // 30000 opening and 30000 closing parentheses around one letter make 60001 characters, the
    // figure expected in the error.
    const std::string deep = std::string(30000, '(') + "a" + std::string(30000, ')');
    // 64 levels are the deepest nesting accepted, and 65 the first refused.
    const std::string nested64 = std::string(64, '(') + "a" + std::string(64, ')');
    const std::string nested65 = std::string(65, '(') + "a" + std::string(65, ')');
    // Parentheses escaped or inside a bracket expression are not groups.
    const std::string literal = "[" + std::string(200, '(') + "]" + Trellum::repeat("\\(", 200);
    // The length is checked before the nesting: "Nested30000" breaks both bounds and is reported
    // for its length, while "Nested2000" has 4001 characters, fits within the length bound and is
    // reported for its depth. "Letters4096" compiles but has no line to try, since a line that
    // long is not given to a regular expression. "BadUtf8" is matched byte by byte, so invalid
    // sequences are allowed.
    const PatternRow rows[] = {
        {"Letters1000", std::string(1000, 'a'), nullptr, std::string(1000, 'a')},
        {"Letters4096", std::string(4096, 'b'), nullptr, ""},
        {"Letters40000", std::string(40000, 'a'), "The pattern is 40000 characters long", ""},
        {"Letters100000", std::string(100000, 'a'), "The pattern is 100000 characters long", ""},
        {"Nested30000", deep, "The pattern is 60001 characters long", ""},
        {"Nested2000", std::string(2000, '(') + "a" + std::string(2000, ')'), "The pattern nests groups 2000 deep", ""},
        {"Nested64", nested64, nullptr, "a"},
        {"Nested65", nested65, "The pattern nests groups 65 deep", ""},
        {"Literal", literal, nullptr, "(" + std::string(200, '(')},
        // The escaped "]" does not close the bracket expression: its ")" are no groups.
        {"HiddenClose", "[\\]" + std::string(100, ')') + "]" + std::string(100, '('),
         "The pattern nests groups 100 deep", ""},
        {"Backslash", "\\", "", ""},
        {"Unclosed", "[abc", "", ""},
        {"BadUtf8", "\xC3(\xFF\xFE)+\x80", nullptr, "\xC3\xFF\xFE\x80"},
    };
    // The rows share one file, so the test also shows that a refused pattern does not stop the
    // entries after it from loading.
    std::string file;
    for (const PatternRow& row : rows)
        file += "[" + row.name + "]\ntype=RegularExpression\nfilter=" + row.filter + "\ntarget=Text\n";
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", file);
    const auto filters = readChatFilterFile(chatFilterFilePath());
    ASSERT_EQ(filters.size(), std::size(rows));
    const auto lines = logged();
    for (const PatternRow& row : rows) {
        // Looks the entry up by name, so the test does not depend on the order in which the list
        // is returned.
        const auto found = std::find_if(filters.begin(), filters.end(),
                                        [&row](const ChatFilterEntry& filter) { return filter.name() == row.name; });
        ASSERT_NE(found, filters.end()) << row.name;
        ChatFilterEntry filter = *found;
        filter.setEnabled(true);
        // The colon after the name matters: without it the prefix for "Letters1000" would also
        // count the error of "Letters100000".
        const std::string prefix = "CVA.Filter.Error> Invalid regular expression for " + row.name + ":\n\t";
        const auto errors = std::count_if(lines.begin(), lines.end(), [&prefix](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        });
        // The pointer is compared with null and not the text with "", because an empty reason
        // stands for a refusal.
        if (row.refusal == nullptr) {
            EXPECT_EQ(errors, 0) << row.name;
            if (!row.matching.empty()) {
                EXPECT_TRUE(filter.matches(row.matching, Target::Text)) << row.name;
            }
            continue;
        }
        EXPECT_EQ(errors, 1) << row.name;
        // The row's reason has to follow the prefix directly. With an empty reason this is the
        // same search as the count above.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.rfind(prefix + row.refusal, 0) == 0; }),
                  lines.end())
            << row.name;
        // The copy is enabled, so these lines show that a refused pattern matches nothing even
        // when it is switched on.
        EXPECT_FALSE(filter.matches("a", Target::Text)) << row.name;
        EXPECT_FALSE(filter.matches(std::string(1000, 'a'), Target::Text)) << row.name;
    }
}

// Filters within the length and nesting bounds whose compiling or matching
// costs seconds: each is refused with one error that names it and never
// matches, at the start and through the filter command's reload alike.
// Word lists of a few hundred letters stay accepted and match.
const std::string wordList = "(spam|scam|gold|sale|cheap|credits|platinum|selling|buying|discount|offer|bargain|"
                             "visit|website|promo|bonus|free|winner|lottery|casino|money|cash|deal|trade|"
                             "market|shop|store|order|delivery|instant|fast|secure|trusted|legit|best|price|"
                             "power|level|leveling|boost|account|accounts|item|items|service|services)";

// Has the same form as the rows for length and nesting, but the reasons here are about cost. An
// accepted row may leave its line empty, and then only the absence of an error is checked.
struct CostRow {
    std::string name;
    std::string filter;
    const char* refusal; // the start of the error's reason; nullptr: accepted
    std::string matching; // a line it matches when accepted
};

// The refusals fall into three kinds: too many states after the repeats are expanded, a costly
// match against a line of 1024, and a costly compile. The patterns stay under the length bound, so
// that check cannot be the one that refuses them: "Alternatives" has 1364 times 3 plus 2, that is
// 4094 characters. The accepted rows mark the other side, such as "(.*)" repeated 20 times where
// 1000 times is refused.
std::vector<CostRow> costRows()
{
    return {
        {"EmptyRepeated", "a{0}{49000}", "The pattern expands to more than 20000 states", ""},
        {"OptionalRepeated", "(a?){15000}", "The pattern expands to more than 20000 states", ""},
        {"AnyRepeated", Trellum::repeat("(.*)", 1000) + "x", "Matching the pattern against a line of 1024", ""},
        {"EmptyChain", Trellum::repeat("a{0}", 1000), "Compiling the pattern takes about", ""},
        {"NestedLookahead", "(?:(?=(?:(?=.*).)*).)*x", "Matching the pattern against a line of 1024", ""},
        {"LookaheadEverywhere", "(?:(?=.*).)*", "Matching the pattern against a line of 1024", ""},
        {"Classes", Trellum::repeat("\\w", 400), "Compiling the pattern takes about", ""},
        {"Alternatives", Trellum::repeat("ab|", 1364) + "ab", "Compiling the pattern takes about", ""},
        {"WordList", wordList, nullptr, "discount"},
        {"WordListInLine", ".*\\b" + wordList + "\\b.*", nullptr, "we sell cheap credits here"},
        {"WordAnywhere", ".*gold.*", nullptr, "Buy gold now"},
        {"TwentyAny", Trellum::repeat("(.*)", 20) + "x", nullptr, "abcx"},
        {"Letters4096", std::string(4096, 'b'), nullptr, ""},
        {"NotFree", "(?!.*free).*gold.*", nullptr, "gold for sale"},
    };
}

TEST_F(ChatFilters, CostlyFiltersAreRefusedAndNeverMatch)
{
    const std::vector<CostRow> rows = costRows();
    std::string file;
    for (const CostRow& row : rows)
        file += "[" + row.name + "]\ntype=RegularExpression\nfilter=" + row.filter + "\ntarget=Text\n";
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", file);
    for (const char* road : {"start", "reload"}) {
        {
            // Each road must report every refused filter once. Errors left from the first road
            // would raise the count of the second to two.
            std::lock_guard<std::mutex> guard(logLock);
            logLines.clear();
        }
        // Without the reset the filters could still count as loaded, and the load at the start
        // would then read nothing.
        resetChatFiltersForTesting();
        if (std::string(road) == "start") {
            loadChatFilters();
        } else {
            run("/filter reload");
            ASSERT_TRUE(recorder.settle());
            // The message counts the refused filters too, so it gives the number of rows and not
            // the number of usable patterns.
            EXPECT_EQ(recorder.printed().back(), "Green: Loaded " + std::to_string(rows.size()) + " chat filters!");
        }
        const std::vector<ChatFilterEntry> filters = chatFiltersForTesting();
        ASSERT_EQ(filters.size(), rows.size()) << road;
        const auto lines = logged();
        for (const CostRow& row : rows) {
            const auto found = std::find_if(filters.begin(), filters.end(),
                                            [&row](const ChatFilterEntry& filter) { return filter.name() == row.name; });
            ASSERT_NE(found, filters.end()) << row.name;
            ChatFilterEntry filter = *found;
            // The names are unknown to the configuration, so the loaded entries are disabled and
            // would match nothing anyway. Only an enabled copy tests the pattern.
            filter.setEnabled(true);
            const std::string prefix = "CVA.Filter.Error> Invalid regular expression for " + row.name + ":\n\t";
            const auto errors = std::count_if(lines.begin(), lines.end(), [&prefix](const std::string& line) {
                return line.rfind(prefix, 0) == 0;
            });
            if (row.refusal == nullptr) {
                EXPECT_EQ(errors, 0) << road << " " << row.name;
                if (!row.matching.empty()) {
                    EXPECT_TRUE(filter.matches(row.matching, Target::Text)) << road << " " << row.name;
                }
                continue;
            }
            EXPECT_EQ(errors, 1) << road << " " << row.name;
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.rfind(prefix + row.refusal, 0) == 0; }),
                      lines.end())
                << road << " " << row.name;
            // Several of the refused patterns would match these lines if they were used: "x" fits
            // "AnyRepeated" and "NestedLookahead", and the line of 1024 letters fits
            // "OptionalRepeated". None may match, and the calls must return quickly.
            for (const std::string& line : {std::string("x"), std::string(255, 'a') + "x", std::string(1024, 'a')})
                EXPECT_FALSE(filter.matches(line, Target::Text)) << road << " " << row.name;
        }
    }
}

// A hundred filters of 4,096 bytes of each costly form: every one refused.
TEST_F(ChatFilters, AHundredCostlyFiltersOfFullLengthAreRefused)
{
    // The repeat counts bring each form close to the length bound of 4096: 11 characters times 372
    // are 4092, 4 times 1023 plus 1 are 4093, and 23 times 178 are 4094.
    const std::vector<std::string> forms = {
        Trellum::repeat("a{0}{49000}", 372), Trellum::repeat("(a?){15000}", 372),
        Trellum::repeat("(.*)", 1023) + "x", Trellum::repeat("(?:(?=(?:(?=.*).)*).)*x", 178)};
    std::string file;
    for (int i = 0; i < 100; ++i) {
        // The four forms take turns, so each is used 25 times, and the first four names cover each
        // form once.
        const std::string& form = forms[static_cast<std::size_t>(i) % forms.size()];
        ASSERT_LE(form.size(), 4096u);
        file += "[Costly" + std::to_string(i) + "]\ntype=RegularExpression\nfilter=" + form + "\ntarget=Text\n";
    }
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", file);
    loadChatFilters();
    EXPECT_EQ(chatFiltersForTesting().size(), 100u);
    const auto lines = logged();
    // The prefix stops before the number, so one count covers the hundred filters.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind("CVA.Filter.Error> Invalid regular expression for Costly", 0) == 0;
                            }),
              100);
    // One filter of each form is switched on in the loaded list, so the line below passes through
    // the normal filtering and not through a copy.
    for (const char* name : {"Costly0", "Costly1", "Costly2", "Costly3"})
        setFilterEnabled(name, true);
    EXPECT_FALSE(applyChatFilters(std::string(1024, 'a'), Target::Text));
}

// A hundred filters of 1,000 characters each all load and filter.
TEST_F(ChatFilters, AHundredLongFiltersLoad)
{
    std::string file;
    for (int i = 0; i < 100; ++i) {
        // Four digits and 996 letters make exactly 1000 characters. The numbers 1000 to 1099 keep
        // that width and make each pattern different.
        const std::string body = std::to_string(1000 + i) + std::string(996, 'x');
        file += "[Long" + std::to_string(i) + "]\ntype=RegularExpression\nfilter=" + body + "\ntarget=Text\n";
    }
    testsupport::writeBytes(folder / "Data/ChatFilters.ini", file);
    const auto filters = readChatFilterFile(chatFilterFilePath());
    ASSERT_EQ(filters.size(), 100u);
    for (ChatFilterEntry filter : filters) {
        filter.setEnabled(true);
        // Cuts off "Long" to get the number back, from which the filter's own line is rebuilt:
        // "Long7" has to match "1007" followed by the letters. A filter that had received another
        // one's pattern would fail here.
        const std::string number = filter.name().substr(4);
        EXPECT_TRUE(filter.matches(std::to_string(1000 + std::stoi(number)) + std::string(996, 'x'), Target::Text))
            << filter.name();
    }
    const auto lines = logged();
    // Counts the errors of any filter, so the test also fails if a pattern is refused for a reason
    // not foreseen here.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("CVA.Filter.Error>", 0) == 0; }),
              0);
}

TEST_F(ChatFilters, NamesOfTypesAndTargets)
{
    EXPECT_EQ(ChatFilterEntry::typeFromName("StringEnd"), ChatFilterEntry::StringEnd);
    // Names are compared with regard to case. One that is not known gives the unknown value and no
    // error, which is why a file with a strange type still loads.
    EXPECT_EQ(ChatFilterEntry::typeFromName("string"), ChatFilterEntry::UnknownType);
    EXPECT_EQ(ChatFilterEntry::typeName(ChatFilterEntry::UnknownType), "Unknown");
    EXPECT_EQ(ChatFilterEntry::targetFromName("Local"), ChatFilterEntry::Local);
    EXPECT_EQ(ChatFilterEntry::targetFromName("Unknown"), ChatFilterEntry::UnknownTarget);
    EXPECT_EQ(ChatFilterEntry::targetName(ChatFilterEntry::UnknownTarget), "Unknown");
    const ChatFilterEntry end("E", true, ChatFilterEntry::StringEnd, "!", Target::Text);
    EXPECT_TRUE(end.matches("hi!", Target::Text));
    // The caller's Any accepts a filter with another target, although a filter whose own target is
    // Any does not drop an ordinary line. The two sides of the comparison are therefore not
    // interchangeable.
    EXPECT_TRUE(end.matches("hi!", Target::Any));
    EXPECT_FALSE(end.matches("hi!", Target::Local));
}
