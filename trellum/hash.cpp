/*
 * Computes a position-dependent table hash (32 and 64 bits), CRC-32 and MD5 over bytes, texts and
 * streams, and converts digests and numbers to hex text and numbers back. The overloads lead down
 * to one byte-level worker per algorithm: hashBytes, crcUpdate and Md5::update. The table hash and
 * CRC-32 take a wide unit as two bytes, low byte first, while MD5 takes wide input narrowed, so
 * the byte sequence hashed for a wide text depends on the algorithm. Md5 and WideHash64 carry
 * state from piece to piece; an Md5 object serves one digest, with finish as its last call.
 */
#include "trellum/hash.h"

#include "trellum/exceptions.h"
#include "trellum/print.h"
#include "platform/wide.h"

#include <array>
#include <cstring>
#include <exception>
#include <istream>

namespace Trellum {

namespace {

// The rotate-xor table: 256 fixed, distinct values below 2^31.
constexpr std::array<std::uint32_t, 256> rotateXorTable = {
    0x5D60D139, 0x464D952B, 0x59D0ABFD, 0x7552995C, 0x4403A21F, 0x5F2D890C,
    0x2E52372B, 0x292614BF, 0x21B965F4, 0x0009454F, 0x724C81EC, 0x51A8749B,
    0x747EA2EA, 0x1F4532E1, 0x4916AB3C, 0x41C98AC3, 0x368CB0A6, 0x3CB13D09,
    0x055BDEF6, 0x60BBDB7B, 0x183AA92F, 0x00CC4D19, 0x171D80AB, 0x75521255,
    0x2B7F7F86, 0x03914F64, 0x5A4485AC, 0x100B9ED7, 0x1825F10D, 0x0DCA2F6A,
    0x7BD2634C, 0x75407269, 0x5B4C4F7B, 0x12233300, 0x7DE1D510, 0x345C6316,
    0x0F4D3872, 0x72F3454F, 0x28E40225, 0x4963BAB0, 0x111AC529, 0x599DC6F7,
    0x13D108C3, 0x01DAA383, 0x343343A1, 0x4BE531DF, 0x24851729, 0x2792922A,
    0x118175CE, 0x302278A8, 0x7019E937, 0x52EBF438, 0x0A691E37, 0x763E79AD,
    0x743AAE49, 0x31A1F2E1, 0x4F4F52DA, 0x271A5EB1, 0x36513356, 0x54367D77,
    0x23CE3C71, 0x0043C714, 0x044F1705, 0x5D9E0EC1, 0x02BB9698, 0x4BC87656,
    0x217B3C8F, 0x1D5C5D7B, 0x1CBBF170, 0x29A88F1D, 0x38BB18FB, 0x6C6AD50E,
    0x3E46F143, 0x19A4FC72, 0x0A8BB259, 0x2ED5BDFC, 0x0D8553C0, 0x0C4064C0,
    0x1D86A66F, 0x03C367A8, 0x1EC11786, 0x6E954551, 0x0555C6DF, 0x72403C08,
    0x1BFA1137, 0x35C554E1, 0x7441BCD2, 0x348216E8, 0x40BF0048, 0x20EE15B4,
    0x16A7EEA1, 0x18F8A0FD, 0x0E3335A7, 0x6BCB1CCA, 0x7453424E, 0x05234C6D,
    0x26F2B568, 0x39AC2C65, 0x14D23C6F, 0x57E00235, 0x46589373, 0x6DD3AEE7,
    0x4376CC66, 0x097B2307, 0x6343E5C3, 0x1EBA2304, 0x6BD1A506, 0x00A05F50,
    0x0385CDBC, 0x578101DA, 0x6CA266AC, 0x3B2DC749, 0x0493CD8C, 0x336BD182,
    0x3741519B, 0x3109AC94, 0x013CB177, 0x0F7C9370, 0x4DE95015, 0x7B354461,
    0x64ED82F2, 0x41CE6808, 0x49643C37, 0x270FA9C0, 0x24005729, 0x127B52D8,
    0x42F6791F, 0x4AB4ADAE, 0x45AB61D6, 0x79D452D9, 0x0085641C, 0x157C85D0,
    0x4E08F3A3, 0x06C41FC2, 0x45A39C19, 0x520F0841, 0x57E774B8, 0x2F5B0CC3,
    0x223864A4, 0x21D0F7BD, 0x3349F8E4, 0x06039FE8, 0x5953EFF2, 0x650D04E1,
    0x46980CAD, 0x5299106C, 0x1ADEA7CD, 0x704895B4, 0x3F62C0E0, 0x74ECF37F,
    0x2352437F, 0x434D6363, 0x0786CF50, 0x0E6C9D8A, 0x776E37E1, 0x6BA7EEE8,
    0x69660C62, 0x116B5E0B, 0x0F6A3645, 0x3D82131B, 0x5319AEC0, 0x553D320B,
    0x47612DCF, 0x7C0A77F5, 0x381EC437, 0x224494AE, 0x4DC895A9, 0x586D7A91,
    0x42F49745, 0x2ACBD1F0, 0x47C1C8E1, 0x7D015BF6, 0x7511B6A9, 0x2E89A193,
    0x498D8347, 0x123D6FAA, 0x102301EB, 0x17A43C52, 0x1355EF2D, 0x7DEE7CFC,
    0x06E29EED, 0x64517F89, 0x68A6849D, 0x2E8F9CB0, 0x6F54F7C3, 0x2AC3A919,
    0x2CF748A0, 0x3B1E1B78, 0x0DF9FAEE, 0x796893BA, 0x2070E652, 0x17A12DCC,
    0x75704F28, 0x70A924FB, 0x1BFC419C, 0x52B85C1F, 0x6211CC67, 0x1DB57FF0,
    0x21A8E901, 0x5ADA36DA, 0x342E37D4, 0x11D6A7D1, 0x2357F38E, 0x09E447F0,
    0x25215BE0, 0x1E33C095, 0x533E80AC, 0x68301D95, 0x03D9BA21, 0x3B0E7D2E,
    0x3A8A8D6C, 0x27CBF6BD, 0x44E2A6A7, 0x550577A9, 0x3539087D, 0x552B4F57,
    0x0A8A8898, 0x7FB54B19, 0x650EF3EF, 0x62EFD65C, 0x1785F572, 0x72B0F37A,
    0x3B343439, 0x212E37E8, 0x54FC75ED, 0x1697108E, 0x5DB69BEE, 0x41DAF445,
    0x1E81A5FC, 0x677DE273, 0x5E06513A, 0x02987CAB, 0x6A4E55A8, 0x739ACDD4,
    0x0170CDE1, 0x7E1854C9, 0x555DF899, 0x71067032, 0x4E60FAB0, 0x286D18B1,
    0x385ED6D8, 0x63ACC5A3, 0x42CEA639, 0x1D904827, 0x3D9CDEE5, 0x7FFBB613,
    0x79963D1B, 0x6CC24920, 0x457169FB, 0x7EB62D07, 0x488469F4, 0x668DFEE4,
    0x2A105536, 0x3AEFC159, 0x1DF63EE2, 0x61A3508C,
};

constexpr std::uint32_t rotateLeft(std::uint32_t value, unsigned int shift)
{
    // Masking keeps the shift in 0..31, and 0 returns early because value >> 32 would be undefined
    // for a 32-bit type.
    shift &= 31u;
    return shift == 0 ? value : (value << shift) | (value >> (32u - shift));
}

// The fixed upper half of each 64-bit hash; only the lower 32 bits depend on the input.
constexpr std::uint32_t hash64Upper = 0xFCDD00A8u;
// The start value of the lower half. Empty input leaves it unchanged, so hash64 of nothing is
// 0xFCDD00A8D5D2FC6E.
constexpr std::uint32_t hash64Start = 0xD5D2FC6Eu;

// The table hash over bytes that continue at 1-based position firstPosition.
std::uint32_t hashBytes(const unsigned char* bytes, std::size_t count, std::uint32_t value,
                        std::size_t firstPosition)
{
    // Each byte picks a table entry, which is rotated by its position and xored in. A single byte
    // 0x00 at position 1 with value 0 gives 0x5D60D139 rotated by 1, which is 0xBAC1A272; zero
    // bytes therefore change the hash too. Positions 32, 64 and so on rotate by 0. With count 0
    // the value comes back unchanged.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t position = firstPosition + i;
        value ^= rotateLeft(rotateXorTable[bytes[i]], static_cast<unsigned int>(position % 32));
    }
    return value;
}

// A wide unit as the two bytes it has in memory on the original platform.
void unitBytes(wchar_t unit, unsigned char out[2])
{
    // Bits above the low 16 are dropped, so where wchar_t has 32 bits U+1F600 gives the bytes
    // 0x00, 0xF6. The table hash and crc32W both rely on this low-byte-first order; changing it
    // changes their results for wide text.
    const auto u = static_cast<std::uint32_t>(unit);
    out[0] = static_cast<unsigned char>(u & 0xFFu);
    out[1] = static_cast<unsigned char>((u >> 8) & 0xFFu);
}

std::uint32_t hashWide(const wchar_t* text, std::size_t count, std::uint32_t value)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char pair[2];
        unitBytes(text[i], pair);
        // Unit i fills the 1-based byte positions 2i+1 and 2i+2: unit 0 takes 1 and 2, unit 1
        // takes 3 and 4. The result equals hashBytes over the whole text laid out as byte pairs.
        value = hashBytes(pair, 2, value, 2 * i + 1);
    }
    return value;
}

