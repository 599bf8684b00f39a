// The music and client system commands: the music player's steps on a
// recording audio manager, the spoken countdown, the modding switch, the
// resynchronisation and the update check against a fake version service.

#include "client/audio/audio_fixture.h"
#include "client/chat/chat_fixture.h"
#include "client/chat/game_command_fixture.h"

#include "client/chat/chat_system_commands.h"
#include "client/runtime/launcher.h"
#include "client/folders/pending_actions.h"
#include "client/runtime/services.h"
#include "client/net/msgsin.h"
#include "client/world/starnet.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "support/fake_http_server.h"
#include "support/recording_program.h"
#include "support/text_log_lines.h"

#include <sys/stat.h>

using namespace CVAClient;

namespace {

// The chat on a recording audio manager with a "music" asset of three
// tracks.
class MusicCommands : public audiotest::ManagerFixture {
protected:
    // The base fixture goes first because addMusic and the player need its audio manager. The chat
    // is reset before the recorder is installed, so each test starts with an empty record. The
    // volume of 10 is what the status line later prints as 10.00.
    void SetUp() override
    {
        ManagerFixture::SetUp();
        chattest::resetChat();
        recorder.install();
        Settings::audio::musicVolume.set(10.0f);
        addMusic({"alpha", "beta", "gamma"});
    }
    // musicEnabled goes back to true here because RefusalsAndBadInput switches it off and the
    // setting outlives the fixture.
    void TearDown() override
    {
        chattest::resetChat();
        Settings::audio::musicEnabled.set(true);
        ManagerFixture::TearDown();
    }
    // Returns what one chat line printed. Clearing first keeps earlier output out of the result,
    // and settling before the read lets a command that runs on another thread finish.
    std::vector<std::string> printedBy(const std::string& line)
    {
        recorder.clear();
        ChatFactory::execute(line);
        EXPECT_TRUE(recorder.settle());
        return recorder.printed();
    }
    testsupport::ChatRecorder recorder;
};

} // namespace

TEST_F(MusicCommands, PlayPauseStatusResumeAndList)
{
    // Track numbers count from 1 in the order given to addMusic, so 3 is gamma.
    EXPECT_EQ(printedBy("/music play 3"), std::vector<std::string>{"Green: Now playing music track #3: gamma"});
    EXPECT_EQ(printedBy("/music pause"), std::vector<std::string>{"Green: Playback of music track has been paused!"});
    EXPECT_EQ(printedBy("/music pause"), std::vector<std::string>{"Yellow: Music track already paused!"});
    EXPECT_EQ(printedBy("/music"),
              (std::vector<std::string>{"Yellow: Music is turned on!", "Yellow: Music volume: 10.00",
                                        "Yellow: Game controls music playback: yes",
                                        "Yellow: Currently paused music track #3: gamma"}));
    // Without an argument, play goes on with the paused track instead of starting at track 1,
    // hence gamma again.
    EXPECT_EQ(printedBy("/music play"), std::vector<std::string>{"Green: Now playing music track #3: gamma"});
    // The action word is matched without regard to case, and a second play leaves the running
    // track alone.
    EXPECT_EQ(printedBy("/music PLAY"), std::vector<std::string>{"Yellow: Music track already playing!"});
    EXPECT_EQ(printedBy("/music list"),
              (std::vector<std::string>{"Green: Music track list:", "Yellow: #1: /m/alpha.ogg",
                                        "Yellow: #2: /m/beta.ogg", "Yellow: #3: /m/gamma.ogg",
                                        "Green: Music tracks total: 3"}));
    // A track can be chosen by name as well; the reply still gives its number, 2 for beta.
    EXPECT_EQ(printedBy("/music play beta"), std::vector<std::string>{"Green: Now playing music track #2: beta"});
    EXPECT_EQ(printedBy("/music stop"), std::vector<std::string>{"Yellow: Playback of music track has been stopped!"});
    // Stopping keeps the track selected, so the second stop reports "already stopped" and not the
    // "No music track selected!" of a player that never had one.
    EXPECT_EQ(printedBy("/music stop"), std::vector<std::string>{"Yellow: Music track already stopped!"});
}

