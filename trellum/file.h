#pragma once
// Whole-file helpers: what a path names, reading, writing, appending,
// creating, copying, renaming and deleting files, sizes, side streams,
// absolute paths and symbolic links.
//
// Paths. Every function takes a narrow path (bytes) or a wide path (16-bit
// units) under the same name; only a wide result adds the suffix W
// (readFile/readFileW). "\" is always taken as "/". Functions marked
// [normalised] run normalizePath on a copy of the path first; the others only
// turn "\" into "/". A wide path reaches the system narrowed unit by unit
// (low byte); units 0xFF80..0xFFFF are widened bytes and narrow back exactly.
// A wide path holding a unit in 0x0100..0xFF7F would name another file, so
// every function refuses it with its failure value.
//
// Contents. Files are binary: no byte-order mark, no line-end translation.
// Content is written whole, NUL bytes included. Wide content is written one
// byte per unit (the unit's low byte); wide reads give one unit per byte,
// zero-extended (0xE9 -> U+00E9).
//
// Failures. Nothing throws (except std::bad_alloc) and nothing is logged: a
// failure gives false, "" or 0, as each declaration says.
//
// Replacing writes (writeFile, copyFile, replaceFile) never write into the
// old file: the new content goes to a temporary file in the same folder, is
// synced and renamed over the target, which keeps its permission bits. When
// anything fails, the old file stays byte for byte and no temporary is left.
// A symbolic link at the target is replaced by the new file.
//
// Appending and creating writes (appendFile, createFile, canWriteFile) open
// the file without following a symbolic link and without waiting: a link, a
// FIFO, a socket, a device or a folder at the name gives false and stays as
// it is. Nothing is ever written through a link.

#include <cstdint>
#include <string>

