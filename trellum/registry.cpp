/*
 * Opens, reads, writes, lists, deletes, exports and imports registry keys and values below one
 * root. An object holds the root and at most one open key with its path; the value and list
 * methods work on that key, so open or create has to succeed first. Operations on the store leave
 * their code in result_, which the next operation overwrites. Typed values are kept as text: their
 * getters and setters convert around the string and string-list methods. Reads of value data share
 * readValue, which enlarges its buffer until the data fits.
 */
#include "trellum/registry.h"

#include "platform/system_messages.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace Trellum {

namespace {

namespace winerror = platform::winerror;
namespace regtype = platform::regtype;
namespace regfilter = platform::regfilter;

// The abbreviations of the roots in the system's export command; a root
// without one cannot be exported.
constexpr const char* kExportAbbreviations[platform::kRegistryRootCount] = {
    "HKCR", "HKCC", "HKCU", nullptr, "HKLM", nullptr, nullptr, nullptr, "HKU",
};

// Together with narrowText this is the bridge between overloads: most narrow forms widen their
// arguments and call the wide form, which does the work.
std::wstring widenText(const std::string& text)
{
    return convert<std::wstring>(text);
}

std::string narrowText(const std::wstring& text)
{
    return toString(text);
}

// Values to narrow texts and back, one element each.
template <typename Text, typename T>
std::vector<Text> toTexts(const std::vector<T>& values)
{
    std::vector<Text> out;
    out.reserve(values.size());
    // Copying into a plain T matters for std::vector<bool>, whose elements are proxy objects
    // rather than bool.
    for (const T value : values)
        out.push_back(convert<Text>(static_cast<T>(value)));
    return out;
}

template <typename T, typename Text>
std::vector<T> fromTexts(const std::vector<Text>& texts)
{
    std::vector<T> out;
    out.reserve(texts.size());
    for (const Text& text : texts)
        out.push_back(convert<T>(text));
    return out;
}

// UTF-16LE bytes of a text with a closing NUL (or of several, each with its
// NUL, and one more NUL at the end).
void appendUnits(std::string& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        // Only the low 16 bits of a character are written, low byte first: 0x20AC becomes the
        // bytes AC 20.
        const unsigned int u = static_cast<unsigned int>(c) & 0xFFFFu;
        out += static_cast<char>(u & 0xFFu);
        out += static_cast<char>(u >> 8);
    }
    out += std::string(2, '\0');
}

std::wstring unitsOf(const std::vector<char>& bytes, std::uint32_t size)
{
    // The smaller of the reported size and the buffer is used, so a size beyond the buffer is not
    // read. An odd last byte is dropped: 7 bytes give 3 units.
    const std::size_t count = std::min<std::size_t>(size, bytes.size()) / 2;
    std::wstring units(count, L'\0');
    for (std::size_t i = 0; i < count; ++i) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended and
        // setting the upper bits of the unit.
        const unsigned int lo = static_cast<unsigned char>(bytes[2 * i]);
        const unsigned int hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<wchar_t>(lo | (hi << 8));
    }
    return units;
}

// The strings of REG_MULTI_SZ data: a NUL ends a string, which counts only
// when the character before it was not a NUL.
template <typename Text>
std::vector<Text> splitList(const Text& data)
{
    std::vector<Text> out;
    Text current;
    // Starting as if after a NUL keeps a leading NUL from producing an empty string. The data
    // "a\0b\0\0" gives "a" and "b": the first two NULs each close a string, and the third follows
    // a NUL and adds nothing.
    bool previousNul = true;
    for (const auto c : data) {
        if (c == 0) {
            if (!previousNul)
                out.push_back(current);
            current.clear();
            previousNul = true;
        } else {
            current += c;
            previousNul = false;
        }
    }
    return out;
}

