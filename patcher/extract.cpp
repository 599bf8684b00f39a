#include "patcher/extract.h"

#include "patcher/console.h"
#include "patcher/log.h"
#include "patcher/report.h"
#include "patcher/state.h"
#include "patcher/tree.h"
#include "platform/files.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace patcher {

namespace {

constexpr std::size_t bufferSize = 16384;
// "version made by" names the host system in its high byte; 3 is Unix.
constexpr unsigned long hostUnix = 3;
constexpr unsigned long folderAttribute = 0x10;
constexpr mode_t defaultFileMode = 0644;
constexpr mode_t folderMode = 0755;
constexpr mode_t permissionMask = 0755;
constexpr mode_t ownerFileBits = S_IRUSR | S_IWUSR;

// What one archive may write: without these bounds a small archive made to
// expand (a few kilobytes declaring gigabytes, or lying about its sizes)
// fills the disk of the installation before the update can fail. Every item gives at most the bytes it
// declares; an item declaring more than ratioFloor may declare at most
// ratioLimit times its compressed bytes (deflate itself stops near 1032, so
// only a stream made to blow up goes past it); all items together declare at
// most extractCeiling; and the compressed bytes the items declare fit in the
// archive file. A real version archive (pictures, sounds, tables) stays far
// inside each of these. (extractCeiling stands in tree.h.)
constexpr std::uint64_t ratioFloor = std::uint64_t{64} << 20;
constexpr std::uint64_t ratioLimit = 256;
// The largest archive: the size reply announces it in 32 signed bits.
constexpr std::size_t largestArchive = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// Sums that cannot wrap: a sum past the ceilings counts as the maximum.
std::uint64_t addCapped(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The archive as minizip reads it: through a window of the file kept in
// memory. minizip reads its headers a byte or two at a time between seeks;
// a seek within the window costs nothing, and a read past the end of the
// file costs no system call (a hostile header can ask for thousands).
struct ArchiveReader {
    static constexpr std::size_t windowSize = 65536;
    int fd = -1;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::vector<char> window = std::vector<char>(windowSize);
    std::uint64_t windowStart = 0;
    std::size_t windowLength = 0;
    bool failed = false;
};

voidpf openArchiveFile(voidpf, const void* filename, int mode)
{
    if (filename == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    // Through the one reader: opened without waiting (a FIFO in the
    // archive's place), and kept only when it is a regular file no larger
    // than the largest archive the size reply can announce; its reads are
    // positioned reads of that file.
    const int fd = platform::openDataFile(static_cast<const char*>(filename), largestArchive);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    auto* reader = new ArchiveReader;
    reader->fd = fd;
    reader->size = static_cast<std::uint64_t>(info.st_size);
    return reader;
}

uLong readArchiveFile(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* reader = static_cast<ArchiveReader*>(stream);
    auto* out = static_cast<char*>(buffer);
    uLong copied = 0;
    while (copied < size && reader->position < reader->size) {
        const std::uint64_t offset = reader->position - reader->windowStart;
        if (reader->position < reader->windowStart || offset >= reader->windowLength) {
            ssize_t got = -1;
            do
                got = ::pread(reader->fd, reader->window.data(), reader->window.size(),
                              static_cast<off_t>(reader->position));
            while (got < 0 && errno == EINTR);
            if (got <= 0) {
                reader->failed = true;
                break;
            }
            reader->windowStart = reader->position;
            reader->windowLength = static_cast<std::size_t>(got);
            continue;
        }
        const std::uint64_t piece = std::min<std::uint64_t>(size - copied, reader->windowLength - offset);
        std::copy_n(reader->window.data() + offset, piece, out + copied);
        copied += static_cast<uLong>(piece);
        reader->position += piece;
    }
    return copied;
}

uLong writeArchiveFile(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tellArchiveFile(voidpf, voidpf stream) { return static_cast<ArchiveReader*>(stream)->position; }

long seekArchiveFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    // As with fseeko, a relative offset is signed and the position never
    // goes below 0 or beyond the signed range.
    auto* reader = static_cast<ArchiveReader*>(stream);
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (origin == ZLIB_FILEFUNC_SEEK_SET) {
        if (offset > most)
            return -1;
        reader->position = offset;
        return 0;
    }
    if (origin != ZLIB_FILEFUNC_SEEK_CUR && origin != ZLIB_FILEFUNC_SEEK_END)
        return -1;
    const std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? reader->position : reader->size;
    const auto delta = static_cast<std::int64_t>(offset);
    const std::uint64_t distance = delta < 0 ? 0 - offset : offset;
    if (delta < 0 ? distance > base : distance > most - base)
        return -1;
    reader->position = delta < 0 ? base - distance : base + distance;
    return 0;
}

int closeArchiveFile(voidpf, voidpf stream)
{
    auto* reader = static_cast<ArchiveReader*>(stream);
    const int result = ::close(reader->fd);
    delete reader;
    return result;
}

int archiveFileError(voidpf, voidpf stream) { return static_cast<ArchiveReader*>(stream)->failed ? 1 : 0; }

unzFile openArchive(const std::string& path)
{
    zlib_filefunc64_def functions {};
    functions.zopen64_file = &openArchiveFile;
    functions.zread_file = &readArchiveFile;
    functions.zwrite_file = &writeArchiveFile;
    functions.ztell64_file = &tellArchiveFile;
    functions.zseek64_file = &seekArchiveFile;
    functions.zclose_file = &closeArchiveFile;
    functions.zerror_file = &archiveFileError;
    functions.opaque = nullptr;
    return unzOpen2_64(path.c_str(), &functions);
}

// Every failure of the extraction: a red line, everything closed, false.
bool fail(const std::string& text)
{
    printLine(text, colorRed);
    closeExtraction();
    return false;
}

// A refusal of what the archive holds: its line is logged as well as shown.
// The extraction's own failure lines are the console's alone, and the update
// log then said only "Failed to decompress archive for version N, quit!",
// never why the archive was refused.
bool refuseItem(const std::string& text)
{
    logError(text);
    return fail(text);
}

// A failure of the archive's bounds: the archive is bad, not the disk.
bool refuse(const std::string& text)
{
    state().archiveRefused = true;
    return refuseItem("Archive refused, " + text + "!");
}

// The extraction leaves the process here when a stop was asked for; the
// shutdown closes what is still open.
void stopPoint() { exitIfStopped(); }

std::string itemText(std::uint64_t index) { return Trellum::toString(static_cast<unsigned long long>(index)); }

std::int32_t clamp32(std::uint64_t value)
{
    return value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(value);
}

// The Unix mode an entry carries in its external attributes, or 0 when it
// carries none.
mode_t unixMode(const unz_file_info64& info)
{
    if (((info.version >> 8) & 0xFF) != hostUnix)
        return 0;
    return static_cast<mode_t>((info.external_fa >> 16) & 0xFFFF);
}

// Whether the entry gives its file permission bits. An entry of a zip tool
// that stores no Unix modes (host 0, as Windows tools write it), or one whose
// mode holds no permission bit that is taken (0000, or only group and other
// write), gives none.
bool carriesMode(const unz_file_info64& info) { return (unixMode(info) & permissionMask) != 0; }

bool isFolderEntry(const unz_file_info64& info)
{
    return (info.external_fa & folderAttribute) != 0 || S_ISDIR(unixMode(info));
}

// The mode a file is extracted with: the entry's permission bits without
// group and other write and without set-user-id, set-group-id and sticky
// bits, with the owner's read and write bits always, or 0644 when it carries
// none. Such a file is remembered, so that the copy gives it the mode of the
// file it replaces (installedMode): an archive without Unix modes once
// installed every file 0644, the client and the patcher included, and the
// player could start neither.
// The owner's bits are added: an entry of mode 0200, 0044 or 0111 was
// installed as it stood, so the owner could not read what it installed (the
// next update that read or replaced it failed), and a client script of mode
// 0100 could not be read by its shell while the run still ended with 0.
mode_t fileModeOf(const unz_file_info64& info)
{
    return carriesMode(info) ? (unixMode(info) & permissionMask) | ownerFileBits : defaultFileMode;
}

// Notes whether the file just created at fd came from an entry without a
// mode (a later entry of the same name decides anew).
void noteMode(int fd, const unz_file_info64& info)
{
    struct stat created {};
    if (::fstat(fd, &created) != 0)
        return;
    const std::pair<std::uint64_t, std::uint64_t> key(static_cast<std::uint64_t>(created.st_dev),
                                                      static_cast<std::uint64_t>(created.st_ino));
    if (carriesMode(info))
        state().filesWithoutMode.erase(key);
    else
        state().filesWithoutMode.insert(key);
}

// The non-empty pieces between the slashes.
std::vector<std::string> components(const std::string& relative)
{
    std::vector<std::string> parts;
    for (std::string& part : Trellum::split(relative, "/")) {
        if (!part.empty())
            parts.push_back(std::move(part));
    }
    return parts;
}

bool hasParentComponent(const std::string& relative)
{
    for (const std::string& part : components(relative)) {
        if (part == "..")
            return true;
    }
    return false;
}

// The pieces joined with single slashes: the key of a folder below the
// target ("" is the target itself).
std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += '/';
        text += parts[i];
    }
    return text;
}

// The folders below the target that this extraction made or found standing
// as real folders all the way down, by key. Each distinct folder is looked
// at once, so a deep tree costs its depth, not its depth squared.
using FolderSet = std::unordered_set<std::string>;

// Creates the folder of the pieces with its missing parents, never passing
// through a symbolic link. Gives 1 when it stands as a folder, 0 when it
// cannot be made, and -1 when the way leads through a symbolic link.
int makeFolders(const std::string& target, const std::vector<std::string>& parts, FolderSet& made)
{
    // The deepest folder on the way that is known already.
    std::string key = joined(parts, parts.size());
    std::size_t known = parts.size();
    while (known > 0 && made.count(key) == 0) {
        --known;
        const std::size_t slash = key.find_last_of('/');
        key.resize(known == 0 || slash == std::string::npos ? 0 : slash);
    }
    std::string path = key.empty() ? target : target + "/" + key;
    for (std::size_t i = known; i < parts.size(); ++i) {
        path += "/" + parts[i];
        key += (key.empty() ? "" : "/") + parts[i];
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode))
                return -1;
            if (!S_ISDIR(info.st_mode))
                return 0;
        } else if (::mkdir(path.c_str(), folderMode) != 0 && errno != EEXIST) {
            return 0;
        }
        made.insert(key);
    }
    return 1;
}

