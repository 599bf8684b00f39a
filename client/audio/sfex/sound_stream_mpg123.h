#pragma once
// An sf::SoundStream that plays an MP3 file, or an MP3 image in memory,
// decoding it with libmpg123 in handle mode: the decoder reads the data
// itself (a path through its own file reading, memory through the reader
// callbacks of mpg123_helpers.h), and onGetData hands SFML one decoded block
// per call. The output stays the decoder's default signed 16 bits. The
// client's test player uses it; the game's music goes through sf::Music and
// SoundFileReaderMpg123.
//
// Diagnostics are one line each on standard error ("SoundStreamMpg123::
// <method>() @<item><detail>"); no exception leaves the stream.

#include "client/audio/sfex/mpg123_format.h"

#include <SFML/Audio/SoundStream.hpp>
#include <SFML/System/Mutex.hpp>

#include <mpg123.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace sfex {

class SoundStreamMpg123 : public sf::SoundStream {
public:
    SoundStreamMpg123();
    // Stops first, so SFML's streaming thread is gone before the decoder.
    ~SoundStreamMpg123() override;
    SoundStreamMpg123(const SoundStreamMpg123&) = delete;
    SoundStreamMpg123& operator=(const SoundStreamMpg123&) = delete;

    // Stops and replaces what was open. False with one line when a step fails.
    // The file is opened through the one reader (a regular file within
    // mpg123::maxFileBytes, never waited on) and decoded from that descriptor.
    bool openFromFile(const std::string& path);
    // The data must stay valid while the stream plays; the decoder owns the
    // reader state from here on and frees it when it closes. A size above
    // 2147483647, or null data with a size, is refused.
    bool openFromMemory(const void* data, std::size_t size);

    const mpg123::FrameInfo& getFrameInfo() const { return frameInfo_; }
    const mpg123::OutputFormat& getOutputFormat() const { return outputFormat_; }

protected:
    // On SFML's streaming thread, under mutex_: one decoded block; false once
    // a read yields no samples.
    bool onGetData(Chunk& data) override;
    // Called with the stream stopped: to the sample offset x rate.
    void onSeek(sf::Time timeOffset) override;

private:
    // Stops, frees the buffer and closes the decoder's input.
    void closeInput();
    // Format, frame info, buffer and initialize after an open; `what` names
    // the input in the lines of `method`.
    bool finishOpen(const char* method, bool fromMemory, const std::string& path);

    mpg123_handle* handle_ = nullptr;
    // The file the decoder reads, opened by openFromFile; -1 for none.
    int fd_ = -1;
    std::size_t bufferSize_ = 0;
    std::unique_ptr<unsigned char[]> buffer_;
    mpg123::FrameInfo frameInfo_;
    // Held by onGetData for a whole block, so the decoder and buffer_ are
    // never used by two threads at once.
    sf::Mutex mutex_;
    mpg123::OutputFormat outputFormat_;
};

} // namespace sfex
