/*
 * Drives chat lines through the dispatcher and checks whether each is sent to the server or run by
 * a local command, then checks printing, colours, server-origin text and worker threads. Small
 * command classes defined here give the worker a default, a blocking and a throwing body. A
 * threaded command is executed first and then added to the live list, which owns it until a
 * cleanup or destroy removes it. What a worker prints stays queued until the main thread pumps, so
 * the tests wait or pump before they read the recorder.
 */
#include "client/chat/chat_fixture.h"

#include "client/chat/chat_command.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_window_commands.h"
#include "client/config/dynamic_groups.h"
#include "platform/message_box.h"
#include "support/client_log_capture.h"

#include <SFML/Graphics/Color.hpp>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include <ostream>

using namespace CVAClient;

namespace {

// One line with its expected outcome. Each row fills either sent or leaves it empty for a line
// that ran locally, and the test derives the expected number of live commands from that.
struct DispatchRow {
    std::string line;
    bool wizard;
    std::vector<std::string> sent;
    std::vector<std::string> printed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DispatchRow. The suffix keeps the two "$game" rows apart.
void PrintTo(const DispatchRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.line) << (row.wizard ? "_wizard" : "");
}

class ChatDispatch : public chattest::ChatTest, public ::testing::WithParamInterface<DispatchRow> {};

// The same "$game" goes to the server for an ordinary player but runs locally for a wizard.
// "/LOCKER7 2" shows that names are compared without regard to case, and "/%s%n" that a line is
// passed on as data and not as a format. The empty line and the line of 10000 letters are sent
// unchanged.
const DispatchRow dispatchRows[] = {
    {"hello", false, {"hello"}, {}},
    {"!help", false, {"/t HELP !help"}, {}},
    {"/", false, {"/"}, {}},
    {"/ help", false, {"/ help"}, {}},
    {"/xxx", false, {"/xxx"}, {}},
    {"/pow", false, {"/pow"}, {}},
    {"$game", false, {"$game"}, {}},
    {"$game", true, {}, {"Red: No game specified!"}},
    {"/LOCKER7 2", false, {}, {"Red: Command 'locker7' no longer supported, use '/locker 7' instead."}},
    {"/i 5", false, {}, {}},
    {"/%s%n", false, {"/%s%n"}, {}},
    {"", false, {""}, {}},
    {std::string(10000, 'a'), false, {std::string(10000, 'a')}, {}},
};

} // namespace

