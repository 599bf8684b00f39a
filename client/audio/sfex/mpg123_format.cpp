/*
 * Keeps two snapshots of the decoder's state, the output format and the current frame's facts, and
 * turns them and libmpg123's numbers into text. update copies from a decoder handle into the
 * record, and the getters and toAString then read only that copy, so a dump shows the last update
 * and never asks the decoder again. The dumps collect their lines in a vector and join them.
 * Single values are named by their position in a table, flag words by testing masks.
 */
#include "client/audio/sfex/mpg123_format.h"

#include "trellum/conversion.h"
#include "trellum/text.h"

#include <cstring>
#include <utility>
#include <vector>

namespace sfex::mpg123 {

namespace {

// The value is the index itself, so a table must keep the library's numbering without gaps. With
// three names, 2 gives the last one, while 3 and -1 give "unknown".
std::string nameIn(const std::vector<const char*>& names, int value)
{
    if (value < 0 || static_cast<std::size_t>(value) >= names.size())
        return "unknown";
    return names[static_cast<std::size_t>(value)];
}

// The names of the bits that the flag word has set, in table order.
std::string bitNames(long flags, const std::vector<std::pair<long, const char*>>& bits)
{
    std::string text;
    for (const auto& [mask, name] : bits)
        if ((flags & mask) != 0)
            text += name;
    text = Trellum::trimRight(text, ", ");
    // Bits outside the table add nothing, so a word holding only such bits also gives "-".
    return text.empty() ? "-" : text;
}

// The lines joined, each but the last followed by the separator.
std::string joined(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size())
            text += separator;
    }
    return text;
}

} // namespace

bool OutputFormat::update(mpg123_handle* handle)
{
    if (handle == nullptr)
        return false;
    // Starting from zero means that a call failing before it writes anything leaves zeros in the
    // fields, not the previous format.
    int channels = 0;
    int encoding = 0;
    long rate = 0;
    const int result = mpg123_getformat(handle, &rate, &channels, &encoding);
    channels_ = channels;
    encoding_ = encoding;
    rate_ = rate;
    return result == MPG123_OK;
}

std::string OutputFormat::toAString(const std::string& separator, bool withHeader) const
{
    std::vector<std::string> lines;
    if (withHeader)
        lines.push_back("mpg123::OutputFormat::toAString()");
    lines.push_back("Sample rate: " + Trellum::toString(rate_) + " Hz");
    lines.push_back("Channels: " + Trellum::toString(channels_));
    lines.push_back("Encoding: " + Trellum::toString(encoding_));
    return joined(lines, separator);
}

// The library's plain struct has no initial values, so it is zeroed to keep the getters defined
// before the first update. Such a record already reads as version 1.0 with two channels.
FrameInfo::FrameInfo() { std::memset(&info_, 0, sizeof info_); }

bool FrameInfo::update(mpg123_handle* handle)
{
    if (handle == nullptr)
        return false;
    return mpg123_info(handle, &info_) == MPG123_OK;
}

float FrameInfo::versionNumber() const
{
    // The cases follow the same numbering as the table in versionName, so the two must change
    // together.
    switch (info_.version) {
    case 0: return 1.0f;
    case 1: return 2.0f;
    case 2: return 2.5f;
    default: return 0.0f;
    }
}

