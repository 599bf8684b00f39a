/*
 * Keeps an INI file in memory as sections of key and value texts, and reads, changes and writes
 * them. Loading turns the bytes of the file into wide units and parses them line by line; saving
 * builds the text again from the sections and replaces the file. Typed and list getters and
 * setters are thin layers that convert to and from text and end in getWString, setWString,
 * readList or writeList. The overloads with narrow strings widen their arguments and use the same
 * wide paths. A getter can change the content: with storeDefaults on, a missing key is stored with
 * its default, and a later save writes it out.
 */
#include "trellum/ini.h"

#include "trellum/conversion.h"
#include "trellum/conversion_list.h"
#include "trellum/file.h"
#include "trellum/hash.h"
#include "trellum/text.h"
#include "platform/files.h"
#include "platform/wide.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace Trellum {

namespace {

using platform::narrow;
using platform::widen;

// The bytes of the file a stored path names: each unit narrowed, "\" taken
// as "/". A unit that no byte widens to (0x0100..0xFF7F, or beyond 16 bits)
// or a NUL, which would cut the path short, names no file.
bool fileNameOf(const std::wstring& path, std::string& out)
{
    // Built in a local and swapped in at the end, so out is untouched when the path names no file.
    std::string name;
    if (!toSystemPath(path, name) || name.empty() || name.find('\0') != std::string::npos)
        return false;
    // Done after the conversion, on bytes: "cfg\a.ini" becomes "cfg/a.ini".
    std::replace(name.begin(), name.end(), '\\', '/');
    out.swap(name);
    return true;
}

// The whole file, one unit per byte, zero-extended (0xE9 -> U+00E9). Only a
// regular file of at most maxBytes is read, opened without waiting (a FIFO
// in its place once hung the start for ever, and a link to /dev/zero was
// read until the memory ran out); status says what became of it.
bool readFileUnits(const std::string& name, std::wstring& out, std::size_t maxBytes,
                   platform::DataFileStatus& status)
{
    // A file cut short by a read error, or longer than maxBytes, is not
    // loaded: saving a part of it back would lose the rest.
    std::string bytes;
    status = platform::readDataFile(name, bytes, maxBytes);
    if (status != platform::DataFileStatus::Read)
        return false;
    // Read as unsigned char so that each byte zero-extends. Through a signed char, 0xE9 would turn
    // into a negative value and so into a different unit.
    const unsigned char* const units = reinterpret_cast<const unsigned char*>(bytes.data());
    out.assign(units, units + bytes.size());
    return true;
}

// A piece of a line without the white space trimW takes off, cut out of the
// text without a copy.
std::wstring_view iniTrimmedPiece(std::wstring_view piece)
{
    constexpr std::wstring_view whiteSpace = L" \f\n\r\t\v";
    const std::size_t first = piece.find_first_not_of(whiteSpace);
    // Needed before the cut below: substr with npos as its start would throw for a piece that is
    // empty or all white space.
    if (first == std::wstring_view::npos)
        return {};
    // For "  ab " the first kept position is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return piece.substr(first, piece.find_last_not_of(whiteSpace) - first + 1);
}

// Applies the text's lines to the content, starting in the section current.
// Lines, names and values are looked at in place; only what is stored is
// copied.
void parseInto(IniFile::Sections& sections, IniFile::Section* current, const std::wstring& text)
{
    // The pointer current is kept while new sections are inserted, so Sections must be a container
    // whose elements stay where they are on insertion.
    const std::wstring_view all = text;
    std::size_t start = 0;
    // The test includes the size itself, so text that ends in a line feed gets one more pass with
    // an empty line, which is skipped. After that start is size + 1 and the loop ends; an empty
    // text takes the same single pass.
    while (start <= all.size()) {
        std::size_t end = all.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = all.size();
        const std::wstring_view line = all.substr(start, end - start);
        start = end + 1;

        // Just the first character counts here and in the section test below. A line with a space
        // before ";" or "[" is therefore no comment and no section, and is treated as a key line
        // if it has an "=".
        if (line.empty() || line[0] == L';')
            continue;
        if (line[0] == L'[') {
            // The line is trimmed first so that the carriage return of a CRLF file is gone before
            // the last character is cut off: "[Video]\r" becomes "[Video]", 7 units, and the 5
            // from position 1 are "Video". Fewer than 3 units leave no room for a name and select
            // the unnamed section.
            const std::wstring_view trimmed = iniTrimmedPiece(line);
            const std::wstring_view name = trimmed.size() < 3 ? std::wstring_view() : trimmed.substr(1, trimmed.size() - 2);
            current = &sections[std::wstring(name)];
            // A section header starts its section afresh, so when a name appears twice, the keys
            // under the later header are the ones that remain.
            current->clear();
            continue;
        }
        // The first "=" splits the line, so a value may contain more of them: "url=a=b" gives the
        // key "url" and the value "a=b". A line without one is dropped, which also covers the lone
        // carriage return of a blank CRLF line. A key that is repeated within a section keeps its
        // last value.
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos)
            continue;
        (*current)[std::wstring(iniTrimmedPiece(line.substr(0, equals)))] = iniTrimmedPiece(line.substr(equals + 1));
    }
}

