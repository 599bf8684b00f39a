/*
 * Checks the WMI-style query layer against a made-up machine. Tests write small copies of system
 * files into a temporary folder, point the provider's system root at it, run a query, and compare
 * the rows with values worked out by hand. The system root and the display facts are process-wide
 * settings, so the fixture resets them around each query test. The value holder, datetime and
 * counter tests use no fixture: the first two feed values in directly, and the last can only check
 * bounds, since the figures depend on the machine.
 */
#include "trellum/wmi.h"

#include "platform/system_files.h"
#include "platform/variant.h"
#include "platform/wmi_provider.h"
#include "trellum/conversion.h"
#include "trellum/json.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::Variant;
using Trellum::WmiQuery;
using Trellum::WmiVariant;

namespace {

// Sets the type alone and leaves the payload fields at their defaults, which is also how the table
// below tests types whose text depends on nothing but the type.
Variant make(std::uint16_t type)
{
    Variant v;
    v.type = type;
    return v;
}

// Fills only the signed field. The type is not checked against it, so the caller must pair a type
// with the field its reader uses.
Variant signedOf(std::uint16_t type, std::int64_t value)
{
    Variant v = make(type);
    v.signedValue = value;
    return v;
}

Variant unsignedOf(std::uint16_t type, std::uint64_t value)
{
    Variant v = make(type);
    v.unsignedValue = value;
    return v;
}

Variant realOf(std::uint16_t type, double value)
{
    Variant v = make(type);
    v.realValue = value;
    return v;
}

Variant textOf(std::uint16_t type, const std::wstring& text)
{
    Variant v = make(type);
    v.text = text;
    return v;
}

// A list carries the combined type VT_ARRAY | VT_BSTR, and its elements go into texts, not into
// the single text field.
Variant listOf(const std::vector<std::wstring>& texts)
{
    Variant v = make(platform::VT_ARRAY | platform::VT_BSTR);
    v.texts = texts;
    return v;
}

const wchar_t* const kSoundQuery = L"Select Name from Win32_SoundDevice";
const wchar_t* const kVideoQuery = L"Select AdapterRAM,CurrentBitsPerPixel,CurrentHorizontalResolution,"
                                   L"CurrentRefreshRate,CurrentVerticalResolution,DriverVersion,Name from "
                                   L"Win32_VideoController";

// Two cards in the layout of /proc/asound/cards, two lines each. The expected device name is what
// follows " - " on the numbered line, so card 0 gives "HDA Intel PCH" and card 1 "USB Audio". The
// indented second lines must not produce rows of their own.
const char* const kTwoCards = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                              "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
                              " 1 [Device         ]: USB-Audio - USB Audio\n"
                              "                      C-Media USB Audio at usb-0000:00:14.0-2, full speed\n";

// A fixture /proc and /sys for the provider, and no display facts.
class SystemFolder : public ::testing::Test {
protected:
    // Display facts set elsewhere in the process would add or alter a video row, so they are
    // cleared here as well as in TearDown.
    void SetUp() override
    {
        platform::setSystemRoot(dir_.string());
        platform::clearDisplayFacts();
    }
    // GoogleTest calls this before the fixture's members are destroyed, so the provider stops
    // looking at the folder while folder_ still exists.
    void TearDown() override
    {
        platform::setSystemRoot("");
        platform::clearDisplayFacts();
    }

    // Parent folders come first because an ofstream does not create them. The stream is a
    // temporary, closed at the end of its statement, so the content is in place before a query
    // reads it. A second call with the same path replaces the content.
    void write(const std::string& path, const std::string& content)
    {
        fs::create_directories((dir_ / path).parent_path());
        std::ofstream(dir_ / path, std::ios::binary) << content;
    }

