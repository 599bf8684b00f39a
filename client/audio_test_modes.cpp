/*
 * Runs two developer modes, an MP3 player test and a synthesizer demo, each of which ends the
 * process itself. The MP3 mode checks the test file, plays it through runPlayer, then appends its
 * tags and length to the report. runPlayer owns the window, the source and the frame timing, while
 * TestPlayerLoop only decides what a frame should do and remembers the last second printed. The
 * synthesizer goes from oscillator and envelope values through synthRender, which mixes, scales
 * and clamps them to 16-bit samples, into a sound buffer that the demo saves and plays.
 */
#include "client/audio_test_modes.h"

#include "client/asset/data_file_stream.h"
#include "client/asset/sound_header.h"
#include "client/audio/sfex/mpg123_helpers.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "client/audio/sfex/sound_stream_mpg123.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/stretch/window_backend.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "platform/random_draw.h"
#include "trellum/file.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace CVAClient {

const std::string mpg123TestFile = "Music/testMp3_id3tags.mp3";
const sf::Time mpg123StartPosition = sf::Time::Zero;
const bool mpg123FractionalPosition = false;
const std::string mpg123ReportFile = "Data/mpg123Test.txt";

namespace {

constexpr double pi = 3.14159265359;
// Brings values between -pi/2 and pi/2, which the triangle and both sawtooth formulas produce, to
// about -1..1.
constexpr double twoOverPi = 0.6366197723675394;
constexpr double halfPi = 1.570796326795;
constexpr int sawtoothHarmonics = 29;
constexpr std::uint32_t synthRate = 44100;
// A wave within -1..1 at full envelope level peaks at 22050, so amplitudes up to about 1.48 fit
// into 16 bits before synthRender clamps.
constexpr double synthScale = 22050.0;
constexpr float frameSeconds = 0.016393442f; // 1/61 s
constexpr float testVolume = 10.0f;

// The report goes where the client may write: a program folder under /usr
// or /opt, or one the user cannot write, would lose it. A report that cannot
// be written says so on standard error: lost without a word, the test would
// look as if it had run and found nothing.
void appendReport(const char* testName, const std::string& text)
{
    const std::string path = dataFilePath(mpg123ReportFile);
    if (!Trellum::appendFile(path, text)) {
        std::fprintf(stderr, "%s() @appendFile(): Failed to append to \"%s\"\n", testName, path.c_str());
        std::fflush(stderr);
    }
}

void printText(const std::string& text)
{
    // Flushed each time, so that progress shows while the player runs even when standard output is
    // a pipe or a file, which stdio buffers in blocks.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// Prints a float as a stream does ("0", "1.5").
std::string streamed(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

void runPlayer(const std::string& testName, const std::string& path, float volume, bool printPosition,
               bool fractional, sf::Time start, sf::SoundStream& source,
               const std::function<bool(const std::string&)>& open)
{
    // The source comes in as its base class, which can play, pause and seek but not open a file;
    // the open callback supplies that step for the concrete type. It receives the full path, while
    // messages show the path as given.
    Log::Profiler block("%s()", testName.c_str());
    WindowBackend& window = windowBackend();
    // One pixel high: the window is there to receive keys, and its title carries the test name and
    // the key help.
    window.create(sf::VideoMode(800, 1, 32),
                  "CVAClient custom branch: " + testName + "() ESC = Stop; P = Play/Pause File = " + path,
                  sf::Style::Default, sf::ContextSettings());
    if (!open(programFilePath(path))) {
        std::printf("File not found: %s\n", path.c_str());
        std::fflush(stdout);
        window.close();
        return;
    }
    source.setVolume(volume);
    std::printf("Playing: file=\"%s\" channels=%u sampling=%u\n", path.c_str(), source.getChannelCount(),
                source.getSampleRate());
    source.play();
    // The seek follows play and is left out for a zero start, which is what mpg123StartPosition
    // holds.
    if (start > sf::Time::Zero)
        source.setPlayingOffset(start);
    printText("Start position: " + streamed(source.getPlayingOffset().asSeconds()) + "s\n");

    TestPlayerLoop loop(printPosition, fractional);
    sf::Clock frameClock;
    while (window.isOpen()) {
        frameClock.restart();
        sf::Event event;
        while (window.pollEvent(event)) {
            // The status is read again for each event, so a second P in the same frame acts on the
            // result of the first.
            const TestPlayerLoop::Actions actions = loop.onEvent(event, source.getStatus());
            printText(actions.text);
            if (actions.play)
                source.play();
            if (actions.pause)
                source.pause();
            if (actions.close)
                window.close();
        }
        // Closing only ends the loop at its next test; the rest of this frame still runs. A paused
        // source does not count as ended and keeps the window open.
        if (TestPlayerLoop::hasEnded(source.getStatus()))
            window.close();
        window.clear(sf::Color::Black);
        window.display();
        sf::sleep(TestPlayerLoop::sleepAfter(frameClock.getElapsedTime()));
        printText(loop.positionLine(source.getStatus(), source.getPlayingOffset()));
    }
    // Needed when Escape closed the window while the source was still playing; the caller may
    // destroy the source and its file right after this returns.
    source.stop();
    printText("\n");
}

} // namespace

std::string dataFilePath(const std::string& path)
{
    // The empty test guards path[0]; an empty path gives the folder followed by a slash.
    if (!path.empty() && path[0] == '/')
        return path;
    return getDataWorkingDirectory() + "/" + path;
}

std::string programFilePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return getProgramWorkingDirectory() + "/" + path;
}

// --- The MP3 mode -----------------------------------------------------------

void mpg123TestLifetime()
{
    {
        // The inner scope ends the profiling block before the process does, since endProcess below
        // is not a return through which the destructor would run.
        Log::Profiler block("mpg123Test Lifetime");
        printText("\nTesting started!\n\n");
        mpg123TestRun();
        printText("\nTesting finished!\n");
    }
    // Any character, or the end of the input.
    (void)std::getchar();
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

void mpg123TestRun()
{
    if (!Trellum::fileExists(programFilePath(mpg123TestFile))) {
        fatalError("File does not exist: " + mpg123TestFile, "", false);
        return;
    }
    // The decoder's opens below block: a FIFO in the file's place held the
    // test for ever, and a link to an endless device read on without end.
    platform::DataFileStatus status = platform::DataFileStatus::Read;
    // Opened only to learn whether the file is a regular one within the size limit; the tests open
    // it again by name.
    const int descriptor =
        platform::openDataFile(programFilePath(mpg123TestFile), SoundHeader::maxMusicFileBytes, &status);
    if (descriptor >= 0) {
        ::close(descriptor);
    } else if (status == platform::DataFileStatus::NotRegular || status == platform::DataFileStatus::TooLarge) {
        // Only these two results stop the run here. Another failed open goes on to the player,
        // which prints "File not found" if it cannot open the file either.
        fatalError("File " + platform::describeDataFileStatus(status, SoundHeader::maxMusicFileBytes) + ": " +
                       mpg123TestFile,
                   "", false);
        return;
    }
    // The player blocks until it is stopped or the file ends, so the tag dump and the length line
    // reach the report only afterwards.
    mpg123TestFileDirect();
    mpg123TestMetaFile();
    mpg123TestLengthFile();
}

void mpg123TestFileDirect()
{
    Log::Profiler block("mpg123TestFileDirect");
    // This stream decodes the file itself, without the SFML reader registry that
    // mpg123TestFileDirectReader goes through.
    sfex::SoundStreamMpg123 stream;
    playTestFile("mpg123TestFileDirect", mpg123TestFile, testVolume, true, mpg123FractionalPosition,
                 mpg123StartPosition, stream);
}

void mpg123TestFileDirectReader()
{
    Log::Profiler block("mpg123TestFileDirect");
    // Removing the reader first keeps it from being listed twice if it was registered already.
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
    sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    {
        // The file outlives the music, whose stop at its end reads it.
        std::unique_ptr<DataFileStream> file;
        sf::Music music;
        playTestFile("mpg123TestFileDirect", mpg123TestFile, testVolume, true, mpg123FractionalPosition,
                     mpg123StartPosition, music, file);
    }
    // Runs after the inner scope has destroyed the music that used the reader. The reader is
    // unregistered afterwards even if it was registered before the call.
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
}

void mpg123TestMetaFile()
{
    Log::Profiler block("mpg123TestMetaFile");
    // Kept in a local for the whole function, because the references below may point into it. The
    // empty records stand in for a tag that is absent, so both dumps are always written.
    sfex::mpg123::Tags tags = sfex::mpg123::readTags(programFilePath(mpg123TestFile));
    const sfex::mpg123::ID3v1 emptyV1;
    const sfex::mpg123::ID3v2 emptyV2;
    const sfex::mpg123::ID3v1& v1 = tags.id3v1 ? *tags.id3v1 : emptyV1;
    const sfex::mpg123::ID3v2& v2 = tags.id3v2 ? *tags.id3v2 : emptyV2;
    appendReport("mpg123TestMetaFile", v1.toAString("\n  ", true) + "\n" + v2.toAString("\n  ", true) + "\n");
}

Mp3Length mp3Length(mpg123_handle* handle)
{
    Mp3Length length;
    // No decoder gives the defaults: -1 samples, -1 seconds and -1000 milliseconds.
    if (handle == nullptr)
        return length;
    length.samples = sfex::mpg123::lengthInSamples(handle);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // An output rate of 0 would give an infinite length.
    if (length.samples >= 0 && mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0)
        length.seconds = static_cast<float>(length.samples) / static_cast<float>(rate);
    // Computed in the failure case too, where -1 second gives the same -1000 as the default. For
    // 66150 samples at 44100 Hz the seconds are 1.5 and this is 1500.
    length.milliseconds = static_cast<std::int32_t>(length.seconds * 1000.0f);
    return length;
}

std::string mp3LengthLine(const std::string& path, const Mp3Length& length)
{
    // Holds the numbers only, which need at most 102 characters even for the largest float. The
    // path is joined as a string, so a long one is not cut off.
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " samples=%" PRId32 " milliseconds=%" PRId32 " seconds=%f\n",
                  length.samples, length.milliseconds, static_cast<double>(length.seconds));
    return "Length: file=" + path + numbers;
}

void mpg123TestLengthFile()
{
    Log::Profiler block("mpg123TestLengthFile");
    // Starts as the unknown length, so the report still gets a line, with -1 values, if the
    // callback does not run.
    Mp3Length length;
    sfex::mpg123::withFileHandle(
        programFilePath(mpg123TestFile), [&length](mpg123_handle* handle) { length = mp3Length(handle); },
        sfex::mpg123::fileFlags);
    appendReport("mpg123TestLengthFile", mp3LengthLine(mpg123TestFile, length));
}

void mpg123TestLengthStream() { Log::Profiler block("mpg123TestLengthStream"); }

void mpg123TestMetaStream() { Log::Profiler block("mpg123TestMetaStream"); }

// --- The test player --------------------------------------------------------

TestPlayerLoop::TestPlayerLoop(bool printPosition, bool fractional)
    : printPosition_(printPosition), fractional_(fractional)
{
}

TestPlayerLoop::Actions TestPlayerLoop::onEvent(const sf::Event& event, sf::SoundSource::Status status) const
{
    // Actions start out empty, so events other than Escape and P change nothing and print nothing.
    // The method only decides; runPlayer applies the result to source and window.
    Actions actions;
    if (event.type != sf::Event::KeyPressed)
        return actions;
    if (event.key.code == sf::Keyboard::Escape) {
        actions.text = "Stop...\n";
        actions.close = true;
    } else if (event.key.code == sf::Keyboard::P) {
        if (status == sf::SoundSource::Paused) {
            actions.text = "Play stream...\n";
            actions.play = true;
        } else {
            actions.text = "Pause stream...\n";
            actions.pause = true;
        }
    }
    return actions;
}

bool TestPlayerLoop::hasEnded(sf::SoundSource::Status status)
{
    return status != sf::SoundSource::Playing && status != sf::SoundSource::Paused;
}

std::string TestPlayerLoop::positionLine(sf::SoundSource::Status status, sf::Time offset)
{
    if (!printPosition_ || status != sf::SoundSource::Playing)
        return {};
    char line[96];
    if (fractional_) {
        std::snprintf(line, sizeof line, "Current position: %fs\n", static_cast<double>(offset.asSeconds()));
        return line;
    }
    // The sign is dropped before the conversion, because turning a negative value of -1 or below
    // into an unsigned type is undefined.
    const auto second = static_cast<unsigned long long>(std::fabs(offset.asSeconds()));
    // The flag is needed because lastSecond_ starts at 0, and without it second 0 would pass for
    // already printed. Offsets 0.2, 0.9 and 1.1 give "0s", nothing and "1s". A jump backwards
    // prints again, as the test is for a different second, not a later one.
    if (secondPrinted_ && second == lastSecond_)
        return {};
    secondPrinted_ = true;
    lastSecond_ = second;
    std::snprintf(line, sizeof line, "Current position: %llus\n", second);
    return line;
}

sf::Time TestPlayerLoop::sleepAfter(sf::Time frameTime)
{
    const sf::Time frame = sf::seconds(frameSeconds);
    // A frame of 5 ms leaves a sleep of about 11.4 ms; one of 20 ms gets the full 16.4 ms, so the
    // subtraction cannot yield a negative sleep.
    return frameTime < frame ? frame - frameTime : frame;
}

void playTestFile(const std::string& testName, const std::string& path, float volume, bool printPosition,
                  bool fractional, sf::Time start, sfex::SoundStreamMpg123& source)
{
    runPlayer(testName, path, volume, printPosition, fractional, start, source,
              [&source](const std::string& file) { return source.openFromFile(file); });
}

void playTestFile(const std::string& testName, const std::string& path, float volume, bool printPosition,
                  bool fractional, sf::Time start, sf::Music& source, std::unique_ptr<DataFileStream>& file)
{
    runPlayer(testName, path, volume, printPosition, fractional, start, source, [&](const std::string& name) {
        const int fd = platform::openDataFile(name, SoundHeader::maxMusicFileBytes);
        // False makes runPlayer report the file as not found and close the window.
        if (fd < 0)
            return false;
        // Stored in the caller's pointer before the music opens it: sf::Music goes on reading the
        // stream during playback, so one local to this callback would be gone too early.
        file = std::make_unique<DataFileStream>(fd);
        return source.openFromStream(*file);
    });
}

// --- The synthesizer --------------------------------------------------------

double synthOscillator(std::uint32_t waveform, double frequency, double t)
{
    // The phase in radians; one period is 2 pi. Waveforms 5 and 6 do not use it.
    const double x = 2.0 * pi * frequency * t;
    switch (waveform) {
    case 1: return std::sin(x);
    // A sine of exactly 0 counts as the low half, so the wave starts at -1 when t is 0.
    case 2: return std::sin(x) > 0.0 ? 1.0 : -1.0;
    // asin(sin(x)) folds the phase into a straight rise and fall between -pi/2 and pi/2. At x =
    // pi/4 it gives pi/4, scaled to 0.5.
    case 3: return std::asin(std::sin(x)) * twoOverPi;
    case 4: {
        // The sum of sin(hx)/h approaches (pi - x)/2 within a period, so this wave falls from
        // about 1 to -1, while waveform 5 rises.
        double sum = 0.0;
        for (int h = 1; h <= sawtoothHarmonics; ++h)
            sum += std::sin(x * h) / h;
        return sum * twoOverPi;
    }
    // The remainder times the frequency is the position in the period, from 0 to 1. At 100 Hz and
    // t = 0.0025 it is 0.25, which gives -0.5.
    case 5: return (std::fmod(t, 1.0 / frequency) * frequency * pi - halfPi) * twoOverPi;
    // Maps a draw of 0 to -1 and one of 32767 to 1; frequency and time have no influence.
    case 6: return static_cast<double>(platform::randomDraw15()) / 32767.0 * 2.0 - 1.0;
    default: return 0.0;
    }
}

double synthEnvelope(double t, const SynthEnvelope& e)
{
    // Stages are tested from last to first with strict comparisons, so a decay of zero length is
    // never entered and never divided by. With attack 0.1, decay 0.1, sustain 0.2, release 0.2,
    // peak 1 and sustain level 0.5, the level is 0.5 at t = 0.05, 0.75 at 0.15, 0.5 at 0.3 and
    // 0.25 at 0.5.
    double level = 0.0;
    if (t > e.attack + e.decay + e.sustain)
        level = e.sustainLevel + (t - (e.attack + e.decay + e.sustain)) / e.release * (0.0 - e.sustainLevel);
    else if (t > e.attack + e.decay)
        level = e.sustainLevel;
    else if (t > e.attack)
        level = e.peakLevel + (t - e.attack) / e.decay * (e.sustainLevel - e.peakLevel);
    else
        level = t / e.attack * e.peakLevel;
    // 0/0 at the very start of a sound without attack, and anything below 0.
    if (!(level > 0.0))
        return 0.0;
    return level;
}

bool synthRender(const SynthSound& sound, double scale, sf::SoundBuffer& buffer)
{
    const SynthEnvelope& e = sound.envelope;
    const double seconds = e.attack + e.decay + e.sustain + e.release;
    // An envelope of no finite length, or of hours, would have the sample
    // count overflow or the samples exhaust memory; a rate of 0 has no
    // sample time to step by.
    if (!std::isfinite(seconds) || seconds > maxSynthSeconds || sound.sampleRate == 0) {
        std::fprintf(stderr, "synthRender() @envelope: Sound of %f seconds refused\n", seconds);
        std::fflush(stderr);
        return false;
    }
    // A fraction of a sample is cut off, and a negative total gives no samples. The demo's 0.3 s
    // at 44100 Hz make 13230.
    const auto count = seconds > 0.0 ? static_cast<std::size_t>(seconds * sound.sampleRate) : std::size_t{0};
    std::vector<sf::Int16> samples(count);
    const double step = 1.0 / sound.sampleRate;
    double t = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        // Runs from 0 to just below 1, so the end frequency is approached but not reached. With a
        // count of 0 the loop does not run and nothing is divided.
        const double glide = static_cast<double>(i) / static_cast<double>(count);
        double value = 0.0;
        for (const SynthOscillator& o : sound.oscillators)
            value += synthOscillator(o.waveform, o.startFrequency + (o.endFrequency - o.startFrequency) * glide, t) *
                     o.amplitude;
        // Scale and envelope act on the sum of the oscillators, so they share one loudness curve.
        value *= scale * synthEnvelope(t, e);
        // Several loud oscillators sum beyond 16 bits: a value outside them
        // (or not a number) has no defined 16-bit conversion.
        if (!(value >= -32768.0))
            value = value != value ? 0.0 : -32768.0;
        if (value > 32767.0)
            value = 32767.0;
        samples[i] = static_cast<sf::Int16>(value);
        t += step;
    }
    // SFML copies the samples, so the local vector may go. It refuses an empty array, which makes
    // a sound of zero length return false.
    return buffer.loadFromSamples(samples.data(), samples.size(), 1, sound.sampleRate);
}

