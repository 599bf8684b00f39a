// The MP3 sound file reader through SFML's own entry points, on fixtures
// encoded at build time and on silent frames made in code. Decoding needs no
// sound device.

#include "client/audio/audio_music.h"
#include "client/audio/sfex/mpg123_helpers.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "support/audio/audio_sources.h"
#include "support/library_errors_capture.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/System/MemoryInputStream.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

namespace audio = testsupport::audio;
using sfex::SoundFileReaderMpg123;

namespace {

// Checks that MP3 data decodes to the expected number of samples, can be seeked, and ends with
// known diagnostics when it is damaged or not MP3. Many tests go in through sf::InputSoundFile,
// sf::SoundBuffer or sf::Music, which find the reader in SFML's factory; others drive a reader
// object directly to see its return values. The fixture class registers the reader before each
// test and removes it afterwards, because the factory's list is global to the process.
// ErrorCapture swaps the buffer of std::cerr for the length of a block, either to compare the
// lines or to keep expected ones out of the test output.
std::string readerFixture(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }

// Standard error of the block, as text: the reader's lines and SFML's, the
// latter through the error stream's owner.
class ErrorCapture {
public:
    // library_ is declared before old_, so its buffer exists by the time std::cerr is pointed at
    // it; rdbuf() returns the former buffer, which old_ keeps for the destructor.
    ErrorCapture() : old_(std::cerr.rdbuf(library_.buffer())) {}
    // Runs before library_ is destroyed, so std::cerr never points at a dead buffer.
    ~ErrorCapture() { std::cerr.rdbuf(old_); }
    // A copy would restore std::cerr a second time, possibly after another capture has begun.
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    std::string text() const { return library_.text(); }
    std::vector<std::string> lines() const { return library_.lines(); }

private:
    testsupport::LibraryErrorsCapture library_;
    std::streambuf* old_;
};

// The reader registered for the test's life.
class Mp3Reader : public ::testing::Test {
protected:
    void SetUp() override { sf::SoundFileFactory::registerReader<SoundFileReaderMpg123>(); }
    void TearDown() override { sf::SoundFileFactory::unregisterReader<SoundFileReaderMpg123>(); }

    // Every sample of a file, read in chunks until one comes back short.
    static std::vector<sf::Int16> readAll(sf::InputSoundFile& file, std::size_t chunk = 44100)
    {
        std::vector<sf::Int16> all;
        std::vector<sf::Int16> buffer(chunk);
        while (true) {
            const sf::Uint64 got = file.read(buffer.data(), buffer.size());
            // Only the first got samples are new; the rest of the buffer still holds the chunk
            // before.
            all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
            if (got < buffer.size())
                return all;
        }
    }
};

} // namespace

TEST_F(Mp3Reader, StereoFixtureDecodesWholeAndInPlace)
{
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(readerFixture("stereo3s.mp3")));
    EXPECT_EQ(file.getChannelCount(), 2u);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    // SFML counts samples over all channels: 3 s * 44100 * 2 = 264600.
    EXPECT_EQ(file.getSampleCount(), 264600u);
    std::vector<sf::Int16> decoded;
    {
        // Opened after the file, so the single line expected below can only come from reading: the
        // one read that finds the stream used up.
        ErrorCapture errors;
        decoded = readAll(file);
        EXPECT_EQ(errors.lines(),
                  std::vector<std::string>{"SoundFileReaderMpg123::read() @stream_->read() stream empty"});
    }
    ASSERT_EQ(decoded.size(), 264600u);

    const std::vector<std::int16_t> source = audio::toneAndSweep(132300, 44100);
    // MP3 is lossy, so samples can't be compared one by one. Each channel has to match its source
    // in loudness within 10 percent and in zero crossings within 2, which also shows up swapped
    // channels or a wrong speed.
    for (unsigned c = 0; c < 2; ++c) {
        const auto got = audio::channel(decoded, 2, c);
        const auto want = audio::channel(source, 2, c);
        EXPECT_NEAR(audio::rms(got), audio::rms(want), audio::rms(want) * 0.1) << c;
        EXPECT_NEAR(audio::zeroCrossings(got), audio::zeroCrossings(want), 2) << c;
    }
    // Searches shifts of up to 3000 samples for the best match. An encoder delay left at the front
    // would move the sound by far more than the 2 samples allowed.
    EXPECT_NEAR(audio::bestLag(audio::channel(source, 2, 1), audio::channel(decoded, 2, 1), 3000), 0, 2);
}