// --- CRC-32 ---

// Built on first use; the function-local static makes that thread-safe.
const std::array<std::uint32_t, 256>& crcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            // Entry n is what eight single-bit steps make of n. For n = 0x80, seven shifts leave 1
            // and the eighth step gives 0xEDB88320, so t[128] is 0xEDB88320.
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Works on the raw register, without the inversion at start and end. The callers invert once on
// each side, which lets crc32W feed many two-byte pieces through one register.
std::uint32_t crcUpdate(std::uint32_t reg, const unsigned char* bytes, std::size_t count)
{
    const auto& table = crcTable();
    for (std::size_t i = 0; i < count; ++i)
        reg = table[(reg ^ bytes[i]) & 0xFFu] ^ (reg >> 8);
    return reg;
}

// --- MD5 (RFC 1321) ---

class Md5 {
public:
    // Takes input in pieces of any size. Full 64-byte blocks are transformed at once and the rest
    // waits in buffer_. With 60 bytes waiting and 10 arriving, 4 complete the buffer, that block
    // is transformed, and the last 6 go to the start of buffer_.
    void update(const unsigned char* input, std::size_t count)
    {
        // The number of waiting bytes (0..63) is derived from the bit count, so it must be read
        // before the count grows on the next line.
        std::size_t index = static_cast<std::size_t>((bitCount_ >> 3) & 0x3F);
        bitCount_ += static_cast<std::uint64_t>(count) << 3;
        const std::size_t partLength = 64 - index;
        std::size_t i = 0;
        if (count >= partLength) {
            std::memcpy(&buffer_[index], input, partLength);
            transform(buffer_.data());
            for (i = partLength; i + 63 < count; i += 64)
                transform(&input[i]);
            index = 0;
        }
        // When nothing is left over, the copy is skipped; an empty piece thus never touches input,
        // which may then be null.
        if (count > i)
            std::memcpy(&buffer_[index], &input[i], count - i);
    }

