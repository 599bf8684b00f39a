#include "platform/registry_store.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/system_messages.h"
#include "platform/wide.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <memory>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

// Builds handles for the calls below; RegistryKey keeps its constructor private
// so that callers only get handles from the store.
struct RegistryAccess {
    static RegistryKey make(std::uint32_t root, std::wstring path) { return RegistryKey(root, std::move(path)); }
};

namespace {

constexpr const wchar_t* kRootNames[kRegistryRootCount] = {
    L"HKEY_CLASSES_ROOT",
    L"HKEY_CURRENT_CONFIG",
    L"HKEY_CURRENT_USER",
    L"HKEY_CURRENT_USER_LOCAL_SETTINGS",
    L"HKEY_LOCAL_MACHINE",
    L"HKEY_PERFORMANCE_DATA",
    L"HKEY_PERFORMANCE_TEXT",
    L"HKEY_PERFORMANCE_NLSTEXT",
    L"HKEY_USERS",
};
// Short names that an imported file may use in place of the full ones.
constexpr const wchar_t* kRootShortNames[kRegistryRootCount] = {
    L"HKCR", L"HKCC", L"HKCU", nullptr, L"HKLM", nullptr, nullptr, nullptr, L"HKU",
};

constexpr std::size_t kMaxKeySegment = 255;
// Segments of a key path below its root at most (the Windows registry's own
// limit). It also bounds every walk, copy and export of the tree.
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxValueName = 16383;
constexpr const wchar_t* kHeaderUnicode = L"Windows Registry Editor Version 5.00";
constexpr const wchar_t* kHeader8Bit = L"REGEDIT4";
constexpr const char* kLockName = "registry.lock";

// --- Names -------------------------------------------------------------------

wchar_t foldUnit(wchar_t c)
{
    c = unit16(c);
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

std::wstring fold(std::wstring_view s)
{
    std::wstring out(s.size(), L'\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = foldUnit(s[i]);
    return out;
}

bool sameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldUnit(a[i]) != foldUnit(b[i]))
            return false;
    return true;
}

bool hasLineBreakOrNul(std::wstring_view s)
{
    for (wchar_t c : s)
        if (c == L'\r' || c == L'\n' || c == L'\0')
            return true;
    return false;
}

bool validValueName(std::wstring_view name)
{
    return name.size() <= kMaxValueName && !hasLineBreakOrNul(name);
}

using Segments = std::vector<std::wstring>;

// Splits a key path at "\"; an empty path has no segments. False for an empty
// segment, a segment over 255 units, a line break or NUL, or more than 512
// segments.
bool splitKeyPath(std::wstring_view path, Segments& out)
{
    out.clear();
    if (path.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        if (out.size() == kMaxKeyDepth)
            return false;
        const std::size_t end = path.find(L'\\', start);
        const std::wstring_view seg = path.substr(start, end == std::wstring_view::npos ? path.npos : end - start);
        if (seg.empty() || seg.size() > kMaxKeySegment || hasLineBreakOrNul(seg))
            return false;
        std::wstring unit(seg.size(), L'\0');
        for (std::size_t i = 0; i < seg.size(); ++i)
            unit[i] = unit16(seg[i]);
        out.push_back(std::move(unit));
        if (end == std::wstring_view::npos)
            return true;
        start = end + 1;
    }
}

std::wstring joinSegments(const std::wstring& head, const Segments& segs)
{
    std::wstring out = head;
    for (const std::wstring& s : segs) {
        if (!out.empty())
            out += L'\\';
        out += s;
    }
    return out;
}

// --- The tree of one root ----------------------------------------------------

struct Value {
    std::wstring name;
    std::uint32_t type = regtype::none;
    std::string data;
};

struct Key {
    std::wstring name;
    std::vector<Value> values;
    std::map<std::wstring, std::unique_ptr<Key>> subKeys; // by folded name: sorted ignoring case

    Value* findValue(std::wstring_view valueName)
    {
        for (Value& v : values)
            if (sameName(v.name, valueName))
                return &v;
        return nullptr;
    }

    const Value* findValue(std::wstring_view valueName) const
    {
        return const_cast<Key*>(this)->findValue(valueName);
    }

    Key* findSub(std::wstring_view subName)
    {
        const auto it = subKeys.find(fold(subName));
        return it == subKeys.end() ? nullptr : it->second.get();
    }

    const Key* findSub(std::wstring_view subName) const
    {
        return const_cast<Key*>(this)->findSub(subName);
    }

