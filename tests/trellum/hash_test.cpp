/*
 * Checks a table-driven 32/64-bit hash, CRC-32, MD5 and the hexadecimal conversions against fixed
 * values, against zlib and against each other. Narrow text, wide text, raw bytes, streams and text
 * fed in pieces are run through the same expectations, so that the input forms cannot drift apart.
 * The table test recovers the hash's internal table from single-byte hashes by undoing a rotation.
 * The parsing test pins down both the values read and the message of each rejection.
 */
#include "trellum/hash.h"

#include "trellum/exceptions.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// With a last argument of 0 the result is the byte's table entry rotated left by one, which the
// table test undoes with a right shift.
std::uint32_t hashOfByte(unsigned char byte)
{
    return Trellum::hash32(&byte, 1, 0);
}

} // namespace

TEST(TrellumHash, Hash64KnownValues)
{
    // Empty text and a null pointer with length 0 must agree: no byte is read, and the start value
    // comes back.
    EXPECT_EQ(Trellum::hash64(std::string()), 0xFCDD00A8D5D2FC6Eull);
    EXPECT_EQ(Trellum::hash64(static_cast<const unsigned char*>(nullptr), 0), 0xFCDD00A8D5D2FC6Eull);
    const unsigned char zero = 0x00;
    const unsigned char high = 0xFF;
    // The upper half stays as for empty input. The lower half is 0xD5D2FC6E xor 0xBAC1A272, the
    // rotated entry of byte 0, which gives 0x6F135E1C.
    EXPECT_EQ(Trellum::hash64(&zero, 1), 0xFCDD00A86F135E1Cull);
    EXPECT_EQ(Trellum::hash64(&high, 1), 0xFCDD00A816945D76ull);
    const unsigned char pair[] = {0x00, 0x01};
    // Position sets the rotation: entry 0 rotated by one is 0xBAC1A272, entry 1 rotated by two is
    // 0x193654AD, and their xor is 0xA3F7F6DF. Swapping the bytes would give another hash.
    EXPECT_EQ(Trellum::hash32(pair, 2, 0), 0xA3F7F6DFu);
    // The narrow text form hashes its bytes, without a terminating NUL.
    EXPECT_EQ(Trellum::hash32(std::string("\x00\x01", 2), 0), 0xA3F7F6DFu);
}

TEST(TrellumHash, WideTextHashesTwoBytesPerUnitLowByteFirst)
{
    const unsigned char bytes[] = {0x41, 0x00};
    EXPECT_EQ(Trellum::hash64(std::wstring(L"A")), Trellum::hash64(bytes, 2));
    // The unit 0x20AC goes in as 0xAC, 0x20 and the letter A as 0x41, 0x00, so a wide unit counts
    // as two bytes even on platforms where wchar_t takes four.
    const unsigned char euro[] = {0xAC, 0x20, 0x41, 0x00};
    EXPECT_EQ(Trellum::hash64(std::wstring(L"\x20AC" L"A")), Trellum::hash64(euro, 4));
    // The wide length counts units and the narrow one counts bytes, hence 2 against 4 for the same
    // input.
    EXPECT_EQ(Trellum::hash32(L"\x20AC" L"A", 2, 7), Trellum::hash32(euro, 4, 7));
    EXPECT_EQ(Trellum::crc32W(std::wstring(L"\x20AC" L"A"), 0), Trellum::crc32(euro, 4, 0));
}

TEST(TrellumHash, WideTextInPiecesHashesAsTheJoinedText)
{
    // Longer than 32 units, so that the rotation wraps within it.
    const std::wstring text = L"\r\n[character.Pilot\x20AC]\r\naction00=Heal\r\npassword=\xFFE9secret\r\n";
    // A hasher that was fed nothing must already hold the value of empty text.
    EXPECT_EQ(Trellum::WideHash64().value(), Trellum::hash64(std::wstring()));
    // Cuts are offsets into the text, in ascending order and not past its end, because the piece
    // length is cut - from and substr throws beyond the end. {3, 4, 4, 35} feeds pieces of 3, 1, 0
    // and 31 units and then the rest, so an empty piece must leave the position alone.
    for (const std::vector<std::size_t>& cuts : std::vector<std::vector<std::size_t>>{
             {}, {0}, {1}, {3, 4, 4, 35}, {17, 33, 34}, {text.size()}}) {
        Trellum::WideHash64 pieces;
        std::size_t from = 0;
        for (const std::size_t cut : cuts) {
            pieces.add(std::wstring_view(text).substr(from, cut - from));
            from = cut;
        }
        pieces.add(std::wstring_view(text).substr(from));
        EXPECT_EQ(pieces.value(), Trellum::hash64(text)) << cuts.size();
    }
}

