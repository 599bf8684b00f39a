#include "platform/files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// A file a user, an update or a mod put in place is read only when it is a
// regular file within its bound: a FIFO without a writer, a device behind a
// link or a huge sparse file never stalls the reader nor fills its memory.
TEST(PlatformFiles, ADataFileIsReadOnlyWhenRegularAndWithinItsBound)
{
    testsupport::TempFolder dir;
    testsupport::writeBytes(dir / "small", "12345");
    testsupport::writeBytes(dir / "six", "123456");
    ASSERT_EQ(::symlink((dir / "small").c_str(), (dir / "linked").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "zero").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
    const int sparse = ::open((dir / "sparse").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(sparse, 0);
    ASSERT_EQ(::ftruncate(sparse, off_t{1} << 30), 0);
    ::close(sparse);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket";
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    struct Row {
        const char* name;
        platform::DataFileStatus status;
        const char* content;
    };
    using S = platform::DataFileStatus;
    for (const Row& row : {Row{"small", S::Read, "12345"}, Row{"linked", S::Read, "12345"},
                           Row{"six", S::TooLarge, ""}, Row{"sparse", S::TooLarge, ""},
                           Row{"zero", S::NotRegular, ""}, Row{"fifo", S::NotRegular, ""},
                           Row{"folder", S::NotRegular, ""}, Row{"socket", S::NotRegular, ""},
                           Row{"missing", S::Missing, ""}, Row{"dangling", S::Missing, ""}}) {
        SCOPED_TRACE(row.name);
        std::string out = "old";
        EXPECT_EQ(platform::readDataFile(dir / row.name, out, 5), row.status);
        EXPECT_EQ(out, row.content);
        platform::DataFileStatus opened = S::Read;
        const int fd = platform::openDataFile(dir / row.name, 5, &opened);
        EXPECT_EQ(opened, row.status);
        EXPECT_EQ(fd >= 0, row.status == S::Read);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(sock);
    EXPECT_EQ(platform::describeDataFileStatus(S::TooLarge, 5), "is larger than 5 bytes");
    EXPECT_EQ(platform::describeDataFileStatus(S::NotRegular, 5), "is not a regular file");
}
