#pragma once
// Things that are not a readable regular file put where the client looks for
// one: a FIFO without a writer, links to endless devices, a sparse file, a
// socket, a folder.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

enum class Stand { Fifo, ZeroLink, RandomLink, Sparse, Socket, Folder };

// Puts a thing of that kind at the path, in place of any file there (a
// sparse file of sparseBytes). Use under ASSERT_NO_FATAL_FAILURE.
inline void putInPlace(const std::string& path, Stand stand, off_t sparseBytes = off_t{1} << 30)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    switch (stand) {
    case Stand::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno); break;
    case Stand::ZeroLink: ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0) << std::strerror(errno); break;
    case Stand::RandomLink: ASSERT_EQ(::symlink("/dev/urandom", path.c_str()), 0) << std::strerror(errno); break;
    case Stand::Sparse: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_EQ(::ftruncate(fd, sparseBytes), 0);
        ::close(fd);
        break;
    }
    case Stand::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
        ::close(fd); // the socket's name stays in the folder
        break;
    }
    case Stand::Folder: ASSERT_TRUE(std::filesystem::create_directory(path)); break;
    }
}

} // namespace testsupport
