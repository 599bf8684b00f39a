/*
 * Builds the text of a desktop entry for a URL scheme and puts it on disk in a fixed order: path
 * check, folders, then one atomic file write. A refused executable path therefore leaves no new
 * folders behind.
 */
#include "platform/desktop_entry.h"

#include "platform/atomic_file.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

// Makes the folder and its missing parents; true when it is a folder then.
bool makeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::size_t slash = folder.find_last_of('/');
    // Parents come first: "/a/b/c" recurses to "/a/b", then "/a", where the slash at 0 ends the
    // climb.
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    // EEXIST passes because another process may create the folder between the stat and this call.
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace

bool isDesktopExecPath(const std::string& path)
{
    if (path.empty())
        return false;
    // Unsigned, so UTF-8 bytes above 0x7F don't turn negative and fail the control-character test.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '"' || c == '`' || c == '$' || c == '\\' || c == '%')
            return false;
    return true;
}

std::string urlSchemeDesktopEntry(const std::string& executablePath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Corvessa\n"
           "Exec=\"" +
           executablePath +
           "\" %u\n"
           "MimeType=x-scheme-handler/cvaclient;\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

bool writeUrlSchemeDesktopEntry(const std::string& entryPath, const std::string& executablePath)
{
    if (!isDesktopExecPath(executablePath))
        return false;
    const std::size_t slash = entryPath.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(entryPath.substr(0, slash)))
        return false;
    return writeFileAtomic(entryPath, urlSchemeDesktopEntry(executablePath), 0644);
}

} // namespace platform