    // card<N>/device with a driver link and, when given, the memory file.
    void card(int number, const char* driver, const char* vram)
    {
        // Number 10, for example, becomes sys/class/drm/card10/device below the fixture root.
        const fs::path device = dir_ / "sys/class/drm" / ("card" + std::to_string(number)) / "device";
        fs::create_directories(device);
        // The link dangles, as nothing is made under bus/pci/drivers. That is enough, because the
        // expected adapter name is just the last part of the link's target, such as "amdgpu".
        if (driver != nullptr)
            fs::create_symlink(std::string("../../../../bus/pci/drivers/") + driver, device / "driver");
        // The text is written as given, so a caller can pass a trailing newline, none at all, or
        // something that is not a number.
        if (vram != nullptr)
            std::ofstream(device / "mem_info_vram_total") << vram;
    }

    // Hands ownership of the query to the caller. The result of executeW can be dropped because it
    // is the query itself. Files and display facts have to be set up before the call.
    static std::unique_ptr<WmiQuery> run(const std::wstring& query)
    {
        std::unique_ptr<WmiQuery> q(WmiQuery::createDefault());
        q->executeW(query);
        return q;
    }

    // Must stay declared before dir_, whose initializer reads folder_.path(); members are
    // initialized in order of declaration.
    testsupport::TempFolder folder_{"trellum_wmi_test"};
    fs::path dir_{folder_.path()};
};

// Adds nothing to the fixture; TEST_F takes the suite name from the class, so this gives the query
// tests theirs.
class TrellumWmiQuery : public SystemFolder {};

} // namespace

// --- Value holder ---------------------------------------------------------------------

TEST(TrellumWmiVariant, TextOfEachType)
{
    using namespace platform;
    struct Row {
        Variant value;
        std::wstring text;
    };
    // Numbers worth tracing: VT_BOOL is true for -1, and 1 reads as false. VT_INT_PTR keeps the
    // low 32 bits as signed, so 0xFFFFFFFB is 4294967291 - 4294967296 = -5; VT_UINT_PTR cuts
    // 0x1FFFFFFFF to 4294967295. VT_CY shows the raw count without its scale of 10000. A VT_DATE
    // text does not pad the seconds ("14:30:5"), unlike wmiDateTimeText. 0x80040205 is IDispatch
    // error 5, counted from 0x80040200, which itself is unknown. Text ends at the first NUL, and
    // list elements lose trailing spaces.
    const std::vector<Row> rows = {
        {Variant(), L"[empty]"},
        {make(VT_NULL), L"null"},
        {signedOf(VT_BOOL, 1), L"false"},
        {signedOf(VT_BOOL, -1), L"true"},
        {realOf(VT_R8, 3.0), L"3"},
        {realOf(VT_R8, 2.5), L"2.5"},
        {realOf(VT_R4, static_cast<double>(0.1f)), L"0.1"},
        {realOf(VT_DECIMAL, -0.25), L"-0.25"},
        {signedOf(VT_I4, -5), L"-5"},
        {signedOf(VT_I8, 8589934592LL), L"8589934592"},
        {signedOf(VT_CY, 12345), L"12345"},
        {signedOf(VT_INT_PTR, 0xFFFFFFFBLL), L"-5"},
        {unsignedOf(VT_UI4, 4294967295ULL), L"4294967295"},
        {unsignedOf(VT_UI8, 18446744073709551615ULL), L"18446744073709551615"},
        {unsignedOf(VT_UINT_PTR, 0x1FFFFFFFFULL), L"4294967295"},
        {textOf(VT_BSTR, std::wstring(L"ab\0cd", 5)), L"ab"},
        {textOf(VT_DATE, L"20231225143005.123456+060"), L"2023-12-25 14:30:5.123"},
        {textOf(VT_DATE, L"yesterday"), L""},
        {make(15), L"[undefined:15]"},
        {make(32), L"[undefined:32]"},
        {make(0x2001), L"[undefined:8193]"},
        {make(VT_ILLEGAL), L"[illegal]"},
        {make(VT_DISPATCH), L"[dispatch]"},
        {unsignedOf(VT_PTR, 0x1234), L"[pointer]"},
        {make(VT_RECORD), L"[record]"},
        {make(VT_BLOB_OBJECT), L"[object:blob]"},
        {make(VT_VERSIONED_STREAM), L"[stream:versioned]"},
        {make(VT_ARRAY | VT_VARIANT), L"[array:variant]"},
        {make(VT_BYREF), L"[byref]"},
        {listOf({}), L"[]"},
        {listOf({L"a", L"b "}), L"[a, b]"},
        {unsignedOf(VT_ERROR, 0x80040205u), L"Error: IDispatch error #5"},
        {unsignedOf(VT_ERROR, 0x87654321u), L"Error: Unknown error 0x87654321"},
        {unsignedOf(VT_ERROR, 0x80070002u), L"Error: The system cannot find the file specified."},
        {unsignedOf(VT_ERROR, 0x80040200u), L"Error: Unknown error 0x80040200"},
    };
    // The type is checked next to the text, so a holder has to keep even an undefined type number
    // unchanged.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.type);
        const WmiVariant holder(row.value);
        EXPECT_EQ(holder.toStringW(), row.text);
        EXPECT_EQ(holder.type(), row.value.type);
    }
    // The narrowing to 32 bits applies to the number read back, not only to its text.
    EXPECT_EQ(WmiVariant(signedOf(VT_INT_PTR, 0xFFFFFFFBLL)).asInt64(), -5);
    // List elements are cut at an embedded NUL too: three characters "y\0z" come back as "y".
    EXPECT_EQ(WmiVariant(listOf({L"x", std::wstring(L"y\0z", 3)})).array(), (std::vector<std::string>{"x", "y"}));
}

