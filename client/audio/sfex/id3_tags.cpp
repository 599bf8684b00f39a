/*
 * Copies the ID3v1 and ID3v2 records of the mpg123 decoder into objects that own their strings,
 * and prints those objects as text. The constructors do the copying: fixed character arrays pass
 * through fromCharArray, and decoder strings through fromMpg123String, which turns them into
 * UTF-8, then into single-byte text. Counts, text lengths and picture sizes come from the file, so
 * each is held to a limit before anything is copied. The dump methods read only the finished
 * copies, so the decoder's record is needed only during construction.
 */
#include "client/audio/sfex/id3_tags.h"

#include "trellum/conversion.h"
#include "trellum/text.h"

#include <cstdio>
#include <cstring>

namespace sfex::mpg123 {

namespace {

// The widths of the lang and id arrays in mpg123_text. These arrays carry no terminating zero, so
// every read of them must be given its length.
constexpr std::size_t languageBytes = 3;
constexpr std::size_t frameIdBytes = 4;

void reportLine(const std::string& line)
{
    // The line is an argument and not the format, so a percent sign in it is printed as it stands.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Lets a caller pass defaultParameter to ask for the function's own default. The result refers to
// one of the two arguments, so both must live as long as it is used.
const std::string& orDefault(const std::string& value, const std::string& fallback)
{
    return value == defaultParameter ? fallback : value;
}

// Gives, for example, Year: "1999" without a separator, which the caller adds where another field
// follows.
std::string quoted(const char* label, const std::string& value) { return std::string(label) + ": \"" + value + "\""; }

// The bytes of a decoder string that may be read: min(fill, size), none
// without data. A fill above the size would read past the string's buffer.
std::size_t readableBytes(const mpg123_string* source)
{
    // A missing string and a string without a buffer both count as empty, so callers need no null
    // check of their own before reading.
    if (source == nullptr || source->p == nullptr)
        return 0;
    // A fill of 10 in a buffer of 6 gives 6.
    return source->fill < source->size ? source->fill : source->size;
}

// The raw text from the first byte up to the first zero, at most `count`.
std::string rawText(const char* bytes, std::size_t count)
{
    // The search is bounded by count because the text need not hold a zero; without one, all count
    // bytes are taken.
    const void* zero = std::memchr(bytes, 0, count);
    const std::size_t length = zero == nullptr ? count : static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
    return std::string(bytes, length);
}

// Applies the list bound: the entries to copy, with one line for the rest.
// A file's tag may hold any number of frames: copied and dumped whole, a
// crafted tag would exhaust memory. The line tells that the dump is cut,
// which a silent cut would hide.
std::size_t boundedCount(const void* list, std::size_t count, const char* item)
{
    // A count without a list gives 0, so that the callers' loops never index a null pointer.
    if (list == nullptr)
        return 0;
    if (count > maxListEntries) {
        reportLine(std::string("mpg123::ID3v2::ID3v2() @") + item + ": " + Trellum::toString(
                       static_cast<unsigned long long>(count - maxListEntries)) + " entries skipped");
        return maxListEntries;
    }
    return count;
}

// The language and id are fixed arrays and the other two fields are decoder strings, hence the two
// ways of copying.
Text textFrom(const mpg123_text& entry)
{
    Text text;
    text.language = fromCharArray(languageBytes, defaultParameter, entry.lang);
    text.description = fromMpg123String(&entry.description, defaultParameter);
    text.value = fromMpg123String(&entry.text, defaultParameter);
    text.id = fromCharArray(frameIdBytes, defaultParameter, entry.id);
    return text;
}

std::vector<Text> textsFrom(const mpg123_text* list, std::size_t count, const char* item)
{
    std::vector<Text> result;
    // Bounded before the reserve, so that the memory asked for follows the limit and not the count
    // the file declares.
    const std::size_t bounded = boundedCount(list, count, item);
    result.reserve(bounded);
    for (std::size_t i = 0; i < bounded; ++i)
        result.push_back(textFrom(list[i]));
    return result;
}

// Wraps the entries in a count line and BEGIN and END lines, numbering them from 1. Each entry
// brings its own leading space, so the first one reads #1 id=... and so on. Every line ends with
// the separator, the last one too.
std::string listDump(const char* kind, std::size_t count, const std::vector<std::string>& entries,
                     const std::string& separator, bool withHeader)
{
    std::string out;
    if (withHeader)
        out += std::string("mpg123::ID3v2::stringify") + kind + "()" + separator;
    // An empty list yields at most the header, so toAString, which asks for no header, gets
    // nothing at all for it.
    if (count == 0)
        return out;
    out += std::string(kind) + ": " + Trellum::toString(static_cast<unsigned long long>(count)) + "..." + separator;
    out += std::string("--- ") + kind + " BEGIN ---" + separator;
    for (std::size_t i = 0; i < entries.size(); ++i)
        out += "#" + Trellum::toString(static_cast<unsigned long long>(i + 1)) + entries[i] + separator;
    out += std::string("--- ") + kind + " END   ---" + separator;
    return out;
}

// An id that is not in the table still shows, as in id="Unknown frame" (ABCD), because the raw id
// follows the name.
std::string idField(const std::string& id) { return " id=\"" + frameName(id) + "\" (" + id + ");"; }

std::string descriptionField(const std::string& description)
{
    return description.empty() ? std::string() : " description=\"" + description + "\";";
}

// Shared by comments and texts. Only the texts ask for namesLanguages, which spells out the value
// of a TLAN frame, since that value is itself a language code or several joined ones.
std::string textEntry(const Text& text, bool namesLanguages)
{
    std::string line = idField(text.id);
    if (namesLanguages && text.id == "TLAN")
        line += " value=\"" + languageName(text.value, defaultParameter) + "\" (" + text.value + ");";
    else
        line += " value=\"" + text.value + "\";";
    line += descriptionField(text.description);
    // An entry whose language came out empty gets no language field, rather than one reading
    // "Unknown language".
    if (!text.language.empty())
        line += " language=\"" + languageName(text.language, defaultParameter) + "\" (" + text.language + ");";
    return line;
}

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, std::uint32_t codePoint)
{
    // Two bytes are enough because localToUtf8 passes single byte values, at most 0xFF; this form
    // holds up to 0x7FF. For 0xE9 the lead is 0xC0 | 3 = 0xC3 and the second byte 0x80 | 0x29 =
    // 0xA9.
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

// An index beyond the table gives an empty name, which the ID3v1 dump prints next to the number.
std::string genreName(std::uint32_t index) { return index < genres.size() ? genres[index] : std::string(); }

// Reduces a fixed array to printable ASCII: control bytes are dropped, and each byte from 127 up
// becomes one replacement string. The bytes 'A', 9, 0xE9, 'B', 0 give A, the replacement, then B.
std::string fromCharArray(std::size_t length, const std::string& replacement, const char* bytes)
{
    if (bytes == nullptr)
        return {};
    const std::string& substitute = orDefault(replacement, defaultReplacement);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        // Where char is signed, 0xE9 would be negative and be dropped as a control byte instead of
        // being replaced.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Must come before the control byte test, which would merely skip the zero and go on into
        // whatever follows the end of the text.
        if (byte == 0)
            break;
        if (byte < 32)
            continue;
        if (byte < 127)
            out += static_cast<char>(byte);
        else
            out += substitute;
    }
    return out;
}

// Writes one byte for each code point up to U+00FF and a question mark for every other one or for
// a broken sequence. The locale has no influence on the result.
std::string utf8ToLocal(const std::string& text, const std::locale&)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The lead byte sets how many continuation bytes must follow, its own payload bits, and
        // the smallest code point that needs this length.
        std::size_t needed = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            codePoint = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            codePoint = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            codePoint = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, an overlong lead (C0, C1)
            // or a lead beyond U+10FFFF.
            out += '?';
            ++i;
            continue;
        }
        std::size_t taken = 1;
        // Stops early at the end of the text or at a byte that is no continuation. That byte is
        // not consumed: E2 82 followed by 'A' gives one question mark and then A.
        while (taken <= needed && i + taken < size &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        i += taken;
        const bool whole = taken == needed + 1;
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        // C3 A9 gives (3 << 6) | 0x29 = 0xE9 and is kept as that byte; E2 82 AC gives 0x20AC and
        // becomes a question mark. The minimum turns away overlong forms: E0 81 81 would otherwise
        // pass as 0x41, the letter A.
        if (whole && !surrogate && codePoint >= minimum && codePoint <= 0xFF)
            out += static_cast<char>(codePoint);
        else
            out += '?';
    }
    return out;
}