namespace Trellum {

// Turns every "\" into "/" and removes trailing white space (" \f\n\r\t\v")
// and "/". A path that began with a separator keeps one leading "/", so "/"
// and "//" give "/". Nothing else changes: ".", "..", doubled separators and
// case stay. "C:\" gives "C:" (there are no drive letters here).
void normalizePath(std::string& path);
void normalizePath(std::wstring& path);
// The same, on a copy.
std::string normalizedPath(std::string path);
std::wstring normalizedPath(std::wstring path);

// The bytes a wide path names on this system, by the rule above: the low
// byte of each unit. False, with bytes empty, when a unit lies in
// 0x0100..0xFF7F or is no 16-bit unit at all; every function here that takes
// a wide path fails on such a path.
bool toSystemPath(const std::wstring& path, std::string& bytes);

// The absolute form of a name that begins with "." or contains "..": joined
// to the current directory when relative, "." and ".." resolved lexically
// (the disk is not consulted), trailing "/" removed. Any other name, the
// empty one included, comes back unchanged, as does a name when the current
// directory cannot be read.
std::string getFullPath(const std::string& name);
std::wstring getFullPath(const std::wstring& name);

// [normalised] An item exists at the path and it is not a directory. A
// symbolic link is such an item even when what it names is missing; it is a
// directory only when it names one. When the last component holds
// "*" or "?", the test answers for the first matching entry of its folder in
// byte order ("[" is an ordinary character) and is false when none matches.
// fileExists is the same test as isFile.
bool isFile(const std::string& path);
bool isFile(const std::wstring& path);
bool fileExists(const std::string& path);
bool fileExists(const std::wstring& path);
// [normalised] An item exists and it is a directory (wildcards as above).
bool isDirectory(const std::string& path);
bool isDirectory(const std::wstring& path);
// [normalised] The item itself is a symbolic link (wildcards as above).
bool isSymbolicLink(const std::string& path);
bool isSymbolicLink(const std::wstring& path);

// [normalised] The file opens for reading (a directory gives false).
bool canReadFile(const std::string& path);
bool canReadFile(const std::wstring& path);
// [normalised] The file opens for appending; a missing file is thereby
// created empty.
bool canWriteFile(const std::string& path);
bool canWriteFile(const std::wstring& path);

// [normalised] The file's bytes; "" when it cannot be opened, is a directory
// or is empty. A read error keeps what was read before it.
std::string readFile(const std::string& path);
std::string readFile(const std::wstring& path);
// [normalised] The same, one zero-extended unit per byte.
std::wstring readFileW(const std::string& path);
std::wstring readFileW(const std::wstring& path);

// [normalised] Replaces the file's content (a replacing write, see above); a
// missing file is created with mode 0666 less the umask. True only when the
// new content is in place. An existing file this process may not write, a
// directory or a folder that cannot take the temporary file gives false.
bool writeFile(const std::string& path, const std::string& content);
bool writeFile(const std::string& path, const std::wstring& content);
bool writeFile(const std::wstring& path, const std::string& content);
bool writeFile(const std::wstring& path, const std::wstring& content);

// [normalised] Writes the content at the end of the file, creating a missing
// one. True only when every byte was written and the file closed cleanly.
bool appendFile(const std::string& path, const std::string& content);
bool appendFile(const std::string& path, const std::wstring& content);
bool appendFile(const std::wstring& path, const std::string& content);
bool appendFile(const std::wstring& path, const std::wstring& content);

// [normalised] Creates an empty file or empties an existing one.
bool createFile(const std::string& path);
bool createFile(const std::wstring& path);
// [normalised] False when fileExists holds; otherwise createFile.
bool createNewFile(const std::string& path);
bool createNewFile(const std::wstring& path);
// [normalised] Creates a missing file, then sets the access and modification
// times of the file or directory to now; true when the times were set.
bool touch(const std::string& path);
bool touch(const std::wstring& path);

// Copies the source's bytes over the destination (a replacing write of the
// destination). A source that cannot be opened or is a directory gives false
// before the destination is touched; an empty source gives an empty
// destination and true. Copying a file onto itself leaves it whole.
bool copyFile(const std::string& source, const std::string& destination);
bool copyFile(const std::string& source, const std::wstring& destination);
bool copyFile(const std::wstring& source, const std::string& destination);
bool copyFile(const std::wstring& source, const std::wstring& destination);

// [normalised] Deletes a file or a symbolic link; a directory gives false.
bool deleteFile(const std::string& path);
bool deleteFile(const std::wstring& path);
// [both normalised] Renames without ever replacing: false, with both left as
// they were, when the new path exists.
bool renameFile(const std::string& oldPath, const std::string& newPath);
bool renameFile(const std::string& oldPath, const std::wstring& newPath);
bool renameFile(const std::wstring& oldPath, const std::string& newPath);
bool renameFile(const std::wstring& oldPath, const std::wstring& newPath);

// The size of what the path names (links followed); 0 when it is missing or
// a directory.
std::int64_t fileSize(const std::string& path);
std::int64_t fileSize(const std::wstring& path);

// Side streams. The stream path is path + ":" + stream + ":$DATA", joined as
// they stand; it is an ordinary file beside the file, so the file's own
// content and size never show it. Each function hands the stream path to the
// whole-file function of its name.
bool appendDataStream(const std::string& path, const std::string& stream, const std::string& content);
bool appendDataStream(const std::string& path, const std::string& stream, const std::wstring& content);
bool appendDataStream(const std::wstring& path, const std::wstring& stream, const std::string& content);
bool appendDataStream(const std::wstring& path, const std::wstring& stream, const std::wstring& content);
bool writeDataStream(const std::string& path, const std::string& stream, const std::string& content);
bool writeDataStream(const std::string& path, const std::string& stream, const std::wstring& content);
bool writeDataStream(const std::wstring& path, const std::wstring& stream, const std::string& content);
bool writeDataStream(const std::wstring& path, const std::wstring& stream, const std::wstring& content);
std::string readDataStream(const std::string& path, const std::string& stream);
std::string readDataStream(const std::wstring& path, const std::wstring& stream);
std::wstring readDataStreamW(const std::string& path, const std::string& stream);
std::wstring readDataStreamW(const std::wstring& path, const std::wstring& stream);
bool deleteDataStream(const std::string& path, const std::string& stream);
bool deleteDataStream(const std::wstring& path, const std::wstring& stream);

// Creates a symbolic link at link that points to target, both as given
// (only "\" becomes "/"); the target need not exist.
bool createSymbolicLink(const std::string& link, const std::string& target);
bool createSymbolicLink(const std::string& link, const std::wstring& target);
bool createSymbolicLink(const std::wstring& link, const std::string& target);
bool createSymbolicLink(const std::wstring& link, const std::wstring& target);

// The one replacing writer for settings, version and installed files: the
// content replaces the file as writeFile does.
// [normalised] An existing file keeps its permission bits; a new one gets
// newFileMode less the umask.
bool replaceFile(const std::string& path, const std::string& content, unsigned int newFileMode = 0666);
// [normalised] The same, but the file always ends with mode, new or not;
// an owner-only mode such as 0600 (for files that hold passwords) is applied
// exactly, others less the umask. A folder at the path (or a link to one)
// stays: false with errno EISDIR.
bool replaceFileWithMode(const std::string& path, const std::string& content, unsigned int mode);

} // namespace Trellum