TEST(TrellumWmiVariant, CopiesOwnTheirNestedHolders)
{
    // Builds two levels, outer holding middle holding inner, so that a copy which duplicates only
    // the first level would be caught.
    Variant inner = textOf(platform::VT_BSTR, L"deep");
    Variant middle = make(platform::VT_VARIANT);
    middle.nested = std::make_unique<Variant>(inner);
    Variant outer = make(platform::VT_VARIANT);
    outer.nested = std::make_unique<Variant>(middle);

    // Held by pointer so that it can be destroyed before its copies are read for the last time.
    auto original = std::make_unique<WmiVariant>(outer);
    WmiVariant copy(*original);
    WmiVariant assigned;
    assigned = *original;
    const WmiVariant& itself = assigned;
    assigned = itself; // self-assignment keeps the value
    EXPECT_EQ(copy.toString(), "deep");
    EXPECT_EQ(assigned.toString(), "deep");
    ASSERT_NE(copy.nested(), nullptr);
    // Equal text alone would also pass with a shared holder; different addresses prove that each
    // copy has its own.
    EXPECT_NE(copy.nested(), original->nested());
    EXPECT_NE(assigned.nested(), original->nested());
    // With the original gone, walking both levels of the copy works only if the copy owns them.
    original.reset();
    EXPECT_EQ(copy.nested()->nested()->textW(), L"deep");

    // A VT_VARIANT without a payload holds an empty nested holder.
    EXPECT_EQ(WmiVariant(make(platform::VT_VARIANT)).toStringW(), L"[empty]");
}

// After clear() the type is 0 and the text "[empty]", yet asUInt64() still returns the 7 stored
// before. Callers must look at the type, not the number, to tell whether a holder is empty.
TEST(TrellumWmiVariant, ClearKeepsOnlyTheUnsignedValue)
{
    WmiVariant holder(unsignedOf(platform::VT_UI4, 7));
    holder.clear();
    EXPECT_EQ(holder.type(), 0);
    EXPECT_EQ(holder.asUInt64(), 7u);
    EXPECT_EQ(holder.toString(), "[empty]");
    WmiVariant text(textOf(platform::VT_BSTR, L"t"));
    text.clear();
    EXPECT_EQ(text.textW(), L"");
}

// --- Queries ----------------------------------------------------------------------------

