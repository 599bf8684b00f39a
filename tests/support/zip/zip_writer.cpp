/*
 * Makes ZIP archives for tests in two ways. writeZip passes its entries to minizip, which writes a
 * file, and can declare a size other than that of the data. zeroEntriesZip assembles the archive
 * in memory, with entries of nothing but zeros, by repeating one compressed piece, so a huge entry
 * costs only its compressed size. It gathers local headers with data in one string and the central
 * directory in another, then joins them and adds the end record.
 */
#include "support/zip/zip_writer.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <stdexcept>

namespace testsupport {

bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info {};
        // The upper 16 bits carry the Unix mode and 0x10 is the DOS folder flag: mode 040755 with
        // folder set gives 0x41ED0010.
        info.external_fa = (entry.mode ? (static_cast<uLong>(*entry.mode) << 16) : 0) | (entry.folder ? 0x10 : 0);
        // Host 3 (Unix) in the high byte tells readers that the upper attribute bits are a mode.
        const uLong madeBy = entry.mode ? ((3UL << 8) | 20) : 20;
        const int level = entry.method == 0 ? 0 : Z_DEFAULT_COMPRESSION;
        // A declared size needs the raw mode, where the sizes and the CRC are
        // given at the close.
        const bool raw = entry.declaredSize.has_value();
        // Raw mode stores the bytes as they come, so it is accepted only for method 0. A refused
        // entry ends the loop, but the archive is still closed below.
        if ((raw && entry.method != 0) ||
            zipOpenNewFileInZip4(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method, level,
                                 raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy,
                                 0) != ZIP_OK) {
            ok = false;
            break;
        }
        if (!entry.data.empty() &&
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) != ZIP_OK)
            ok = false;
        if (raw) {
            // The CRC is that of the real data, so a false declaredSize is the only field at odds
            // with it.
            const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()),
                                    static_cast<uInt>(entry.data.size()));
            if (zipCloseFileInZipRaw64(zip, *entry.declaredSize, crc) != ZIP_OK)
                ok = false;
        } else if (zipCloseFileInZip(zip) != ZIP_OK) {
            ok = false;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    return ok;
}

ZipEntry folderEntry(const std::string& name)
{
    ZipEntry entry;
    entry.name = name;
    entry.folder = true;
    entry.mode = 040755;
    return entry;
}

namespace {

constexpr uInt mebibyte = 1u << 20;

void put16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Least significant byte first, bits above 32 dropped: 0x04034b50 is written as 50 4B 03 04.
void put32(std::string& out, std::uint64_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Raw deflate of one MiB of zeros with a full flush (first and later
// pieces), and the stream's end.
struct ZeroPieces {
    std::string first;
    std::string later;
    std::string end;
};

ZeroPieces deflateZeroPieces()
{
    z_stream stream {};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string zeros(mebibyte, '\0');
    // A full flush ends on a byte boundary and forgets earlier input, so a piece can be followed
    // by any number of copies. The output buffer is twice the input, which lets one call finish
    // each flush.
    const auto piece = [&](int flush, bool input) {
        std::string out(2 * mebibyte, '\0');
        stream.next_in = input ? reinterpret_cast<Bytef*>(zeros.data()) : nullptr;
        stream.avail_in = input ? mebibyte : 0;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&stream, flush);
        if ((flush == Z_FINISH ? result != Z_STREAM_END : result != Z_OK) || stream.avail_in != 0)
            throw std::runtime_error("deflate failed");
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    ZeroPieces pieces;
    pieces.first = piece(Z_FULL_FLUSH, true);
    pieces.later = piece(Z_FULL_FLUSH, true);
    // A third piece equal to the second confirms that later can be repeated.
    if (piece(Z_FULL_FLUSH, true) != pieces.later)
        throw std::runtime_error("deflate pieces of zeros differ");
    pieces.end = piece(Z_FINISH, false);
    deflateEnd(&stream);
    return pieces;
}

} // namespace

std::string zeroEntriesZip(const std::vector<ZeroEntry>& entries)
{
    static const ZeroPieces pieces = deflateZeroPieces();
    const std::string zeros(mebibyte, '\0');
    const uLong mebibyteCrc = crc32(0L, reinterpret_cast<const Bytef*>(zeros.data()), mebibyte);

    std::string archive;
    std::string directory;
    for (const ZeroEntry& entry : entries) {
        // 4096 MiB is 2^32 bytes, one more than the 32-bit size field can hold.
        if (entry.mebibytes == 0 || entry.mebibytes >= 4096)
            throw std::runtime_error("zero entries hold 1 MiB to 4 GiB less 1 MiB");
        std::string data = pieces.first;
        data.reserve(pieces.first.size() + entry.mebibytes * pieces.later.size() + pieces.end.size());
        uLong crc = mebibyteCrc;
        for (std::uint64_t i = 1; i < entry.mebibytes; ++i) {
            data += pieces.later;
            // Extends the checksum by one MiB without reading the zeros again: after i = 1 it
            // covers 2 MiB.
            crc = crc32_combine(crc, mebibyteCrc, mebibyte);
        }
        data += pieces.end;
        const std::uint64_t size = entry.mebibytes * mebibyte;
        // A declared compressed size changes the header fields only; the whole stream is still
        // appended.
        const std::uint64_t compressed = entry.declaredCompressed.value_or(data.size());
        const std::uint64_t offset = archive.size();

        // The fields both headers share: needed version, flags, method 8,
        // time, date (1980-01-01), CRC, sizes, name length.
        std::string common;
        put16(common, 20);
        put16(common, 0);
        put16(common, 8);
        put16(common, 0);
        // Day 1 in bits 0 to 4, month 1 in bits 5 to 8, and year 0, counted from 1980.
        put16(common, 0x21);
        put32(common, crc);
        put32(common, compressed);
        put32(common, size);
        put16(common, static_cast<unsigned>(entry.name.size()));
        // The extra field length, where the local header ends; the directory entry goes on with
        // fields of its own.
        put16(common, 0);

        put32(archive, 0x04034b50);
        archive += common + entry.name + data;

        put32(directory, 0x02014b50);
        put16(directory, (3u << 8) | 20);
        directory += common;
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, std::uint64_t{0100644} << 16);
        // Taken before this entry's local header was appended, so it points at that header's
        // signature; 0 for the first entry.
        put32(directory, offset);
        directory += entry.name;
    }
    // Must be read before the directory is appended. With no ZIP64 records, the archive has to
    // stay below 4 GiB and 65535 entries.
    const std::uint64_t directoryOffset = archive.size();
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<unsigned>(entries.size()));
    put16(archive, static_cast<unsigned>(entries.size()));
    put32(archive, directory.size());
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace testsupport
