#pragma once
// The three time stamps of a file or folder, in whole seconds since
// 1970-01-01 00:00 UTC: when it was made (its birth time, where the file
// system records one), last read and last written.

#include <cstdint>
#include <string>

namespace platform {

struct FileTimes {
    std::int64_t created = 0;  // 0 when the file system keeps no birth time
    std::int64_t accessed = 0;
    std::int64_t written = 0;
};

// Follows symbolic links. False, with times left as they were, when the path
// names nothing (a dangling link included).
bool readFileTimes(const std::string& path, FileTimes& times);

} // namespace platform
