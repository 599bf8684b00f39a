/*
 * Drives IniFile through real files and compares the section map, the saved bytes and the hash
 * with literal expectations. A test writes bytes into its own temporary folder, loads them,
 * perhaps changes the object, saves it and reads the file back. Two routes into the map are kept
 * apart throughout: file bytes are zero-extended, while narrow strings given to the API are
 * sign-extended, so the byte 0xE9 ends as U+00E9 by one route and U+FFE9 by the other. The tests
 * rely on POSIX modes, links and FIFOs, and on the Linux files /dev/zero and /proc/self/mem.
 */
#include "trellum/ini.h"

#include "trellum/conversion_list.h"
#include "trellum/hash.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Trellum::IniFile;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// GoogleTest constructs a new fixture object for each test, so files left by one test are not
// found by the next through folder_.
class TrellumIni : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return folder_ / name; }

    std::vector<std::string> entries() const { return folder_.entries(); }

    // Loads the bytes from a file through the path constructor.
    IniFile loaded(const std::string& bytes) const
    {
        // The name is fixed, so a second call in the same test overwrites the first file. The
        // returned object keeps this path, which is why a later save() lands in fixture.ini.
        const std::string path = file("fixture.ini");
        writeBytes(path, bytes);
        return IniFile(path);
    }

    // Must stay declared before dir_, whose initializer calls folder_.path(); members are
    // initialised in order of declaration.
    testsupport::TempFolder folder_{"ini_test"};
    const std::string dir_{folder_.path()};
};

} // namespace

