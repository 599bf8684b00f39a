#pragma once
// Folders on this platform: byte-ordered listings, creation that answers with
// the Windows error codes the library's walk expects, and removal that never
// follows a symbolic link.
//
// Paths are byte texts handed to the system unchanged. A path holding a NUL
// byte names nothing: every function fails on it instead of cutting it short.

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

struct DirectoryItem {
    std::string name;
    // True when the entry names a folder; a link to a folder counts as one,
    // a dangling or looping link does not.
    bool isDirectory = false;
};

// The entries of one folder, "." and ".." left out, sorted byte-wise (as
// unsigned bytes). False, with items empty, when the folder cannot be opened.
bool readDirectory(const std::string& path, std::vector<DirectoryItem>& items);
// The same names in the same order, without looking at what they name.
bool readDirectoryNames(const std::string& path, std::vector<std::string>& names);
// The same for a folder the caller opened (O_DIRECTORY); the descriptor
// stays open and its position is not used.
bool readDirectoryNamesAt(int folder, std::vector<std::string>& names);

// The Windows error code that stands for an errno value of a folder call:
// 0 -> 0, ENOENT and ENOTDIR -> 3 (path not found), EEXIST -> 183 (already
// exists), EACCES and EPERM -> 5, EROFS -> 19, ENOSPC and EDQUOT -> 112,
// ENAMETOOLONG -> 206, EINVAL -> 87, anything else -> 31 (general failure).
std::uint32_t windowsErrorOf(int errnoValue);

// Creates one folder (mode 0777 less the umask). 0 on success, else the
// Windows code of the failure (windowsErrorOf).
std::uint32_t makeDirectory(const std::string& path);

// Removes an empty folder. A symbolic link that names a folder is unlinked
// instead, and its target stays as it is. True when the path went.
bool removeDirectory(const std::string& path);

// Removes a folder with everything in it: entries in byte order, files and
// links of any kind unlinked (a link is never followed), sub-folders emptied
// the same way and removed. An entry that cannot be removed stays, and so do
// the folders above it; everything else goes. True when the folder itself
// went. A symbolic link that names a folder is unlinked alone.
bool removeDirectoryTree(const std::string& path);

// Entries named by pieces of a relative path inside a base folder. Each piece
// must be a plain name: not empty, not "." or "..", without "/" or a NUL
// byte; anything else fails before the system is asked. The walk opens the
// base and each folder on the way through a descriptor, refusing a symbolic
// link at every step, so the entry reached always lies strictly inside the
// base, even when the folders are renamed or replaced meanwhile.
//
// Removes the entry of the last piece: a folder with everything in it (as
// removeDirectoryTree), anything else (a file, a link of any kind) is
// unlinked, never followed. True when the entry went.
bool removeBeneath(const std::string& base, const std::vector<std::string>& pieces);
// Renames the entry of from to to, both inside base, when from exists and
// nothing is at to. True when it moved.
bool renameBeneath(const std::string& base, const std::vector<std::string>& from, const std::vector<std::string>& to);
// Replaces the file of the last piece with content: a new file beside it in
// the same folder (reached by the walk above) is written in full, synced and
// renamed over the name. An existing file keeps its exact permission bits; a
// new one gets newFileMode less the umask. A symbolic link at the last piece
// is refused (false, errno ELOOP) and stays, and so does what it names; a
// link put there meanwhile is replaced itself by the rename, never followed.
// A folder there, or a file this process may not write, gives false. On
// failure the old file stays byte for byte and no temporary file is left.
bool replaceBeneath(const std::string& base, const std::vector<std::string>& pieces, std::string_view content,
                    mode_t newFileMode = 0666);

} // namespace platform
