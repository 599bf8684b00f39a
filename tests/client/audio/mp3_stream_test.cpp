// The MP3 music stream under OpenAL's silent output: opening files and
// memory images, seeking, delivering blocks to the end, and the failures.

#include "client/audio/sfex/mpg123_helpers.h"
#include "client/audio/sfex/sound_stream_mpg123.h"
#include "support/audio/audio_sources.h"
#include "support/odd_files.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace mpg123 = sfex::mpg123;

namespace {

std::string streamFixture(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }

// Reaches the streaming thread's two calls directly.
struct DrivenStream : sfex::SoundStreamMpg123 {
    using sfex::SoundStreamMpg123::onGetData;
    using sfex::SoundStreamMpg123::onSeek;

    // Blocks until onGetData says the end; the samples delivered.
    std::uint64_t readToEnd()
    {
        std::uint64_t samples = 0;
        Chunk chunk;
        while (onGetData(chunk))
            samples += chunk.sampleCount;
        samples += chunk.sampleCount;
        return samples;
    }
};

bool waitForStatus(const sf::SoundStream& stream, sf::SoundSource::Status status, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (stream.getStatus() != status) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        sf::sleep(sf::milliseconds(5));
    }
    return true;
}

std::vector<std::string> errorLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

// The lines that the stream writes itself, and the others (the decoder's).
static std::vector<std::string> streamLines(const std::vector<std::string>& lines, bool own)
{
    std::vector<std::string> picked;
    for (const std::string& line : lines)
        if ((line.rfind("SoundStreamMpg123::", 0) == 0) == own)
            picked.push_back(line);
    return picked;
}

// A missing file: the open fails, the stream writes one line of its own,
// the last on standard error (the decoder's notes come before it), and it
// stays stopped with nothing to deliver.
TEST(Mp3Stream, MissingFileFailsWithOneLineOfItsOwnLast)
{
    DrivenStream stream;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(stream.openFromFile("/nonexistent/missing.mp3"));
    const std::vector<std::string> lines = errorLines(testing::internal::GetCapturedStderr());
    const std::vector<std::string> own = streamLines(lines, true);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].rfind("SoundStreamMpg123::openFromFile() @mpg123_open(): ", 0), 0u) << own[0];
    EXPECT_EQ(lines.back(), own[0]);
    EXPECT_EQ(stream.getStatus(), sf::SoundSource::Stopped);
    sf::SoundStream::Chunk chunk;
    EXPECT_FALSE(stream.onGetData(chunk));
}

// A FIFO, a link to an endless device or a file larger than the bound at the
// name is refused by name in the one line, without waiting or reading.
TEST(Mp3Stream, AFileThatIsNoRegularFileWithinTheBoundIsRefusedByName)
{
    using testsupport::Stand;
    struct Row {
        Stand stand;
        const char* why;
    };
    for (const Row& row : {Row{Stand::Fifo, "is not a regular file"}, Row{Stand::ZeroLink, "is not a regular file"},
                           Row{Stand::Folder, "is not a regular file"}, Row{Stand::Sparse, "is larger than"}}) {
        SCOPED_TRACE(row.why);
        testsupport::TempFolder folder("corvessa_mp3stream_odd");
        const std::string path = folder / "odd.mp3";
        ASSERT_NO_FATAL_FAILURE(testsupport::putInPlace(path, row.stand, off_t{sfex::mpg123::maxFileBytes} + 1));
        DrivenStream stream;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(stream.openFromFile(path));
        const std::vector<std::string> own = streamLines(errorLines(testing::internal::GetCapturedStderr()), true);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0], "SoundStreamMpg123::openFromFile() @mpg123_open(): \"" + path + "\" " + row.why +
                              (row.stand == Stand::Sparse ? " 268435456 bytes" : ""));
        EXPECT_EQ(stream.getStatus(), sf::SoundSource::Stopped);
    }
}

