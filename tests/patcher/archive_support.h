#pragma once
// Helpers of the patcher tests: ZIP archives written with minizip's zip.h,
// and the output of a run replayed like a terminal. Temporary folders and
// whole files come from support/temp_folder.h.

#include "support/temp_folder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace patchertest {

struct ZipEntry {
    std::string name;
    std::string data;
    bool folder = false;
    // The Unix mode written to the external attributes, with "version made
    // by" naming Unix; none gives an MS-DOS entry.
    std::optional<unsigned> mode;
    // Stored (0) or deflated (8).
    int method = 8;
    // With a stored entry: the uncompressed size its headers declare, in
    // place of the data's own (the CRC stays that of the data).
    std::optional<std::uint64_t> declaredSize;
};

// Writes the archive; false when minizip refused anything.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// A folder entry ("Data/") with the Unix mode 040755.
ZipEntry folderEntry(const std::string& name);

// The permission bits of a file (lstat), or -1.
int modeOf(const std::string& path);

// The lines a terminal would show for the output: a cursor moves through a
// line buffer, a backspace moves it one back (never before column 0), a line
// feed ends the line, any other byte overwrites at the cursor. ANSI colour
// sequences are dropped and trailing blanks trimmed. An unfinished last line
// is included when it holds anything.
std::vector<std::string> visibleLines(const std::string& output);

// Every path below folder, relative and sorted ("a", "a/b.txt", ...); folders
// end with "/".
std::vector<std::string> listTree(const std::string& folder);

// Whether lines holds every expected line, in this order (other lines may lie
// between). On failure, message names the first line not found.
bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                     std::string* message);

} // namespace patchertest