    Key* createSub(const std::wstring& subName)
    {
        std::unique_ptr<Key>& slot = subKeys[fold(subName)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = subName;
        }
        return slot.get();
    }
};

// A copy of a whole tree.
Key cloneKey(const Key& key)
{
    Key copy;
    copy.name = key.name;
    copy.values = key.values;
    for (const auto& [folded, sub] : key.subKeys)
        copy.subKeys.emplace(folded, std::make_unique<Key>(cloneKey(*sub)));
    return copy;
}

template <typename K>
K* walk(K* key, const Segments& segs)
{
    for (const std::wstring& s : segs) {
        if (key == nullptr)
            return nullptr;
        key = key->findSub(s);
    }
    return key;
}

Key* walkCreate(Key* key, const Segments& segs)
{
    for (const std::wstring& s : segs)
        key = key->createSub(s);
    return key;
}

// The key a handle names, or null when it was deleted.
template <typename K>
K* resolve(K& tree, const RegistryKey& handle)
{
    Segments segs;
    if (!splitKeyPath(handle.path(), segs))
        return nullptr;
    return walk(&tree, segs);
}

// Removes the key at segs (not the root). False when it does not exist.
bool eraseKey(Key& tree, const Segments& segs)
{
    if (segs.empty())
        return false;
    Segments parentSegs(segs.begin(), segs.end() - 1);
    Key* parent = walk(&tree, parentSegs);
    if (parent == nullptr)
        return false;
    return parent->subKeys.erase(fold(segs.back())) > 0;
}

void setValue(Key& key, const std::wstring& name, std::uint32_t type, std::string data)
{
    if (Value* v = key.findValue(name)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    key.values.push_back(Value{name, type, std::move(data)});
}

bool eraseValue(Key& key, std::wstring_view name)
{
    for (auto it = key.values.begin(); it != key.values.end(); ++it) {
        if (sameName(it->name, name)) {
            key.values.erase(it);
            return true;
        }
    }
    return false;
}

// --- Bytes and units -----------------------------------------------------------

void appendUnitLE(std::string& out, wchar_t unit)
{
    const unsigned int u = static_cast<unsigned int>(unit16(unit));
    out += static_cast<char>(u & 0xFFu);
    out += static_cast<char>((u >> 8) & 0xFFu);
}

std::string unitsToBytes(std::wstring_view units)
{
    std::string out;
    out.reserve(units.size() * 2);
    for (wchar_t u : units)
        appendUnitLE(out, u);
    return out;
}

wchar_t unitAt(std::string_view bytes, std::size_t i)
{
    const unsigned int lo = static_cast<unsigned char>(bytes[2 * i]);
    const unsigned int hi = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<wchar_t>(lo | (hi << 8));
}

bool isStringType(std::uint32_t type)
{
    return type == regtype::sz || type == regtype::expandSz || type == regtype::multiSz;
}

std::uint32_t filterBit(std::uint32_t type)
{
    switch (type) {
    case regtype::none: return regfilter::none;
    case regtype::sz: return regfilter::sz;
    case regtype::expandSz: return regfilter::expandSz;
    case regtype::binary: return regfilter::binary;
    case regtype::dword: return regfilter::dword;
    case regtype::multiSz: return regfilter::multiSz;
    case regtype::qword: return regfilter::qword;
    default: return 0;
    }
}

// --- ".reg" text -----------------------------------------------------------------

struct Op {
    enum Kind { AddKey, DeleteKey, SetValue, DeleteValue } kind = AddKey;
    std::uint32_t root = 0;
    Segments path;
    std::wstring name;
    std::uint32_t type = 0;
    std::string data;
};

bool isWideBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

std::wstring_view trimBlank(std::wstring_view s)
{
    while (!s.empty() && isWideBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isWideBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool startsWithFolded(std::wstring_view s, std::wstring_view prefix)
{
    return s.size() >= prefix.size() && sameName(s.substr(0, prefix.size()), prefix);
}

// "HKEY_CURRENT_USER\a\b" -> root 2, {"a","b"}.
bool parseKeyName(std::wstring_view text, std::uint32_t& root, Segments& segs)
{
    const std::size_t slash = text.find(L'\\');
    const std::wstring_view rootName = text.substr(0, slash);
    root = kRegistryRootCount;
    for (std::uint32_t i = 0; i < kRegistryRootCount; ++i) {
        if (sameName(rootName, kRootNames[i]) || (kRootShortNames[i] && sameName(rootName, kRootShortNames[i]))) {
            root = i;
            break;
        }
    }
    if (root == kRegistryRootCount)
        return false;
    if (slash == std::wstring_view::npos) {
        segs.clear();
        return true;
    }
    const std::wstring_view rest = text.substr(slash + 1);
    return !rest.empty() && splitKeyPath(rest, segs);
}

// A quoted text starting at s[pos] == '"', with \\ and \" escapes. pos ends
// after the closing quote.
bool parseQuoted(std::wstring_view s, std::size_t& pos, std::wstring& out)
{
    out.clear();
    ++pos;
    while (pos < s.size()) {
        const wchar_t c = s[pos++];
        if (c == L'"')
            return true;
        if (c == L'\\') {
            if (pos >= s.size() || (s[pos] != L'\\' && s[pos] != L'"'))
                return false;
            out += s[pos++];
        } else {
            out += c;
        }
    }
    return false;
}

// "61,00,62" -> bytes; one trailing comma is tolerated.
bool parseHexBytes(std::wstring_view s, std::string& out)
{
    out.clear();
    s = trimBlank(s);
    if (s.empty())
        return true;
    std::size_t pos = 0;
    while (pos <= s.size()) {
        std::size_t comma = s.find(L',', pos);
        const std::wstring_view piece = trimBlank(s.substr(pos, comma == s.npos ? s.npos : comma - pos));
        if (piece.empty()) {
            if (comma == s.npos && pos > 0)
                return true; // the trailing comma
            return false;
        }
        if (piece.size() > 2)
            return false;
        int value = 0;
        for (wchar_t c : piece) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            value = value * 16 + d;
        }
        out += static_cast<char>(value);
        if (comma == s.npos)
            return true;
        pos = comma + 1;
    }
    return true;
}

// A ".reg" text decoded to 16-bit units; unicode tells the file form (UTF-16LE
// with the byte-order mark, else 8-bit). False for an odd UTF-16 length.
bool decodeLines(std::string_view bytes, std::wstring& units, bool& unicode)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        if (bytes.size() % 2 != 0)
            return false;
        unicode = true;
        const std::string_view body = bytes.substr(2);
        units.resize(body.size() / 2);
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = unitAt(body, i);
        return true;
    }
    unicode = false;
    units = widen(bytes);
    return true;
}

bool parseValueLine(std::wstring_view line, const std::wstring_view* nextLines, std::size_t nextCount,
                    std::size_t& used, bool unicode, Op& op)
{
    std::size_t pos = 0;
    if (line[0] == L'@') {
        op.name.clear();
        pos = 1;
    } else {
        if (!parseQuoted(line, pos, op.name))
            return false;
        if (!validValueName(op.name))
            return false;
    }
    while (pos < line.size() && isWideBlank(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != L'=')
        return false;
    ++pos;
    while (pos < line.size() && isWideBlank(line[pos]))
        ++pos;
    std::wstring_view rest = line.substr(pos);
    if (rest.empty())
        return false;

    if (rest == L"-") {
        op.kind = Op::DeleteValue;
        return true;
    }
    op.kind = Op::SetValue;
    if (rest[0] == L'"') {
        std::size_t p = 0;
        std::wstring text;
        if (!parseQuoted(rest, p, text) || !trimBlank(rest.substr(p)).empty())
            return false;
        op.type = regtype::sz;
        text += L'\0';
        op.data = unitsToBytes(text);
        return true;
    }
    if (startsWithFolded(rest, L"dword:")) {
        const std::wstring_view digits = trimBlank(rest.substr(6));
        if (digits.empty() || digits.size() > 8)
            return false;
        std::uint32_t value = 0;
        for (wchar_t c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        op.type = regtype::dword;
        op.data.clear();
        for (int i = 0; i < 4; ++i)
            op.data += static_cast<char>((value >> (8 * i)) & 0xFFu);
        return true;
    }
    if (!startsWithFolded(rest, L"hex"))
        return false;
    rest.remove_prefix(3);
    std::uint32_t type = regtype::binary;
    if (!rest.empty() && rest[0] == L'(') {
        const std::size_t close = rest.find(L')');
        if (close == rest.npos || close == 1 || close > 9)
            return false;
        type = 0;
        for (wchar_t c : rest.substr(1, close - 1)) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            type = type * 16 + static_cast<std::uint32_t>(d);
        }
        rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest[0] != L':')
        return false;
    rest.remove_prefix(1);

    // Gather continued lines: a line ending in "\" goes on in the next one.
    std::wstring hex;
    std::wstring_view piece = trimBlank(rest);
    used = 0;
    while (!piece.empty() && piece.back() == L'\\') {
        piece.remove_suffix(1);
        hex += piece;
        if (used >= nextCount)
            return false;
        piece = trimBlank(nextLines[used++]);
        if (piece.empty())
            return false; // a continuation needs a following line
    }
    hex += piece;
    std::string bytes;
    if (!parseHexBytes(hex, bytes))
        return false;
    if (isStringType(type)) {
        if (unicode) {
            if (bytes.size() % 2 != 0)
                return false;
        } else {
            bytes = unitsToBytes(widen(bytes));
        }
    }
    op.type = type;
    op.data = std::move(bytes);
    return true;
}

// Reads a whole ".reg" text into operations. False for anything malformed.
bool parseRegText(std::string_view bytes, std::vector<Op>& ops, bool* badKeyPath = nullptr)
{
    std::wstring units;
    bool unicode = false;
    if (!decodeLines(bytes, units, unicode))
        return false;

    std::vector<std::wstring_view> lines;
    const std::wstring_view all(units);
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t lf = all.find(L'\n', start);
        std::wstring_view line = all.substr(start, lf == all.npos ? all.npos : lf - start);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == all.npos)
            break;
        start = lf + 1;
    }
    if (lines.empty() || trimBlank(lines[0]) != (unicode ? kHeaderUnicode : kHeader8Bit))
        return false;