// Reads one value into buffer: first with a buffer of one step, then, while
// the store asks for more, with the size it reported plus one step. A value
// that is missing or of a type not among wantTypes ends the read at once.
// read(data, size) makes the store call; type is the variable it fills.
template <typename Read>
std::uint32_t readValue(std::uint32_t step, const std::uint32_t& type, std::initializer_list<std::uint32_t> wantTypes,
                        std::vector<char>& buffer, std::uint32_t& size, Read&& read)
{
    size = step;
    // At least one byte is allocated, so data() points to real storage even when the step is 0;
    // size still tells the store the true step.
    buffer.assign(std::max<std::uint32_t>(size, 1), '\0');
    std::uint32_t result = read(buffer.data(), &size);
    // type is a reference to the caller's variable, which read has just filled. A value of an
    // unwanted type can leave here with a success code, so callers have to check the type as well
    // as the result.
    if (result == winerror::fileNotFound || std::find(wantTypes.begin(), wantTypes.end(), type) == wantTypes.end())
        return result;
    // With a step of 16 and a value of 100 bytes, the first read reports 100 and the second gets a
    // buffer of 116. It is a loop because the value may grow between two reads.
    while (result == winerror::moreData) {
        size += step;
        buffer.assign(std::max<std::uint32_t>(size, 1), '\0');
        result = read(buffer.data(), &size);
    }
    return result;
}

} // namespace

// --- List conversions --------------------------------------------------------

template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<bool>& v)
{
    return toTexts<std::string>(v);
}
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<char>& v)
{
    return toTexts<std::string>(v);
}
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<int>& v)
{
    return toTexts<std::string>(v);
}
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<float>& v)
{
    return toTexts<std::string>(v);
}
template <> std::vector<std::string> convert<std::vector<std::string>>(const std::vector<double>& v)
{
    return toTexts<std::string>(v);
}
template <> std::vector<bool> convert<std::vector<bool>>(const std::vector<std::string>& v)
{
    return fromTexts<bool>(v);
}
template <> std::vector<char> convert<std::vector<char>>(const std::vector<std::string>& v)
{
    return fromTexts<char>(v);
}
template <> std::vector<int> convert<std::vector<int>>(const std::vector<std::string>& v)
{
    return fromTexts<int>(v);
}
template <> std::vector<float> convert<std::vector<float>>(const std::vector<std::string>& v)
{
    return fromTexts<float>(v);
}
template <> std::vector<double> convert<std::vector<double>>(const std::vector<std::string>& v)
{
    return fromTexts<double>(v);
}

// --- Construction and settings ---------------------------------------------------

Registry::Handle Registry::rootKey(Root root)
{
    return Handle::root(root);
}

// Opens nothing; it only fixes the root and the access mask that later open and create calls pass
// on.
Registry::Registry(Root root, std::uint32_t access) : root_(Handle::root(root)), access_(access) {}

Registry::~Registry()
{
    close();
    root_ = Handle();
}

void Registry::setBufferStep(std::uint32_t step)
{
    // Larger steps are cut to maxBufferStep. A step of 0 is accepted, and reads then depend on the
    // size the store reports.
    bufferStep_ = std::min(step, maxBufferStep);
}

std::string Registry::getSeparator() const
{
    return narrowText(separator_);
}

std::wstring Registry::getSeparatorW() const
{
    return separator_;
}

void Registry::setSeparator(const std::string& separator)
{
    // The separator is stored wide only. It is used when a string list is shown as one text, not
    // when lists are stored or read as lists.
    separator_ = widenText(separator);
}

void Registry::setSeparator(const std::wstring& separator)
{
    separator_ = separator;
}

std::string Registry::getPath(bool slash) const
{
    return narrowText(getPathW(slash));
}

std::wstring Registry::getPathW(bool slash) const
{
    // path_ is kept with backslashes, the form the store calls get; forward slashes are made only
    // in the returned copy.
    return slash ? replaceAllW(L"\\", L"/", path_) : path_;
}

std::string Registry::getResultText() const
{
    return errorText(result_);
}

std::wstring Registry::getResultTextW() const
{
    return errorTextW(result_);
}

std::string Registry::errorText(std::uint32_t code)
{
    // Success gives an empty text, as does a code without a system message, so an empty text alone
    // does not prove success.
    if (code == winerror::success)
        return std::string();
    const char* text = platform::systemMessageText(code);
    return text == nullptr ? std::string() : trim(text);
}

std::wstring Registry::errorTextW(std::uint32_t code)
{
    return widenText(errorText(code));
}

bool Registry::needKey()
{
    // Guards the methods that work on the open key. It sets result_ only when no key is open, so a
    // caller that returns early leaves a code that explains why.
    if (!key_.isNull())
        return true;
    result_ = winerror::invalidHandleState;
    return false;
}

std::wstring Registry::keyPath(const std::wstring& path) const
{
    // Callers may write paths with either slash: "a/b" becomes "a\b".
    return replaceAllW(L"/", L"\\", path);
}

// --- Keys ------------------------------------------------------------------------

