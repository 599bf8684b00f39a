#include "platform/files.h"

#include "platform/atomic_file.h"
#include "platform/directory.h"
#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

PathStatus toStatus(const struct stat& st)
{
    PathStatus status;
    status.exists = true;
    status.directory = S_ISDIR(st.st_mode);
    status.symbolicLink = S_ISLNK(st.st_mode);
    status.size = static_cast<std::int64_t>(st.st_size);
    status.mode = st.st_mode & 07777;
    return status;
}

// Closes fd; a failed close counts as a failure of what came before it.
bool closeChecked(int fd, bool ok)
{
    const int savedErrno = errno;
    if (::close(fd) != 0)
        return false;
    errno = savedErrno;
    return ok;
}

} // namespace

PathStatus statPath(const std::string& path)
{
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return toStatus(st);
}

PathStatus lstatPath(const std::string& path)
{
    struct stat st{};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return {};
    return toStatus(st);
}

bool hasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

bool matchWildcard(std::string_view pattern, std::string_view name)
{
    // Greedy match that backtracks to the last "*" seen.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string firstWildcardMatch(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (!hasWildcard(name))
        return path;
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::vector<std::string> entries;
    readDirectoryNames(folder, entries);
    for (const std::string& entry : entries) {
        if (matchWildcard(name, entry))
            return prefix + entry;
    }
    return {};
}

bool readWholeFile(const std::string& path, std::string& out, bool* complete)
{
    return readFileHead(path, out, std::numeric_limits<std::size_t>::max(), complete);
}

