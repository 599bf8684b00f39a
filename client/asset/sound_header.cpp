#include "client/asset/sound_header.h"
#include "client/asset/byte_order.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CVAClient::SoundHeader {

using ByteOrder::bigEndian32;
using ByteOrder::littleEndian16;
using ByteOrder::littleEndian32;

namespace {

constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t multiply(std::uint64_t a, std::uint64_t b)
{
    return a != 0 && b > saturated / a ? saturated : a * b;
}

std::uint64_t add(std::uint64_t a, std::uint64_t b) { return b > saturated - a ? saturated : a + b; }

// An ID3v2 tag's size behind its 10-byte header, read as its syncsafe bytes
// (the low seven bits of each).
std::uint32_t id3Size(const std::uint8_t* header)
{
    return static_cast<std::uint32_t>(header[6] & 0x7F) << 21 | static_cast<std::uint32_t>(header[7] & 0x7F) << 14 |
           static_cast<std::uint32_t>(header[8] & 0x7F) << 7 | (header[9] & 0x7F);
}

bool readExact(const Bytes& bytes, std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    return count == 0 || bytes.readAt(offset, out, count) == count;
}

// --- WAV --------------------------------------------------------------------------------

// The chunks as the decoder walks them: from byte 12 on, each an id and a
// 32-bit size, no pad byte after an odd size; the format chunk read as 16
// bytes (40 for the extensible format) whatever its size, the first data
// chunk ending the walk.
std::optional<Declared> readWav(const Bytes& bytes)
{
    static const std::uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    std::uint64_t at = 12;
    std::uint32_t bytesPerSample = 0;
    while (true) {
        std::uint8_t chunk[8];
        if (!readExact(bytes, at, chunk, sizeof chunk))
            return std::nullopt; // the decoder fails to open it
        const std::uint32_t size = littleEndian32(chunk + 4);
        at += sizeof chunk;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t format[40];
            if (!readExact(bytes, at, format, 16))
                return std::nullopt;
            const std::uint32_t code = littleEndian16(format);
            const std::uint32_t bits = littleEndian16(format + 14);
            if ((code != 1 && code != 0xFFFE) || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return std::nullopt;
            std::uint32_t used = 16;
            if (code == 0xFFFE) {
                if (!readExact(bytes, at + 16, format + 16, 24) || littleEndian16(format + 18) != bits ||
                    std::memcmp(format + 24, pcm, sizeof pcm) != 0)
                    return std::nullopt;
                used = 40;
            }
            bytesPerSample = bits / 8;
            at += std::max(size, used);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            Declared declared;
            declared.format = Format::Wav;
            if (bytesPerSample == 0) {
                declared.dataBeforeFormat = true;
                return declared;
            }
            declared.samples = size / bytesPerSample;
            declared.holdable = (bytes.size() > at ? bytes.size() - at : 0) / bytesPerSample;
            return declared;
        } else {
            at += size;
        }
    }
}

// --- FLAC -------------------------------------------------------------------------------

// The most samples one FLAC frame of a channel holds (a block of 65535), and
// the fewest bytes such a frame takes (its header, a constant subframe and
// its check sum).
constexpr std::uint64_t flacBlockSamples = 65535;
constexpr std::uint64_t flacFrameBytes = 10;

// Where the stream's metadata begins, as the decoder finds it: byte by byte,
// the letters of an ID3v2 tag's name ("I", "ID") or of the signature may come
// before the signature, and a whole tag ("ID3", version, flags and syncsafe
// size) is skipped, the signature then following at once. Any other byte
// loses the decoder its sync, which the decoder's check counts as an error:
// the bytes are not taken for FLAC.
std::optional<std::uint64_t> flacStart(const Bytes& bytes)
{
    static const char signature[] = "fLaC";
    static const char tag[] = "ID3";
    std::uint64_t at = 0;
    std::size_t matched = 0;
    std::size_t tagMatched = 0;
    while (true) {
        std::uint8_t x = 0;
        if (!readExact(bytes, at, &x, 1))
            return std::nullopt;
        ++at;
        if (x == static_cast<std::uint8_t>(signature[matched])) {
            tagMatched = 0;
            if (++matched == 4)
                return at;
            continue;
        }
        if (tagMatched >= 3 || x != static_cast<std::uint8_t>(tag[tagMatched]))
            return std::nullopt;
        matched = 0;
        if (++tagMatched == 3) {
            std::uint8_t head[10] = {'I', 'D', '3'};
            if (!readExact(bytes, at, head + 3, 7))
                return std::nullopt;
            at += 7 + std::uint64_t{id3Size(head)};
        }
    }
}

// The metadata blocks up to the last one; every stream information block
// states its channels and its total of samples a channel.
std::optional<Declared> readFlac(const Bytes& bytes, std::uint64_t at)
{
    Declared declared;
    declared.format = Format::Flac;
    std::uint64_t channels = 1;
    bool stated = false;
    while (true) {
        std::uint8_t block[4];
        if (!readExact(bytes, at, block, sizeof block))
            break;
        const std::uint32_t length = static_cast<std::uint32_t>(block[1]) << 16 |
                                     static_cast<std::uint32_t>(block[2]) << 8 | block[3];
        if ((block[0] & 0x7F) == 0) {
            std::uint8_t info[18];
            if (!readExact(bytes, at + 4, info, sizeof info))
                break;
            const std::uint64_t packed = static_cast<std::uint64_t>(bigEndian32(info + 10)) << 32 | bigEndian32(info + 14);
            const std::uint64_t total = packed & 0xFFFFFFFFFull;
            const std::uint64_t streamChannels = ((packed >> 41) & 7) + 1;
            channels = std::max(channels, streamChannels);
            stated = true;
            declared.samples = std::max(declared.samples, multiply(total, streamChannels));
        }
        at += 4 + std::uint64_t{length};
        if ((block[0] & 0x80) != 0)
            break;
    }
    if (!stated)
        return std::nullopt; // the decoder learns no count of samples
    declared.holdable = multiply(multiply(bytes.size() / flacFrameBytes + 1, flacBlockSamples), channels);
    return declared;
}

// --- Ogg Vorbis -------------------------------------------------------------------------

// The decoder looks for the first page in the first 64 KB.
constexpr std::uint64_t oggSearchBytes = 65536;
// A Vorbis packet gives at most half its largest block a channel.
constexpr std::uint64_t vorbisLargestBlock = 8192;

std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

struct OggPage {
    bool beginsStream = false;
    std::int64_t granule = -1;
    std::uint64_t packets = 0; // packets ending on the page, and one continued
    std::vector<std::uint8_t> body;
};

// The page at the offset, when one lies there whole with its check sum
// right, as the Ogg layer takes it.
std::optional<OggPage> oggPageAt(const Bytes& bytes, std::uint64_t at, std::uint64_t& checked)
{
    std::uint8_t header[27 + 255];
    if (!readExact(bytes, at, header, 27) || std::memcmp(header, "OggS", 4) != 0)
        return std::nullopt;
    const std::size_t segments = header[26];
    if (!readExact(bytes, at + 27, header + 27, segments))
        return std::nullopt;
    OggPage page;
    std::size_t bodySize = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        bodySize += header[27 + i];
        if (header[27 + i] < 255)
            ++page.packets;
    }
    ++page.packets;
    page.body.resize(bodySize);
    if (!readExact(bytes, at + 27 + segments, page.body.data(), bodySize))
        return std::nullopt;
    checked += bodySize;
    const std::uint32_t stated = littleEndian32(header + 22);
    std::memset(header + 22, 0, 4);
    std::uint32_t crc = oggCrc(header, 27 + segments, 0);
    crc = oggCrc(page.body.data(), bodySize, crc);
    if (crc != stated)
        return std::nullopt;
    page.beginsStream = (header[5] & 0x02) != 0;
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = granule << 8 | header[6 + i];
    page.granule = static_cast<std::int64_t>(granule);
    return page;
}

