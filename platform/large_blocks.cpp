/*
 * Tunes the C library's heap through its mallopt and malloc_trim calls.
 */
#include "platform/large_blocks.h"

#include <climits>
#include <malloc.h>

namespace platform {

bool fixLargeBlockBound(std::size_t bytes)
{
    // mallopt takes an int.
    if (bytes > static_cast<std::size_t>(INT_MAX))
        return false;
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes)) == 1;
}

void returnFreedMemory() { malloc_trim(0); }

} // namespace platform
