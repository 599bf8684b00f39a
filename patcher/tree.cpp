/*
 * Installs files in two phases: stageFile() puts each one under a temporary name beside its
 * destination, and commitStaged() later renames the whole set into place. installedMode() must be
 * asked before stageFile(), because it examines the source, which staging normally moves away.
 * Entries are examined with lstat, so a link is seen as a link; isFolder() and realPath() are the
 * ones that follow it. Failures come back as false, an empty result or an index, and the caller
 * reports them.
 */
#include "patcher/tree.h"

#include "patcher/state.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/write_all.h"
#include "trellum/directory.h"
#include "trellum/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace patcher {

namespace {

// Copies from the current position of from up to its end. On false, part of the data may already
// be in to, so the caller has to discard that file.
bool copyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            // A signal that interrupts the read before any byte arrived is no failure; the read is
            // repeated.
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
        // An entry that cannot be examined stays in the list with both flags false, so a caller
        // handles it as a file and meets the failure there.
        if (::lstat(entry.path.c_str(), &info) == 0) {
            entry.folder = S_ISDIR(info.st_mode);
            entry.link = S_ISLNK(info.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

mode_t installedMode(const std::string& source, const std::string& replaced, bool program)
{
    constexpr mode_t newFileMode = 0644;
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0)
        return newFileMode;
    mode_t mode = info.st_mode & 0777;
    const PatcherState& s = state();
    const std::pair<std::uint64_t, std::uint64_t> key(static_cast<std::uint64_t>(info.st_dev),
                                                      static_cast<std::uint64_t>(info.st_ino));
    // The set knows files by device and inode, so the source must still be the extracted file
    // itself, not a copy of it.
    if (s.filesWithoutMode.count(key) != 0) {
        struct stat standing {};
        const bool replaces = ::lstat(replaced.c_str(), &standing) == 0 && S_ISREG(standing.st_mode);
        mode = replaces ? standing.st_mode & 0777 : newFileMode;
    }
    // The owner keeps reading and writing every installed file, whatever the
    // file it replaces allowed: a file the owner could not read failed the
    // next update that read or replaced it.
    mode |= S_IRUSR | S_IWUSR;
    // Shifting the read bits right by two lands them on the execute bits: 0644 gives 0111 and so
    // 0755, while 0640 gives 0110 and so 0750.
    if (program)
        mode |= S_IXUSR | ((mode & 0444) >> 2);
    return mode;
}

bool stageFile(const std::string& source, const std::string& destination, mode_t mode)
{
    mode &= 0777;
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const std::string temporary = destination + installTemporaryEnding;
    if (::rename(source.c_str(), temporary.c_str()) == 0) {
        // The comparison covers 07777, not just 0777, so that a source with a set-user-id bit
        // (04755 against 0755) still goes through chmod and loses it.
        if ((info.st_mode & 07777) == mode || ::chmod(temporary.c_str(), mode) == 0)
            return true;
        platform::removeFile(temporary);
        return false;
    }
    // Only a rename across file systems falls back to copying. errno must be read before any other
    // call can change it.
    if (errno != EXDEV)
        return false;
    // Through the one reader, a link at the name refused: only a regular
    // file no larger than an archive may write is copied, never waited on.
    const int from =
        platform::openDataFileAt(AT_FDCWD, source, static_cast<std::size_t>(extractCeiling), platform::LastLink::Refuse);
    if (from < 0)
        return false;
    // A FIFO left at the temporary name held the patcher in this open.
    const int to = platform::openWritableFile(temporary, platform::WriteOpening::Empty, 0600);
    if (to < 0) {
        ::close(from);
        return false;
    }
    // The mode is set through the descriptor after the last write, so a newly created copy is open
    // to its owner alone until it is complete.
    bool ok = copyBytes(from, to) && ::fchmod(to, mode) == 0;
    ::close(from);
    // Some file systems report a failed write only at close, so its result decides too.
    if (::close(to) != 0)
        ok = false;
    if (!ok)
        platform::removeFile(temporary);
    return ok;
}

std::size_t commitStaged(const std::vector<std::string>& destinations)
{
    if (destinations.empty())
        return 0;
    // One sync of the file system holding them writes every staged file's
    // bytes before any of them takes its place.
    const std::string first = destinations.front();
    // The folder part of the path: "a" gives ".", "/a" gives "/", and "/x/a" gives "/x".
    const std::size_t slash = first.find_last_of('/');
    const std::string firstFolder = slash == std::string::npos ? "." : (slash == 0 ? "/" : first.substr(0, slash));
    const int root = ::open(firstFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root >= 0) {
        ::syncfs(root);
        ::close(root);
    }
    const auto& step = state().installStep;
    std::vector<std::string> folders;
    std::size_t index = 0;
    for (; index < destinations.size(); ++index) {
        if (step)
            step();
        const std::string& destination = destinations[index];
        const std::string temporary = destination + installTemporaryEnding;
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            // Files before index are already in place and stay. If the second of three renames
            // fails, the second and third temporaries are removed and 1 is returned; the folders
            // changed so far are still synced below.
            for (std::size_t rest = index; rest < destinations.size(); ++rest)
                platform::removeFile(destinations[rest] + installTemporaryEnding);
            break;
        }
        const std::size_t cut = destination.find_last_of('/');
        const std::string folder =
            cut == std::string::npos ? "." : (cut == 0 ? "/" : destination.substr(0, cut));
        // This drops only repeats in a row, which keeps the list short; the sort and unique below
        // remove the others, so that each folder is synced once.
        if (folders.empty() || folders.back() != folder)
            folders.push_back(folder);
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return index;
}

void removeStaleTemporaries(const std::string& folder)
{
    for (const TreeEntry& entry : listFolder(folder)) {
        // Only this folder is searched, not those below it. A link with the ending is removed as
        // well, since folder is false for it.
        if (!entry.folder && Trellum::endsWith(entry.name, installTemporaryEnding))
            platform::removeFile(entry.path);
    }
}

bool removeFolderOrLink(const std::string& path)
{
    struct stat info {};
    // A path that does not exist counts as removed; any other error, such as a parent that may not
    // be searched, is a failure.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode))
        return platform::removeFile(path);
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
    // Given a null buffer, realpath allocates the result itself, so it has to be freed here once
    // copied.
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
    // The added slash keeps a sibling out: "/opt/app2" starts with "/opt/app" but not with
    // "/opt/app/". The root already ends in one, and "//" would match nothing. Both arguments must
    // be resolved already, as only text is compared.
    const std::string prefix = realFolder == "/" ? realFolder : realFolder + "/";
    return realPathText.compare(0, prefix.size(), prefix) == 0;
}

} // namespace patcher
