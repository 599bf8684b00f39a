#include "platform/files.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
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
        // Opened in the folder with its last link refused, as the program's
        // own store is.
        platform::DataFileStatus noLink;
    };
    using S = platform::DataFileStatus;
    const int folder = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (const Row& row : {Row{"small", S::Read, "12345", S::Read}, Row{"linked", S::Read, "12345", S::Link},
                           Row{"six", S::TooLarge, "", S::TooLarge}, Row{"sparse", S::TooLarge, "", S::TooLarge},
                           Row{"zero", S::NotRegular, "", S::Link}, Row{"fifo", S::NotRegular, "", S::NotRegular},
                           Row{"folder", S::NotRegular, "", S::NotRegular},
                           Row{"socket", S::NotRegular, "", S::NotRegular},
                           Row{"missing", S::Missing, "", S::Missing}, Row{"dangling", S::Missing, "", S::Link}}) {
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
        const int at = platform::openDataFileAt(folder, row.name, 5, platform::LastLink::Refuse, &opened);
        EXPECT_EQ(opened, row.noLink);
        EXPECT_EQ(at >= 0, row.noLink == S::Read);
        if (at >= 0)
            ::close(at);
    }
    ::close(folder);
    ::close(sock);
    EXPECT_EQ(platform::describeDataFileStatus(S::TooLarge, 5), "is larger than 5 bytes");
    EXPECT_EQ(platform::describeDataFileStatus(S::NotRegular, 5), "is not a regular file");
    EXPECT_EQ(platform::describeDataFileStatus(S::Link, 5), "is a symbolic link");
}

