// Picture headers from the data folders and Mods/, read for the format the
// bytes show (PNG, GIF, BMP, JPEG, PSD, PIC, HDR, PNM, else TGA): any bytes
// give a size or none, never a crash or an overrun; a size is stable for the
// same bytes, and one that fits is within the limits.

#include "client/asset/picture_header.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
    return 0;
}