TEST_F(TrellumWmiQuery, SoundDevicesFromTheCardList)
{
    write("proc/asound/cards", kTwoCards);
    std::unique_ptr<WmiQuery> q(WmiQuery::createW(L"root\\CIMV2"));
    ASSERT_TRUE(q->connected());
    // executeW returns the query it was called on, so calls can be chained.
    EXPECT_EQ(q->executeW(kSoundQuery), q.get());
    ASSERT_EQ(q->rows().size(), 2u);
    EXPECT_EQ(q->valueW(L"Name", 0).toString(), "HDA Intel PCH");
    EXPECT_EQ(q->value("Name", 1).toString(), "USB Audio");
    EXPECT_EQ(q->row(1).at(L"Name").textW(), L"USB Audio");
    EXPECT_EQ(q->firstValue().toString(), "HDA Intel PCH");
    // Property lookup is case-sensitive, unlike class and property names inside a query. A wrong
    // name or a row past the end gives an empty value or an empty row, not an exception.
    EXPECT_EQ(q->valueW(L"name", 0).toString(), "[empty]");
    EXPECT_EQ(q->valueW(L"Name", 2).toString(), "[empty]");
    EXPECT_TRUE(q->row(2).empty());
    EXPECT_EQ(Trellum::jsonStringify(q->toJson()), "[{\"Name\":\"HDA Intel PCH\"},{\"Name\":\"USB Audio\"}]");

    // A query nobody answers: lookups give nothing, the old rows stay.
    q->execute("Select Name from Win32_Processor");
    // An empty query text marks the failure, and the lookups and toJson() go by it. rows() does
    // not: it still returns the two sound devices, so its size alone does not show that the last
    // query succeeded.
    EXPECT_EQ(q->queryText(), L"");
    EXPECT_EQ(q->valueW(L"Name", 0).toString(), "[empty]");
    EXPECT_EQ(q->firstValue().toString(), "[empty]");
    EXPECT_TRUE(q->row(0).empty());
    EXPECT_EQ(q->rows().size(), 2u);
    EXPECT_EQ(Trellum::jsonStringify(q->toJson()), "null");
}

TEST_F(TrellumWmiQuery, OnlyRootCimv2Connects)
{
    write("proc/asound/cards", kTwoCards);
    // Case is ignored and either slash is accepted, but the whole path must match: leaving out the
    // root or adding a further level does not connect.
    const std::vector<std::pair<std::string, bool>> spaces = {
        {"root\\cimv2", true}, {"ROOT/CIMV2", true},   {"Root\\CIMV2", true},  {"root\\nothing", false},
        {"cimv2", false},      {"root\\cimv2\\x", false}, {"", false},
    };
    for (const auto& [space, connects] : spaces) {
        SCOPED_TRACE(space);
        std::unique_ptr<WmiQuery> q(WmiQuery::create(space));
        EXPECT_EQ(q->connected(), connects);
        // Running a query on an unconnected object is allowed and leaves it without rows.
        q->executeW(kSoundQuery);
        EXPECT_EQ(q->rows().size(), connects ? 2u : 0u);
        EXPECT_EQ(q->valueW(L"Name", 0).toStringW(), connects ? L"HDA Intel PCH" : L"[empty]");
    }
    // An unknown namespace answers "[empty]" everywhere.
    std::unique_ptr<WmiQuery> nothing(WmiQuery::createW(L"root\\nothing"));
    EXPECT_EQ(nothing->executeW(kSoundQuery), nothing.get());
    EXPECT_EQ(nothing->queryText(), L"");
    EXPECT_EQ(nothing->value("Name", 0).toString(), "[empty]");
    EXPECT_EQ(nothing->firstValue().toString(), "[empty]");
    EXPECT_TRUE(nothing->row(0).empty());
    EXPECT_EQ(Trellum::jsonStringify(nothing->toJson()), "null");

    std::unique_ptr<WmiQuery> first(WmiQuery::createDefault());
    std::unique_ptr<WmiQuery> second(WmiQuery::createDefault());
    // Ids go up by one per query created, so nothing may create another query between these two.
    EXPECT_EQ(second->id(), first->id() + 1);
}

