#pragma once
// The registry of this platform: a store of keys and typed values kept in
// files, one per predefined root, under $XDG_CONFIG_HOME/Corvessa/registry/
// (default ~/.config/Corvessa/registry/). The folder is looked up in the
// environment each time a root is read or changed.
//
// Each root file is named after its predefined key ("HKEY_CURRENT_USER.reg")
// and holds the same ".reg" text that an export writes: UTF-16LE with the
// byte-order mark, CR LF line ends, the header "Windows Registry Editor
// Version 5.00", then one "[HKEY_...\path]" section per key, each key before
// its sub-keys.
//
// The calls mirror the Windows registry calls and give Windows error codes
// (platform/system_messages.h):
//   2    a missing key or value;
//   5    deleting a key that has sub-keys, or a store that cannot be written;
//   6    a null handle or an unknown root;
//   87   a value name holding a line break or NUL;
//   161  a key path with an empty segment, a segment over 255 units, a
//        line break or NUL in it, or more than 512 segments below the root
//        (a ".reg" import holding such a key is refused whole);
//   234  a buffer too small (the size needed is stored);
//   259  the end of an enumeration;
//   1018 a handle whose key was deleted meanwhile;
//   1630 a value of another type than the filter allows.
//
// Key paths use "\" between segments; they are data of the store and never
// become file paths, so "." and ".." are ordinary names. Key and value names
// compare without regard to ASCII letter case and keep the spelling of their
// first creation. Sub-keys are listed sorted by name ignoring ASCII case;
// values in the order they were first written.
//
// Every change is a read-modify-write under an exclusive flock() of the lock
// file "registry.lock" in the folder, and the root file is replaced through
// platform::writeFileAtomicAt, so objects and processes never lose each
// other's writes. A root file that cannot be read as ".reg" text is renamed to
// "<name>.reg.bad" (or ".reg.bad.2", ...) before the first change writes over
// it; until then the root reads as empty.
//
// The store's files are outside input too: a user, a backup tool or another
// program may put anything in their place. A root file is read only when it
// is a regular file of at most kRegistryFileMaxBytes, never through a link at
// its name and never waiting on it; the folder is used only when it is a
// folder and not a link. Anything else there (a FIFO, a socket, a folder in
// a file's place, a link, a device, a huge file) is refused: the root, or the
// whole store, reads as empty, a change of it fails with 5, and what stands
// there is left as it is, never saved over nor set aside. Each refusal is
// named once, through takeRegistryRefusals.
//
// Wide data is 16-bit units (each in a wchar_t of this platform, 0..0xFFFF on
// the way in and out); the data buffers of the wide calls hold UTF-16LE bytes
// as Windows stores them. The narrow calls ("A") widen names and the texts of
// string values by the platform rule (platform/wide.h) and narrow them back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types, as Windows numbers them.
namespace regtype {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t sz = 1;
inline constexpr std::uint32_t expandSz = 2;
inline constexpr std::uint32_t binary = 3;
inline constexpr std::uint32_t dword = 4;
inline constexpr std::uint32_t multiSz = 7;
inline constexpr std::uint32_t qword = 11;
} // namespace regtype

// Type filters of regGetValue, as Windows numbers them.
namespace regfilter {
inline constexpr std::uint32_t none = 0x1;
inline constexpr std::uint32_t sz = 0x2;
inline constexpr std::uint32_t expandSz = 0x4;
inline constexpr std::uint32_t binary = 0x8;
inline constexpr std::uint32_t dword = 0x10;
inline constexpr std::uint32_t multiSz = 0x20;
inline constexpr std::uint32_t qword = 0x40;
inline constexpr std::uint32_t any = 0xFFFF;
} // namespace regfilter

// The nine predefined roots, numbered as the library numbers them.
inline constexpr std::uint32_t kRegistryRootCount = 9;

// The largest root file the store reads, and the largest ".reg" file an
// import reads: far above what a program's keys fill (a few KiB), far below
// what would weigh on memory.
inline constexpr std::size_t kRegistryFileMaxBytes = 8 * 1024 * 1024;

// "HKEY_CLASSES_ROOT", ... for 0..8; null for any other number.
const wchar_t* registryRootName(std::uint32_t root) noexcept;

// The folder of the root files: $XDG_CONFIG_HOME/Corvessa/registry (an
// absolute $XDG_CONFIG_HOME only), else $HOME/.config/Corvessa/registry.
// Empty when neither can be found.
std::string registryFolder();

// A key handle: it names a root and a key path below it. The predefined roots
// are handles with an empty path. A default handle is null. Closing a handle
// only forgets it; a handle whose key is deleted gives 1018 when used.
class RegistryKey {
public:
    RegistryKey() = default;
    // The handle of a predefined root; null for a number of 9 or more.
    static RegistryKey root(std::uint32_t number);