TEST_P(ChatDispatch, LineIsSentOrRunLocally)
{
    const DispatchRow& row = GetParam();
    if (row.wizard)
        makeWizard();
    run(row.line);
    EXPECT_EQ(recorder.sent(), row.sent);
    EXPECT_EQ(recorder.printed(), row.printed);
    // A line that went to the server leaves no command behind.
    EXPECT_EQ(ChatFactory::liveCommandsForTesting().size(), row.sent.empty() ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ChatDispatch, ChatDispatch, ::testing::ValuesIn(dispatchRows));

using ChatDispatchRules = chattest::ChatTest;

TEST_F(ChatDispatchRules, LockerNameRunsTheLockerCommand)
{
    run("/LOCKER7 2");
    const auto live = ChatFactory::liveCommandsForTesting();
    ASSERT_EQ(live.size(), 1u);
    // The printed message alone would not tell which class handled the line, so the type of the
    // live command is checked as well.
    EXPECT_NE(dynamic_cast<const ChatCommandLocker*>(live[0]), nullptr);
}

namespace {

// A threaded command that runs the default body.
class DefaultBodyCommand final : public ChatCommand {
public:
    explicit DefaultBodyCommand(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override { return {"deflt"}; }
    std::vector<char> prefixes() const override { return {'/'}; }
    std::vector<std::string> help() const override { return {}; }
    // Without an argument runThreaded uses the base class's body, which only reports that no
    // threaded code exists. That makes its output a simple marker that a worker ran.
    void execute() override { runThreaded(); }
};

// Runs the line through a fresh default-body command handed to the live list.
void runDefaultBody(const std::string& line)
{
    // The raw pointer is handed over by add, so callers of this helper never delete the command. A
    // refused command takes the same way into the list.
    auto* command = new DefaultBodyCommand(new ChatInput(line));
    command->execute();
    ChatFactory::add(command);
}

} // namespace

TEST_F(ChatDispatchRules, ThreadedCommandPrintsOnTheMainThreadAfterPump)
{
    runDefaultBody("/search x");
    ASSERT_TRUE(recorder.waitIdle(std::chrono::milliseconds(5000), false));
    EXPECT_TRUE(recorder.lines().empty()); // queued until the pump
    chatPump();
    const auto lines = recorder.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Threaded execution code not implemented for: '/search x'");
    EXPECT_EQ(lines[0].colour, "Red");
    // The message comes from a worker's body, but the callback must run on the thread that pumps.
    EXPECT_EQ(lines[0].thread, std::this_thread::get_id());
}

TEST_F(ChatDispatchRules, PrintSplitsAtLineFeedsAndFormatsOutsideTextAsArgument)
{
    // The empty piece between the two line feeds is dropped, so "a\n\nb" gives two lines, while a
    // text that is empty as a whole still prints one empty line. The "%n" arrives as an argument
    // and is printed literally.
    chatPrint("a\n\nb", chatColor(ChatColor::Yellow));
    chatPrint("", ChatColor::White);
    chatPrintError("%s", "%n");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Yellow: a", "Yellow: b", "White: ", "Red: %n"}));
}

TEST_F(ChatDispatchRules, ColoursByIndex)
{
    const std::vector<std::string> names = {"Blue", "LightBlue", "Green", "Lavender",
                                            "Orange", "Red", "White", "Yellow"};
    for (int index = 0; index < chatColorCount; ++index) {
        EXPECT_EQ(chatColorNameForTesting(chatColor(index)), names[static_cast<std::size_t>(index)]);
        EXPECT_EQ(chatColor(index).a, 255);
    }
    EXPECT_EQ(chatColor(1), sf::Color(85, 170, 255));
    EXPECT_EQ(chatColor(3), sf::Color(120, 120, 245));
    // A colour outside the table has no name and is shown by its four components.
    EXPECT_EQ(chatColorNameForTesting(sf::Color(1, 2, 3, 4)), "1,2,3,4");
}

TEST_F(ChatDispatchRules, WithoutCallbacksLocalCommandsStillRun)
{
    chatSetCallbacks({}, {});
    // Fills the ignore list with nothing, so that the comparison below sees only the name added by
    // this test. That name is stored in upper case.
    Configurator::populateIgnores();
    ChatFactory::execute("/ignore add x");
    ChatFactory::execute("hello");
    EXPECT_EQ(Configurator::ignoreList(), std::vector<std::string>{"X"});
    EXPECT_TRUE(recorder.sent().empty());
    EXPECT_TRUE(recorder.lines().empty());
}

TEST_F(ChatDispatchRules, ServerTextRunsOnlyTheCommandsMeantForIt)
{
    ChatFactory::execute("/ignore add bob", ChatOrigin::Server);
    ChatFactory::execute("/help reset", ChatOrigin::Server);
    ChatFactory::execute("/say hi", ChatOrigin::Server);
    const auto printed = recorder.printed();
    // The help prints more than its first line, so only a lower bound is checked. The refused
    // "/ignore" must come first and leave one line.
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0], "Red: The command '/ignore' cannot be run from a server text!");
    EXPECT_EQ(printed[1], "LightBlue: ---");
    EXPECT_EQ(recorder.sent(), std::vector<std::string>{"/say hi"});
}

TEST_F(ChatDispatchRules, FactoryEdges)
{
    auto* input = new ChatInput("/help");
    // The valid indices run from 0 to 72, so -1 and 73 are the nearest ones outside. On a null
    // result create has not taken the input, and the caller still has to delete it.
    EXPECT_EQ(ChatFactory::create(input, -1), nullptr);
    EXPECT_EQ(ChatFactory::create(input, 73), nullptr);
    EXPECT_EQ(input->command(), "help"); // still the caller's
    delete input;
    EXPECT_EQ(ChatFactory::add(nullptr), 0u);
    EXPECT_EQ(ChatFactory::destroy(0, 0), 0);
}

// --- Threads ---------------------------------------------------------------------------------

namespace {

// Both flags are shared by the test thread and the worker, hence atomic. They sit outside the
// class because the body is a static function that receives nothing but the input.
std::atomic<bool> latchOpen{false};
std::atomic<bool> bodyEntered{false};

// A threaded command whose body waits for the test.
class BlockingCommand final : public ChatCommand {
public:
    explicit BlockingCommand(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override { return {"block"}; }
    std::vector<char> prefixes() const override { return {'/'}; }
    std::vector<std::string> help() const override { return {}; }
    void execute() override { runThreaded(&body); }
    static void body(ChatInput*)
    {
        bodyEntered = true;
        while (!latchOpen.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

class ThrowingCommand final : public ChatCommand {
public:
    explicit ThrowingCommand(ChatInput* input) : ChatCommand(input) {}
    std::vector<std::string> names() const override { return {"boom"}; }
    std::vector<char> prefixes() const override { return {'/'}; }
    std::vector<std::string> help() const override { return {}; }
    void execute() override { runThreaded(&body); }
    static void body(ChatInput*) { throw std::runtime_error("bad"); }
};

class ChatThreads : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        // The flags outlive a single test, so each test must start with a closed latch and a body
        // not yet entered.
        latchOpen = false;
        bodyEntered = false;
        platform::setMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request);
            return platform::MessageBoxAnswer::Ok;
        });
    }
    void TearDown() override
    {
        // The latch is opened before anything else, so a body still waiting after a failed ASSERT
        // can end before the base fixture tears down. The hook is removed because it captures this
        // fixture.
        latchOpen = true;
        platform::setMessageBoxHook({});
        chattest::ChatTest::TearDown();
    }
    std::vector<platform::MessageBoxRequest> boxes;
};

} // namespace

