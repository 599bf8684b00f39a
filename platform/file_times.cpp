/*
 * Asks statx for a path's time stamps, as it can report a birth time, and falls back to stat when
 * it fails.
 */
#include "platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

bool readFileTimes(const std::string& path, FileTimes& times)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
        // A successful statx may still lack the birth time; only the returned mask tells.
        times.created = (sx.stx_mask & STATX_BTIME) != 0 ? static_cast<std::int64_t>(sx.stx_btime.tv_sec) : 0;
        times.accessed = static_cast<std::int64_t>(sx.stx_atime.tv_sec);
        times.written = static_cast<std::int64_t>(sx.stx_mtime.tv_sec);
        return true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // struct stat on Linux carries no birth time, so this path gives 0 even where one is recorded.
    times.created = 0;
    times.accessed = static_cast<std::int64_t>(st.st_atime);
    times.written = static_cast<std::int64_t>(st.st_mtime);
    return true;
}

} // namespace platform
