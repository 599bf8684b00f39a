#include "client/audio/sfex/sound_stream_mpg123.h"

#include "client/audio/sfex/mpg123_helpers.h"
#include "platform/files.h"

#include <SFML/System/Lock.hpp>

#include <cstdio>
#include <unistd.h>
#include <limits>
#include <new>

namespace sfex {

namespace {
void reportLine(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void reportStream(const char* method, const std::string& itemAndDetail)
{
    reportLine(std::string("SoundStreamMpg123::") + method + "() " + itemAndDetail);
}
} // namespace

SoundStreamMpg123::SoundStreamMpg123()
{
    const int started = mpg123_init();
    if (started != MPG123_OK) {
        reportLine(mpg123_plain_strerror(started));
        return;
    }
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (handle_ == nullptr || error != MPG123_OK) {
        reportStream("SoundStreamMpg123",
               std::string("@mpg123_new(): Unable to create mpg123 handle: ") + mpg123_plain_strerror(error));
        mpg123_delete(handle_);
        handle_ = nullptr;
        return;
    }
    mpg123_replace_reader_handle(handle_, mpg123::memoryRead, mpg123::memorySeek, mpg123::memoryCleanup);
}

SoundStreamMpg123::~SoundStreamMpg123()
{
    stop();
    buffer_.reset();
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
    if (fd_ >= 0)
        ::close(fd_);
    mpg123_exit();
}

void SoundStreamMpg123::closeInput()
{
    stop();
    buffer_.reset();
    bufferSize_ = 0;
    // Closing a memory input runs memoryCleanup on its source; a file's
    // descriptor is the stream's own to close.
    if (handle_ != nullptr)
        mpg123_close(handle_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool SoundStreamMpg123::finishOpen(const char* method, bool fromMemory, const std::string& path)
{
    const std::string what = fromMemory ? std::string("memory data stream") : "\"" + path + "\"";
    if (!outputFormat_.update(handle_)) {
        reportStream(method, std::string("@outputFormat_.update(): Failed to get ") +
                           (fromMemory ? "format information for " : "output format for ") + what);
        return false;
    }
    if (!frameInfo_.update(handle_)) {
        reportStream(method, "@frameInfo_.update(): Failed to get frame info for " + what);
        return false;
    }
    bufferSize_ = mpg123_outblock(handle_);
    if (bufferSize_ > 0)
        buffer_.reset(new (std::nothrow) unsigned char[bufferSize_]);
    if (buffer_ == nullptr) {
        bufferSize_ = 0;
        reportStream(method, "@buffer_: Failed to reserve memory for decoding one frame for " + what);
        return false;
    }
    initialize(static_cast<unsigned>(outputFormat_.channels()), static_cast<unsigned>(outputFormat_.rate()));
    return true;
}

bool SoundStreamMpg123::openFromFile(const std::string& path)
{
    closeInput();
    if (handle_ == nullptr) {
        reportStream("openFromFile", std::string("@mpg123_open(): ") + mpg123_plain_strerror(MPG123_BAD_HANDLE));
        return false;
    }
    // Through the one reader, and the decoder reads that descriptor: its own
    // open of the path waited for ever on a FIFO put there, and decoded a
    // link to an endless device without end. A file that is not there or
    // cannot be opened is said as the decoder says it.
    platform::DataFileStatus status = platform::DataFileStatus::Read;
    const int fd = platform::openDataFile(path, mpg123::maxFileBytes, &status);
    if (fd < 0) {
        const bool refused =
            status == platform::DataFileStatus::NotRegular || status == platform::DataFileStatus::TooLarge;
        reportStream("openFromFile", std::string("@mpg123_open(): ") +
                                         (refused ? "\"" + path + "\" " +
                                                        platform::describeDataFileStatus(status, mpg123::maxFileBytes)
                                                  : std::string(mpg123_plain_strerror(MPG123_BAD_FILE))));
        return false;
    }
    if (mpg123_open_fd(handle_, fd) != MPG123_OK) {
        reportStream("openFromFile", std::string("@mpg123_open(): ") + mpg123_strerror(handle_));
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return finishOpen("openFromFile", false, path);
}

bool SoundStreamMpg123::openFromMemory(const void* data, std::size_t size)
{
    closeInput();
    if (handle_ == nullptr) {
        reportStream("openFromMemory", std::string("@mpg123_open_handle(): ") + mpg123_plain_strerror(MPG123_BAD_HANDLE));
        return false;
    }
    // MemorySource counts in signed 32 bits: a larger image would wrap to a
    // wrong or negative size and play a part of itself or nothing, and null
    // data with a size would be read from address 0.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) || (data == nullptr && size > 0)) {
        reportStream("openFromMemory", "@mpg123_open_handle(): Memory data of " + std::to_string(size) +
                                     " Bytes at " + (data == nullptr ? "null" : "a valid address") + " refused");
        return false;
    }
    auto* source = new mpg123::MemorySource(static_cast<const unsigned char*>(data), static_cast<std::int32_t>(size));
    if (mpg123_open_handle(handle_, source) != MPG123_OK) {
        reportStream("openFromMemory", std::string("@mpg123_open_handle(): ") + mpg123_strerror(handle_));
        // libmpg123 1.31 keeps the source from the start of mpg123_open_handle
        // even when the open fails, and frees it through memoryCleanup when
        // the handle is closed: closing here frees it exactly once, and
        // deleting it as well would free it twice.
        mpg123_close(handle_);
        return false;
    }
    return finishOpen("openFromMemory", true, std::string());
}

bool SoundStreamMpg123::onGetData(Chunk& data)
{
    sf::Lock lock(mutex_);
    // A stream whose opening failed after an earlier one keeps its channels,
    // so SFML may still play it: it has no buffer and a closed decoder, and
    // a read would ask that decoder for a block into no memory.
    if (handle_ == nullptr || buffer_ == nullptr)
        return false;
    std::size_t done = 0;
    const int result = mpg123_read(handle_, buffer_.get(), bufferSize_, &done);
    if (result != MPG123_OK && result != MPG123_DONE)
        reportStream("onGetData", std::string("@mpg123_read(): ") + mpg123_plain_strerror(result));
    data.samples = reinterpret_cast<const sf::Int16*>(buffer_.get());
    data.sampleCount = done / 2;
    return data.sampleCount != 0;
}

void SoundStreamMpg123::onSeek(sf::Time timeOffset)
{
    if (handle_ == nullptr)
        return;
    const auto sample = static_cast<off_t>(timeOffset.asSeconds() * static_cast<float>(outputFormat_.rate()));
    mpg123_seek(handle_, sample, SEEK_SET);
}

} // namespace sfex