int FrameInfo::channels() const
{
    switch (info_.mode) {
    case 0:
    case 1:
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

int FrameInfo::payloadSize() const { return info_.framesize - headerSize; }

// Subtracts as unsigned, so a frame size of 417 gives 413 / 2 = 206, and 0 wraps to 2147483646
// instead of going negative.
unsigned FrameInfo::halfPayloadSize() const
{
    return (static_cast<unsigned>(info_.framesize) - static_cast<unsigned>(headerSize)) / 2u;
}

std::string FrameInfo::toAString(const std::string& separator, bool withHeader) const
{
    std::vector<std::string> lines;
    if (withHeader)
        lines.push_back("mpg123::FrameInfo::toAString()");
    lines.push_back("Version: " + versionName(info_.version));
    lines.push_back("Audio Layer: " + Trellum::toString(info_.layer));
    lines.push_back("Sampling rate: " + Trellum::toString(static_cast<unsigned int>(info_.rate)) + " Hz");
    lines.push_back("Audio mode: " + modeName(info_.mode));
    lines.push_back("Mode extension bit flag: " + Trellum::toString(info_.mode_ext));
    lines.push_back("Frame size: " + Trellum::toString(info_.framesize) + " Byte");
    lines.push_back("Flags: " + frameFlagsText(info_.flags));
    lines.push_back("Emphasis type: " + Trellum::toString(info_.emphasis));
    lines.push_back("Frame bitrate: " + Trellum::toString(info_.bitrate) + " kbit/s");
    lines.push_back("Target average bitrate: " + Trellum::toString(info_.abr_rate));
    lines.push_back("Bitrate mode: " + vbrName(info_.vbr));
    return joined(lines, separator);
}

std::string parameterName(int value)
{
    // Position is the parameter's number: 14 gives "ResyncLimit" and 19 is past the end. A name
    // inserted in the middle would shift all those after it.
    return nameIn({"Verbose", "Flags", "AddFlags", "ForceRate", "DownSample", "RVA", "DownSpeed", "UpSpeed",
                   "StartFrame", "DecodeFrames", "ICYInterval", "OutScale", "Timeout", "RemoveFlags", "ResyncLimit",
                   "IndexSize", "PreFrames", "FeedPool", "FeedBuffer"},
                  value);
}

std::string textEncodingName(int value)
{
    return nameIn({"Unknown", "UTF-8", "Latin-1", "ICY", "Codepage 1252", "UTF-16", "UTF-16 (with Byte Order Mark)",
                   "UTF-16 (Big Endian)"},
                  value);
}

std::string id3EncodingName(int value)
{
    // Numbered differently from textEncodingName: UTF-8 is 3 here and 1 there, so the two are not
    // interchangeable.
    return nameIn({"Latin1", "UTF-16 (with Byte Order Mark)", "UTF-16 (Big Endian)", "UTF-8"}, value);
}

std::string versionName(int value) { return nameIn({"1.0", "2.0", "2.5"}, value); }

std::string modeName(int value)
{
    return nameIn({"Standard Stereo (2 channels)", "Joint Stereo (2 channels)", "Dual Channel (2 channels)",
                   "Mono (single channel)"},
                  value);
}

std::string vbrName(int value)
{
    return nameIn({"Constant Bitrate Mode (CBR)", "Variable Bitrate Mode (VBR)", "Average Bitrate Mode (ABR)"}, value);
}

std::string flagsText(long flags)
{
    // 0x7 covers the three bits before it, so any one of them adds "ForceMono" as well: 0x1 gives
    // "MonoLeft, ForceMono".
    return bitNames(flags, {{0x1, "MonoLeft, "},       {0x2, "MonoRight, "},      {0x4, "MonoMix, "},
                            {0x7, "ForceMono, "},      {0x8, "ForceStereo, "},    {0x10, "Force8Bit, "},
                            {0x20, "Quiet, "},         {0x40, "Gapless, "},       {0x80, "NoResync, "},
                            {0x100, "SeekBuffer, "},   {0x200, "Fuzzy, "},        {0x400, "ForceFloat, "},
                            {0x800, "PlainID3Text, "}, {0x1000, "StreamLength, "}, {0x2000, "SkipID3v2, "},
                            {0x4000, "IgnoreInfoFrame, "}, {0x8000, "AutoResample, "}, {0x10000, "Picture, "},
                            {0x20000, "NoPeekEnd, "},  {0x40000, "ForceSeekable, "}});
}

std::string frameFlagsText(int flags)
{
    return bitNames(flags, {{0x1, "CRC, "}, {0x2, "Copyright, "}, {0x4, "Private, "}, {0x8, "Original, "}});
}

} // namespace sfex::mpg123