// Every page of the file, wherever one lies whole and right (also inside
// another page's body: more pages than the decoder reads only raise the
// count). The decoder's total is, for each chain link, the last granule
// position of the link, less its first; a link begins at a page that begins
// a stream, so the largest granule position of each run of pages from one
// such page to the next, summed, is at least its total.
std::optional<Declared> readOgg(const Bytes& bytes)
{
    constexpr std::size_t chunk = 65536;
    std::vector<std::uint8_t> window(chunk + 3);
    bool first = true;
    std::uint64_t channels = 0;
    std::uint64_t largestBlock = 0;
    std::uint64_t packets = 0;
    std::uint64_t total = 0;
    std::uint64_t linkLargest = 0;
    // The page bodies checked: each page of a real stream once, and a few
    // false starts. Bytes that make far more (pages inside pages) are
    // refused rather than checked on and on.
    std::uint64_t checked = 0;
    const std::uint64_t budget = add(multiply(bytes.size(), 4), std::uint64_t{1} << 20);
    for (std::uint64_t base = 0; base < bytes.size(); base += chunk) {
        const std::size_t got = bytes.readAt(base, window.data(), window.size());
        for (std::size_t i = 0; i + 4 <= got && i < chunk; ++i) {
            if (window[i] != 'O' || std::memcmp(window.data() + i, "OggS", 4) != 0)
                continue;
            const std::optional<OggPage> page = oggPageAt(bytes, base + i, checked);
            if (checked > budget) {
                Declared tangled;
                tangled.format = Format::Ogg;
                tangled.tangled = true;
                return tangled;
            }
            if (!page)
                continue;
            if (first) {
                // The decoder reads its headers from the first page found
                // in the first 64 KB, which must begin a stream.
                if (base + i >= oggSearchBytes || !page->beginsStream)
                    return std::nullopt;
                first = false;
            }
            if (page->beginsStream) {
                total = add(total, linkLargest);
                linkLargest = 0;
                const std::vector<std::uint8_t>& body = page->body;
                if (body.size() >= 30 && std::memcmp(body.data(), "\x01vorbis", 7) == 0) {
                    channels = std::max<std::uint64_t>(channels, body[11]);
                    const unsigned exponent = body[28] >> 4;
                    largestBlock = std::max<std::uint64_t>(
                        largestBlock, exponent >= 6 && exponent <= 13 ? std::uint64_t{1} << exponent
                                                                      : vorbisLargestBlock);
                }
            }
            if (page->granule > 0)
                linkLargest = std::max(linkLargest, static_cast<std::uint64_t>(page->granule));
            packets = add(packets, page->packets);
        }
        if (first && base + chunk >= oggSearchBytes)
            return std::nullopt;
    }
    if (first || channels == 0)
        return std::nullopt; // no Vorbis stream: not the Ogg decoder's
    total = add(total, linkLargest);
    Declared declared;
    declared.format = Format::Ogg;
    declared.samples = multiply(total, channels);
    declared.holdable = multiply(multiply(packets, largestBlock / 2), channels);
    return declared;
}

