// The ID3 tag records: the conversion of fixed fields and decoder strings,
// the genre, frame and language names, the dumps, and whole tags read back
// through libmpg123 from generated files.

#include "client/audio/sfex/id3_tags.h"
#include "client/audio/sfex/mpg123_helpers.h"
#include "support/audio/audio_sources.h"
#include "support/audio/id3_tag_builder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mpg123 = sfex::mpg123;
using testsupport::audio::Id3v2Builder;

namespace {

// The field is zeroed first, so a shorter value ends in zeros. A value as long as the field fills
// it with no terminator, as ID3v1 allows, and a longer one is cut at the width.
void put(char* field, std::size_t width, const std::string& bytes)
{
    std::memset(field, 0, width);
    std::memcpy(field, bytes.data(), bytes.size() < width ? bytes.size() : width);
}

// Builds a record with the "TAG" mark set. The widths passed to put must match the library's
// arrays, since put writes exactly that many bytes. The genre comes as an int and is narrowed to
// one byte, so 255 is the largest value that survives.
mpg123_id3v1 v1Record(const std::string& title, const std::string& artist, const std::string& album,
                      const std::string& year, const std::string& comment, int genre)
{
    mpg123_id3v1 record{};
    put(record.tag, 3, "TAG");
    put(record.title, 30, title);
    put(record.artist, 30, artist);
    put(record.album, 30, album);
    put(record.year, 4, year);
    put(record.comment, 30, comment);
    record.genre = static_cast<unsigned char>(genre);
    return record;
}

// A decoder string made by the library's own string functions.
struct DecoderString {
    // The bytes are taken as they would stand in a frame, with the encoding byte first when the
    // test wants one. For "\0Title" the fill ends up as 6, where the library's own count would be
    // 7.
    explicit DecoderString(const std::string& bytes)
    {
        mpg123_init_string(&value);
        mpg123_set_substring(&value, bytes.data(), 0, bytes.size());
        // set_substring counts its own terminator in fill; a raw frame text
        // counts only its bytes.
        value.fill = bytes.size();
    }
    // The destructor frees the buffer behind value, so a copied object would free it a second
    // time.
    DecoderString(const DecoderString&) = delete;
    ~DecoderString() { mpg123_free_string(&value); }
    // Tests copy this struct into larger records. Such a copy shares the same buffer, so the
    // DecoderString must outlive each record that uses it.
    mpg123_string value;
};

// The first byte of the argument is the encoding byte. The separator "__default__" is passed on as
// it is, and the expected rows show that the conversion then joins several values with "|".
std::string fromBytes(const std::string& bytes, const std::string& separator = "__default__")
{
    DecoderString text(bytes);
    return mpg123::fromMpg123String(&text.value, separator);
}

// Lines of a dump.
std::vector<std::string> lines(const std::string& dump)
{
    // There is one entry more than there are newlines. A trailing newline therefore gives an empty
    // last entry and an empty dump gives one empty entry, so front() and back() can be used on the
    // result without a check.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = dump.find('\n', start);
        out.push_back(dump.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

// Compares whole lines, so a field with extra text before or after it does not match.
bool hasLine(const std::vector<std::string>& all, const std::string& line)
{
    for (const std::string& l : all)
        if (l == line)
            return true;
    return false;
}

bool hasLineStarting(const std::vector<std::string>& all, const std::string& start)
{
    // compare clamps its range to the length of the line, so a line shorter than the wanted start
    // does not match and needs no length check.
    for (const std::string& l : all)
        if (l.compare(0, start.size(), start) == 0)
            return true;
    return false;
}

} // namespace

// --- ID3v1 ------------------------------------------------------------------

TEST(Id3v1, RecordRows)
{
    // A null record still dumps all seven lines. The genre stays 0, which is a real entry in the
    // list, so the dump names "Blues" although nothing was read; present is what tells the two
    // cases apart.
    const mpg123::ID3v1 empty(nullptr);
    EXPECT_FALSE(empty.present);
    EXPECT_EQ(empty.toAString("\n", false), "Album: \"\"\nArtist: \"\"\nComment: \"\"\nGenre: \"Blues\" (0)\n"
                                            "Tag: \"\"\nTitle: \"\"\nYear: \"\"");

    // The list ends at 191. From 192 on the name is empty, but the number stays in the line, so an
    // unlisted genre can still be told from genre 0.
    const struct {
        int genre;
        std::string dumpLine;
    } genreRows[] = {
        {255, "Genre: \"\" (255)"},
        {191, "Genre: \"Psybient\" (191)"},
        {192, "Genre: \"\" (192)"},
        {0, "Genre: \"Blues\" (0)"},
    };
    for (const auto& row : genreRows) {
        const mpg123_id3v1 record = v1Record("", "", "", "", "", row.genre);
        EXPECT_TRUE(hasLine(lines(mpg123::ID3v1(&record).toAString("\n", false)), row.dumpLine)) << row.genre;
    }

    // Thirty letters without a terminator stay whole; 0xE9 becomes "?", a
    // tab goes; the comment stops at its zero, before an ID3v1.1 track byte.
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    mpg123_id3v1 record = v1Record(thirty, "Caf\xE9", "A\tB", "1999", "note", 3);
    // put has already zeroed the bytes after "note", so the conversion ends at index 4 and does
    // not reach the 7 in the last byte.
    record.comment[28] = 0;
    record.comment[29] = 7;
    const mpg123::ID3v1 filled(&record);
    EXPECT_EQ(filled.title, thirty);
    EXPECT_EQ(filled.artist, "Caf?");
    EXPECT_EQ(filled.album, "AB");
    EXPECT_EQ(filled.comment, "note");
    EXPECT_EQ(filled.genreName(), "Dance");

    // A single nonzero field is enough for present, even without the "TAG" mark. The record that
    // is zero throughout counts as absent.
    mpg123_id3v1 genreOnly{};
    genreOnly.genre = 1;
    EXPECT_TRUE(mpg123::ID3v1(&genreOnly).present);
    mpg123_id3v1 nothing{};
    EXPECT_FALSE(mpg123::ID3v1(&nothing).present);
}

TEST(Id3v1, DumpIsByteForByte)
{
    const mpg123_id3v1 record = v1Record("Tone", "Corvessa Tests", "Fixtures", "2026", "made by code", 191);
    const mpg123::ID3v1 tag(&record);
    EXPECT_TRUE(tag.present);
    // The separator stands after the heading and between the fields, but not after the last one.
    // Using "\n  " shows that it is inserted whole, so the indentation comes from the caller.
    EXPECT_EQ(tag.toAString("\n  ", true), "mpg123::ID3v1::toAString()\n  Album: \"Fixtures\"\n  Artist: \"Corvessa "
                                           "Tests\"\n  Comment: \"made by code\"\n  Genre: \"Psybient\" (191)\n  "
                                           "Tag: \"TAG\"\n  Title: \"Tone\"\n  Year: \"2026\"");
    const std::string plain = tag.toAString("\n", false);
    EXPECT_EQ(plain.rfind("Album: \"", 0), 0u);
    // The last six characters are the four digits and their two quotes, so no separator follows
    // the year.
    EXPECT_EQ(plain.substr(plain.size() - 6), "\"2026\"");

    // The dump names the genre through the virtual genreName.
    struct Renamed : mpg123::ID3v1 {
        // Were the dump to look up the number in the genre list itself, this override would have
        // no effect and the line below would read "Blues".
        std::string genreName() const override { return "Own"; }
    } renamed;
    EXPECT_TRUE(hasLine(lines(renamed.toAString("\n", false)), "Genre: \"Own\" (0)"));
}

TEST(Id3v1, GenreList)
{
    // The index is the genre byte of the tag, so an entry added or removed in the middle would
    // shift the names of all that follow. The rows below pin both ends of the list and some places
    // between.
    ASSERT_EQ(mpg123::genres.size(), 192u);
    const struct {
        unsigned index;
        const char* name;
    } rows[] = {{0, "Blues"},     {1, "Classic Rock"}, {12, "Other"},       {14, "Rhythm and Blues"},
                {63, "Jungle music"}, {64, "Native US"}, {126, "Goa music"}, {127, "Drum & Bass"},
                {189, "Dubstep"}, {190, "Garage Rock"}, {191, "Psybient"},  {192, ""},
                {255, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(mpg123::genreName(row.index), row.name) << row.index;
    // A set drops duplicates, so equal sizes prove that no name occurs twice.
    std::set<std::string> distinct(mpg123::genres.begin(), mpg123::genres.end());
    EXPECT_EQ(distinct.size(), mpg123::genres.size());
}

TEST(Id3v1, FromCharArrayRows)
{
    // A zero byte ends the text, control bytes below 0x20 vanish, and bytes from 0x7F up become
    // the replacement, which may be longer than one character. "__default__" stands for "?" here.
    // The length is an upper limit: "abcdef" with 3 gives "abc".
    const struct {
        std::string bytes;
        std::size_t length;
        std::string replacement;
        std::string expected;
    } rows[] = {
        {"abc", 3, "__default__", "abc"},
        {std::string("ab\0cd", 5), 5, "__default__", "ab"},
        {"a\x01\x1F" "b", 4, "__default__", "ab"},
        {"a\x7F\xFF" "b", 4, "__default__", "a??b"},
        {"a\x80" "b", 3, "<x>", "a<x>b"},
        {"abcdef", 3, "?", "abc"},
        {"~ ", 2, "?", "~ "},
        {"", 0, "?", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mpg123::fromCharArray(row.length, row.replacement, row.bytes.data()), row.expected) << row.bytes;
    // A null pointer gives an empty text even though the length says 30, so nothing may be read
    // before the pointer is checked.
    EXPECT_EQ(mpg123::fromCharArray(30, "?", nullptr), "");
}

// --- ID3v2 conversion ---------------------------------------------------------

TEST(Id3v2, FromMpg123StringRows)
{
    // Encoding byte 1, the byte order mark FF FE, then five little-endian units make 1 + 2 + 10 =
    // 13 bytes. The length must be given, as the text holds zeros.
    const std::string utf16Title("\x01\xFF\xFE" "T\0\xEF\0t\0l\0e\0", 13);
    // The bytes 2D 4E are the unit U+4E2D, which Latin-1 cannot hold, so one "?" is expected.
    const std::string utf16Han("\x01\xFF\xFE\x2D\x4E", 5);
    // Encoding bytes 0, 1 and 3 are removed and the text is converted to Latin-1. Byte 5 is no
    // known encoding, so the text stays raw with that byte in front and ends at the first zero. In
    // the converted rows inner zeros separate values, and blanks and separators at the end are
    // trimmed: "abc  |" becomes "abc".
    const struct {
        std::string bytes;
        std::string expected;
    } rows[] = {
        {std::string("\0Title", 6), "Title"},
        {std::string("\0Title\0", 7), "Title"},
        {std::string("\0eng\0ger", 8), "eng|ger"},
        {"\x05" "abc", "\x05" "abc"},
        {std::string("\x05" "ab\0cd", 6), "\x05" "ab"},
        {utf16Title, "T\xEFtle"},
        {utf16Han, "?"},
        {std::string("\0abc  |", 7), "abc"},
        {std::string("\x03" "Caf\xC3\xA9", 6), "Caf\xE9"},
        {std::string("\x03\xF0\x9F\x98\x80", 5), "?"},
        {std::string("\0\0\0", 3), ""},
        {std::string("\0|||", 4), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fromBytes(row.bytes), row.expected) << row.bytes;
    // The caller's separator replaces the zero between two values. languageName must later be
    // given the same separator to split them again.
    EXPECT_EQ(fromBytes(std::string("\0eng\0ger", 8), "\n  "), "eng\n  ger");

    EXPECT_EQ(mpg123::fromMpg123String(nullptr, "|"), "");
    DecoderString empty("\0Title");
    empty.value.fill = 0;
    EXPECT_EQ(mpg123::fromMpg123String(&empty.value, "|"), "");
    // The members are the data pointer, the size and the fill. A null pointer must give an empty
    // text both when size is 0 and when size and fill claim that there are bytes.
    mpg123_string noData{nullptr, 0, 5};
    EXPECT_EQ(mpg123::fromMpg123String(&noData, "|"), "");
    noData.size = 10;
    EXPECT_EQ(mpg123::fromMpg123String(&noData, "|"), "");

    // fill beyond size reads only size bytes.
    DecoderString longFill(std::string("\0abcdef", 7));
    // The four bytes are the encoding byte and "abc". A reader that trusted fill would run some
    // 990 bytes past the end of the buffer.
    longFill.value.size = 4;
    longFill.value.fill = 1000;
    EXPECT_EQ(mpg123::fromMpg123String(&longFill.value, "|"), "abc");
}

TEST(Id3v2, Utf8ToLocalNeverThrowsAndNarrowsToLatin1)
{
    // Code points up to U+00FF become one byte, and U+0100 is the first to become "?". A
    // well-formed but unsuitable sequence gives one "?", as the surrogate ED A0 80 does, while
    // bytes that cannot start a sequence give one each: C0 80 yields two and the F8 row five. A
    // sequence cut off at the end gives one.
    const struct {
        std::string utf8;
        std::string latin1;
    } rows[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"\xC3\xBF", "\xFF"},
        {"\xC4\x80", "?"},
        {"\xC0\x80", "??"},
        {"\xED\xA0\x80", "?"},
        {"\xF8\x88\x80\x80\x80", "?????"},
        {"a\xE2\x82", "a?"},
        {"\xF0\x9F\x98\x80!", "?!"},
        {"\x80x", "?x"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mpg123::utf8ToLocal(row.utf8), row.latin1) << row.utf8;
    EXPECT_EQ(mpg123::localToUtf8("\xE9t\xE9 \xFF"), "\xC3\xA9t\xC3\xA9 \xC3\xBF");
    // Each Latin-1 byte has a UTF-8 form, so this direction loses nothing: FC becomes C3 BC and
    // then FC again. Starting from UTF-8 the trip may lose characters to "?".
    EXPECT_EQ(mpg123::utf8ToLocal(mpg123::localToUtf8("Volap\xFCk")), "Volap\xFCk");
}

// --- ID3v2 names ----------------------------------------------------------------

TEST(Id3v2, FrameAndPictureNames)
{
    EXPECT_EQ(mpg123::frameName("TIT2"), "Title/songname/content description");
    EXPECT_EQ(mpg123::frameName("EQU2"), "Equalization");
    EXPECT_EQ(mpg123::frameName("ABCD"), "Unknown frame");
    EXPECT_EQ(mpg123::frameName(""), "Unknown frame");
    // The lookup takes the identifier exactly as given, so a trailing blank already makes it
    // unknown.
    EXPECT_EQ(mpg123::frameName("TIT2 "), "Unknown frame");
    EXPECT_EQ(mpg123::frameNames.size(), 92u);

    EXPECT_EQ(mpg123::pictureTypeName(0), "Other");
    EXPECT_EQ(mpg123::pictureTypeName(3), "Front cover");
    EXPECT_EQ(mpg123::pictureTypeName(17), "Fish");
    EXPECT_EQ(mpg123::pictureTypeName(20), "Publisher logo");
    EXPECT_EQ(mpg123::pictureTypeName(21), "unknown");
    // This is what a type of -1 turns into as an unsigned number. It has to fall under the upper
    // bound check and must not be used as an index.
    EXPECT_EQ(mpg123::pictureTypeName(0xFFFFFFFFu), "unknown");
}

TEST(Id3v2, LanguageNameRows)
{
    // The codes are split at the separator, empty pieces are skipped and the names are joined with
    // the same separator. An empty input is itself an unknown language, whereas "|" consists of
    // empty pieces only and gives an empty text. The lookup is case-sensitive, so "ENG" is not
    // found.
    const struct {
        std::string codes;
        std::string separator;
        std::string expected;
    } rows[] = {
        {"eng|ger", "__default__", "English|German"},
        {"eng", "__default__", "English"},
        {"deu", "|", "German"},
        {"qaa", "|", "Reserved for local use"},
        {"qtz", "|", "Reserved for local use"},
        {"qua", "|", "Unknown language"},
        {"xyz", "|", "Unknown language"},
        {"ENG", "|", "Unknown language"},
        {"", "|", "Unknown language"},
        {"|", "|", ""},
        {"||eng||", "|", "English"},
        {"eng|", "|", "English"},
        {"eng\n  fre", "\n  ", "English\n  French"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mpg123::languageName(row.codes, row.separator), row.expected) << row.codes;
    // The range runs from "qaa" to "qtz". "qaz" lies inside it, "qua" is past the second letter's
    // limit, "qa" is too short and "raa" has the wrong first letter.
    EXPECT_TRUE(mpg123::isLocalUseLanguage("qaz"));
    EXPECT_FALSE(mpg123::isLocalUseLanguage("qua"));
    EXPECT_FALSE(mpg123::isLocalUseLanguage("qa"));
    EXPECT_FALSE(mpg123::isLocalUseLanguage("raa"));
}

TEST(Id3v2, LanguageTable)
{
    // Both counts are pinned, so a change to the language table has to be repeated here.
    EXPECT_EQ(mpg123::languagePairCountForTesting(), 546u);
    EXPECT_EQ(mpg123::languageNames.size(), 506u);
    const struct {
        const char* code;
        const char* name;
    } rows[] = {
        {"mis", "Uncoded languages"},
        {"mul", "Multiple languages"},
        {"und", "Undetermined"},
        {"zxx", "No linguistic content; Not applicable"},
        {"gaa", "Ga"},
        {"ger", "German"},
        {"deu", "German"},
        {"chi", "Chinese"},
        {"zho", "Chinese"},
        {"nob", "Bokm\xE5l, Norwegian; Norwegian Bokm\xE5l"},
        {"vol", "Volap\xFCk"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mpg123::languageName(row.code, "|"), row.name) << row.code;
    // The local codes are recognised by their range and are not entries in the map, so code that
    // walks languageNames will not meet them.
    EXPECT_EQ(mpg123::languageNames.count("qaa"), 0u);
    const std::string provencal = mpg123::languageName("pro", "|");
    EXPECT_NE(provencal.find('\xE7'), std::string::npos);
    const std::size_t semicolon = provencal.find(';');
    ASSERT_NE(semicolon, std::string::npos);
    // Keeps the index below inside the text in case the semicolon is its last character.
    ASSERT_LT(semicolon + 1, provencal.size());
    // The name has no blank after its semicolon. The cast is needed because isalpha is undefined
    // for negative values, which a plain char above 0x7F may have.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(provencal[semicolon + 1]))) << provencal;
    for (const auto& [code, name] : mpg123::languageNames) {
        EXPECT_EQ(code.size(), 3u) << code;
        EXPECT_FALSE(name.empty()) << code;
    }
}

// --- ID3v2 records and dumps ---------------------------------------------------

namespace {
// A decoder text entry whose strings the test owns.
struct TextEntry {
    // The entry receives shallow copies of the two strings, so it is valid only as long as this
    // object lives. The identifier and the language are fixed fields without a terminator, hence
    // the exact counts of 4 and 3.
    TextEntry(const char* id, const char* language, const std::string& description, const std::string& value)
        : descriptionText(description), valueText(value)
    {
        std::memcpy(entry.id, id, 4);
        std::memcpy(entry.lang, language, 3);
        entry.description = descriptionText.value;
        entry.text = valueText.value;
    }
    DecoderString descriptionText;
    DecoderString valueText;
    mpg123_text entry{};
};
} // namespace

TEST(Id3v2, RecordAndDump)
{
    // A language of three zeros means none, and a text of just the encoding byte converts to an
    // empty description. The dump then leaves both parts out of the line.
    TextEntry languages("TLAN", "\0\0\0", std::string("\0", 1), std::string("\0eng\0ger", 8));
    TextEntry note("COMM", "eng", std::string("\0", 1), std::string("\0hello", 6));
    // The array holds another shallow copy of the entry, so the TextEntry objects above must stay
    // in scope until the tag is built.
    mpg123_text textList[] = {languages.entry};
    mpg123_text commentList[] = {note.entry};

    DecoderString mime(std::string("\0image/png", 10));
    DecoderString noText(std::string("\0", 1));
    std::vector<unsigned char> png(64, 0x89);
    mpg123_picture pictureList[3]{};
    pictureList[0].type = 3;
    pictureList[0].mime_type = mime.value;
    pictureList[0].description = noText.value;
    pictureList[0].size = png.size();
    pictureList[0].data = png.data();
    pictureList[1] = pictureList[0];
    // A picture without bytes is dropped, so the third one below moves up to index 1 in the result
    // and to "#2" in the dump.
    pictureList[1].size = 0;
    pictureList[2] = pictureList[0];
    // The type is a signed char in the library, and 0xFF reads back as -1. The record keeps the
    // sign, and the dump prints "unknown" (-1).
    pictureList[2].type = static_cast<char>(0xFF);

    mpg123_id3v2 record{};
    record.version = 4;
    record.text = textList;
    record.texts = 1;
    record.comment_list = commentList;
    record.comments = 1;
    record.picture = pictureList;
    record.pictures = 3;

    const mpg123::ID3v2 tag(&record);
    EXPECT_TRUE(tag.present);
    EXPECT_EQ(tag.tag, "ID3");
    EXPECT_EQ(tag.genre, 0u);
    ASSERT_EQ(tag.pictures.size(), 2u);
    // Compares the contents, all 64 bytes of them, and not merely the size.
    EXPECT_EQ(tag.pictures[0].data, png);
    EXPECT_EQ(tag.pictures[1].type, -1);

    // A list section has a count line, a BEGIN line, numbered entries and an END line. It appears
    // only when the list has entries, which is why no "Extras" line may occur.
    const std::vector<std::string> dump = lines(tag.toAString("\n", false));
    for (const char* line : {"Comments: 1...", "--- Comments BEGIN ---",
                             "#1 id=\"Comments\" (COMM); value=\"hello\"; language=\"English\" (eng);",
                             "--- Comments END   ---", "Pictures: 2...",
                             "#1 id=\"Attached picture\" (APIC); type=\"Front cover\" (3); mime=\"image/png\"; "
                             "size=64 Bytes;",
                             "#1 id=\"Language(s)\" (TLAN); value=\"English|German\" (eng|ger);",
                             "Version: \"ID3v2.4\" (4)"})
        EXPECT_TRUE(hasLine(dump, line)) << line;
    // Only the start is compared, as the mime type and size that follow match those of the first
    // picture.
    EXPECT_TRUE(hasLineStarting(dump, "#2 id=\"Attached picture\" (APIC); type=\"unknown\" (-1); "));
    EXPECT_FALSE(hasLineStarting(dump, "Extras"));
    EXPECT_EQ(dump.front(), "Album: \"\"");
    EXPECT_EQ(dump.back(), "Year: \"\"");

    // Without lists only the fixed lines remain.
    mpg123_id3v2 bare{};
    bare.version = 3;
    EXPECT_EQ(mpg123::ID3v2(&bare).toAString("\n", true),
              "mpg123::ID3v2::toAString()\nAlbum: \"\"\nArtist: \"\"\nComment: \"\"\nGenre: \"\"\nTitle: \"\"\n"
              "Version: \"ID3v2.3\" (3)\nYear: \"\"");
    // With no entries the heading and its separator remain and nothing follows.
    EXPECT_EQ(mpg123::ID3v2(&bare).stringifyTexts("\n", true), "mpg123::ID3v2::stringifyTexts()\n");
    EXPECT_FALSE(mpg123::ID3v2(nullptr).present);
    EXPECT_FALSE(mpg123::ID3v2().present);
}

TEST(Id3v2, HostileListsAreBounded)
{
    // The constructor reports skipped entries on stderr. Capturing must begin before the tag is
    // built and end before the checks that read the text.
    testing::internal::CaptureStderr();
    mpg123_id3v2 record{};
    // The count claims entries while the list pointer is null, so the pointer has to be checked
    // before the count is believed.
    record.texts = 100000; // with a null list
    record.pictures = 3;
    // Five entries above the limit: the first maxListEntries are kept and the message names the 5
    // left out.
    std::vector<mpg123_text> many(mpg123::maxListEntries + 5);
    for (auto& entry : many) {
        std::memcpy(entry.id, "\xFF\xFF\xFF\xFF", 4);
        mpg123_init_string(&entry.description);
        mpg123_init_string(&entry.text);
    }
    record.comment_list = many.data();
    record.comments = many.size();
    mpg123_picture pictures[3]{};
    static unsigned char byte = 1;
    // The picture claims 100 * 1024 * 1024 = 104857600 bytes but only one stands behind the
    // pointer. It must be refused by its size before a byte is copied, or the copy would read far
    // outside.
    pictures[0].size = 100u * 1024u * 1024u;
    pictures[0].data = &byte;
    pictures[1].size = 10;
    pictures[1].data = nullptr;
    // The one acceptable picture. Its type 0x80 is the lowest signed char and must come through as
    // -128.
    pictures[2].size = 1;
    pictures[2].data = &byte;
    pictures[2].type = static_cast<char>(0x80);
    record.picture = pictures;
    const mpg123::ID3v2 tag(&record);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(tag.texts.empty());
    EXPECT_EQ(tag.comments.size(), mpg123::maxListEntries);
    EXPECT_EQ(tag.comments[0].id, "????");
    ASSERT_EQ(tag.pictures.size(), 1u);
    EXPECT_EQ(tag.pictures[0].type, -128);
    EXPECT_NE(errors.find("mpg123::ID3v2::ID3v2() @comments: 5 entries skipped\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("mpg123::ID3v2::ID3v2() @pictures: Picture of 104857600 Bytes skipped\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("mpg123::ID3v2::ID3v2() @pictures: Picture without data skipped\n"), std::string::npos)
        << errors;
}

// --- Whole files through libmpg123 ---------------------------------------------

namespace {
// Builds one tag with the cases the dump must tell apart: values with a trailing or an inner zero,
// comments with a local and an unknown language, a picture without data and a text with encoding
// byte 5. The order of the calls matters, as it sets the numbering and which comment comes last.
std::string fullTag(int version)
{
    Id3v2Builder tag(version);
    tag.text("TIT2", 0, "Title")
        .text("TALB", 0, std::string("Album\0", 6))
        .text("TLAN", 0, std::string("eng\0ger", 7))
        .comment("eng", "", "english note")
        .comment("qaa", "mine", "local note")
        .comment("ENG", "", "upper note")
        .extra("mood", "calm")
        .picture(3, "image/png", "cover", std::string(64, '\x89'))
        .picture(4, "image/png", "", "")
        .text("TPE1", 5, "raw");
    return tag.bytes();
}

// The expected dump of fullTag. Only the version line differs between the versions. Ten frames
// went in, and nine come out as 3 comments, 1 extra, 1 picture and 4 texts, since the picture
// without data is dropped.
std::string v2Dump(int version)
{
    // Artist is the encoding-5 TPE1 frame, raw; Comment is the last comment
    // without a description.
    return "Album: \"Album\"\nArtist: \"\x05raw\"\nComment: \"upper note\"\nComments: 3...\n--- Comments BEGIN ---\n"
           "#1 id=\"Comments\" (COMM); value=\"english note\"; language=\"English\" (eng);\n"
           "#2 id=\"Comments\" (COMM); value=\"local note\"; description=\"mine\"; language=\"Reserved for local "
           "use\" (qaa);\n"
           "#3 id=\"Comments\" (COMM); value=\"upper note\"; language=\"Unknown language\" (ENG);\n"
           "--- Comments END   ---\nExtras: 1...\n--- Extras BEGIN ---\n"
           "#1 id=\"User defined text information frame\" (TXXX); value=\"calm\"; description=\"mood\";\n"
           "--- Extras END   ---\nGenre: \"\"\nPictures: 1...\n--- Pictures BEGIN ---\n"
           "#1 id=\"Attached picture\" (APIC); type=\"Front cover\" (3); mime=\"image/png\"; size=64 Bytes; "
           "description=\"cover\";\n--- Pictures END   ---\n"
           "Texts: 4...\n--- Texts BEGIN ---\n"
           "#1 id=\"Title/songname/content description\" (TIT2); value=\"Title\";\n"
           "#2 id=\"Album/Movie/Show title\" (TALB); value=\"Album\";\n"
           "#3 id=\"Language(s)\" (TLAN); value=\"English|German\" (eng|ger);\n"
           "#4 id=\"Lead performer(s)/Soloist(s)\" (TPE1); value=\"\x05raw\";\n"
           "--- Texts END   ---\nTitle: \"Title\"\nVersion: \"ID3v2." +
           std::to_string(version) + "\" (" + std::to_string(version) + ")\nYear: \"\"";
}
} // namespace

TEST(Id3v2, TagsReadBackFromFiles)
{
    testsupport::TempFolder folder("corvessa_id3");
    const std::string audio = testsupport::audio::silentFrames(40, false);
    const std::string v1 = testsupport::audio::id3v1Block("Tone", "Corvessa Tests", "Fixtures", "2026", "made by code",
                                                          191, 5);
    const std::string v1Dump = "Album: \"Fixtures\"\nArtist: \"Corvessa Tests\"\nComment: \"made by code\"\n"
                               "Genre: \"Psybient\" (191)\nTag: \"TAG\"\nTitle: \"Tone\"\nYear: \"2026\"";
    for (int version : {3, 4}) {
        const std::string path = folder / ("v2_" + std::to_string(version) + ".mp3");
        // The ID3v2 tag stands before the audio and the ID3v1 block is at the very end, where
        // decoders look for each.
        testsupport::writeBytes(path, fullTag(version) + audio + v1);
        const mpg123::Tags tags = mpg123::readTags(path);
        ASSERT_NE(tags.id3v2, nullptr) << version;
        ASSERT_NE(tags.id3v1, nullptr) << version;
        EXPECT_EQ(tags.id3v2->toAString("\n", false), v2Dump(version)) << version;
        EXPECT_EQ(tags.id3v1->toAString("\n", false), v1Dump) << version;
        EXPECT_TRUE(tags.id3v1->present);
    }

    const std::string onlyV1 = folder / "v1.mp3";
    testsupport::writeBytes(onlyV1, audio + v1);
    const mpg123::Tags v1Tags = mpg123::readTags(onlyV1);
    ASSERT_NE(v1Tags.id3v1, nullptr);
    EXPECT_EQ(v1Tags.id3v1->toAString("\n", false), v1Dump);
    ASSERT_NE(v1Tags.id3v2, nullptr);
    // With only an ID3v1 tag in the file the ID3v2 record still exists but is empty. Callers
    // therefore have to test present and not just the pointer.
    EXPECT_FALSE(v1Tags.id3v2->present);
}

TEST(Id3v2, HostileFilesGiveEmptyOrPartialTags)
{
    testsupport::TempFolder folder("corvessa_id3bad");
    const std::string audio = testsupport::audio::silentFrames(10, false);
    const std::string tag = fullTag(4);
    // Tag sizes are stored in four bytes of seven bits each. Four times 7F declares 268435455
    // bytes, 80 has a bit set that the format forbids, and 00 00 10 00 means 16 * 128 = 2048, just
    // the length of the filler in "random.mp3".
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty.mp3", ""},
        {"huge.mp3", std::string("ID3\x04\0\0\x7F\x7F\x7F\x7F", 10) + audio},
        {"highbit.mp3", std::string("ID3\x04\0\0\x80\x80\x80\x80", 10) + audio},
        {"cut.mp3", tag.substr(0, tag.size() / 2)},
        {"random.mp3", "ID3" + std::string("\x04\0\0\0\0\x10\x00", 7) + std::string(2048, '\xA5') + audio},
        {"bigtag.mp3", Id3v2Builder(3).text("TXXX", 0, std::string(40000, 'x')).bytes() + audio},
    };
    testing::internal::CaptureStderr();
    for (const auto& file : files) {
        const std::string path = folder / file.name;
        testsupport::writeBytes(path, file.bytes);
        const mpg123::Tags tags = mpg123::readTags(path);
        // Several of these files may give no record, so the pointer is tested. The dump's text is
        // not compared; building it has to finish without a crash.
        if (tags.id3v2)
            (void)tags.id3v2->toAString("\n", true);
        // A tag declared larger than the decoder is let hold gives no tags.
        if (std::string(file.name) == "huge.mp3") {
            EXPECT_EQ(tags.id3v1, nullptr);
            EXPECT_EQ(tags.id3v2, nullptr);
        }
        if (std::string(file.name) == "bigtag.mp3") {
            ASSERT_NE(tags.id3v2, nullptr);
            EXPECT_TRUE(tags.id3v2->present);
        }
    }
    // Failures show only in the results, never as text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The tag size is checked on the descriptor the decoder reads: the file is
// opened once.
TEST(Id3v2, TagsAreReadThroughOneOpenOfTheFile)
{
    testsupport::TempFolder folder("corvessa_id3open");
    const std::string path = folder / "tagged.mp3";
    testsupport::writeBytes(path, fullTag(3) + testsupport::audio::silentFrames(10, false));
    // The non-blocking mode lets the read loop below end once the queue is empty; otherwise its
    // last read would wait for another event.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // Each close between two opens keeps them two events (the kernel merges
    // like events that follow each other unread).
    ASSERT_GE(inotify_add_watch(watcher, path.c_str(), IN_OPEN | IN_CLOSE), 0);
    // The watch was added after the file was written, so the opening done by writeBytes is not
    // counted.
    const mpg123::Tags tags = mpg123::readTags(path);
    ASSERT_NE(tags.id3v2, nullptr);
    EXPECT_TRUE(tags.id3v2->present);
    int opens = 0;
    // The buffer is read as inotify_event records, so it needs their alignment, which a plain char
    // array does not promise.
    alignas(inotify_event) char events[4096];
    for (ssize_t got = read(watcher, events, sizeof events); got > 0; got = read(watcher, events, sizeof events))
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_OPEN) != 0)
                ++opens;
            // Events vary in length: a fixed head is followed by len bytes of name. Stepping by
            // the head alone would land inside a name whenever there is one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    close(watcher);
    EXPECT_EQ(opens, 1);
}