// Writes the whole piece: a short write is followed by one for the rest,
// which then gives the reason (a full disk, a size limit). False with errno
// set when a write fails; done counts the bytes that were written.
bool writePiece(int fd, const char* data, std::size_t size, std::size_t& done)
{
    done = 0;
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        done += static_cast<std::size_t>(written);
    }
    return true;
}

void showProgress(std::uint64_t index, std::uint64_t count, std::uint64_t done, std::uint64_t total)
{
    if (!progressDue(index == 0 || index + 1 >= count))
        return;
    const std::string text = "    Decompressing: " + itemText(index) + "/" + itemText(count) + " [" +
                             Trellum::formatByteSize(done) + " of " + Trellum::formatByteSize(total) + "] (" +
                             Trellum::toString(percentOf(clamp32(index), clamp32(count))) + "%)";
    printColored(text, colorYellow, lineWidth, true);
}

// Whether the file is a ZIP archive without entries: nothing but the end
// record (22 bytes, entry counts 0) and its comment.
bool isEmptyArchive(const std::string& path)
{
    // Such an archive is at most the record and the longest comment; only a
    // regular file is read, and never waited on.
    constexpr std::size_t longestEmptyArchive = 22 + 65535;
    std::string bytes;
    if (platform::readDataFile(path, bytes, longestEmptyArchive) != platform::DataFileStatus::Read ||
        bytes.size() < 22)
        return false;
    const auto byte = [&](int at) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]); };
    if (byte(0) != 'P' || byte(1) != 'K' || byte(2) != 5 || byte(3) != 6)
        return false;
    for (int at = 4; at < 20; ++at) {
        if (byte(at) != 0)
            return false;
    }
    const std::size_t comment = byte(20) | (byte(21) << 8);
    return bytes.size() == 22 + comment;
}