TEST_F(MusicCommands, RefusalsAndBadInput)
{
    EXPECT_EQ(printedBy("/music stop"), std::vector<std::string>{"Red: No music track selected!"});
    EXPECT_EQ(printedBy("/music pause"), std::vector<std::string>{"Yellow: No music track playing!"});
    // A missing on/off word is refused and leaves the setting as it was, which the next check
    // confirms. The word itself may be in upper case, as OFF shows.
    EXPECT_EQ(printedBy("/music auto"), std::vector<std::string>{"Red: Invalid parameter, it must be 'on' or 'off'."});
    EXPECT_TRUE(Audio::isMusicAuto());
    EXPECT_EQ(printedBy("/music auto OFF"), std::vector<std::string>{"Green: Game will no longer control music playback!"});
    EXPECT_FALSE(Audio::isMusicAuto());
    // Zero, a negative number, a path and a number too large for 32 bits all end in the same
    // reply. None of them wraps round to a real track or is opened as a file name.
    for (const char* line : {"/music play 0", "/music play -1", "/music play ../../x", "/music play 99999999999"})
        EXPECT_EQ(printedBy(line), std::vector<std::string>{"Red: Music track does not exist!"}) << line;
    // The switch is checked before the track: "/music play 1" names an existing track, yet the
    // reply is about the music being off. The bare status also shrinks from four lines to two.
    Settings::audio::musicEnabled.set(false);
    EXPECT_EQ(printedBy("/music stop"), std::vector<std::string>{"Red: Cant stop, music is turned off!"});
    EXPECT_EQ(printedBy("/music play 1"), std::vector<std::string>{"Red: Cant play, music is turned off!"});
    EXPECT_EQ(printedBy("/music pause"), std::vector<std::string>{"Red: Cant pause, music is turned off!"});
    EXPECT_EQ(printedBy("/music"),
              (std::vector<std::string>{"Yellow: Music is turned off!", "Yellow: Music volume: 10.00"}));
}

TEST_F(MusicCommands, ListWithoutTracks)
{
    // An empty list replaces the three tracks from SetUp, which gives the list command its own
    // reply in place of a heading and a total of 0.
    addMusic({});
    EXPECT_EQ(printedBy("/music list"), std::vector<std::string>{"Red: No music tracks loaded!"});
}

// --- countdown, modding, sync ------------------------------------------------------------

namespace {

// Runs the commands with a counted sleep in place of a real one and with a temporary folder as
// both working folders. The folders and the modding setting are process-wide, so SetUp saves them
// and TearDown puts them back.
class SystemCommands : public chattest::GameCommandTest {
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        // The countdown body runs on a worker thread, so the hook and slept() share sleepLock_.
        // The hook captures this fixture, which is why TearDown has to remove it before the object
        // is gone.
        ChatCommandCountDown::setSleepForTesting([this](int seconds) {
            std::lock_guard<std::mutex> lock(sleepLock_);
            slept_ += seconds;
        });
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        savedModding_ = Settings::client::modding.get();
    }
    void TearDown() override
    {
        GameCommandTest::TearDown();
        ChatCommandCountDown::setSleepForTesting({});
        Settings::client::modding.set(savedModding_);
        setWorkingDirectories(savedProgram_, savedData_);
        // The sync test leaves this global at 1. Left so, a later "/sync" would count as still
        // waiting for its answer and send nothing.
        sync_pending = 0;
    }
    int slept()
    {
        std::lock_guard<std::mutex> lock(sleepLock_);
        return slept_;
    }

    testsupport::TempFolder folder_{"chat_system"};
    std::mutex sleepLock_;
    int slept_ = 0;
    std::string savedProgram_;
    std::string savedData_;
    bool savedModding_ = true;
};

} // namespace

