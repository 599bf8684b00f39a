#include "support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Removes what the open folder holds: every file and link is unlinked (a
// link is never followed), and the names of its folders, each first given
// its owner's rights back, are returned for the caller to empty and remove.
std::vector<std::string> clearFiles(int folder)
{
    std::vector<std::string> folders;
    const int listing = ::dup(folder);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0)
            ::close(listing);
        return folders;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            ::fchmodat(folder, name.c_str(), 0700, 0);
            folders.push_back(name);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
    return folders;
}

// Removes the folder with everything in it, giving every folder below it
// (links not followed) its owner's rights first. The walk holds one
// descriptor at a time and never builds a path, so a tree of any depth costs
// its size.
void removeTree(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    ::chmod(path.c_str(), 0700);
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct Level {
        std::string name; // in the level above
        std::vector<std::string> folders; // still to empty
    };
    std::vector<Level> levels;
    levels.push_back({std::string(), clearFiles(fd)});
    while (fd >= 0) {
        if (!levels.back().folders.empty()) {
            const std::string name = levels.back().folders.back();
            levels.back().folders.pop_back();
            const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue;
            ::close(fd);
            fd = child;
            levels.push_back({name, clearFiles(fd)});
            continue;
        }
        if (levels.size() == 1) {
            ::close(fd);
            break;
        }
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = parent;
        if (fd >= 0)
            ::unlinkat(fd, levels.back().name.c_str(), AT_REMOVEDIR);
        levels.pop_back();
    }
    ::rmdir(path.c_str());
}

} // namespace

TempFolder::TempFolder(std::string_view prefix, std::string_view parent)
{
    std::string pattern = std::string(parent) + "/" + std::string(prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    std::error_code error;
    path_ = fs::canonical(pattern, error).string();
    if (error)
        path_ = pattern;
}

TempFolder::~TempFolder() { removeTree(path_); }

std::vector<std::string> TempFolder::entries() const
{
    return entryNames(path_);
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeBytes(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> entryNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
