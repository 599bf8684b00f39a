// Picture headers from the data folders and Mods/: any bytes give a size or
// none, never a crash or an overrun; a size is stable for the same bytes.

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
    if (first)
        static_cast<void>(CVAClient::PictureHeader::fits(*first, 4096));
    return 0;
}