    bool isNull() const noexcept { return root_ >= kRegistryRootCount; }
    std::uint32_t rootNumber() const noexcept { return root_; }
    // The key path below the root, segments joined by "\".
    const std::wstring& path() const noexcept { return path_; }

    friend bool operator==(const RegistryKey&, const RegistryKey&) = default;

private:
    friend struct RegistryAccess;
    RegistryKey(std::uint32_t root, std::wstring path) : root_(root), path_(std::move(path)) {}

    std::uint32_t root_ = kRegistryRootCount;
    std::wstring path_;
};

// The lines that name what the store refused since the last call (a root
// file or the folder, with the reason: "Registry file \"<path>\" is a symbolic
// link, using an empty registry and leaving the file as it is!"), each text
// once per process, for the program's log.
std::vector<std::string> takeRegistryRefusals();

// Opens subKey below parent into out (an empty subKey opens parent itself).
// 2 when the key does not exist. The access mask is kept by the caller and
// checks nothing here.
std::uint32_t regOpenKey(const RegistryKey& parent, std::wstring_view subKey, std::uint32_t access,
                         RegistryKey& out);
// Opens subKey below parent, creating it and its missing parents first.
std::uint32_t regCreateKey(const RegistryKey& parent, std::wstring_view subKey, std::uint32_t access,
                           RegistryKey& out);
// Forgets the handle (makes it null): 0, or 6 for a null handle.
std::uint32_t regCloseKey(RegistryKey& key);
// Deletes the key subKey below parent, which must have no sub-keys (5).
std::uint32_t regDeleteKey(const RegistryKey& parent, std::wstring_view subKey);

// Reads a value. The filter is a set of regfilter bits; a value whose type it
// does not allow gives 1630 (its type is still stored). String values come
// back ending with a NUL (REG_MULTI_SZ with two), added when the stored data
// lacks it. type, data and size may each be null; with a null data only the
// size is stored. *size is the buffer's size in bytes on the way in and the
// data's size on the way out; a buffer too small gives 234.
std::uint32_t regGetValue(const RegistryKey& key, std::wstring_view name, std::uint32_t filter, std::uint32_t* type,
                          void* data, std::uint32_t* size);
// The same with a narrow name; string data comes back as one byte per unit.
std::uint32_t regGetValueA(const RegistryKey& key, std::string_view name, std::uint32_t filter, std::uint32_t* type,
                           void* data, std::uint32_t* size);
// Writes a value (the data as given, size bytes).
std::uint32_t regSetValue(const RegistryKey& key, std::wstring_view name, std::uint32_t type, const void* data,
                          std::uint32_t size);
// The same with a narrow name; the data of REG_SZ, REG_EXPAND_SZ and
// REG_MULTI_SZ is one byte per unit and is widened.
std::uint32_t regSetValueA(const RegistryKey& key, std::string_view name, std::uint32_t type, const void* data,
                           std::uint32_t size);
std::uint32_t regDeleteValue(const RegistryKey& key, std::wstring_view name);

// Counts of the key's sub-keys and values; either pointer may be null.
std::uint32_t regQueryInfoKey(const RegistryKey& key, std::uint32_t* subKeys, std::uint32_t* values);
// The name of sub-key number index (sorted order); 259 past the end.
std::uint32_t regEnumKey(const RegistryKey& key, std::uint32_t index, std::wstring& name);
// Value number index (first-written order): its name, type and data, with the
// buffer rules of regGetValue but no NUL added; 259 past the end. The name
// and type are stored even when the buffer is too small.
std::uint32_t regEnumValue(const RegistryKey& key, std::uint32_t index, std::wstring* name, std::uint32_t* type,
                           void* data, std::uint32_t* size);

// Writes the key keyPath of a root (an empty path: the whole root) with its
// sub-keys and values to filePath as ".reg" text, replacing the file
// atomically. 0 on success; 2 for a missing key, 3 or 5 when the file cannot
// be written, 161 for a malformed path, 6 for an unknown root.
std::uint32_t regExportKey(std::uint32_t root, std::wstring_view keyPath, const std::string& filePath);
// Merges a ".reg" file into the store: "[KEY]" creates a key with its
// parents, "[-KEY]" deletes a key with its sub-keys, "name"=- deletes a
// value. Accepts UTF-16LE files with "Windows Registry Editor Version 5.00"
// and 8-bit files with "REGEDIT4", hex lines continued with a trailing "\",
// and ";" comments. The whole file is read and checked first: 2 when it
// does not exist, 5 when it is no regular file, larger than
// kRegistryFileMaxBytes or unreadable (it is never waited on), 161 for a key
// path the store refuses (see above), 1627
// when it is otherwise malformed (unknown root, bad hex, an unterminated
// quote, an odd byte count of a string value, no header), and then nothing
// is changed.
std::uint32_t regImportFile(const std::string& filePath);

} // namespace platform