// Reads the current entry's information and its name (cut at a NUL byte).
bool readEntry(unzFile zip, unz_file_info64& info, std::string* name)
{
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (name == nullptr)
        return true;
    std::vector<char> buffer(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return false;
    name->assign(buffer.data());
    return true;
}

// Extracts the current entry, a file with content, to path. The entry stops
// at the first byte past its declared size, and the archive at the first
// byte past the ceiling.
bool extractFile(unzFile zip, const unz_file_info64& info, std::uint64_t index, const std::string& path,
                 const std::string& relative, std::uint64_t& done)
{
    PatcherState& s = state();
    const mode_t mode = fileModeOf(info);
    // Never through a link, never waiting on a FIFO at the name, and only
    // into a regular file.
    s.openOutputFile = platform::openWritableFile(path, platform::WriteOpening::Empty, mode);
    if (s.openOutputFile < 0 || ::fchmod(s.openOutputFile, mode) != 0)
        return fail("Failed to open new file handle for: " + relative);
    noteMode(s.openOutputFile, info);
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return fail("Failed to unzip file: " + relative);

    std::vector<char> buffer(bufferSize);
    std::uint64_t written = 0;
    for (;;) {
        stopPoint();
        const int piece = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (piece < 0) {
            unzCloseCurrentFile(zip);
            return fail("Failed to unzip file: " + relative);
        }
        if (piece == 0)
            break;
        const auto size = static_cast<std::uint64_t>(piece);
        if (size > info.uncompressed_size - written) {
            unzCloseCurrentFile(zip);
            return refuse("item #" + itemText(index) + " gives more bytes than it declares");
        }
        if (addCapped(done, size) > extractCeiling) {
            unzCloseCurrentFile(zip);
            return refuse("its items give more than " + Trellum::formatByteSize(extractCeiling));
        }
        std::size_t pieceDone = 0;
        if (!writePiece(s.openOutputFile, buffer.data(), static_cast<std::size_t>(piece), pieceDone)) {
            unzCloseCurrentFile(zip);
            if (pieceDone == 0)
                return fail("Failed to write unzipped buffer to file: " + relative);
            return fail("Buffer not fully written (" + Trellum::toString(static_cast<std::int64_t>(piece)) + "<>" +
                        Trellum::toString(static_cast<std::int64_t>(pieceDone)) + ") to file: " + relative);
        }
        written += static_cast<std::uint64_t>(piece);
        done += static_cast<std::uint64_t>(piece);
        if (s.pieceWritten)
            s.pieceWritten(static_cast<std::size_t>(piece));
    }
    // The CRC is checked when the whole declared size was read; a short entry
    // shows in the count.
    if (unzCloseCurrentFile(zip) != UNZ_OK || written != info.uncompressed_size)
        return fail("Failed to unzip file: " + relative);
    const int fd = s.openOutputFile;
    s.openOutputFile = -1;
    if (::close(fd) != 0)
        return fail("Failed to write unzipped buffer to file: " + relative);
    return true;
}

// A file entry of size 0: any file of that name is replaced by an empty one.
bool extractEmptyFile(const unz_file_info64& info, const std::string& path, const std::string& relative)
{
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode) && !platform::removeFile(path))
        return fail("Failed to delete already existing file to write empty file: " + relative);
    const mode_t mode = fileModeOf(info);
    const int fd = platform::openWritableFile(path, platform::WriteOpening::Empty, mode);
    if (fd < 0)
        return fail("Failed to create empty file: " + relative);
    const bool ok = ::fchmod(fd, mode) == 0;
    noteMode(fd, info);
    if (::close(fd) != 0 || !ok)
        return fail("Failed to create empty file: " + relative);
    return true;
}

} // namespace

