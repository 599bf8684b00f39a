// The samples a sound file's header declares, read before anything is
// decoded, against what the file can hold and the sound limit.

#include "client/asset/sound_header.h"

#include "support/audio/sound_bytes.h"
#include "support/temp_folder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace CVAClient;
namespace sb = testsupport::soundbytes;

namespace {

using sb::declaredBy;
using sb::flacHeader;

std::string refusalOf(const std::string& bytes, bool whole = true)
{
    const std::optional<SoundHeader::Declared> declared = declaredBy(bytes, whole);
    return declared ? SoundHeader::refusal(*declared, bytes.size(), whole) : std::string();
}

// A second of a stereo tone, written by SFML's own encoder for the file's
// extension.
std::string encoded(const testsupport::TempFolder& folder, const std::string& name, unsigned channels = 2)
{
    std::vector<sf::Int16> samples(44100 * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>((i * 37) % 20000 - 10000);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), channels, 44100));
    EXPECT_TRUE(buffer.saveToFile(folder / name));
    return testsupport::readBytes(folder / name);
}

} // namespace

TEST(SoundHeader, WhatAHeaderDeclaresAgainstWhatItsFileHolds)
{
    const std::string fmt = sb::fmtChunk(1, 44100, 16);
    struct Row {
        const char* name;
        std::string bytes;
        std::string refusal; // "" when it may be decoded
    };
    const Row rows[] = {
        {"the 108-byte WAV declaring 4 GB", sb::hugeDeclaredWav(),
         "declares 2147483640 samples, more than its 108 bytes can hold"},
        {"a WAV data chunk of 0 bytes", sb::wav(fmt + sb::dataChunk(0, 0)), ""},
        {"a WAV data chunk of 0xFFFFFFFF bytes", sb::wav(fmt + sb::dataChunk(0xFFFFFFFFu, 64)),
         "declares 2147483647 samples, more than its 108 bytes can hold"},
        {"two WAV data chunks: the first counts", sb::wav(fmt + sb::dataChunk(10, 10) + sb::dataChunk(100, 100)), ""},
        {"a WAV whose second data chunk declares 4 GB", sb::wav(fmt + sb::dataChunk(10, 10) + sb::dataChunk(~0u, 10)),
         ""},
        {"a WAV whose samples come before their format", sb::wav(sb::dataChunk(4, 4) + fmt),
         "has its samples before their format"},
        {"a WAV of 8-bit samples declaring one more than it holds",
         sb::wav(sb::fmtChunk(1, 8000, 8) + sb::dataChunk(65, 64)),
         "declares 65 samples, more than its 108 bytes can hold"},
        {"a FLAC claiming 2^36 samples", flacHeader(0xFFFFFFFFFull),
         "declares 137438953470 samples, more than its 42 bytes can hold"},
        {"an MP3 whose Xing header claims ten hours", sb::mp3ClaimingFrames(1378125, 5),
         "declares 3175200000 samples, more than its 2085 bytes can hold"},
        {"MP3 frames without a Xing header", sb::mp3ClaimingFrames(0, 5).replace(36, 4, std::string(4, '\0')), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(declaredBy(row.bytes).has_value());
        EXPECT_EQ(refusalOf(row.bytes), row.refusal);
    }
    // No format a decoder takes: the decoder decides.
    for (const std::string& bytes : {std::string(), std::string("RIFF\0\0\0\0WAVE", 12), std::string(500, '\x7f'),
                                     std::string("fLaC"), std::string("OggS"), std::string("ID3")})
        EXPECT_FALSE(declaredBy(bytes).has_value());
}

// Files of each format that SFML's encoders write declare what the decoder
// reads from them (Ogg at least that much), and pass; cut short with a
// granule position claiming hours, the Ogg file is refused, and so is a FLAC
// file whose stream information claims 2^36 samples.
TEST(SoundHeader, RealFilesPassAndTheirHostileTwinsAreRefused)
{
    testsupport::TempFolder folder("sound_header");
    for (const char* name : {"a.wav", "a.ogg", "a.flac"}) {
        SCOPED_TRACE(name);
        const std::string bytes = encoded(folder, name);
        const std::optional<SoundHeader::Declared> declared = declaredBy(bytes);
        ASSERT_TRUE(declared.has_value());
        sf::InputSoundFile decoder;
        ASSERT_TRUE(decoder.openFromFile(folder / name));
        if (std::string(name) == "a.ogg")
            EXPECT_GE(declared->samples, decoder.getSampleCount());
        else
            EXPECT_EQ(declared->samples, decoder.getSampleCount());
        EXPECT_EQ(SoundHeader::refusal(*declared, bytes.size(), true), "");
        EXPECT_EQ(SoundHeader::refusalOfFile(folder / name, true), "");
    }

    const std::string ogg = encoded(folder, "b.ogg");
    const std::vector<std::string> pages = sb::oggPages(ogg);
    const std::string headers = sb::oggHeadersOnly(ogg);
    ASSERT_TRUE(declaredBy(headers).has_value());
    EXPECT_EQ(declaredBy(headers)->samples, 0u);
    EXPECT_EQ(refusalOf(headers), "");
    // The headers and the first audio page, which claims ten hours.
    std::size_t headerPages = 0;
    for (std::size_t size = 0; size < headers.size(); ++headerPages)
        size += pages[headerPages].size();
    ASSERT_LT(headerPages + 1, pages.size());
    const std::string cut = headers + sb::withGranule(pages[headerPages], 44100ull * 36000);
    EXPECT_NE(refusalOf(cut).find("declares 3175200000 samples, more than"), std::string::npos) << refusalOf(cut);

    const std::string flac = sb::withFlacTotal(encoded(folder, "c.flac"), 0xFFFFFFFFFull);
    EXPECT_NE(refusalOf(flac).find("declares 137438953470 samples, more than"), std::string::npos);

    // Music is streamed: only more than its file holds refuses it.
    EXPECT_EQ(refusalOf(encoded(folder, "tone.wav"), false), "");
    EXPECT_EQ(refusalOf(sb::hugeDeclaredWav(), false), "declares 2147483640 samples, more than its 108 bytes can hold");
}

TEST(SoundHeader, TheSoundLimitHoldsForSoundsAlone)
{
    // Held whole, a WAV of 2^24 + 2 samples of one byte passes its file, not
    // the limit; declaring 2^24 of them, it passes both.
    const auto held = static_cast<std::uint32_t>(SoundHeader::maxSoundSamples + 2);
    std::string big = sb::wav(sb::fmtChunk(1, 44100, 8) + sb::dataChunk(held, held));
    EXPECT_EQ(refusalOf(big, true), "declares 16777218 samples, more than the sound limit of 16777216");
    EXPECT_EQ(refusalOf(big, false), "");
    big.replace(40, 4, sb::le32(static_cast<std::uint32_t>(SoundHeader::maxSoundSamples)));
    EXPECT_EQ(refusalOf(big, true), "");
}

namespace {

// Bytes that remember how far into them anything was read.
class WatchedBytes : public SoundHeader::Bytes {
public:
    explicit WatchedBytes(const std::string& bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override
    {
        if (offset >= bytes_.size())
            return 0;
        const std::size_t n = std::min<std::size_t>(count, bytes_.size() - offset);
        bytes_.copy(reinterpret_cast<char*>(out), n, offset);
        reached = std::max<std::uint64_t>(reached, offset + n);
        return n;
    }
    mutable std::uint64_t reached = 0;

private:
    const std::string& bytes_;
};

} // namespace

// Files a decoder plays pass: an Ogg stream cut from the middle of a longer
// one (its granule positions count from the start of the whole) as music,
// and free-format MP3 frames, whose size the header does not state, as a
// sound. A free-format frame with no header after it counts as the smallest
// frames there are.
TEST(SoundHeader, CutStreamsAndFreeFormatFramesPass)
{
    testsupport::TempFolder folder("sound_header_cut");
    const std::string ogg = sb::toneOgg(folder / "long.ogg", 10);
    const std::vector<std::string> pages = sb::oggPages(ogg);
    const std::string headers = sb::oggHeadersOnly(ogg);
    std::string secondHalf = headers;
    for (std::size_t i = pages.size() / 2; i < pages.size(); ++i)
        secondHalf += pages[i];
    std::string fewPages = headers;
    for (std::size_t i = pages.size() * 3 / 4; i < pages.size() * 3 / 4 + 8; ++i)
        fewPages += pages[i];

    struct Row {
        const char* name;
        std::string bytes;
        bool whole;
        std::string refusal;
    };
    const Row rows[] = {
        {"the second half of an Ogg stream, as music", secondHalf, false, ""},
        {"eight pages from three quarters into an Ogg stream, as music", fewPages, false, ""},
        {"800 free-format frames of 1000 bytes, as a sound", sb::freeFormatMp3(1000, 800), true, ""},
        {"2000 free-format frames of 417 bytes, as a sound", sb::freeFormatMp3(417, 2000), true, ""},
        {"a free-format frame and 800 KB without a header, as a sound",
         sb::freeFormatMp3(1000, 1) + std::string(800000, '\0'), true,
         "declares 17745408 samples, more than the sound limit of 16777216"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refusalOf(row.bytes, row.whole), row.refusal);
    }
    // As a sound, the few pages declare the stream's hours to the decoder,
    // which makes room for them.
    EXPECT_NE(refusalOf(fewPages, true), "");
}

// A track is judged by its headers: the check reads the start of an Ogg
// track, never its pages to the end, where a sound's check reads them all.
TEST(SoundHeader, MusicIsJudgedByItsHeadersAlone)
{
    testsupport::TempFolder folder("sound_header_reach");
    const std::string ogg = sb::toneOgg(folder / "long.ogg", 10);
    ASSERT_GT(ogg.size(), 200000u);
    const WatchedBytes music(ogg);
    EXPECT_FALSE(SoundHeader::read(music, false).has_value());
    EXPECT_LE(music.reached, 65536u);
    const WatchedBytes sound(ogg);
    ASSERT_TRUE(SoundHeader::read(sound, true).has_value());
    EXPECT_EQ(sound.reached, ogg.size());
}

// The FLAC decoder finds its signature behind the letters of a tag's name
// and behind whole ID3v2 tags, as well as at the start: wherever it opens
// the bytes, the check found the stream and its count; behind other bytes
// it opens nothing.
TEST(SoundHeader, FlacIsFoundWhereTheDecoderFindsIt)
{
    testsupport::TempFolder folder("sound_header_flac");
    const std::string flac = encoded(folder, "a.flac");
    const std::string tag = std::string("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "abcde";
    struct Row {
        std::string prefix;
        bool opens;
    };
    const Row rows[] = {{"", true},         {"I", true},        {"ID", true},      {"fLI", true},
                        {"fLID", true},     {tag, true},        {"I" + tag, false}, {"x", false},
                        {"IDI", false},     {tag + "I", false}, {"\xff", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.prefix));
        const std::string bytes = row.prefix + flac;
        sf::InputSoundFile decoder;
        ASSERT_EQ(decoder.openFromMemory(bytes.data(), bytes.size()), row.opens);
        if (!row.opens)
            continue;
        const std::optional<SoundHeader::Declared> declared = declaredBy(bytes);
        ASSERT_TRUE(declared.has_value());
        EXPECT_GE(declared->samples, decoder.getSampleCount());
    }
    // A letter of a tag's name, then a stream information block claiming
    // more than a billion samples in 145 bytes.
    const std::string claim = "I" + flacHeader(0x44335249) + std::string(102, '\0');
    EXPECT_EQ(refusalOf(claim), "declares 2288428178 samples, more than its 145 bytes can hold");
}

// A VBR file without a Xing header whose first frame is large and all the
// others small: its frames are counted as the reader decodes them, one by
// one, so the sound limit bounds what a sound really decodes to. The count
// stops once past the limit, so a file of 20 MB is not read to its end; a
// track is still judged by its first frame alone.
TEST(SoundHeader, VbrFramesAreCountedOneByOne)
{
    const std::string under = sb::lyingVbrMp3(200000);
    ASSERT_TRUE(declaredBy(under).has_value());
    const std::uint64_t frames = 1 + (under.size() - 960) / 96;
    EXPECT_EQ(declaredBy(under)->samples, frames * 1152 * 2);
    EXPECT_EQ(refusalOf(under), "");

    for (const std::size_t size : {std::size_t{5} << 20, std::size_t{20} << 20}) {
        SCOPED_TRACE(size);
        const std::string lying = sb::lyingVbrMp3(size);
        const std::string refused = refusalOf(lying);
        EXPECT_EQ(refused.rfind("declares ", 0), 0u) << refused;
        EXPECT_NE(refused.find(" samples, more than the sound limit of 16777216"), std::string::npos) << refused;
        const WatchedBytes sound(lying);
        ASSERT_TRUE(SoundHeader::read(sound, true).has_value());
        EXPECT_LT(sound.reached, std::uint64_t{2} << 20);
        const WatchedBytes music(lying);
        ASSERT_TRUE(SoundHeader::read(music, false).has_value());
        EXPECT_EQ(SoundHeader::refusal(*SoundHeader::read(music, false), lying.size(), false), "");
        EXPECT_LE(music.reached, 65536u + 16);
    }
}
