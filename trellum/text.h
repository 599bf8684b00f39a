#pragma once
// Text helpers for narrow (std::string) and wide (std::wstring, 16-bit units)
// text. Every operation has a wide twin with the suffix W that behaves the
// same over 16-bit units. They never fail: every input, empty texts and empty
// sets included, gives a defined result. Case mapping is ASCII only.
//
// White space for every trim is exactly " \f\n\r\t\v"; the extra set of a trim
// adds to it, never replaces it. A separator set is a set of single characters.
//
// The printf-style format() is declared in trellum/format.h, included here.
// Locale-aware number grouping is in trellum/text_locale.h.

#include "trellum/format.h"

#include <string>
#include <vector>

namespace Trellum {

// --- Tests -----------------------------------------------------------------

// True when text begins with prefix (always for an empty prefix).
bool startsWith(const std::string& text, const std::string& prefix);
bool startsWithW(const std::wstring& text, const std::wstring& prefix);
// True when text ends with suffix (always for an empty suffix).
bool endsWith(const std::string& text, const std::string& suffix);
bool endsWithW(const std::wstring& text, const std::wstring& suffix);
// True when part occurs anywhere in text (always for an empty part).
bool contains(const std::string& text, const std::string& part);
bool containsW(const std::wstring& text, const std::wstring& part);
// True when the whole text is a signed 32-bit decimal integer: an optional
// "-", no "+", no white space; up to nine digits may carry leading zeros.
bool isInt32(const std::string& text);
bool isInt32W(const std::wstring& text);
// True for 0..127 (a negative char is false).
bool isAscii(char c);
bool isAsciiW(wchar_t c);
bool isNonAscii(char c);
bool isNonAsciiW(wchar_t c);
// Printable in the "C" character classes: 0x20..0x7E. The wide tests take a
// unit as its low 16 bits, so a widened byte (0xFF80..0xFFFF) is neither
// ASCII nor printable.
bool isPrintable(char c);
bool isPrintableW(wchar_t c);
bool isNonPrintable(char c);
bool isNonPrintableW(wchar_t c);

// --- Splitting, joining, trimming, replacing --------------------------------

// The pieces between separator characters, in order, empty pieces dropped.
// An empty set gives the whole text as one piece (none for an empty text).
std::vector<std::string> split(const std::string& text, const std::string& separators);
std::vector<std::wstring> splitW(const std::wstring& text, const std::wstring& separators);
// Empty elements add nothing; a non-empty element is followed by the
// separator unless it is the last element: {"a",""} -> "a,".
std::string join(const std::vector<std::string>& parts, const std::string& separator);
std::wstring joinW(const std::vector<std::wstring>& parts, const std::wstring& separator);

std::string trimLeft(const std::string& text, const std::string& extra = "");
std::wstring trimLeftW(const std::wstring& text, const std::wstring& extra = L"");
std::string trimRight(const std::string& text, const std::string& extra = "");
std::wstring trimRightW(const std::wstring& text, const std::wstring& extra = L"");
std::string trim(const std::string& text, const std::string& extra = "");
std::wstring trimW(const std::wstring& text, const std::wstring& extra = L"");

// Every occurrence of search in subject replaced; inserted text is never
// searched again. An empty search returns the subject.
std::string replaceAll(const std::string& search, const std::string& replacement, const std::string& subject);
std::wstring replaceAllW(const std::wstring& search, const std::wstring& replacement, const std::wstring& subject);
// One replaceAll per pair, in order, each on the previous result. Returns the
// subject unchanged when either list is empty or their sizes differ.
std::string replaceAllList(const std::vector<std::string>& searches, const std::vector<std::string>& replacements,
                           const std::string& subject);
std::wstring replaceAllListW(const std::vector<std::wstring>& searches,
                             const std::vector<std::wstring>& replacements, const std::wstring& subject);

// Remove, in place, every character outside 0..127 / every non-printable one.
void stripNonAscii(std::string& text);
void stripNonAsciiW(std::wstring& text);
void stripNonPrintable(std::string& text);
void stripNonPrintableW(std::wstring& text);

// --- Case, words and counts --------------------------------------------------

std::string toLower(const std::string& text);
std::wstring toLowerW(const std::wstring& text);
std::string toUpper(const std::string& text);
std::wstring toUpperW(const std::wstring& text);
std::string capitalize(const std::string& text);
std::wstring capitalizeW(const std::wstring& text);
std::string decapitalize(const std::string& text);
std::wstring decapitalizeW(const std::wstring& text);
// Split by the set, (de)capitalise each piece, join with the whole set as the
// joining text: capitalizeWords("a-b c", " -") -> "A -B -C".
std::string capitalizeWords(const std::string& text, const std::string& separators);
std::wstring capitalizeWordsW(const std::wstring& text, const std::wstring& separators);
std::string decapitalizeWords(const std::string& text, const std::string& separators);
std::wstring decapitalizeWordsW(const std::wstring& text, const std::wstring& separators);

// The word alone for a count of 1 or -1, else the word and the suffix.
std::string plural(int count, const std::string& word, const std::string& suffix);
std::string plural(long long count, const std::string& word, const std::string& suffix);
std::wstring pluralW(long long count, const std::wstring& word, const std::wstring& suffix);
// The word alone for a count of 1, else the word and the suffix.
std::string pluralUnsigned(unsigned int count, const std::string& word, const std::string& suffix);
std::string pluralUnsigned(unsigned long long count, const std::string& word, const std::string& suffix);
std::wstring pluralUnsignedW(unsigned long long count, const std::wstring& word, const std::wstring& suffix);

// The text count times; empty for a count of 0 or less.
std::string repeat(const std::string& text, int count);
std::wstring repeatW(const std::wstring& text, int count);

// --- Numbers as text ---------------------------------------------------------

// The size in the largest fitting unit, "%01.2f" and the unit name:
// 1536 -> "1.50 KByte" (divisor 1024) or "1.54 KByte" (decimal, divisor 1000).
std::string formatByteSize(unsigned long long bytes, bool decimal = false);
std::wstring formatByteSizeW(unsigned long long bytes, bool decimal = false);
std::string formatByteSizeBinary(unsigned long long bytes);

// Lines no longer than width: words are wrapped at spaces, longer words cut,
// and the rest padded with fill when fill is not 0. The text is split into
// lines first at the characters of lineSeparators. A width of 0 emits each
// line whole.
std::vector<std::string> wrapText(const std::string& text, unsigned int width, const std::string& lineSeparators,
                                  char fill = 0);
std::vector<std::wstring> wrapTextW(const std::wstring& text, unsigned int width,
                                    const std::wstring& lineSeparators, wchar_t fill = 0);

} // namespace Trellum
