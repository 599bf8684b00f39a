#pragma once
// Sound files made byte by byte for the header checks: WAV chunks, Ogg pages
// taken apart and put together again with their check sums, a FLAC stream
// information block rewritten, and MPEG frames with a Xing header.

#include "client/asset/sound_header.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport::soundbytes {

// Bytes in memory for the header check.
class MemoryBytes : public CVAClient::SoundHeader::Bytes {
public:
    MemoryBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(data == nullptr ? 0 : size) {}
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override
    {
        if (offset >= size_)
            return 0;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
        if (n != 0)
            std::memcpy(out, data_ + offset, n);
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

inline std::optional<CVAClient::SoundHeader::Declared> declaredBy(const std::uint8_t* data, std::size_t size,
                                                                   bool whole = true)
{
    return CVAClient::SoundHeader::read(MemoryBytes(data, size), whole);
}
inline std::optional<CVAClient::SoundHeader::Declared> declaredBy(const std::string& bytes, bool whole = true)
{
    return declaredBy(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), whole);
}

inline std::string le16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A PCM format chunk.
inline std::string fmtChunk(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits)
{
    return "fmt " + le32(16) + le16(1) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
           le16(channels * bits / 8) + le16(bits);
}

// A data chunk declaring `declared` bytes and holding `held` zero bytes.
inline std::string dataChunk(std::uint32_t declared, std::size_t held)
{
    return "data" + le32(declared) + std::string(held, '\0');
}

inline std::string wav(const std::string& chunks, std::uint32_t riffSize)
{
    return "RIFF" + le32(riffSize) + "WAVE" + chunks;
}
inline std::string wav(const std::string& chunks)
{
    return wav(chunks, static_cast<std::uint32_t>(4 + chunks.size()));
}

// The 108 bytes that declare a data chunk of almost 4 GB: mono 16-bit PCM at
// 44,100 Hz, 64 zero bytes of samples.
inline std::string hugeDeclaredWav()
{
    return wav(fmtChunk(1, 44100, 16) + dataChunk(0xFFFFFFF0u, 64), 0xFFFFFFF0u);
}

// --- Ogg ---------------------------------------------------------------------

inline std::uint32_t oggCrc(const std::string& bytes)
{
    std::uint32_t crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// A stereo tone of that many seconds at 44.1 kHz, written to the path by
// SFML's Ogg encoder; the file's bytes, empty when it could not be written.
inline std::string toneOgg(const std::string& path, unsigned seconds)
{
    std::vector<std::int16_t> samples(std::size_t{44100} * 2 * seconds);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    {
        sf::OutputSoundFile out;
        if (!out.openFromFile(path, 44100, 2))
            return std::string();
        out.write(samples.data(), samples.size());
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pages of an Ogg file, whole, in order (the file as written by an
// encoder: one page after the other).
inline std::vector<std::string> oggPages(const std::string& file)
{
    std::vector<std::string> pages;
    std::size_t at = 0;
    while (at + 27 <= file.size() && file.compare(at, 4, "OggS") == 0) {
        const std::size_t segments = static_cast<unsigned char>(file[at + 26]);
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments && at + 27 + i < file.size(); ++i)
            size += static_cast<unsigned char>(file[at + 27 + i]);
        pages.push_back(file.substr(at, size));
        at += size;
    }
    return pages;
}

// The page with its granule position replaced and its check sum made anew.
inline std::string withGranule(std::string page, std::uint64_t granule)
{
    for (int i = 0; i < 8; ++i)
        page[6 + i] = static_cast<char>((granule >> (8 * i)) & 0xFF);
    page.replace(22, 4, std::string(4, '\0'));
    page.replace(22, 4, le32(oggCrc(page)));
    return page;
}

// The pages before the first that carries audio (a granule position above
// 0): the stream's three headers, without one audio packet.
inline std::string oggHeadersOnly(const std::string& file)
{
    std::string kept;
    for (const std::string& page : oggPages(file)) {
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | static_cast<unsigned char>(page[6 + i]);
        if (granule != 0 && granule != ~std::uint64_t{0})
            break;
        kept += page;
    }
    return kept;
}

// --- FLAC --------------------------------------------------------------------

// A FLAC stream information block alone: two channels, 16 bits, the total.
inline std::string flacHeader(std::uint64_t total)
{
    std::string info(34, '\0');
    info[1] = 16;  // smallest block
    info[3] = 16;  // largest block
    const std::uint64_t packed = std::uint64_t{44100} << 44 | std::uint64_t{1} << 41 | std::uint64_t{15} << 36 |
                                 (total & 0xFFFFFFFFFull);
    for (int i = 0; i < 8; ++i)
        info[10 + i] = static_cast<char>((packed >> (56 - 8 * i)) & 0xFF);
    return std::string("fLaC\x80\x00\x00\x22", 8) + info;
}

// The file with the total of samples its stream information block states
// replaced (36 bits).
inline std::string withFlacTotal(std::string file, std::uint64_t total)
{
    // "fLaC", the block's 4-byte header, then 10 bytes before the packed
    // rate, channels, bits and total.
    const std::size_t at = 4 + 4 + 10;
    std::uint64_t packed = 0;
    for (int i = 0; i < 8; ++i)
        packed = packed << 8 | static_cast<unsigned char>(file[at + i]);
    packed = (packed & ~0xFFFFFFFFFull) | (total & 0xFFFFFFFFFull);
    for (int i = 0; i < 8; ++i)
        file[at + i] = static_cast<char>((packed >> (56 - 8 * i)) & 0xFF);
    return file;
}

// --- MP3 ---------------------------------------------------------------------

// size bytes beginning with the MPEG audio header FF b1 b2 b3, zeros after
// it: a frame when the header states that size.
inline std::string mpegFrame(unsigned b1, unsigned b2, unsigned b3, std::size_t size)
{
    std::string frame(std::max<std::size_t>(size, 4), '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(b1);
    frame[2] = static_cast<char>(b2);
    frame[3] = static_cast<char>(b3);
    return frame;
}

// One silent MPEG-1 Layer III frame, stereo at 48 kHz, at the bit rate of
// that index (1 for 32 kbit/s, 96 bytes; 14 for 320 kbit/s, 960 bytes).
inline std::string mp3Frame48k(unsigned bitrateIndex)
{
    static const unsigned kilobits[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    std::string frame(144 * kilobits[bitrateIndex % 15] * 1000 / 48000, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>((bitrateIndex % 15) << 4 | 1 << 2);
    return frame;
}

// A VBR file without a Xing header whose first frame lies about the rest:
// one 320 kbit/s frame, then 32 kbit/s frames, ten to its bytes, up to
// `bytes` bytes.
inline std::string lyingVbrMp3(std::size_t bytes)
{
    std::string file = mp3Frame48k(14);
    const std::string small = mp3Frame48k(1);
    file.reserve(bytes);
    while (file.size() + small.size() <= bytes)
        file += small;
    return file;
}

// count silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, stereo), the
// first carrying a Xing header that states `frames` frames.
inline std::string mp3ClaimingFrames(std::uint32_t frames, std::size_t count)
{
    std::string frame(417, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    std::string first = frame;
    first.replace(36, 4, "Xing");
    first[43] = 1; // the frame count is present
    for (int i = 0; i < 4; ++i)
        first[44 + i] = static_cast<char>((frames >> (24 - 8 * i)) & 0xFF);
    std::string file = first;
    for (std::size_t i = 1; i < count; ++i)
        file += frame;
    return file;
}

// count silent free-format MPEG-1 Layer III frames (44.1 kHz, stereo) of
// frameBytes bytes each: their headers state no bit rate, and the decoder
// takes the distance between two headers as every frame's size.
inline std::string freeFormatMp3(std::size_t frameBytes, std::size_t count)
{
    std::string frame(frameBytes, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    std::string file;
    for (std::size_t i = 0; i < count; ++i)
        file += frame;
    return file;
}

} // namespace testsupport::soundbytes
