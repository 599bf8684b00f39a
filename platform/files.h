#pragma once
// The file-system calls under the library's whole-file helpers.
//
// Every path here is a narrow system path exactly as the kernel will see it:
// callers have already turned "\" into "/" and normalised it as they need.
// No function throws; failures are false, "" or 0 with errno set.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// What stat()/lstat() said about a path.
struct PathStatus {
    bool exists = false;
    bool directory = false;
    bool symbolicLink = false;
    std::int64_t size = 0;
    mode_t mode = 0; // permission bits only
};

// stat(): follows symbolic links.
PathStatus statPath(const std::string& path);
// lstat(): looks at a symbolic link itself.
PathStatus lstatPath(const std::string& path);

// True when the name holds "*" or "?".
bool hasWildcard(std::string_view name);
// Shell-style match of a whole name: "*" is any run of bytes (also none), "?"
// exactly one byte; every other byte, "[" and "\" included, stands for itself.
bool matchWildcard(std::string_view pattern, std::string_view name);

// A path whose last component holds a wildcard names the first entry of its
// folder, in byte order (as readDirectoryNames lists them), that matches it:
// that entry's path is returned, or "" when nothing matches. Any other path
// is returned as it is.
std::string firstWildcardMatch(const std::string& path);

// The whole file in bulk. False, with out empty, when it cannot be opened or
// is a directory. A read error ends the read and keeps what came before it;
// complete, when given, then says false (true when the end was reached).
bool readWholeFile(const std::string& path, std::string& out, bool* complete = nullptr);
// The same for at most the first maxBytes bytes, whatever the file's size;
// complete says true only when the end came before maxBytes bytes were read
// (read maxBytes + 1 to tell a file of exactly maxBytes from a longer one).
bool readFileHead(const std::string& path, std::string& out, std::size_t maxBytes, bool* complete = nullptr);

// What became of reading a file that a user, an update or a mod may have put
// in place (a data file, a picture, a shader, a settings file).
enum class DataFileStatus {
    Read,       // read whole
    Missing,    // no such file (or a dangling link)
    NotRegular, // a folder, FIFO, socket or device, also behind a link
    TooLarge,   // larger than the bound given for its kind
    Unreadable, // opened or read failed (permissions, an I/O error)
    Link,       // a symbolic link at a name whose last link is not followed
};

// Whether a symbolic link as the last part of a data file's name is followed
// (a file of the installation may be one) or refused, as for the program's
// own store, whose file only the program itself puts in place.
enum class LastLink { Follow, Refuse };

// A short English reason for a status that is not Read ("is not a regular
// file", "is larger than 1048576 bytes"...), for the caller's log line.
std::string describeDataFileStatus(DataFileStatus status, std::size_t maxBytes);

// Opens a file for reading without ever blocking on it: the open does not
// wait (a FIFO without a writer, a device), and the opened descriptor is kept
// only when it is a regular file of at most maxBytes; its reads then block as
// usual. -1 otherwise, with status (when given) saying why. The caller closes
// the descriptor.
int openDataFile(const std::string& path, std::size_t maxBytes, DataFileStatus* status = nullptr);
// The same for the file at name in folder (a descriptor opened with
// O_DIRECTORY or O_PATH, or AT_FDCWD for a path); with LastLink::Refuse a
// symbolic link at the name is never opened and gives DataFileStatus::Link.
int openDataFileAt(int folder, const std::string& name, std::size_t maxBytes, LastLink lastLink,
                   DataFileStatus* status = nullptr);
// The whole of such a file: out holds its bytes when Read, nothing otherwise.
DataFileStatus readDataFile(const std::string& path, std::string& out, std::size_t maxBytes);
// The whole of a file opened with openDataFile, read from its start through
// that descriptor, never through its path again: what stands at the path
// now (a FIFO, another file) is not read. Its reads stop past maxBytes, so a
// file that grew since it was opened is TooLarge. The descriptor stays open.
DataFileStatus readOpenedDataFile(int fd, std::string& out, std::size_t maxBytes);
// Copies such an opened file over the destination as replaceFile writes it
// (an existing destination keeps its permission bits, a new one gets 0666
// less the umask). False, with the destination untouched, when the file
// cannot be read whole within maxBytes.
bool copyOpenedDataFile(int fd, std::size_t maxBytes, const std::string& destination);

