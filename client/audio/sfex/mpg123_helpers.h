#pragma once
// Free helpers around libmpg123 that hold no decoder of their own: starting
// the library, recognising MP3 data by its first twelve bytes, running an
// action on a decoder opened for a file (lengths, tags), and the reader
// callbacks through which libmpg123 reads MP3 data from memory. Failures
// show only in the results.

#include "client/audio/sfex/id3_tags.h"

#include <mpg123.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sf {
class InputStream;
}

namespace sfex::mpg123 {

// Quiet, gapless, plain ID3 texts, automatic resampling and pictures: the
// decoder flags of the file actions.
constexpr long fileFlags = 0x18860;

// Starts libmpg123 once; false when mpg123_init fails.
bool initLibrary();
// mpg123_exit when this module started the library.
void exitLibrary();

// The largest file the helpers and the stream open, as large as the
// client's music: a file is opened through the one reader, without waiting
// and only as a regular file within this bound, and the decoder reads the
// descriptor that was checked.
constexpr std::size_t maxFileBytes = std::size_t{256} << 20;

// Whether the first twelve bytes are MP3 data: an ID3v2 tag, or an MPEG-1
// Layer III frame header without CRC (FF FB, FD, FE, FF). WAVE, Ogg and
// FLAC data and anything shorter than 12 bytes are not.
bool isMp3Header(const std::string& bytes);
// The file's first twelve bytes (zeros where it is shorter); false when it
// cannot be opened or is no regular file within maxFileBytes.
bool isMp3File(const std::string& path);
// The stream's first twelve bytes; the stream is rewound to 0 in any case.
bool isMp3Stream(sf::InputStream& stream);

// Opens a decoder for the file (no resync limit, the given flags), scans it
// and runs the action; closes and deletes it on every path. A file that is no
// regular file within maxFileBytes runs nothing.
void withFileHandle(const std::string& path, const std::function<void(mpg123_handle*)>& action, long flags);

// Total length in samples per channel; -1 when unknown (or above 32 bits).
std::int32_t lengthInSamples(mpg123_handle* handle);
std::int32_t lengthInSamples(const std::string& path);
// Seconds at the rate (the decoder's own for 0 or less); -1.0 when unknown,
// 0.0 for a file that cannot be processed.
float lengthInSeconds(mpg123_handle* handle, std::int32_t rate);
float lengthInSeconds(const std::string& path, std::int32_t rate);
// Seconds x 1000, truncated.
std::int32_t lengthInMilliseconds(mpg123_handle* handle);
std::int32_t lengthInMilliseconds(const std::string& path, std::int32_t rate);

// The ID3 records of a file; owns them (v1 is deleted before v2).
struct Tags {
    Tags() = default;
    Tags(Tags&&) = default;
    Tags& operator=(Tags&&) = default;
    ~Tags();

    std::unique_ptr<ID3v1> id3v1;
    std::unique_ptr<ID3v2> id3v2;
};
// The decoder would hold a whole ID3v2 tag in memory, up to 256 MiB: a file
// whose tag header declares more than this gives empty tags.
constexpr std::size_t maxDeclaredTagBytes = 16u * 1024u * 1024u;
constexpr std::size_t id3v2HeaderSize = 10;
// The size an ID3v2 header at the start of the bytes declares; 0 without
// one, or when a size byte is not syncsafe.
std::uint32_t declaredId3v2Size(const unsigned char* bytes, std::size_t size);

Tags readTags(mpg123_handle* handle);
// The tags of the file, read as withFileHandle reads it (the file opened
// once); empty for an oversized tag (see above).
Tags readTags(const std::string& path);

// The reader state of MP3 data in memory (not owned).
struct MemorySource {
    MemorySource(const unsigned char* data, std::int32_t size) : data(data), size(size) {}

    const unsigned char* data;
    std::int32_t position = 0;
    std::int32_t size;
};
// The callbacks for mpg123_replace_reader_handle, with a MemorySource as the
// handle. A read outside the data delivers 0 bytes; the rest of the buffer is
// zeroed. A seek to a position below 0 or above 2147483647 gives -1 and
// keeps the position; an unknown origin goes to 0.
mpg123_ssize_t memoryRead(void* source, void* buffer, std::size_t count);
off_t memorySeek(void* source, off_t offset, int origin);
void memoryCleanup(void* source);

} // namespace sfex::mpg123
