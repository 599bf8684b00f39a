#include "client/asset/picture_header.h"
#include "client/asset/byte_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace CVAClient::PictureHeader {

using ByteOrder::bigEndian16;
using ByteOrder::bigEndian32;
using ByteOrder::littleEndian16;
using ByteOrder::littleEndian32;

namespace {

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

// A JPEG's markers as the decoder reads them: a marker is 0xFF, any number
// of fill bytes 0xFF, then its code; where a marker is looked for after a
// segment, bytes other than 0xFF are passed over. The code at the end of the
// bytes reads as 0; noMarker where the byte at the offset is not 0xFF.
constexpr std::uint32_t noMarker = 0x100;

std::uint32_t jpegMarker(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    if (at >= size || data[at++] != 0xFF)
        return noMarker;
    while (at < size && data[at] == 0xFF)
        ++at;
    return at < size ? data[at++] : 0;
}

// Whether the bytes begin with the start of a JPEG as the decoder takes it.
bool jpegStart(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    return jpegMarker(data, size, at) == 0xD8;
}

// The frame header of a JPEG, as the decoder walks to it: from the start
// marker, segment by segment up to the first baseline, extended or
// progressive frame, passing over stray bytes between segments. It takes
// only tables, restart intervals, application data and comments before the
// frame; any other marker ends the picture.
std::optional<Size> readJpeg(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    if (jpegMarker(data, size, at) != 0xD8)
        return std::nullopt;
    std::uint32_t marker = jpegMarker(data, size, at);
    while (true) {
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            // Length, precision, height, width.
            if (at + 7 > size)
                return std::nullopt;
            return Size{bigEndian16(data + at + 5), bigEndian16(data + at + 3)};
        }
        const bool segment = marker == 0xC4 || marker == 0xDB || marker == 0xDD || marker == 0xFE ||
                             (marker >= 0xE0 && marker <= 0xEF);
        if (!segment || at + 2 > size)
            return std::nullopt;
        const std::uint32_t length = bigEndian16(data + at);
        if (length < 2)
            return std::nullopt;
        at += length;
        do {
            if (at >= size)
                return std::nullopt;
            marker = jpegMarker(data, size, at);
        } while (marker == noMarker);
    }
}

// The header of a Radiance picture: lines up to an empty one, then the size
// line "-Y <height> +X <width>". The decoder keeps the first 1023 characters
// of a line and reads the numbers as C's strtol does, into an int.
std::optional<Size> readRadiance(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kept = 1023;
    std::size_t at = 0;
    const auto nextLine = [&](std::string& line) {
        if (at >= size)
            return false;
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(data + at, '\n', size - at));
        const std::size_t length = end == nullptr ? size - at : static_cast<std::size_t>(end - (data + at));
        line.assign(reinterpret_cast<const char*>(data + at), std::min(length, kept));
        at += length + 1;
        return true;
    };
    std::string line;
    nextLine(line); // the signature
    do {
        if (!nextLine(line))
            return std::nullopt;
    } while (!line.empty() && line[0] != '\0');
    if (!nextLine(line))
        return std::nullopt;
    const char* text = line.c_str();
    // strtol's reading, saturated at the range of a long, kept as an int.
    const auto number = [&text]() {
        while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
            ++text;
        const bool negative = *text == '-';
        if (*text == '-' || *text == '+')
            ++text;
        std::uint64_t value = 0;
        constexpr std::uint64_t past = std::uint64_t{1} << 63;
        for (; *text >= '0' && *text <= '9'; ++text)
            value = value > past / 10 ? past : std::min(value * 10 + static_cast<std::uint64_t>(*text - '0'), past);
        const std::int64_t saturated =
            negative ? (value >= past ? INT64_MIN : -static_cast<std::int64_t>(value))
                     : static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(saturated)));
    };
    if (std::strncmp(text, "-Y ", 3) != 0)
        return std::nullopt;
    text += 3;
    const std::int32_t height = number();
    while (*text == ' ')
        ++text;
    if (std::strncmp(text, "+X ", 3) != 0)
        return std::nullopt;
    text += 3;
    const std::int32_t width = number();
    if (width < 0 || height < 0)
        return std::nullopt; // the decoder refuses it
    return Size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// The header of a binary PNM picture ("P5" grey, "P6" colour): the width and
