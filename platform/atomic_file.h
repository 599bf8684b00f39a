#pragma once
// Replacing a file safely: the new content goes to a unique temporary file in
// the same folder (opened with O_NOFOLLOW), is written in full and synced, and
// is then renamed over the target. On any failure the temporary file is
// removed and the old file stays as it was.

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/types.h>

namespace platform {

// Writes content to path atomically with the given permission bits (masked
// by the umask, as open() does; pass 0600 for files that hold secrets, which
// is then applied exactly). Returns false, leaving errno set, on failure.
bool writeFileAtomic(const std::string& path, std::string_view content, mode_t mode = 0644);
// The same for the file at name, a bare name, in a folder the caller opened
// (O_DIRECTORY or O_PATH, or AT_FDCWD): the temporary file, the rename and
// the folder's sync all go through that descriptor, so a folder renamed or
// replaced by a link meanwhile is never written in.
bool writeFileAtomicAt(int folder, const std::string& name, std::string_view content, mode_t mode = 0644);

// Replaces path with the file that write makes at the path it is given, for
// libraries that write only by file name (pictures, sounds): that path lies
// in a private folder (0700, "<path>.tmpXXXXXX") made for it beside the
// target and has the target's own name, so its extension still chooses the
// format. Nothing else can have put a link or a FIFO there, so the library
// never writes through a link nor waits on a FIFO; the finished regular file
// is renamed over the target, replacing whatever stood there (a link too,
// never what it names). The private folder is removed in every case. False,
// with the target as it was, when write gives false, makes no regular file,
// or the folder or the rename fails.
bool writeFileThroughPrivateFolder(const std::string& path, const std::function<bool(const std::string&)>& write);

// Removes from folder the temporary files such a replacement left behind when
// its process was ended in the middle ("<target>.tmp" and six letters or
// digits): only those whose target the caller owns (ours says so: a user's
// "notes.tmpABCDEF" is not the program's to delete), only plain files, not
// links, and only those last changed at least minAgeSeconds ago, so that a
// replacement another process is making right now stays. Returns the names
// removed.
std::vector<std::string> removeStaleTemporaryFiles(const std::string& folder,
                                                   const std::function<bool(const std::string&)>& ours,
                                                   long minAgeSeconds = 60);
// The same in a folder the caller opened (O_DIRECTORY); the descriptor stays
// open. Every entry is looked at and removed relative to it, so a folder
// renamed or replaced by a link meanwhile is never left.
std::vector<std::string> removeStaleTemporaryFilesAt(int folder, const std::function<bool(const std::string&)>& ours,
                                                     long minAgeSeconds = 60);

// Removes from folder the files a program's own short-lived files left when
// it was ended in the middle, by name: those whose whole name ours accepts,
// only plain files, not links, and only those last changed at least
// minAgeSeconds ago. ours is asked only about such files (it may read them).
// Returns the names removed.
std::vector<std::string> removeStaleFiles(const std::string& folder,
                                          const std::function<bool(const std::string&)>& ours, long minAgeSeconds);
std::vector<std::string> removeStaleFilesAt(int folder, const std::function<bool(const std::string&)>& ours,
                                           long minAgeSeconds);

// A write past the file size limit (RLIMIT_FSIZE) fails with EFBIG instead of
// ending the process with SIGXFSZ, so that a save can say what it could not
// write and no temporary file stays behind. Programs call it once at start.
void ignoreFileSizeSignal();

} // namespace platform
