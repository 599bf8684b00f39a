#include "client/asset/picture_header.h"

#include "platform/files.h"

#include <cstring>

namespace CVAClient::PictureHeader {

namespace {

std::uint32_t bigEndian16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) << 8 | p[1]; }

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t littleEndian16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[1]) << 8 | p[0]; }

std::uint32_t littleEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

bool startsWith(const std::uint8_t* data, std::size_t size, const char* magic)
{
    const std::size_t length = std::strlen(magic);
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// A signed 32-bit side (a BMP stored bottom-up or top-down) as its extent.
std::uint32_t extent(std::uint32_t bits)
{
    const auto value = static_cast<std::int32_t>(bits);
    return value < 0 ? 0u - bits : bits;
}

// The frame header of a JPEG: the markers are walked by their lengths up to
// the first start-of-frame; the scan data begins after it.
std::optional<Size> readJpeg(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // no length
        if (marker == 0xD9 || marker == 0xDA || at + 2 > size)
            return std::nullopt;
        const std::uint32_t length = bigEndian16(data + at);
        if (length < 2)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 7 > size)
                return std::nullopt;
            return Size{bigEndian16(data + at + 5), bigEndian16(data + at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace

std::optional<Size> read(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return std::nullopt;
    if (startsWith(data, size, "\x89PNG\r\n\x1A\n")) {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
            return std::nullopt;
        return Size{bigEndian32(data + 16), bigEndian32(data + 20)};
    }
    if (startsWith(data, size, "GIF87a") || startsWith(data, size, "GIF89a")) {
        if (size < 10)
            return std::nullopt;
        return Size{littleEndian16(data + 6), littleEndian16(data + 8)};
    }
    if (startsWith(data, size, "BM")) {
        if (size < 26)
            return std::nullopt;
        if (littleEndian32(data + 14) == 12)
            return Size{littleEndian16(data + 18), littleEndian16(data + 20)};
        return Size{extent(littleEndian32(data + 18)), extent(littleEndian32(data + 22))};
    }
    if (startsWith(data, size, "8BPS")) {
        if (size < 22)
            return std::nullopt;
        return Size{bigEndian32(data + 18), bigEndian32(data + 14)};
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return readJpeg(data, size);
    return std::nullopt;
}

std::optional<Size> readFile(const std::string& path)
{
    std::string head;
    if (!platform::readFileHead(path, head, headBytes))
        return std::nullopt;
    return read(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
}

bool fits(Size size, std::uint32_t limit)
{
    return size.width <= limit &&
           std::uint64_t{size.width} * size.height <= std::uint64_t{limit} * limit;
}

} // namespace CVAClient::PictureHeader
