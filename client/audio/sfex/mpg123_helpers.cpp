#include "client/audio/sfex/mpg123_helpers.h"

#include "platform/files.h"

#include <SFML/System/InputStream.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace sfex::mpg123 {

namespace {
// Set once this module has started the library; never cleared.
bool libraryStarted = false;

constexpr std::size_t signatureSize = 12;

bool at(const std::string& bytes, std::size_t offset, const char* text)
{
    return bytes.compare(offset, std::strlen(text), text) == 0;
}

// The file opened through the one reader; -1 when it is missing, no regular
// file or larger than the bound. The C library's and the decoder's own opens
// of the path waited for ever on a FIFO put there, and read a link to an
// endless device without end.
int openMp3File(const std::string& path)
{
    return platform::openDataFile(path, maxFileBytes);
}
} // namespace

bool initLibrary()
{
    if (libraryStarted)
        return true;
    if (mpg123_init() != MPG123_OK)
        return false;
    libraryStarted = true;
    return true;
}

void exitLibrary()
{
    if (libraryStarted)
        mpg123_exit();
}

bool isMp3Header(const std::string& bytes)
{
    if (bytes.size() < signatureSize)
        return false;
    if (at(bytes, 0, "RIFF") && at(bytes, 8, "WAVE"))
        return false;
    if (at(bytes, 0, "OggS") || at(bytes, 0, "fLaC"))
        return false;
    if (at(bytes, 0, "ID3"))
        return true;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    return first == 0xFF && (second == 0xFB || second == 0xFD || second == 0xFE || second == 0xFF);
}

bool isMp3File(const std::string& path)
{
    const int fd = openMp3File(path);
    if (fd < 0)
        return false;
    std::string bytes(signatureSize, '\0');
    ssize_t got = 0;
    do
        got = ::pread(fd, bytes.data(), signatureSize, 0);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    return isMp3Header(bytes);
}

bool isMp3Stream(sf::InputStream& stream)
{
    std::string bytes(signatureSize, '\0');
    const sf::Int64 got = stream.read(bytes.data(), signatureSize);
    (void)got;
    stream.seek(0);
    return isMp3Header(bytes);
}

namespace {

// Whether the ID3v2 tag that the file's first bytes declare stays within
// maxDeclaredTagBytes. Read from the descriptor the decoder is handed, at
// offset 0 without moving it, so that what was checked is what is decoded.
bool tagWithinBound(int fd)
{
    unsigned char header[id3v2HeaderSize] = {};
    ssize_t got = 0;
    do
        got = ::pread(fd, header, sizeof header, 0);
    while (got < 0 && errno == EINTR);
    return declaredId3v2Size(header, got > 0 ? static_cast<std::size_t>(got) : 0) <= maxDeclaredTagBytes;
}

// withFileHandle over one open of the file: accept, when given, sees the
// descriptor before the decoder reads it, and a refusal stops as a failed
// open does.
void runOnFile(const std::string& path, const std::function<void(mpg123_handle*)>& action, long flags,
               bool (*accept)(int fd))
{
    if (!action)
        return;
    if (!libraryStarted) {
        if (mpg123_init() != MPG123_OK)
            return;
        libraryStarted = true;
    }
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr || error != MPG123_OK) {
        mpg123_delete(handle);
        return;
    }
    if (mpg123_param(handle, MPG123_RESYNC_LIMIT, -1, 0.0) != MPG123_OK ||
        mpg123_param(handle, MPG123_FLAGS, flags, 0.0) != MPG123_OK) {
        mpg123_delete(handle);
        return;
    }
    // The decoder reads the descriptor opened here through the one reader
    // (it leaves closing it to its owner).
    const int fd = openMp3File(path);
    if (fd < 0) {
        mpg123_delete(handle);
        return;
    }
    if ((accept != nullptr && !accept(fd)) || mpg123_open_fd(handle, fd) != MPG123_OK) {
        mpg123_delete(handle);
        ::close(fd);
        return;
    }
    if (mpg123_scan(handle) == MPG123_OK)
        action(handle);
    mpg123_close(handle);
    mpg123_delete(handle);
    ::close(fd);
}

} // namespace

void withFileHandle(const std::string& path, const std::function<void(mpg123_handle*)>& action, long flags)
{
    runOnFile(path, action, flags, nullptr);
}

std::int32_t lengthInSamples(mpg123_handle* handle)
{
    if (handle == nullptr)
        return -1;
    // A length beyond 32 bits would wrap to a wrong, perhaps negative count.
    const off_t length = mpg123_length(handle);
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(length);
}