TEST_F(SystemCommands, CountdownSaysEverySecondAndItsEnd)
{
    // A request for 50 seconds is cut to 20, the number that the opening line and the count then
    // use.
    run("/countdown 50 Launch now");
    std::vector<std::string> expected = {" Countdown for 20 seconds..."};
    for (int second = 20; second >= 1; --second)
        expected.push_back(" " + std::to_string(second) + "...");
    expected.push_back(" Launch now");
    EXPECT_EQ(recorder.sent(), expected);
    // The 22 lines sent (the opening, 20 numbers and the end text) have 21 gaps of one second
    // between them.
    EXPECT_EQ(slept(), 21);
    EXPECT_TRUE(recorder.printed().empty());

    recorder.clear();
    // Without a usable number the count is 3 and the end text is GO!; the word "abc" is not taken
    // as the end text.
    run("/cd abc");
    EXPECT_EQ(recorder.sent(), (std::vector<std::string>{" Countdown for 3 seconds...", " 3...", " 2...", " 1...",
                                                         " GO!"}));
    recorder.clear();
    // Both runs are recorded together: the front line comes from the first and shows -5 turned
    // into 3, and the back line is the second one's end text, which survives a number too large
    // for 32 bits.
    run("/countdown -5");
    run("/countdown 99999999999 x");
    EXPECT_EQ(recorder.sent().front(), " Countdown for 3 seconds...");
    EXPECT_EQ(recorder.sent().back(), " x");
}

TEST_F(SystemCommands, ModdingSwitchAndFolder)
{
    // The setting is on, but the temporary folder has no Mods directory yet, and the status reads
    // off. After the mkdir below, the same query reads on and adds the folder's location.
    Settings::client::modding.set(true);
    run("/modding");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Yellow: Modding is turned off!"});
    recorder.clear();
    // The replies to off, ON and the later status gather in one record, which is compared as a
    // whole after "/mods".
    run("/modding off");
    EXPECT_FALSE(Settings::client::modding.get());
    run("/mod ON");
    EXPECT_TRUE(Settings::client::modding.get());
    ::mkdir((folder_ / "Mods").c_str(), 0755);
    run("/mods");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Green: Modding has been turned off, game needs to be restarted!",
                                        "Green: Modding has been turned on, game needs to be restarted!",
                                        "Yellow: Modding is turned on!",
                                        "Yellow: Modding folder location: '" + folder_.path() + "/Mods'"}));

    recorder.clear();
    ::mkdir((folder_ / "bin").c_str(), 0755);
    environmenttest::writeRecordingProgram(folder_ / "bin/xdg-open", folder_ / "opened");
    // Putting the folder's bin first in PATH makes the command start the recording xdg-open
    // instead of the desktop's own. The prefix has to stay in scope until the command has run.
    environmenttest::PathPrefix path(folder_ / "bin");
    run("/mods OPEN");
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Yellow: Opening mods folder: '" + folder_.path() + "/Mods'"});
    // The opener is a separate process, so its output file may appear only after the command
    // returns; the test waits for it. The size check then guards the access to opened[1].
    const auto opened = environmenttest::waitForLines(folder_ / "opened");
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[1], folder_.path() + "/Mods");
}

TEST_F(SystemCommands, SyncQueuesOneRequestUntilAnswered)
{
    // The second "/sync" finds the first unanswered and does nothing: there is one message and one
    // segment, and sync_pending stays at 1.
    run("/sync");
    run("/sync");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Lavender: Resynchronizing client..."});
    EXPECT_EQ(segments(), std::vector<std::string>{"7A 02 00 01"});
    EXPECT_EQ(sync_pending, 1);
}

