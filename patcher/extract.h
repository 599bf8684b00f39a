#pragma once
// Extraction of a version archive (ZIP) into a folder.

#include <string>

namespace patcher {

// Extracts every entry of the archive into target, which must be an existing
// folder, and gives true when all entries were handled.
//
// Names: "\" counts as "/"; the relative path is the name trimmed of white
// space and "/" at both ends. A folder entry that is empty, "/" or ends with
// "../" or "./" is skipped silently. Any other entry whose name begins with
// "/", holds a ".." component, is a symbolic link, or whose parent folder
// does not lie inside target, is refused with "Unsafe path refused for item
// #" + index + "!". The parent folder of a file is never created here: it
// must come from an earlier folder entry.
//
// Files are written through a 16384-byte buffer with O_NOFOLLOW and get the
// entry's Unix permission bits masked with 0755 (so never set-user-id,
// set-group-id or sticky). An entry without a mode (host 0, or no permission
// bit) gives 0644 here, and its file is noted in state().filesWithoutMode for
// the copy (installedMode); folders are made 0755. A read error, a CRC error or a byte count
// other than the declared size fails the entry.
//
// Bounds, from the archive's own declared sizes, checked before anything is
// written: all items together declare at most 4 GiB; an item declaring more
// than 64 MiB declares less than 256 times its compressed bytes; the
// compressed bytes declared fit in the archive file; and every path fits
// the system's path limit. While writing, an item stops at the first byte
// past its declared size and the archive at the first byte past 4 GiB. A
// broken bound prints "Archive refused, " + the reason + "!" and sets
// state().archiveRefused.
//
// Folders are made once per distinct path: a folder this extraction made or
// walked is not looked at again, and a file in it needs no further check.
//
// Every failure prints one red line, closes the archive and gives false;
// what was extracted so far stays. A failed write (a full disk) prints
// "Failed to write unzipped buffer to file: " + name, or, when the piece was
// written in part, "Buffer not fully written (" + piece length + "<>" +
// bytes written + ") to file: " + name. None of these lines is logged: the
// update loop logs its own summary of the version. A progress line in yellow
// rewrites itself after each entry. A stop request ends the process between
// entries and pieces.
bool unzipArchive(const std::string& archive, const std::string& target);

// The verdict on an entry's name, the first check of the extraction (see
// above): Skip for a folder entry named "", "/" or ending with "../" or
// "./"; Unsafe for a name beginning with "/" (after white space) or holding
// a ".." component; otherwise Accept. relative is the name with "\" taken
// as "/" and trimmed of white space and "/" at both ends.
enum class EntryNameVerdict { Accept, Skip, Unsafe };
struct EntryName {
    EntryNameVerdict verdict;
    std::string relative;
};
EntryName checkEntryName(const std::string& name, bool folder);

// Closes the output file and the archive an extraction holds open, if any,
// and forgets them.
void closeExtraction();

} // namespace patcher