bool readFileHead(const std::string& path, std::string& out, std::size_t maxBytes, bool* complete)
{
    out.clear();
    if (complete != nullptr)
        *complete = false;
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Read the announced size in bulk, then keep going until the end in case
    // the file grew or reports no size (pipes, /proc).
    constexpr std::size_t minimumChunk = 4 * 1024;
    const std::size_t announced = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    std::size_t have = 0;
    out.resize(std::min(std::max<std::size_t>(announced + 1, minimumChunk), maxBytes));
    while (have < maxBytes) {
        if (have == out.size())
            out.resize(out.size() > maxBytes / 2 ? maxBytes : out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break; // keep what was read before the error
        }
        if (n == 0) {
            if (complete != nullptr)
                *complete = true;
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    out.resize(have);
    ::close(fd);
    return true;
}

std::string describeDataFileStatus(DataFileStatus status, std::size_t maxBytes)
{
    switch (status) {
    case DataFileStatus::Read:
        return "was read";
    case DataFileStatus::Missing:
        return "does not exist";
    case DataFileStatus::NotRegular:
        return "is not a regular file";
    case DataFileStatus::TooLarge:
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    case DataFileStatus::Link:
        return "is a symbolic link";
    case DataFileStatus::Unreadable:
        break;
    }
    return "cannot be read";
}

int openDataFile(const std::string& path, std::size_t maxBytes, DataFileStatus* status)
{
    return openDataFileAt(AT_FDCWD, path, maxBytes, LastLink::Follow, status);
}

int openDataFileAt(int folder, const std::string& name, std::size_t maxBytes, LastLink lastLink,
                   DataFileStatus* status)
{
    DataFileStatus dummy = DataFileStatus::Read;
    DataFileStatus& why = status != nullptr ? *status : dummy;
    if (name.empty() || name.find('\0') != std::string::npos) {
        why = DataFileStatus::Missing;
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK: an open of a FIFO for reading would otherwise wait for a
    // writer for ever, and the kind can only be trusted on the opened
    // descriptor (a stat before the open races a swap of the file).
    const bool refuseLink = lastLink == LastLink::Refuse;
    const int fd = ::openat(folder, name.c_str(),
                            O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (refuseLink ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int openErrno = errno;
        struct stat seen{};
        const bool seenOk = ::fstatat(folder, name.c_str(), &seen, refuseLink ? AT_SYMLINK_NOFOLLOW : 0) == 0;
        if (refuseLink && seenOk && S_ISLNK(seen.st_mode))
            why = DataFileStatus::Link;
        else if (openErrno == ENOENT || openErrno == ENOTDIR || openErrno == ELOOP)
            why = DataFileStatus::Missing;
        else if (seenOk && !S_ISREG(seen.st_mode))
            why = DataFileStatus::NotRegular; // a socket (ENXIO), a device without its driver
        else
            why = DataFileStatus::Unreadable;
        errno = openErrno;
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        why = DataFileStatus::Unreadable;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        why = DataFileStatus::NotRegular;
        return -1;
    }
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        why = DataFileStatus::TooLarge;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    why = DataFileStatus::Read;
    return fd;
}

DataFileStatus readOpenedDataFile(int fd, std::string& out, std::size_t maxBytes)
{
    out.clear();
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return DataFileStatus::Unreadable;
    if (!S_ISREG(st.st_mode))
        return DataFileStatus::NotRegular;
    // The announced size is within the bound; a file that grows while it is
    // read is still cut at the bound and refused. One byte past the bound
    // tells a file of exactly maxBytes from a longer one; with the largest
    // bound that byte does not exist (maxBytes + 1 wrapped to 0, and every
    // file was read as empty yet reported Read), so the room saturates.
    const std::size_t room = maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    out.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1, room));
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (out.size() == room)
                break;
            out.resize(room - out.size() <= out.size() + 4096 ? room : out.size() * 2 + 4096);
        }
        const ssize_t n = ::pread(fd, out.data() + have, out.size() - have, static_cast<off_t>(have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return DataFileStatus::Unreadable;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxBytes) {
        out.clear();
        return DataFileStatus::TooLarge;
    }
    out.resize(have);
    return DataFileStatus::Read;
}

DataFileStatus readDataFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    out.clear();
    DataFileStatus status = DataFileStatus::Read;
    const int fd = openDataFile(path, maxBytes, &status);
    if (fd < 0)
        return status;
    status = readOpenedDataFile(fd, out, maxBytes);
    ::close(fd);
    return status;
}

bool copyOpenedDataFile(int fd, std::size_t maxBytes, const std::string& destination)
{
    std::string content;
    return readOpenedDataFile(fd, content, maxBytes) == DataFileStatus::Read && replaceFile(destination, content);
}

std::string describeWritableFileStatus(WritableFileStatus status)
{
    switch (status) {
    case WritableFileStatus::Opened:
        return "was opened";
    case WritableFileStatus::Link:
        return "is a symbolic link";
    case WritableFileStatus::NotRegular:
        return "is not a regular file";
    case WritableFileStatus::SecondName:
        return "has a second name (a hard link)";
    case WritableFileStatus::Failed:
        break;
    }
    return "cannot be opened for writing";
}

namespace {

// The status and errno of a refusal for what stands at the name (lstat).
WritableFileStatus refusalOf(const struct stat& seen)
{
    if (S_ISLNK(seen.st_mode)) {
        errno = ELOOP;
        return WritableFileStatus::Link;
    }
    errno = S_ISDIR(seen.st_mode) ? EISDIR : ENXIO;
    return WritableFileStatus::NotRegular;
}

} // namespace

int openWritableFileAt(int folder, const std::string& name, WriteOpening how, mode_t newFileMode,
                       WritableFileStatus* status)
{
    WritableFileStatus dummy = WritableFileStatus::Failed;
    WritableFileStatus& why = status != nullptr ? *status : dummy;
    why = WritableFileStatus::Failed;
    if (name.empty() || name.find('\0') != std::string::npos) {
        errno = ENOENT;
        return -1;
    }
    // What stands there is looked at first, without opening it: a device is
    // never opened for writing at all (some act on the open alone).
    struct stat seen{};
    if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(seen.st_mode)) {
        why = refusalOf(seen);
        return -1;
    }
    // Then only the opened descriptor counts, as the name may have changed
    // meanwhile: O_NOFOLLOW refuses a link put there since (a write through
    // it emptied or filled whatever file it named), and O_NONBLOCK keeps a
    // FIFO from holding the open for ever (no signal ended that wait). The
    // file is emptied only once it is known to be a regular file.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (how == WriteOpening::Append)
        flags |= O_APPEND;
    const int fd = ::openat(folder, name.c_str(), flags, newFileMode);
    if (fd < 0) {
        const int openErrno = errno;
        if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(seen.st_mode))
            why = refusalOf(seen);
        errno = openErrno;
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        const int fstatErrno = errno;
        ::close(fd);
        errno = fstatErrno;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        why = refusalOf(st);
        return -1;
    }
    // O_NOFOLLOW does not see a second name: a hard link put here to a file
    // of the user's had that file emptied, or filled with the program's
    // lines. Only the link count of the opened file tells.
    if (st.st_nlink != 1) {
        ::close(fd);
        why = WritableFileStatus::SecondName;
        errno = EMLINK;
        return -1;
    }
    if (how == WriteOpening::Empty && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        const int truncateErrno = errno;
        ::close(fd);
        errno = truncateErrno;
        return -1;
    }
    const int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags >= 0)
        ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
    why = WritableFileStatus::Opened;
    return fd;
}