// the height as decimal text, between white space and comments, read as the
// decoder reads them. It takes a character at a time and stops at the end of
// the bytes before using the one it holds: a number that ends the file loses
// its last digit, and one that starts at its last byte reads as 0. Where the
// bytes are only a file's head, a header reaching their end gives no size.
std::optional<Size> readPnm(const std::uint8_t* data, std::size_t size, bool whole)
{
    std::size_t at = 2;
    const auto atEnd = [&] { return at >= size; };
    const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    const auto space = [](std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::uint8_t c = next();
    const auto skip = [&] {
        while (true) {
            while (!atEnd() && space(c))
                c = next();
            if (atEnd() || c != '#')
                break;
            while (!atEnd() && c != '\n' && c != '\r')
                c = next();
        }
    };
    // A number past the range of an int is refused by the decoder; it is
    // kept here as the largest side.
    const auto number = [&]() {
        std::uint64_t value = 0;
        while (!atEnd() && c >= '0' && c <= '9') {
            value = std::min<std::uint64_t>(value * 10 + (c - '0'), 0xFFFFFFFFu);
            c = next();
        }
        return static_cast<std::uint32_t>(value);
    };
    skip();
    const std::uint32_t width = number();
    skip();
    const std::uint32_t height = number();
    if (atEnd() && !whole)
        return std::nullopt; // the header may go on past these bytes
    return Size{width, height};
}

// Whether the bytes may be a TGA picture: the colour-map type and the image
// type the decoder takes. It claims a file only when no other format does.
bool mayBeTga(const std::uint8_t* data, std::size_t size)
{
    if (size < 18 || data[1] > 1)
        return false;
    const std::uint8_t type = data[2];
    return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
}

} // namespace

std::optional<Size> read(const std::uint8_t* data, std::size_t size, bool whole)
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
    if (jpegStart(data, size))
        return readJpeg(data, size);
    if (startsWith(data, size, "\x53\x80\xF6\x34")) {
        // Softimage PIC: "PICT" at 88, then the width and the height.
        if (size < 96 || std::memcmp(data + 88, "PICT", 4) != 0)
            return std::nullopt;
        return Size{bigEndian16(data + 92), bigEndian16(data + 94)};
    }
    if (startsWith(data, size, "#?RADIANCE\n") || startsWith(data, size, "#?RGBE\n"))
        return readRadiance(data, size);
    if (startsWith(data, size, "P5") || startsWith(data, size, "P6"))
        return readPnm(data, size, whole);
    // TGA has no signature: what no format above claims is read as one.
    if (mayBeTga(data, size))
        return Size{littleEndian16(data + 12), littleEndian16(data + 14)};
    return std::nullopt;
}

std::optional<Size> readHead(const std::string& fileBytes, bool* unsized)
{
    if (unsized != nullptr)
        *unsized = false;
    const bool complete = fileBytes.size() <= headBytes;
    const std::size_t size = std::min(fileBytes.size(), headBytes);
    const auto* data = reinterpret_cast<const std::uint8_t*>(fileBytes.data());
    std::optional<Size> found = read(data, size, complete);
    if (!found && unsized != nullptr)
        *unsized = jpegStart(data, size) ||
                   (!complete && (startsWith(data, size, "#?RADIANCE\n") || startsWith(data, size, "#?RGBE\n") ||
                                  startsWith(data, size, "P5") || startsWith(data, size, "P6")));
    return found;
}

bool hasPixels(Size size) { return size.width > 0 && size.height > 0; }

bool fitsTextures(Size size, std::uint32_t limit)
{
    return size.width <= limit &&
           std::uint64_t{size.width} * size.height <= std::uint64_t{limit} * limit;
}

bool fitsDecoded(Size size) { return std::uint64_t{size.width} * size.height * 4 <= maxDecodedBytes; }

bool fits(Size size, std::uint32_t limit)
{
    return hasPixels(size) && fitsTextures(size, limit) && fitsDecoded(size);
}

} // namespace CVAClient::PictureHeader