bool Registry::open(const std::string& path, bool create)
{
    return open(widenText(path), create);
}

bool Registry::open(const std::wstring& path, bool create)
{
    // this-> is needed because the parameter create hides the method of the same name. Passing
    // true makes create keep the key open.
    return create ? this->create(path, true) : openExisting(path);
}

bool Registry::openExisting(const std::string& path)
{
    return openExisting(widenText(path));
}

bool Registry::openExisting(const std::wstring& path)
{
    // Any key that was open is given up first, even if the new one then fails to open. The outcome
    // of close is ignored here, as it is also false when there was nothing to close.
    close();
    // Set before the attempt, so after a failure getPath still gives the path that was tried.
    path_ = keyPath(path);
    result_ = platform::regOpenKey(root_, path_, access_, key_);
    return result_ == winerror::success;
}

bool Registry::create(const std::string& path, bool open)
{
    return create(widenText(path), open);
}

bool Registry::create(const std::wstring& path, bool open)
{
    // With open set, the new key replaces the current one. Without it, the key is made through a
    // temporary handle, and the object's own key and path stay as they were.
    if (open) {
        close();
        path_ = keyPath(path);
        result_ = platform::regCreateKey(root_, path_, access_, key_);
        return result_ == winerror::success;
    }
    Handle temporary;
    result_ = platform::regCreateKey(root_, keyPath(path), access_, temporary);
    if (result_ != winerror::success)
        return false;
    // The outcome of this close is not kept, so result_ still holds the success of the creation.
    platform::regCloseKey(temporary);
    return true;
}

bool Registry::close()
{
    // With nothing open the answer is false and result_ stays untouched, so an earlier error code
    // survives.
    if (key_.isNull())
        return false;
    result_ = platform::regCloseKey(key_);
    // When closing fails, handle and path are both kept, so the object still describes the key it
    // holds.
    if (result_ != winerror::success)
        return false;
    path_.clear();
    key_ = Handle();
    return true;
}

bool Registry::keyExists(const std::string& path)
{
    return keyExists(widenText(path));
}

bool Registry::keyExists(const std::wstring& path)
{
    Handle temporary;
    // A temporary handle leaves the object's open key alone. False means that the key could not be
    // opened with this object's access mask, which need not mean that it is missing; result_ holds
    // the reason.
    result_ = platform::regOpenKey(root_, keyPath(path), access_, temporary);
    if (result_ != winerror::success)
        return false;
    platform::regCloseKey(temporary);
    return true;
}

bool Registry::valueExists(const std::string& name)
{
    return valueExists(widenText(name));
}

bool Registry::valueExists(const std::wstring& name)
{
    if (!needKey())
        return false;
    // No type, data or size is asked for, so the call only tests for the name, whatever the type
    // of the value.
    result_ = platform::regGetValue(key_, name, regfilter::any, nullptr, nullptr, nullptr);
    return result_ == winerror::success;
}

bool Registry::deleteValue(const std::string& name)
{
    return deleteValue(widenText(name));
}

bool Registry::deleteValue(const std::wstring& name)
{
    if (!needKey())
        return false;
    result_ = platform::regDeleteValue(key_, name);
    return result_ == winerror::success;
}

bool Registry::deleteKey(const std::string& path, bool recursive)
{
    return deleteKey(widenText(path), recursive);
}

bool Registry::deleteKey(const std::wstring& path, bool recursive)
{
    // A key must be open, yet the path is taken from the root and not from that key. An empty path
    // stands for the open key's own path.
    if (!needKey())
        return false;
    return deleteKeyBelow(Handle(), keyPath(path), recursive);
}

bool Registry::deleteKey(const Handle& parent, const std::string& path, bool recursive)
{
    // This form does not need an open key. A null parent falls back to the object's root.
    return deleteKeyBelow(parent, widenText(path), recursive);
}