TEST_F(TrellumIni, LineKinds)
{
    // One input and the whole map it must produce. A loaded file yields the unnamed section L""
    // even when it holds no keys, so rows whose text starts with a header still expect {L"", {}}.
    struct Row {
        const char* what;
        std::string bytes;
        IniFile::Sections expected;
    };
    // In the second row the empty key is first set to x by "=x" and then to nothing by the last
    // line "=", while "novalue" has no '=' and leaves no entry. In the header row, "[a] ; note"
    // loses '[' and the final 'e', which gives the name "a] ; not"; the name " b " shows that
    // header names are not trimmed. A repeated [a] starts that section afresh, so x and y are
    // gone, and of the two z lines the later one wins.
    const std::vector<Row> rows = {
        {"trimmed key line", "k=v\r\n[a]\r\n x = 1 \r\n", {{L"", {{L"k", L"v"}}}, {L"a", {{L"x", L"1"}}}}},
        {"split at first =", "a=b=c\n=x\nk=\nnovalue\n=\n",
         {{L"", {{L"a", L"b=c"}, {L"", L""}, {L"k", L""}}}}},
        {"no comment or header after a blank", " [a]\n ;c=1\n#c=1\n;d=1\n", {{L"", {{L";c", L"1"}, {L"#c", L"1"}}}}},
        {"header loses first and last character", "[a] ; note\r\nk=1\r\n[ b ]\nm=2",
         {{L"", {}}, {L"a] ; not", {{L"k", L"1"}}}, {L" b ", {{L"m", L"2"}}}}},
        // Each short header names (and resets) the unnamed section.
        {"short headers", "k=0\n[\r\nk=1\n[]\nm=2\n[a\nn=3\n", {{L"", {{L"n", L"3"}}}}},
        {"repeated header and key", "[a]\nx=1\ny=2\n[b]\nz=3\n[a]\nw=4\nz=5\nz=6",
         {{L"", {}}, {L"a", {{L"w", L"4"}, {L"z", L"6"}}}, {L"b", {{L"z", L"3"}}}}},
        {"header after a BOM is not one", "\xEF\xBB\xBF[a]\nk=1\n", {{L"", {{L"k", L"1"}}}}},
        {"bytes are zero-extended", "k=\xE9\n[\xFF]\n\xE9=\x80",
         {{L"", {{L"k", L"\x00E9"}}}, {L"\x00FF", {{L"\x00E9", L"\x0080"}}}}},
        {"CR-only line ends make one line", "a=1\rb=2\r", {{L"", {{L"a", L"1\rb=2"}}}}},
        {"NUL bytes are content", std::string("k=a\0b\n\0=1\n", 11),
         {{L"", {{L"k", std::wstring(L"a\0b", 3)}, {std::wstring(1, L'\0'), L"1"}}}}},
        {"empty file", "", {{L"", {}}}},
        {"blank keys and values trim to nothing", "\t = \v \nk\f=\fv\f\n", {{L"", {{L"", L""}, {L"k", L"v"}}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(loaded(row.bytes).sections, row.expected);
        // The same text goes through fromString as well, so that both entry points are held to one
        // table.
        IniFile parsed;
        parsed.fromString(row.bytes);
        // fromString refuses empty text and leaves the map empty, whereas an empty file loads as
        // one unnamed section; that row can therefore only be checked through the file.
        if (!row.bytes.empty()) {
            // Narrow text widens by sign extension, so only ASCII rows agree.
            bool ascii = true;
            // The unsigned type matters: where char is signed, a byte such as 0xE9 would be
            // negative and pass the test for being below 0x80.
            for (unsigned char c : row.bytes)
                ascii = ascii && c < 0x80;
            if (ascii) {
                EXPECT_EQ(parsed.sections, row.expected);
            }
        }
    }
}

TEST_F(TrellumIni, SavesTheCanonicalForm)
{
    // Saving writes the map, not the text that was read: the comment and the blanks around x and 1
    // are gone, and a blank line precedes the header.
    IniFile ini = loaded("; settings\r\nk=v\r\n[a]\r\n x = 1 \r\n");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(file("fixture.ini")), "k=v\r\n\r\n[a]\r\nx=1\r\n");

    // The unnamed section has no header, so an empty one writes nothing. The blank line before [a]
    // is written all the same, which is why this text starts with a line end.
    IniFile built;
    built.addSection(L"");
    built.setString("a", "k", "1");
    EXPECT_EQ(built.toString(), "\r\n[a]\r\nk=1\r\n");
    EXPECT_EQ(IniFile().toString(), "");
    IniFile onlyUnnamed;
    onlyUnnamed.addSection("");
    EXPECT_EQ(onlyUnnamed.toWString(), L"");
}

TEST_F(TrellumIni, LfAndCrLfFilesLoadAlike)
{
    const std::string lf = "; c\nk=v\n[a]\nx = 1\n[b]\n";
    std::string crlf;
    // Turns each line end into CR LF and copies other characters as they are, so the two texts
    // differ in nothing else.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(loaded(lf).sections, loaded(crlf).sections);
    EXPECT_EQ(loaded(lf).hash(), loaded(crlf).hash());
}

TEST_F(TrellumIni, ABoundedLoadRefusesALongerFileAndKeepsTheContent)
{
    const std::string path = file("big.ini");
    // Exactly four bytes against a bound of four: the bound itself is still allowed.
    writeBytes(path, "k=v\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path, 4));
    EXPECT_EQ(ini.getString("", "k", ""), "v");

    // Five bytes against a bound of four. The first four are a complete line k=w, so a load that
    // cut the file at the bound would change the value; the old "v" shows that nothing was parsed.
    writeBytes(path, "k=w\n;");
    EXPECT_FALSE(ini.load(path, 5 - 1));
    EXPECT_EQ(ini.getString("", "k", ""), "v");
    // /dev/zero never ends; only the head is looked at.
    EXPECT_FALSE(ini.load("/dev/zero", 1000));
    EXPECT_EQ(ini.getString("", "k", ""), "v");
}

// What a user, an update or a mod may leave in an INI file's place is never
// read: a FIFO is not waited on, a device link not read without end, a file
// over the bound not looked at. Each load says why, and keeps the content.
TEST_F(TrellumIni, OnlyARegularFileWithinTheBoundIsReadAndTheLoadSaysWhy)
{
    using Status = platform::DataFileStatus;
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // hang the test instead of failing it.
    const std::string fifo = file("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = file("zero.ini");
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    fs::create_directory(file("folder.ini"));
    const std::string large = file("large.ini");
    writeBytes(large, "k=w\n");
    // Grows the file to one byte over the default bound. The added bytes read as zeros and form
    // one long line without '=', so k=w remains the only entry when the file is loaded below.
    fs::resize_file(large, IniFile::defaultMaxBytes + 1);
    const std::string fine = file("fine.ini");
    writeBytes(fine, "k=v\n");

    const struct {
        std::string path;
        Status status;
    } cases[] = {{fifo, Status::NotRegular},       {zero, Status::NotRegular}, {file("folder.ini"), Status::NotRegular},
                 {large, Status::TooLarge},        {file("none.ini"), Status::Missing}};
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.path);
        IniFile ini;
        // A good load first gives the failing one something to destroy: afterwards the status must
        // be the new one while the content is still that of fine.ini.
        ASSERT_TRUE(ini.load(fine));
        EXPECT_EQ(ini.loadStatus(), Status::Read);
        // The unbounded load has the default bound.
        EXPECT_FALSE(ini.load(bad.path));
        EXPECT_EQ(ini.loadStatus(), bad.status);
        EXPECT_EQ(ini.getString("", "k", ""), "v");
        // A bound of 1000 given by the caller does not change the reason: a FIFO, a device link
        // and a folder are still refused for their kind, not for their size.
        EXPECT_FALSE(ini.load(bad.path, 1000));
        EXPECT_EQ(ini.loadStatus(), bad.status == Status::TooLarge ? Status::TooLarge : bad.status);
    }
    // The same file loads once the caller raises the bound by the one missing byte, so the refusal
    // above came from its size alone.
    IniFile wide;
    EXPECT_TRUE(wide.load(large, IniFile::defaultMaxBytes + 1));
    EXPECT_EQ(wide.getString("", "k", ""), "w");
}

TEST_F(TrellumIni, HashIsTheHashOfTheText)
{
    // The texts cover the empty file, keys without a header, a high byte, and a file whose first
    // line is a header.
    for (const std::string& text : {std::string(), std::string("k=v\n"), std::string("top=1\n[a]\nx = 1\ny=\xE9\n[b]\n"),
                                    std::string("[only]\nkey=value\n")}) {
        // The local variable hides the fixture's file() for the rest of the loop body. The hash is
        // taken over the canonical text of toWString(), not over the bytes read, so "x = 1" counts
        // as "x=1".
        const Trellum::IniFile file = loaded(text);
        EXPECT_EQ(file.hash(), Trellum::hash64(file.toWString())) << text;
    }
}

TEST_F(TrellumIni, HighBytesSurviveBothSaveForms)
{
    const std::string bytes = "k=\xE9\r\n";
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        // The file is loaded afresh for each form, so the second pass also proves that the first
        // save left bytes that load to the same value.
        IniFile ini = loaded(bytes);
        EXPECT_EQ(ini.sections[L""][L"k"], L"\x00E9");
        ASSERT_TRUE(ini.save(wide));
        EXPECT_EQ(readBytes(file("fixture.ini")), bytes);
    }
    // A value set through the narrow API (0xE9 widened to 0xFFE9) is written
    // as 0xE9 by both forms, and nothing after it is lost.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        IniFile ini;
        ini.path = L"";
        ini.setString("", "a", "\xE9");
        // Key b sorts after a and is therefore written after the value with the high character; a
        // writer that stopped at that character would lose this line.
        ini.setString("", "b", "after");
        // The type of the path picks the overload: a std::wstring takes the wide form, a
        // std::string the narrow one.
        ASSERT_TRUE(wide ? ini.saveAs(fs::path(file("narrow.ini")).wstring()) : ini.saveAs(file("narrow.ini")));
        EXPECT_EQ(readBytes(file("narrow.ini")), "a=\xE9\r\nb=after\r\n");
    }
}

