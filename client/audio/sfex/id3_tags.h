#pragma once
// The ID3 tag records that mpg123::readTags fills from what libmpg123
// reports about a file: ID3v1 (the 128-byte block at the end) and ID3v2
// (text frames, comments, user texts and pictures). Both turn the decoder's
// raw bytes into printable narrow texts and dump themselves with toAString.
//
// Narrow texts here are Latin-1: UTF-8 from the decoder is narrowed by hand
// (utf8ToLocal), so a dump never depends on the process's locale, and the
// language table's own names are Latin-1 too.
//
// Everything read from a decoder record is bounded: fixed fields by their
// width, strings by min(fill, size) and a text limit, lists by an entry
// limit and pictures by a size limit. Skipped data gives one line on the
// standard error stream; nothing here throws.

#include <mpg123.h>

#include <cstddef>
#include <cstdint>
#include <locale>
#include <string>
#include <unordered_map>
#include <vector>

namespace sfex::mpg123 {

// The parameter value that asks for the module's default ("?" as the
// replacement of an unprintable byte, "|" as the separator).
extern const std::string defaultParameter;
extern const std::string defaultReplacement;
extern const std::string defaultSeparator;

// Bounds on what a tag may make this module hold.
constexpr std::size_t maxListEntries = 1024;
constexpr std::size_t maxPictureBytes = 16u * 1024u * 1024u;
constexpr std::size_t maxTextBytes = 1024u * 1024u;

// The ID3v1 genre names with the common extensions: indexes 0 to 191.
extern const std::vector<std::string> genres;
// Four-character frame identifier -> description (ID3v2.3 and 2.4).
extern const std::unordered_map<std::string, std::string> frameNames;
// Three-letter language code (bibliographic and terminology forms) -> its
// English name, in Latin-1. The local-use range qaa-qtz is not in it.
extern const std::unordered_map<std::string, std::string> languageNames;
// How many code/name pairs languageNames was built from (repeats included).
std::size_t languagePairCountForTesting();

// The genre at the index; "" from 192 up.
std::string genreName(std::uint32_t index);

// A fixed-width, possibly unterminated field of exactly `length` bytes: a
// zero byte ends it, bytes 1-31 are dropped, 32-126 kept and 127-255
// replaced by the whole replacement ("__default__" is "?"). Null gives "".
std::string fromCharArray(std::size_t length, const std::string& replacement, const char* bytes);

// A raw ID3v2 frame text (encoding byte, then the encoded bytes): converted
// to UTF-8 by the decoder, split at its zero characters, each piece narrowed
// and followed by the separator ("__default__" is "|"), then trailing
// separator characters and white space trimmed. An encoding the decoder does
// not know gives the raw bytes up to the first zero, encoding byte included.
std::string fromMpg123String(const mpg123_string* source, const std::string& separator);

// UTF-8 to Latin-1: code points up to U+00FF become that byte; any other
// code point, and every invalid, overlong or cut sequence, becomes "?".
// The locale is accepted for the callers' sake and not consulted.
std::string utf8ToLocal(const std::string& text, const std::locale& locale = std::locale::classic());
// Latin-1 to UTF-8; the locale is not consulted either.
std::string localToUtf8(const std::string& text, const std::locale& locale = std::locale::classic());

// The frame's description, or "Unknown frame".
std::string frameName(const std::string& id);
// Names one code, or each code of a list split at the separator's
// characters joined by the separator ("__default__" is "|"). Local-use codes
// give "Reserved for local use", codes not in the table "Unknown language".
std::string languageName(const std::string& codes, const std::string& separator);
// "q", then "a"-"t", then "a"-"z".
bool isLocalUseLanguage(const std::string& code);
// The ID3v2 picture type's name (0-20), else "unknown".
std::string pictureTypeName(std::uint32_t type);

struct ID3v1 {
    ID3v1() = default;
    // Copies the decoder's record; null leaves the record empty.
    explicit ID3v1(const mpg123_id3v1* record);
    virtual ~ID3v1();

    virtual std::string genreName() const;
    // "Album", "Artist", "Comment", "Genre", "Tag", "Title", "Year" lines
    // (the class line first with withHeader), each but the last followed by
    // the separator; values unescaped.
    virtual std::string toAString(const std::string& separator, bool withHeader) const;

    bool isPresent() const { return present; }

    std::string album;
    std::string artist;
    std::string comment;
    std::uint32_t genre = 0;
    std::string tag;
    std::string title;
    std::string year;
    // Whether the tag carries anything at all.
    bool present = false;
};

struct Text {
    std::string language;
    std::string description;
    std::string value;
    std::string id;
};

struct Extra {
    std::string description;
    std::string value;
    std::string id;
};

struct Picture {
    std::vector<unsigned char> data;
    std::string description;
    std::string id;
    std::string mimeType;
    std::uint32_t size = 0;
    // The type byte taken as a signed char.
    std::int32_t type = 0;
};

struct ID3v2 : ID3v1 {
    ID3v2() = default;
    // Copies the decoder's record; null leaves the record empty.
    explicit ID3v2(const mpg123_id3v2* record);
    ~ID3v2() override;

    // The tag's genre text.
    std::string genreName() const override;
    std::string toAString(const std::string& separator, bool withHeader) const override;

    // One list each: nothing for an empty list (the header aside), else a
    // count line, a begin line, one line per entry and an end line.
    std::string stringifyComments(const std::string& separator, bool withHeader) const;
    std::string stringifyExtras(const std::string& separator, bool withHeader) const;
    std::string stringifyPictures(const std::string& separator, bool withHeader) const;
    std::string stringifyTexts(const std::string& separator, bool withHeader) const;

    std::vector<Text> comments;
    std::vector<Extra> extras;
    std::string genreText;
    std::vector<Picture> pictures;
    std::vector<Text> texts;
    // 3 for ID3v2.3, 4 for ID3v2.4.
    std::uint32_t version = 0;
};

} // namespace sfex::mpg123
