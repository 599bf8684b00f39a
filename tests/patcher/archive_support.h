#pragma once
// Helpers of the patcher tests: ZIP archives (support/zip), and the output of a run replayed like a terminal. Temporary folders and
// whole files come from support/temp_folder.h.

#include "support/temp_folder.h"
#include "support/zip/zip_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace patchertest {

// The archive writer of every test that needs one.
using testsupport::folderEntry;
using testsupport::writeZip;
using testsupport::ZipEntry;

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