    // Pads the message, appends its length and returns the 16 digest bytes. The state is then
    // zeroed, not set back to its start values, so a further digest needs a new Md5.
    std::vector<unsigned char> finish()
    {
        // The length is saved before padding, because the update calls below add the padding to
        // bitCount_ as well. It is stored low byte first.
        unsigned char bits[8];
        for (int i = 0; i < 8; ++i)
            bits[i] = static_cast<unsigned char>(bitCount_ >> (8 * i));
        const std::size_t index = static_cast<std::size_t>((bitCount_ >> 3) & 0x3F);
        // Padding is 1 to 64 bytes and ends at offset 56 of a block, leaving exactly 8 for the
        // length. With 55 bytes waiting it is 1; with 56 there is no room left, so it is 64 and
        // runs into another block.
        const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
        static const unsigned char padding[64] = {0x80};
        update(padding, padLength);
        update(bits, 8);
        std::vector<unsigned char> digest(16);
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t k = 0; k < 4; ++k)
                digest[4 * i + k] = static_cast<unsigned char>(state_[i] >> (8 * k));
        // Leave nothing of the input behind.
        state_ = {};
        buffer_ = {};
        bitCount_ = 0;
        return digest;
    }

private:
    // roundF takes the bits of y where x is set and those of z elsewhere; roundG does the same
    // with z choosing between x and y.
    static std::uint32_t roundF(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
    static std::uint32_t roundG(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
    static std::uint32_t roundH(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
    static std::uint32_t roundI(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

    // Mixes one block into state_. It reads exactly 64 bytes from block, which may point into the
    // caller's input or into buffer_.
    void transform(const unsigned char* block)
    {
        static constexpr std::uint32_t sines[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        // One row per round; within a round the four shifts repeat every four steps.
        static constexpr unsigned int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23},
                                                      {6, 10, 15, 21}};
        std::uint32_t x[16];
        // Words are assembled byte by byte, low byte first, so the result depends neither on the
        // host's byte order nor on the alignment of block.
        for (std::size_t n = 0; n < 16; ++n)
            x[n] = static_cast<std::uint32_t>(block[4 * n]) | (static_cast<std::uint32_t>(block[4 * n + 1]) << 8) |
                   (static_cast<std::uint32_t>(block[4 * n + 2]) << 16) |
                   (static_cast<std::uint32_t>(block[4 * n + 3]) << 24);
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (unsigned int step = 0; step < 64; ++step) {
            const unsigned int round = step / 16;
            std::uint32_t mixed;
            std::size_t word;
            switch (round) {
            case 0:
                mixed = roundF(b, c, d);
                word = step;
                break;
            case 1:
                mixed = roundG(b, c, d);
                // Taking the overall step instead of the step within the round changes nothing,
                // since 16 times any factor vanishes modulo 16. Step 16 reads word 81 % 16 = 1,
                // step 17 word 86 % 16 = 6.
                word = (5 * step + 1) % 16;
                break;
            case 2:
                mixed = roundH(b, c, d);
                word = (3 * step + 5) % 16;
                break;
            default:
                mixed = roundI(b, c, d);
                word = (7 * step) % 16;
                break;
            }
            const std::uint32_t sum = a + mixed + x[word] + sines[step];
            // The four words move round by one place. The order matters: sum already holds the old
            // a, and c must take the old b before b is replaced.
            a = d;
            d = c;
            c = b;
            b = b + rotateLeft(sum, shifts[round][step % 4]);
        }
        // The block's result is added to the state from before it, which chains the blocks
        // together.
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
        std::memset(x, 0, sizeof x);
    }

    // The start values MD5 prescribes; finish writes these four words out in order, low byte
    // first.
    std::array<std::uint32_t, 4> state_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    // Bits taken in so far, kept modulo 2^64 as MD5 requires. It also tells how full buffer_ is.
    std::uint64_t bitCount_ = 0;
    // Holds the unfinished block between updates; only its first (bitCount_ / 8) % 64 bytes are
    // meaningful.
    std::array<unsigned char, 64> buffer_{};
};

// Table lookups need unsigned bytes: where char is signed, 0xE9 would index as -23. The pointer
// lasts only as long as text stays alive and unmodified.
const unsigned char* bytesOf(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Checks the length first, so that reading text[0] and text[1] is in range, then the "0x" or "0X"
// prefix, which base 16 conversion accepts. Length counts the prefix. Each rejection is an
// ExceptionHash.
template <typename Number>
Number readHex(const std::string& text, std::size_t length, Number (*convert)(const std::string&, std::size_t*, int))
{
    if (text.empty())
        throw ExceptionHash("String is empty!");
    if (text.size() != length)
        throw ExceptionHash("String size invalid!");
    if (text[0] != '0')
        throw ExceptionHash("String begins invalid!");
    if (text[1] != 'x' && text[1] != 'X')
        throw ExceptionHash("String not hexadecimal!");
    try {
        return convert(text, nullptr, 16);
    } catch (const std::exception& e) {
        // Exceptions of the standard conversion are turned into ExceptionHash with the same
        // message, so callers have one type to catch.
        throw ExceptionHash(e.what());
    }
}

// std::stoul is overloaded for wide strings; this wrapper is a single function of just the type
// readHex takes as convert.
unsigned long toUnsignedLong(const std::string& text, std::size_t* end, int base)
{
    return std::stoul(text, end, base);
}

unsigned long long toUnsignedLongLong(const std::string& text, std::size_t* end, int base)
{
    return std::stoull(text, end, base);
}

} // namespace

// --- Table hash ---

std::uint32_t hash32(const unsigned char* bytes, std::size_t count, std::uint32_t start)
{
    // Positions begin at 1 on every call. Passing one result as the start of the next call
    // therefore matches hashing the joined bytes only when the first part's length is a multiple
    // of 32.
    return hashBytes(bytes, count, start, 1);
}

std::uint32_t hash32(const std::string& text, std::uint32_t start)
{
    return hashBytes(bytesOf(text), text.size(), start, 1);
}

std::uint32_t hash32(const wchar_t* text, std::size_t count, std::uint32_t start)
{
    return hashWide(text, count, start);
}

std::uint32_t hash32(const std::wstring& text, std::uint32_t start)
{
    return hashWide(text.data(), text.size(), start);
}

std::uint64_t hash64(const unsigned char* bytes, std::size_t count)
{
    // The cast comes before the shift, since shifting a 32-bit value by 32 would be undefined.
    return (static_cast<std::uint64_t>(hash64Upper) << 32) | hash32(bytes, count, hash64Start);
}

std::uint64_t hash64(const std::string& text)
{
    return hash64(bytesOf(text), text.size());
}

std::uint64_t hash64(const wchar_t* text, std::size_t count)
{
    return (static_cast<std::uint64_t>(hash64Upper) << 32) | hashWide(text, count, hash64Start);
}

std::uint64_t hash64(const std::wstring& text)
{
    return hash64(text.data(), text.size());
}

// units_ carries the position across calls, so a text may be split anywhere: adding "ab" and then
// "c" gives the same value as adding "abc". An empty piece changes nothing.
void WideHash64::add(std::wstring_view piece)
{
    for (const wchar_t unit : piece) {
        unsigned char pair[2];
        unitBytes(unit, pair);
        value_ = hashBytes(pair, 2, value_, 2 * units_ + 1);
        ++units_;
    }
}

// Leaves the running state alone, so more pieces can be added after reading a value.
std::uint64_t WideHash64::value() const
{
    return (static_cast<std::uint64_t>(hash64Upper) << 32) | value_;
}

// --- CRC-32 ---

std::uint32_t crc32(const unsigned char* bytes, std::size_t count, std::uint32_t previous)
{
    // Inverting previous undoes the final inversion of an earlier call. Passing the CRC of one
    // part as previous for the next thus gives the CRC of both joined; 0 starts afresh, and empty
    // input returns previous.
    return ~crcUpdate(~previous, bytes, count);
}

std::uint32_t crc32(const std::string& text, std::uint32_t previous)
{
    return crc32(bytesOf(text), text.size(), previous);
}

std::uint32_t crc32W(const wchar_t* text, std::size_t count, std::uint32_t previous)
{
    // The register stays inverted through the whole loop and is turned back once at the end; doing
    // so per unit through crc32 would give the same result with more work.
    std::uint32_t reg = ~previous;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char pair[2];
        unitBytes(text[i], pair);
        reg = crcUpdate(reg, pair, 2);
    }
    return ~reg;
}

std::uint32_t crc32W(const std::wstring& text, std::uint32_t previous)
{
    return crc32W(text.data(), text.size(), previous);
}

// --- MD5 ---

std::vector<unsigned char> md5(const unsigned char* bytes, std::size_t count)
{
    Md5 context;
    context.update(bytes, count);
    return context.finish();
}

std::vector<unsigned char> md5(const std::string& text)
{
    return md5(bytesOf(text), text.size());
}

// Hashes from the stream's current position until it is no longer good. A stream that is not good
// on entry gives the digest of empty input.
std::vector<unsigned char> md5(std::istream& in)
{
    Md5 context;
    char block[64];
    while (in.good()) {
        in.read(block, sizeof block);
        // The last read is usually short and sets the fail state, yet its bytes still count: 100
        // bytes arrive as 64 and then 36.
        const std::streamsize got = in.gcount();
        if (got > 0)
            context.update(reinterpret_cast<const unsigned char*>(block), static_cast<std::size_t>(got));
    }
    return context.finish();
}

// Hashes the narrowed text, so its digest is that of the narrow string and not of the two-byte
// units the other hashes see.
std::vector<unsigned char> md5W(const std::wstring& text)
{
    return md5(platform::narrow(text));
}

std::vector<unsigned char> md5W(std::wistream& in)
{
    Md5 context;
    wchar_t block[64];
    // Must hold as many bytes as block holds units, since each unit read becomes one byte.
    unsigned char bytes[64];
    while (in.good()) {
        in.read(block, 64);
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i)
            bytes[i] = static_cast<unsigned char>(platform::narrowUnit(block[i]));
        if (got > 0)
            context.update(bytes, static_cast<std::size_t>(got));
    }
    return context.finish();
}