bool synthMakeSound(sf::SoundBuffer& buffer, const SynthEnvelope& envelope, const SynthOscillator& oscillator)
{
    SynthSound sound;
    sound.oscillators.push_back(oscillator);
    sound.sampleRate = synthRate;
    sound.envelope = envelope;
    return synthRender(sound, synthScale, buffer);
}

void synthDemo()
{
    {
        WindowBackend& window = windowBackend();
        window.create(sf::VideoMode(200, 200, 32), "Synthesizer Demo!", sf::Style::Default, sf::ContextSettings());
        sf::SoundBuffer buffer;
        SynthEnvelope envelope;
        // Only the release has a length, so the sound falls in a straight line from the sustain
        // level to silence: 0.5 at 0.15 s. The very first sample is 0, because the envelope turns
        // its 0/0 into silence.
        envelope.peakLevel = 1.0;
        envelope.sustainLevel = 1.0;
        envelope.attack = 0.0;
        envelope.decay = 0.0;
        envelope.release = 0.3;
        envelope.sustain = 0.0;
        SynthOscillator oscillator;
        oscillator.waveform = 4;
        oscillator.amplitude = 0.5;
        oscillator.startFrequency = 900.0;
        oscillator.endFrequency = 500.0;
        synthMakeSound(buffer, envelope, oscillator);
        // Written by the library into a private folder, then put in place:
        // at its name, a link there took the sound into the file it named.
        platform::writeFileThroughPrivateFolder(
            getDataWorkingDirectory() + "/synth.wav",
            [&buffer](const std::string& made) { return buffer.saveToFile(made); });
        // Plays from the buffer in memory, not from the saved file. sf::Sound only refers to its
        // buffer, so it is declared after it and destroyed before it.
        sf::Sound sound(buffer);
        while (window.isOpen()) {
            sf::Event event;
            while (window.pollEvent(event)) {
                // A key press during playback starts the sound again from its beginning, as
                // sf::Sound::play does.
                if (event.type == sf::Event::Closed)
                    window.close();
                else if (event.type == sf::Event::KeyPressed)
                    sound.play();
            }
            // The demo draws nothing; it waits for the next event. Polling
            // without a pause would keep a whole processor core busy.
            sf::sleep(sf::milliseconds(10));
        }
        sound.stop();
    }
    // Outside the scope above, so the sound and its buffer are already destroyed when the process
    // ends.
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

} // namespace CVAClient
