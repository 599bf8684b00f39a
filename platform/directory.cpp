#include "platform/directory.h"

#include <algorithm>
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

} // namespace

bool readDirectoryNames(const std::string& path, std::vector<std::string>& names)
{
    DIR* dir = openAndList(path, names);
    if (dir == nullptr)
        return false;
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
