#include "patcher/tree.h"

#include "platform/directory.h"
#include "platform/write_all.h"
#include "trellum/directory.h"
#include "trellum/text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace patcher {

namespace {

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
        if (!platform::writeAll(to, std::string_view(buffer, static_cast<std::size_t>(got))))
            return false;
    }
}

} // namespace

std::vector<TreeEntry> listFolder(const std::string& folder)
{
    std::vector<TreeEntry> entries;
    std::vector<std::string> names;
    if (!platform::readDirectoryNames(folder, names))
        return entries;
    const std::string prefix = folder == "/" ? folder : folder + "/";
    entries.reserve(names.size());
    for (std::string& name : names) {
        TreeEntry entry;
        entry.path = prefix + name;
        entry.name = std::move(name);
        struct stat info {};
        if (::lstat(entry.path.c_str(), &info) == 0) {
            entry.folder = S_ISDIR(info.st_mode);
            entry.link = S_ISLNK(info.st_mode);
        }
        entries.push_back(std::move(entry));
    }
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
        if (!entry.folder && Trellum::endsWith(entry.name, installTemporaryEnding))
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

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string realPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool isInside(const std::string& realPathText, const std::string& realFolder)
{
    if (realPathText.empty())
        return false;
    if (realPathText == realFolder)
        return true;
    const std::string prefix = realFolder == "/" ? realFolder : realFolder + "/";
    return realPathText.compare(0, prefix.size(), prefix) == 0;
}

} // namespace patcher
