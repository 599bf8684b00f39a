/*
 * Streams a file to SFML through one descriptor with a position of its own; pread leaves the
 * descriptor's offset alone, so seek() only sets a number.
 */
#include "client/asset/data_file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sys/stat.h>
#include <unistd.h>

namespace CVAClient {

DataFileStream::DataFileStream(int fd) : fd_(fd)
{
    struct stat st {};
    // If fstat fails the size stays 0 and reads return 0 bytes.
    if (::fstat(fd_, &st) == 0)
        size_ = std::max<sf::Int64>(static_cast<sf::Int64>(st.st_size), 0);
}

DataFileStream::~DataFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

sf::Int64 DataFileStream::read(void* data, sf::Int64 size)
{
    // With size 100 and position 90, a request for 50 is cut to 10.
    const sf::Int64 wanted = std::min(std::max<sf::Int64>(size, 0), size_ - position_);
    sf::Int64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd_, static_cast<char*>(data) + got, static_cast<std::size_t>(wanted - got),
                                  static_cast<off_t>(position_ + got));
        if (n < 0 && errno == EINTR)
            continue;
        // An error or an early end returns the bytes read so far.
        if (n <= 0)
            break;
        got += n;
    }
    position_ += got;
    return got;
}

sf::Int64 DataFileStream::seek(sf::Int64 position)
{
    if (position < 0 || position > size_)
        return -1;
    position_ = position;
    return position_;
}

} // namespace CVAClient
