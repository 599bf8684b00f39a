#pragma once
// One key of the registry below one predefined root.
//
// The object opens, creates, closes and deletes keys (recursively when
// asked), tests keys and values, reads and writes values, lists sub-keys and
// values, and exports or imports ".reg" files. Every value it writes is text:
// a single value is a REG_SZ string, a list a REG_MULTI_SZ string list;
// numbers and booleans go through the library's conversions.
//
// Failures never throw: openers, setters, deletions and tests give false,
// getters their default, lists come back empty, and the Windows error code of
// the last call (or the object's own code) stays in getResult(). The object's
// own codes:
//   6    after construction; an export under a null root;
//   144  a key deletion with neither a parent key nor a root;
//   161  a key deletion with an empty path while the stored path is empty;
//   234  a refused non-recursive key deletion;
//   1010 an export under a root without an export abbreviation;
//   1609 an operation that needs the open key while none is open;
//   1627 a failed export or import.
// The one exception: the float and double getters let the std::invalid_argument
// and std::out_of_range of the text-to-number conversion through, and the int
// getters std::out_of_range.
//
// Key paths may use "/" or "\" between their parts; "/" becomes "\" before
// use (except in deleteKey with an explicit parent). A narrow key path, file
// path or separator is widened by the library rule and handled in wide form.
// A narrow value name works with narrow value texts and a wide name with wide
// texts. The store itself is platform/registry_store.h.

#include "platform/registry_store.h"
#include "trellum/conversion_list.h"
#include "trellum/exceptions.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Trellum {

// The narrow value-list conversions, twins of the wide ones of
// trellum/conversion_list.h: one element per element, in order. bool gives
// "true"/"false", char its one-character text, int decimal text, float and
// double the "%f" text trimmed of trailing zeros and point. Back, each element
// goes through convert<bool>, its first character (0 when empty),
// convert<int> (0 for a non-number, std::out_of_range), and the stof/stod
// rules, whose exceptions end the conversion.
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<bool>& v);
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<char>& v);
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<int>& v);
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<float>& v);
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<double>& v);
template <> std::vector<bool> convert<std::vector<bool>>(const std::vector<std::string>& v);
template <> std::vector<char> convert<std::vector<char>>(const std::vector<std::string>& v);
template <> std::vector<int> convert<std::vector<int>>(const std::vector<std::string>& v);
template <> std::vector<float> convert<std::vector<float>>(const std::vector<std::string>& v);
template <> std::vector<double> convert<std::vector<double>>(const std::vector<std::string>& v);

class Registry : public Base {
public:
    // Root numbers.
    using Root = std::uint32_t;
    static constexpr Root ClassesRoot = 0;              // HKEY_CLASSES_ROOT, "HKCR"
    static constexpr Root CurrentConfig = 1;            // HKEY_CURRENT_CONFIG, "HKCC"
    static constexpr Root CurrentUser = 2;              // HKEY_CURRENT_USER, "HKCU"
    static constexpr Root CurrentUserLocalSettings = 3; // no export abbreviation
    static constexpr Root LocalMachine = 4;             // HKEY_LOCAL_MACHINE, "HKLM"
    static constexpr Root PerformanceData = 5;          // no export abbreviation
    static constexpr Root PerformanceText = 6;          // no export abbreviation
    static constexpr Root PerformanceNlsText = 7;       // no export abbreviation
    static constexpr Root Users = 8;                    // HKEY_USERS, "HKU"

    // A key handle; null when no key is open.
    using Handle = platform::RegistryKey;

    static constexpr std::uint32_t maxBufferStep = 1048576;
    // KEY_READ | KEY_WRITE.
    static constexpr std::uint32_t readWriteAccess = 0x2001F;

    // The handle of a predefined root (for deleteKey with a parent); null for
    // an unknown number.
    static Handle rootKey(Root root);

    // bufferStep 32, no open key, the root by number (null for 9 and above),
    // separator "\t", result 6. The access mask is kept and handed on.
    Registry(Root root, std::uint32_t access);
    // Closes the open key as close() does.
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // --- Settings ---------------------------------------------------------

