#pragma once
// The drives of this machine in the shape of the Windows drive queries: a
// list of roots, and per root its type, its volume (label, serial, longest
// name, file system) and its free space. The roots are the mount points of
// the block devices in /proc/self/mounts; the rest comes from statvfs, sysfs
// and /dev/disk/by-label. Every file is read below platform::systemRoot(),
// fresh on every call, and the parsers take texts, so fixtures can check them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line of a mount table, its octal escapes ("\040") decoded.
struct MountEntry {
    std::string source;
    std::string mountPoint;
    std::string fileSystem;
};

// The entries of a mount table text ("source point type options dump
// pass" per line), in order. Lines of fewer than three fields are skipped.
std::vector<MountEntry> parseMounts(std::string_view text);

// The drive roots among them: the mount point of every entry whose source
// begins with "/dev/", in order, each once. Empty when the roots, each with
// one more character for its end, pass 260 characters (the size of the
// Windows list); a point that is empty or holds a NUL byte is no root.
std::vector<std::string> driveRootsOf(const std::vector<MountEntry>& mounts);

// A name of /dev/disk/by-label with its "\xNN" escapes decoded
// ("My\x20Disk" is "My Disk"); anything else stays as it is.
std::string decodeDeviceLinkName(std::string_view name);

// driveRootsOf of proc/self/mounts; empty when it cannot be read.
std::vector<std::string> logicalDriveRoots();

// The Windows drive type of a root: 5 (optical) for a source "/dev/sr*",
// 2 (removable) when sysfs says the device or the disk it is part of is
// removable, else 3 (fixed); 1 (no such root) for a path that is no root.
std::uint32_t driveType(const std::string& root);

struct VolumeInformation {
    std::string name;             // the by-label name of the source, else ""
    std::uint32_t serial = 0;     // the low 32 bits of the file-system id
    std::uint32_t maxNameLength = 0;
    std::string fileSystem;       // the mount's type ("ext4")
};

struct DiskFreeSpace {
    std::uint32_t sectorsPerCluster = 0; // fragment size / sector size, at least 1
    std::uint32_t bytesPerSector = 0;    // the device's logical block size, else 512
};

struct DiskSize {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
};

// False, with out untouched, for a path that is no root or whose statvfs
// fails (a mount that vanished).
bool volumeInformation(const std::string& root, VolumeInformation& out);
bool diskFreeSpace(const std::string& root, DiskFreeSpace& out);
bool diskSize(const std::string& root, DiskSize& out);

} // namespace platform
