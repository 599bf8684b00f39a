#pragma once
// ZIP archives written with minizip's zip.h, for the tests that read
// archives: entries in the given order, folders, Unix modes, stored or
// deflated data, and a declared size that lies about the data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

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

// A deflated entry of zeros, made cheaply: the deflate stream of one MiB of
// zeros after a full flush is the same each time, so a GiB of zeros costs
// one MiB of compression and about a MiB of archive.
struct ZeroEntry {
    std::string name;
    // A whole number of MiB, below 4 GiB.
    std::uint64_t mebibytes = 1;
    // The compressed size the headers declare, in place of the stream's own.
    std::optional<std::uint64_t> declaredCompressed;
};

// The bytes of a ZIP archive (no ZIP64) of such entries, mode 0100644.
std::string zeroEntriesZip(const std::vector<ZeroEntry>& entries);

} // namespace testsupport
