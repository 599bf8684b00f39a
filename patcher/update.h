#pragma once
// The update loop: from the local version to the remote one, one version at
// a time (size, download, extract into "Update.tmp", count, copy over the
// program folder, record the version).

#include <cstdint>
#include <string>

namespace patcher {

// The temporary folder in the program folder.
constexpr const char* temporaryFolderName = "Update.tmp";

// Brings the installation up to the cached remote version. A failure is
// shown three ways (red line, Error record, "Error" box), sets the update
// failed flag and returns at once; the version file then names the last
// version whose files were copied completely (a fresh installation records
// the version before its start version once that is known). A start reply outside 0..remote and
// a size reply other than a plain decimal number of 0 or more fail the same
// way; only a plain 0 skips a version. A failed extraction leaves
// "Update.tmp" to the next run, which removes it first. When pending patches turn up after a version, or a stop is
// asked for, the process ends inside.
void performUpgrade();

// Logs "Downgrade maybe not stable!", sets the local version to -1 and runs
// the upgrade, which then installs everything from the start version.
void performDowngrade();

// The number of files and folders below folder, each folder counting 1 plus
// its content; links count as files and are not followed. 0 for a path that
// is no folder.
std::int32_t countFiles(const std::string& folder);

// Copies the tree below source over destination, folder by folder and file
// by file (installFile), showing each entry against total. A file whose
// destination ends with "CVAPatcher" is put beside it as "CVAPatcher.patch".
// A symbolic link standing where a folder goes is used only when it leads to
// a place inside the program folder; otherwise the folder fails as one that
// cannot be created.
// False unless both are folders, total is above 0 and the update logger
// exists; false at the first entry that fails, after a red line and an Error
// record.
bool copyVersionTree(const std::string& source, const std::string& destination, std::int32_t total);

} // namespace patcher