TEST_F(TrellumIni, BadInputLoadsAndSavesBackByteForByte)
{
    // The literal is split because a hex escape takes in as many hex digits as follow; joined up,
    // the f of "first" would become part of \xBF.
    std::string garbage = "\xEF\xBB\xBF" "first=1\r\n";
    garbage += "long=" + std::string(10000, 'x') + "\r\n";
    garbage += "=\n==\n[\n[[\n";
    // The length is passed because the constructor from a plain C string would stop at the
    // embedded NUL. It counts the nine characters from n to the line feed.
    garbage += std::string("nul=a\0b\r\n", 9);
    garbage += "[bin\x01\x02\xFE]\n";
    // 37 is odd and so has no factor in common with 256: the steps 11, 48, 85 and so on pass
    // through each byte value once in 256 rounds, hence twice here. That includes line ends, '='
    // and '[' in arbitrary places.
    for (int i = 0; i < 512; ++i)
        garbage += static_cast<char>((i * 37 + 11) & 0xFF);
    garbage += "\nlast=\xFF\x80\x00end";
    IniFile first = loaded(garbage);
    // The garbage itself is not expected back, since a save writes only what the map holds. What
    // must hold is that the saved text is a fixed point: loading it gives the same map and the
    // same hash.
    ASSERT_TRUE(first.saveAs(file("copy.ini")));
    IniFile second(file("copy.ini"));
    EXPECT_EQ(second.sections, first.sections);
    EXPECT_EQ(second.hash(), first.hash());
    EXPECT_EQ(readBytes(file("copy.ini")), first.toString());
}

// Both routes replace a section named in the text as a whole. They differ in the sections it
// doesn't name: load keeps them, fromString drops them.
TEST_F(TrellumIni, LoadMergesAndFromStringReplaces)
{
    const std::string text = "k=1\n[a]\nx=2\n";
    writeBytes(file("merge.ini"), text);
    for (bool viaLoad : {true, false}) {
        SCOPED_TRACE(viaLoad);
        IniFile ini;
        ini.setString("b", "y", "3");
        ini.setString("a", "old", "4");
        // The text has a key before its first header, so the unnamed section is one of those
        // replaced and this entry must go too.
        ini.setString("", "old", "5");
        ASSERT_TRUE(viaLoad ? ini.load(file("merge.ini")) : ini.fromString(text));
        // The expected value is the route itself: "b" is still there after load (true) and gone
        // after fromString (false).
        EXPECT_EQ(ini.hasSection("b"), viaLoad);
        EXPECT_FALSE(ini.hasKey("a", "old"));
        EXPECT_FALSE(ini.hasKey("", "old"));
        EXPECT_EQ(ini.getString("a", "x", ""), "2");
    }
    IniFile ini;
    ini.setString("b", "y", "3");
    // Empty text counts as a failure and must not clear the map, although other text replaces all
    // of it.
    EXPECT_FALSE(ini.fromString(std::string()));
    EXPECT_TRUE(ini.hasKey("b", "y"));
}