EntryName checkEntryName(const std::string& name, bool folder)
{
    const std::string slashed = Trellum::replaceAll("\\", "/", name);
    EntryName checked{EntryNameVerdict::Accept, Trellum::trim(slashed, "/")};
    const bool skipped = slashed.empty() || slashed == "/" || Trellum::endsWith(slashed, "../") ||
                         Trellum::endsWith(slashed, "./");
    if (folder && skipped)
        checked.verdict = EntryNameVerdict::Skip;
    else if (Trellum::startsWith(Trellum::trim(slashed), "/") || hasParentComponent(checked.relative))
        checked.verdict = EntryNameVerdict::Unsafe;
    return checked;
}

void closeExtraction()
{
    PatcherState& s = state();
    if (s.openOutputFile >= 0) {
        ::close(s.openOutputFile);
        s.openOutputFile = -1;
    }
    if (s.openArchive != nullptr) {
        unzClose(static_cast<unzFile>(s.openArchive));
        s.openArchive = nullptr;
    }
}

bool unzipArchive(const std::string& archive, const std::string& target)
{
    if (archive.empty() || target.empty())
        return false;
    PatcherState& s = state();
    closeExtraction();
    s.archiveRefused = false;
    s.filesWithoutMode.clear();

    unzFile zip = openArchive(archive);
    // The reader refuses an archive without entries; it holds nothing to
    // extract.
    const bool empty = zip == nullptr && isEmptyArchive(archive);
    if (zip == nullptr && !empty)
        return fail("Failed to open zip file!");
    s.openArchive = zip;

    // There is no base folder to set on the reader: every path is built from
    // the target, which must be a real folder.
    const std::string realTarget = realPath(target);
    if (!isFolder(target) || realTarget.empty())
        return fail("Failed to set unzip target directory!");
    if (empty) {
        printBackspaces(lineWidth, colorGreen);
        printLine("    Decompression complete!", colorGreen);
        return true;
    }
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        return fail("Failed to read zip contents!");
    const std::uint64_t count = global.number_entry;

    // First pass: the byte total, and the bounds the declared sizes must
    // keep, before anything is written.
    struct stat archiveInfo {};
    const std::uint64_t archiveBytes =
        ::stat(archive.c_str(), &archiveInfo) == 0 ? static_cast<std::uint64_t>(archiveInfo.st_size) : 0;
    std::uint64_t total = 0;
    std::uint64_t compressed = 0;
    for (std::uint64_t index = 0; index < count; ++index) {
        unz_file_info64 info {};
        const int moved = index == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip);
        if (moved != UNZ_OK || !readEntry(zip, info, nullptr))
            return fail("Failed to read entry size for item #" + itemText(index) + "!");
        total = addCapped(total, info.uncompressed_size);
        compressed = addCapped(compressed, info.compressed_size);
        if (info.uncompressed_size > ratioFloor &&
            info.uncompressed_size / ratioLimit >= std::max<std::uint64_t>(info.compressed_size, 1))
            return refuse("item #" + itemText(index) + " declares " + Trellum::formatByteSize(info.uncompressed_size) +
                          " from " + Trellum::formatByteSize(info.compressed_size));
    }
    if (total > extractCeiling)
        return refuse("its items declare more than " + Trellum::formatByteSize(extractCeiling));
    if (compressed > archiveBytes)
        return refuse("its items declare more bytes than it holds");
    // A path the system cannot take ends the archive as well.
    const std::size_t longestRelative = PATH_MAX - 1 > target.size() + 1 ? PATH_MAX - 2 - target.size() : 0;
    FolderSet made = {std::string()};

    std::uint64_t done = 0;
    // The real form of the folder the last file went to: files of one folder
    // follow each other, and each folder is resolved once.
    std::string resolvedParent;
    std::string resolvedRealParent;
    for (std::uint64_t index = 0; index < count; ++index) {
        stopPoint();
        unz_file_info64 info {};
        std::string name;
        const int moved = index == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip);
        if (moved != UNZ_OK || !readEntry(zip, info, &name))
            return fail("Failed to read entry meta for item #" + itemText(index) + "!");

        const bool folder = isFolderEntry(info);
        const EntryName checked = checkEntryName(name, folder);
        if (checked.verdict == EntryNameVerdict::Skip) {
            showProgress(index, count, done, total);
            continue;
        }
        const std::string& relative = checked.relative;
        const std::string path = target + "/" + relative;
        const std::string unsafe = "Unsafe path refused for item #" + itemText(index) + "!";
        // A name with a ".." piece or a leading "/" would write outside the
        // version folder, over any file the user may write; an entry that is
        // a link would be written as a plain file here, and followed by the
        // copy into the installation.
        if (checked.verdict == EntryNameVerdict::Unsafe || S_ISLNK(unixMode(info)))
            return refuseItem(unsafe);
        if (relative.size() > longestRelative)
            return refuse("the path of item #" + itemText(index) + " is too long");

        const std::vector<std::string> parts = components(relative);
        if (folder) {
            const int standing = makeFolders(target, parts, made);
            resolvedParent.clear();
            // A link standing on the way (planted by an earlier entry or
            // left in the folder) would carry the following files outside.
            if (standing < 0)
                return refuseItem(unsafe);
            if (standing == 0)
                return fail("Failed to create directory: " + relative);
        } else {
            // A folder this extraction made or walked lies inside the target.
            const bool madeParent = !parts.empty() && made.count(joined(parts, parts.size() - 1)) != 0;
            const std::size_t slash = path.find_last_of('/');
            const std::string parent = path.substr(0, slash);
            if (!madeParent && parent != resolvedParent) {
                resolvedParent = parent;
                resolvedRealParent = realPath(parent);
            }
            // A parent that does not exist yet fails at the open below; one
            // that resolves elsewhere leads out of the target.
            if (!madeParent && !resolvedRealParent.empty() && !isInside(resolvedRealParent, realTarget))
                return refuseItem(unsafe);
            const bool extracted = info.uncompressed_size == 0 ? extractEmptyFile(info, path, relative)
                                                               : extractFile(zip, info, index, path, relative, done);
            if (!extracted)
                return false;
        }
        showProgress(index, count, done, total);
    }

    closeExtraction();
    printBackspaces(lineWidth, colorGreen);
    printLine("    Decompression complete!", colorGreen);
    return true;
}

} // namespace patcher