// The 16 digest bytes become 32 hex digits. Overloads taking wide text or a wide stream go through
// md5W and so hash narrowed bytes, whatever the width of the result.
std::string md5Text(const unsigned char* bytes, std::size_t count) { return toHex(md5(bytes, count)); }
std::string md5Text(const std::string& text) { return toHex(md5(text)); }
std::string md5Text(std::istream& in) { return toHex(md5(in)); }
std::string md5Text(const std::wstring& text) { return toHex(md5W(text)); }
std::string md5Text(std::wistream& in) { return toHex(md5W(in)); }
std::wstring md5TextW(const unsigned char* bytes, std::size_t count) { return toHexW(md5(bytes, count)); }
std::wstring md5TextW(const std::string& text) { return toHexW(md5(text)); }
std::wstring md5TextW(std::istream& in) { return toHexW(md5(in)); }
std::wstring md5TextW(const std::wstring& text) { return toHexW(md5W(text)); }
std::wstring md5TextW(std::wistream& in) { return toHexW(md5W(in)); }

// --- Hex text ---

std::string toHex(const std::vector<unsigned char>& bytes, bool upperCase)
{
    static constexpr char alphabet[] = "0123456789abcdef0123456789ABCDEF";
    // The alphabet holds both cases one after the other, and half selects the set. 0xE9 gives "e9"
    // with half 0 and "E9" with half 16, high digit first.
    const std::size_t half = upperCase ? 16 : 0;
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        text.push_back(alphabet[half + (b >> 4)]);
        text.push_back(alphabet[half + (b & 0x0F)]);
    }
    return text;
}