    std::uint32_t getBufferStep() const { return bufferStep_; }
    // Stores the smaller of step and 1048576.
    void setBufferStep(std::uint32_t step);
    // The text that joins the strings of a list in getValues/getValueTexts.
    std::string getSeparator() const;
    std::wstring getSeparatorW() const;
    void setSeparator(const std::string& separator);
    void setSeparator(const std::wstring& separator);
    // The open key's path below the root ("\" between parts, or "/" with the
    // slash flag); empty when closed. After a failed open it holds the path
    // that was tried.
    std::string getPath(bool slash) const;
    std::wstring getPathW(bool slash) const;
    std::uint32_t getResult() const { return result_; }
    std::string getResultText() const;
    std::wstring getResultTextW() const;
    // The system's message for a Windows error code, trimmed at both ends;
    // "" for 0 and for a code without a message.
    static std::string errorText(std::uint32_t code);
    static std::wstring errorTextW(std::uint32_t code);

    // --- Keys ---------------------------------------------------------------

    // create(path, true) with the flag, openExisting(path) without.
    bool open(const std::string& path, bool create);
    bool open(const std::wstring& path, bool create);
    // Closes the open key, stores the path and opens it.
    bool openExisting(const std::string& path);
    bool openExisting(const std::wstring& path);
    // With the flag: closes, stores the path, creates and opens the key.
    // Without: creates the key (and missing parents) and leaves the object's
    // key and path as they were.
    bool create(const std::string& path, bool open);
    bool create(const std::wstring& path, bool open);
    // False without an open key (the result stays as it was).
    bool close();
    // Needs no open key.
    bool keyExists(const std::string& path);
    bool keyExists(const std::wstring& path);
    // Need the open key (else 1609 and false).
    bool valueExists(const std::string& name);
    bool valueExists(const std::wstring& name);
    bool deleteValue(const std::string& name);
    bool deleteValue(const std::wstring& name);
    // Deletes a key below the root (an empty path: the stored path). Needs an
    // open key. Without recursion a key with sub-keys stays (234).
    bool deleteKey(const std::string& path, bool recursive);
    bool deleteKey(const std::wstring& path, bool recursive);
    // Deletes the key path below parent (the root when parent is null), the
    // path taken as it is. Needs no open key.
    bool deleteKey(const Handle& parent, const std::string& path, bool recursive);
    // Writes the key (an empty key path: the open key's) with its sub-keys
    // and values to a ".reg" file.
    bool exportKey(const std::string& file, const std::string& keyPath);
    bool exportKey(const std::wstring& file, const std::wstring& keyPath);
    // Merges a ".reg" file into the registry. Needs neither key nor root.
    bool importFile(const std::string& file);
    bool importFile(const std::wstring& file);

    // --- Lists of the open key (1609 and empty without one) -----------------

    std::vector<std::string> getKeys();
    std::vector<std::wstring> getKeysW();
    std::vector<std::string> getValueNames();
    std::vector<std::wstring> getValueNamesW();
    // REG_SZ and REG_MULTI_SZ values only; a list's strings are joined with
    // the separator.
    std::map<std::string, std::string> getValues();
    std::map<std::wstring, std::wstring> getValuesW();
    std::vector<std::string> getValueTexts();
    std::vector<std::wstring> getValueTextsW();

    // --- Values of the open key -----------------------------------------------
    // A getter gives its default when there is no open key (1609), the value
    // is missing, or it is not a REG_SZ (REG_MULTI_SZ for lists). The default
    // goes through its text first, so a double default comes back rounded to
    // six places. A setter gives true when the store took the value.