// Deletes depth first: it tries the key itself, and if that fails and recursive is set, it empties
// the key and tries again. Each recursion passes the same parent and a longer path, so paths stay
// relative to that one parent throughout.
bool Registry::deleteKeyBelow(const Handle& parentKey, std::wstring path, bool recursive)
{
    const Handle parent = parentKey.isNull() ? root_ : parentKey;
    if (parent.isNull()) {
        result_ = winerror::dirNotRoot;
        return false;
    }
    // An empty path falls back to the object's path. If that is empty too, the call is refused, so
    // the parent itself is not handed to the delete. Recursive calls do not get here, since their
    // path contains at least a backslash.
    if (path.empty()) {
        if (path_.empty()) {
            result_ = winerror::badPathname;
            return false;
        }
        path = path_;
    }
    result_ = platform::regDeleteKey(parent, path);
    if (result_ == winerror::success)
        return true;
    // Whatever code the store gave, a plain delete that failed reports moreData.
    if (!recursive) {
        result_ = winerror::moreData;
        return false;
    }
    Handle temporary;
    result_ = platform::regOpenKey(parent, path, access_, temporary);
    // A key that vanished between the failed delete and this open counts as deleted.
    if (result_ != winerror::success)
        return result_ == winerror::fileNotFound; // already gone
    while (true) {
        std::wstring name;
        // The index stays 0 because each deleted sub-key moves the next one to the front. For "A"
        // with sub-keys "B" and "C", the loop removes "A\B", then "A\C", and ends when the
        // enumeration finds nothing more.
        result_ = platform::regEnumKey(temporary, 0, name);
        if (result_ != winerror::success)
            break;
        // Stopping on failure is essential: the sub-key that could not be deleted would stay at
        // index 0 and be tried forever.
        if (!deleteKeyBelow(parent, path + L"\\" + name, true))
            break;
    }
    platform::regCloseKey(temporary);
    // This second attempt decides the outcome and replaces codes left by the loop. It runs even
    // after a sub-key failed.
    result_ = platform::regDeleteKey(parent, path);
    return result_ == winerror::success;
}

bool Registry::exportKey(const std::string& file, const std::string& keyPath)
{
    return exportKey(widenText(file), widenText(keyPath));
}

bool Registry::exportKey(const std::wstring& file, const std::wstring& keyPathText)
{
    if (root_.isNull()) {
        result_ = winerror::invalidHandle;
        return false;
    }
    // The table is indexed by root number, so its entries have to stay in the order of those
    // numbers.
    if (kExportAbbreviations[root_.rootNumber()] == nullptr) {
        result_ = winerror::badKey;
        return false;
    }
    std::wstring path;
    // Without a path the open key is exported, so one must be open. With a path no open key is
    // needed, only a root.
    if (keyPathText.empty()) {
        if (!needKey())
            return false;
        path = path_;
    } else {
        // The parameter is called keyPathText so that it does not hide the method keyPath used
        // here.
        path = keyPath(keyPathText);
    }
    // Written in-process: nothing is started and no command line is built.
    const bool ok = platform::regExportKey(root_.rootNumber(), path, narrowText(file)) == winerror::success;
    // Every failure is reported as functionFailed; the store's own code is not passed on.
    result_ = ok ? winerror::success : winerror::functionFailed;
    return ok;
}

bool Registry::importFile(const std::string& file)
{
    return importFile(widenText(file));
}

bool Registry::importFile(const std::wstring& file)
{
    // Uses neither the root nor the open key of this object, so it works without a preceding open.
    const bool ok = platform::regImportFile(narrowText(file)) == winerror::success;
    result_ = ok ? winerror::success : winerror::functionFailed;
    return ok;
}

// --- Lists ---------------------------------------------------------------------------

// The number of sub-keys or of values of the open key; false, with result_
// set, when no key is open or it cannot be read.
bool Registry::countEntries(std::uint32_t* subKeys, std::uint32_t* values)
{
    if (!needKey())
        return false;
    // Callers pass null for the count they do not want.
    result_ = platform::regQueryInfoKey(key_, subKeys, values);
    return result_ == winerror::success;
}

std::vector<std::string> Registry::getKeys()
{
    return convert<std::vector<std::string>>(getKeysW());
}

std::vector<std::wstring> Registry::getKeysW()
{
    std::vector<std::wstring> keys;
    std::uint32_t count = 0;
    // An empty list can mean an empty key or a failure. When the count itself fails, result_ holds
    // the reason.
    if (!countEntries(&count, nullptr))
        return keys;
    // The count is taken once, before the loop, so sub-keys added meanwhile may be left out. An
    // index that can no longer be read is skipped, and the remaining ones are still tried.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring name;
        result_ = platform::regEnumKey(key_, i, name);
        if (result_ == winerror::success)
            keys.push_back(name);
    }
    return keys;
}

std::vector<std::string> Registry::getValueNames()
{
    return convert<std::vector<std::string>>(getValueNamesW());
}