    bool haveKey = false;
    bool deletedKey = false;
    std::uint32_t root = 0;
    Segments path;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::wstring_view line = trimBlank(lines[i]);
        if (line.empty() || line[0] == L';')
            continue;
        if (line[0] == L'[') {
            if (line.back() != L']' || line.size() < 3)
                return false;
            std::wstring_view inner = line.substr(1, line.size() - 2);
            deletedKey = inner[0] == L'-';
            if (deletedKey)
                inner.remove_prefix(1);
            if (!parseKeyName(inner, root, path)) {
                if (badKeyPath != nullptr && root != kRegistryRootCount)
                    *badKeyPath = true;
                return false;
            }
            haveKey = true;
            Op op;
            op.kind = deletedKey ? Op::DeleteKey : Op::AddKey;
            op.root = root;
            op.path = path;
            ops.push_back(std::move(op));
            continue;
        }
        if (!haveKey || (line[0] != L'@' && line[0] != L'"'))
            return false;
        Op op;
        std::size_t used = 0;
        if (!parseValueLine(line, lines.data() + i + 1, lines.size() - i - 1, used, unicode, op))
            return false;
        i += used;
        if (deletedKey)
            continue; // values of a deleted key are checked but not applied
        op.root = root;
        op.path = path;
        ops.push_back(std::move(op));
    }
    return true;
}