TEST_F(TrellumIni, MissingFiles)
{
    IniFile ini;
    ini.setString("s", "k", "v");
    const IniFile::Sections before = ini.sections;
    EXPECT_FALSE(ini.load(file("missing.ini")));
    EXPECT_EQ(ini.sections, before);
    // A failed load still takes over the path it was given, so a following save() would create
    // that file.
    EXPECT_EQ(ini.path, fs::path(file("missing.ini")).wstring());
    EXPECT_FALSE(IniFile().load());

    // Constructing from a missing file isn't an error: the object starts without even the unnamed
    // section, and saving it creates a file of zero bytes.
    IniFile fresh(file("new.ini"));
    EXPECT_TRUE(fresh.sections.empty());
    EXPECT_TRUE(fresh.getSections().empty());
    ASSERT_TRUE(fresh.save());
    ASSERT_TRUE(fs::exists(file("new.ini")));
    EXPECT_EQ(fs::file_size(file("new.ini")), 0u);

    // A directory is not a settings file.
    fs::create_directory(file("folder.ini"));
    IniFile dir;
    dir.setString("s", "k", "v");
    EXPECT_FALSE(dir.load(file("folder.ini")));
    EXPECT_TRUE(dir.hasKey("s", "k"));

    // A file whose read fails part-way is not loaded: the kernel answers the
    // first read of this process's own memory file with an error.
    IniFile cut;
    cut.setString("s", "k", "v");
    EXPECT_FALSE(cut.load(std::string("/proc/self/mem")));
    // "before" is the map of the first object above; "cut" was given the same single entry, so the
    // two compare equal only if the failed read added and removed nothing.
    EXPECT_EQ(cut.sections, before);
}

TEST_F(TrellumIni, EqualContentHashesEqual)
{
    IniFile fromFile = loaded("; comment\r\n  k =  v  \r\n\r\n[Video]\r\n;x\r\nwidth= 1024\r\nheight =768\r\n");
    IniFile bySetters;
    // The values are set in another order than the file has them, height before width. The map
    // sorts its keys, so the canonical text and with it the hash do not depend on the order of
    // insertion.
    bySetters.setString("", "k", "v");
    bySetters.setInt("Video", "height", 768);
    bySetters.setInt("Video", "width", 1024);
    EXPECT_EQ(fromFile.hash(), bySetters.hash());
    EXPECT_EQ(fromFile.hash(), Trellum::IniFile(fromFile.sections).hash());

    for (const auto& [section, keys] : bySetters.sections) {
        for (const auto& entry : keys) {
            SCOPED_TRACE(entry.first);
            // Each pass changes one value in a fresh copy, for example 1024 to 10240, so every
            // value is shown to reach the hash on its own.
            IniFile changed = bySetters;
            changed.sections[section][entry.first] += L"0";
            EXPECT_NE(changed.hash(), bySetters.hash());
        }
    }
    // A section without keys still writes its header, so adding one changes the text and the hash.
    IniFile extraSection = bySetters;
    extraSection.addSection("Audio");
    EXPECT_NE(extraSection.hash(), bySetters.hash());
}

TEST_F(TrellumIni, SingleValueAccessors)
{
    IniFile ini;
    // On a miss the default is returned and, with storeDefaults off, nothing is added to the map.
    // Mind the argument order: in these calls getInt, getFloat and getBool take the default first,
    // the others take it last.
    EXPECT_EQ(ini.getInt(5, "s", "k"), 5);
    EXPECT_FALSE(ini.hasSection("s"));
    // The default does not come back untouched: it has the value of its six-digit text, 0.123457.
    EXPECT_EQ(ini.getFloat(0.1234567f, "s", "k"), 0.123457f);
    EXPECT_EQ(ini.getDouble("s", "k", 2.5), 2.5);
    EXPECT_EQ(ini.getChar("s", "k", 'q'), 'q');
    EXPECT_EQ(ini.getWChar(L"s", L"k", L'\x20AC'), L'\x20AC');
    EXPECT_TRUE(ini.getBool(true, "s", "k"));
    EXPECT_EQ(ini.getString("s", "k", "d"), "d");
    EXPECT_TRUE(ini.sections.empty());

    // A key with an empty value is present, so the defaults are not used. Floating reads throw,
    // while getInt gives 0 and getBool gives false.
    ini.setString("s", "empty", "");
    EXPECT_THROW(ini.getFloat(1.0f, "s", "empty"), std::invalid_argument);
    EXPECT_THROW(ini.getDouble("s", "empty", 1.0), std::invalid_argument);
    EXPECT_EQ(ini.getInt(7, "s", "empty"), 0);
    EXPECT_FALSE(ini.getBool(true, "s", "empty"));

    ini.setString("s", "big", "99999999999");
    ini.setString("s", "word", "abc");
    // Taken before the reads that throw, to show that a failed conversion leaves the map as it
    // was.
    const std::uint64_t before = ini.hash();
    EXPECT_THROW(ini.getInt(1, "s", "big"), std::out_of_range);
    EXPECT_THROW(ini.getFloat(1.0f, "s", "word"), std::invalid_argument);
    EXPECT_EQ(ini.getInt(1, "s", "word"), 0);
    EXPECT_EQ(ini.hash(), before);

    ini.setInt("t", "i", -42);
    ini.setFloat("t", "f", 1.5f);
    ini.setDouble("t", "d", 2.0);
    ini.setBool("t", "b", true);
    ini.setChar("t", "c", 'x');
    ini.setWChar(L"t", L"w", L'\x20AC');
    // The text form of each type: a whole double has no decimal point, and U+20AC is cut to its
    // low byte 0xAC in the narrow view. The map itself still holds the full character, as the
    // getWChar call below shows.
    const IniFile::NarrowSection expected = {{"b", "true"}, {"c", "x"},   {"d", "2"},
                                             {"f", "1.5"},  {"i", "-42"}, {"w", "\xAC"}};
    EXPECT_EQ(ini.getSection("t"), expected);
    EXPECT_EQ(ini.getWChar("t", "w", L'\0'), L'\x20AC');

    // A NUL character is stored as an empty value, not as a one-character string. Reading it back
    // gives NUL instead of the default 'z', because the key exists.
    ini.setChar("t", "c", '\0');
    EXPECT_EQ(ini.getString("t", "c", "d"), "");
    EXPECT_EQ(ini.getChar("t", "c", 'z'), '\0');
}