TEST(TrellumHash, OneChangedCharacterChangesOnlyTheLowerHalf)
{
    const std::uint64_t a = Trellum::hash64(std::string("[Video]\r\nwidth=1024\r\n"));
    const std::uint64_t b = Trellum::hash64(std::string("[Video]\r\nwidth=1025\r\n"));
    EXPECT_NE(a, b);
    // The upper half is the one that the known values show for empty input and single bytes;
    // telling the two texts apart rests on the lower half alone.
    EXPECT_EQ(a >> 32, 0xFCDD00A8u);
    EXPECT_EQ(b >> 32, 0xFCDD00A8u);
}

TEST(TrellumHash, TableHas256DistinctValuesBelow2To31)
{
    // A single byte at position 1 gives its entry rotated left by one: an
    // entry below 2^31 shows as an even hash, and the entry is hash >> 1.
    std::set<std::uint32_t> entries;
    // Entry 0 is 0x5D60D139, so its hash is 0xBAC1A272. Were an entry 2^31 or more, its top bit
    // would wrap round into bit 0 and the shift below would lose it.
    for (int b = 0; b < 256; ++b) {
        const std::uint32_t h = hashOfByte(static_cast<unsigned char>(b));
        EXPECT_EQ(h & 1u, 0u) << "entry " << b << " is not below 2^31";
        entries.insert(h >> 1);
    }
    // The set drops duplicates, so two equal entries would leave fewer than 256.
    EXPECT_EQ(entries.size(), 256u);
    const std::uint32_t firstEight[] = {0x5D60D139, 0x464D952B, 0x59D0ABFD, 0x7552995C,
                                        0x4403A21F, 0x5F2D890C, 0x2E52372B, 0x292614BF};
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(hashOfByte(static_cast<unsigned char>(b)) >> 1, firstEight[b]);
}

TEST(TrellumHash, Crc32KnownValuesAndContinuation)
{
    EXPECT_EQ(Trellum::crc32(std::string("123456789"), 0), 0xCBF43926u);
    EXPECT_EQ(Trellum::crc32(nullptr, 0, 0), 0u);
    EXPECT_EQ(Trellum::crc32(std::string(), 0), 0u);

    // The fixed seed gives the same bytes on each run, so a failing size can be repeated.
    std::mt19937 random(12345);
    for (std::size_t size : {1u, 63u, 64u, 1000u, 70000u}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> data(size);
        for (auto& b : data)
            b = static_cast<unsigned char>(random());
        // The leading colons pick zlib's function, which serves as the independent reference.
        const uLong expected = ::crc32(::crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size()));
        EXPECT_EQ(Trellum::crc32(data.data(), data.size(), 0), static_cast<std::uint32_t>(expected));
        // For size 1 the cut is 0, so the first call covers no bytes, returns 0 and the second
        // does all the work. For size 1000 the parts are 333 and 667 bytes.
        const std::size_t cut = size / 3;
        const std::uint32_t first = Trellum::crc32(data.data(), cut, 0);
        EXPECT_EQ(Trellum::crc32(data.data() + cut, size - cut, first), static_cast<std::uint32_t>(expected));
    }
}

TEST(TrellumHash, Md5Vectors)
{
    struct Row {
        std::string input;
        std::string digest;
    };
    // The last input has 80 characters, more than one 64-byte MD5 block, so the state must carry
    // over from block to block.
    const Row rows[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(Trellum::md5Text(row.input), row.digest);
        EXPECT_EQ(Trellum::md5TextW(row.input), std::wstring(row.digest.begin(), row.digest.end()));
        std::istringstream stream(row.input);
        EXPECT_EQ(Trellum::md5Text(stream), row.digest);
        // The stream must have been read to its end, not merely up to the last full block.
        EXPECT_TRUE(stream.eof());
        // The wide text hashes its units' low bytes.
        EXPECT_EQ(Trellum::md5Text(std::wstring(row.input.begin(), row.input.end())), row.digest);
        std::wistringstream wide(std::wstring(row.input.begin(), row.input.end()));
        EXPECT_EQ(Trellum::md5Text(wide), row.digest);
    }
    // The binary digest has 16 bytes, which the text forms write as 32 hexadecimal digits.
    EXPECT_EQ(Trellum::md5(std::string("abc")).size(), 16u);
}