std::vector<std::wstring> Registry::getValueNamesW()
{
    std::vector<std::wstring> names;
    std::uint32_t count = 0;
    if (!countEntries(nullptr, &count))
        return names;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring name;
        // Type, data and size are passed as null, so values of every type are listed, including
        // those getValues leaves out.
        result_ = platform::regEnumValue(key_, i, &name, nullptr, nullptr, nullptr);
        if (result_ == winerror::success)
            names.push_back(name);
    }
    return names;
}

std::map<std::string, std::string> Registry::getValues()
{
    std::map<std::string, std::string> out;
    // If two wide names become the same narrow name, emplace keeps the first in the order of the
    // wide map.
    for (const auto& [name, text] : getValuesW())
        out.emplace(narrowText(name), narrowText(text));
    return out;
}

std::map<std::wstring, std::wstring> Registry::getValuesW()
{
    std::map<std::wstring, std::wstring> out;
    std::uint32_t count = 0;
    if (!countEntries(nullptr, &count))
        return out;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring name;
        std::wstring text;
        // Values that are neither strings nor string lists are left out, and so are failed reads.
        // The map is sorted by name, not in store order.
        if (readTextAt(i, &name, text))
            out.emplace(name, text);
    }
    return out;
}

std::vector<std::string> Registry::getValueTexts()
{
    return convert<std::vector<std::string>>(getValueTextsW());
}

// Keeps the store's order but skips what readTextAt rejects, so positions need not match those in
// getValueNamesW. Use getValuesW where a name must stay with its text.
std::vector<std::wstring> Registry::getValueTextsW()
{
    std::vector<std::wstring> out;
    std::uint32_t count = 0;
    if (!countEntries(nullptr, &count))
        return out;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring text;
        if (readTextAt(i, nullptr, text))
            out.push_back(text);
    }
    return out;
}

// The value at index as text: a REG_SZ up to its first NUL, a REG_MULTI_SZ as
// its strings joined by the separator. False for other types and failed reads.
bool Registry::readTextAt(std::uint32_t index, std::wstring* name, std::wstring& text)
{
    std::uint32_t type = regtype::none;
    std::uint32_t size = 0;
    std::vector<char> data;
    // The lambda gives the store the same type variable that readValue checks, and fills name on
    // the way if the caller wants it.
    result_ = readValue(bufferStep_, type, {regtype::sz, regtype::multiSz}, data, size,
                        [&](char* buffer, std::uint32_t* bytes) {
                            return platform::regEnumValue(key_, index, name, &type, buffer, bytes);
                        });
    if (result_ != winerror::success || (type != regtype::sz && type != regtype::multiSz))
        return false;
    const std::wstring units = unitsOf(data, size);
    // Without a NUL, find returns npos and substr takes the whole text. A list "a", "b" with the
    // separator ", " becomes "a, b".
    text = type == regtype::sz ? units.substr(0, units.find(L'\0')) : joinW(splitList(units), separator_);
    return true;
}

// --- Texts ---------------------------------------------------------------------------

std::string Registry::getString(const std::string& name, const std::string& def)
{
    // The default comes back when no key is open, when the read fails or when the value is not a
    // REG_SZ. In the last case result_ may still say success.
    if (!needKey())
        return def;
    std::uint32_t type = regtype::none;
    std::uint32_t size = 0;
    std::vector<char> buffer;
    result_ = readValue(bufferStep_, type, {regtype::sz}, buffer, size, [&](char* data, std::uint32_t* bytes) {
        return platform::regGetValueA(key_, name, regfilter::sz, &type, data, bytes);
    });
    if (result_ != winerror::success || type != regtype::sz)
        return def;
    const std::size_t length = std::min<std::size_t>(size, buffer.size());
    // strnlen stops at the first NUL but not beyond the data, so text stored without a closing NUL
    // is still read within bounds.
    return std::string(buffer.data(), ::strnlen(buffer.data(), length));
}

std::string Registry::getString(const std::wstring& name, const std::wstring& def)
{
    return getString(narrowText(name), narrowText(def));
}