// Brings a list of some type to wide texts for joining. A list that is already wide text is copied
// without a conversion.
template <typename Value>
std::vector<std::wstring> iniValueTexts(const std::vector<Value>& list)
{
    if constexpr (std::is_same_v<Value, std::wstring>)
        return list;
    else
        return convert<std::vector<std::wstring>>(list);
}

// Stores the whole list as one text under one key, so it replaces whatever value was there, list
// or not.
template <typename Value>
void writeList(IniFile& ini, const std::wstring& section, const std::wstring& key, const std::wstring& separator,
               const std::vector<Value>& list)
{
    ini.setWString(section, key, joinW(iniValueTexts(list), separator));
}

// The list under the key, or the default as given (stored first when
// storeDefaults is on).
template <typename Value>
std::vector<Value> readList(IniFile& ini, const std::wstring& section, const std::wstring& key,
                            const std::wstring& separators, const std::vector<Value>& def)
{
    // Asks for the key and not for a non-empty value, so a key stored with an empty text is read
    // as it stands and does not bring the default back.
    if (!ini.hasKey(section, key)) {
        // The whole separators string is handed on as the joining separator here, while the read
        // below hands it to splitW.
        if (ini.storeDefaults)
            writeList(ini, section, key, separators, def);
        // The default is returned as it was passed, without a trip through text, even when it has
        // just been stored.
        return def;
    }
    // The at() calls find both names, because hasKey has already confirmed the section and the
    // key.
    std::vector<std::wstring> pieces = splitW(ini.sections.at(section).at(key), separators);
    if constexpr (std::is_same_v<Value, std::wstring>)
        return pieces;
    else
        return convert<std::vector<Value>>(pieces);
}

} // namespace

// --- Construction ----------------------------------------------------------------

IniFile::IniFile() = default;

// The result of load() is dropped, as a constructor has none to return. If the file cannot be read
// the object is still usable and keeps the path, so a later save() goes to that name.
IniFile::IniFile(const std::string& newPath) : path(widen(newPath))
{
    load();
}

IniFile::IniFile(const std::wstring& newPath) : path(newPath)
{
    load();
}

IniFile::IniFile(NarrowSections content)
{
    for (const auto& [name, keys] : content) {
        // The section is made before its keys are looked at, so one without keys is kept too.
        Section& target = sections[widen(name)];
        for (const auto& [key, value] : keys)
            target[widen(key)] = widen(value);
    }
}

// Taken by value and moved in, so a caller that passes a temporary pays for no copy of the maps.
IniFile::IniFile(Sections content) : sections(std::move(content)) {}

// --- Reading and writing -----------------------------------------------------------

bool IniFile::load() { return load(path, defaultMaxBytes); }

bool IniFile::load(const std::string& newPath, std::size_t maxBytes)
{
    path = widen(newPath);
    // The argument is the member path itself, so the assignment at the start of the wide overload
    // is a self-assignment and leaves it unchanged.
    return load(path, maxBytes);
}

