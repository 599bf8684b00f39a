#pragma once
// Hashes and hex text: a 32- and a 64-bit table hash, CRC-32, MD5, hex texts
// of byte strings and of 32/64-bit numbers, and reading such a number back.
//
// Wide text is hashed as its 16-bit units, two bytes per unit, low byte first
// (never the raw 4-byte wchar_t memory). A text's terminating NUL is never
// hashed. Nothing here fails except fromHex32/fromHex64, which throw
// ExceptionHash for a malformed text.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Trellum {

// --- Table hash ----------------------------------------------------------------

// Starts at start; the table entry of each byte (at 1-based position p) is
// rotated left by p mod 32 and xor-ed in. No finalisation.
std::uint32_t hash32(const unsigned char* bytes, std::size_t count, std::uint32_t start);
std::uint32_t hash32(const std::string& text, std::uint32_t start);
std::uint32_t hash32(const wchar_t* text, std::size_t count, std::uint32_t start);
std::uint32_t hash32(const std::wstring& text, std::uint32_t start);

// 0xFCDD00A8 in the upper half, hash32 with start 0xD5D2FC6E in the lower
// half. The empty input gives 0xFCDD00A8D5D2FC6E.
std::uint64_t hash64(const unsigned char* bytes, std::size_t count);
std::uint64_t hash64(const std::string& text);
std::uint64_t hash64(const wchar_t* text, std::size_t count);
std::uint64_t hash64(const std::wstring& text);

// hash64 of wide text handed over in pieces: the same value as hash64 of the
// pieces joined, without joining them.
class WideHash64 {
public:
    void add(std::wstring_view piece);
    std::uint64_t value() const;

private:
    std::uint32_t value_ = 0xD5D2FC6Eu;
    std::size_t units_ = 0;
};

// --- CRC-32 (reflected, polynomial 0xEDB88320, as zlib) -----------------------

// Pass 0 to start; pass a result back to continue over joined data.
std::uint32_t crc32(const unsigned char* bytes, std::size_t count, std::uint32_t previous);
std::uint32_t crc32(const std::string& text, std::uint32_t previous);
std::uint32_t crc32W(const wchar_t* text, std::size_t count, std::uint32_t previous);
std::uint32_t crc32W(const std::wstring& text, std::uint32_t previous);

// --- MD5 (RFC 1321) --------------------------------------------------------------

// The 16-byte digest. The stream form reads binary blocks of up to 64 bytes
// from where the stream stands while it is good, and leaves it at its end;
// open files with std::ios::binary.
std::vector<unsigned char> md5(const unsigned char* bytes, std::size_t count);
std::vector<unsigned char> md5(const std::string& text);
std::vector<unsigned char> md5(std::istream& in);
// The digest of the text narrowed unit by unit (each unit's low byte); the
// stream form reads blocks of up to 64 units.
std::vector<unsigned char> md5W(const std::wstring& text);
std::vector<unsigned char> md5W(std::wistream& in);

// The digest as 32 lower-case hex characters.
std::string md5Text(const unsigned char* bytes, std::size_t count);
std::string md5Text(const std::string& text);
std::string md5Text(std::istream& in);
std::string md5Text(const std::wstring& text);
std::string md5Text(std::wistream& in);
std::wstring md5TextW(const unsigned char* bytes, std::size_t count);
std::wstring md5TextW(const std::string& text);
std::wstring md5TextW(std::istream& in);
std::wstring md5TextW(const std::wstring& text);
std::wstring md5TextW(std::wistream& in);

// --- Hex text --------------------------------------------------------------------

// Two hex characters per byte, high half first: {0x0A,0xFF} -> "0aff" / "0AFF".
std::string toHex(const std::vector<unsigned char>& bytes, bool upperCase = false);
std::wstring toHexW(const std::vector<unsigned char>& bytes, bool upperCase = false);

// "0x" and exactly 8 / 16 upper-case hex digits: 255 -> "0x000000FF".
std::string toHex32(std::uint32_t value);
std::wstring toHex32W(std::uint32_t value);
std::string toHex64(std::uint64_t value);
std::wstring toHex64W(std::uint64_t value);

// Reads "0x" (or "0X") and 8 / 16 hex digits; digits are read up to the first
// character that is not one ("0x0000001z" -> 1). Throws ExceptionHash, checks
// in this order: "String is empty!", "String size invalid!" (not 10 / 18
// characters), "String begins invalid!" (first not '0'), "String not
// hexadecimal!" (second not 'x'/'X'); a failed number conversion throws
// ExceptionHash with the conversion's own message. The wide forms narrow first.
std::uint32_t fromHex32(const std::string& text);
std::uint32_t fromHex32W(const std::wstring& text);
std::uint64_t fromHex64(const std::string& text);
std::uint64_t fromHex64W(const std::wstring& text);

} // namespace Trellum
