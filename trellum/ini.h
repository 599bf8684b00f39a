#pragma once
// The INI file object: named sections of key/value texts, held as wide text,
// read from and written to files of one byte per character.
//
// File format
//  - Reading turns every byte 0x00..0xFF into the unit of the same value
//    (0xE9 -> U+00E9; no BOM handling, no code page, no UTF-8). Note that the
//    narrow API below widens by sign extension (0xE9 -> 0xFFE9), so a narrow
//    key holding such a byte does not find the key loaded from a file.
//  - Lines end at LF; a CR stays in the line until it is trimmed. A line is
//    classified by its untrimmed first character: empty or ";" is skipped,
//    "[" is a header, any other line holding "=" is a key line, the rest is
//    skipped. A header is trimmed and loses its first and last character
//    ("[ a ]" names " a "); a trimmed header shorter than 3 characters names
//    the unnamed section "". A key line splits at the first "=", and key and
//    value are trimmed (the key may be empty).
//  - Writing: sections in map order; a named section is CR LF "[name]" CR LF,
//    then "key=value" CR LF per key in map order. Comments and layout of a
//    loaded file are not kept.
//
// Failures are flags: load/save return false and leave content and file as
// they were. The only exceptions are those of the number conversions of the
// typed getters (getInt: std::out_of_range; getFloat/getDouble and their
// lists: std::invalid_argument and std::out_of_range), with the content
// unchanged, and a failed allocation.
//
// Every member taking texts exists in a narrow (std::string) and a wide
// (std::wstring) form; the narrow form widens its texts by the library's
// rule and then does what the wide form does.

#include "trellum/exceptions.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Trellum {

class IniFile : public Base {
public:
    using Section = std::map<std::wstring, std::wstring>;
    using Sections = std::map<std::wstring, Section>;
    using NarrowSection = std::map<std::string, std::string>;
    using NarrowSections = std::map<std::string, NarrowSection>;

    // No sections, empty path.
    IniFile();
    // Stores the path (a narrow one widened) and loads it; the result of the
    // load is not kept, so a missing file gives an empty object with the path.
    explicit IniFile(const std::string& path);
    explicit IniFile(const std::wstring& path);
    // Content from a map (a narrow one widened), empty path.
    explicit IniFile(NarrowSections content);
    explicit IniFile(Sections content);

    // While true, a getter that misses its key stores the default it returns.
    bool storeDefaults = false;
    Sections sections;
    // The file that load() and save() use. When the file is opened, the path
    // becomes bytes by narrowing, with "\" taken as "/"; a path holding a NUL
    // or a unit in 0x0100..0xFF7F names no file.
    std::wstring path;

    // --- Reading and writing -------------------------------------------------

    // What a load reads at most when no bound is given: the INI files of
    // this program are settings and data tables of kilobytes, and each byte
    // becomes a wide unit and more in the maps.
    static constexpr std::size_t defaultMaxBytes = 4u * 1024 * 1024;

    // Merges the file into the content: the unnamed section and each section
    // whose header the file holds are reset, every other section stays; of
    // repeated keys the last wins. False (content untouched) when the file
    // cannot be read; true for an empty file. Only a regular file (a link to
    // one included) of at most defaultMaxBytes is read, and opening it never
    // waits: a FIFO, a device, a socket or a folder is not read.
    bool load();
    // Stores the path, then load().
    bool load(const std::string& newPath);
    bool load(const std::wstring& newPath);
    // The same, for a file of at most maxBytes bytes: a longer one cannot be
    // read, and only maxBytes + 1 of its bytes are ever looked at.
    bool load(const std::string& newPath, std::size_t maxBytes);
    bool load(const std::wstring& newPath, std::size_t maxBytes);
    // What the last load found: Read, or why it read nothing (for the
    // caller's log line; see platform::describeDataFileStatus).
    platform::DataFileStatus loadStatus() const { return loadStatus_; }
    // Replaces the whole content by the text's. False for an empty text, with
    // nothing changed.
    bool fromString(const std::string& text);
    bool fromString(const std::wstring& text);
    // The serialised text; the narrow form keeps each unit's low byte.
    std::wstring toWString() const;
    std::string toString() const;
    // Writes the serialised text, every unit as its low byte (both forms give
    // the same bytes; NUL units are written as 0 bytes). The file is replaced
    // atomically: the old file keeps its content unless the whole new text
    // was written and synced, keeps its permission bits, and a new file gets
    // 0666 less the umask. A symbolic link is replaced by the new file; what
    // it names is never written. The folder is never created. False for an empty path, a missing folder, a
    // folder or file this process may not write, a directory or a write error.
    bool save(bool wide = false);
    // Stores the path, then save(false) for a narrow and save(true) for a
    // wide path.
    bool saveAs(const std::string& newPath);
    bool saveAs(const std::wstring& newPath);
    // hash64 of toWString(): equal content gives equal hashes.
    std::uint64_t hash() const;

    // --- Text values -------------------------------------------------------------

