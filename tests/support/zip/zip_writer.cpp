#include "support/zip/zip_writer.h"

#include <minizip/zip.h>

namespace testsupport {

bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info {};
        info.external_fa = (entry.mode ? (static_cast<uLong>(*entry.mode) << 16) : 0) | (entry.folder ? 0x10 : 0);
        const uLong madeBy = entry.mode ? ((3UL << 8) | 20) : 20;
        const int level = entry.method == 0 ? 0 : Z_DEFAULT_COMPRESSION;
        // A declared size needs the raw mode, where the sizes and the CRC are
        // given at the close.
        const bool raw = entry.declaredSize.has_value();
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

} // namespace testsupport