// --- MP3 --------------------------------------------------------------------------------

struct MpegFrame {
    std::uint32_t version = 0; // 3 MPEG-1, 2 MPEG-2, 0 and 1 MPEG-2.5
    std::uint32_t layer = 0;   // 1, 2, 3
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t samples = 0; // a channel
    std::uint32_t bytes = 0;   // 0 for the free format
    std::uint32_t fewestBytes = 0;
};

std::uint32_t mpegFrameBytes(const MpegFrame& frame, std::uint32_t kilobits, std::uint32_t padding)
{
    const std::uint32_t bits = kilobits * 1000;
    if (frame.layer == 1)
        return (12 * bits / frame.rate + padding) * 4;
    const std::uint32_t factor = frame.layer == 3 && frame.version != 3 ? 72 : 144;
    return factor * bits / frame.rate + padding;
}

std::optional<MpegFrame> mpegFrame(const std::uint8_t* h)
{
    static const std::uint32_t kilobits[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    };
    static const std::uint32_t rates[3] = {44100, 48000, 32000};
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    MpegFrame frame;
    frame.version = (h[1] >> 3) & 3;
    const std::uint32_t layerBits = (h[1] >> 1) & 3;
    const std::uint32_t bitrate = h[2] >> 4;
    const std::uint32_t rateIndex = (h[2] >> 2) & 3;
    // The decoder reads the reserved version (1) as MPEG 2.5.
    if (layerBits == 0 || bitrate == 15 || rateIndex == 3)
        return std::nullopt;
    frame.layer = 4 - layerBits;
    frame.rate = rates[rateIndex] >> (frame.version == 3 ? 0 : frame.version == 2 ? 1 : 2);
    frame.channels = (h[3] >> 6) == 3 ? 1 : 2;
    frame.samples = frame.layer == 1 ? 384 : frame.layer == 3 && frame.version != 3 ? 576 : 1152;
    const auto& table = kilobits[frame.version == 3 ? 0 : 1][frame.layer - 1];
    frame.bytes = bitrate == 0 ? 0 : mpegFrameBytes(frame, table[bitrate], (h[2] >> 1) & 1);
    frame.fewestBytes = mpegFrameBytes(frame, table[1], 0);
    return frame;
}