bool IniFile::load(const std::wstring& newPath, std::size_t maxBytes)
{
    // The path is taken over before anything is read and stays changed when the load fails; the
    // next save() goes to the new name.
    path = newPath;
    std::string name;
    std::wstring text;
    if (!fileNameOf(path, name)) {
        // A path that cannot name a file is reported like a file that is not there, so the status
        // never keeps the outcome of an earlier load.
        loadStatus_ = platform::DataFileStatus::Missing;
        return false;
    }
    // Leaving before the sections are touched keeps the content of the object as it was when the
    // file cannot be read.
    if (!readFileUnits(name, text, maxBytes, loadStatus_))
        return false;
    // A load merges by section. The unnamed section is emptied and those named in the file are
    // replaced, but others stay: with A and B in memory, a file that has only [A] renews A and
    // leaves B. fromString() differs, as it clears everything first.
    Section* current = &sections[std::wstring()];
    current->clear();
    parseInto(sections, current, text);
    return true;
}

bool IniFile::load(const std::string& newPath)
{
    // Only the path is set here; load() without arguments then applies the default size limit.
    path = widen(newPath);
    return load();
}

bool IniFile::load(const std::wstring& newPath)
{
    path = newPath;
    return load();
}

bool IniFile::fromString(const std::string& text)
{
    return fromString(widen(text));
}

bool IniFile::fromString(const std::wstring& text)
{
    // An empty text is refused and the content stays. A text of nothing but comments is not empty:
    // it clears the content, leaves just the unnamed section and returns true.
    if (text.empty())
        return false;
    // Must come before the call below, which passes a pointer to the unnamed section; clearing
    // after that would leave the pointer dangling.
    sections.clear();
    parseInto(sections, &sections[std::wstring()], text);
    return true;
}

// Builds the text that save() writes and parseInto can read back. Comments and lines without "="
// are not stored when parsing, so they do not appear here.
std::wstring IniFile::toWString() const
{
    // Sized first: a large file is one allocation, not a series of copies.
    std::size_t size = 0;
    for (const auto& [name, keys] : sections) {
        if (!name.empty())
            size += name.size() + 5;
        for (const auto& [key, value] : keys)
            size += key.size() + value.size() + 3;
    }
    std::wstring out;
    out.reserve(size);
    for (const auto& [name, keys] : sections) {
        // The keys of the unnamed section get no header, so a reader assigns them to it only if
        // they stand before the first header. This relies on the empty name coming first in the
        // order of the map.
        if (!name.empty()) {
            // A section "Video" with w=1 becomes "\r\n[Video]\r\nw=1\r\n". The blank line in front
            // is only for the reader's eye, as the parser skips it.
            out += L"\r\n[";
            out += name;
            out += L"]\r\n";
        }
        for (const auto& [key, value] : keys) {
            out += key;
            out += L'=';
            out += value;
            out += L"\r\n";
        }
    }
    return out;
}

std::string IniFile::toString() const
{
    return narrow(toWString());
}

bool IniFile::save(bool /*wide*/)
{
    // The file holds one byte per unit, so both forms write the same bytes:
    // units 0..255 are their own byte, and a larger unit (a narrow byte
    // widened to 0xFF80..0xFFFF, or any other) keeps its low byte, so nothing
    // after it is lost. A NUL unit is written as the byte 0.
    std::string name;
    // Returns before any file is touched when the path names none.
    if (!fileNameOf(path, name))
        return false;
    // Replaced atomically: a symbolic link at the name is replaced by the new
    // file and what it names is never written, a file this process may not
    // write stays as it is, and the old file keeps its permission bits; a new
    // file gets 0666 less the umask.
    return platform::replaceFile(name, toString(), 0666);
}

bool IniFile::saveAs(const std::string& newPath)
{
    // The object moves to the new path for good, also when the write fails, so later calls of
    // save() and load() use it.
    path = widen(newPath);
    return save(false);
}

bool IniFile::saveAs(const std::wstring& newPath)
{
    path = newPath;
    return save(true);
}

// Saves building the text just to compare content. The pieces and their order must match
// toWString(), so a change to the format belongs in both. The path plays no part, and two objects
// with the same sections, keys and values feed it the same text.
std::uint64_t IniFile::hash() const
{
    // The text of toWString(), piece by piece.
    WideHash64 text;
    for (const auto& [name, keys] : sections) {
        if (!name.empty()) {
            text.add(L"\r\n[");
            text.add(name);
            text.add(L"]\r\n");
        }
        for (const auto& [key, value] : keys) {
            text.add(key);
            text.add(L"=");
            text.add(value);
            text.add(L"\r\n");
        }
    }
    return text.value();
}

// --- Text values ---------------------------------------------------------------------

