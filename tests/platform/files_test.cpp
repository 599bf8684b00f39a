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

TEST(PlatformFiles, AHeadReadStopsAtItsLimit)
{
    testsupport::TempFolder dir;
    const std::string path = dir / "f";
    std::string out;
    bool complete = true;
    struct Row {
        std::size_t size;
        std::size_t limit;
        std::size_t read;
        bool complete;
    };
    for (const Row& row : {Row{10, 11, 10, true}, Row{11, 11, 11, false}, Row{12, 11, 11, false},
                           Row{100000, 70000, 70000, false}, Row{0, 5, 0, true}}) {
        SCOPED_TRACE(row.size);
        testsupport::writeBytes(path, std::string(row.size, 'x'));
        ASSERT_TRUE(platform::readFileHead(path, out, row.limit, &complete));
        EXPECT_EQ(out.size(), row.read);
        EXPECT_EQ(complete, row.complete);
    }
    // The endless /dev/zero ends at the limit.
    ASSERT_TRUE(platform::readFileHead("/dev/zero", out, 9000, &complete));
    EXPECT_EQ(out, std::string(9000, '\0'));
    EXPECT_FALSE(platform::readFileHead(dir.path(), out, 10));
}