// What became of opening a file to create, empty or append to it in a folder
// that a user, an update or a mod fills (a log, a settings file, an export).
enum class WritableFileStatus {
    Opened,     // a regular file (made when missing), ready to be written
    Link,       // a symbolic link stands at the name (also a dangling one)
    NotRegular, // a folder, FIFO, socket or device
    Failed,     // any other failure (permissions, a missing folder); errno says why
    SecondName, // a regular file that has another name too (a hard link)
};

// How a writable file is opened: its bytes kept with every write going to
// its end, or emptied once it was found to be a regular file.
enum class WriteOpening { Append, Empty };

// A short English reason for a status that is not Opened ("is a symbolic
// link", "is not a regular file"...), for the caller's log line.
std::string describeWritableFileStatus(WritableFileStatus status);

// Opens the file at name in folder (a descriptor opened with O_DIRECTORY, or
// AT_FDCWD for a path) for writing, creating a missing one with newFileMode
// less the umask. The open never follows a last symbolic link, so nothing is
// written through one, never waits (a FIFO without a reader, a device), and
// the descriptor is kept only when it is a regular file: only then is it
// emptied (WriteOpening::Empty), and its writes then block as usual. -1
// otherwise, with status (when given) and errno saying why. A regular file
// with more than one name (a hard link to it stands elsewhere, maybe in a
// user's folder) is refused as well (SecondName, errno EMLINK): emptied or
// appended to, the file of that other name would change. The caller writes
// through this one descriptor, never through a second open of the name, and
// closes it.
int openWritableFileAt(int folder, const std::string& name, WriteOpening how, mode_t newFileMode = 0666,
                       WritableFileStatus* status = nullptr);
int openWritableFile(const std::string& path, WriteOpening how, mode_t newFileMode = 0666,
                     WritableFileStatus* status = nullptr);

// True when the file opens for reading (a directory gives false).
bool canOpenForReading(const std::string& path);
// The three below open the file as openWritableFile does: false for a
// symbolic link, a FIFO, a socket, a device or a folder at the name, which
// stay as they are, and for a file with a second name unless said otherwise.
// Opens for appending, creating a missing file empty (mode 0666 less the
// umask), and closes it again; true for a file with a second name too, as
// nothing is written.
bool openForAppending(const std::string& path);
// Creates an empty file or empties an existing one. A file that has a
// second name is not emptied: a new empty file takes this name's place (as
// replaceFile puts one), and the other name keeps its bytes.
bool createOrTruncate(const std::string& path);
// Appends the bytes, creating a missing file (newFileMode less the umask);
// true only when every byte was written and the file closed cleanly. A file
// that has a second name is left as it is (false).
bool appendToFile(const std::string& path, std::string_view content, mode_t newFileMode = 0666);

// Replaces the file's content atomically through writeFileAtomic: a
// temporary file in the same folder, synced and renamed over the target.
// An existing file keeps its exact permission bits; a new one gets
// newFileMode less the umask. A symbolic link at the path is replaced by
// the new file like any other file; what it names is never written. An
// existing file that this process may not write, or a directory, gives
// false. On failure the old file is left byte for byte and no temporary
// file remains.
bool replaceFile(const std::string& path, std::string_view content, mode_t newFileMode = 0666);

// unlink(): files and links only; a directory gives false.
bool removeFile(const std::string& path);
// Renames without ever replacing: false when the new path exists.
bool renameNoReplace(const std::string& from, const std::string& to);
// Creates a missing file (0666 less the umask), then sets the access and
// modification times of the file or directory to now.
bool touchPath(const std::string& path);
// symlink(target, link), both as given.
bool createSymlink(const std::string& target, const std::string& link);
// Flushes a written file to the disk.
bool syncFile(const std::string& path);

} // namespace platform