// Takes each byte as the code point of the same number, the reverse of utf8ToLocal for all it
// keeps. The cast to unsigned char stops a negative char from becoming a huge code point.
std::string localToUtf8(const std::string& text, const std::locale&)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// Converts a text field whose first byte names its encoding. The decoder library makes UTF-8 of
// the rest, which is then cut at its zero bytes, turned into single-byte text piece by piece and
// joined with the separator.
std::string fromMpg123String(const mpg123_string* source, const std::string& separator)
{
    if (source == nullptr || source->fill == 0 || source->size == 0)
        return {};
    std::size_t count = readableBytes(source);
    // Also covers a string that claims a fill but has no buffer; bytes[0] below needs at least one
    // readable byte.
    if (count == 0)
        return {};
    // One text converts at most the limit (plus its encoding byte): a frame
    // text of hundreds of megabytes would be converted and dumped whole.
    if (count > maxTextBytes + 1)
        count = maxTextBytes + 1;
    const char* bytes = source->p;
    const auto encoding =
        static_cast<mpg123_text_encoding>(mpg123_enc_from_id3(static_cast<unsigned char>(bytes[0])));
    // Without a known encoding there is nothing to convert from, so the bytes are taken as they
    // are up to the first zero.
    if (encoding == mpg123_text_unknown)
        return rawText(bytes, count);

    // Owns memory once the conversion has run, so each way out from here has to free it.
    mpg123_string converted;
    mpg123_init_string(&converted);
    if (mpg123_store_utf8(&converted, encoding, reinterpret_cast<const unsigned char*>(bytes + 1), count - 1) < 1) {
        mpg123_free_string(&converted);
        return rawText(bytes, count);
    }
    // The conversion appends its own terminator.
    std::string text;
    // The fill counts the terminator: five characters give a fill of 6, and 5 are copied. The
    // check for a fill above 0 keeps the subtraction from wrapping around.
    if (converted.p != nullptr && converted.fill > 0)
        text.assign(converted.p, converted.fill - 1);
    mpg123_free_string(&converted);
    // Limited a second time because UTF-8 can be longer than its source: a Latin-1 byte from 0x80
    // up takes two. A character cut in half here becomes a question mark in utf8ToLocal.
    if (text.size() > maxTextBytes)
        text.resize(maxTextBytes);

    const std::string& joiner = orDefault(separator, defaultSeparator);
    std::string out;
    std::size_t start = 0;
    // One field may hold several values with zeros between them. With "/" as joiner, Rock, zero,
    // Pop builds up Rock/Pop/ and the final trim leaves Rock/Pop. A text without a zero takes a
    // single pass.
    while (true) {
        const std::size_t zero = text.find('\0', start);
        const std::size_t end = zero == std::string::npos ? text.size() : zero;
        std::string piece = utf8ToLocal(text.substr(start, end - start));
        if (!piece.empty() && static_cast<unsigned char>(piece[0]) == 0xFF)
            piece.erase(0, 1);
        out += piece;
        out += joiner;
        if (zero == std::string::npos)
            break;
        start = zero + 1;
    }
    return Trellum::trimRight(out, joiner);
}

