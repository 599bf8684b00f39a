// The large-block bound: while fixed, a block of at least that size goes back
// to the system as it is freed (the process's resident memory drops by it).

#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The process's resident memory in KiB, from /proc/self/statm.
long residentKib()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return -1;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * 4 : -1;
}

TEST(LargeBlockBound, AFreedBlockAboveTheFixedBoundLeavesTheProcess)
{
    ASSERT_TRUE(platform::fixLargeBlockBound(std::size_t{128} << 10));
    // 8 MiB, then 4 MiB: the first free would raise a bound that was not
    // fixed to 8 MiB, and the smaller block would then stay in the heap.
    for (const std::size_t bytes : {std::size_t{8} << 20, std::size_t{4} << 20}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<char*>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, bytes);
        const long held = residentKib();
        std::free(block);
        const long after = residentKib();
        EXPECT_GE(held - after, static_cast<long>(bytes / 1024) * 3 / 4) << held << " -> " << after;
    }
    EXPECT_TRUE(platform::fixLargeBlockBound(platform::largeBlockBoundAtMost));
    EXPECT_FALSE(platform::fixLargeBlockBound(std::size_t{1} << 40));
}

} // namespace