TEST_F(Mp3Reader, SeeksLandOnTheirSample)
{
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(readerFixture("stereo3s.mp3")));
    ErrorCapture quiet;
    // The offset counts samples of both channels, so 88200 is one second in and 264600 - 88200 =
    // 176400 remain.
    file.seek(88200);
    EXPECT_EQ(readAll(file).size(), 176400u);
    // The reader has run to its end here, so this also shows that a seek brings it back to life.
    file.seek(0);
    EXPECT_EQ(readAll(file).size(), 264600u);
    // One channel-second past the end: the seek is harmless and nothing is left to read.
    file.seek(264600 + 44100);
    EXPECT_EQ(readAll(file).size(), 0u);

    sf::InputSoundFile mono;
    ASSERT_TRUE(mono.openFromFile(readerFixture("mono1s_tagged.mp3")));
    EXPECT_EQ(mono.getChannelCount(), 1u);
    EXPECT_EQ(mono.getSampleRate(), 22050u);
    EXPECT_EQ(mono.getSampleCount(), 22050u);
    // With one channel, samples and frames are the same number: 22050 - 11025 = 11025.
    mono.seek(11025);
    EXPECT_EQ(readAll(mono).size(), 11025u);
}

TEST_F(Mp3Reader, WithoutInfoFrameTheCountIsWhatIsDelivered)
{
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(readerFixture("stereo3s_noinfo.mp3")));
    ErrorCapture quiet;
    const std::size_t delivered = readAll(file).size();
    EXPECT_EQ(file.getSampleCount(), delivered);
    // Without the info frame nothing tells how much padding to cut, so whole frames come out. At
    // 1152 * 2 = 2304 samples a frame, 264600 needs at least 115 frames, or 264960 samples.
    EXPECT_GT(delivered, 264600u);
}

TEST_F(Mp3Reader, BuffersAndMusicTakeTheWholeLength)
{
    ErrorCapture errors;
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(readerFixture("stereo3s.mp3")));
    EXPECT_EQ(buffer.getSampleCount(), 264600u);
    // SoundBuffer asks for exactly the announced count in one read and fails if fewer arrive. It
    // never reads past the end, so the line about an empty stream doesn't appear.
    EXPECT_EQ(errors.text(), "");
    sf::Music music;
    ASSERT_TRUE(music.openFromFile(readerFixture("stereo3s.mp3")));
    EXPECT_EQ(music.getDuration().asMilliseconds(), 3000);
}

TEST_F(Mp3Reader, SilentFramesMadeInCode)
{
    // The expected count is frames * 1152 * channels: 10 stereo frames give 23040 and 10 mono
    // frames 11520. In the last row the fourth frame is cut to 200 bytes and adds nothing, leaving
    // 3 * 2304 = 6912.
    struct Row {
        std::string bytes;
        unsigned channels;
        sf::Uint64 samples;
    };
    const Row rows[] = {
        {audio::silentFrames(10, false), 2, 23040},
        {audio::silentFrames(10, true), 1, 11520},
        {audio::silentFrames(3, false) + audio::silentFrames(1, false).substr(0, 200), 2, 6912},
    };
    for (const Row& row : rows) {
        sf::InputSoundFile file;
        // SFML reads the caller's memory in place, so row.bytes has to outlive the file.
        ASSERT_TRUE(file.openFromMemory(row.bytes.data(), row.bytes.size())) << row.samples;
        EXPECT_EQ(file.getChannelCount(), row.channels);
        EXPECT_EQ(file.getSampleRate(), 44100u);
        ErrorCapture quiet;
        const std::vector<sf::Int16> samples = readAll(file);
        EXPECT_EQ(samples.size(), row.samples);
        EXPECT_EQ(file.getSampleCount(), row.samples);
        EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<std::ptrdiff_t>(samples.size()));
    }
}

TEST_F(Mp3Reader, DiagnosticsOfSetUpAndProbe)
{
    SoundFileReaderMpg123 reader;
    {
        ErrorCapture errors;
        EXPECT_TRUE(reader.libraryCreate());
        // The handle from the first call is kept; a second call is refused with one line.
        EXPECT_FALSE(reader.libraryCreate());
        EXPECT_EQ(errors.lines(), std::vector<std::string>{
                                      "SoundFileReaderMpg123::libraryCreate() @handle_: Already initialized!"});
    }
    const char tagStart[] = "ID3\x03\x00";
    sf::MemoryInputStream stream;
    // The length is given because the data holds a zero byte. Five bytes stop inside the ten-byte
    // ID3v2 header, so the probe runs out of data.
    stream.open(tagStart, 5);
    SoundFileReaderMpg123 other;
    sf::SoundFileReader::Info info;
    ErrorCapture errors;
    EXPECT_FALSE(other.open(stream, info));
    EXPECT_EQ(errors.lines(), (std::vector<std::string>{
                                  "SoundFileReaderMpg123::probeFirstFrame() @stream.read(): stream empty",
                                  "SoundFileReaderMpg123::open() @outputFormat_: Failed to get format information"}));
    // The failed open leaves the stream at its start.
    EXPECT_EQ(stream.tell(), 0);
}