// As the client's MP3 reader recognises MP3 data: by its first twelve bytes.
bool mp3Signature(const std::uint8_t* b)
{
    if (std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0)
        return false;
    if (std::memcmp(b, "OggS", 4) == 0 || std::memcmp(b, "fLaC", 4) == 0)
        return false;
    if (std::memcmp(b, "ID3", 3) == 0)
        return true;
    return b[0] == 0xFF && (b[1] == 0xFB || b[1] == 0xFD || b[1] == 0xFE || b[1] == 0xFF);
}

// The decoder gives up looking for a frame after this many bytes.
constexpr std::uint64_t mp3SyncBytes = 65536;
// The largest free-format frame the decoder takes (Layer III at 640 kbit/s
// and 8 kHz), header included.
constexpr std::uint64_t mp3FreeFrameBytes = 3456 + 4;

// A free-format frame states no size: the decoder takes the distance to the
// next header of the same version, layer, rate, free bit rate and channel
// mode as the size of every frame. 0 when none lies within reach.
std::uint64_t mp3FreeFrameSize(const Bytes& bytes, std::uint64_t at)
{
    std::vector<std::uint8_t> ahead(mp3FreeFrameBytes + 4);
    std::uint8_t first[4];
    if (!readExact(bytes, at, first, sizeof first))
        return 0;
    const std::size_t got = bytes.readAt(at, ahead.data(), ahead.size());
    for (std::size_t d = 5; d + 4 <= got; ++d) {
        const std::uint8_t* h = ahead.data() + d;
        if (h[0] == 0xFF && (h[1] & 0xFE) == (first[1] & 0xFE) && (h[2] & 0xFC) == (first[2] & 0xFC) &&
            (h[3] & 0xF0) == (first[3] & 0xF0))
            return d;
    }
    return 0;
}

// The bytes read through a window of their own, four at a time: the walk
// over an MP3 file's frames reads a header every few dozen bytes. A window
// is read from a little before the offset that needs it, so that reads
// which go back a frame's length stay inside it.
class HeaderWindow {
public:
    explicit HeaderWindow(const Bytes& bytes) : bytes_(bytes), data_(65536) {}
    // The four bytes at the offset; false past the end.
    bool read(std::uint64_t offset, std::uint8_t (&out)[4])
    {
        if (offset < start_ || offset - start_ + 4 > held_) {
            start_ = offset > behind ? offset - behind : 0;
            held_ = bytes_.readAt(start_, data_.data(), data_.size());
            if (offset - start_ + 4 > held_)
                return false;
        }
        std::memcpy(out, data_.data() + (offset - start_), 4);
        return true;
    }

private:
    static constexpr std::uint64_t behind = 4096;
    const Bytes& bytes_;
    std::vector<std::uint8_t> data_;
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
};

