/*
 * Answers questions about drives from the mount table, sysfs, statvfs and the by-label links. A
 * drive is named by its mount point, and the queries on one root first find its mount, which must
 * have a source under /dev/. The device name taken from that source then leads to the sysfs values
 * and the label. Nothing is cached, so a mount change shows at the next call. The public queries
 * fill their out parameter only once no step can fail any more.
 */
#include "platform/drives.h"

#include "platform/system_files.h"

#include <dirent.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t driveListSize = 260;
constexpr std::uint32_t defaultSectorSize = 512;

// A mount-table field: "\ooo" (three octal digits) is that byte.
std::string decodeMountField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1];
            const char b = field[i + 2];
            const char c = field[i + 3];
            // The first digit stops at 3 so the value fits a byte: "\040" gives 4 << 3 = 32, a
            // space, while "\400" is copied as plain text.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>(((a - '0') << 6) | ((b - '0') << 3) | (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string lastComponent(std::string_view path)
{
    // Trailing slashes go first, so "/dev/sda1/" still yields "sda1"; "/" alone yields an empty
    // string.
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string linkTarget(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    // readlink cuts a long target without an error, so a completely filled buffer may hold only
    // part of it and counts as no link.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The visible drive mount at root: the last entry of the table there.
bool findDriveMount(const std::string& root, MountEntry& out)
{
    std::string text;
    if (root.empty() || !readSystemFile(systemPath("/proc/self/mounts"), text))
        return false;
    bool found = false;
    // A later mount covers an earlier one at the same point, so the loop runs on after a match.
    // The root is compared as text: "/home/" does not find "/home".
    for (MountEntry& entry : parseMounts(text)) {
        if (entry.mountPoint == root && entry.source.rfind("/dev/", 0) == 0) {
            out = std::move(entry);
            found = true;
        }
    }
    return found;
}

// The kernel's name of the source's device ("sda1"); a source that is a
// link (/dev/mapper/x, /dev/disk/by-uuid/y) names its target. "" when it
// gives no usable name.
std::string deviceName(const std::string& source)
{
    const std::string target = linkTarget(systemPath(source));
    std::string name = lastComponent(target.empty() ? source : target);
    // Either name would make the sysfs path built from it point outside the device's own folder.
    if (name == "." || name == "..")
        name.clear();
    return name;
}

// A small sysfs value of the device, or of the disk it is a partition of
// (a partition's folder lies inside its disk's).
bool readBlockValue(const std::string& name, const std::string& file, std::string& out)
{
    if (name.empty())
        return false;
    const std::string folder = systemPath("/sys/class/block/" + name);
    // The kernel follows the class link before it applies "..", so for sda1 the second try lands
    // in the real folder of sda. Shortening the path as text would lose that.
    return readSystemFile(folder + "/" + file, out, 64) || readSystemFile(folder + "/../" + file, out, 64);
}

bool statRoot(const std::string& root, struct statvfs& out)
{
    return ::statvfs(systemPath(root).c_str(), &out) == 0;
}

std::uint64_t bytesOf(std::uint64_t blocks, std::uint64_t blockSize)
{
    // Dividing first detects a product beyond 64 bits, which is capped at UINT64_MAX; a block size
    // of 0 skips the division and gives 0.
    return blockSize != 0 && blocks > UINT64_MAX / blockSize ? UINT64_MAX : blocks * blockSize;
}

// The by-label name whose link leads to the device; "" when none does.
std::string volumeLabel(const std::string& device)
{
    if (device.empty())
        return std::string();
    const std::string folder = systemPath("/dev/disk/by-label");
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return std::string();
    std::string label;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Both sides are bare kernel names: a link to "../../sda1" reduces to "sda1". An entry
        // that is no link reduces to an empty string, which cannot match since device is not empty
        // here.
        if (lastComponent(linkTarget(folder + "/" + name)) == device) {
            label = decodeDeviceLinkName(name);
            break;
        }
    }
    ::closedir(listing);
    return label;
}

} // namespace

std::vector<MountEntry> parseMounts(std::string_view text)
{
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // A last line without a line feed is still parsed: npos makes substr take the rest, and
        // the whole text is then consumed.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        std::string_view fields[3];
        std::size_t count = 0;
        while (count < 3) {
            const std::size_t start = line.find_first_not_of(" \t\r");
            if (start == std::string_view::npos)
                break;
            line.remove_prefix(start);
            const std::size_t end = line.find_first_of(" \t\r");
            fields[count++] = line.substr(0, end);
            line.remove_prefix(end == std::string_view::npos ? line.size() : end);
        }
        if (count < 3)
            continue;
        // Decoding waits until the line is split, otherwise an escaped space in a mount point
        // would break the field in two.
        entries.push_back(
            MountEntry{decodeMountField(fields[0]), decodeMountField(fields[1]), decodeMountField(fields[2])});
    }
    return entries;
}