void applyOp(Key& tree, const Op& op)
{
    switch (op.kind) {
    case Op::AddKey:
        walkCreate(&tree, op.path);
        break;
    case Op::DeleteKey:
        eraseKey(tree, op.path);
        break;
    case Op::SetValue:
        setValue(*walkCreate(&tree, op.path), op.name, op.type, op.data);
        break;
    case Op::DeleteValue:
        if (Key* key = walk(&tree, op.path))
            eraseValue(*key, op.name);
        break;
    }
}

// ".reg" text as it is written: UTF-16LE bytes, appended unit by unit.
class RegOut {
public:
    RegOut() : bytes_("\xFF\xFE", 2) {}

    RegOut& operator+=(wchar_t unit)
    {
        appendUnitLE(bytes_, unit);
        return *this;
    }
    RegOut& operator+=(std::wstring_view units)
    {
        for (wchar_t u : units)
            appendUnitLE(bytes_, u);
        return *this;
    }
    RegOut& operator+=(const wchar_t* units) { return *this += std::wstring_view(units); }

    // Units written so far, the byte-order mark included.
    std::size_t size() const { return bytes_.size() / 2; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// A quoted text of count units, unit(i) giving each, with \ and " escaped.
template <typename Unit>
void appendQuoted(RegOut& out, std::size_t count, Unit&& unit)
{
    out += L'"';
    for (std::size_t i = 0; i < count; ++i) {
        const wchar_t c = unit(i);
        if (c == L'\\' || c == L'"')
            out += L'\\';
        out += c;
    }
    out += L'"';
}

void appendQuoted(RegOut& out, std::wstring_view text)
{
    appendQuoted(out, text.size(), [&](std::size_t i) { return text[i]; });
}

// A REG_SZ that reads back unchanged from its "text" form.
bool quotableString(const Value& v)
{
    if (v.type != regtype::sz || v.data.size() < 2 || v.data.size() % 2 != 0)
        return false;
    const std::size_t count = v.data.size() / 2;
    if (unitAt(v.data, count - 1) != 0)
        return false;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const wchar_t u = unitAt(v.data, i);
        if (u == 0 || u == L'\r' || u == L'\n')
            return false;
    }
    return true;
}

void appendHexNumber(RegOut& out, std::uint32_t value, int minDigits)
{
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    wchar_t buffer[8];
    int n = 0;
    do {
        buffer[n++] = digits[value & 0xFu];
        value >>= 4;
    } while (value != 0 || n < minDigits);
    while (n > 0)
        out += buffer[--n];
}

void appendValue(RegOut& out, const Value& v)
{
    const std::size_t lineStart = out.size();
    if (v.name.empty())
        out += L'@';
    else
        appendQuoted(out, v.name);
    out += L'=';
    if (quotableString(v)) {
        // The units of the data without the final NUL.
        appendQuoted(out, v.data.size() / 2 - 1, [&](std::size_t i) { return unitAt(v.data, i); });
        out += L"\r\n";
        return;
    }
    if (v.type == regtype::dword && v.data.size() == 4) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(v.data[static_cast<std::size_t>(i)]);
        out += L"dword:";
        appendHexNumber(out, value, 8);
        out += L"\r\n";
        return;
    }
    if (v.type == regtype::binary) {
        out += L"hex:";
    } else {
        out += L"hex(";
        appendHexNumber(out, v.type, 1);
        out += L"):";
    }
    // Wrapped like the system's own files: lines of at most 80 characters,
    // continued with a trailing "\" and an indented next line.
    std::size_t lineLength = out.size() - lineStart;
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        if (i > 0 && lineLength + 3 > 78) {
            out += L"\\\r\n  ";
            lineLength = 2;
        }
        appendHexNumber(out, static_cast<unsigned char>(v.data[i]), 2);
        lineLength += 2;
        if (i + 1 < v.data.size()) {
            out += L',';
            ++lineLength;
        }
    }
    out += L"\r\n";
}

void appendKey(RegOut& out, const std::wstring& fullName, const Key& key)
{
    out += L'[';
    out += fullName;
    out += L"]\r\n";
    for (const Value& v : key.values)
        appendValue(out, v);
    out += L"\r\n";
    for (const auto& [folded, sub] : key.subKeys)
        appendKey(out, fullName + L'\\' + sub->name, *sub);
}

std::string regText(const std::wstring& fullName, const Key& key)
{
    RegOut text;
    text += kHeaderUnicode;
    text += L"\r\n\r\n";
    appendKey(text, fullName, key);
    return text.take();
}

// --- Files -----------------------------------------------------------------------

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

// Makes the missing folders of the path (0700). What stands at a name
// already is left as it is: whether the last one is a folder the store can
// use is for openStoreFolder to tell.
void makeFolders(const std::string& path)
{
    std::size_t pos = 1;
    while (true) {
        const std::size_t slash = path.find('/', pos);
        const std::string part = path.substr(0, slash);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return;
        if (slash == std::string::npos)
            return;
        pos = slash + 1;
    }
}

// --- Refusals ----------------------------------------------------------------------