TEST_F(TrellumIni, BoolTexts)
{
    struct Row {
        const char* text;
        bool expected;
    };
    // Only the exact false texts in this table count as false. Case matters ("False" is true),
    // words such as "no" and "off" are true, and the blank in " 0" is not trimmed away.
    const Row rows[] = {{"false", false}, {"0", false},    {"0.0", false},  {"0.000000", false}, {"null", false},
                        {"", false},      {"False", true}, {"no", true},    {"off", true},       {"true", true},
                        {" 0", true},     {"1", true}};
    IniFile ini;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ini.setString("s", "k", row.text);
        // The default is the opposite of what is expected, so a getBool that fell back to it would
        // fail on each row.
        EXPECT_EQ(ini.getBool(!row.expected, "s", "k"), row.expected);
    }
}

TEST_F(TrellumIni, StoreDefaultsWritesMissesOnly)
{
    IniFile ini(file("defaults.ini"));
    // From here on a miss also writes the default into the map. The first getInt stores 5, so the
    // later call with default 9 finds that 5 and returns it.
    ini.storeDefaults = true;
    EXPECT_EQ(ini.getInt(5, "s", "k"), 5);
    EXPECT_EQ(ini.getString("s", "k", ""), "5");
    EXPECT_EQ(ini.getInt(9, "s", "k"), 5);
    EXPECT_EQ(ini.getFloat(0.1234567f, "s", "f"), 0.123457f);
    EXPECT_EQ(ini.getIntList({1, 2}, "s", "list", ","), (std::vector<int>{1, 2}));
    // The returned list is the default with its empty element, but the stored text is "a;b", as
    // the saved file shows. A second read would therefore give two elements, not three.
    EXPECT_EQ(ini.getStringList("s", "names", ";", {"a", "", "b"}), (std::vector<std::string>{"a", "", "b"}));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(file("defaults.ini")), "\r\n[s]\r\nf=0.123457\r\nk=5\r\nlist=1,2\r\nnames=a;b\r\n");

    IniFile off;
    EXPECT_EQ(off.getIntList({1}, "s", "k", ","), (std::vector<int>{1}));
    EXPECT_TRUE(off.sections.empty());
}

