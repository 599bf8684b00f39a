#include "platform/files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(PlatformFiles, WholeFileReadSaysWhetherItReachedTheEnd)
{
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "/data.bin";
    testsupport::writeBytes(path, std::string("a\0b", 3));

    std::string out;
    bool complete = false;
    ASSERT_TRUE(platform::readWholeFile(path, out, &complete));
    EXPECT_TRUE(complete);
    EXPECT_EQ(out, std::string("a\0b", 3));

    // The first read of this process's own memory file fails (address 0 is
    // not mapped): the file opens, nothing is read, and the read is not whole.
    ASSERT_TRUE(platform::readWholeFile("/proc/self/mem", out, &complete));
    EXPECT_FALSE(complete);
    EXPECT_TRUE(out.empty());
}
