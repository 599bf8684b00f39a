// The MP3 helpers and the decoder records: signatures, texts, lengths, tags
// and the memory reader callbacks.

#include "client/audio/sfex/mpg123_format.h"
#include "client/audio/sfex/mpg123_helpers.h"
#include "support/audio/audio_sources.h"
#include "support/odd_files.h"
#include "support/temp_folder.h"

#include <SFML/System/MemoryInputStream.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mpg123 = sfex::mpg123;

namespace {
std::string fixture(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }

// Pads the given bytes with zeros to twelve, the length the header check needs. There must be no
// more values than size, as the index is not checked.
std::string bytes(std::initializer_list<int> values, std::size_t size = 12)
{
    std::string text(size, '\0');
    std::size_t i = 0;
    for (int v : values)
        text[i++] = static_cast<char>(v);
    return text;
}
} // namespace

TEST(Mp3Helpers, SignatureRows)
{
    // Eight bytes, to which each RIFF row adds a four-letter form type to make the full twelve.
    const std::string riff("RIFF\x10\x00\x00\x00", 8);
    // After 0xFF only the second bytes FB, FD, FE and FF are accepted here. The last row has the
    // right mark but is 3 + 8 = 11 bytes long, and a header short of twelve is refused.
    const struct {
        std::string header;
        bool mp3;
    } rows[] = {
        {std::string("ID3") + std::string(9, '\0'), true},
        {bytes({0xFF, 0xFB}), true},
        {bytes({0xFF, 0xFD}), true},
        {bytes({0xFF, 0xFE}), true},
        {bytes({0xFF, 0xFF}), true},
        {bytes({0xFF, 0xFA}), false},
        {bytes({0xFF, 0xF3}), false},
        {bytes({0xFF, 0xE3}), false},
        {riff + "WAVE", false},
        {riff + "AVI ", false},
        {std::string("OggS") + std::string(8, '\0'), false},
        {std::string("fLaC") + std::string(8, '\0'), false},
        {std::string("ID3") + std::string(8, '\0'), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(mpg123::isMp3Header(row.header), row.mp3) << row.header;
        sf::MemoryInputStream stream;
        stream.open(row.header.data(), row.header.size());
        // A stream is read into twelve zeros: the short tag passes there.
        EXPECT_EQ(mpg123::isMp3Stream(stream), row.mp3 || row.header.size() < 12) << row.header;
        // The check must leave the stream at its start, so that whoever reads it next sees the
        // whole data.
        EXPECT_EQ(stream.tell(), 0);
    }
    testsupport::TempFolder folder("corvessa_mp3sig");
    testsupport::writeBytes(folder / "empty.mp3", "");
    EXPECT_FALSE(mpg123::isMp3File(folder / "empty.mp3"));
    EXPECT_FALSE(mpg123::isMp3File(folder / "missing.mp3"));
    EXPECT_TRUE(mpg123::isMp3File(fixture("stereo3s.mp3")));
}

// A file the helpers are given by name is opened without waiting and read
// only as a regular file within their bound: a FIFO without a writer, a link
// to an endless device or a sparse file larger than the bound is no MP3,
// runs no action and has no tags, and nothing waits or reads on without end.
TEST(Mp3Helpers, OnlyARegularFileWithinTheBoundIsOpened)
{
    using testsupport::Stand;
    for (const Stand stand : {Stand::Fifo, Stand::ZeroLink, Stand::RandomLink, Stand::Sparse, Stand::Folder}) {
        SCOPED_TRACE(static_cast<int>(stand));
        testsupport::TempFolder folder("corvessa_mp3odd");
        const std::string path = folder / "odd.mp3";
        // The size is one byte above the bound and matters for the sparse file. Together with the
        // file of exactly the bound further down it fixes the limit as inclusive.
        ASSERT_NO_FATAL_FAILURE(testsupport::putInPlace(path, stand, off_t{mpg123::maxFileBytes} + 1));
        EXPECT_FALSE(mpg123::isMp3File(path));
        bool ran = false;
        mpg123::withFileHandle(path, [&ran](mpg123_handle*) { ran = true; }, mpg123::fileFlags);
        EXPECT_FALSE(ran);
        const mpg123::Tags tags = mpg123::readTags(path);
        EXPECT_EQ(tags.id3v1, nullptr);
        EXPECT_EQ(tags.id3v2, nullptr);
        // The failure value is -1, because 0 could be taken for the length of an empty sound.
        EXPECT_EQ(mpg123::lengthInSamples(path), -1);
    }
    // A sparse MP3 of the bound itself is read as the file it is.
    testsupport::TempFolder folder("corvessa_mp3bound");
    std::string sound = testsupport::readBytes(fixture("stereo3s.mp3"));
    testsupport::writeBytes(folder / "bound.mp3", sound);
    // truncate lengthens the file here. The added part is a hole that reads as zeros, so the real
    // sound stays at the front and hardly any disk space is used.
    ASSERT_EQ(::truncate((folder / "bound.mp3").c_str(), off_t{mpg123::maxFileBytes}), 0);
    EXPECT_TRUE(mpg123::isMp3File(folder / "bound.mp3"));
}

TEST(Mp3Helpers, FlagWordsAndNames)
{
    // Names are listed from the lowest bit up, so 0x8060 splits into 0x20, 0x40 and 0x8000.
    // ForceMono covers several mono bits, which is why the single bit 0x1 gives two names. A word
    // with no named bit gives "-", just as 0 does.
    const std::pair<long, const char*> flags[] = {
        {0x8060, "Quiet, Gapless, AutoResample"},
        {0x1, "MonoLeft, ForceMono"},
        {0x18860, "Quiet, Gapless, PlainID3Text, AutoResample, Picture"},
        {0, "-"},
        {0x80000, "-"},
    };
    for (const auto& [word, text] : flags)
        EXPECT_EQ(mpg123::flagsText(word), text) << word;
    EXPECT_EQ(mpg123::frameFlagsText(0x9), "CRC, Original");
    EXPECT_EQ(mpg123::frameFlagsText(0), "-");
    // 18 is the last parameter with a name, so 19 and -1 test the first value beyond each end of
    // the table.
    EXPECT_EQ(mpg123::parameterName(19), "unknown");
    EXPECT_EQ(mpg123::parameterName(-1), "unknown");
    EXPECT_EQ(mpg123::parameterName(18), "FeedBuffer");
    EXPECT_EQ(mpg123::versionName(3), "unknown");
    EXPECT_EQ(mpg123::textEncodingName(6), "UTF-16 (with Byte Order Mark)");
    EXPECT_EQ(mpg123::id3EncodingName(3), "UTF-8");
    EXPECT_EQ(mpg123::modeName(3), "Mono (single channel)");
    EXPECT_EQ(mpg123::vbrName(2), "Average Bitrate Mode (ABR)");
}

TEST(Mp3Helpers, DefaultFrameInfo)
{
    mpg123::FrameInfo frame;
    EXPECT_EQ(frame.toAString("\n", true),
              "mpg123::FrameInfo::toAString()\nVersion: 1.0\nAudio Layer: 0\nSampling rate: 0 Hz\n"
              "Audio mode: Standard Stereo (2 channels)\nMode extension bit flag: 0\nFrame size: 0 Byte\n"
              "Flags: -\nEmphasis type: 0\nFrame bitrate: 0 kbit/s\nTarget average bitrate: 0\n"
              "Bitrate mode: Constant Bitrate Mode (CBR)");
    // The four header bytes are taken off the frame size, and 0 - 4 stays negative in the signed
    // result.
    EXPECT_EQ(frame.payloadSize(), -4);
    // The half is unsigned: -4 becomes 4294967292, and half of that is 2147483646. Callers need a
    // filled frame before they use this number.
    EXPECT_EQ(frame.halfPayloadSize(), 2147483646u);
    EXPECT_EQ(frame.versionNumber(), 1.0f);
    // Without a handle the update reports failure and the fields keep their default values.
    EXPECT_FALSE(frame.update(nullptr));
    EXPECT_EQ(frame.framesize(), 0);
    mpg123::OutputFormat format;
    EXPECT_FALSE(format.update(nullptr));
    EXPECT_EQ(format.toAString("|", true), "mpg123::OutputFormat::toAString()|Sample rate: 0 Hz|Channels: 0|Encoding: 0");
}

TEST(Mp3Helpers, RecordsOfAnOpenFile)
{
    std::string format;
    mpg123::withFileHandle(
        fixture("stereo3s.mp3"),
        [&format](mpg123_handle* handle) {
            mpg123::OutputFormat output;
            // A failed ASSERT leaves only the lambda. The format would then still be empty, and
            // the comparison after the call would fail as well.
            ASSERT_TRUE(output.update(handle));
            format = output.toAString("|", false);
        },
        mpg123::fileFlags);
    // 208 is libmpg123's code for signed 16-bit samples.
    EXPECT_EQ(format, "Sample rate: 44100 Hz|Channels: 2|Encoding: 208");

    testsupport::TempFolder folder("corvessa_mp3frames");
    testsupport::writeBytes(folder / "silent.mp3", testsupport::audio::silentFrames(10, false));
    unsigned half = 0;
    mpg123::withFileHandle(
        folder / "silent.mp3",
        [&half](mpg123_handle* handle) {
            mpg123::FrameInfo frame;
            ASSERT_TRUE(frame.update(handle));
            half = frame.halfPayloadSize();
            EXPECT_EQ(frame.channels(), 2);
        },
        mpg123::fileFlags);
    // The half is (frame size - 4) / 2 in whole numbers, so 206 belongs to a frame of 416 or 417
    // bytes.
    EXPECT_EQ(half, 206u);
    bool ran = false;
    mpg123::withFileHandle(folder / "missing.mp3", [&ran](mpg123_handle*) { ran = true; }, mpg123::fileFlags);
    // An empty function must be recognised before it is called, since calling an empty
    // std::function throws.
    mpg123::withFileHandle(fixture("stereo3s.mp3"), {}, mpg123::fileFlags);
    EXPECT_FALSE(ran);
}

TEST(Mp3Helpers, LengthsAndTags)
{
    // 132300 samples at 44100 per second are 3 seconds. The millisecond form gives 3000 even with
    // a rate of 0, so a caller need not know the rate.
    EXPECT_EQ(mpg123::lengthInSamples(fixture("stereo3s.mp3")), 132300);
    EXPECT_EQ(mpg123::lengthInSeconds(fixture("stereo3s.mp3"), 44100), 3.0f);
    EXPECT_EQ(mpg123::lengthInMilliseconds(fixture("stereo3s.mp3"), 0), 3000);
    EXPECT_EQ(mpg123::lengthInSamples("/nonexistent/a.mp3"), -1);
    // Seconds and milliseconds turn the failure value -1 into 0, so from these two alone a caller
    // cannot tell a missing file from an empty one.
    EXPECT_EQ(mpg123::lengthInSeconds("/nonexistent/a.mp3", 44100), 0.0f);
    EXPECT_EQ(mpg123::lengthInMilliseconds("/nonexistent/a.mp3", 0), 0);
    // The cast picks the overload for a handle, as a bare nullptr could also match the one taking
    // a path.
    EXPECT_EQ(mpg123::lengthInSamples(static_cast<mpg123_handle*>(nullptr)), -1);

    const mpg123::Tags tagged = mpg123::readTags(fixture("mono1s_tagged.mp3"));
    EXPECT_NE(tagged.id3v1, nullptr);
    ASSERT_NE(tagged.id3v2, nullptr);
    // The newlines on both sides make sure that Title is a whole line with others before and after
    // it.
    EXPECT_NE(tagged.id3v2->toAString("\n", false).find("\nTitle: \"Tone\"\n"), std::string::npos);
    EXPECT_EQ(tagged.id3v2->title, "Tone");
    const mpg123::Tags plain = mpg123::readTags(fixture("stereo3s.mp3"));
    EXPECT_EQ(plain.id3v1, nullptr);
    EXPECT_EQ(plain.id3v2, nullptr);
}

TEST(Mp3Helpers, MemoryCallbacksStayInsideTheData)
{
    std::vector<unsigned char> data(100);
    // Each byte holds its index plus one, so a value read back tells where it came from: position
    // 90 gives 91.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i + 1);
    // Created with new because memoryCleanup receives it at the end. It must not be used after
    // that call.
    auto* source = new mpg123::MemorySource(data.data(), 100);
    source->position = 90;
    std::vector<unsigned char> buffer(32, 0xAA);
    // Only 100 - 90 = 10 bytes are left of the 32 asked for. The result counts just those, and the
    // other 22 are set to zero so that no old buffer content is taken for sound.
    EXPECT_EQ(mpg123::memoryRead(source, buffer.data(), 32), 10);
    EXPECT_EQ(buffer[0], 91);
    EXPECT_EQ(buffer[9], 100);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin() + 10, buffer.end()), std::vector<unsigned char>(22, 0));
    EXPECT_EQ(source->position, 100);
    // Filling with 0xAA again makes the next check meaningful, since zeros left from the last read
    // would pass unnoticed.
    buffer.assign(32, 0xAA);
    EXPECT_EQ(mpg123::memoryRead(source, buffer.data(), 32), 0);
    EXPECT_EQ(buffer, std::vector<unsigned char>(32, 0));

    // The rows share one source and must stay in this order: the SEEK_CUR row starts at the 90
    // left by the first and ends at 95. An unknown origin goes to 0. A target below zero or beyond
    // 32 bits returns -1 and also resets the position to 0, while 2147483647 is accepted although
    // the data has 100 bytes.
    const struct {
        off_t offset;
        int origin;
        off_t result;
        std::int32_t position;
    } seeks[] = {
        {-10, SEEK_END, 90, 90},   {5, SEEK_CUR, 95, 95},          {3, 7, 0, 0},
        {-1, SEEK_SET, -1, 0},     {-200, SEEK_END, -1, 0},        {off_t{1} << 40, SEEK_SET, -1, 0},
        {2147483647, SEEK_SET, 2147483647, 2147483647},
    };
    for (const auto& row : seeks) {
        EXPECT_EQ(mpg123::memorySeek(source, row.offset, row.origin), row.result) << row.offset;
        EXPECT_EQ(source->position, row.position) << row.offset;
    }
    buffer.assign(32, 0xAA);
    EXPECT_EQ(mpg123::memoryRead(source, buffer.data(), 32), 0); // far beyond the data
    // A negative position must not become an offset before the data; the read gives 0 bytes and a
    // zeroed buffer.
    source->position = -5;
    EXPECT_EQ(mpg123::memoryRead(source, buffer.data(), 32), 0);
    EXPECT_EQ(buffer, std::vector<unsigned char>(32, 0));
    mpg123::memoryCleanup(source);
}
