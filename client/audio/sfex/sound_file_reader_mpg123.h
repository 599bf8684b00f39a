#pragma once
// SFML's sound file reader for MP3 data, over libmpg123 in feed mode: the
// reader pulls bytes from SFML's input stream and pushes them into the
// decoder. Registered with sf::SoundFileFactory while the audio manager
// lives, it lets every sf::Music and sf::SoundBuffer of the client open MP3
// files.
//
// A reader serves one thread at a time: the one that loads a sound buffer, or
// the streaming thread of the music that owns it. Samples are the decoder's
// default signed 16 bits. Diagnostics are one line each on standard error
// ("SoundFileReaderMpg123::<method>() @<item><detail>"); no exception leaves
// the reader.

#include "client/audio/sfex/mpg123_format.h"

#include <SFML/Audio/SoundFileReader.hpp>

#include <mpg123.h>

#include <memory>

namespace sfex {

class SoundFileReaderMpg123 : public sf::SoundFileReader {
public:
    static constexpr std::size_t feedBufferSize = 16384;

    SoundFileReaderMpg123();
    ~SoundFileReaderMpg123() override;
    SoundFileReaderMpg123(const SoundFileReaderMpg123&) = delete;
    SoundFileReaderMpg123& operator=(const SoundFileReaderMpg123&) = delete;

    // The factory's check: the MP3 signature, then a temporary decoder that
    // must find a frame and its format. The stream is rewound.
    static bool check(sf::InputStream& stream);

    // Sets up the decoder in feed mode; false (with a line) when a handle
    // exists already or a step fails.
    bool libraryCreate();
    // Feeds the start of the stream until the decoder has seen its first
    // frame, then rewinds the stream; whether any byte was fed.
    bool probeFirstFrame(sf::InputStream& stream);

    // Channels, rate and the total sample count (a scan of the stream). The
    // decoder then starts again from the stream's start.
    bool open(sf::InputStream& stream, Info& info) override;
    void seek(sf::Uint64 sampleOffset) override;
    sf::Uint64 read(sf::Int16* samples, sf::Uint64 maxCount) override;

private:
    bool openUnguarded(sf::InputStream& stream, Info& info);
    void seekUnguarded(sf::Uint64 sampleOffset);
    sf::Uint64 readUnguarded(sf::Int16* samples, sf::Uint64 maxCount);

    std::unique_ptr<unsigned char[]> feedBuffer_;
    mpg123::FrameInfo frameInfo_;
    mpg123_handle* handle_ = nullptr;
    mpg123::OutputFormat outputFormat_;
    sf::InputStream* stream_ = nullptr;
};

} // namespace sfex
