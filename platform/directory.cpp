#include "platform/directory.h"

#include "platform/write_all.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool usable(const std::string& path)
{
    return !path.empty() && path.find('\0') == std::string::npos;
}

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The names in an open folder stream, byte-ordered, without "." and "..".
std::vector<std::string> sortedNames(DIR* dir)
{
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isDot(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    // std::string compares as unsigned bytes.
    std::sort(names.begin(), names.end());
    return names;
}

// Empties the folder open at fd, which this takes over and closes.
void removeEntries(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    const int dfd = ::dirfd(dir);
    for (const std::string& name : sortedNames(dir)) {
        struct stat st {};
        const bool folder = ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        if (!folder) {
            ::unlinkat(dfd, name.c_str(), 0);
            continue;
        }
        // O_NOFOLLOW: should the folder be swapped for a link meanwhile, the
        // open fails and the link is not descended into.
        const int sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0)
            removeEntries(sub);
        ::unlinkat(dfd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// True when path itself is a symbolic link; folder tells whether it names one.
bool isLink(const std::string& path, bool& folder)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return true;
}

// Opens the folder and reads its sorted names; the caller closes what comes
// back. nullptr, with names empty, when the folder cannot be opened.
DIR* openAndList(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    if (!usable(path))
        return nullptr;
    DIR* dir = ::opendir(path.c_str());
    if (dir != nullptr)
        names = sortedNames(dir);
    return dir;
}

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A descriptor owned for one scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The folder that holds the last piece, opened step by step from the base
// without following a link; false when a piece is not a plain name or a step
// is not a real folder.
bool openParent(const std::string& base, const std::vector<std::string>& pieces, Descriptor& parent)
{
    if (!usable(base) || pieces.empty())
        return false;
    for (const std::string& piece : pieces)
        if (!isPlainName(piece))
            return false;
    parent.reset(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t i = 0; i + 1 < pieces.size() && parent.get() >= 0; ++i)
        parent.reset(::openat(parent.get(), pieces[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return parent.get() >= 0;
}

} // namespace

bool removeBeneath(const std::string& base, const std::vector<std::string>& pieces)
{
    Descriptor parent;
    if (!openParent(base, pieces, parent))
        return false;
    const char* name = pieces.back().c_str();
    struct stat st {};
    if (::fstatat(parent.get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent.get(), name, 0) == 0;
    const int fd = ::openat(parent.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        removeEntries(fd);
    return ::unlinkat(parent.get(), name, AT_REMOVEDIR) == 0;
}

bool renameBeneath(const std::string& base, const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    Descriptor fromParent;
    Descriptor toParent;
    if (!openParent(base, from, fromParent) || !openParent(base, to, toParent))
        return false;
    const char* fromName = from.back().c_str();
    const char* toName = to.back().c_str();
    if (::renameat2(fromParent.get(), fromName, toParent.get(), toName, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without the no-replace flag: check, then rename.
    struct stat st {};
    if (::fstatat(fromParent.get(), fromName, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstatat(toParent.get(), toName, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    return ::renameat(fromParent.get(), fromName, toParent.get(), toName) == 0;
}

namespace {

// A file name beside name that nothing holds yet, created (O_EXCL) in the
// folder; its descriptor, or -1.
int createBeside(int folder, const std::string& name, mode_t mode, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()), counter++);
        temporary = name + suffix;
        const int fd =
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool replaceBeneath(const std::string& base, const std::vector<std::string>& pieces, std::string_view content,
                    mode_t newFileMode)
{
    Descriptor parent;
    if (!openParent(base, pieces, parent))
        return false;
    const std::string& name = pieces.back();
    struct stat st {};
    const bool existing = ::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (existing && S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return false;
    }
    if (existing && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A file we may not write stays as it is, as an in-place write would.
    if (existing && ::faccessat(parent.get(), name.c_str(), W_OK, 0) != 0)
        return false;
    // The kernel applies the umask to a new file's mode; an existing file's
    // bits are given back exactly.
    std::string temporary;
    const int fd = createBeside(parent.get(), name, existing ? 0600 : (newFileMode & 0777), temporary);
    if (fd < 0)
        return false;
    bool ok = (!existing || ::fchmod(fd, st.st_mode & 07777) == 0) && writeAll(fd, content) && ::fdatasync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::renameat(parent.get(), temporary.c_str(), parent.get(), name.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlinkat(parent.get(), temporary.c_str(), 0);
        errno = savedErrno;
        return false;
    }
    ::fsync(parent.get());
    return true;
}

bool readDirectoryNames(const std::string& path, std::vector<std::string>& names)
{
    DIR* dir = openAndList(path, names);
    if (dir == nullptr)
        return false;
    ::closedir(dir);
    return true;
}

bool readDirectoryNamesAt(int folder, std::vector<std::string>& names)
{
    names.clear();
    // The listing reads through a copy of the descriptor, which closedir
    // closes; the caller's stays open.
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listing < 0)
        return false;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return false;
    }
    ::rewinddir(dir);
    names = sortedNames(dir);
    ::closedir(dir);
    return true;
}

bool readDirectory(const std::string& path, std::vector<DirectoryItem>& items)
{
    items.clear();
    std::vector<std::string> names;
    DIR* dir = openAndList(path, names);
    if (dir == nullptr)
        return false;
    const int dfd = ::dirfd(dir);
    items.reserve(names.size());
    for (std::string& name : names) {
        struct stat st {};
        // Follows links, so a link to a folder lists as a folder.
        const bool folder = ::fstatat(dfd, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        items.push_back(DirectoryItem{std::move(name), folder});
    }
    ::closedir(dir);
    return true;
}

std::uint32_t windowsErrorOf(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        return 0;
    case ENOENT:
    case ENOTDIR:
        return 3;
    case EEXIST:
        return 183;
    case EACCES:
    case EPERM:
        return 5;
    case EROFS:
        return 19;
    case ENOSPC:
    case EDQUOT:
        return 112;
    case ENAMETOOLONG:
        return 206;
    case EINVAL:
        return 87;
    default:
        return 31;
    }
}

std::uint32_t makeDirectory(const std::string& path)
{
    if (!usable(path))
        return windowsErrorOf(path.empty() ? ENOENT : EINVAL);
    if (::mkdir(path.c_str(), 0777) == 0)
        return 0;
    return windowsErrorOf(errno);
}

bool removeDirectory(const std::string& path)
{
    if (!usable(path))
        return false;
    bool folder = false;
    if (isLink(path, folder))
        return folder && ::unlink(path.c_str()) == 0;
    return ::rmdir(path.c_str()) == 0;
}

bool removeDirectoryTree(const std::string& path)
{
    if (!usable(path))
        return false;
    bool folder = false;
    if (isLink(path, folder))
        return folder && ::unlink(path.c_str()) == 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        removeEntries(fd);
    return ::rmdir(path.c_str()) == 0;
}

} // namespace platform
