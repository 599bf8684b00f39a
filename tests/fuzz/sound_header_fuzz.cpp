// Sound and music files from the "Sound", "Music" and "Mods" folders, read
// for the samples their headers declare before anything is decoded (WAV,
// FLAC, Ogg Vorbis, MP3): any bytes give a declaration or none, never a
// crash or an overrun, the same for the same bytes. Where SFML's decoders
// (with the client's MP3 reader after them, as the client registers it) open
// the bytes as WAV, FLAC or Ogg Vorbis, the header check knew them, and
// declared at least the samples the decoder would make room for.

#include "client/asset/sound_header.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "platform/library_errors.h"
#include "support/audio/sound_bytes.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/Audio/SoundFileReader.hpp>
#include <SFML/System/MemoryInputStream.hpp>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

namespace {
// The decoders' diagnostics would drown the fuzzer's output: the error
// stream's owner sends SFML's to the sink, and the MP3 reader's own lines
// (on standard error) go there too.
struct Quiet {
    Quiet()
    {
        platform::LibraryErrors::setDestination(sink.rdbuf());
        oldCerr = std::cerr.rdbuf(sink.rdbuf());
        sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    }
    ~Quiet()
    {
        platform::LibraryErrors::setDestination(nullptr);
        std::cerr.rdbuf(oldCerr);
    }
    std::ostringstream sink;
    std::streambuf* oldCerr = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Quiet quiet;
    quiet.sink.str({});
    using namespace CVAClient::SoundHeader;
    const auto first = testsupport::soundbytes::declaredBy(data, size);
    const auto second = testsupport::soundbytes::declaredBy(data, size);
    if (first.has_value() != second.has_value())
        std::abort();
    if (first && (first->samples != second->samples || first->holdable != second->holdable ||
                  first->dataBeforeFormat != second->dataBeforeFormat || first->tangled != second->tangled || first->format != second->format))
        std::abort();
    (void)refusal(first.value_or(Declared{}), size, true);
    // A streamed track is read for its headers alone.
    const auto music = testsupport::soundbytes::declaredBy(data, size, false);
    (void)refusal(music.value_or(Declared{}), size, false);
    // The decoder divides by zero on a WAV whose samples come first: never
    // hand it one.
    if (first && (first->dataBeforeFormat || first->tangled))
        return 0;
    sf::InputSoundFile decoder;
    if (!decoder.openFromMemory(data, size) || decoder.getSampleCount() == 0)
        return 0;
    sf::MemoryInputStream stream;
    stream.open(data, size);
    const std::unique_ptr<sf::SoundFileReader> reader(sf::SoundFileFactory::createReaderFromStream(stream));
    if (dynamic_cast<sfex::SoundFileReaderMpg123*>(reader.get()) != nullptr)
        return 0; // the MP3 reader counts the frames it finds
    if (!first || first->samples < decoder.getSampleCount())
        std::abort();
    return 0;
}