std::wstring Registry::getWString(const std::wstring& name, const std::wstring& def)
{
    if (!needKey())
        return def;
    std::uint32_t type = regtype::none;
    std::uint32_t size = 0;
    std::vector<char> buffer;
    // The step is doubled because a unit takes two bytes; the first buffer then holds as many
    // characters as the one in getString.
    result_ = readValue(bufferStep_ * 2, type, {regtype::sz}, buffer, size, [&](char* data, std::uint32_t* bytes) {
        return platform::regGetValue(key_, name, regfilter::sz, &type, data, bytes);
    });
    if (result_ != winerror::success || type != regtype::sz)
        return def;
    const std::wstring units = unitsOf(buffer, size);
    return units.substr(0, units.find(L'\0'));
}

std::wstring Registry::getWString(const std::string& name, const std::string& def)
{
    return getWString(widenText(name), widenText(def));
}

bool Registry::setString(const std::string& name, const std::string& value)
{
    if (!needKey())
        return false;
    // The closing NUL is part of the stored data and of its size: "ab" is written as 3 bytes. A
    // NUL inside the value is written too, but getString stops there.
    const std::string data = value + '\0';
    result_ = platform::regSetValueA(key_, name, regtype::sz, data.data(), static_cast<std::uint32_t>(data.size()));
    return result_ == winerror::success;
}

bool Registry::setString(const std::wstring& name, const std::wstring& value)
{
    return setString(narrowText(name), narrowText(value));
}

bool Registry::setWString(const std::wstring& name, const std::wstring& value)
{
    if (!needKey())
        return false;
    std::string data;
    // appendUnits adds the two-byte NUL, so "ab" is stored as 6 bytes.
    appendUnits(data, value);
    result_ = platform::regSetValue(key_, name, regtype::sz, data.data(), static_cast<std::uint32_t>(data.size()));
    return result_ == winerror::success;
}

bool Registry::setWString(const std::string& name, const std::string& value)
{
    return setWString(widenText(name), widenText(value));
}

std::vector<std::string> Registry::getStringList(const std::string& name, const std::vector<std::string>& def)
{
    if (!needKey())
        return def;
    std::uint32_t type = regtype::none;
    std::uint32_t size = 0;
    std::vector<char> buffer;
    result_ = readValue(bufferStep_, type, {regtype::multiSz}, buffer, size, [&](char* data, std::uint32_t* bytes) {
        return platform::regGetValueA(key_, name, regfilter::multiSz, &type, data, bytes);
    });
    if (result_ != winerror::success || type != regtype::multiSz)
        return def;
    // Built with an explicit length, since the data contains NULs between its strings and a plain
    // C string would end at the first.
    return splitList(std::string(buffer.data(), std::min<std::size_t>(size, buffer.size())));
}

std::vector<std::string> Registry::getStringList(const std::wstring& name, const std::vector<std::wstring>& def)
{
    return getStringList(narrowText(name), convert<std::vector<std::string>>(def));
}

std::vector<std::wstring> Registry::getWStringList(const std::wstring& name, const std::vector<std::wstring>& def)
{
    if (!needKey())
        return def;
    std::uint32_t type = regtype::none;
    std::uint32_t size = 0;
    std::vector<char> buffer;
    result_ = readValue(bufferStep_ * 2, type, {regtype::multiSz}, buffer, size, [&](char* data, std::uint32_t* bytes) {
        return platform::regGetValue(key_, name, regfilter::multiSz, &type, data, bytes);
    });
    if (result_ != winerror::success || type != regtype::multiSz)
        return def;
    // unitsOf keeps the NULs that splitList needs to find the ends of the strings.
    return splitList(unitsOf(buffer, size));
}

std::vector<std::wstring> Registry::getWStringList(const std::string& name, const std::vector<std::string>& def)
{
    return getWStringList(widenText(name), convert<std::vector<std::wstring>>(def));
}

bool Registry::setStringList(const std::string& name, const std::vector<std::string>& value)
{
    if (!needKey())
        return false;
    std::string data;
    for (const std::string& element : value) {
        data += element;
        data += '\0';
    }
    // The extra NUL ends the list: "a" and "bc" are stored as the 6 bytes "a\0bc\0\0". An empty
    // list is stored as this single NUL.
    data += '\0';
    result_ =
        platform::regSetValueA(key_, name, regtype::multiSz, data.data(), static_cast<std::uint32_t>(data.size()));
    return result_ == winerror::success;
}

bool Registry::setStringList(const std::wstring& name, const std::vector<std::wstring>& value)
{
    return setStringList(narrowText(name), convert<std::vector<std::string>>(value));
}