TEST_F(TrellumIni, ValueLists)
{
    IniFile ini;
    // Empty pieces between separators are skipped, and a blank before a number does no harm.
    ini.setString("s", "ints", "1,,2, 3");
    EXPECT_EQ(ini.getIntList({}, "s", "ints", ","), (std::vector<int>{1, 2, 3}));
    // When reading, each character of the separator splits on its own: the text never contains
    // ",;" as a pair, yet it is still cut at the commas.
    EXPECT_EQ(ini.getIntList({}, L"s", L"ints", L",;"), (std::vector<int>{1, 2, 3}));

    ini.setIntList("s", "k", ",", {1, 2, 3});
    EXPECT_EQ(ini.getString("s", "k", ""), "1,2,3");
    // When writing, the separator goes in whole between the elements, here "; ". The wide overload
    // takes the values first, the narrow one above takes them last.
    ini.setIntList({4, 5}, L"s", L"w", L"; ");
    EXPECT_EQ(ini.getString("s", "w", ""), "4; 5");
    ini.setBoolList("s", "k", ";", {true, false});
    EXPECT_EQ(ini.getString("s", "k", ""), "true;false");
    EXPECT_EQ(ini.getBoolList("s", "k", ";", {}), (std::vector<bool>{true, false}));

    // A character list takes the first character of each piece, so "ab" gives 'a' and the b is
    // ignored.
    ini.setString("s", "chars", "ab;c");
    EXPECT_EQ(ini.getCharList("s", "chars", ";", {}), (std::vector<char>{'a', 'c'}));
    EXPECT_EQ(ini.getWCharList("s", "chars", ";", {}), (std::vector<wchar_t>{L'a', L'c'}));

    // Empty strings are left out on writing, since reading would skip them anyway; the list does
    // not keep its length over a round trip.
    ini.setStringList("s", "names", ",", {"x", "", "y"});
    EXPECT_EQ(ini.getString("s", "names", ""), "x,y");
    ini.setWStringList({L"p", L"q"}, L"s", L"wide", L"|");
    EXPECT_EQ(ini.getWStringList("s", "wide", "|", {}), (std::vector<std::wstring>{L"p", L"q"}));
    ini.setString("s", "high", "\xE9,b");
    EXPECT_EQ(ini.getWStringList("s", "high", ",", {}), (std::vector<std::wstring>{L"\xFFE9", L"b"}));
    EXPECT_EQ(ini.getStringList("s", "high", ",", {}), (std::vector<std::string>{"\xE9", "b"}));

    ini.setFloatList("s", "floats", ",", {1.5f, 2.0f});
    EXPECT_EQ(ini.getString("s", "floats", ""), "1.5,2");
    EXPECT_EQ(ini.getFloatList("s", "floats", ",", {}), (std::vector<float>{1.5f, 2.0f}));
    ini.setDoubleList("s", "doubles", ",", {0.25, -1.0});
    EXPECT_EQ(ini.getDoubleList("s", "doubles", ",", {}), (std::vector<double>{0.25, -1.0}));
    // One bad element makes the whole read throw; there is no partial list and no fallback to the
    // default.
    ini.setString("s", "bad", "1,x");
    EXPECT_THROW(ini.getDoubleList("s", "bad", ",", {}), std::invalid_argument);
    // The NUL becomes an empty text and is then dropped like any empty element, so no doubled "--"
    // appears.
    ini.setCharList("s", "cl", "-", {'a', '\0', 'b'});
    EXPECT_EQ(ini.getString("s", "cl", ""), "a-b");

    // Forwarding by type.
    EXPECT_EQ(ini.get<std::string>("s", "k", ""), "true;false");
    EXPECT_EQ(ini.get<char>("s", "chars", 'z'), 'a');
    EXPECT_EQ(ini.get<std::vector<char>>(L"s", L"chars", L";", std::vector<char>{}), (std::vector<char>{'a', 'c'}));
    EXPECT_EQ(ini.get<std::vector<std::string>>("s", "names", ",", std::vector<std::string>{}),
              (std::vector<std::string>{"x", "y"}));
    ini.set<std::string>("u", "s", std::string("v"));
    ini.set<char>("u", "c", 'c');
    ini.set<std::vector<std::string>>("u", "l", ",", std::vector<std::string>{"1", "2"});
    ini.set<std::vector<char>>("u", "m", ",", std::vector<char>{'m', 'n'});
    EXPECT_EQ(ini.getSection("u"), (IniFile::NarrowSection{{"c", "c"}, {"l", "1,2"}, {"m", "m,n"}, {"s", "v"}}));
}