// A checked data file is copied from the descriptor that was checked: what
// is put at its path afterwards (a FIFO without a writer, a huge file) is
// never opened, and the opened file growing past its bound is refused, with
// the destination left as it was.
TEST(PlatformFiles, ACopyReadsTheCheckedDescriptorAndNothingSwappedInAfterIt)
{
    enum class After { FifoAtThePath, HugeFileAtThePath, OpenedFileGrows, Nothing };
    struct Row {
        const char* name;
        After after;
        bool copied;
    };
    for (const Row& row : {Row{"a FIFO put at the path", After::FifoAtThePath, true},
                           Row{"a huge file put at the path", After::HugeFileAtThePath, true},
                           Row{"the opened file grown past its bound", After::OpenedFileGrows, false},
                           Row{"nothing changed", After::Nothing, true}}) {
        SCOPED_TRACE(row.name);
        testsupport::TempFolder dir;
        const std::string source = dir / "source";
        const std::string target = dir / "target";
        testsupport::writeBytes(source, "checked");
        testsupport::writeBytes(target, "old");
        platform::DataFileStatus status = platform::DataFileStatus::Missing;
        const int fd = platform::openDataFile(source, 1000, &status);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(status, platform::DataFileStatus::Read);
        switch (row.after) {
        case After::FifoAtThePath:
            ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
            ASSERT_EQ(::rename((dir / "fifo").c_str(), source.c_str()), 0);
            break;
        case After::HugeFileAtThePath: {
            const int huge = ::open((dir / "huge").c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(huge, 0);
            ASSERT_EQ(::ftruncate(huge, off_t{1} << 30), 0);
            ::close(huge);
            ASSERT_EQ(::rename((dir / "huge").c_str(), source.c_str()), 0);
            break;
        }
        case After::OpenedFileGrows: {
            const int grow = ::open(source.c_str(), O_WRONLY);
            ASSERT_GE(grow, 0);
            ASSERT_EQ(::ftruncate(grow, off_t{1} << 30), 0);
            ::close(grow);
            break;
        }
        case After::Nothing: break;
        }
        EXPECT_EQ(platform::copyOpenedDataFile(fd, 1000, target), row.copied);
        EXPECT_EQ(testsupport::readBytes(target), row.copied ? "checked" : "old");
        std::string read = "before";
        EXPECT_EQ(platform::readOpenedDataFile(fd, read, 1000),
                  row.copied ? platform::DataFileStatus::Read : platform::DataFileStatus::TooLarge);
        EXPECT_EQ(read, row.copied ? "checked" : "");
        ::close(fd);
    }
}

// The bound is a count of bytes up to the largest one: the largest reads a
// file whole, whether its size is announced or not (a /proc file says 0 and
// is read in growing steps), and a bound just under a file's size refuses it.
TEST(PlatformFiles, ADataFileBoundReachesTheLargestCount)
{
    testsupport::TempFolder dir;
    const std::string big(10000, 'b');
    testsupport::writeBytes(dir / "small", "12345");
    testsupport::writeBytes(dir / "big", big);

    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    using S = platform::DataFileStatus;
    struct Row {
        std::string path;
        std::size_t bound;
        S status;
        bool whole; // read to the end, else out stays empty
    };
    for (const Row& row : {Row{dir / "small", largest, S::Read, true}, Row{dir / "small", largest - 1, S::Read, true},
                           Row{dir / "small", 5, S::Read, true}, Row{dir / "small", 4, S::TooLarge, false},
                           Row{dir / "big", largest, S::Read, true}, Row{dir / "big", 9999, S::TooLarge, false},
                           Row{"/proc/self/status", largest, S::Read, true},
                           Row{"/proc/self/status", 16, S::TooLarge, false}}) {
        SCOPED_TRACE(row.path + " within " + std::to_string(row.bound));
        std::string out = "old";
        EXPECT_EQ(platform::readDataFile(row.path, out, row.bound), row.status);
        if (!row.whole) {
            EXPECT_EQ(out, "");
        } else if (row.path == dir / "big") {
            EXPECT_EQ(out, big);
        } else if (row.path == dir / "small") {
            EXPECT_EQ(out, "12345");
        } else {
            EXPECT_EQ(out.substr(0, 5), "Name:");
        }
    }
}

// A file created, emptied or appended to in a folder a user, an update or a
// mod fills is written only when it is a regular file of one name: never
// through a link (dangling or not, to a user's file or a device), never into
// a second name of a user's file (a hard link), and never waited on (a FIFO
// without a reader, a socket).
TEST(PlatformFiles, AWritableFileIsOpenedOnlyWhenRegularAndNeverThroughALink)
{
    testsupport::TempFolder dir;
    testsupport::TempFolder user;
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "precious");
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket";
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    enum class Put { Regular, Missing, UserLink, Dangling, NullLink, Fifo, Folder, Socket, HardLink };
    struct Row {
        const char* name;
        Put put;
        platform::WritableFileStatus status;
    };
    using S = platform::WritableFileStatus;
    const auto place = [&](const Row& row) {
        const std::string path = dir / row.name;
        switch (row.put) {
        case Put::Regular: testsupport::writeBytes(path, "old"); break;
        case Put::UserLink: ASSERT_EQ(::symlink(precious.c_str(), path.c_str()), 0); break;
        case Put::Dangling: ASSERT_EQ(::symlink((user / "nowhere").c_str(), path.c_str()), 0); break;
        case Put::NullLink: ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); break;
        case Put::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Put::HardLink: ASSERT_EQ(::link(precious.c_str(), path.c_str()), 0); break;
        case Put::Missing:
        case Put::Folder:
        case Put::Socket: break;
        }
    };
    const auto typeAt = [](const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    };
    for (const platform::WriteOpening how : {platform::WriteOpening::Append, platform::WriteOpening::Empty}) {
        const bool append = how == platform::WriteOpening::Append;
        for (const Row& row : {Row{"regular", Put::Regular, S::Opened}, Row{"missing", Put::Missing, S::Opened},
                               Row{"user-link", Put::UserLink, S::Link}, Row{"dangling", Put::Dangling, S::Link},
                               Row{"null-link", Put::NullLink, S::Link}, Row{"fifo", Put::Fifo, S::NotRegular},
                               Row{"folder", Put::Folder, S::NotRegular}, Row{"socket", Put::Socket, S::NotRegular},
                               Row{"hard-link", Put::HardLink, S::SecondName}}) {
            SCOPED_TRACE(std::string(row.name) + (append ? " appended to" : " emptied"));
            const std::string path = dir / row.name;
            if (row.put != Put::Folder && row.put != Put::Socket)
                ::unlink(path.c_str());
            ASSERT_NO_FATAL_FAILURE(place(row));
            const mode_t before = typeAt(path);

            platform::WritableFileStatus status = S::Failed;
            const int fd = platform::openWritableFile(path, how, 0600, &status);
            const int openErrno = errno;
            EXPECT_EQ(status, row.status);
            ASSERT_EQ(fd >= 0, row.status == S::Opened);
            if (fd >= 0) {
                const int flags = ::fcntl(fd, F_GETFL);
                EXPECT_EQ(flags & O_NONBLOCK, 0);
                EXPECT_EQ((flags & O_APPEND) != 0, append);
                EXPECT_EQ(::write(fd, "new", 3), 3);
                ::close(fd);
                const std::string expected = row.put == Put::Regular && append ? "oldnew" : "new";
                EXPECT_EQ(testsupport::readBytes(path), expected);
                EXPECT_EQ(typeAt(path), static_cast<mode_t>(S_IFREG));
            } else {
                EXPECT_EQ(typeAt(path), before);
                if (row.put == Put::HardLink) {
                    EXPECT_EQ(openErrno, EMLINK);
                }
            }
        }
    }
    // The whole-file helpers open the same way.
    for (const char* name : {"user-link", "dangling", "null-link", "fifo", "folder", "socket", "hard-link"}) {
        SCOPED_TRACE(name);
        const bool secondName = std::string(name) == "hard-link";
        EXPECT_FALSE(platform::appendToFile(dir / name, "new"));
        // Opened and closed, nothing written.
        EXPECT_EQ(platform::openForAppending(dir / name), secondName);
        if (!secondName) {
            EXPECT_FALSE(platform::createOrTruncate(dir / name));
        }
    }
    // An empty file wanted at a second name is a new file in its place; the
    // user's file keeps its bytes and its other name.
    ASSERT_EQ(::chmod((dir / "hard-link").c_str(), 0640), 0);
    EXPECT_TRUE(platform::createOrTruncate(dir / "hard-link"));
    struct stat emptied {};
    ASSERT_EQ(::lstat((dir / "hard-link").c_str(), &emptied), 0);
    EXPECT_TRUE(S_ISREG(emptied.st_mode));
    EXPECT_EQ(emptied.st_size, 0);
    EXPECT_EQ(emptied.st_nlink, 1u);
    EXPECT_EQ(emptied.st_mode & 0777, 0640u);
    // A replacement puts a new file in a link's place.
    EXPECT_TRUE(platform::replaceFile(dir / "user-link", "new"));
    EXPECT_EQ(typeAt(dir / "user-link"), static_cast<mode_t>(S_IFREG));
    EXPECT_EQ(testsupport::readBytes(dir / "user-link"), "new");
    EXPECT_FALSE(platform::touchPath(dir / "dangling"));
    // Nothing behind a link was touched or made.
    EXPECT_EQ(testsupport::readBytes(precious), "precious");
    EXPECT_EQ(typeAt(user / "nowhere"), 0u);
    EXPECT_EQ(typeAt("/dev/null"), static_cast<mode_t>(S_IFCHR));

    // A FIFO that has a reader is refused on the opened descriptor.
    const std::string fifo = dir / "read-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::WritableFileStatus status = S::Opened;
    EXPECT_EQ(platform::openWritableFile(fifo, platform::WriteOpening::Append, 0600, &status), -1);
    EXPECT_EQ(status, S::NotRegular);
    ::close(reader);

    // Names relative to an opened folder, as a log folder's files are.
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const int fd = platform::openWritableFileAt(folder, "at", platform::WriteOpening::Append, 0600, &status);
    EXPECT_EQ(status, S::Opened);
    EXPECT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(platform::openWritableFileAt(folder, "null-link", platform::WriteOpening::Append, 0600, &status), -1);
    EXPECT_EQ(status, S::Link);
    ::close(folder);
    ::close(sock);

    EXPECT_EQ(platform::describeWritableFileStatus(S::Link), "is a symbolic link");
    EXPECT_EQ(platform::describeWritableFileStatus(S::NotRegular), "is not a regular file");
    EXPECT_EQ(platform::describeWritableFileStatus(S::Failed), "cannot be opened for writing");
    EXPECT_EQ(platform::describeWritableFileStatus(S::SecondName), "has a second name (a hard link)");
}
