#pragma once
// Records of the decoder's state, each with a toAString dump: the output
// format and the facts of the current MPEG frame; and the readable names of
// libmpg123's values and flag words. Any value without a name gives
// "unknown".

#include <mpg123.h>

#include <cstdint>
#include <string>

namespace sfex::mpg123 {

class OutputFormat {
public:
    // false for a null handle; otherwise whether mpg123_getformat succeeded
    // (the fields are filled in either case).
    bool update(mpg123_handle* handle);

    std::int32_t channels() const { return channels_; }
    std::int32_t encoding() const { return encoding_; }
    long rate() const { return rate_; }

    // "Sample rate: ... Hz", "Channels: ...", "Encoding: <number>", each line
    // but the last followed by the separator; the class line first with
    // withHeader.
    std::string toAString(const std::string& separator, bool withHeader) const;

private:
    std::int32_t channels_ = 0;
    std::int32_t encoding_ = 0;
    long rate_ = 0;
};

class FrameInfo {
public:
    FrameInfo();

    // false for a null handle, record unchanged; otherwise whether
    // mpg123_info succeeded.
    bool update(mpg123_handle* handle);

    int version() const { return info_.version; }
    int layer() const { return info_.layer; }
    long rate() const { return info_.rate; }
    int mode() const { return info_.mode; }
    int mode_ext() const { return info_.mode_ext; }
    int framesize() const { return info_.framesize; }
    int flags() const { return info_.flags; }
    int emphasis() const { return info_.emphasis; }
    int bitrate() const { return info_.bitrate; }
    int abr_rate() const { return info_.abr_rate; }
    int vbr() const { return info_.vbr; }

    // 1.0, 2.0 or 2.5; 0.0 for another version.
    float versionNumber() const;
    // 2 for the stereo modes, 1 for mono, 0 otherwise.
    int channels() const;
    // The frame's size without its header.
    int payloadSize() const;
    // payloadSize / 2 on unsigned 32-bit values.
    unsigned halfPayloadSize() const;

    std::string toAString(const std::string& separator, bool withHeader) const;

    // The size of a frame header in bytes.
    static constexpr std::int32_t headerSize = 4;

private:
    mpg123_frameinfo info_;
};

std::string parameterName(int value);
std::string textEncodingName(int value);
std::string id3EncodingName(int value);
std::string versionName(int value);
std::string modeName(int value);
std::string vbrName(int value);

// The names of the set bits, ", " between them; "-" for none.
std::string flagsText(long flags);
std::string frameFlagsText(int flags);

} // namespace sfex::mpg123