// Where the reader's decoder takes its first frame, from the offset on: it
// takes a header only when the one at the frame's end is a header of the
// same version, layer, rate and channel count, or the bytes end there, and
// otherwise looks on from the next byte. A free-format frame states no end:
// whether the decoder takes it is not known, and the search goes on past
// it. No value when no header qualifies.
std::optional<std::uint64_t> mp3DecoderStart(const Bytes& bytes, std::uint64_t at)
{
    HeaderWindow window(bytes);
    HeaderWindow ahead(bytes);
    for (std::uint8_t header[4]; window.read(at, header); ++at) {
        const std::optional<MpegFrame> frame = mpegFrame(header);
        if (!frame)
            continue;
        std::uint8_t next[4];
        if (frame->bytes == 0)
            continue;
        if (!ahead.read(at + frame->bytes, next))
            return at;
        if (mpegFrame(next) && (next[1] & 0x1E) == (header[1] & 0x1E) && (next[2] & 0x0C) == (header[2] & 0x0C) &&
            ((next[3] >> 6) == 3) == ((header[3] >> 6) == 3))
            return at;
    }
    return std::nullopt;
}

// The smallest frame there is (MPEG-2 Layer III at 8 kbit/s and 24 kHz),
// and the free-format headers without a next header within reach that a
// walk looks past, each a search of some 3 KB, before it counts the rest as
// such frames.
constexpr std::uint64_t mp3SmallestFrameBytes = 24;
constexpr int mp3FreeSearches = 64;

// The samples of a sound decoded whole, counted frame by frame as the
// reader's scan finds them, from the first frame at the offset: each frame
// as long as its own header says, and where no header lies at a frame's
// end, the next one found further on. A free-format frame is as long as the
// first one's distance to the next header, less its padding byte, plus its
// own; a free-format header with no header after it within reach is passed
// over, as the decoder does, except that the first frame's counts the rest
// as the smallest frames of its kind. The reader may settle on a later
// frame than the first for its format, and gives every frame that frame's
// samples and channels: each frame counts the most samples and channels of
// any frame met. The walk stops once past the sound limit: the sound is
// refused then, however much more follows.
std::uint64_t walkMp3Frames(const Bytes& bytes, std::uint64_t at)
{
    HeaderWindow window(bytes);
    std::uint8_t header[4];
    std::uint64_t frames = 0;
    std::uint64_t frameSamples = 0;
    std::uint64_t channels = 0;
    std::uint64_t freeBytes = 0; // without padding; 0 until found
    int freeSearches = 0;
    const std::uint64_t first = at;
    const auto total = [&] { return multiply(multiply(frames, frameSamples), channels); };
    while (total() <= maxSoundSamples && window.read(at, header)) {
        const std::optional<MpegFrame> frame = mpegFrame(header);
        if (!frame) {
            ++at;
            continue;
        }
        std::uint64_t frameBytes = frame->bytes;
        if (frameBytes == 0) {
            const std::uint64_t padding = (header[2] >> 1) & 1;
            if (freeBytes == 0) {
                const std::uint64_t found = ++freeSearches <= mp3FreeSearches ? mp3FreeFrameSize(bytes, at) : 0;
                if (found == 0 && (at == first || freeSearches > mp3FreeSearches)) {
                    const std::uint64_t smallest = at == first ? frame->fewestBytes : mp3SmallestFrameBytes;
                    frameSamples = std::max<std::uint64_t>(frameSamples, frame->samples);
                    channels = std::max<std::uint64_t>(channels, frame->channels);
                    frames = add(frames, (bytes.size() - at) / std::max<std::uint64_t>(smallest, 1) + 1);
                    break;
                }
                if (found == 0) {
                    ++at;
                    continue;
                }
                freeBytes = found - padding;
            }
            frameBytes = freeBytes + padding;
        }
        frameSamples = std::max<std::uint64_t>(frameSamples, frame->samples);
        channels = std::max<std::uint64_t>(channels, frame->channels);
        frames = add(frames, 1);
        at += frameBytes;
    }
    return total();
}

