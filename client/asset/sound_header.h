#pragma once
// The number of samples a sound or music file declares in its header, read
// before anything is decoded. SFML's sound buffer makes room for every
// declared sample before it reads one: a 108-byte WAV declaring a 4 GB data
// chunk would cost gigabytes, and a WAV whose data comes before its format
// makes the decoder divide by zero.
//
// The format is the one the decoders take the bytes for, whatever the file's
// name, tried in the decoders' order: FLAC (its signature, after any ID3v2
// tags), Ogg Vorbis (an Ogg stream beginning in the first 64 KB), WAV (RIFF
// and WAVE), MP3 (as the client's MP3 reader recognises it: an ID3v2 tag or
// an MPEG audio frame header at the start).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace CVAClient::SoundHeader {

enum class Format { Wav, Ogg, Flac, Mp3 };

struct Declared {
    Format format = Format::Wav;
    // The samples (all channels together) the decoder will make room for:
    // WAV and FLAC as their headers state it, Ogg the most the granule
    // positions of its pages allow, MP3 the larger of the frame count its
    // Xing or VBRI header states and: for a sound, the frames counted one by
    // one as the reader's scan walks them, from the first header and from
    // where the decoder starts, each at the most samples and channels of
    // any frame met (up to just past the sound limit); for a track, the
    // count its size gives at the first frame's size (a free-format frame's
    // size found as the decoder finds it, at the next header).
    std::uint64_t samples = 0;
    // The most samples the file's bytes can hold in that format.
    std::uint64_t holdable = 0;
    // A WAV whose data chunk comes before any format chunk, which the
    // decoder divides by a sample size of 0.
    bool dataBeforeFormat = false;
    // Ogg bytes holding page after page inside one another, far more than
    // any stream has, whose count is not worked out.
    bool tangled = false;
};

// The samples a sound decoded whole may declare: 32 MB decoded, more than
// three minutes of mono at 44.1 kHz, where the game's sounds last seconds.
constexpr std::uint64_t maxSoundSamples = std::uint64_t{1} << 24;

// The largest sound file read: an uncompressed WAV holding the sound limit's
// samples in 16 bits fits twice over.
constexpr std::size_t maxSoundFileBytes = std::size_t{64} << 20;
// The largest music file streamed: an hour of MP3 at 320 kbit/s takes 144
// MB, of Ogg Vorbis less; a longer file is not a track of the game.
constexpr std::size_t maxMusicFileBytes = std::size_t{256} << 20;

// Random access to the bytes of a file or of a buffer.
class Bytes {
public:
    virtual ~Bytes() = default;
    virtual std::uint64_t size() const = 0;
    // Copies up to count bytes at offset into out; the number copied (fewer
    // at the end).
    virtual std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const = 0;
};

// What the bytes declare; no value when no decoder takes them for one of the
// formats above (the decoder then decides as before). Bytes that may be read
// as more than one format (a decoder whose check takes them may fail to open
// them, and the next one reads them) give the worst of those declarations.
// whole: the bytes are to be decoded whole (a sound). A streamed track
// (whole false) is read for its headers alone: its Ogg pages are not
// walked, since only all of them give its length, which streaming never
// makes room for.
std::optional<Declared> read(const Bytes& bytes, bool whole = true);

// Why a file with this header is not handed to the decoder, as the end of a
// sentence naming the file ("declares 2147483640 samples, more than its 108
// bytes can hold"); empty when it may be. whole: the file is decoded whole
// into memory (a sound) and is held to maxSoundSamples as well; music is
// streamed. fileSize: the file's size in bytes, for the text.
std::string refusal(const Declared& declared, std::uint64_t fileSize, bool whole);

// The file's header read and judged: empty when the file may be decoded, or
// is missing or cannot be opened (the decoder then says so). A file that is
// not a regular file, or is larger than its kind's bound (maxSoundFileBytes
// for a sound, maxMusicFileBytes for music), is refused unread.
std::string refusalOfFile(const std::string& path, bool whole);

// The same for a file's bytes already read whole within its kind's bound.
std::string refusalOfBytes(const std::string& bytes, bool whole);

// The same for a music file, judged once while the client runs: a track is
// opened again and again, and its file is read only at its first open (and
// again when its size or time changed since). first, when given, says
// whether this is the first time the file is refused, so that its warning
// is said once.
std::string refusalOfMusic(const std::string& path, bool* first = nullptr);

// The same for a music file the caller opened with platform::openDataFile
// (within maxMusicFileBytes) and goes on to stream from: its header is read
// through that descriptor, and its verdict kept against the descriptor's
// size and time.
std::string refusalOfOpenedMusic(const std::string& path, int fd, bool* first = nullptr);

// Keeps the music file, as it is now, refused for the reason (the end of a
// sentence naming it, "cannot be opened"): a file the decoder failed to
// open is not opened again until it changes. Whether it was not refused
// before, so that its warning is said once.
bool refuseMusic(const std::string& path, const std::string& why);

// Whether the music file was refused at an open before (and has not changed
// since): a random pick passes over it.
bool isRefusedMusic(const std::string& path);

} // namespace CVAClient::SoundHeader
