// The audio test modes without a display: the synthesizer's maths, the
// player's per-frame decisions, and the player run through a scripted window
// back-end over OpenAL's silent output.

#include "client/audio/sfex/sound_stream_mpg123.h"
#include "client/audio/sfex/id3_tags.h"
#include "client/audio_test_modes.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/stretch/fake_window_backend.h"
#include "support/audio/audio_sources.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace CVAClient;

namespace {

// The event is zeroed first, so only its type and key code carry a value.
sf::Event keyPress(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

// The player's "Start position: <seconds>s" line: the stream's offset read
// just after it started playing, so that a frame or two of the file may
// already have played when the machine is busy. The seconds it names, and
// where the next line starts; no value when the line is missing.
struct StartLine {
    std::optional<double> seconds;
    std::size_t next = std::string::npos;
};

// Finds the line anywhere in the output and takes the text between its head and "s\n" as the
// number. For "Start position: 0.5s\n" the seconds are 0.5, and `next` points just behind the line
// break.
StartLine startLine(const std::string& out)
{
    static const std::string head = "Start position: ";
    StartLine line;
    const std::size_t at = out.find(head);
    if (at == std::string::npos)
        return line;
    const std::size_t end = out.find("s\n", at);
    if (end == std::string::npos)
        return line;
    const std::string number = out.substr(at + head.size(), end - at - head.size());
    char* rest = nullptr;
    const double seconds = std::strtod(number.c_str(), &rest);
    // strtod stops at the first character it cannot use, so the end pointer must have reached the
    // end of the text. Otherwise a number with something behind it would pass as a valid line.
    if (number.empty() || rest != number.c_str() + number.size())
        return line;
    line.seconds = seconds;
    line.next = end + 2;
    return line;
}

// Seconds of silent stereo MP3 frames at 44,100 Hz (1,152 samples each).
double framesSeconds(std::size_t frames) { return static_cast<double>(frames) * 1152.0 / 44100.0; }

// Samples are widened to int before abs, because the absolute value of -32768 does not fit in 16
// bits. A count of 0 gives 0.
int largestAbsolute(const sf::Int16* samples, std::size_t count)
{
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max(largest, std::abs(static_cast<int>(samples[i])));
    return largest;
}

} // namespace

TEST(AudioTestModeSynth, OscillatorRows)
{
    const double f = 440.0;
    // 1 / (4 * f) is a quarter of a period, where waveforms 1 and 3 peak. Waveform 2 already gives
    // -1 at t 0, and the numbers 0 and 7, outside the waveforms 1 to 6, give silence.
    const struct {
        std::uint32_t waveform;
        double t;
        double expected;
    } rows[] = {
        {1, 0.0, 0.0},
        {1, 1.0 / (4 * f), 1.0},
        {2, 0.0, -1.0},
        {2, 1.0 / (4 * f), 1.0},
        {3, 1.0 / (4 * f), 1.0},
        {3, 0.0, 0.0},
        {4, 0.0, 0.0},
        {5, 0.0, -1.0},
        {7, 0.3, 0.0},
        {0, 0.3, 0.0},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(synthOscillator(row.waveform, f, row.t), row.expected, 1e-9) << row.waveform << " " << row.t;
    // The sawtooth from harmonics falls from near 1 just after the start of
    // a period to near -1 at its end.
    EXPECT_GT(synthOscillator(4, f, 0.05 / f), 0.8);
    // Half a period in, each sine harmonic passes through zero, so the sum does too.
    EXPECT_NEAR(synthOscillator(4, f, 0.5 / f), 0.0, 1e-9);
    EXPECT_LT(synthOscillator(4, f, 0.95 / f), -0.8);
    // Noise stays within -1..1.
    for (int i = 0; i < 200; ++i) {
        const double noise = synthOscillator(6, f, 0.0);
        EXPECT_GE(noise, -1.0);
        EXPECT_LE(noise, 1.0);
    }
}

TEST(AudioTestModeSynth, EnvelopeRows)
{
    // The values are the peak level, the sustain level, then the lengths of attack, decay, sustain
    // and release in seconds. `adsr` rises to 1 by 0.1, falls to 0.5 by 0.2, holds until 0.4 and
    // reaches 0 at 0.6, so at 0.5 it is half released: 0.25. `release` has no attack, yet it still
    // gives 0 at t 0 exactly.
    const SynthEnvelope release{1.0, 1.0, 0.0, 0.0, 0.0, 0.3};
    const SynthEnvelope adsr{1.0, 0.5, 0.1, 0.1, 0.2, 0.2};
    const struct {
        const SynthEnvelope* envelope;
        double t;
        double expected;
    } rows[] = {
        {&release, 0.0, 0.0},    {&release, 0.15, 0.5}, {&release, 0.3, 0.0}, {&release, 0.5, 0.0},
        {&adsr, 0.0, 0.0},       {&adsr, 0.05, 0.5},    {&adsr, 0.1, 1.0},    {&adsr, 0.15, 0.75},
        {&adsr, 0.3, 0.5},       {&adsr, 0.5, 0.25},    {&adsr, 0.8, 0.0},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(synthEnvelope(row.t, *row.envelope), row.expected, 1e-9) << row.t;
}

TEST(AudioTestModeSynth, DemoSoundFallsAndFades)
{
    sf::SoundBuffer buffer;
    const SynthEnvelope envelope{1.0, 1.0, 0.0, 0.0, 0.0, 0.3};
    SynthOscillator oscillator;
    oscillator.waveform = 4;
    oscillator.amplitude = 0.5;
    oscillator.startFrequency = 900.0;
    oscillator.endFrequency = 500.0;
    ASSERT_TRUE(synthMakeSound(buffer, envelope, oscillator));
    // The envelope lasts 0.3 s, and 0.3 * 44100 = 13230 samples.
    ASSERT_EQ(buffer.getSampleCount(), 13230u);
    EXPECT_EQ(buffer.getChannelCount(), 1u);
    EXPECT_EQ(buffer.getSampleRate(), 44100u);
    const sf::Int16* samples = buffer.getSamples();
    // The envelope is 0 at t 0 even without an attack, so the first sample is silent.
    EXPECT_EQ(samples[0], 0);
    // 441 samples are 10 ms. In the last 10 ms of the 0.3 s release the envelope is at most 0.01 /
    // 0.3, about 1/30, hence the limit of 1/20 of the opening peak.
    const int first = largestAbsolute(samples, 441);
    const int last = largestAbsolute(samples + 13230 - 441, 441);
    EXPECT_GT(first, 5000);
    EXPECT_LT(last, first / 20);

    // Lengths that are not finite or too long are refused.
    SynthSound endless;
    endless.oscillators.push_back(oscillator);
    endless.envelope.release = INFINITY;
    EXPECT_FALSE(synthRender(endless, 22050.0, buffer));
    // A finite length is refused as well once it is too long; 61 seconds is past the limit.
    endless.envelope.release = 61.0;
    EXPECT_FALSE(synthRender(endless, 22050.0, buffer));
    // A loud sum is clamped, not wrapped.
    SynthSound loud;
    loud.envelope.release = 0.1;
    loud.oscillators.assign(4, SynthOscillator{1.0, 100.0, 100.0, 2});
    ASSERT_TRUE(synthRender(loud, 22050.0, buffer));
    // Sample 10 lies about 0.23 ms in, well within the first 5 ms half period of the 100 Hz square
    // waves, so all four are at +1 and their sum is beyond the 16-bit range. It has to stop at the
    // largest sample value.
    EXPECT_EQ(buffer.getSamples()[10], 32767);
}

TEST(AudioTestModePlayer, FrameDecisions)
{
    // The first argument turns the position lines on, the second makes them fractional. onEvent
    // only returns a text and flags; whether P pauses or plays follows from the status passed in,
    // so the loop needs no pause state of its own.
    TestPlayerLoop loop(true, false);
    const auto paused = loop.onEvent(keyPress(sf::Keyboard::P), sf::SoundSource::Playing);
    EXPECT_EQ(paused.text, "Pause stream...\n");
    EXPECT_TRUE(paused.pause);
    const auto played = loop.onEvent(keyPress(sf::Keyboard::P), sf::SoundSource::Paused);
    EXPECT_EQ(played.text, "Play stream...\n");
    EXPECT_TRUE(played.play);
    const auto stopped = loop.onEvent(keyPress(sf::Keyboard::Escape), sf::SoundSource::Playing);
    EXPECT_EQ(stopped.text, "Stop...\n");
    EXPECT_TRUE(stopped.close);
    EXPECT_EQ(loop.onEvent(keyPress(sf::Keyboard::A), sf::SoundSource::Playing).text, "");

    EXPECT_TRUE(TestPlayerLoop::hasEnded(sf::SoundSource::Stopped));
    // A paused stream must not count as ended, or pausing would close the window.
    EXPECT_FALSE(TestPlayerLoop::hasEnded(sf::SoundSource::Paused));

    // Whole seconds: once per second, the first at the first playing frame.
    EXPECT_EQ(loop.positionLine(sf::SoundSource::Paused, sf::seconds(0.1f)), "");
    // The paused call before this one printed nothing and did not use up second 0, so the line
    // still comes at the first playing frame.
    EXPECT_EQ(loop.positionLine(sf::SoundSource::Playing, sf::seconds(0.1f)), "Current position: 0s\n");
    EXPECT_EQ(loop.positionLine(sf::SoundSource::Playing, sf::seconds(0.9f)), "");
    // A jump from second 0 to second 3 gives one line for 3; the seconds passed over are not made
    // up for.
    EXPECT_EQ(loop.positionLine(sf::SoundSource::Playing, sf::seconds(3.2f)), "Current position: 3s\n");
    EXPECT_EQ(loop.positionLine(sf::SoundSource::Playing, sf::seconds(3.9f)), "");
    TestPlayerLoop fractional(true, true);
    EXPECT_EQ(fractional.positionLine(sf::SoundSource::Playing, sf::seconds(1.5f)), "Current position: 1.500000s\n");
    // With fractions there is no check for repeats: the same offset gives the same line again.
    EXPECT_EQ(fractional.positionLine(sf::SoundSource::Playing, sf::seconds(1.5f)), "Current position: 1.500000s\n");
    TestPlayerLoop quiet(false, false);
    EXPECT_EQ(quiet.positionLine(sf::SoundSource::Playing, sf::seconds(1.0f)), "");

    // The frame length is about 1/61 s. A frame that took 5 ms sleeps for the rest, while one that
    // took 40 ms sleeps a whole frame, since the difference would be negative.
    EXPECT_EQ(TestPlayerLoop::sleepAfter(sf::milliseconds(5)), sf::seconds(0.016393442f) - sf::milliseconds(5));
    EXPECT_EQ(TestPlayerLoop::sleepAfter(sf::milliseconds(40)), sf::seconds(0.016393442f));
}

// Runs playTestFile on real MP3 data with a fake window. At 1152 / 44100 s per frame the short
// file of 10 frames lasts about 0.26 s and can play to its end, while the long one of 400 frames
// lasts about 10.4 s and leaves time for key presses.
class AudioTestModePlayerRun : public testing::Test {
protected:
    void SetUp() override
    {
        backend = installFocusedFakeWindowBackend();
        testsupport::writeBytes(folder / "short.mp3", testsupport::audio::silentFrames(10, false));
        testsupport::writeBytes(folder / "long.mp3", testsupport::audio::silentFrames(400, false));
    }
    void TearDown() override { setWindowBackend(nullptr); }

    // The captured text is taken before `stream` is destroyed at the end of the method, so output
    // from its destructor would not be part of the result.
    std::string play(const std::string& path)
    {
        sfex::SoundStreamMpg123 stream;
        testing::internal::CaptureStdout();
        playTestFile("playerTest", path, 10.0f, true, false, sf::Time::Zero, stream);
        return testing::internal::GetCapturedStdout();
    }

    testsupport::TempFolder folder{"corvessa_player"};
    FakeWindowBackend* backend = nullptr;
};

TEST_F(AudioTestModePlayerRun, KeysPauseResumeAndStop)
{
    // Each inner list is one batch of events, so pause, resume and stop arrive one after the other
    // and not all in the same poll.
    backend->eventBatches = {{keyPress(sf::Keyboard::P)}, {keyPress(sf::Keyboard::P)}, {keyPress(sf::Keyboard::Escape)}};
    const std::string path = folder / "long.mp3";
    const std::string out = play(path);
    // rfind with position 0 only matches at the very start, so nothing may be printed before this
    // text.
    EXPECT_EQ(out.rfind("Playing: file=\"" + path + "\" channels=2 sampling=44100\nStart position: ", 0), 0u) << out;
    // The offset when it started, within the file; then P paused it at the
    // first frame, before any position line.
    const StartLine start = startLine(out);
    ASSERT_TRUE(start.seconds.has_value()) << out;
    EXPECT_GE(*start.seconds, 0.0) << out;
    EXPECT_LT(*start.seconds, framesSeconds(400)) << out;
    // The 16 characters right behind the start line must be the pause text, which rules out a
    // position line between them.
    EXPECT_EQ(out.compare(start.next, 16, "Pause stream...\n"), 0) << out;
    const std::size_t pause = out.find("Pause stream...\n");
    const std::size_t resume = out.find("Play stream...\n");
    const std::size_t stop = out.find("Stop...\n");
    EXPECT_LT(pause, resume);
    EXPECT_LT(resume, stop);
    // npos is the largest value, so a missing "Stop..." would pass the comparison above; it needs
    // this check of its own. A missing pause or resume already fails one of the two comparisons.
    EXPECT_NE(stop, std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 1), "\n");
    ASSERT_EQ(backend->creations.size(), 1u);
    EXPECT_EQ(backend->creations[0].mode.width, 800u);
    EXPECT_EQ(backend->creations[0].mode.height, 1u);
    EXPECT_EQ(backend->creations[0].title,
              "CVAClient custom branch: playerTest() ESC = Stop; P = Play/Pause File = " + path);
    EXPECT_FALSE(backend->open);
}

TEST_F(AudioTestModePlayerRun, EndOfFileClosesTheWindow)
{
    // No key events are queued, so the window can only close because the stream ran out, and the
    // "Stop..." text of the Escape key must not appear.
    const std::string out = play(folder / "short.mp3");
    const StartLine start = startLine(out);
    ASSERT_TRUE(start.seconds.has_value()) << out;
    EXPECT_GE(*start.seconds, 0.0) << out;
    EXPECT_LT(*start.seconds, framesSeconds(10)) << out;
    EXPECT_EQ(out.find("Stop..."), std::string::npos);
    EXPECT_FALSE(backend->open);
    EXPECT_GE(backend->displays, 1);
}

TEST_F(AudioTestModePlayerRun, MissingFileIsReported)
{
    const std::string path = folder / "absent.mp3";
    // Standard error is caught and dropped; only the standard output is compared.
    testing::internal::CaptureStderr();
    const std::string out = play(path);
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "File not found: " + path + "\n");
    EXPECT_FALSE(backend->open);
}

TEST(AudioTestModeFiles, LengthLineAndPaths)
{
    // A default Mp3Length stands for an unknown length: -1 samples and -1 second, shown as -1000
    // milliseconds.
    EXPECT_EQ(mp3LengthLine("Music/a.mp3", Mp3Length{}),
              "Length: file=Music/a.mp3 samples=-1 milliseconds=-1000 seconds=-1.000000\n");
    // 46080 samples are 40 frames of 1,152, and 46080 / 44100 = 1.044898 s. The milliseconds are
    // printed as given, cut off to 1044 and not rounded up to 1045.
    EXPECT_EQ(mp3LengthLine("x", Mp3Length{46080, 46080.0f / 44100.0f, 1044}),
              "Length: file=x samples=46080 milliseconds=1044 seconds=1.044898\n");
    EXPECT_EQ(mp3Length(nullptr).samples, -1);
    // An absolute path comes back unchanged; a relative one is put below the data or the program
    // folder.
    EXPECT_EQ(dataFilePath("/abs/file"), "/abs/file");
    EXPECT_EQ(dataFilePath("Music/x.mp3"), getDataWorkingDirectory() + "/Music/x.mp3");
    EXPECT_EQ(programFilePath("/abs/file"), "/abs/file");
    EXPECT_EQ(programFilePath("Music/x.mp3"), getProgramWorkingDirectory() + "/Music/x.mp3");
}

// Runs the whole MP3 test mode with one temporary folder as both program and data folder. Fatal
// errors are collected in a list instead of ending the process, so the state after them can be
// checked.
class AudioTestModeRun : public testing::Test {
protected:
    void SetUp() override
    {
        setWorkingDirectories(folder.path(), folder.path());
        backend = installFocusedFakeWindowBackend();
        setFatalErrorHandler([this](const std::string& message, const std::string&, bool retry) {
            fatalErrors.push_back(message);
            // The test mode must not offer a retry with any fatal error it reports.
            EXPECT_FALSE(retry);
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it has to be removed before the fixture
        // is destroyed.
        setFatalErrorHandler(nullptr);
        setWindowBackend(nullptr);
    }

    // The run's standard output; its error output in `errors`.
    std::string run()
    {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        mpg123TestRun();
        std::string out = testing::internal::GetCapturedStdout();
        errors = testing::internal::GetCapturedStderr();
        return out;
    }

    testsupport::TempFolder folder{"corvessa_mp3mode"};
    FakeWindowBackend* backend = nullptr;
    std::vector<std::string> fatalErrors;
    std::string errors;
};

TEST_F(AudioTestModeRun, MissingTestFileIsFatalBeforeAnythingPlays)
{
    const std::string out = run();
    // The handler returns here, so the run itself has to stop after the error: no output, no
    // window and no report.
    EXPECT_EQ(fatalErrors, std::vector<std::string>{"File does not exist: Music/testMp3_id3tags.mp3"});
    EXPECT_EQ(out, "");
    EXPECT_TRUE(backend->creations.empty());
    EXPECT_FALSE(testsupport::exists(folder / "Data/mpg123Test.txt"));
}

TEST_F(AudioTestModeRun, UnplayableTestFileStillReports)
{
    std::filesystem::create_directories(folder / "Music");
    std::filesystem::create_directories(folder / "Data");
    // The file exists, so there is no fatal error, but it holds no MP3 data. The player then
    // prints its "File not found" line, and the report is still written with empty tags and the
    // unknown length.
    testsupport::writeBytes(folder / "Music/testMp3_id3tags.mp3", "not an MP3 file\n");
    const std::string out = run();
    EXPECT_TRUE(fatalErrors.empty());
    EXPECT_EQ(out, "File not found: Music/testMp3_id3tags.mp3\n");
    // The expected text is built from empty tags with the same formatter, so the test does not
    // depend on its exact layout.
    const std::string empty1 = sfex::mpg123::ID3v1().toAString("\n  ", true);
    const std::string empty2 = sfex::mpg123::ID3v2().toAString("\n  ", true);
    EXPECT_EQ(testsupport::readBytes(folder / "Data/mpg123Test.txt"),
              empty1 + "\n" + empty2 + "\n" +
                  "Length: file=Music/testMp3_id3tags.mp3 samples=-1 milliseconds=-1000 seconds=-1.000000\n");
}

TEST_F(AudioTestModeRun, UnwritableReportGivesOneLinePerWrite)
{
    std::filesystem::create_directories(folder / "Music");
    testsupport::writeBytes(folder / "Music/testMp3_id3tags.mp3", testsupport::audio::silentFrames(4, false));
    // "Data" is a file here, so nothing can be appended below it.
    testsupport::writeBytes(folder / "Data", "");
    (void)run();
    // The tag block and the length line are written separately, and a failure of the first does
    // not keep the second from being tried, so both must be reported.
    EXPECT_NE(errors.find("mpg123TestMetaFile() @appendFile(): "), std::string::npos) << errors;
    EXPECT_NE(errors.find("mpg123TestLengthFile() @appendFile(): "), std::string::npos) << errors;
}

// An installation whose data folder lies apart from its program folder: the
// test file is read from the program folder, the working directory, and the
// report is written in the data folder.
TEST(AudioTestModeFolders, TheTestFileComesFromTheProgramFolder)
{
    // `inProgram` and `inData` say where the test file is put, `plays` whether the run finds it.
    // It follows `inProgram` alone: a copy in the data folder does not help.
    struct Row {
        const char* name;
        bool inProgram;
        bool inData;
        bool plays;
    };
    const Row rows[] = {{"program folder", true, false, true},
                        {"both", true, true, true},
                        {"data folder only", false, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempFolder program("corvessa_mp3program");
        testsupport::TempFolder data("corvessa_mp3data");
        setWorkingDirectories(program.path(), data.path());
        // The report's folder exists in each row, so a missing report cannot be blamed on it.
        std::filesystem::create_directories(data / "Data");
        for (const auto& [wanted, folder] : {std::pair{row.inProgram, program.path()}, {row.inData, data.path()}}) {
            if (!wanted)
                continue;
            std::filesystem::create_directories(folder + "/Music");
            testsupport::writeBytes(folder + "/Music/testMp3_id3tags.mp3", testsupport::audio::silentFrames(4, false));
        }
        FakeWindowBackend* backend = installFocusedFakeWindowBackend();
        std::vector<std::string> fatalErrors;
        // The handler refers to a vector that lives for one row only, so it is removed right after
        // the run, before the vector goes out of scope.
        setFatalErrorHandler([&fatalErrors](const std::string& message, const std::string&, bool) {
            fatalErrors.push_back(message);
        });
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        mpg123TestRun();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        setFatalErrorHandler(nullptr);
        setWindowBackend(nullptr);
        if (row.plays) {
            // The message after << is evaluated only if the check fails, and then the list has an
            // element, so front() is valid.
            EXPECT_TRUE(fatalErrors.empty()) << fatalErrors.front();
            EXPECT_EQ(out.rfind("Playing: file=\"Music/testMp3_id3tags.mp3\" channels=2 sampling=44100\n", 0), 0u)
                << out << errors;
            EXPECT_EQ(backend->creations.size(), 1u);
            // Four frames of 1,152 samples give the 4608 in the length line.
            EXPECT_NE(testsupport::readBytes(data / "Data/mpg123Test.txt")
                          .find("Length: file=Music/testMp3_id3tags.mp3 samples=4608 "),
                      std::string::npos);
            EXPECT_FALSE(testsupport::exists(program / "Data/mpg123Test.txt"));
        } else {
            EXPECT_EQ(fatalErrors, std::vector<std::string>{"File does not exist: Music/testMp3_id3tags.mp3"});
            EXPECT_TRUE(backend->creations.empty());
        }
    }
}

TEST(AudioTestModeDeath, MissingTestFileEndsTheProcess)
{
    // In this style the child process starts the test binary afresh instead of only forking, which
    // matters when earlier audio tests may have left threads behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempFolder folder("corvessa_mp3death");
    // The block runs in the child process, so the folders and the handler set there do not reach
    // the other tests. With no handler of its own set, the fatal error ends the process, and its
    // message must show up on standard error.
    EXPECT_DEATH(
        {
            setWorkingDirectories(folder.path(), folder.path());
            setFatalErrorHandler(nullptr);
            mpg123TestRun();
        },
        "File does not exist: Music/testMp3_id3tags.mp3");
}
