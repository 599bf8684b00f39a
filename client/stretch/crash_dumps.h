#pragma once
// The crash dumps waiting for upload: regular files whose name ends with
// ".dmp" in the Data folder of the data working directory.

#include <string>
#include <vector>

namespace CVAClient {

// Their names (no folder), in the order of the folder listing.
std::vector<std::string> listCrashDumps();

} // namespace CVAClient
