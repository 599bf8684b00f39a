#include "patcher/tree.h"

#include "trellum/directory.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace patcher {

namespace {

bool endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

} // namespace

std::vector<TreeEntry> listFolder(const std::string& folder)
{
    std::vector<TreeEntry> entries;
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr)
        return entries;
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (const dirent* item = ::readdir(stream)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        TreeEntry entry;
        entry.name = name;
        entry.path = prefix + name;
        struct stat info {};
        if (::lstat(entry.path.c_str(), &info) == 0) {
            entry.folder = S_ISDIR(info.st_mode);
            entry.link = S_ISLNK(info.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(stream);
    std::sort(entries.begin(), entries.end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.name < b.name; });
    return entries;
}

bool installFile(const std::string& source, const std::string& destination)
{
    const int from = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (from < 0)
        return false;
    struct stat info {};
    if (::fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(from);
        return false;
    }
    const std::string temporary = destination + installTemporaryEnding;
    const int to = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) {
        ::close(from);
        return false;
    }
    bool ok = copyBytes(from, to) && ::fchmod(to, info.st_mode & 0777) == 0 && ::fdatasync(to) == 0;
    ::close(from);
    if (::close(to) != 0)
        ok = false;
    if (ok && ::rename(temporary.c_str(), destination.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

void removeStaleTemporaries(const std::string& folder)
{
    for (const TreeEntry& entry : listFolder(folder)) {
        if (!entry.folder && endsWith(entry.name, installTemporaryEnding))
            ::unlink(entry.path.c_str());
    }
}

bool removeFolderOrLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode))
        return ::unlink(path.c_str()) == 0;
    if (!S_ISDIR(info.st_mode))
        return true;
    return Trellum::deleteDirectory(path, true);
}

} // namespace patcher