// The store's files and folder that were refused, each text once per
// process, until takeRegistryRefusals hands them on.
struct Refusals {
    std::mutex lock;
    std::set<std::string> said;
    std::vector<std::string> pending;
};

Refusals& refusals()
{
    static Refusals r;
    return r;
}

void noteRefusal(std::string text)
{
    Refusals& r = refusals();
    const std::lock_guard<std::mutex> guard(r.lock);
    if (r.said.insert(text).second)
        r.pending.push_back(std::move(text));
}

// --- The folder --------------------------------------------------------------------

enum class FolderState { Open, Missing, Refused, Failed };

// The store's folder, opened for the calls relative to it. A link at its
// own name is never followed (the store's files went into whatever folder
// it named, and the lock file and a root file were made there), and
// anything but a folder (a FIFO, a socket, a file) is never opened: both
// are refused and named, and the store works without them.
class StoreFolder {
public:
    explicit StoreFolder(std::string path) : path_(std::move(path)) {}
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    ~StoreFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    FolderState open()
    {
        // A path descriptor: it needs no right to list the folder, and it
        // never opens what stands at the name (a FIFO there is not waited on).
        fd_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ >= 0)
            return FolderState::Open;
        const int openErrno = errno;
        struct stat seen {};
        if (::lstat(path_.c_str(), &seen) != 0)
            return errno == ENOENT || errno == ENOTDIR ? FolderState::Missing : FolderState::Failed;
        if (S_ISDIR(seen.st_mode)) {
            errno = openErrno;
            return FolderState::Failed;
        }
        noteRefusal("Registry folder \"" + path_ + "\" " +
                    (S_ISLNK(seen.st_mode) ? "is a symbolic link" : "is not a folder") +
                    ", using an empty registry and leaving it as it is!");
        return FolderState::Refused;
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

std::string rootName(std::uint32_t root) { return narrow(kRootNames[root]) + ".reg"; }

enum class LoadState {
    Ok,
    Missing,
    Bad,     // a regular file that holds no registry text: set aside by the first change
    Refused, // no regular file, a link or too large: left as it is, never saved over
    Failed,  // cannot be read (permissions, an I/O error)
};

// The last root file read or written for each root, with its tree, so that a
// file whose bytes did not change is not parsed again. The bytes themselves
// are compared: names, sizes and times of files can repeat.
struct CachedRoot {
    std::string file;
    std::string bytes;
    std::shared_ptr<const Key> tree;
};

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

CachedRoot& cachedRoot(std::uint32_t root)
{
    static CachedRoot roots[kRegistryRootCount];
    return roots[root];
}

void remember(std::uint32_t root, const std::string& file, std::string bytes, std::shared_ptr<const Key> tree)
{
    const std::lock_guard<std::mutex> lock(cacheMutex());
    cachedRoot(root) = CachedRoot{file, std::move(bytes), std::move(tree)};
}

std::shared_ptr<Key> emptyRoot(std::uint32_t root)
{
    auto tree = std::make_shared<Key>();
    tree->name = kRootNames[root];
    return tree;
}

// Reads one root file of the opened folder into tree (an empty root unless
// Ok). It is read as every file a user may put in place: never through a
// link at its name, never waiting on it (a FIFO there held every start
// before its window, where no signal ended it), and only as a regular file
// within kRegistryFileMaxBytes (a link to /dev/zero or a huge sparse file
// there filled gigabytes of memory before the window came).
LoadState loadRoot(const StoreFolder& folder, std::uint32_t root, std::shared_ptr<const Key>& tree)
{
    tree = emptyRoot(root);
    const std::string name = rootName(root);
    const std::string file = folder.path() + "/" + name;
    std::string bytes;
    DataFileStatus status = DataFileStatus::Read;
    const int fd = openDataFileAt(folder.fd(), name, kRegistryFileMaxBytes, LastLink::Refuse, &status);
    if (fd >= 0) {
        status = readOpenedDataFile(fd, bytes, kRegistryFileMaxBytes);
        ::close(fd);
    }
    switch (status) {
    case DataFileStatus::Read:
        break;
    case DataFileStatus::Missing:
        return LoadState::Missing;
    case DataFileStatus::Unreadable:
        noteRefusal("Registry file \"" + file + "\" cannot be read!");
        return LoadState::Failed;
    case DataFileStatus::NotRegular:
    case DataFileStatus::TooLarge:
    case DataFileStatus::Link:
        noteRefusal("Registry file \"" + file + "\" " + describeDataFileStatus(status, kRegistryFileMaxBytes) +
                    ", using an empty registry and leaving the file as it is!");
        return LoadState::Refused;
    }
    {
        const std::lock_guard<std::mutex> lock(cacheMutex());
        const CachedRoot& cached = cachedRoot(root);
        if (cached.tree && cached.file == file && cached.bytes == bytes) {
            tree = cached.tree;
            return LoadState::Ok;
        }
    }
    std::vector<Op> ops;
    bool parsed = parseRegText(bytes, ops);
    for (std::size_t i = 0; parsed && i < ops.size(); ++i)
        parsed = ops[i].root == root;
    if (!parsed) {
        noteRefusal("Registry file \"" + file +
                    "\" holds no registry text, using an empty registry until a change sets the file aside!");
        return LoadState::Bad;
    }
    auto loaded = emptyRoot(root);
    for (const Op& op : ops)
        applyOp(*loaded, op);
    tree = loaded;
    remember(root, file, std::move(bytes), tree);
    return LoadState::Ok;
}

// A root as it is now, for reading: 0, or 5 when the file cannot be read.
// A store refused whole or in this root's file reads as empty.
std::uint32_t readRoot(std::uint32_t root, std::shared_ptr<const Key>& tree)
{
    tree = emptyRoot(root);
    const std::string path = registryFolder();
    if (path.empty())
        return winerror::accessDenied;
    StoreFolder folder(path);
    switch (folder.open()) {
    case FolderState::Open:
        break;
    case FolderState::Missing:
    case FolderState::Refused:
        return winerror::success;
    case FolderState::Failed:
        return winerror::accessDenied;
    }
    return loadRoot(folder, root, tree) == LoadState::Failed ? winerror::accessDenied : winerror::success;
}

// The key a handle names, for reading: 0 with key set, else the code of the
// failure. tree keeps the key alive.
std::uint32_t readKey(const RegistryKey& handle, std::shared_ptr<const Key>& tree, const Key*& key)
{
    if (handle.isNull())
        return winerror::invalidHandle;
    if (const std::uint32_t code = readRoot(handle.rootNumber(), tree))
        return code;
    key = resolve(*tree, handle);
    return key == nullptr ? winerror::keyDeleted : winerror::success;
}

// Moves an unreadable root file of the folder out of the way, keeping older
// copies.
bool setAside(const StoreFolder& folder, const std::string& name)
{
    std::string target = name + ".bad";
    for (int n = 2; n < 1000; ++n) {
        struct stat st;
        if (::fstatat(folder.fd(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            break;
        target = name + ".bad." + std::to_string(n);
    }
    return ::renameat(folder.fd(), name.c_str(), folder.fd(), target.c_str()) == 0;
}

// The exclusive lock of the folder's lock file, held while it lives. The
// lock file is opened as every file the store writes (never through a link
// nor a second name, never waiting), though nothing is ever written to it.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the flock
    }

    bool acquire(const StoreFolder& folder)
    {
        fd_ = openWritableFileAt(folder.fd(), kLockName, WriteOpening::Append, 0600);
        if (fd_ < 0)
            return false;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }

private:
    int fd_ = -1;
};

// Runs change on the trees of the given roots under the folder lock, and
// writes back every tree it reports as changed. change(root, tree, changed)
// returns a Windows code; the first non-zero code stops and nothing of that
// root is written. A refused folder or root file fails a change with 5 and
// stays as it is: the empty tree it reads as is never saved over it.
template <typename Change>
std::uint32_t changeRoots(const std::set<std::uint32_t>& roots, Change&& change)
{
    const std::string path = registryFolder();
    if (path.empty())
        return winerror::accessDenied;
    makeFolders(path);
    StoreFolder folder(path);
    if (folder.open() != FolderState::Open)
        return winerror::accessDenied;
    FolderLock lock;
    if (!lock.acquire(folder))
        return winerror::accessDenied;
    for (std::uint32_t root : roots) {
        std::shared_ptr<const Key> loaded;
        const LoadState state = loadRoot(folder, root, loaded);
        if (state == LoadState::Failed)
            return winerror::accessDenied;
        Key tree = cloneKey(*loaded);
        bool changed = false;
        const std::uint32_t code = change(root, tree, changed);
        if (code != winerror::success)
            return code;
        if (!changed)
            continue;
        const std::string name = rootName(root);
        if (state == LoadState::Refused || (state == LoadState::Bad && !setAside(folder, name)))
            return winerror::accessDenied;
        std::string bytes = regText(tree.name, tree);
        if (!writeFileAtomicAt(folder.fd(), name, bytes, 0600))
            return winerror::accessDenied;
        remember(root, folder.path() + "/" + name, std::move(bytes), std::make_shared<const Key>(std::move(tree)));
    }
    return winerror::success;
}

template <typename Change>
std::uint32_t changeRoot(std::uint32_t root, Change&& change)
{
    return changeRoots({root}, [&](std::uint32_t, Key& tree, bool& changed) { return change(tree, changed); });
}

// changeRoot for the key a handle names: change(key, changed).
template <typename Change>
std::uint32_t changeKey(const RegistryKey& handle, Change&& change)
{
    return changeRoot(handle.rootNumber(), [&](Key& tree, bool& changed) {
        Key* key = resolve(tree, handle);
        if (key == nullptr)
            return winerror::keyDeleted;
        return change(*key, changed);
    });
}

// The data of a value as a read gives it: string types end with NUL(s), and
// narrow reads get one byte per unit.
std::string readableData(const Value& v, bool narrowRead)
{
    if (!isStringType(v.type))
        return v.data;
    std::string bytes = v.data;
    if (bytes.size() % 2 != 0)
        bytes += '\0';
    std::wstring units(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = unitAt(bytes, i);
    if (units.empty() || units.back() != 0)
        units += L'\0';
    if (v.type == regtype::multiSz && units.size() >= 2 && units[units.size() - 2] != 0)
        units += L'\0';
    return narrowRead ? narrow(units) : unitsToBytes(units);
}

std::uint32_t copyOut(const std::string& bytes, void* data, std::uint32_t* size)
{
    const std::uint32_t needed = static_cast<std::uint32_t>(bytes.size());
    if (data == nullptr) {
        if (size != nullptr)
            *size = needed;
        return winerror::success;
    }
    if (size == nullptr)
        return winerror::invalidParameter;
    if (*size < needed) {
        *size = needed;
        return winerror::moreData;
    }
    if (needed > 0)
        std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return winerror::success;
}

std::uint32_t getValue(const RegistryKey& key, std::wstring_view name, std::uint32_t filter, std::uint32_t* type,
                       void* data, std::uint32_t* size, bool narrowRead)
{
    std::shared_ptr<const Key> tree;
    const Key* k = nullptr;
    if (const std::uint32_t code = readKey(key, tree, k))
        return code;
    const Value* v = k->findValue(name);
    if (v == nullptr)
        return winerror::fileNotFound;
    if (type != nullptr)
        *type = v->type;
    if (filter != regfilter::any && (filterBit(v->type) & filter) == 0)
        return winerror::unsupportedType;
    return copyOut(readableData(*v, narrowRead), data, size);
}

// The arguments of a call on a sub-key of parent: 0 with segs set, else the
// code of the first bad one.
std::uint32_t checkSubKey(const RegistryKey& parent, std::wstring_view subKey, Segments& segs)
{
    if (parent.isNull())
        return winerror::invalidHandle;
    Segments parentSegs;
    if (!splitKeyPath(parent.path(), parentSegs) || !splitKeyPath(subKey, segs) ||
        parentSegs.size() + segs.size() > kMaxKeyDepth)
        return winerror::badPathname;
    return winerror::success;
}

RegistryKey subKeyHandle(const RegistryKey& parent, const Segments& segs)
{
    return RegistryAccess::make(parent.rootNumber(), joinSegments(parent.path(), segs));
}

} // namespace

// --- Public calls ------------------------------------------------------------------

std::vector<std::string> takeRegistryRefusals()
{
    Refusals& r = refusals();
    const std::lock_guard<std::mutex> guard(r.lock);
    std::vector<std::string> taken;
    taken.swap(r.pending);
    return taken;
}

const wchar_t* registryRootName(std::uint32_t root) noexcept
{
    return root < kRegistryRootCount ? kRootNames[root] : nullptr;
}

std::string registryFolder()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const std::string home = homeFolder();
        if (home.empty())
            return std::string();
        base = home + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/")
        base.clear();
    return base + "/Corvessa/registry";
}

RegistryKey RegistryKey::root(std::uint32_t number)
{
    return number < kRegistryRootCount ? RegistryKey(number, std::wstring()) : RegistryKey();
}

std::uint32_t regOpenKey(const RegistryKey& parent, std::wstring_view subKey, std::uint32_t /*access*/,
                         RegistryKey& out)
{
    Segments segs;
    if (const std::uint32_t code = checkSubKey(parent, subKey, segs))
        return code;
    std::shared_ptr<const Key> tree;
    const Key* base = nullptr;
    if (const std::uint32_t code = readKey(parent, tree, base))
        return code;
    if (walk(base, segs) == nullptr)
        return winerror::fileNotFound;
    out = subKeyHandle(parent, segs);
    return winerror::success;
}

std::uint32_t regCreateKey(const RegistryKey& parent, std::wstring_view subKey, std::uint32_t access,
                           RegistryKey& out)
{
    Segments segs;
    if (const std::uint32_t code = checkSubKey(parent, subKey, segs))
        return code;
    // An existing key needs no change, so it opens even in a read-only store.
    if (regOpenKey(parent, subKey, access, out) == winerror::success)
        return winerror::success;
    const std::uint32_t code = changeKey(parent, [&](Key& base, bool& changed) {
        changed = walk(&base, segs) == nullptr;
        walkCreate(&base, segs);
        return winerror::success;
    });
    if (code != winerror::success)
        return code;
    out = subKeyHandle(parent, segs);
    return winerror::success;
}

std::uint32_t regCloseKey(RegistryKey& key)
{
    if (key.isNull())
        return winerror::invalidHandle;
    key = RegistryKey();
    return winerror::success;
}

std::uint32_t regDeleteKey(const RegistryKey& parent, std::wstring_view subKey)
{
    if (parent.isNull())
        return winerror::invalidHandle;
    Segments parentSegs;
    Segments segs;
    if (!splitKeyPath(parent.path(), parentSegs) || !splitKeyPath(subKey, segs) ||
        parentSegs.size() + segs.size() > kMaxKeyDepth)
        return winerror::badPathname;
    segs.insert(segs.begin(), parentSegs.begin(), parentSegs.end());
    if (segs.empty())
        return winerror::accessDenied; // a root cannot be deleted
    return changeRoot(parent.rootNumber(), [&](Key& tree, bool& changed) {
        if (resolve(tree, parent) == nullptr)
            return winerror::keyDeleted;
        Key* target = walk(&tree, segs);
        if (target == nullptr)
            return winerror::fileNotFound;
        if (!target->subKeys.empty())
            return winerror::accessDenied;
        changed = eraseKey(tree, segs);
        return winerror::success;
    });
}

std::uint32_t regGetValue(const RegistryKey& key, std::wstring_view name, std::uint32_t filter, std::uint32_t* type,
                          void* data, std::uint32_t* size)
{
    return getValue(key, name, filter, type, data, size, false);
}

std::uint32_t regGetValueA(const RegistryKey& key, std::string_view name, std::uint32_t filter, std::uint32_t* type,
                           void* data, std::uint32_t* size)
{
    return getValue(key, widen(name), filter, type, data, size, true);
}

std::uint32_t regSetValue(const RegistryKey& key, std::wstring_view name, std::uint32_t type, const void* data,
                          std::uint32_t size)
{
    if (key.isNull())
        return winerror::invalidHandle;
    if (!validValueName(name) || (data == nullptr && size > 0))
        return winerror::invalidParameter;
    std::string bytes(static_cast<const char*>(data), size);
    std::wstring valueName(name.size(), L'\0');
    for (std::size_t i = 0; i < name.size(); ++i)
        valueName[i] = unit16(name[i]);
    return changeKey(key, [&](Key& k, bool& changed) {
        setValue(k, valueName, type, std::move(bytes));
        changed = true;
        return winerror::success;
    });
}

std::uint32_t regSetValueA(const RegistryKey& key, std::string_view name, std::uint32_t type, const void* data,
                           std::uint32_t size)
{
    if (data == nullptr && size > 0)
        return winerror::invalidParameter;
    if (!isStringType(type) || size == 0)
        return regSetValue(key, widen(name), type, data, size);
    const std::string wide = unitsToBytes(widen(std::string_view(static_cast<const char*>(data), size)));
    return regSetValue(key, widen(name), type, wide.data(), static_cast<std::uint32_t>(wide.size()));
}

std::uint32_t regDeleteValue(const RegistryKey& key, std::wstring_view name)
{
    if (key.isNull())
        return winerror::invalidHandle;
    return changeKey(key, [&](Key& k, bool& changed) {
        if (!eraseValue(k, name))
            return winerror::fileNotFound;
        changed = true;
        return winerror::success;
    });
}

std::uint32_t regQueryInfoKey(const RegistryKey& key, std::uint32_t* subKeys, std::uint32_t* values)
{
    std::shared_ptr<const Key> tree;
    const Key* k = nullptr;
    if (const std::uint32_t code = readKey(key, tree, k))
        return code;
    if (subKeys != nullptr)
        *subKeys = static_cast<std::uint32_t>(k->subKeys.size());
    if (values != nullptr)
        *values = static_cast<std::uint32_t>(k->values.size());
    return winerror::success;
}

std::uint32_t regEnumKey(const RegistryKey& key, std::uint32_t index, std::wstring& name)
{
    std::shared_ptr<const Key> tree;
    const Key* k = nullptr;
    if (const std::uint32_t code = readKey(key, tree, k))
        return code;
    if (index >= k->subKeys.size())
        return winerror::noMoreItems;
    auto it = k->subKeys.begin();
    std::advance(it, index);
    name = it->second->name;
    return winerror::success;
}

std::uint32_t regEnumValue(const RegistryKey& key, std::uint32_t index, std::wstring* name, std::uint32_t* type,
                           void* data, std::uint32_t* size)
{
    std::shared_ptr<const Key> tree;
    const Key* k = nullptr;
    if (const std::uint32_t code = readKey(key, tree, k))
        return code;
    if (index >= k->values.size())
        return winerror::noMoreItems;
    const Value& v = k->values[index];
    if (name != nullptr)
        *name = v.name;
    if (type != nullptr)
        *type = v.type;
    return copyOut(v.data, data, size);
}

std::uint32_t regExportKey(std::uint32_t root, std::wstring_view keyPath, const std::string& filePath)
{
    if (root >= kRegistryRootCount)
        return winerror::invalidHandle;
    Segments segs;
    if (!splitKeyPath(keyPath, segs))
        return winerror::badPathname;
    std::shared_ptr<const Key> tree;
    if (const std::uint32_t code = readRoot(root, tree))
        return code;
    // The names as the store spells them.
    std::wstring fullName = kRootNames[root];
    const Key* key = tree.get();
    for (const std::wstring& s : segs) {
        key = key->findSub(s);
        if (key == nullptr)
            return winerror::fileNotFound;
        fullName += L'\\';
        fullName += key->name;
    }
    if (!writeFileAtomic(filePath, regText(fullName, *key), 0644))
        return (errno == ENOENT || errno == ENOTDIR) ? winerror::pathNotFound : winerror::accessDenied;
    return winerror::success;
}

std::uint32_t regImportFile(const std::string& filePath)
{
    // The file to import is read as any file a user names: never waiting on
    // it, and only a regular file within the store's own bound.
    std::string bytes;
    const DataFileStatus status = readDataFile(filePath, bytes, kRegistryFileMaxBytes);
    if (status != DataFileStatus::Read)
        return status == DataFileStatus::Missing ? winerror::fileNotFound : winerror::accessDenied;
    std::vector<Op> ops;
    bool badKeyPath = false;
    if (!parseRegText(bytes, ops, &badKeyPath))
        return badKeyPath ? winerror::badPathname : winerror::functionFailed;
    std::set<std::uint32_t> roots;
    for (const Op& op : ops)
        roots.insert(op.root);
    return changeRoots(roots, [&](std::uint32_t root, Key& tree, bool& changed) {
        for (const Op& op : ops) {
            if (op.root == root) {
                applyOp(tree, op);
                changed = true;
            }
        }
        return winerror::success;
    });
}

} // namespace platform