std::wstring IniFile::getWString(const std::wstring& section, const std::wstring& key, const std::wstring& def)
{
    // Uses find and not operator[], so that asking for a missing section does not create it.
    const auto found = sections.find(section);
    if (found != sections.end()) {
        const auto value = found->second.find(key);
        if (value != found->second.end())
            return value->second;
    }
    // This write is why the getters are not const. Once the default is stored, the next call finds
    // it as an ordinary value, even when it passes a different default.
    if (storeDefaults)
        setWString(section, key, def);
    return def;
}

std::wstring IniFile::getWString(const std::string& section, const std::string& key, const std::string& def)
{
    return getWString(widen(section), widen(key), widen(def));
}

std::string IniFile::getString(const std::wstring& section, const std::wstring& key, const std::wstring& def)
{
    // The lookup and the storing of a default happen in wide text; only the result is narrowed.
    return narrow(getWString(section, key, def));
}

std::string IniFile::getString(const std::string& section, const std::string& key, const std::string& def)
{
    return narrow(getWString(widen(section), widen(key), widen(def)));
}

void IniFile::setWString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    // Makes the section if it is missing and leaves the keys of an existing one alone.
    addSection(section);
    // The value is stored as given, without trimming. White space at its ends is lost once the
    // text has been saved and parsed again.
    sections[section][key] = value;
}

void IniFile::setWString(const std::string& section, const std::string& key, const std::string& value)
{
    setWString(widen(section), widen(key), widen(value));
}

void IniFile::setString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    setWString(section, key, value);
}

void IniFile::setString(const std::string& section, const std::string& key, const std::string& value)
{
    setWString(widen(section), widen(key), widen(value));
}

// --- Single values -------------------------------------------------------------------

bool IniFile::getBool(bool def, const std::wstring& section, const std::wstring& key)
{
    // The default is turned into text, passed through the text getter and converted back, so a
    // stored default and a value from the file are read by the same conversion. The other
    // single-value getters work the same way.
    return convert<bool>(getWString(section, key, convert<std::wstring>(def)));
}

bool IniFile::getBool(bool def, const std::string& section, const std::string& key)
{
    return getBool(def, widen(section), widen(key));
}

std::int32_t IniFile::getInt(std::int32_t def, const std::wstring& section, const std::wstring& key)
{
    // The cast names int for the conversion, whatever type std::int32_t stands for on the
    // platform.
    return convert<int>(getWString(section, key, convert<std::wstring>(static_cast<int>(def))));
}

std::int32_t IniFile::getInt(std::int32_t def, const std::string& section, const std::string& key)
{
    return getInt(def, widen(section), widen(key));
}

// For a missing key the result is what the conversion reads from the text of the default, not the
// default itself. readList differs here, as it returns its default untouched.
float IniFile::getFloat(float def, const std::wstring& section, const std::wstring& key)
{
    return convert<float>(getWString(section, key, convert<std::wstring>(def)));
}

float IniFile::getFloat(float def, const std::string& section, const std::string& key)
{
    return getFloat(def, widen(section), widen(key));
}

// Takes the default last, while getBool, getInt and getFloat take it first.
double IniFile::getDouble(const std::wstring& section, const std::wstring& key, double def)
{
    return convert<double>(getWString(section, key, convert<std::wstring>(def)));
}

double IniFile::getDouble(const std::string& section, const std::string& key, double def)
{
    return getDouble(widen(section), widen(key), def);
}

char IniFile::getChar(const std::wstring& section, const std::wstring& key, char def)
{
    return convert<char>(getWString(section, key, convert<std::wstring>(def)));
}

char IniFile::getChar(const std::string& section, const std::string& key, char def)
{
    return getChar(widen(section), widen(key), def);
}

wchar_t IniFile::getWChar(const std::wstring& section, const std::wstring& key, wchar_t def)
{
    return convert<wchar_t>(getWString(section, key, convert<std::wstring>(def)));
}

// The names are narrow but the default is already a wide character, so it is passed on without
// widening.
wchar_t IniFile::getWChar(const std::string& section, const std::string& key, wchar_t def)
{
    return getWChar(widen(section), widen(key), def);
}

void IniFile::setBool(const std::wstring& section, const std::wstring& key, bool value)
{
    // Written with the conversion to text that getBool also uses for its default, so a stored
    // value and a stored default have the same form. The setters below follow this pattern for
    // their types.
    setWString(section, key, convert<std::wstring>(value));
}