// whole: a sound, whose frames are counted one by one; a streamed track is
// judged by its first frame and the size of its file.
std::optional<Declared> readMp3(const Bytes& bytes, bool whole)
{
    std::uint64_t at = 0;
    std::uint8_t head[10];
    while (readExact(bytes, at, head, sizeof head) && std::memcmp(head, "ID3", 3) == 0)
        at += sizeof head + id3Size(head) + ((head[5] & 0x10) != 0 ? 10 : 0);
    // The first frame header after the tags.
    std::vector<std::uint8_t> window(mp3SyncBytes + 4);
    const std::size_t got = bytes.readAt(at, window.data(), window.size());
    std::optional<MpegFrame> frame;
    std::size_t offset = 0;
    for (; offset + 4 <= got && !frame; ++offset)
        frame = mpegFrame(window.data() + offset);
    if (!frame)
        return std::nullopt;
    at += offset - 1;
    const std::uint64_t rest = bytes.size() - at;
    // A Xing (or Info) header after the side information, or a VBRI header
    // at 36, states the frame count.
    std::uint64_t stated = 0;
    std::uint8_t info[48];
    const std::size_t side = frame->version == 3 ? (frame->channels == 1 ? 17 : 32) : (frame->channels == 1 ? 9 : 17);
    if (readExact(bytes, at + 4 + side, info, 12) &&
        (std::memcmp(info, "Xing", 4) == 0 || std::memcmp(info, "Info", 4) == 0) && (info[7] & 1) != 0)
        stated = bigEndian32(info + 8);
    if (readExact(bytes, at + 36, info, 18) && std::memcmp(info, "VBRI", 4) == 0)
        stated = std::max<std::uint64_t>(stated, bigEndian32(info + 14));
    const std::uint64_t fewest = std::max<std::uint32_t>(frame->fewestBytes, 1);
    const std::uint64_t perFrame = std::uint64_t{frame->samples} * frame->channels;
    Declared declared;
    declared.format = Format::Mp3;
    if (whole) {
        // The decoder may pass over the first header and start inside its
        // frame: the walk from where the decoder starts counts, and the one
        // from the first header as well, the larger of the two.
        std::uint64_t walked = walkMp3Frames(bytes, at);
        if (const std::optional<std::uint64_t> start = mp3DecoderStart(bytes, at); start && *start != at)
            walked = std::max(walked, walkMp3Frames(bytes, *start));
        declared.samples = std::max(multiply(stated, perFrame), walked);
    } else {
        std::uint64_t frameBytes = frame->bytes;
        if (frameBytes == 0)
            frameBytes = mp3FreeFrameSize(bytes, at);
        const std::uint64_t estimated = rest / (frameBytes != 0 ? frameBytes : fewest) + 1;
        declared.samples = multiply(std::max(stated, estimated), perFrame);
    }
    declared.holdable = multiply(rest / fewest + 1, perFrame);
    return declared;
}

