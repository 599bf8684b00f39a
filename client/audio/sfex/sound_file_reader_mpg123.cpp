#include "client/audio/sfex/sound_file_reader_mpg123.h"

#include "client/audio/sfex/mpg123_helpers.h"

#include <SFML/System/InputStream.hpp>

#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

namespace sfex {

namespace {

// MPG123_QUIET, MPG123_GAPLESS and MPG123_AUTO_RESAMPLE.
constexpr long feedFlags = 0x8060;
// Decoder answers in a row that produce nothing before a drain gives up: a
// decoder that kept answering without output or a need for input would hold
// the music's streaming thread in the drain for ever.
constexpr int idleDrainLimit = 8;

void reportReader(const char* method, const std::string& itemAndDetail)
{
    std::cerr << "SoundFileReaderMpg123::" << method << "() " << itemAndDetail << std::endl;
}

// libmpg123's reader callbacks over an SFML input stream.
mpg123_ssize_t streamRead(void* handle, void* buffer, std::size_t count)
{
    const sf::Int64 got = static_cast<sf::InputStream*>(handle)->read(buffer, static_cast<sf::Int64>(count));
    return got < 0 ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t streamSeek(void* handle, off_t offset, int origin)
{
    auto* stream = static_cast<sf::InputStream*>(handle);
    sf::Int64 base = 0;
    if (origin == SEEK_CUR)
        base = stream->tell();
    else if (origin == SEEK_END)
        base = stream->getSize();
    else if (origin != SEEK_SET)
        return -1;
    if (base < 0 || (offset > 0 && base > std::numeric_limits<sf::Int64>::max() - offset))
        return -1;
    const sf::Int64 target = base + offset;
    if (target < 0)
        return -1;
    const sf::Int64 reached = stream->seek(target);
    return reached < 0 ? -1 : static_cast<off_t>(reached);
}

// The decoder's total length in samples per channel, from a scan of the
// whole stream on a second decoder; -1 (with the reason) when unknown. The
// stream is rewound.
off_t scanLength(sf::InputStream& stream, std::string& reason)
{
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    off_t length = -1;
    if (handle == nullptr) {
        reason = mpg123_plain_strerror(error);
    } else if (mpg123_param(handle, MPG123_FLAGS, feedFlags, 0.0) != MPG123_OK ||
               mpg123_replace_reader_handle(handle, streamRead, streamSeek, nullptr) != MPG123_OK ||
               mpg123_open_handle(handle, &stream) != MPG123_OK || mpg123_scan(handle) != MPG123_OK) {
        reason = mpg123_strerror(handle);
    } else {
        length = mpg123_length(handle);
        if (length < 0)
            reason = mpg123_strerror(handle);
    }
    if (handle != nullptr) {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
    stream.seek(0);
    return length;
}

} // namespace

SoundFileReaderMpg123::SoundFileReaderMpg123() : feedBuffer_(new unsigned char[feedBufferSize]) {}

SoundFileReaderMpg123::~SoundFileReaderMpg123()
{
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
        mpg123_exit();
        handle_ = nullptr;
    }
}

bool SoundFileReaderMpg123::check(sf::InputStream& stream)
{
    try {
        if (!mpg123::isMp3Stream(stream))
            return false;
        SoundFileReaderMpg123 reader;
        if (!reader.libraryCreate() || !reader.probeFirstFrame(stream))
            return false;
        mpg123::OutputFormat format;
        mpg123::FrameInfo frame;
        return format.update(reader.handle_) && frame.update(reader.handle_);
    } catch (...) {
        return false;
    }
}

bool SoundFileReaderMpg123::libraryCreate()
{
    if (handle_ != nullptr) {
        reportReader("libraryCreate", "@handle_: Already initialized!");
        return false;
    }
    int result = mpg123_init();
    if (result != MPG123_OK) {
        reportReader("libraryCreate", std::string("@mpg123_init(): ") + mpg123_plain_strerror(result));
        return false;
    }
    handle_ = mpg123_new(nullptr, &result);
    if (handle_ == nullptr || result != MPG123_OK) {
        reportReader("libraryCreate", std::string("@mpg123_new(): ") + mpg123_plain_strerror(result));
        return false;
    }
    result = mpg123_open_feed(handle_);
    if (result != MPG123_OK) {
        reportReader("libraryCreate", std::string("@mpg123_open_feed(): ") + mpg123_plain_strerror(result));
        return false;
    }
    result = mpg123_param(handle_, MPG123_VERBOSE, 0, 0.0);
    if (result != MPG123_OK) {
        reportReader("libraryCreate", std::string("@mpg123_param(MPG123_VERBOSE): ") + mpg123_plain_strerror(result) +
                                    " | " + mpg123_strerror(handle_));
        return false;
    }
    result = mpg123_param(handle_, MPG123_FLAGS, feedFlags, 0.0);
    if (result != MPG123_OK) {
        reportReader("libraryCreate", std::string("@mpg123_param(MPG123_FLAGS): ") + mpg123_plain_strerror(result) +
                                    " | " + mpg123_strerror(handle_));
        return false;
    }
    return true;
}

bool SoundFileReaderMpg123::probeFirstFrame(sf::InputStream& stream)
{
    sf::Int64 fed = 0;
    unsigned char buffer[feedBufferSize];
    while (true) {
        const sf::Int64 got = stream.read(buffer, feedBufferSize);
        if (got == 0) {
            reportReader("probeFirstFrame", "@stream.read(): stream empty");
            break;
        }
        if (got < 0) {
            reportReader("probeFirstFrame", "@stream.read(): stream error: " + std::to_string(got));
            break;
        }
        fed += got;
        std::size_t done = 0;
        if (mpg123_decode(handle_, buffer, static_cast<std::size_t>(got), nullptr, 0, &done) != MPG123_NEED_MORE)
            break;
    }
    stream.seek(0);
    return fed > 0;
}

bool SoundFileReaderMpg123::open(sf::InputStream& stream, Info& info)
{
    try {
        return openUnguarded(stream, info);
    } catch (...) {
        return false;
    }
}

bool SoundFileReaderMpg123::openUnguarded(sf::InputStream& stream, Info& info)
{
    libraryCreate();
    probeFirstFrame(stream);
    if (handle_ == nullptr || !outputFormat_.update(handle_)) {
        reportReader("open", "@outputFormat_: Failed to get format information");
        return false;
    }
    if (!frameInfo_.update(handle_)) {
        reportReader("open", "@frameInfo_: Failed to get header information");
        return false;
    }
    info.channelCount = static_cast<unsigned>(frameInfo_.channels());
    info.sampleRate = static_cast<unsigned>(frameInfo_.rate());
    // The count is the decoder's whole length. The first frame's half payload
    // would have SFML end the music after a fraction of a second and cut a
    // sound loaded from the file to as few samples; a length the scan cannot
    // tell is refused rather than reported wrong.
    std::string reason;
    const off_t length = scanLength(stream, reason);
    if (length < 0) {
        reportReader("open", "@mpg123_length(): " + reason);
        return false;
    }
    info.sampleCount = static_cast<sf::Uint64>(length) * info.channelCount;
    // The probe has fed the decoder the first bytes already: start it again so
    // that a read without a seek begins at the first sample. Kept, the
    // decoder would be fed the file's first bytes a second time from the
    // rewound stream and play the start of the file twice.
    mpg123_close(handle_);
    if (mpg123_open_feed(handle_) != MPG123_OK) {
        reportReader("open", std::string("@mpg123_open_feed(): ") + mpg123_strerror(handle_));
        return false;
    }
    stream.seek(0);
    stream_ = &stream;
    return true;
}

void SoundFileReaderMpg123::seek(sf::Uint64 sampleOffset)
{
    try {
        seekUnguarded(sampleOffset);
    } catch (...) {
    }
}

void SoundFileReaderMpg123::seekUnguarded(sf::Uint64 sampleOffset)
{
    // A reader that was never opened has no channels and no stream: dividing
    // by the channel count, or reading from no stream, would crash.
    const std::int32_t channels = outputFormat_.channels();
    if (handle_ == nullptr || stream_ == nullptr || channels <= 0)
        return;
    const sf::Uint64 frames = sampleOffset / static_cast<sf::Uint64>(channels);
    const auto frameOffset = static_cast<off_t>(
        frames > static_cast<sf::Uint64>(std::numeric_limits<off_t>::max()) ? std::numeric_limits<off_t>::max()
                                                                               : frames);
    off_t inputOffset = 0;
    off_t answer = mpg123_feedseek(handle_, frameOffset, SEEK_SET, &inputOffset);
    while (answer == MPG123_NEED_MORE) {
        if (stream_->read(feedBuffer_.get(), 1) <= 0)
            break;
        if (mpg123_feed(handle_, feedBuffer_.get(), 1) != MPG123_OK) {
            reportReader("seek", std::string("@mpg123_feed(): ") + mpg123_strerror(handle_));
            return;
        }
        answer = mpg123_feedseek(handle_, frameOffset, SEEK_SET, &inputOffset);
    }
    if (answer == MPG123_ERR) {
        reportReader("seek", std::string("@mpg123_feedseek(): ") + mpg123_strerror(handle_));
        return;
    }
    stream_->seek(inputOffset);
}

sf::Uint64 SoundFileReaderMpg123::read(sf::Int16* samples, sf::Uint64 maxCount)
{
    try {
        return readUnguarded(samples, maxCount);
    } catch (...) {
        return 0;
    }
}

sf::Uint64 SoundFileReaderMpg123::readUnguarded(sf::Int16* samples, sf::Uint64 maxCount)
{
    if (handle_ == nullptr || stream_ == nullptr || samples == nullptr || maxCount == 0)
        return 0;
    constexpr sf::Uint64 mostSamples = std::numeric_limits<std::size_t>::max() / 4;
    const std::size_t budget = static_cast<std::size_t>(maxCount < mostSamples ? maxCount : mostSamples) * 2;
    auto* out = reinterpret_cast<unsigned char*>(samples);
    std::size_t done = 0;

    // Takes what the decoder holds already; true when it needs more input.
    auto drain = [&]() {
        int idle = 0;
        while (true) {
            std::size_t produced = 0;
            const int answer = mpg123_decode(handle_, nullptr, 0, out + done, budget - done, &produced);
            done += produced;
            if (answer == MPG123_NEED_MORE)
                return done < budget;
            if (answer == MPG123_ERR || answer == MPG123_DONE || done >= budget)
                return false;
            idle = produced == 0 ? idle + 1 : 0;
            if (idle >= idleDrainLimit)
                return false;
        }
    };

    // Feeds the stream until the destination is full. A new format (the
    // first frame after open) is followed by a drain of its samples: ending
    // the read at it would give the first read no samples, which SFML takes
    // for the end of the file, so nothing would play.
    bool feeding = drain();
    while (feeding && done < budget) {
        const sf::Int64 got = stream_->read(feedBuffer_.get(), feedBufferSize);
        if (got == 0) {
            reportReader("read", "@stream_->read() stream empty");
            break;
        }
        if (got < 0) {
            reportReader("read", "@stream_->read() stream error: " + std::to_string(got));
            break;
        }
        std::size_t produced = 0;
        const int answer = mpg123_decode(handle_, feedBuffer_.get(), static_cast<std::size_t>(got), out + done,
                                         budget - done, &produced);
        done += produced;
        if (answer == MPG123_NEW_FORMAT)
            feeding = drain();
        else
            feeding = answer == MPG123_NEED_MORE;
    }
    return done / 2;
}

} // namespace sfex
