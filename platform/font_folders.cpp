/*
 * Looks up a font file by exact name in an ordered list of folders. The public lookup first
 * rejects names that could lead out of a folder, then takes the folder list, from the installed
 * hook if there is one and otherwise from the environment, and searches each folder tree in turn.
 * The first hit ends the whole lookup, so earlier folders override later ones. An empty string
 * means "not found" at every level.
 */
#include "platform/font_folders.h"

#include "platform/guarded_hook.h"

#include <sys/stat.h>

#include <cstdlib>
#include <dirent.h>

#include <algorithm>

namespace platform {

namespace {

GuardedHook<std::function<std::vector<std::string>()>> foldersHook;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::vector<std::string> realFolders()
{
    std::vector<std::string> folders;
    const std::string home = environment("HOME");
    const std::string dataHome = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, so the folder under HOME takes its place; with
    // neither usable, only the system folders remain.
    if (!dataHome.empty() && dataHome.front() == '/')
        folders.push_back(dataHome + "/fonts");
    else if (!home.empty())
        folders.push_back(home + "/.local/share/fonts");
    if (!home.empty())
        folders.push_back(home + "/.fonts");
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/usr/share/fonts");
    return folders;
}

bool bareName(const std::string& name)
{
    return !name.empty() && name != "." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// Depth-first search below one folder; the depth bound keeps a deep tree
// from exhausting the stack.
std::string search(const std::string& folder, const std::string& name, int depth)
{
    // The top folder has depth 0, so at most 33 nested levels are read.
    if (depth > 32)
        return {};
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return {};
    // Names are collected and the handle closed before any recursion, so only one directory is
    // open at a time.
    std::vector<std::string> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            entries.push_back(entryName);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    // Sub-folders wait until every entry here is checked, so a match in this folder beats one in a
    // sub-folder that sorts earlier.
    std::vector<std::string> folders;
    for (const std::string& entryName : entries) {
        const std::string path = folder + "/" + entryName;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            folders.push_back(path);
            continue;
        }
        if (entryName != name)
            continue;
        // A link to a regular file counts as the file; one to a folder does not.
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
            return path;
    }
    for (const std::string& sub : folders) {
        if (std::string found = search(sub, name, depth + 1); !found.empty())
            return found;
    }
    return {};
}

} // namespace

std::vector<std::string> systemFontFolders()
{
    if (const auto folders = foldersHook.get())
        return folders();
    return realFolders();
}

void setSystemFontFoldersForTesting(std::function<std::vector<std::string>()> folders)
{
    foldersHook.set(std::move(folders));
}

std::string findSystemFontFile(const std::string& name)
{
    if (!bareName(name))
        return {};
    for (const std::string& folder : systemFontFolders()) {
        if (std::string found = search(folder, name, 0); !found.empty())
            return found;
    }
    return {};
}

} // namespace platform