TEST_F(SystemCommands, ThreadedCommandsShareOneSlot)
{
    std::atomic<bool> release{false};
    // This hook replaces the counting one and holds the worker until release is set, so the slot
    // is surely taken while the next two lines run.
    ChatCommandCountDown::setSleepForTesting([&release](int) {
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Execution returns while the countdown is still held, which lets the test try the other
    // commands.
    ChatFactory::execute("/countdown 3");
    ChatFactory::execute("/countdown 3");
    ChatFactory::execute("/music");
    // "/countdown" and "/music" are both refused, so the slot is shared across commands and is not
    // kept per command.
    EXPECT_EQ(recorder.printed(), (std::vector<std::string>{"Red: Sorry, another threaded command is already running!",
                                                            "Red: Sorry, another threaded command is already running!"}));
    release = true;
    // The worker reads release by reference, so it has to finish before this local goes out of
    // scope.
    ASSERT_TRUE(recorder.settle());
    // The one countdown that ran sends five texts: the opening, 3, 2, 1 and GO!. The refused lines
    // add none and are not queued for later.
    EXPECT_EQ(recorder.sent().size(), 5u);
}

// --- update ----------------------------------------------------------------------------

namespace {

// Runs the update check against a local HTTP server. The client's version is the 41 in the
// folder's version file, the server's is the body each test sets, and the result shows in the text
// log, updatePending and clientState.
class UpdateCommand : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        savedProgram_ = getProgramWorkingDirectory();
        savedData_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        // The folders must be set and both files written before Services::reload and
        // Launcher::create, so that the check finds the fake server's address and version 41.
        testsupport::writeBytes(folder_ / "Services.ini", "[api]\nurl=" + server_.url("/") + "\n");
        testsupport::writeBytes(folder_ / "version", "41");
        Services::reload();
        Launcher::create();
        clear_text_log();
        savedState_ = clientState;
    }
    void TearDown() override
    {
        chattest::ChatTest::TearDown();
        Launcher::destroy();
        updatePending = false;
        clientState = savedState_;
        clear_text_log();
        // The folders are restored before the reload, so the services are read from the original
        // folder again and not from the temporary one.
        setWorkingDirectories(savedProgram_, savedData_);
        Services::reload();
    }

    testsupport::TempFolder folder_{"chat_update"};
    testsupport::SettableReply reply_;
    // Members are built in the order of declaration, so reply_ must stay above server_, which
    // takes its handler, and it is also destroyed after it.
    testsupport::FakeHttpServer server_{reply_.handler()};
    std::string savedProgram_;
    std::string savedData_;
    std::int32_t savedState_ = 0;
};

} // namespace

TEST_F(UpdateCommand, OutdatedClientLeavesForThePatcher)
{
    testsupport::ScriptedReply reply;
    // 42 is above the local 41, so the check sets updatePending and moves clientState to 5.
    reply.body = "42";
    reply_.set(reply);
    run("/update");
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Lavender: > Checking update..."});
    const auto lines = testsupport::logLines();
    // The size is unsigned, so with fewer than two lines size() - 2 would wrap round; the
    // assertion ends the test first.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "- Outdated version detected! (41 < 42)");
    EXPECT_EQ(lines.back(), "< Checking update done!");
    EXPECT_TRUE(updatePending.load());
    EXPECT_EQ(clientState, 5);
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(UpdateCommand, LatestVersionChangesNothing)
{
    testsupport::ScriptedReply reply;
    reply.body = "41";
    reply_.set(reply);
    // A start value other than 5 lets the last check tell an untouched state from one the check
    // has set.
    clientState = 2;
    run("/update");
    const auto lines = testsupport::logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "- Latest version detected! (41)");
    EXPECT_FALSE(updatePending.load());
    EXPECT_EQ(clientState, 2);
}

TEST_F(UpdateCommand, ServerWelcomeRunsTheRealCheck)
{
    testsupport::ScriptedReply reply;
    reply.body = "42";
    reply_.set(reply);
    // The explicit length of 18 keeps the closing zero byte as part of the message: the text has
    // 17 characters, and without the length the string would end before the zero.
    const std::string welcome("#UP please update\0", 18);
    SegmentReader reader(reinterpret_cast<const std::uint8_t*>(welcome.data()), welcome.size());
    // The handler is called directly instead of through a chat line, so the test has to settle the
    // recorder itself before reading. The expected output is the same as for "/update".
    in_welcome(reader);
    ASSERT_TRUE(recorder.settle());
    EXPECT_EQ(recorder.printed(), std::vector<std::string>{"Lavender: > Checking update..."});
    const auto lines = testsupport::logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "- Outdated version detected! (41 < 42)");
    EXPECT_EQ(lines.back(), "< Checking update done!");
    EXPECT_EQ(clientState, 5);
}