std::wstring toHexW(const std::vector<unsigned char>& bytes, bool upperCase)
{
    return platform::widen(toHex(bytes, upperCase));
}

std::string toHex32(std::uint32_t value)
{
    // The precision pads with zeros to eight digits: 31 gives "0x0000001F", the ten characters
    // fromHex32 insists on.
    return formatText("0x%.8X", static_cast<unsigned int>(value));
}

std::wstring toHex32W(std::uint32_t value)
{
    return formatTextW(L"0x%.8X", static_cast<unsigned int>(value));
}

std::string toHex64(std::uint64_t value)
{
    // The cast matches the argument to %llX, as std::uint64_t may be unsigned long on a 64-bit
    // system. Sixteen padded digits and the prefix make the 18 characters fromHex64 expects.
    return formatText("0x%.16llX", static_cast<unsigned long long>(value));
}

std::wstring toHex64W(std::uint64_t value)
{
    return formatTextW(L"0x%.16llX", static_cast<unsigned long long>(value));
}

std::uint32_t fromHex32(const std::string& text)
{
    // Ten characters leave at most eight digits, so the value fits 32 bits.
    return static_cast<std::uint32_t>(readHex<unsigned long>(text, 10, toUnsignedLong));
}

std::uint32_t fromHex32W(const std::wstring& text)
{
    return fromHex32(platform::narrow(text));
}

std::uint64_t fromHex64(const std::string& text)
{
    // The 18 is the prefix plus sixteen digits, so shorter forms such as "0x1F" are refused rather
    // than padded.
    return static_cast<std::uint64_t>(readHex<unsigned long long>(text, 18, toUnsignedLongLong));
}

std::uint64_t fromHex64W(const std::wstring& text)
{
    return fromHex64(platform::narrow(text));
}

} // namespace Trellum
