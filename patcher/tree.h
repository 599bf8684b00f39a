#pragma once
// Folder walks and file installation for the update loop and the pending
// patches.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace patcher {

struct TreeEntry {
    std::string name;
    std::string path; // folder + "/" + name
    bool folder = false; // a real folder, not a link to one
    bool link = false;   // a symbolic link, whatever it names
};

// The entries of one folder in byte order of their names, "." and ".." left
// out. The folder is read whole and its stream closed at once. A missing or
// unreadable folder gives an empty list.
std::vector<TreeEntry> listFolder(const std::string& folder);

// The ending of the temporary name a file waits under beside its
// destination until it is put in place. It is derived from the destination,
// so a temporary file that a killed run left behind is replaced by the next
// run.
constexpr const char* installTemporaryEnding = ".cvapatcher-tmp";

// The most bytes the items of one archive may declare together (the
// extraction refuses an archive past it), so no file to install is larger.
constexpr std::uint64_t extractCeiling = std::uint64_t{4} << 30;

// The permission bits a file of an update is installed with. A file whose
// archive entry carried a Unix mode keeps the bits the extraction gave it;
// one whose entry carried none (state().filesWithoutMode) takes the bits of
// the file it replaces at replaced (a regular file, never followed as a
// link), or 0644 where none stands. A program (the client, the patcher) is
// always executable: each of its read bits gets its execute bit, the owner's
// at least. The owner's read and write bits are always given. Set-user-id, set-group-id and sticky bits are never given.
mode_t installedMode(const std::string& source, const std::string& replaced, bool program);

// The first half of putting source at destination without ever writing into
// the file that stands there: source (a regular file, never followed as a
// link) is moved to destination + installTemporaryEnding; across file
// systems it is copied there instead (opened with O_NOFOLLOW). Either way it
// gets the permission bits mode. Nothing is synced. On failure the temporary
// file is removed and destination stays as it was.
bool stageFile(const std::string& source, const std::string& destination, mode_t mode);
// The second half for a set of staged files: the file system is synced once,
// then each temporary file is renamed over its destination (a link there is
// replaced, never followed), then each folder that received one is synced.
// Gives the index of the first destination whose rename failed (the others
// are all done), or destinations.size() when every one succeeded.
std::size_t commitStaged(const std::vector<std::string>& destinations);

// Removes the files of folder whose names end with installTemporaryEnding
// (left by a killed run).
void removeStaleTemporaries(const std::string& folder);

// Removes path when it is a folder (with everything in it, never following a
// link) or a symbolic link (the link only). Anything else at path stays.
// False only when a folder or link could not be removed.
bool removeFolderOrLink(const std::string& path);

// Whether path names a folder (a link to one counts).
bool isFolder(const std::string& path);

// The real (symbolic-link free) form of an existing path; "" when it has
// none.
std::string realPath(const std::string& path);

// Whether realPathText (a real path, "" for none) is realFolder or lies
// within it.
bool isInside(const std::string& realPathText, const std::string& realFolder);

} // namespace patcher