std::string frameName(const std::string& id)
{
    const auto found = frameNames.find(id);
    return found == frameNames.end() ? std::string("Unknown frame") : found->second;
}

bool isLocalUseLanguage(const std::string& code)
{
    // Accepts qaa to qtz: "qab" passes and "qua" does not, as u lies beyond t. The size is tested
    // first, so the three reads stay inside the string.
    return code.size() >= 3 && code[0] == 'q' && code[1] >= 'a' && code[1] <= 't' && code[2] >= 'a' && code[2] <= 'z';
}

// Names one code, or several joined by the separator, in which case the names come back joined the
// same way.
std::string languageName(const std::string& codes, const std::string& separator)
{
    const std::string& joiner = orDefault(separator, defaultSeparator);
    // The split pieces no longer contain the joiner, so the recursion goes one level deep. An
    // empty joiner offers no place to split, and the string is looked up as a single code.
    if (!joiner.empty() && Trellum::contains(codes, joiner)) {
        std::vector<std::string> names;
        for (const std::string& code : Trellum::split(codes, joiner))
            names.push_back(languageName(code, joiner));
        return Trellum::join(names, joiner);
    }
    // These codes are a range, so they are recognised by rule before the table is asked.
    if (isLocalUseLanguage(codes))
        return "Reserved for local use";
    const auto found = languageNames.find(codes);
    return found == languageNames.end() ? std::string("Unknown language") : found->second;
}