// A file read through a window of its bytes, so that the many small reads
// of a walk over its chunks or pages cost one read of the file each window.
// It is opened without blocking and kept only when it is a regular file
// within the bound of its kind.
class FileBytes : public Bytes {
public:
    FileBytes(const std::string& path, std::size_t maxBytes) : fd_(platform::openDataFile(path, maxBytes, &status_))
    {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0)
            size_ = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    }
    ~FileBytes() override
    {
        if (fd_ >= 0 && owned_)
            ::close(fd_);
    }
    // A file opened already (and checked) by the caller, who keeps it.
    explicit FileBytes(int opened) : status_(platform::DataFileStatus::Read), fd_(opened), owned_(false)
    {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0)
            size_ = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    platform::DataFileStatus status() const { return status_; }
    bool isOpen() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override
    {
        if (offset >= size_)
            return 0;
        const std::uint64_t end = std::min<std::uint64_t>(offset + count, size_);
        if (offset < windowStart_ || end > windowStart_ + window_.size()) {
            window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::size_t>(count, windowBytes),
                                                                             size_ - offset)));
            windowStart_ = offset;
            std::size_t got = 0;
            while (got < window_.size()) {
                const ssize_t n = ::pread(fd_, window_.data() + got, window_.size() - got,
                                          static_cast<off_t>(offset + got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            window_.resize(got);
        }
        const std::uint64_t available = windowStart_ + window_.size() > offset ? windowStart_ + window_.size() - offset : 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, available));
        if (n != 0)
            std::memcpy(out, window_.data() + (offset - windowStart_), n);
        return n;
    }

private:
    static constexpr std::size_t windowBytes = 65536;
    platform::DataFileStatus status_ = platform::DataFileStatus::Missing;
    int fd_ = -1;
    bool owned_ = true;
    std::uint64_t size_ = 0;
    mutable std::vector<std::uint8_t> window_;
    mutable std::uint64_t windowStart_ = 0;
};