void IniFile::setBool(const std::string& section, const std::string& key, bool value)
{
    setBool(widen(section), widen(key), value);
}

void IniFile::setInt(const std::wstring& section, const std::wstring& key, std::int32_t value)
{
    // The same cast as in getInt, so reading and writing go through the conversions for one type.
    setWString(section, key, convert<std::wstring>(static_cast<int>(value)));
}

void IniFile::setInt(const std::string& section, const std::string& key, std::int32_t value)
{
    setInt(widen(section), widen(key), value);
}

void IniFile::setFloat(const std::wstring& section, const std::wstring& key, float value)
{
    setWString(section, key, convert<std::wstring>(value));
}

void IniFile::setFloat(const std::string& section, const std::string& key, float value)
{
    setFloat(widen(section), widen(key), value);
}

void IniFile::setDouble(const std::wstring& section, const std::wstring& key, double value)
{
    setWString(section, key, convert<std::wstring>(value));
}

void IniFile::setDouble(const std::string& section, const std::string& key, double value)
{
    setDouble(widen(section), widen(key), value);
}

void IniFile::setChar(const std::wstring& section, const std::wstring& key, char value)
{
    setWString(section, key, convert<std::wstring>(value));
}

void IniFile::setChar(const std::string& section, const std::string& key, char value)
{
    setChar(widen(section), widen(key), value);
}

void IniFile::setWChar(const std::wstring& section, const std::wstring& key, wchar_t value)
{
    setWString(section, key, convert<std::wstring>(value));
}

void IniFile::setWChar(const std::string& section, const std::string& key, wchar_t value)
{
    setWChar(widen(section), widen(key), value);
}

// --- Value lists -----------------------------------------------------------------------

std::vector<std::wstring> IniFile::getWStringList(const std::wstring& section, const std::wstring& key,
                                                  const std::wstring& separators,
                                                  const std::vector<std::wstring>& def)
{
    return readList(*this, section, key, separators, def);
}

// Narrow names and defaults, but the result is wide. The default is converted before the read
// because readList needs it in the type it returns.
std::vector<std::wstring> IniFile::getWStringList(const std::string& section, const std::string& key,
                                                  const std::string& separators,
                                                  const std::vector<std::string>& def)
{
    return readList(*this, widen(section), widen(key), widen(separators), convert<std::vector<std::wstring>>(def));
}

std::vector<std::string> IniFile::getStringList(const std::wstring& section, const std::wstring& key,
                                                const std::wstring& separators,
                                                const std::vector<std::wstring>& def)
{
    // Read as wide text first and converted as a whole afterwards, so a default takes the same
    // conversion as a stored list.
    return convert<std::vector<std::string>>(readList(*this, section, key, separators, def));
}

std::vector<std::string> IniFile::getStringList(const std::string& section, const std::string& key,
                                                const std::string& separators, const std::vector<std::string>& def)
{
    // The defaults are widened here and narrowed again by the wide overload on the way out.
    return getStringList(widen(section), widen(key), widen(separators), convert<std::vector<std::wstring>>(def));
}

std::vector<bool> IniFile::getBoolList(const std::wstring& section, const std::wstring& key,
                                       const std::wstring& separators, const std::vector<bool>& def)
{
    return readList(*this, section, key, separators, def);
}

std::vector<bool> IniFile::getBoolList(const std::string& section, const std::string& key,
                                       const std::string& separators, const std::vector<bool>& def)
{
    return readList(*this, widen(section), widen(key), widen(separators), def);
}

// Takes the default first, like getInt; the other list getters take it last.
std::vector<int> IniFile::getIntList(const std::vector<int>& def, const std::wstring& section,
                                     const std::wstring& key, const std::wstring& separators)
{
    return readList(*this, section, key, separators, def);
}

std::vector<int> IniFile::getIntList(const std::vector<int>& def, const std::string& section, const std::string& key,
                                     const std::string& separators)
{
    return readList(*this, widen(section), widen(key), widen(separators), def);
}

// The default comes last here, although getFloat takes it first.
std::vector<float> IniFile::getFloatList(const std::wstring& section, const std::wstring& key,
                                         const std::wstring& separators, const std::vector<float>& def)
{
    return readList(*this, section, key, separators, def);
}