    // The value, or the default when the key is missing (stored first when
    // storeDefaults is true).
    std::wstring getWString(const std::wstring& section, const std::wstring& key, const std::wstring& def);
    std::wstring getWString(const std::string& section, const std::string& key, const std::string& def);
    std::string getString(const std::wstring& section, const std::wstring& key, const std::wstring& def);
    std::string getString(const std::string& section, const std::string& key, const std::string& def);
    // Creates the section when missing, then sets or replaces the key.
    void setWString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void setWString(const std::string& section, const std::string& key, const std::string& value);
    void setString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void setString(const std::string& section, const std::string& key, const std::string& value);

    // --- Single values (mind the argument orders) -----------------------------
    // Values are stored as text: "true"/"false", decimal, "%f" with trailing
    // zeros and point removed (so a missing float default comes back rounded
    // to six places), one unit for a character (0 gives ""). getBool is false
    // only for "false", "0", "0.0", "0.000000", "null" and ""; getInt gives 0
    // for a text not starting with a number and throws std::out_of_range
    // outside 32 bits; getFloat/getDouble throw std::invalid_argument for an
    // empty or non-numeric value. A char is the low byte of the first unit.

    bool getBool(bool def, const std::wstring& section, const std::wstring& key);
    bool getBool(bool def, const std::string& section, const std::string& key);
    std::int32_t getInt(std::int32_t def, const std::wstring& section, const std::wstring& key);
    std::int32_t getInt(std::int32_t def, const std::string& section, const std::string& key);
    float getFloat(float def, const std::wstring& section, const std::wstring& key);
    float getFloat(float def, const std::string& section, const std::string& key);
    double getDouble(const std::wstring& section, const std::wstring& key, double def);
    double getDouble(const std::string& section, const std::string& key, double def);
    char getChar(const std::wstring& section, const std::wstring& key, char def);
    char getChar(const std::string& section, const std::string& key, char def);
    wchar_t getWChar(const std::wstring& section, const std::wstring& key, wchar_t def);
    wchar_t getWChar(const std::string& section, const std::string& key, wchar_t def);

    void setBool(const std::wstring& section, const std::wstring& key, bool value);
    void setBool(const std::string& section, const std::string& key, bool value);
    void setInt(const std::wstring& section, const std::wstring& key, std::int32_t value);
    void setInt(const std::string& section, const std::string& key, std::int32_t value);
    void setFloat(const std::wstring& section, const std::wstring& key, float value);
    void setFloat(const std::string& section, const std::string& key, float value);
    void setDouble(const std::wstring& section, const std::wstring& key, double value);
    void setDouble(const std::string& section, const std::string& key, double value);
    void setChar(const std::wstring& section, const std::wstring& key, char value);
    void setChar(const std::string& section, const std::string& key, char value);
    void setWChar(const std::wstring& section, const std::wstring& key, wchar_t value);
    void setWChar(const std::string& section, const std::string& key, wchar_t value);

    // --- Value lists -------------------------------------------------------------
    // A getter splits the value at every character of the separator set and
    // drops empty pieces (pieces are not trimmed), then converts each piece.
    // On a miss it returns the default list as given, after storing it with
    // the separator set as separator text when storeDefaults is true. A
    // setter joins the value texts with the separator, leaving empty texts
    // out. Texts lists are std::string in the narrow form, std::wstring in
    // the wide form.

    std::vector<std::wstring> getWStringList(const std::wstring& section, const std::wstring& key,
                                             const std::wstring& separators, const std::vector<std::wstring>& def);
    std::vector<std::wstring> getWStringList(const std::string& section, const std::string& key,
                                             const std::string& separators, const std::vector<std::string>& def);
    std::vector<std::string> getStringList(const std::wstring& section, const std::wstring& key,
                                           const std::wstring& separators, const std::vector<std::wstring>& def);
    std::vector<std::string> getStringList(const std::string& section, const std::string& key,
                                           const std::string& separators, const std::vector<std::string>& def);
    std::vector<bool> getBoolList(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& separators, const std::vector<bool>& def);
    std::vector<bool> getBoolList(const std::string& section, const std::string& key, const std::string& separators,
                                  const std::vector<bool>& def);
    std::vector<int> getIntList(const std::vector<int>& def, const std::wstring& section, const std::wstring& key,
                                const std::wstring& separators);
    std::vector<int> getIntList(const std::vector<int>& def, const std::string& section, const std::string& key,
                                const std::string& separators);
    std::vector<float> getFloatList(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& separators, const std::vector<float>& def);
    std::vector<float> getFloatList(const std::string& section, const std::string& key,
                                    const std::string& separators, const std::vector<float>& def);
    std::vector<double> getDoubleList(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& separators, const std::vector<double>& def);
    std::vector<double> getDoubleList(const std::string& section, const std::string& key,
                                      const std::string& separators, const std::vector<double>& def);
    std::vector<char> getCharList(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& separators, const std::vector<char>& def);
    std::vector<char> getCharList(const std::string& section, const std::string& key, const std::string& separators,
                                  const std::vector<char>& def);
    std::vector<wchar_t> getWCharList(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& separators, const std::vector<wchar_t>& def);
    std::vector<wchar_t> getWCharList(const std::string& section, const std::string& key,
                                      const std::string& separators, const std::vector<wchar_t>& def);