    bool getBool(const std::string& name, bool def);
    bool getBool(const std::wstring& name, bool def);
    bool setBool(const std::string& name, bool value);
    bool setBool(const std::wstring& name, bool value);
    int getInt(const std::string& name, int def);
    int getInt(const std::wstring& name, int def);
    bool setInt(const std::string& name, int value);
    bool setInt(const std::wstring& name, int value);
    float getFloat(const std::string& name, float def);
    float getFloat(const std::wstring& name, float def);
    bool setFloat(const std::string& name, float value);
    bool setFloat(const std::wstring& name, float value);
    double getDouble(const std::string& name, double def);
    double getDouble(const std::wstring& name, double def);
    bool setDouble(const std::string& name, double value);
    bool setDouble(const std::wstring& name, double value);
    // Always narrow: a wide name is narrowed.
    char getChar(const std::string& name, char def);
    char getChar(const std::wstring& name, char def);
    bool setChar(const std::string& name, char value);
    bool setChar(const std::wstring& name, char value);
    // Always wide: a narrow name is widened.
    wchar_t getWChar(const std::wstring& name, wchar_t def);
    wchar_t getWChar(const std::string& name, wchar_t def);
    bool setWChar(const std::wstring& name, wchar_t value);
    bool setWChar(const std::string& name, wchar_t value);
    // Narrow text; the wide forms narrow name and text first.
    std::string getString(const std::string& name, const std::string& def);
    std::string getString(const std::wstring& name, const std::wstring& def);
    bool setString(const std::string& name, const std::string& value);
    bool setString(const std::wstring& name, const std::wstring& value);
    // Wide text; the narrow forms widen name and text first.
    std::wstring getWString(const std::wstring& name, const std::wstring& def);
    std::wstring getWString(const std::string& name, const std::string& def);
    bool setWString(const std::wstring& name, const std::wstring& value);
    bool setWString(const std::string& name, const std::string& value);

    // Lists. Reading drops empty strings.
    std::vector<bool> getBoolList(const std::string& name, const std::vector<bool>& def);
    std::vector<bool> getBoolList(const std::wstring& name, const std::vector<bool>& def);
    bool setBoolList(const std::string& name, const std::vector<bool>& value);
    bool setBoolList(const std::wstring& name, const std::vector<bool>& value);
    std::vector<int> getIntList(const std::string& name, const std::vector<int>& def);
    std::vector<int> getIntList(const std::wstring& name, const std::vector<int>& def);
    bool setIntList(const std::string& name, const std::vector<int>& value);
    bool setIntList(const std::wstring& name, const std::vector<int>& value);
    std::vector<float> getFloatList(const std::string& name, const std::vector<float>& def);
    std::vector<float> getFloatList(const std::wstring& name, const std::vector<float>& def);
    bool setFloatList(const std::string& name, const std::vector<float>& value);
    bool setFloatList(const std::wstring& name, const std::vector<float>& value);
    std::vector<double> getDoubleList(const std::string& name, const std::vector<double>& def);
    std::vector<double> getDoubleList(const std::wstring& name, const std::vector<double>& def);
    bool setDoubleList(const std::string& name, const std::vector<double>& value);
    bool setDoubleList(const std::wstring& name, const std::vector<double>& value);
    std::vector<char> getCharList(const std::string& name, const std::vector<char>& def);
    std::vector<char> getCharList(const std::wstring& name, const std::vector<char>& def);
    bool setCharList(const std::string& name, const std::vector<char>& value);
    bool setCharList(const std::wstring& name, const std::vector<char>& value);
    std::vector<wchar_t> getWCharList(const std::wstring& name, const std::vector<wchar_t>& def);
    std::vector<wchar_t> getWCharList(const std::string& name, const std::vector<wchar_t>& def);
    bool setWCharList(const std::wstring& name, const std::vector<wchar_t>& value);
    bool setWCharList(const std::string& name, const std::vector<wchar_t>& value);
    std::vector<std::string> getStringList(const std::string& name, const std::vector<std::string>& def);
    std::vector<std::string> getStringList(const std::wstring& name, const std::vector<std::wstring>& def);
    bool setStringList(const std::string& name, const std::vector<std::string>& value);
    bool setStringList(const std::wstring& name, const std::vector<std::wstring>& value);
    std::vector<std::wstring> getWStringList(const std::wstring& name, const std::vector<std::wstring>& def);
    std::vector<std::wstring> getWStringList(const std::string& name, const std::vector<std::string>& def);
    bool setWStringList(const std::wstring& name, const std::vector<std::wstring>& value);
    bool setWStringList(const std::string& name, const std::vector<std::string>& value);

private:
    bool needKey();
    bool deleteKeyBelow(const Handle& parent, std::wstring path, bool recursive);
    std::wstring keyPath(const std::wstring& path) const;
    bool countEntries(std::uint32_t* subKeys, std::uint32_t* values);
    bool readTextAt(std::uint32_t index, std::wstring* name, std::wstring& text);

    std::uint32_t bufferStep_ = 32;
    std::wstring path_;
    Handle key_;
    Handle root_;
    std::wstring separator_ = L"\t";
    std::uint32_t access_ = 0;
    std::uint32_t result_ = 6;
};

} // namespace Trellum