namespace {
// A stream whose every read fails.
class BrokenStream : public sf::InputStream {
public:
    // SFML's streams report an error as -1, apart from 0 for the end; the reader's line quotes the
    // value.
    sf::Int64 read(void*, sf::Int64) override { return -1; }
    sf::Int64 seek(sf::Int64 position) override { return position; }
    sf::Int64 tell() override { return 0; }
    // A plausible size, with seek succeeding as well, leaves read as the only thing that fails.
    sf::Int64 getSize() override { return 1000; }
};
} // namespace

TEST_F(Mp3Reader, BrokenStreamIsRefused)
{
    BrokenStream stream;
    EXPECT_FALSE(SoundFileReaderMpg123::check(stream));
    SoundFileReaderMpg123 reader;
    sf::SoundFileReader::Info info;
    ErrorCapture errors;
    EXPECT_FALSE(reader.open(stream, info));
    // Guards the index below, which would be invalid on an empty list.
    ASSERT_FALSE(errors.lines().empty());
    EXPECT_EQ(errors.lines()[0], "SoundFileReaderMpg123::probeFirstFrame() @stream.read(): stream error: -1");
}

TEST_F(Mp3Reader, ReadsAndSeeksOutsideAnOpenFileDoNothing)
{
    SoundFileReaderMpg123 reader;
    // Silent frames decode to 0, so a 7 that survives proves that nothing was written.
    sf::Int16 guard[4] = {7, 7, 7, 7};
    EXPECT_EQ(reader.read(guard, 4), 0u);
    reader.seek(1000);
    EXPECT_EQ(guard[0], 7);
    const std::string frames = audio::silentFrames(4, false);
    sf::MemoryInputStream stream;
    stream.open(frames.data(), frames.size());
    sf::SoundFileReader::Info info;
    ASSERT_TRUE(reader.open(stream, info));
    EXPECT_EQ(reader.read(guard, 0), 0u);
    EXPECT_EQ(guard[0], 7);
    ErrorCapture quiet;
    // The largest 64-bit offset, against 4 * 2304 = 9216 samples in the stream: it must not wrap
    // round to a position inside the sound.
    reader.seek(~sf::Uint64{0});
    EXPECT_EQ(reader.read(guard, 4), 0u);
}

TEST_F(Mp3Reader, OtherFormatsKeepTheirOwnReaders)
{
    testsupport::TempFolder folder("corvessa_mp3");
    std::vector<sf::Int16> samples(4410);
    // Gives values from -1000 to 999; i = 100 gives 3700 % 2000 - 1000 = 700.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>((i * 37) % 2000 - 1000);
    for (const char* name : {"a.wav", "a.ogg", "a.flac"}) {
        const std::string path = folder / name;
        {
            // The block ends the writer's life, so the file is complete before it is loaded.
            sf::OutputSoundFile out;
            ASSERT_TRUE(out.openFromFile(path, 44100, 1)) << name;
            out.write(samples.data(), samples.size());
        }
        sf::SoundBuffer without;
        // Takes the MP3 reader away so that SFML's own readers decode the reference copy.
        sf::SoundFileFactory::unregisterReader<SoundFileReaderMpg123>();
        ASSERT_TRUE(without.loadFromFile(path)) << name;
        sf::SoundFileFactory::registerReader<SoundFileReaderMpg123>();
        // The same file named .mp3 goes to its own reader as well.
        const std::string renamed = path + ".mp3";
        std::rename(path.c_str(), renamed.c_str());
        ErrorCapture errors;
        sf::SoundBuffer with;
        ASSERT_TRUE(with.loadFromFile(renamed)) << name;
        EXPECT_EQ(errors.text(), "") << name;
        // Compares two decodings rather than the samples written, because Ogg Vorbis doesn't
        // return its input exactly.
        EXPECT_EQ(std::vector<sf::Int16>(with.getSamples(), with.getSamples() + with.getSampleCount()),
                  std::vector<sf::Int16>(without.getSamples(), without.getSamples() + without.getSampleCount()))
            << name;
    }
}