std::string pictureTypeName(std::uint32_t type)
{
    // The position is the picture type, so the order must not change: 3 is "Front cover" and 20,
    // the last, is "Publisher logo".
    static const char* const names[] = {"Other",       "Icon",         "Other icon",  "Front cover", "Back cover",
                                        "Leaflet",     "Media",        "Lead",        "Artist",      "Conductor",
                                        "Orchestra",   "Composer",     "Lyricist",    "Location",    "Recording",
                                        "Performance", "Video",        "Fish",        "Illustration", "Artist logo",
                                        "Publisher logo"};
    return type < std::size(names) ? names[type] : "unknown";
}

// --- ID3v1 ------------------------------------------------------------------

ID3v1::ID3v1(const mpg123_id3v1* record)
{
    // Without a record the members keep their initial values.
    if (record == nullptr)
        return;
    // The full array width is passed because a field filled to its end has no terminating zero.
    album = fromCharArray(sizeof record->album, defaultParameter, record->album);
    artist = fromCharArray(sizeof record->artist, defaultParameter, record->artist);
    comment = fromCharArray(sizeof record->comment, defaultParameter, record->comment);
    genre = record->genre;
    tag = fromCharArray(sizeof record->tag, defaultParameter, record->tag);
    title = fromCharArray(sizeof record->title, defaultParameter, record->title);
    year = fromCharArray(sizeof record->year, defaultParameter, record->year);
    // Genre 0 is also what a blank record holds, so it does not count as content by itself, while
    // any other genre does.
    present = !album.empty() || !artist.empty() || !comment.empty() || !tag.empty() || !title.empty() ||
              !year.empty() || genre != 0;
}

ID3v1::~ID3v1() = default;

// The qualification is needed: inside the class the plain name finds this member, which hides the
// free function.
std::string ID3v1::genreName() const { return mpg123::genreName(genre); }

// One field per line in a fixed order. The last field has no separator after it, so the caller
// decides what follows.
std::string ID3v1::toAString(const std::string& separator, bool withHeader) const
{
    std::string out;
    if (withHeader)
        out += "mpg123::ID3v1::toAString()" + separator;
    out += quoted("Album", album) + separator;
    out += quoted("Artist", artist) + separator;
    out += quoted("Comment", comment) + separator;
    out += quoted("Genre", genreName()) + " (" + Trellum::toString(genre) + ")" + separator;
    out += quoted("Tag", tag) + separator;
    out += quoted("Title", title) + separator;
    out += quoted("Year", year);
    return out;
}

// --- ID3v2 ------------------------------------------------------------------