// Keeps the first sighting of each mount point, in table order, and leaves out sources that are
// not under /dev/. A mount point with a NUL byte, which "\000" decodes to, is skipped too.
std::vector<std::string> driveRootsOf(const std::vector<MountEntry>& mounts)
{
    std::vector<std::string> roots;
    std::size_t length = 0;
    for (const MountEntry& entry : mounts) {
        if (entry.source.rfind("/dev/", 0) != 0 || entry.mountPoint.empty() ||
            entry.mountPoint.find('\0') != std::string::npos)
            continue;
        bool seen = false;
        for (const std::string& root : roots)
            seen = seen || root == entry.mountPoint;
        if (seen)
            continue;
        // Each root counts with one extra byte for a terminator, so "/" and "/home" take 2 + 6 =
        // 8. A total of exactly driveListSize passes; one byte more empties the whole result
        // instead of shortening it.
        length += entry.mountPoint.size() + 1;
        if (length > driveListSize)
            return {};
        roots.push_back(entry.mountPoint);
    }
    return roots;
}

std::string decodeDeviceLinkName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape is a backslash, an x and two hex digits: "\x20" becomes (2 << 4) | 0 = 32, a
        // space. An incomplete or malformed one is copied unchanged.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = hexDigit(name[i + 2]);
            const int low = hexDigit(name[i + 3]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>((high << 4) | low);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

std::vector<std::string> logicalDriveRoots()
{
    std::string text;
    if (!readSystemFile(systemPath("/proc/self/mounts"), text))
        return {};
    return driveRootsOf(parseMounts(text));
}

// Gives 1 when no mount matches, 5 for a /dev/sr source, 2 when the removable flag begins with
// "1", and 3 otherwise, also when the flag cannot be read. The /dev/sr test must stay first,
// because such drives can report themselves removable as well.
std::uint32_t driveType(const std::string& root)
{
    MountEntry mount;
    if (!findDriveMount(root, mount))
        return 1;
    if (mount.source.rfind("/dev/sr", 0) == 0)
        return 5;
    std::string removable;
    if (readBlockValue(deviceName(mount.source), "removable", removable) && removable.substr(0, 1) == "1")
        return 2;
    return 3;
}

bool volumeInformation(const std::string& root, VolumeInformation& out)
{
    MountEntry mount;
    struct statvfs status {};
    if (!findDriveMount(root, mount) || !statRoot(root, status))
        return false;
    VolumeInformation info;
    info.name = volumeLabel(deviceName(mount.source));
    // Only the low 32 bits of the file system id are kept, so different ids can share a serial.
    info.serial = static_cast<std::uint32_t>(status.f_fsid & 0xFFFFFFFFu);
    info.maxNameLength = status.f_namemax > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(status.f_namemax);
    info.fileSystem = mount.fileSystem;
    out = info;
    return true;
}

bool diskFreeSpace(const std::string& root, DiskFreeSpace& out)
{
    MountEntry mount;
    struct statvfs status {};
    if (!findDriveMount(root, mount) || !statRoot(root, status))
        return false;
    DiskFreeSpace space;
    space.bytesPerSector = defaultSectorSize;
    std::string text;
    if (readBlockValue(deviceName(mount.source), "queue/logical_block_size", text)) {
        std::uint64_t value = 0;
        std::size_t i = 0;
        // The bound on value is checked before each step, so the multiplication cannot overflow 64
        // bits. Reading "4096\n" stops at the line feed with 4096; a number past 32 bits ends the
        // loop and is refused below, leaving the default.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= UINT32_MAX; ++i)
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (i > 0 && value > 0 && value <= UINT32_MAX)
            space.bytesPerSector = static_cast<std::uint32_t>(value);
    }
    // The divisor is never 0, as it is either the default or a value checked above. With 4096-byte
    // fragments and 512-byte sectors this gives 8; a fragment smaller than a sector gives 0, which
    // is raised to 1.
    const std::uint64_t perCluster = status.f_frsize / space.bytesPerSector;
    space.sectorsPerCluster =
        perCluster == 0 ? 1 : perCluster > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(perCluster);
    out = space;
    return true;
}

bool diskSize(const std::string& root, DiskSize& out)
{
    MountEntry mount;
    struct statvfs status {};
    if (!findDriveMount(root, mount) || !statRoot(root, status))
        return false;
    // statvfs counts these blocks in units of f_frsize, not f_bsize. f_bfree also includes blocks
    // reserved for privileged users, so the free figure can exceed what an ordinary process may
    // fill.
    out.totalBytes = bytesOf(status.f_blocks, status.f_frsize);
    out.freeBytes = bytesOf(status.f_bfree, status.f_frsize);
    return true;
}

} // namespace platform
