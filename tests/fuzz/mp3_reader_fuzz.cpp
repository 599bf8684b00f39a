// MP3 data from the "Music" and "Mods" folders, as a user or an update may
// leave it: the MP3 sound file reader's check, open, chunked reads and a
// seek, the signature test and the memory reader callbacks. Every path ends
// in false, a short read or silence, never past the destination.

#include "client/audio/sfex/mpg123_helpers.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "fuzz/fuzz_support.h"

#include <SFML/System/MemoryInputStream.hpp>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

namespace {
// The reader's diagnostics would drown the fuzzer's output.
struct QuietErrors {
    QuietErrors() { std::cerr.rdbuf(sink.rdbuf()); }
    std::ostringstream sink;
};

constexpr std::size_t chunk = 4096;
constexpr int mostChunks = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QuietErrors quiet;
    quiet.sink.str({});
    namespace mpg123 = sfex::mpg123;

    (void)mpg123::isMp3Header(fuzzsupport::text(data, size < 12 ? size : 12));

    // The memory callbacks, driven by the first bytes.
    if (size >= 4) {
        auto* source = new mpg123::MemorySource(data, static_cast<std::int32_t>(size));
        std::vector<unsigned char> buffer(64);
        const auto offset = static_cast<off_t>(static_cast<std::int8_t>(data[0])) * 7;
        mpg123::memorySeek(source, offset, data[1] % 4);
        const std::size_t count = data[2] % buffer.size();
        const auto got = mpg123::memoryRead(source, buffer.data(), count);
        if (got < 0 || static_cast<std::size_t>(got) > count)
            std::abort();
        mpg123::memoryCleanup(source);
    }

    sf::MemoryInputStream stream;
    stream.open(data, size);
    if (!sfex::SoundFileReaderMpg123::check(stream))
        return 0;
    sfex::SoundFileReaderMpg123 reader;
    sf::SoundFileReader::Info info;
    if (!reader.open(stream, info))
        return 0;
    // One sample past the request is watched: it must stay untouched.
    std::vector<sf::Int16> samples(chunk + 1, 0x5A5A);
    for (int i = 0; i < mostChunks; ++i) {
        const sf::Uint64 got = reader.read(samples.data(), chunk);
        if (got > chunk || samples[chunk] != 0x5A5A)
            std::abort();
        if (got < chunk)
            break;
    }
    const sf::Uint64 target = size >= 8 ? (static_cast<sf::Uint64>(data[size - 1]) << 8 | data[size - 2]) * 4 : 0;
    reader.seek(target);
    if (reader.read(samples.data(), chunk) > chunk || samples[chunk] != 0x5A5A)
        std::abort();
    return 0;
}