// Bytes already read whole.
class HeldBytes : public Bytes {
public:
    explicit HeldBytes(const std::string& bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override
    {
        if (offset >= bytes_.size())
            return 0;
        const std::size_t n = std::min<std::size_t>(count, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(out, bytes_.data() + offset, n);
        return n;
    }

private:
    const std::string& bytes_;
};

} // namespace

std::string refusalOfBytes(const std::string& bytes, bool whole)
{
    const HeldBytes held(bytes);
    const std::optional<Declared> declared = read(held, whole);
    return declared ? refusal(*declared, bytes.size(), whole) : std::string();
}

std::optional<Declared> read(const Bytes& bytes, bool whole)
{
    // A decoder whose check takes the bytes may still fail to open them,
    // and the next one in line then reads them as its own format: every
    // format the bytes may be read as is judged, and the worst counts.
    std::optional<Declared> worst;
    const auto rank = [](const Declared& d) {
        return d.dataBeforeFormat || d.tangled ? 3 : d.samples > d.holdable ? 2 : 1;
    };
    const auto consider = [&](std::optional<Declared> declared) {
        if (declared && (!worst || rank(*declared) > rank(*worst) ||
                         (rank(*declared) == rank(*worst) && declared->samples > worst->samples)))
            worst = declared;
    };
    if (const std::optional<std::uint64_t> start = flacStart(bytes))
        consider(readFlac(bytes, *start));
    // An Ogg stream's length is known only from all its pages; a streamed
    // track's length costs nothing, so music is not read that far.
    if (whole)
        consider(readOgg(bytes));
    std::uint8_t head[12];
    if (readExact(bytes, 0, head, sizeof head)) {
        if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
            consider(readWav(bytes));
        if (mp3Signature(head))
            consider(readMp3(bytes, whole));
    }
    return worst;
}

std::string refusal(const Declared& declared, std::uint64_t fileSize, bool whole)
{
    if (declared.dataBeforeFormat)
        return "has its samples before their format";
    if (declared.tangled)
        return "has Ogg pages inside pages, more than any stream holds";
    if (declared.samples > declared.holdable)
        return "declares " + std::to_string(declared.samples) + " samples, more than its " + std::to_string(fileSize) +
               " bytes can hold";
    if (whole && declared.samples > maxSoundSamples)
        return "declares " + std::to_string(declared.samples) + " samples, more than the sound limit of " +
               std::to_string(maxSoundSamples);
    return std::string();
}

std::string refusalOfFile(const std::string& path, bool whole)
{
    // A FIFO, a device or a folder in the file's place, or a file larger
    // than its kind holds, is refused before the decoder opens it: its open
    // waited for ever on a FIFO, and a link to /dev/zero read on until
    // memory ran out. A missing or unreadable file is the decoder's to say.
    const std::size_t bound = whole ? maxSoundFileBytes : maxMusicFileBytes;
    const FileBytes bytes(path, bound);
    if (bytes.status() == platform::DataFileStatus::NotRegular || bytes.status() == platform::DataFileStatus::TooLarge)
        return platform::describeDataFileStatus(bytes.status(), bound);
    if (!bytes.isOpen())
        return std::string();
    const std::optional<Declared> declared = read(bytes, whole);
    return declared ? refusal(*declared, bytes.size(), whole) : std::string();
}

namespace {

struct MusicVerdict {
    std::int64_t size = -1;
    std::int64_t changed = 0; // nanoseconds
    std::string refusal;
};

std::mutex musicVerdictsLock;
std::map<std::string, MusicVerdict>& musicVerdicts()
{
    static std::map<std::string, MusicVerdict> verdicts;
    return verdicts;
}

// The file's size and time, as its verdict is kept against; a file that
// cannot be read has size -1 and time 0, and a verdict kept against that
// holds while it stays so.
MusicVerdict identity(const std::string& path)
{
    MusicVerdict verdict;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return verdict;
    verdict.size = static_cast<std::int64_t>(st.st_size);
    verdict.changed = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return verdict;
}

// The verdict kept for the file as it is now; null when none is.
const MusicVerdict* keptVerdict(const std::string& path, const MusicVerdict& now)
{
    const auto found = musicVerdicts().find(path);
    if (found == musicVerdicts().end() || found->second.size != now.size || found->second.changed != now.changed)
        return nullptr;
    return &found->second;
}

} // namespace

std::string refusalOfMusic(const std::string& path, bool* first)
{
    if (first != nullptr)
        *first = false;
    MusicVerdict now = identity(path);
    {
        const std::lock_guard<std::mutex> hold(musicVerdictsLock);
        if (const MusicVerdict* kept = keptVerdict(path, now))
            return kept->refusal;
    }
    now.refusal = refusalOfFile(path, false);
    if (first != nullptr)
        *first = !now.refusal.empty();
    const std::lock_guard<std::mutex> hold(musicVerdictsLock);
    musicVerdicts()[path] = now;
    return now.refusal;
}

std::string refusalOfOpenedMusic(const std::string& path, int fd, bool* first)
{
    if (first != nullptr)
        *first = false;
    MusicVerdict now;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        now.size = static_cast<std::int64_t>(st.st_size);
        now.changed = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    {
        const std::lock_guard<std::mutex> hold(musicVerdictsLock);
        if (const MusicVerdict* kept = keptVerdict(path, now))
            return kept->refusal;
    }
    const FileBytes bytes(fd);
    const std::optional<Declared> declared = read(bytes, false);
    now.refusal = declared ? refusal(*declared, bytes.size(), false) : std::string();
    if (first != nullptr)
        *first = !now.refusal.empty();
    const std::lock_guard<std::mutex> hold(musicVerdictsLock);
    musicVerdicts()[path] = now;
    return now.refusal;
}

bool refuseMusic(const std::string& path, const std::string& why)
{
    MusicVerdict now = identity(path);
    now.refusal = why;
    const std::lock_guard<std::mutex> hold(musicVerdictsLock);
    const MusicVerdict* kept = keptVerdict(path, now);
    const bool first = kept == nullptr || kept->refusal.empty();
    musicVerdicts()[path] = now;
    return first;
}

bool isRefusedMusic(const std::string& path)
{
    const MusicVerdict now = identity(path);
    const std::lock_guard<std::mutex> hold(musicVerdictsLock);
    const MusicVerdict* kept = keptVerdict(path, now);
    return kept != nullptr && !kept->refusal.empty();
}

} // namespace CVAClient::SoundHeader
