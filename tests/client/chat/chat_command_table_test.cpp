/*
 * Checks the table of chat commands against a listing file, row by row, and then by running every
 * row. The first test creates each command without a line and compares class, names and prefixes.
 * The second builds a line from the same row, executes it and notes which commands started a
 * worker thread. Both index the rows by the factory's own index, so a command that is moved or
 * added needs its listing row in the same place. The last two tests cover a command the factory
 * does not reach and the conditions of the "$" prefix.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_command.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_navigation.h"
#include "client/chat/chat_command_sample.h"
#include "client/chat/chat_system_commands.h"
#include "client/folders/working_directories.h"
#include "support/recording_program.h"
#include "support/temp_folder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <typeinfo>

using namespace CVAClient;

namespace {

// Gets the dynamic type through typeid, so the reference must be to a polymorphic object. The
// namespace prefix is cut off to fit the listing, and a name that cannot be demangled is returned
// in its raw form.
std::string className(const ChatCommand& command)
{
    int status = 0;
    // The demangler returns a malloc'ed buffer, or null on failure. It is copied into the string
    // before the free, and free accepts null.
    char* name = abi::__cxa_demangle(typeid(command).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(command).name();
    std::free(name);
    const std::string prefix = "CVAClient::";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// One row of the listing: index|class|names|prefixes|threaded or -.
std::vector<std::vector<std::string>> listing()
{
    std::ifstream file(std::string(CORVESSA_CHAT_TEST_DATA) + "/command_table_listing.txt");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        // A trailing empty field would not be returned by getline, so the last column needs its
        // "-" for the row to reach five fields.
        while (std::getline(stream, field, '|'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

using ChatCommandTable = chattest::ChatTest;

} // namespace

TEST_F(ChatCommandTable, EveryCreatedCommandMatchesTheListing)
{
    const auto rows = listing();
    ASSERT_EQ(rows.size(), 73u);
    std::set<std::string> allNames;
    std::size_t nameCount = 0;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        const auto& row = rows[static_cast<std::size_t>(index)];
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[0], std::to_string(index));
        // This command is never added to the live list, so the unique_ptr is its only owner.
        const std::unique_ptr<ChatCommand> command(ChatFactory::create(new ChatInput(), index));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(className(*command), row[1]) << index;
        EXPECT_EQ(joined(command->names()), row[2]) << index;
        const auto prefixes = command->prefixes();
        EXPECT_EQ(std::string(prefixes.begin(), prefixes.end()), row[3]) << index;
        EXPECT_FALSE(command->threaded());
        EXPECT_EQ(command->thread(), nullptr);
        for (const std::string& name : command->names()) {
            allNames.insert(name);
            ++nameCount;
        }
    }
    // The first figure counts names with repeats and the second without, so equal figures prove
    // that no two commands share a name.
    EXPECT_EQ(nameCount, 147u);
    EXPECT_EQ(allNames.size(), 147u);
}

TEST_F(ChatCommandTable, ExactlyTheListedRowsUseTheWorker)
{
    makeWizard();
    // Every command runs once, "/saveconfig" among them: what they write goes
    // into a folder of this test's own.
    testsupport::TempFolder data("chat_table_data");
    // The members read the current folders when the object is built, before they are changed
    // below. The destructor puts them back even if an ASSERT leaves the test early, and it runs
    // before the temporary folder declared above is destroyed.
    struct Folders {
        std::string program = getProgramWorkingDirectory();
        std::string data = getDataWorkingDirectory();
        ~Folders() { setWorkingDirectories(program, data); }
    } saved;
    setWorkingDirectories(data.path(), data.path());
    // The link commands open their addresses: a silent opener takes them.
    testsupport::TempFolder bin("chat_table_bin");
    environmenttest::writeScript(bin / "xdg-open", "exit 0\n");
    environmenttest::PathPrefix path(bin.path());
    ChatCommandCountDown::setSleepForTesting([](int) {});
    const auto rows = listing();
    std::set<int> threaded;
    for (int index = 0; index < ChatFactory::commandCount; ++index) {
        ASSERT_TRUE(recorder.waitIdle());
        const auto& row = rows[static_cast<std::size_t>(index)];
        // Takes the first prefix and the first name: prefixes "/$" with names "a,b" give "/a".
        // With a single name find returns npos, and substr then takes the whole field.
        std::string line = std::string(1, row[3][0]) + row[2].substr(0, row[2].find(','));
        if (index == 19)
            line += " voice"; // the bare word prints its help on the main thread

        ChatCommand* command = ChatFactory::create(new ChatInput(line), index);
        command->execute();
        if (command->threaded() && command->thread())
            threaded.insert(index);
        // The flag is read before the command is handed to the live list, because the pointer must
        // not be used once the cleanup below may have deleted it.
        EXPECT_EQ(command->threaded(), row[4] == "threaded") << index;
        ChatFactory::add(command);
        ASSERT_TRUE(recorder.settle());
        ChatFactory::cleanup();
    }
    ChatCommandCountDown::setSleepForTesting({});
    EXPECT_EQ(threaded, (std::set<int>{8, 12, 14, 16, 19, 22, 26, 32, 38, 48, 49, 68, 69, 71}));
}

TEST_F(ChatCommandTable, SampleCommandIsNeverReached)
{
    // The sample matches its own line when asked directly, yet the dispatcher sends the same line
    // to the server, which shows that the factory does not offer it.
    ChatCommandXXX sample(new ChatInput("/xxx"));
    EXPECT_TRUE(sample.matches());
    run("/xxx");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/xxx"});
}

TEST_F(ChatCommandTable, WizardPrefixNeedsAConnectedWizard)
{
    ChatCommandGoto command(new ChatInput("$goto"));
    EXPECT_FALSE(command.matches());
    ChatWorld::setForTesting(1, true, ChatWorld::wizardFlag); // connection lost
    EXPECT_FALSE(command.matches());
    ChatWorld::setForTesting(1, false, 0x7F);
    EXPECT_FALSE(command.matches());
    makeWizard();
    EXPECT_TRUE(command.matches());
    // Being a wizard is not enough: the line must also carry the "$" prefix, and an input without
    // a line matches nothing.
    ChatCommandGoto slash(new ChatInput("/goto"));
    EXPECT_FALSE(slash.matches());
    ChatCommandGoto unnamed(new ChatInput());
    EXPECT_FALSE(unnamed.matches());
}