TEST_F(ChatThreads, SecondThreadedCommandIsRefusedUntilTheFirstEnds)
{
    auto* blocking = new BlockingCommand(new ChatInput("/block"));
    blocking->execute();
    ChatFactory::add(blocking);
    runDefaultBody("/calc 1"); // the body may not have begun yet
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: Sorry, another threaded command is already running!"});

    // An ordinary line is still dispatched while the worker runs. Afterwards the refused command
    // is gone from the list and the blocked one remains, since its thread has not ended.
    ChatFactory::execute("hello");
    auto live = ChatFactory::liveCommandsForTesting();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], blocking);

    // The box is the dispatcher's only message: emptying the list, the
    // attempts and the giving up write nothing to the client's log.
    testsupport::ClientLogCapture log;
    // The result is the number of commands that could not be removed. Two attempts cannot succeed
    // against a closed latch, so one command is left and the box reports it.
    EXPECT_EQ(ChatFactory::destroy(2, 0), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Failed to remove 1 buffered chat commands from memory!");
    EXPECT_EQ(boxes[0].icon, platform::MessageBoxIcon::Error);

    latchOpen = true;
    EXPECT_EQ(ChatFactory::destroy(30, 10), 0);
    EXPECT_TRUE(ChatFactory::liveCommandsForTesting().empty());
    // This can be checked only now: the list is empty, so the worker has been joined and its body
    // has certainly run.
    EXPECT_TRUE(bodyEntered.load());
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

TEST_F(ChatThreads, BodyThatThrowsLowersTheFlagAndIsReported)
{
    auto* throwing = new ThrowingCommand(new ChatInput("/boom it"));
    throwing->execute();
    ChatFactory::add(throwing);
    ASSERT_TRUE(recorder.settle());
    // A flag left raised by the exception would make every later threaded command be refused as a
    // second one.
    EXPECT_FALSE(chatThreadRunning.load());
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Red: Threaded command '/boom it' failed!"});
    runDefaultBody("/calc 2"); // the client runs on, and the next threaded command starts
    ASSERT_TRUE(recorder.settle());
    EXPECT_EQ(recorder.printed().back(), "Red: Threaded execution code not implemented for: '/calc 2'");
}

TEST_F(ChatThreads, FiftyThreadedLinesRunOneAtATimeAndAllAreJoined)
{
    for (int i = 0; i < 50; ++i)
        runDefaultBody("/calc 1");
    EXPECT_EQ(ChatFactory::destroy(30, 10), 0);
    chatPump();
    int ran = 0;
    int refused = 0;
    for (const auto& line : recorder.printed()) {
        // The comparisons add 0 or 1. How many lines run depends on timing, but the first one
        // always finds the worker free, and a sum of 50 shows that each line was answered exactly
        // once.
        ran += line == "Red: Threaded execution code not implemented for: '/calc 1'";
        refused += line == "Red: Sorry, another threaded command is already running!";
    }
    EXPECT_GE(ran, 1);
    EXPECT_EQ(ran + refused, 50);
}

TEST_F(ChatThreads, CleanupFromInsideACommandLeavesTheListWhole)
{
    class Cleaner final : public ChatCommand {
    public:
        explicit Cleaner(ChatInput* input) : ChatCommand(input) {}
        std::vector<std::string> names() const override { return {"clean"}; }
        std::vector<char> prefixes() const override { return {'/'}; }
        std::vector<std::string> help() const override { return {}; }
        void execute() override
        {
            ChatFactory::cleanup();
            ChatFactory::execute("#help");
        }
    };
    // This one is added without being executed, so the list has something to remove when the outer
    // command cleans up. The outer command lives on the stack and is not in the list, so its own
    // cleanup cannot delete it while it runs.
    ChatFactory::add(new Cleaner(new ChatInput("/x")));
    Cleaner outer(new ChatInput("/clean"));
    outer.execute();
    EXPECT_EQ(recorder.printed().back(), "LightBlue: help, pow");
}
