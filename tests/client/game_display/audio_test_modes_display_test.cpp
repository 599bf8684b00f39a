// The two audio test environments in real windows over OpenAL's silent
// output: the MP3 mode plays the generated test file to its end and writes
// the report; the synthesizer demo saves its sound and ends when its window
// is closed.

#include "client/audio_test_modes.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "platform/process_end.h"
#include "support/audio/audio_sources.h"
#include "support/audio/id3_tag_builder.h"
#include "support/deadline.h"
#include "support/graphics/display.h"
#include "support/graphics/x_control.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace CVAClient;

namespace {

// Records the process end instead of ending.
struct EndRecorder {
    EndRecorder()
    {
        platform::setProcessEndHook([this](int code, platform::ProcessEnd) { endCode = code; });
    }
    ~EndRecorder() { platform::setProcessEndHook(nullptr); }
    std::optional<int> endCode;
};

// Standard input replaced by a pipe holding the text, for the scope.
struct StandardInput {
    explicit StandardInput(const std::string& text)
    {
        std::fflush(stdin);
        saved = ::dup(0);
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        if (::write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "pipe";
        ::close(ends[1]);
        ::dup2(ends[0], 0);
        ::close(ends[0]);
        std::clearerr(stdin);
    }
    ~StandardInput()
    {
        ::dup2(saved, 0);
        ::close(saved);
        std::clearerr(stdin);
    }
    int saved = -1;
};

// Asks the window with the title to close, as a window manager does, once it
// exists; false when it did not appear in time.
bool closeWindowTitled(const std::string& title)
{
    const char* displayName = std::getenv("DISPLAY");
    const testsupport::x::Connection connection(displayName != nullptr ? displayName : "");
    if (!connection.isOpen())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(30));
    while (std::chrono::steady_clock::now() < deadline) {
        const unsigned long window = connection.findWindow(title, ::getpid());
        if (window != 0) {
            connection.requestClose(window);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int largestAbsolute(const std::vector<sf::Int16>& samples, std::size_t from, std::size_t count)
{
    int largest = 0;
    for (std::size_t i = from; i < from + count; ++i)
        largest = std::max(largest, std::abs(static_cast<int>(samples[i])));
    return largest;
}

} // namespace

TEST(AudioTestModeDisplay, Mp3ModePlaysAndReports)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no display";
    testsupport::TempFolder folder("corvessa_mp3mode");
    setWorkingDirectories(folder.path(), folder.path());
    std::filesystem::create_directories(folder / "Music");
    std::filesystem::create_directories(folder / "Data");
    testsupport::audio::Id3v2Builder v2(4);
    v2.text("TIT2", 0, "Tone")
        .text("TPE1", 0, "Corvessa Tests")
        .text("TLAN", 0, std::string("eng\0ger", 7))
        .comment("eng", "", "made by code");
    testsupport::writeBytes(folder / "Music/testMp3_id3tags.mp3",
                            v2.bytes() + testsupport::audio::silentFrames(40, false) +
                                testsupport::audio::id3v1Block("Tone", "Corvessa Tests", "Fixtures", "2026",
                                                               "made by code", 191));

    std::vector<std::string> fatalErrors;
    setFatalErrorHandler([&fatalErrors](const std::string& message, const std::string&, bool) {
        fatalErrors.push_back(message);
    });
    EndRecorder end;
    std::string out;
    {
        StandardInput input("x");
        testing::internal::CaptureStdout();
        mpg123TestLifetime();
        out = testing::internal::GetCapturedStdout();
    }
    setFatalErrorHandler(nullptr);
    EXPECT_TRUE(fatalErrors.empty());
    ASSERT_TRUE(end.endCode.has_value());
    EXPECT_EQ(*end.endCode, 0);

    const std::string head = "\nTesting started!\n\n"
                             "Playing: file=\"Music/testMp3_id3tags.mp3\" channels=2 sampling=44100\n"
                             "Start position: 0s\n";
    ASSERT_EQ(out.rfind(head, 0), 0u) << out;
    // The position is told after each frame is shown, once per whole
    // second: 0 s, then 1 s of the 1.04 s file when a frame falls in it.
    // On a busy machine the window's first frame can take the whole file
    // (its graphics start), so the lines begin where the first frame came.
    std::string rest = out.substr(head.size());
    for (const std::string second : {"Current position: 0s\n", "Current position: 1s\n"}) {
        if (rest.rfind(second, 0) == 0)
            rest = rest.substr(second.size());
    }
    EXPECT_EQ(rest, "\n\nTesting finished!\n") << out;

    const std::string v1Dump = "mpg123::ID3v1::toAString()\n  Album: \"Fixtures\"\n  Artist: \"Corvessa Tests\"\n"
                               "  Comment: \"made by code\"\n  Genre: \"Psybient\" (191)\n  Tag: \"TAG\"\n"
                               "  Title: \"Tone\"\n  Year: \"2026\"";
    const std::string v2Dump = "mpg123::ID3v2::toAString()\n  Album: \"\"\n  Artist: \"Corvessa Tests\"\n"
                               "  Comment: \"made by code\"\n  Comments: 1...\n  --- Comments BEGIN ---\n"
                               "  #1 id=\"Comments\" (COMM); value=\"made by code\"; language=\"English\" (eng);\n"
                               "  --- Comments END   ---\n  Genre: \"\"\n  Texts: 3...\n  --- Texts BEGIN ---\n"
                               "  #1 id=\"Title/songname/content description\" (TIT2); value=\"Tone\";\n"
                               "  #2 id=\"Lead performer(s)/Soloist(s)\" (TPE1); value=\"Corvessa Tests\";\n"
                               "  #3 id=\"Language(s)\" (TLAN); value=\"English|German\" (eng|ger);\n"
                               "  --- Texts END   ---\n  Title: \"Tone\"\n  Version: \"ID3v2.4\" (4)\n  Year: \"\"";
    // 40 frames of 1152 samples at 44100 Hz.
    EXPECT_EQ(testsupport::readBytes(folder / "Data/mpg123Test.txt"),
              v1Dump + "\n" + v2Dump + "\n" +
                  "Length: file=Music/testMp3_id3tags.mp3 samples=46080 milliseconds=1044 seconds=1.044898\n");
}

TEST(AudioTestModeDisplay, SynthModeSavesItsSoundAndEndsOnClose)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no display";
    testsupport::TempFolder folder("corvessa_synth");
    setWorkingDirectories(folder.path(), folder.path());
    EndRecorder end;
    std::atomic<bool> closed{false};
    std::thread closer([&closed] { closed = closeWindowTitled("Synthesizer Demo!"); });
    synthDemo();
    closer.join();
    EXPECT_TRUE(closed.load());
    ASSERT_TRUE(end.endCode.has_value());
    EXPECT_EQ(*end.endCode, 0);

    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(folder / "synth.wav"));
    ASSERT_EQ(file.getSampleCount(), 13230u);
    EXPECT_EQ(file.getChannelCount(), 1u);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    std::vector<sf::Int16> samples(13230);
    ASSERT_EQ(file.read(samples.data(), samples.size()), 13230u);
    EXPECT_EQ(samples[0], 0);
    const int first = largestAbsolute(samples, 0, 441);
    const int last = largestAbsolute(samples, 13230 - 441, 441);
    EXPECT_GT(first, 0);
    EXPECT_LT(last * 20, first);
}