TEST_F(TrellumIni, SectionsAndKeys)
{
    IniFile ini = loaded("u=1\n[b]\nk=2\n[a]\nx=1\ny=2\n");
    // Names come back in map order, not in file order: the text has [b] before [a], and the
    // unnamed section sorts first.
    EXPECT_EQ(ini.getSections(), (std::vector<std::string>{"", "a", "b"}));
    EXPECT_EQ(ini.getSectionsW(), (std::vector<std::wstring>{L"", L"a", L"b"}));
    EXPECT_EQ(ini.getKeys("a"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(ini.getValues(L"a"), (std::vector<std::wstring>{L"1", L"2"}));

    // Adding an existing section reports false and keeps its keys, unlike a repeated header in a
    // file, which empties the section.
    EXPECT_FALSE(ini.addSection("a"));
    EXPECT_TRUE(ini.hasKey("a", "x"));
    EXPECT_TRUE(ini.addSection("c"));
    // Replaces the section as a whole: x and y are gone, not merged with z.
    ini.setSection("a", {{"z", "9"}});
    EXPECT_EQ(ini.getSection(L"a"), (IniFile::Section{{L"z", L"9"}}));

    EXPECT_TRUE(ini.getSection("missing").empty());
    EXPECT_TRUE(ini.getKeys("missing").empty());
    EXPECT_TRUE(ini.getValues("missing").empty());
    EXPECT_FALSE(ini.hasSection("missing"));
    // Removing from a section that does not exist must not create it, which the next check
    // confirms.
    EXPECT_FALSE(ini.removeKey("missing", "k"));
    EXPECT_FALSE(ini.hasSection("missing"));

    // Taking out the last key leaves the empty section in place, and it is still written as a bare
    // header. Only removeSection takes the name away.
    EXPECT_TRUE(ini.removeKey("b", "k"));
    EXPECT_FALSE(ini.removeKey("b", "k"));
    EXPECT_TRUE(ini.hasSection("b"));
    EXPECT_EQ(ini.toString(), "u=1\r\n\r\n[a]\r\nz=9\r\n\r\n[b]\r\n\r\n[c]\r\n");
    EXPECT_TRUE(ini.removeSection("b"));
    EXPECT_FALSE(ini.removeSection("b"));
    EXPECT_EQ(ini.getAll(), (IniFile::NarrowSections{{"", {{"u", "1"}}}, {"a", {{"z", "9"}}}, {"c", {}}}));
    EXPECT_EQ(ini.getAllW(), ini.sections);
}

TEST_F(TrellumIni, NarrowAndWideHighBytes)
{
    // A file byte 0xE9 is U+00E9; the narrow API widens 0xE9 to U+FFE9.
    IniFile ini = loaded("[s]\n\xE9=file\n");
    EXPECT_FALSE(ini.hasKey("s", "\xE9"));
    EXPECT_EQ(ini.getString("s", "\xE9", "none"), "none");
    EXPECT_TRUE(ini.hasKey(L"s", L"\x00E9"));

    // Both narrow to the same key; the first in map order (U+00E9) wins.
    ini.setString("s", "\xE9", "api");
    EXPECT_EQ(ini.getSection("s"), (IniFile::NarrowSection{{"\xE9", "file"}}));
    EXPECT_EQ(ini.getAll()["s"], (IniFile::NarrowSection{{"\xE9", "file"}}));
    // A list can hold both keys, so here the two entries show up as two equal names instead of
    // folding into one as in a map.
    EXPECT_EQ(ini.getKeys("s"), (std::vector<std::string>{"\xE9", "\xE9"}));
}

TEST_F(TrellumIni, ConstructorsFromMaps)
{
    IniFile narrow(IniFile::NarrowSections{{"s", {{"k", "\xE9"}}}});
    EXPECT_EQ(narrow.sections, (IniFile::Sections{{L"s", {{L"k", L"\xFFE9"}}}}));
    // An object made from a map has no path, so save() has nowhere to write until one is set or
    // saveAs is used.
    EXPECT_TRUE(narrow.path.empty());
    EXPECT_FALSE(narrow.storeDefaults);
    IniFile wide(IniFile::Sections{{L"s", {{L"k", L"v"}}}});
    EXPECT_EQ(wide.toString(), "\r\n[s]\r\nk=v\r\n");
    EXPECT_NE(wide.id(), narrow.id());
}

TEST_F(TrellumIni, SaveReplacesAtomically)
{
    const std::string path = file("settings.ini");
    writeBytes(path, "old=1\r\n");
    IniFile ini(path);
    ini.setString("", "new", "2");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(path), "new=2\r\nold=1\r\n");
    // The folder must hold nothing but the settings file, so whatever a save creates on the way is
    // gone once it returns.
    EXPECT_EQ(entries(), (std::vector<std::string>{"settings.ini"}));

    // Backslashes in a stored path are folder separators.
    fs::create_directory(file("sub"));
    IniFile back;
    back.setString("", "k", "v");
    ASSERT_TRUE(back.saveAs(dir_ + "\\sub\\back.ini"));
    EXPECT_EQ(readBytes(file("sub/back.ini")), "k=v\r\n");
}

TEST_F(TrellumIni, SaveKeepsPermissionBits)
{
    // The umask belongs to the whole process, so the old one is kept and put back at the end. With
    // 022 in force, a file merely created with 0660 would come out as 0640; the second case thus
    // fails unless the mode is set explicitly.
    const mode_t oldMask = ::umask(022);
    for (mode_t mode : {mode_t(0600), mode_t(0660), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        const std::string path = file("mode.ini");
        writeBytes(path, "a=1\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        IniFile ini(path);
        ini.setString("", "b", "2");
        ASSERT_TRUE(ini.save());
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
    // A new file gets 0666 less the umask.
    IniFile fresh;
    fresh.setString("", "k", "v");
    ASSERT_TRUE(fresh.saveAs(file("fresh.ini")));
    struct stat st {};
    ASSERT_EQ(::stat(file("fresh.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::umask(oldMask);
}

TEST_F(TrellumIni, FailedSavesChangeNothing)
{
    IniFile ini;
    ini.setString("", "k", "v");
    // There is no path yet, so save() reports failure.
    EXPECT_FALSE(ini.save());

    // The parent folder does not exist, and a save must not create it.
    EXPECT_FALSE(ini.saveAs(file("missing/settings.ini")));
    EXPECT_FALSE(fs::exists(file("missing")));

    fs::create_directory(file("adir"));
    EXPECT_FALSE(ini.saveAs(file("adir")));
    EXPECT_TRUE(fs::is_directory(file("adir")));

    // A unit no byte widens to names no file.
    EXPECT_FALSE(ini.saveAs(fs::path(file("")).wstring() + L"\x0100.ini"));
    // A C path would end at the NUL and name a file "nul"; the list of entries below shows that no
    // such file appears.
    EXPECT_FALSE(ini.saveAs(file("nul") + std::string(1, '\0') + ".ini"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"adir"}));
}

TEST_F(TrellumIni, SaveIntoReadOnlyFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    const std::string path = file("settings.ini");
    // The comment would not survive a save, so comparing bytes also catches a rewrite that left
    // the values alone.
    const std::string old = "; hand-edited\r\nk=old\r\n";
    writeBytes(path, old);
    IniFile ini(path);
    ini.setString("", "k", "new");
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // which a save by replacement needs. The mode is restored straight after the save, before the
    // checks.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    EXPECT_FALSE(ini.save());
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(entries(), (std::vector<std::string>{"settings.ini"}));
}

TEST_F(TrellumIni, SaveOverAReadOnlyFileKeepsIt)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores file permissions";
    const std::string path = file("locked.ini");
    const std::string old = "; kept as it is\r\nk=old\r\n";
    writeBytes(path, old);
    // POSIX rename asks for permission on the folder, not on the file being replaced, so a
    // replacement could succeed here. The save has to respect the file's own read-only mode as
    // well.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    IniFile ini(path);
    ini.setString("", "k", "new");
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(entries(), (std::vector<std::string>{"locked.ini"}));
}

TEST_F(TrellumIni, SaveReplacesASymbolicLinkAndLeavesWhatItNames)
{
    fs::create_directory(file("real"));
    const std::string target = file("real/settings.ini");
    writeBytes(target, "k=old\r\n");
    const std::string link = file("settings.ini");
    // The new file takes the place of the link itself. The target keeps its old text, so a
    // settings file shared through a link is no longer shared after a save.
    fs::create_symlink(target, link);
    IniFile ini(link);
    ini.setString("", "k", "new");
    ASSERT_TRUE(ini.save());
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(link), "k=new\r\n");
    EXPECT_EQ(readBytes(target), "k=old\r\n");
}

TEST_F(TrellumIni, ValueListConversionsElementByElement)
{
    using Trellum::convert;
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<std::string>{"a", "\xE9"}),
              (std::vector<std::wstring>{L"a", L"\xFFE9"}));
    // Unlike the list accessors of IniFile, these conversions keep empty elements, so the result
    // has as many elements as the input.
    EXPECT_EQ(convert<std::vector<std::string>>(std::vector<std::wstring>{L"\x20AC", L""}),
              (std::vector<std::string>{"\xAC", ""}));
    EXPECT_EQ(convert<std::vector<bool>>(std::vector<std::wstring>{L"0", L"no", L""}),
              (std::vector<bool>{false, true, false}));
    // A text without a number gives 0 for int, but an element out of range, or an empty text read
    // as float, throws and abandons the whole list.
    EXPECT_EQ(convert<std::vector<int>>(std::vector<std::wstring>{L" 3", L"x", L"-7"}),
              (std::vector<int>{3, 0, -7}));
    EXPECT_THROW(convert<std::vector<int>>(std::vector<std::wstring>{L"1", L"99999999999"}), std::out_of_range);
    EXPECT_THROW(convert<std::vector<float>>(std::vector<std::wstring>{L"1", L""}), std::invalid_argument);
    // Only the first character of each text counts, cut to its low byte for char; an empty text
    // gives NUL. In the other direction NUL becomes an empty text again.
    EXPECT_EQ(convert<std::vector<char>>(std::vector<std::wstring>{L"\x20AC", L""}), (std::vector<char>{'\xAC', 0}));
    EXPECT_EQ(convert<std::vector<wchar_t>>(std::vector<std::wstring>{L"\x20AC" L"x", L""}),
              (std::vector<wchar_t>{L'\x20AC', 0}));
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<bool>{true, false}),
              (std::vector<std::wstring>{L"true", L"false"}));
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<int>{-1, 20}), (std::vector<std::wstring>{L"-1", L"20"}));
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<float>{0.1234567f, 2.0f}),
              (std::vector<std::wstring>{L"0.123457", L"2"}));
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<double>{1.5, -0.25}),
              (std::vector<std::wstring>{L"1.5", L"-0.25"}));
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<char>{'a', '\0', '\xE9'}),
              (std::vector<std::wstring>{L"a", L"", L"\xFFE9"}));
    EXPECT_EQ(convert<std::vector<std::wstring>>(std::vector<wchar_t>{L'\x20AC', 0}),
              (std::vector<std::wstring>{L"\x20AC", L""}));
}