int openWritableFile(const std::string& path, WriteOpening how, mode_t newFileMode, WritableFileStatus* status)
{
    return openWritableFileAt(AT_FDCWD, path, how, newFileMode, status);
}

bool canOpenForReading(const std::string& path)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st{};
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok;
}

bool openForAppending(const std::string& path)
{
    WritableFileStatus status = WritableFileStatus::Failed;
    const int fd = openWritableFile(path, WriteOpening::Append, 0666, &status);
    // Nothing is written here: a file of two names opened as well as any
    // (a replacement may still take its name's place), and only a write
    // into it is refused.
    if (fd < 0)
        return status == WritableFileStatus::SecondName;
    return closeChecked(fd, true);
}

bool createOrTruncate(const std::string& path)
{
    WritableFileStatus status = WritableFileStatus::Failed;
    const int fd = openWritableFile(path, WriteOpening::Empty, 0666, &status);
    // An empty file is all that is wanted at the name: a new one takes it,
    // and the file of the other name is never emptied.
    if (fd < 0)
        return status == WritableFileStatus::SecondName && replaceFile(path, std::string_view());
    return closeChecked(fd, true);
}

bool appendToFile(const std::string& path, std::string_view content, mode_t newFileMode)
{
    const int fd = openWritableFile(path, WriteOpening::Append, newFileMode);
    if (fd < 0)
        return false;
    return closeChecked(fd, writeAll(fd, content));
}

bool replaceFile(const std::string& path, std::string_view content, mode_t newFileMode)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // A symbolic link is replaced by the new file as any file is. Followed,
    // it put the settings over whatever file of the user's it named.
    const std::string& target = path;
    const PathStatus old = lstatPath(target);
    if (!old.exists || old.symbolicLink)
        return writeFileAtomic(target, content, newFileMode);
    if (old.directory) {
        errno = EISDIR;
        return false;
    }
    // A file we may not write stays as it is, as an in-place write would.
    if (::access(target.c_str(), W_OK) != 0)
        return false;
    const mode_t mode = old.mode & 0777;
    if (!writeFileAtomic(target, content, mode))
        return false;
    // The helper applies the umask to modes with group or other bits, which
    // can only narrow them; give the file back its exact bits.
    if (statPath(target).mode != mode)
        ::chmod(target.c_str(), mode);
    return true;
}

bool removeFile(const std::string& path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty()) {
        errno = ENOENT;
        return false;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without the no-replace flag: check, then rename.
    if (!lstatPath(from).exists)
        return false;
    if (lstatPath(to).exists) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool touchPath(const std::string& path)
{
    if (path.empty())
        return false;
    // Only a name where nothing stands is created: a dangling link's target
    // was once created through it.
    if (!lstatPath(path).exists) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
        if (fd >= 0)
            ::close(fd);
    }
    return ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0;
}

bool createSymlink(const std::string& target, const std::string& link)
{
    return !target.empty() && !link.empty() && ::symlink(target.c_str(), link.c_str()) == 0;
}

bool syncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return closeChecked(fd, ok);
}

} // namespace platform