bool Registry::setWStringList(const std::wstring& name, const std::vector<std::wstring>& value)
{
    if (!needKey())
        return false;
    std::string data;
    for (const std::wstring& element : value)
        appendUnits(data, element);
    // The list ends with one more two-byte NUL, as each element already has its own: "a" and "bc"
    // take 4 + 6 + 2 = 12 bytes.
    data += std::string(2, '\0');
    result_ =
        platform::regSetValue(key_, name, regtype::multiSz, data.data(), static_cast<std::uint32_t>(data.size()));
    return result_ == winerror::success;
}

bool Registry::setWStringList(const std::string& name, const std::vector<std::string>& value)
{
    return setWStringList(widenText(name), convert<std::vector<std::wstring>>(value));
}

// --- Typed values ------------------------------------------------------------------------

bool Registry::getBool(const std::string& name, bool def)
{
    // The pattern of all typed getters: the default is turned into text, takes the place of a
    // value that cannot be read, and is converted back like a stored one. The default therefore
    // has to survive its own conversion to text and back.
    return convert<bool>(getString(name, toString(def)));
}
bool Registry::getBool(const std::wstring& name, bool def)
{
    return convert<bool>(getWString(name, convert<std::wstring>(def)));
}
bool Registry::setBool(const std::string& name, bool value)
{
    // Stored as a REG_SZ text, which is also the only type the matching getter accepts; a value
    // stored under another type yields the default.
    return setString(name, toString(value));
}
bool Registry::setBool(const std::wstring& name, bool value)
{
    return setWString(name, convert<std::wstring>(value));
}

int Registry::getInt(const std::string& name, int def)
{
    // The default covers only failed reads. A text that was read goes to convert whatever it
    // contains.
    return convert<int>(getString(name, toString(def)));
}
int Registry::getInt(const std::wstring& name, int def)
{
    return convert<int>(getWString(name, convert<std::wstring>(def)));
}
bool Registry::setInt(const std::string& name, int value)
{
    return setString(name, toString(value));
}
bool Registry::setInt(const std::wstring& name, int value)
{
    return setWString(name, convert<std::wstring>(value));
}

float Registry::getFloat(const std::string& name, float def)
{
    return convert<float>(getString(name, toString(def)));
}
float Registry::getFloat(const std::wstring& name, float def)
{
    return convert<float>(getWString(name, convert<std::wstring>(def)));
}
bool Registry::setFloat(const std::string& name, float value)
{
    return setString(name, toString(value));
}
bool Registry::setFloat(const std::wstring& name, float value)
{
    return setWString(name, convert<std::wstring>(value));
}

double Registry::getDouble(const std::string& name, double def)
{
    return convert<double>(getString(name, toString(def)));
}
double Registry::getDouble(const std::wstring& name, double def)
{
    return convert<double>(getWString(name, convert<std::wstring>(def)));
}
bool Registry::setDouble(const std::string& name, double value)
{
    return setString(name, toString(value));
}
bool Registry::setDouble(const std::wstring& name, double value)
{
    return setWString(name, convert<std::wstring>(value));
}

char Registry::getChar(const std::string& name, char def)
{
    return convert<char>(getString(name, toString(def)));
}
char Registry::getChar(const std::wstring& name, char def)
{
    // For char the narrow form does the work, so a wide name is narrowed first; the wchar_t
    // methods go the other way and widen narrow names.
    return getChar(narrowText(name), def);
}
bool Registry::setChar(const std::string& name, char value)
{
    return setString(name, toString(value));
}
bool Registry::setChar(const std::wstring& name, char value)
{
    return setChar(narrowText(name), value);
}

wchar_t Registry::getWChar(const std::wstring& name, wchar_t def)
{
    return convert<wchar_t>(getWString(name, convert<std::wstring>(def)));
}
wchar_t Registry::getWChar(const std::string& name, wchar_t def)
{
    return getWChar(widenText(name), def);
}
bool Registry::setWChar(const std::wstring& name, wchar_t value)
{
    return setWString(name, convert<std::wstring>(value));
}
bool Registry::setWChar(const std::string& name, wchar_t value)
{
    return setWChar(widenText(name), value);
}

// --- Typed lists ---------------------------------------------------------------------------