ID3v2::ID3v2(const mpg123_id3v2* record)
{
    if (record == nullptr)
        return;
    // The record holds pointers for these fields, and a null one simply gives an empty string.
    album = fromMpg123String(record->album, defaultParameter);
    artist = fromMpg123String(record->artist, defaultParameter);
    comment = fromMpg123String(record->comment, defaultParameter);
    comments = textsFrom(record->comment_list, record->comments, "comments");

    // Extras are copied by hand and not through textsFrom because Extra has no language.
    const std::size_t extraCount = boundedCount(record->extra, record->extras, "extras");
    extras.reserve(extraCount);
    for (std::size_t i = 0; i < extraCount; ++i) {
        const mpg123_text& entry = record->extra[i];
        extras.push_back({fromMpg123String(&entry.description, defaultParameter),
                          fromMpg123String(&entry.text, defaultParameter),
                          fromCharArray(frameIdBytes, defaultParameter, entry.id)});
    }

    genreText = fromMpg123String(record->genre, defaultParameter);

    const std::size_t pictureCount = boundedCount(record->picture, record->pictures, "pictures");
    // Nothing is reserved here, as entries may be skipped. The pictures kept can therefore be
    // fewer than the record lists, and the dump numbers only those kept.
    for (std::size_t i = 0; i < pictureCount; ++i) {
        const mpg123_picture& entry = record->picture[i];
        // An empty picture is passed over without a line, unlike the two refusals below.
        if (entry.size == 0)
            continue;
        // Each picture is copied: a tag of pictures of hundreds of megabytes
        // would hold them twice over.
        if (entry.size > maxPictureBytes) {
            reportLine("mpg123::ID3v2::ID3v2() @pictures: Picture of " +
                       Trellum::toString(static_cast<unsigned long long>(entry.size)) + " Bytes skipped");
            continue;
        }
        // A picture of a size but no data would be copied from address 0.
        if (entry.data == nullptr) {
            reportLine("mpg123::ID3v2::ID3v2() @pictures: Picture without data skipped");
            continue;
        }
        Picture picture;
        picture.data.assign(entry.data, entry.data + entry.size);
        picture.description = fromMpg123String(&entry.description, defaultParameter);
        picture.id = "APIC";
        picture.mimeType = fromMpg123String(&entry.mime_type, defaultParameter);
        picture.size = static_cast<std::uint32_t>(entry.size);
        // Gives the same value whether plain char is signed or not: a byte of 0xFF becomes -1 on
        // every platform.
        picture.type = static_cast<signed char>(entry.type);
        pictures.push_back(std::move(picture));
    }

    // Set for every record, even an empty one, which is why present below does not look at it.
    tag = "ID3";
    texts = textsFrom(record->text, record->texts, "texts");
    title = fromMpg123String(record->title, defaultParameter);
    version = record->version;
    year = fromMpg123String(record->year, defaultParameter);
    // A version other than 0 is enough to count as present, even when the fields tested here are
    // all empty.
    present = !(album.empty() && artist.empty() && comment.empty() && genreText.empty() && year.empty() &&
                comments.empty() && extras.empty() && pictures.empty() && texts.empty() && version == 0);
}

ID3v2::~ID3v2() = default;

std::string ID3v2::genreName() const { return genreText; }

std::string ID3v2::stringifyComments(const std::string& separator, bool withHeader) const
{
    std::vector<std::string> entries;
    // Language names are not asked for, so the value of a comment is always printed as it stands.
    for (const Text& text : comments)
        entries.push_back(textEntry(text, false));
    return listDump("Comments", comments.size(), entries, separator, withHeader);
}

std::string ID3v2::stringifyExtras(const std::string& separator, bool withHeader) const
{
    std::vector<std::string> entries;
    for (const Extra& extra : extras)
        entries.push_back(idField(extra.id) + " value=\"" + extra.value + "\";" + descriptionField(extra.description));
    return listDump("Extras", extras.size(), entries, separator, withHeader);
}

// Prints the type, MIME type, size and description but never the picture bytes themselves.
std::string ID3v2::stringifyPictures(const std::string& separator, bool withHeader) const
{
    std::vector<std::string> entries;
    for (const Picture& picture : pictures)
        entries.push_back(" id=\"Attached picture\" (APIC); type=\"" +
                          pictureTypeName(static_cast<std::uint32_t>(picture.type)) + "\" (" +
                          Trellum::toString(picture.type) + "); mime=\"" + picture.mimeType + "\"; size=" +
                          Trellum::toString(picture.size) + " Bytes;" + descriptionField(picture.description));
    return listDump("Pictures", pictures.size(), entries, separator, withHeader);
}

std::string ID3v2::stringifyTexts(const std::string& separator, bool withHeader) const
{
    std::vector<std::string> entries;
    for (const Text& text : texts)
        entries.push_back(textEntry(text, true));
    return listDump("Texts", texts.size(), entries, separator, withHeader);
}

std::string ID3v2::toAString(const std::string& separator, bool withHeader) const
{
    std::string out;
    if (withHeader)
        out += "mpg123::ID3v2::toAString()" + separator;
    out += quoted("Album", album) + separator;
    out += quoted("Artist", artist) + separator;
    out += quoted("Comment", comment) + separator;
    // The list dumps end their own lines, so no separator is added after them, and an empty list
    // leaves no blank line.
    out += stringifyComments(separator, false);
    out += stringifyExtras(separator, false);
    out += quoted("Genre", genreText) + separator;
    out += stringifyPictures(separator, false);
    out += stringifyTexts(separator, false);
    out += quoted("Title", title) + separator;
    const std::string number = Trellum::toString(version);
    // Version 3 reads Version: "ID3v2.3" (3).
    out += "Version: \"ID3v2." + number + "\" (" + number + ")" + separator;
    out += quoted("Year", year);
    return out;
}

} // namespace sfex::mpg123