    void setWStringList(const std::vector<std::wstring>& list, const std::wstring& section, const std::wstring& key,
                        const std::wstring& separator);
    void setWStringList(const std::string& section, const std::string& key, const std::string& separator,
                        const std::vector<std::string>& list);
    void setStringList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                       const std::vector<std::wstring>& list);
    void setStringList(const std::string& section, const std::string& key, const std::string& separator,
                       const std::vector<std::string>& list);
    void setBoolList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                     const std::vector<bool>& list);
    void setBoolList(const std::string& section, const std::string& key, const std::string& separator,
                     const std::vector<bool>& list);
    void setIntList(const std::vector<int>& list, const std::wstring& section, const std::wstring& key,
                    const std::wstring& separator);
    void setIntList(const std::string& section, const std::string& key, const std::string& separator,
                    const std::vector<int>& list);
    void setFloatList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                      const std::vector<float>& list);
    void setFloatList(const std::string& section, const std::string& key, const std::string& separator,
                      const std::vector<float>& list);
    void setDoubleList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                       const std::vector<double>& list);
    void setDoubleList(const std::string& section, const std::string& key, const std::string& separator,
                       const std::vector<double>& list);
    void setCharList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                     const std::vector<char>& list);
    void setCharList(const std::string& section, const std::string& key, const std::string& separator,
                     const std::vector<char>& list);
    void setWCharList(const std::wstring& section, const std::wstring& key, const std::wstring& separator,
                      const std::vector<wchar_t>& list);
    void setWCharList(const std::string& section, const std::string& key, const std::string& separator,
                      const std::vector<wchar_t>& list);

    // --- Forwarding by type ------------------------------------------------------
    // get<char> -> getChar, get<std::string> -> getString,
    // get<std::vector<char>> -> getCharList,
    // get<std::vector<std::string>> -> getStringList; set<...> likewise, each
    // with the arguments of the member it calls.

    template <typename T, typename... Args>
    T get(Args&&... args)
    {
        if constexpr (std::is_same_v<T, char>)
            return getChar(std::forward<Args>(args)...);
        else if constexpr (std::is_same_v<T, std::string>)
            return getString(std::forward<Args>(args)...);
        else if constexpr (std::is_same_v<T, std::vector<char>>)
            return getCharList(std::forward<Args>(args)...);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            return getStringList(std::forward<Args>(args)...);
        else
            static_assert(!sizeof(T*), "IniFile::get supports char, std::string and their vectors");
    }

    template <typename T, typename... Args>
    void set(Args&&... args)
    {
        if constexpr (std::is_same_v<T, char>)
            setChar(std::forward<Args>(args)...);
        else if constexpr (std::is_same_v<T, std::string>)
            setString(std::forward<Args>(args)...);
        else if constexpr (std::is_same_v<T, std::vector<char>>)
            setCharList(std::forward<Args>(args)...);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            setStringList(std::forward<Args>(args)...);
        else
            static_assert(!sizeof(T*), "IniFile::set supports char, std::string and their vectors");
    }

    // --- Sections and keys -------------------------------------------------------

    bool hasSection(const std::wstring& name) const;
    bool hasSection(const std::string& name) const;
    // True when the section was missing and has been created empty.
    bool addSection(const std::wstring& name);
    bool addSection(const std::string& name);
    // True when the section existed and has been removed with its keys.
    bool removeSection(const std::wstring& name);
    bool removeSection(const std::string& name);
    bool hasKey(const std::wstring& section, const std::wstring& key) const;
    bool hasKey(const std::string& section, const std::string& key) const;
    // True when the key existed; the section stays, even when now empty.
    bool removeKey(const std::wstring& section, const std::wstring& key);
    bool removeKey(const std::string& section, const std::string& key);
    // A copy of the section; empty for a missing one, which is not created.
    // Narrowed copies keep the first of keys that narrow alike.
    Section getSection(const std::wstring& name) const;
    NarrowSection getSection(const std::string& name) const;
    // Creates the section when missing and replaces its whole content.
    void setSection(const std::wstring& name, const Section& content);
    void setSection(const std::string& name, const NarrowSection& content);
    // Keys / values in key order; empty for a missing section.
    std::vector<std::wstring> getKeys(const std::wstring& section) const;
    std::vector<std::string> getKeys(const std::string& section) const;
    std::vector<std::wstring> getValues(const std::wstring& section) const;
    std::vector<std::string> getValues(const std::string& section) const;
    // All section names in map order, so the unnamed one (when present) first.
    std::vector<std::string> getSections() const;
    std::vector<std::wstring> getSectionsW() const;
    // Copies of the whole content; the narrow one keeps the first of names or
    // keys that narrow alike.
    NarrowSections getAll() const;
    Sections getAllW() const;

private:
    platform::DataFileStatus loadStatus_ = platform::DataFileStatus::Missing;
};

} // namespace Trellum
