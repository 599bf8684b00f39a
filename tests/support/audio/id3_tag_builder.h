#pragma once
// Builds ID3 tags byte by byte for the tag tests and the fuzz seeds: an
// ID3v2.3 or ID3v2.4 tag of frames (text, comment, user text, picture or any
// raw body) to put in front of MP3 frames, and the 128-byte ID3v1 block for
// the end of a file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport::audio {

class Id3v2Builder {
public:
    // version 3 or 4: frame sizes are plain big-endian in 2.3, syncsafe in 2.4.
    explicit Id3v2Builder(int version) : version_(version) {}

    // A frame with the body as given.
    Id3v2Builder& frame(const std::string& id, const std::string& body)
    {
        frames_ += id.substr(0, 4);
        frames_ += version_ >= 4 ? syncsafe(static_cast<std::uint32_t>(body.size())) : bigEndian(body.size());
        frames_ += std::string(2, '\0');
        frames_ += body;
        return *this;
    }
    // A text frame: the encoding byte and the bytes as they are.
    Id3v2Builder& text(const std::string& id, int encoding, const std::string& bytes)
    {
        return frame(id, std::string(1, static_cast<char>(encoding)) + bytes);
    }
    // COMM in Latin-1: language, description and text.
    Id3v2Builder& comment(const std::string& language, const std::string& description, const std::string& value)
    {
        return frame("COMM", std::string(1, '\0') + language.substr(0, 3) + description + std::string(1, '\0') + value);
    }
    // TXXX in Latin-1.
    Id3v2Builder& extra(const std::string& description, const std::string& value)
    {
        return frame("TXXX", std::string(1, '\0') + description + std::string(1, '\0') + value);
    }
    // APIC in Latin-1.
    Id3v2Builder& picture(int type, const std::string& mime, const std::string& description, const std::string& data)
    {
        return frame("APIC", std::string(1, '\0') + mime + std::string(1, '\0') + static_cast<char>(type) +
                                 description + std::string(1, '\0') + data);
    }

    // The header and the frames.
    std::string bytes() const
    {
        std::string tag = "ID3";
        tag += static_cast<char>(version_);
        tag += '\0'; // revision
        tag += '\0'; // flags
        tag += syncsafe(static_cast<std::uint32_t>(frames_.size()));
        return tag + frames_;
    }

    static std::string syncsafe(std::uint32_t size)
    {
        std::string out(4, '\0');
        for (int i = 3; i >= 0; --i) {
            out[static_cast<std::size_t>(i)] = static_cast<char>(size & 0x7F);
            size >>= 7;
        }
        return out;
    }
    static std::string bigEndian(std::size_t size)
    {
        std::string out(4, '\0');
        for (int i = 3; i >= 0; --i) {
            out[static_cast<std::size_t>(i)] = static_cast<char>(size & 0xFF);
            size >>= 8;
        }
        return out;
    }

private:
    int version_;
    std::string frames_;
};

// The ID3v1 block: "TAG" and the fields, each padded with zeros to its width
// (longer texts are cut); a track of 1-255 is stored ID3v1.1 style behind the
// comment's zero at byte 126.
inline std::string id3v1Block(const std::string& title, const std::string& artist, const std::string& album,
                              const std::string& year, const std::string& comment, int genre, int track = 0)
{
    auto field = [](const std::string& text, std::size_t width) {
        std::string out = text.substr(0, width);
        out.resize(width, '\0');
        return out;
    };
    std::string block = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
                        field(comment, 30) + static_cast<char>(genre);
    if (track > 0 && track < 256) {
        block[125] = '\0';
        block[126] = static_cast<char>(track);
    }
    return block;
}

} // namespace testsupport::audio