TEST_F(TrellumWmiQuery, VideoControllerFromSysfs)
{
    // 8589934592 is 2^33, too large for 32 bits, and the trailing newline must not upset the
    // parsing.
    card(0, "amdgpu", "8589934592\n");
    // A connector folder and a plain file beside card0 must not count as cards; the single row
    // expected below depends on that.
    fs::create_directories(dir_ / "sys/class/drm/card0-HDMI-A-1");
    write("sys/class/drm/version", "drm 1.1.0 20060810\n");

    EXPECT_EQ(Trellum::videoAdapterMemory(), 8589934592LL);
    std::unique_ptr<WmiQuery> q = run(kVideoQuery);
    ASSERT_EQ(q->rows().size(), 1u);
    // All seven selected properties are present even when the machine has no value for them.
    EXPECT_EQ(q->row(0).size(), 7u);
    EXPECT_EQ(q->valueW(L"Name", 0).toString(), "amdgpu");
    const WmiVariant ram = q->valueW(L"AdapterRAM", 0);
    // Type 3 is VT_I4, yet asInt64() returns the full 2^33. This type is not cut to 32 bits the
    // way VT_INT_PTR is.
    EXPECT_EQ(ram.type(), 3);
    EXPECT_EQ(ram.asInt64(), 8589934592LL);
    // Without display facts or a kernel release file these are "null", meaning present without a
    // value; "[empty]" would mean the property is missing.
    for (const wchar_t* name : {L"CurrentBitsPerPixel", L"CurrentHorizontalResolution", L"CurrentRefreshRate",
                                L"CurrentVerticalResolution", L"DriverVersion"}) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        EXPECT_EQ(q->valueW(name, 0).toString(), "null");
    }

    // The facts take over the name, version and mode, while AdapterRAM still comes from the card's
    // memory file.
    platform::setDisplayFacts(
        {L"llvmpipe (LLVM 15.0.6, 256 bits)", L"4.5 (Core Profile) Mesa 22.3.6", 1024, 768, 24, 60});
    q = run(kVideoQuery);
    ASSERT_EQ(q->rows().size(), 1u);
    EXPECT_EQ(q->valueW(L"Name", 0).toString(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(q->valueW(L"DriverVersion", 0).toString(), "4.5 (Core Profile) Mesa 22.3.6");
    EXPECT_EQ(q->valueW(L"CurrentHorizontalResolution", 0).asInt64(), 1024);
    EXPECT_EQ(q->valueW(L"CurrentVerticalResolution", 0).asInt64(), 768);
    EXPECT_EQ(q->valueW(L"CurrentBitsPerPixel", 0).asInt64(), 24);
    EXPECT_EQ(q->valueW(L"CurrentRefreshRate", 0).toString(), "60");
    EXPECT_EQ(q->valueW(L"AdapterRAM", 0).asInt64(), 8589934592LL);
}

TEST_F(TrellumWmiQuery, SeveralCardsInNumberOrder)
{
    // Created as 10, 2, 0 but expected as 0, 2, 10: the order is by number, where sorting the
    // names as text would put card10 before card2. Its unreadable memory size gives null, not 0.
    card(10, "nouveau", "garbage");
    // A card without a driver link or memory file still gets a row, with a null name.
    card(2, nullptr, nullptr);
    card(0, "i915", "4294967296");
    write("proc/sys/kernel/osrelease", "6.1.0-test\n");
    // Facts go to the first row only, so row 1 has no resolution. Their empty version falls back
    // to the kernel release, and a depth of 0 becomes null.
    platform::setDisplayFacts({L"Renderer", L"", 800, 600, 0, 0});

    std::unique_ptr<WmiQuery> q = run(L"select * from WIN32_VIDEOCONTROLLER");
    ASSERT_EQ(q->rows().size(), 3u);
    EXPECT_EQ(q->valueW(L"Name", 0).toString(), "Renderer");
    EXPECT_EQ(q->valueW(L"DriverVersion", 0).toString(), "6.1.0-test");
    EXPECT_EQ(q->valueW(L"CurrentBitsPerPixel", 0).toString(), "null");
    EXPECT_EQ(q->valueW(L"AdapterRAM", 0).asInt64(), 4294967296LL);
    EXPECT_EQ(q->valueW(L"Name", 1).toString(), "null");
    EXPECT_EQ(q->valueW(L"CurrentHorizontalResolution", 1).toString(), "null");
    EXPECT_EQ(q->valueW(L"Name", 2).toString(), "nouveau");
    EXPECT_EQ(q->valueW(L"AdapterRAM", 2).toString(), "null");
    EXPECT_EQ(q->valueW(L"DriverVersion", 2).toString(), "6.1.0-test");
}

TEST_F(TrellumWmiQuery, DisplayFactsAloneGiveOneRow)
{
    // With no card folder at all, the facts still make a row. Its memory is null there, while
    // videoAdapterMemory() reports the same gap as 0.
    platform::setDisplayFacts({L"Renderer", L"Version", 1920, 1080, 32, 144});
    std::unique_ptr<WmiQuery> q = run(kVideoQuery);
    ASSERT_EQ(q->rows().size(), 1u);
    EXPECT_EQ(q->valueW(L"Name", 0).toString(), "Renderer");
    EXPECT_EQ(q->valueW(L"AdapterRAM", 0).toString(), "null");
    EXPECT_EQ(Trellum::videoAdapterMemory(), 0);
}

TEST_F(TrellumWmiQuery, EmptyMachineGivesNoRows)
{
    // The case without a file has to come first, because the later passes leave their card list in
    // the same folder. The cast gives the list one element type, which nullptr beside string
    // literals would not.
    for (const char* cards : {static_cast<const char*>(nullptr), "--- no soundcards ---\n",
                              "garbage\n 7 missing bracket - X\n 8 [A]: no dash\n"}) {
        SCOPED_TRACE(cards ? cards : "(no file)");
        if (cards != nullptr)
            write("proc/asound/cards", cards);
        for (const wchar_t* query : {kSoundQuery, kVideoQuery}) {
            std::unique_ptr<WmiQuery> q = run(query);
            // The query text is kept, so a valid query that finds nothing can be told apart from a
            // rejected one.
            EXPECT_EQ(q->queryText(), query);
            EXPECT_TRUE(q->rows().empty());
            EXPECT_EQ(q->firstValue().toString(), "[empty]");
        }
        EXPECT_EQ(Trellum::videoAdapterMemory(), 0);
    }
}

TEST_F(TrellumWmiQuery, OnlySelectOfKnownClassesAndPropertiesRuns)
{
    write("proc/asound/cards", kTwoCards);
    // Each entry breaks one rule: unknown class or property, another verb, a where clause, a
    // missing or doubled part, a stray comma, a trailing semicolon, or a star mixed with names.
    const std::vector<std::wstring> failing = {
        L"",
        L"Select * from Win32_Process",
        L"Delete from Win32_SoundDevice",
        L"Select Name from Win32_SoundDevice where Name = 'USB Audio'",
        L"Select from Win32_SoundDevice",
        L"Select Name, from Win32_SoundDevice",
        L"Select ,Name from Win32_SoundDevice",
        L"Select Name Name from Win32_SoundDevice",
        L"Select Caption from Win32_SoundDevice",
        L"Select Name from",
        L"Select Name from Win32_SoundDevice;",
        L"Select Name from Win32_SoundDevice Win32_SoundDevice",
        L"Select * , Name from Win32_SoundDevice",
    };
    // Starts with a query that succeeds, so there are two rows that a rejected query could wrongly
    // discard.
    std::unique_ptr<WmiQuery> q = run(kSoundQuery);
    for (const std::wstring& query : failing) {
        SCOPED_TRACE(Trellum::toString(query));
        q->executeW(query);
        EXPECT_EQ(q->queryText(), L"");
        EXPECT_EQ(q->rows().size(), 2u);
    }
    // Extra spaces and any letter case are accepted. NAME and name are one property, stored once
    // under the spelling "Name", hence the row size of 1.
    q->executeW(L"  select NAME , name from win32_sounddevice ");
    ASSERT_EQ(q->rows().size(), 2u);
    EXPECT_EQ(q->row(0).size(), 1u);
    EXPECT_EQ(q->valueW(L"Name", 1).toString(), "USB Audio");
    // A valid query without results does replace the old rows, in contrast to the rejected ones
    // above.
    q->executeW(L"Select * from Win32_VideoController");
    EXPECT_TRUE(q->rows().empty());
    EXPECT_EQ(q->queryText(), L"Select * from Win32_VideoController");
}

// --- WMI datetime ----------------------------------------------------------------------------

TEST(TrellumWmiDateTime, TextsAndFields)
{
    // The accepted form is 14 digits, a dot, 6 digits, a sign and 3 digits. The offset is checked
    // but not applied, so +060 and -300 give the same time, and microseconds are cut to
    // milliseconds. Anything else gives the all-zero text.
    const std::vector<std::pair<std::wstring, std::wstring>> rows = {
        {L"20231225143005.123456+060", L"2023-12-25 14:30:05.123"},
        {L"20231225143005.123456-300", L"2023-12-25 14:30:05.123"},
        {L"00010203040506.007000+000", L"0001-02-03 04:05:06.007"},
        {L"2023-12-25", L"0000-00-00 00:00:00.000"},
        {L"20231225143005.123456+06", L"0000-00-00 00:00:00.000"},
        {L"20231225143005.123456+0600", L"0000-00-00 00:00:00.000"},
        {L"2023122514300a.123456+060", L"0000-00-00 00:00:00.000"},
        {L"20231225143005,123456+060", L"0000-00-00 00:00:00.000"},
        {L"", L"0000-00-00 00:00:00.000"},
    };
    for (const auto& [text, date] : rows) {
        SCOPED_TRACE(Trellum::toString(text));
        EXPECT_EQ(Trellum::wmiDateTimeTextW(text), date);
        EXPECT_EQ(Trellum::isWmiDateTime(text), date != L"0000-00-00 00:00:00.000");
    }
    EXPECT_EQ(Trellum::wmiDateTimeText("20231225143005.123456+060"), "2023-12-25 14:30:05.123");
    EXPECT_FALSE(Trellum::isWmiDateTime(L"20231225143005.123456+060" + std::wstring(1, L'0')));

    // 987654 microseconds become 987 milliseconds: the rest is cut off, where rounding would give
    // 988.
    Trellum::WmiDateTime t(L"20231225143005.987654+060");
    EXPECT_EQ(t.year, 2023);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 25);
    EXPECT_EQ(t.millisecond, 987);
    t.clear();
    EXPECT_EQ(t.toString(), "0000-00-00 00:00:00.000");
}