TEST(TrellumHash, Md5OfABinaryFileStreamEqualsTheBytes)
{
    const testsupport::TempFolder folder("hash_test");
    const std::string file = folder / "blob.bin";
    // 337 bytes: five full MD5 blocks and a partial one of 17.
    std::vector<unsigned char> data(64 * 5 + 17);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 131 + 7) & 0xFF);
    // These four bytes are ones that text handling may cut at or translate: a NUL, 0x1A, and a
    // carriage return with its line feed.
    data[10] = 0x00;
    data[11] = 0x1A;
    data[12] = '\r';
    data[13] = '\n';
    {
        // The inner scope closes the file, so all bytes are written out before it is opened for
        // reading.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(Trellum::md5(in), Trellum::md5(data.data(), data.size()));
    EXPECT_TRUE(in.eof());
}

TEST(TrellumHash, HexTexts)
{
    EXPECT_EQ(Trellum::toHex({0x0A, 0xFF}), "0aff");
    EXPECT_EQ(Trellum::toHex({0x0A, 0xFF}, true), "0AFF");
    EXPECT_EQ(Trellum::toHexW({0x0A, 0xFF}, true), L"0AFF");
    EXPECT_EQ(Trellum::toHex({}), "");
    EXPECT_EQ(Trellum::toHex32(255), "0x000000FF");
    EXPECT_EQ(Trellum::toHex32W(0xDEADBEEF), L"0xDEADBEEF");
    EXPECT_EQ(Trellum::toHex64(1), "0x0000000000000001");
    EXPECT_EQ(Trellum::toHex64W(0xFEDCBA9876543210ull), L"0xFEDCBA9876543210");
}

TEST(TrellumHash, FromHexReadsAndRejects)
{
    EXPECT_EQ(Trellum::fromHex32("0x000000ff"), 255u);
    EXPECT_EQ(Trellum::fromHex32("0X000000FF"), 255u);
    // Reading stops at the first character that is no digit, so the trailing z leaves 0000001.
    EXPECT_EQ(Trellum::fromHex32("0x0000001z"), 1u);
    EXPECT_EQ(Trellum::fromHex32("0xFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(Trellum::fromHex32W(L"0x000000ff"), 255u);
    EXPECT_EQ(Trellum::fromHex64("0xFFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(Trellum::fromHex64W(L"0x0000000000000010"), 16u);
    // Nothing after "0x" is a digit: the conversion reads the leading 0.
    EXPECT_EQ(Trellum::fromHex32("0x        "), 0u);

    struct Row {
        std::string text;
        bool wide64;
        const char* message;
    };
    // The rows follow the order of the checks: empty, then length, then the first character, then
    // the second. "0x" is therefore a size error, and a text must have 10 characters for 32 bits
    // or 18 for 64 to reach the prefix checks.
    const Row rows[] = {
        {"", false, "String is empty!"},
        {"0x0000001", false, "String size invalid!"},
        {"0x000000001", false, "String size invalid!"},
        {"0x", false, "String size invalid!"},
        {"1x000000FF", false, "String begins invalid!"},
        {"0y000000FF", false, "String not hexadecimal!"},
        {"0x00000000000000FF", false, "String size invalid!"},
        {"", true, "String is empty!"},
        {"0x000000FF", true, "String size invalid!"},
        {"1x00000000000000FF", true, "String begins invalid!"},
        {"0y00000000000000FF", true, "String not hexadecimal!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            if (row.wide64)
                Trellum::fromHex64(row.text);
            else
                Trellum::fromHex32(row.text);
            // Reached when the call returns normally, which for these rows is itself the failure.
            ADD_FAILURE() << "no exception";
        } catch (const Trellum::ExceptionHash& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
    // Wide units above 0xFF are narrowed to their low byte before the checks.
    EXPECT_EQ(Trellum::fromHex32W(L"\x0130x000000FF"), 255u);
    // 0x0131 narrows to 0x31, the digit 1, and so fails the check of the first character, while
    // 0x0130 above narrows to 0x30, the digit 0, and passes.
    EXPECT_THROW(Trellum::fromHex32W(L"\x0131x000000FF"), Trellum::ExceptionHash);
}
