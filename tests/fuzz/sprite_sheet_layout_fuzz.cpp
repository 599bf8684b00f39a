// Image sizes and frame numbers from data files: the page layout of a sheet
// and the frame-rectangle rule. A frame must always land on an existing
// page, inside the grid.

#include "client/asset/sprite_sheet.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <cstring>

namespace {

int intAt(const std::uint8_t* data, std::size_t size, std::size_t index)
{
    std::int32_t value = 0;
    if ((index + 1) * 4 <= size)
        std::memcpy(&value, data + index * 4, 4);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int width = intAt(data, size, 0) & 0xFFFFF;
    const int height = intAt(data, size, 1) & 0xFFFFFF;
    const int frameSize = intAt(data, size, 2) % 100000;
    const int maxSize = 512 + (intAt(data, size, 3) & 0x3FFF);
    const int frame = intAt(data, size, 4);
    const SheetLayout layout = planSheetLayout(width, height, frameSize, maxSize);
    if (!layout.valid)
        return 0;
    const FrameLocation location = locateFrame(frame, layout.framesPerPage, layout.framesPerColumn, layout.pageCount,
                                               layout.frameSize, layout.pageHeight);
    if (location.page < 0 || location.page >= layout.pageCount || location.column < 0 || location.row < 1 ||
        location.row > layout.framesPerColumn)
        std::abort();
    return 0;
}