std::vector<float> IniFile::getFloatList(const std::string& section, const std::string& key,
                                         const std::string& separators, const std::vector<float>& def)
{
    return readList(*this, widen(section), widen(key), widen(separators), def);
}

std::vector<double> IniFile::getDoubleList(const std::wstring& section, const std::wstring& key,
                                           const std::wstring& separators, const std::vector<double>& def)
{
    return readList(*this, section, key, separators, def);
}

std::vector<double> IniFile::getDoubleList(const std::string& section, const std::string& key,
                                           const std::string& separators, const std::vector<double>& def)
{
    return readList(*this, widen(section), widen(key), widen(separators), def);
}

std::vector<char> IniFile::getCharList(const std::wstring& section, const std::wstring& key,
                                       const std::wstring& separators, const std::vector<char>& def)
{
    return readList(*this, section, key, separators, def);
}

std::vector<char> IniFile::getCharList(const std::string& section, const std::string& key,
                                       const std::string& separators, const std::vector<char>& def)
{
    return readList(*this, widen(section), widen(key), widen(separators), def);
}

std::vector<wchar_t> IniFile::getWCharList(const std::wstring& section, const std::wstring& key,
                                           const std::wstring& separators, const std::vector<wchar_t>& def)
{
    return readList(*this, section, key, separators, def);
}

std::vector<wchar_t> IniFile::getWCharList(const std::string& section, const std::string& key,
                                           const std::string& separators, const std::vector<wchar_t>& def)
{
    return readList(*this, widen(section), widen(key), widen(separators), def);
}

// The list comes first in this wide form and last in the narrow one below.
void IniFile::setWStringList(const std::vector<std::wstring>& list, const std::wstring& section,
                             const std::wstring& key, const std::wstring& separator)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setWStringList(const std::string& section, const std::string& key, const std::string& separator,
                             const std::vector<std::string>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), convert<std::vector<std::wstring>>(list));
}

// Stores the same text as the wide setWStringList, with the list as the last argument.
void IniFile::setStringList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                            const std::vector<std::wstring>& list)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setStringList(const std::string& section, const std::string& key, const std::string& separator,
                            const std::vector<std::string>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), convert<std::vector<std::wstring>>(list));
}

void IniFile::setBoolList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                          const std::vector<bool>& list)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setBoolList(const std::string& section, const std::string& key, const std::string& separator,
                          const std::vector<bool>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), list);
}

// As with setWStringList, the wide form takes the list first and the narrow form takes it last.
void IniFile::setIntList(const std::vector<int>& list, const std::wstring& section, const std::wstring& key,
                         const std::wstring& separator)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setIntList(const std::string& section, const std::string& key, const std::string& separator,
                         const std::vector<int>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), list);
}

void IniFile::setFloatList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                           const std::vector<float>& list)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setFloatList(const std::string& section, const std::string& key, const std::string& separator,
                           const std::vector<float>& list)
{
    // Only the names and the separator are widened; the numbers become text inside writeList.
    writeList(*this, widen(section), widen(key), widen(separator), list);
}

void IniFile::setDoubleList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                            const std::vector<double>& list)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setDoubleList(const std::string& section, const std::string& key, const std::string& separator,
                            const std::vector<double>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), list);
}

void IniFile::setCharList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                          const std::vector<char>& list)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setCharList(const std::string& section, const std::string& key, const std::string& separator,
                          const std::vector<char>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), list);
}

void IniFile::setWCharList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                           const std::vector<wchar_t>& list)
{
    writeList(*this, section, key, separator, list);
}

void IniFile::setWCharList(const std::string& section, const std::string& key, const std::string& separator,
                           const std::vector<wchar_t>& list)
{
    writeList(*this, widen(section), widen(key), widen(separator), list);
}

// --- Sections and keys ---------------------------------------------------------------

bool IniFile::hasSection(const std::wstring& name) const
{
    return sections.count(name) != 0;
}

bool IniFile::hasSection(const std::string& name) const
{
    return hasSection(widen(name));
}

bool IniFile::addSection(const std::wstring& name)
{
    // The result is true only when the section is new. An existing one keeps its keys, so this may
    // be called without asking hasSection first.
    return sections.try_emplace(name).second;
}

bool IniFile::addSection(const std::string& name)
{
    return addSection(widen(name));
}