// --- Counters ---------------------------------------------------------------------------------

TEST(TrellumWmiCounters, FiguresOfThisMachine)
{
    // Called before any counter is read, with the busy loop below falling between it and the CPU
    // readings.
    Trellum::initSystemCounters();
    const std::uint64_t total = Trellum::systemPhysicalMemoryTotal();
    EXPECT_GT(total, 0u);
    EXPECT_LE(Trellum::systemPhysicalMemoryUsed(), total);
    const std::uint64_t commit = Trellum::systemVirtualMemoryTotal();
    EXPECT_GE(commit, total);
    EXPECT_LE(Trellum::systemVirtualMemoryUsed(), commit);
    EXPECT_GT(Trellum::processPhysicalMemory(), 0u);
    EXPECT_GT(Trellum::processVirtualMemory(), 0u);

    // Being volatile keeps the compiler from removing the loop, so the process really uses CPU
    // time before it is measured.
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i)
        sink = sink + std::sqrt(static_cast<double>(i));
    const double process = Trellum::processCpuUsage();
    // Checked separately because infinity would pass the lower bound. No upper bound is set for
    // the process figure, while the system figure must stay within 0 to 100.
    EXPECT_TRUE(std::isfinite(process));
    EXPECT_GE(process, 0.0);
    const double system = Trellum::systemCpuUsage();
    EXPECT_GE(system, 0.0);
    EXPECT_LE(system, 100.0);
}