std::int32_t lengthInSamples(const std::string& path)
{
    std::int32_t samples = -1;
    withFileHandle(path, [&samples](mpg123_handle* handle) { samples = lengthInSamples(handle); }, fileFlags);
    return samples;
}

float lengthInSeconds(mpg123_handle* handle, std::int32_t rate)
{
    if (handle == nullptr)
        return -1.0f;
    const off_t length = mpg123_length(handle);
    if (length < 0)
        return -1.0f;
    long outputRate = rate;
    if (rate <= 0) {
        int channels = 0;
        int encoding = 0;
        // An output rate of 0 would give an infinite length.
        if (mpg123_getformat(handle, &outputRate, &channels, &encoding) != MPG123_OK || outputRate <= 0)
            return -1.0f;
    }
    return static_cast<float>(length) / static_cast<float>(outputRate);
}

float lengthInSeconds(const std::string& path, std::int32_t rate)
{
    float seconds = 0.0f;
    withFileHandle(
        path, [&seconds, rate](mpg123_handle* handle) { seconds = lengthInSeconds(handle, rate); }, fileFlags);
    return seconds;
}

std::int32_t lengthInMilliseconds(mpg123_handle* handle)
{
    return static_cast<std::int32_t>(lengthInSeconds(handle, 0) * 1000.0f);
}

std::int32_t lengthInMilliseconds(const std::string& path, std::int32_t rate)
{
    return static_cast<std::int32_t>(lengthInSeconds(path, rate) * 1000.0f);
}

Tags::~Tags()
{
    id3v1.reset();
    id3v2.reset();
}

Tags readTags(mpg123_handle* handle)
{
    Tags tags;
    if (handle == nullptr || (mpg123_meta_check(handle) & MPG123_ID3) == 0)
        return tags;
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (mpg123_id3(handle, &v1, &v2) != MPG123_OK) {
        mpg123_meta_free(handle);
        return tags;
    }
    tags.id3v2 = std::make_unique<ID3v2>(v2);
    tags.id3v1 = std::make_unique<ID3v1>(v1);
    mpg123_meta_free(handle);
    return tags;
}

std::uint32_t declaredId3v2Size(const unsigned char* bytes, std::size_t size)
{
    if (bytes == nullptr || size < id3v2HeaderSize || std::memcmp(bytes, "ID3", 3) != 0)
        return 0;
    std::uint32_t declared = 0;
    for (std::size_t i = 6; i < id3v2HeaderSize; ++i) {
        // Not a syncsafe size: the decoder does not take it as a tag either.
        if (bytes[i] >= 0x80)
            return 0;
        declared = (declared << 7) | bytes[i];
    }
    return declared;
}

Tags readTags(const std::string& path)
{
    Tags tags;
    runOnFile(path, [&tags](mpg123_handle* handle) { tags = readTags(handle); }, fileFlags, tagWithinBound);
    return tags;
}

mpg123_ssize_t memoryRead(void* handle, void* buffer, std::size_t count)
{
    auto* source = static_cast<MemorySource*>(handle);
    auto* out = static_cast<unsigned char*>(buffer);
    const std::int64_t position = source->position;
    const std::int64_t size = source->size;
    // A negative position would copy from before the data.
    if (position < 0 || position >= size) {
        std::memset(out, 0, count);
        return 0;
    }
    const auto available = static_cast<std::size_t>(size - position);
    const std::size_t copied = count < available ? count : available;
    std::memcpy(out, source->data + position, copied);
    std::memset(out + copied, 0, count - copied);
    source->position = static_cast<std::int32_t>(position + static_cast<std::int64_t>(copied));
    return static_cast<mpg123_ssize_t>(copied);
}

off_t memorySeek(void* handle, off_t offset, int origin)
{
    auto* source = static_cast<MemorySource*>(handle);
    // Computed wide; beyond a 32-bit position it cannot go. A position before
    // the data or past 32 bits is refused with the decoder's error answer and
    // the position kept: taken, it would wrap or point the next read before
    // the data.
    const auto wide = static_cast<long double>(offset);
    long double target = 0;
    switch (origin) {
    case SEEK_SET: target = wide; break;
    case SEEK_CUR: target = static_cast<long double>(source->position) + wide; break;
    case SEEK_END: target = static_cast<long double>(source->size) + wide; break;
    default: target = 0; break;
    }
    if (target < 0 || target > std::numeric_limits<std::int32_t>::max())
        return -1;
    source->position = static_cast<std::int32_t>(target);
    return static_cast<off_t>(source->position);
}

void memoryCleanup(void* source) { delete static_cast<MemorySource*>(source); }

} // namespace sfex::mpg123