bool IniFile::removeSection(const std::wstring& name)
{
    // The keys go with the section. The result is false when there was none by that name.
    return sections.erase(name) != 0;
}

bool IniFile::removeSection(const std::string& name)
{
    return removeSection(widen(name));
}

bool IniFile::hasKey(const std::wstring& section, const std::wstring& key) const
{
    const auto found = sections.find(section);
    // The end test has to come first, as the iterator may be used only when the section was found.
    return found != sections.end() && found->second.count(key) != 0;
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const
{
    return hasKey(widen(section), widen(key));
}

bool IniFile::removeKey(const std::wstring& section, const std::wstring& key)
{
    const auto found = sections.find(section);
    // The section stays when its last key is removed, so its header still appears in the saved
    // text; removeSection takes that away too.
    return found != sections.end() && found->second.erase(key) != 0;
}

bool IniFile::removeKey(const std::string& section, const std::string& key)
{
    return removeKey(widen(section), widen(key));
}

IniFile::Section IniFile::getSection(const std::wstring& name) const
{
    const auto found = sections.find(name);
    // A copy, so changes to it do not reach the object. A missing section and an empty one look
    // the same here; hasSection tells them apart.
    return found == sections.end() ? Section() : found->second;
}

IniFile::NarrowSection IniFile::getSection(const std::string& name) const
{
    NarrowSection out;
    const auto found = sections.find(widen(name));
    if (found != sections.end()) {
        // emplace keeps the first of keys that narrow alike.
        for (const auto& [key, value] : found->second)
            out.emplace(narrow(key), narrow(value));
    }
    return out;
}

void IniFile::setSection(const std::wstring& name, const Section& content)
{
    // Replaces the section as a whole: keys that content lacks are gone afterwards, while
    // setWString changes a single key. A missing section is created.
    sections[name] = content;
}

void IniFile::setSection(const std::string& name, const NarrowSection& content)
{
    // Widened into a map of its own and moved in at the end, so the old section stays complete
    // until the new one is ready.
    Section wide;
    for (const auto& [key, value] : content)
        wide[widen(key)] = widen(value);
    sections[widen(name)] = std::move(wide);
}

// The keys come in the order of the map, the same order getValues uses, so entry i of both lists
// belongs together as long as the content is not changed between the calls. A missing section
// gives an empty list.
std::vector<std::wstring> IniFile::getKeys(const std::wstring& section) const
{
    std::vector<std::wstring> out;
    const auto found = sections.find(section);
    if (found != sections.end())
        for (const auto& entry : found->second)
            out.push_back(entry.first);
    return out;
}

std::vector<std::string> IniFile::getKeys(const std::string& section) const
{
    return convert<std::vector<std::string>>(getKeys(widen(section)));
}

std::vector<std::wstring> IniFile::getValues(const std::wstring& section) const
{
    std::vector<std::wstring> out;
    const auto found = sections.find(section);
    if (found != sections.end())
        for (const auto& entry : found->second)
            out.push_back(entry.second);
    return out;
}

std::vector<std::string> IniFile::getValues(const std::string& section) const
{
    return convert<std::vector<std::string>>(getValues(widen(section)));
}

std::vector<std::string> IniFile::getSections() const
{
    return convert<std::vector<std::string>>(getSectionsW());
}

// The unnamed section is listed too, as an empty name. A successful load() or fromString() creates
// it even when the text has no keys outside a section.
std::vector<std::wstring> IniFile::getSectionsW() const
{
    std::vector<std::wstring> out;
    out.reserve(sections.size());
    for (const auto& entry : sections)
        out.push_back(entry.first);
    return out;
}

IniFile::NarrowSections IniFile::getAll() const
{
    NarrowSections out;
    for (const auto& [name, keys] : sections) {
        // Sections are not merged when their names narrow alike: the keys of the later one are
        // collected here and then dropped with it. getAllW() keeps them apart.
        NarrowSection narrowKeys;
        for (const auto& [key, value] : keys)
            narrowKeys.emplace(narrow(key), narrow(value));
        // emplace keeps the first of names that narrow alike.
        out.emplace(narrow(name), std::move(narrowKeys));
    }
    return out;
}

IniFile::Sections IniFile::getAllW() const
{
    return sections;
}

} // namespace Trellum