std::vector<bool> Registry::getBoolList(const std::string& name, const std::vector<bool>& def)
{
    // List getters follow the scheme of the single values, with one string per element: the
    // default list becomes texts, the texts are read or replaced as a whole, and the result is
    // converted back. A single element is not replaced by its default.
    return convert<std::vector<bool>>(getStringList(name, convert<std::vector<std::string>>(def)));
}
std::vector<bool> Registry::getBoolList(const std::wstring& name, const std::vector<bool>& def)
{
    return convert<std::vector<bool>>(getWStringList(name, convert<std::vector<std::wstring>>(def)));
}
bool Registry::setBoolList(const std::string& name, const std::vector<bool>& value)
{
    // Stored as REG_MULTI_SZ, so the list is read back with the list getter and not with getBool,
    // which wants a REG_SZ.
    return setStringList(name, convert<std::vector<std::string>>(value));
}
bool Registry::setBoolList(const std::wstring& name, const std::vector<bool>& value)
{
    return setWStringList(name, convert<std::vector<std::wstring>>(value));
}

std::vector<int> Registry::getIntList(const std::string& name, const std::vector<int>& def)
{
    return convert<std::vector<int>>(getStringList(name, convert<std::vector<std::string>>(def)));
}
std::vector<int> Registry::getIntList(const std::wstring& name, const std::vector<int>& def)
{
    return convert<std::vector<int>>(getWStringList(name, convert<std::vector<std::wstring>>(def)));
}
bool Registry::setIntList(const std::string& name, const std::vector<int>& value)
{
    return setStringList(name, convert<std::vector<std::string>>(value));
}
bool Registry::setIntList(const std::wstring& name, const std::vector<int>& value)
{
    return setWStringList(name, convert<std::vector<std::wstring>>(value));
}

std::vector<float> Registry::getFloatList(const std::string& name, const std::vector<float>& def)
{
    return convert<std::vector<float>>(getStringList(name, convert<std::vector<std::string>>(def)));
}
std::vector<float> Registry::getFloatList(const std::wstring& name, const std::vector<float>& def)
{
    return convert<std::vector<float>>(getWStringList(name, convert<std::vector<std::wstring>>(def)));
}
bool Registry::setFloatList(const std::string& name, const std::vector<float>& value)
{
    return setStringList(name, convert<std::vector<std::string>>(value));
}
bool Registry::setFloatList(const std::wstring& name, const std::vector<float>& value)
{
    return setWStringList(name, convert<std::vector<std::wstring>>(value));
}

std::vector<double> Registry::getDoubleList(const std::string& name, const std::vector<double>& def)
{
    return convert<std::vector<double>>(getStringList(name, convert<std::vector<std::string>>(def)));
}
std::vector<double> Registry::getDoubleList(const std::wstring& name, const std::vector<double>& def)
{
    return convert<std::vector<double>>(getWStringList(name, convert<std::vector<std::wstring>>(def)));
}
bool Registry::setDoubleList(const std::string& name, const std::vector<double>& value)
{
    return setStringList(name, convert<std::vector<std::string>>(value));
}
bool Registry::setDoubleList(const std::wstring& name, const std::vector<double>& value)
{
    return setWStringList(name, convert<std::vector<std::wstring>>(value));
}

std::vector<char> Registry::getCharList(const std::string& name, const std::vector<char>& def)
{
    return convert<std::vector<char>>(getStringList(name, convert<std::vector<std::string>>(def)));
}
std::vector<char> Registry::getCharList(const std::wstring& name, const std::vector<char>& def)
{
    // As with single characters, the char lists run through the narrow methods and the wchar_t
    // lists through the wide ones, whatever the width of the name.
    return getCharList(narrowText(name), def);
}
bool Registry::setCharList(const std::string& name, const std::vector<char>& value)
{
    return setStringList(name, convert<std::vector<std::string>>(value));
}
bool Registry::setCharList(const std::wstring& name, const std::vector<char>& value)
{
    return setCharList(narrowText(name), value);
}

std::vector<wchar_t> Registry::getWCharList(const std::wstring& name, const std::vector<wchar_t>& def)
{
    return convert<std::vector<wchar_t>>(getWStringList(name, convert<std::vector<std::wstring>>(def)));
}
std::vector<wchar_t> Registry::getWCharList(const std::string& name, const std::vector<wchar_t>& def)
{
    return getWCharList(widenText(name), def);
}
bool Registry::setWCharList(const std::wstring& name, const std::vector<wchar_t>& value)
{
    return setWStringList(name, convert<std::vector<std::wstring>>(value));
}
bool Registry::setWCharList(const std::string& name, const std::vector<wchar_t>& value)
{
    return setWCharList(widenText(name), value);
}

} // namespace Trellum
