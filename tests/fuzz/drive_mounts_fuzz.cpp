// The mount table and the volume-label names: whatever the text holds, the
// drive roots are mount points of "/dev/" sources, each once, free of NUL
// bytes and within the 260 characters of the drive list, and a decoded label
// is never longer than its name.

#include "fuzz/fuzz_support.h"
#include "platform/drives.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string text = fuzzsupport::text(data, size);
    const std::vector<platform::MountEntry> mounts = platform::parseMounts(text);
    std::set<std::string> points;
    for (const platform::MountEntry& entry : mounts)
        if (entry.source.rfind("/dev/", 0) == 0 && !entry.mountPoint.empty() &&
            entry.mountPoint.find('\0') == std::string::npos)
            points.insert(entry.mountPoint);

    const std::vector<std::string> roots = platform::driveRootsOf(mounts);
    std::set<std::string> seen;
    std::size_t length = 0;
    for (const std::string& root : roots) {
        if (!points.count(root) || !seen.insert(root).second)
            std::abort();
        length += root.size() + 1;
    }
    // Every root is listed, unless the list as a whole would not fit.
    std::size_t pointsLength = 0;
    for (const std::string& point : points)
        pointsLength += point.size() + 1;
    if (length > 260 || (!roots.empty() && roots.size() != points.size()) ||
        (roots.empty() && !points.empty() && pointsLength <= 260))
        std::abort();

    if (platform::decodeDeviceLinkName(text).size() > text.size())
        std::abort();
    return 0;
}