// The decoder is left to speak for itself: its own notes on a file it cannot
// read reach the standard error stream ahead of the stream's line. (A file
// that cannot be opened never reaches the decoder: the stream opens it.)
TEST(Mp3Stream, TheDecodersOwnMessagesReachStandardError)
{
    testsupport::TempFolder folder("corvessa_mp3stream_junk");
    std::string junk;
    for (int i = 0; i < 3000; ++i)
        junk += "This is not an MP3 file at all.\n";
    testsupport::writeBytes(folder / "junk.mp3", junk);
    const struct {
        const char* what;
        std::string path;
    } rows[] = {{"96 KB of text", folder / "junk.mp3"}};
    for (const auto& row : rows) {
        DrivenStream stream;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(stream.openFromFile(row.path)) << row.what;
        const std::vector<std::string> lines = errorLines(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(streamLines(lines, false).empty()) << row.what;
        ASSERT_FALSE(lines.empty()) << row.what;
        EXPECT_EQ(lines.back().rfind("SoundStreamMpg123::openFromFile() @", 0), 0u) << row.what << ": " << lines.back();
    }
}

TEST(Mp3Stream, SeekThenReadToTheEnd)
{
    DrivenStream stream;
    ASSERT_TRUE(stream.openFromFile(streamFixture("stereo3s.mp3")));
    EXPECT_EQ(stream.getChannelCount(), 2u);
    EXPECT_EQ(stream.getSampleRate(), 44100u);
    EXPECT_EQ(stream.getOutputFormat().channels(), 2);
    const std::int32_t length = mpg123::lengthInSamples(streamFixture("stereo3s.mp3"));
    ASSERT_EQ(length, 132300);

    testing::internal::CaptureStderr();
    stream.onSeek(sf::seconds(1.5f));
    const std::uint64_t samples = stream.readToEnd();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Two channels from sample 66150 on.
    EXPECT_EQ(samples, static_cast<std::uint64_t>(length - 66150) * 2);

    // From the start again: the whole file.
    stream.onSeek(sf::Time::Zero);
    EXPECT_EQ(stream.readToEnd(), static_cast<std::uint64_t>(length) * 2);
    // Beyond the end and before the start: no crash, nothing or everything.
    stream.onSeek(sf::seconds(100.0f));
    EXPECT_LE(stream.readToEnd(), static_cast<std::uint64_t>(length) * 2);
    stream.onSeek(sf::seconds(-1.0f));
    (void)stream.readToEnd();
}

TEST(Mp3Stream, MemoryImagePlaysToTheEnd)
{
    const std::string image = testsupport::audio::silentFrames(20, false);
    DrivenStream stream;
    ASSERT_TRUE(stream.openFromMemory(image.data(), image.size()));
    EXPECT_EQ(stream.getChannelCount(), 2u);
    stream.play();
    EXPECT_TRUE(waitForStatus(stream, sf::SoundSource::Stopped, std::chrono::seconds(20)));

    // Reopened from memory (the first source is freed by the close), then
    // read by hand to the end.
    ASSERT_TRUE(stream.openFromMemory(image.data(), image.size()));
    EXPECT_EQ(stream.readToEnd(), 20u * 1152u * 2u);
}

TEST(Mp3Stream, FileAndMemoryOpensShareOneStream)
{
    const std::string image = testsupport::audio::silentFrames(20, true);
    DrivenStream stream;
    // Memory, then a path, then memory again: each open reads its own input.
    ASSERT_TRUE(stream.openFromMemory(image.data(), image.size()));
    EXPECT_EQ(stream.getChannelCount(), 1u);
    ASSERT_TRUE(stream.openFromFile(streamFixture("stereo3s.mp3")));
    EXPECT_EQ(stream.getChannelCount(), 2u);
    EXPECT_EQ(stream.readToEnd(), 132300u * 2u);
    ASSERT_TRUE(stream.openFromMemory(image.data(), image.size()));
    EXPECT_EQ(stream.getChannelCount(), 1u);
    EXPECT_EQ(stream.readToEnd(), 20u * 1152u);
}

TEST(Mp3Stream, SecondOpenStopsTheFirstAndStartsAtZero)
{
    DrivenStream stream;
    ASSERT_TRUE(stream.openFromFile(streamFixture("stereo3s.mp3")));
    stream.play();
    ASSERT_TRUE(waitForStatus(stream, sf::SoundSource::Playing, std::chrono::seconds(5)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (stream.getPlayingOffset() <= sf::milliseconds(100) && std::chrono::steady_clock::now() < deadline)
        sf::sleep(sf::milliseconds(5));
    ASSERT_GT(stream.getPlayingOffset(), sf::milliseconds(100));

    ASSERT_TRUE(stream.openFromFile(streamFixture("stereo60s.mp3")));
    EXPECT_EQ(stream.getStatus(), sf::SoundSource::Stopped);
    stream.play();
    EXPECT_LT(stream.getPlayingOffset(), sf::milliseconds(100));
    // Destroyed while playing: the streaming thread ends first.
}

TEST(Mp3Stream, BadInputsFailCleanly)
{
    testsupport::TempFolder folder("corvessa_mp3stream");
    testsupport::writeBytes(folder / "empty.mp3", "");
    testsupport::writeBytes(folder / "text.mp3", "This is not an MP3 file at all.\n");
    static const unsigned char nothing[1] = {0};

    const struct {
        const char* what;
        std::string path;
        bool memory;
        const void* data;
        std::size_t size;
        const char* linePrefix;
    } rows[] = {
        {"directory", folder.path(), false, nullptr, 0, "SoundStreamMpg123::openFromFile() @"},
        {"empty file", folder / "empty.mp3", false, nullptr, 0, "SoundStreamMpg123::openFromFile() @"},
        {"text file", folder / "text.mp3", false, nullptr, 0, "SoundStreamMpg123::openFromFile() @"},
        {"0-byte image", "", true, nothing, 0,
         "SoundStreamMpg123::openFromMemory() @outputFormat_.update(): Failed to get format information for memory "
         "data stream"},
        {"null data with a size", "", true, nullptr, 10, "SoundStreamMpg123::openFromMemory() @mpg123_open_handle(): "},
        {"size above 32 bits", "", true, nothing, std::size_t{2147483648u},
         "SoundStreamMpg123::openFromMemory() @mpg123_open_handle(): "},
    };
    DrivenStream stream;
    for (const auto& row : rows) {
        testing::internal::CaptureStderr();
        const bool opened = row.memory ? stream.openFromMemory(row.data, row.size) : stream.openFromFile(row.path);
        const std::vector<std::string> lines = errorLines(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(opened) << row.what;
        ASSERT_FALSE(lines.empty()) << row.what;
        EXPECT_EQ(lines.back().rfind(row.linePrefix, 0), 0u) << row.what << ": " << lines.back();
        sf::SoundStream::Chunk chunk;
        EXPECT_FALSE(stream.onGetData(chunk)) << row.what;
    }
    // After failures the stream still opens and plays a good file.
    ASSERT_TRUE(stream.openFromFile(streamFixture("stereo3s.mp3")));
    EXPECT_EQ(stream.readToEnd(), 132300u * 2u);

    // play without any successful open does nothing harmful.
    DrivenStream unopened;
    unopened.play();
    EXPECT_EQ(unopened.getStatus(), sf::SoundSource::Stopped);
}
