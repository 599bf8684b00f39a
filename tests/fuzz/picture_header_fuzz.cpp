// Picture headers from the data folders and Mods/, read for the format the
// bytes show (PNG, GIF, BMP, JPEG, PSD, PIC, HDR, PNM, else TGA): any bytes
// give a size or none, never a crash or an overrun; a size is stable for the
// same bytes, and one that fits is within the limits. Where the decoder
// (SFML's) decodes the bytes, a size the check found is the size it decoded,
// and a JPEG it decodes has one; bytes whose size is too large to decode
// here, or has no pixels, and bytes of another format without a size, are
// not handed to it. A binary PNM always has a size.

#include "client/asset/picture_header.h"
#include "platform/library_errors.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <sstream>

namespace {
// The decoder's diagnostics would drown the fuzzer's output: the error
// stream's owner sends them to the sink.
struct QuietDecoder {
    QuietDecoder() { platform::LibraryErrors::setDestination(sink.rdbuf()); }
    ~QuietDecoder() { platform::LibraryErrors::setDestination(nullptr); }
    std::ostringstream sink;
};
// The largest picture decoded here (4 bytes a pixel).
constexpr std::uint64_t mostPixels = std::uint64_t{1} << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QuietDecoder quiet;
    quiet.sink.str({});
    const auto first = CVAClient::PictureHeader::read(data, size);
    const auto second = CVAClient::PictureHeader::read(data, size);
    if (first.has_value() != second.has_value())
        std::abort();
    if (first && (first->width != second->width || first->height != second->height))
        std::abort();
    // A size that fits is at most the limit wide and at most the decoded
    // size limit, whatever its numbers.
    if (first && CVAClient::PictureHeader::fits(*first, 4096) &&
        (first->width > 4096 ||
         std::uint64_t{first->width} * first->height * 4 > CVAClient::PictureHeader::maxDecodedBytes))
        std::abort();
    if (first && (first->width == 0 || first->height == 0 ||
                  std::uint64_t{first->width} * first->height > mostPixels))
        return 0;
    // Only a JPEG is decoded without a size: the other formats may state
    // theirs at the very end of the bytes, which the check leaves to the
    // decoder (the bytes of a file's head may stop there). A binary PNM has
    // one whatever its bytes, read to their end as the decoder reads them.
    std::size_t at = 0;
    while (at < size && data[at] == 0xFF)
        ++at;
    const bool jpeg = at > 0 && at < size && data[at] == 0xD8;
    const bool pnm = size >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6');
    if (pnm && !first)
        std::abort();
    if (!first && !jpeg)
        return 0;
    sf::Image image;
    if (!image.loadFromMemory(data, size) || image.getSize().x == 0 || image.getSize().y == 0)
        return 0; // nothing decoded, or a picture of no pixels
    // The size decoded is the one the check found (a JPEG and a PNM have
    // one).
    if (!first || image.getSize().x != first->width || image.getSize().y != first->height)
        std::abort();
    return 0;
}