TEST_F(Mp3Reader, UntaggedMpeg2FileIsNotTaken)
{
    EXPECT_FALSE(sfex::mpg123::isMp3File(readerFixture("mono1s.mp3")));
    sf::SoundBuffer buffer;
    ErrorCapture errors;
    EXPECT_FALSE(buffer.loadFromFile(readerFixture("mono1s.mp3")));
    EXPECT_NE(errors.text().find("Failed to open sound file \"" + readerFixture("mono1s.mp3") + "\" (format not supported)"),
              std::string::npos);
    // 22050 Hz is an MPEG-2 rate, so this load shows that such sound can be decoded once the file
    // is recognized.
    EXPECT_TRUE(buffer.loadFromFile(readerFixture("mono1s_tagged.mp3")));
}

TEST_F(Mp3Reader, BadDataEndsQuietly)
{
    std::string random(3000, '\0');
    // A fixed seed repeats the same noise on each run with the same C library.
    std::srand(7);
    for (char& c : random)
        c = static_cast<char>(std::rand());
    const std::string frames = audio::silentFrames(6, false);
    const std::string rows[] = {
        "",
        "I",
        "ID3\x03\x00",
        "ID3\x04\x00\x00\x00\x02\x38\x40" + std::string(40000, '\0'),
        "\xFF\xFB" + random,
        frames.substr(0, 1000),
        frames + random,
    };
    for (const std::string& bytes : rows) {
        // Declared before the file, so it is destroyed after it and also catches lines written
        // while the file closes.
        ErrorCapture quiet;
        sf::InputSoundFile file;
        // Refusing the data is a fair result; rows that do open must also get through reading and
        // seeking.
        if (!file.openFromMemory(bytes.data(), bytes.size()))
            continue;
        // Larger than the 6 * 2304 = 13824 samples of the good frames, so one read can run on into
        // the noise behind them.
        std::vector<sf::Int16> buffer(100000);
        EXPECT_LE(file.read(buffer.data(), buffer.size()), buffer.size());
        file.seek(500);
        file.read(buffer.data(), buffer.size());
    }
}

// The tag's size field stores seven bits a byte: 00 01 1C 20 is 1 * 16384 + 28 * 128 + 32 = 20000.
// The explicit lengths keep the zero bytes in the strings.
TEST_F(Mp3Reader, LargeTagInFrontDecodesExactly)
{
    // A 20000-byte ID3v2 tag: larger than the probe's first block.
    std::string bytes = std::string("ID3\x03\x00\x00", 6) + std::string("\x00\x01\x1C\x20", 4) + std::string(20000, '\0');
    std::ifstream in(readerFixture("stereo3s.mp3"), std::ios::binary);
    bytes += std::string(std::istreambuf_iterator<char>(in), {});
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(file.getSampleCount(), 264600u);
    ErrorCapture quiet;
    EXPECT_EQ(readAll(file).size(), 264600u);
}

TEST_F(Mp3Reader, MusicObjectPlaysToTheEnd)
{
    CVAClient::AudioMusic music("stereo3s", 1, readerFixture("stereo3s.mp3"));
    ASSERT_TRUE(music.isOpened());
    const auto start = std::chrono::steady_clock::now();
    music.play();
    // Playback runs on its own, so the test polls, and gives up after 8 s rather than hang.
    while (music.getStatus() != CVAClient::Audio::statusStopped &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(8))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(music.getStatus(), CVAClient::Audio::statusStopped);
    // The fixture lasts 3 s: the lower bound catches playback that breaks off early, the upper one
    // a stop that comes late.
    EXPECT_GE(elapsed, std::chrono::milliseconds(2500));
    EXPECT_LE(elapsed, std::chrono::milliseconds(6000));
}

TEST_F(Mp3Reader, TextNamedMp3GivesAStoppedMusic)
{
    testsupport::TempFolder folder("corvessa_mp3text");
    testsupport::writeBytes(folder / "a.mp3", "these are the track notes\n");
    ErrorCapture quiet;
    CVAClient::AudioMusic music("a", 1, folder / "a.mp3");
    EXPECT_FALSE(music.isOpened());
    // Playing a music that failed to open must leave it stopped.
    music.play();
    EXPECT_EQ(music.getStatus(), CVAClient::Audio::statusStopped);
}
