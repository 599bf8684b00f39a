/*
 * Builds the tree of help pages from a ZIP archive or from a folder, and reads single pages as
 * text. The ZIP reader gets its bytes through the callbacks at the top, which serve it from a
 * buffered file of their own. Each tree or page read opens and closes the archive for itself, so
 * an entry carries only paths and names, and readPage() picks the source from them. Both sources
 * share the rules for labels, expand marks, depth and page size. Failures in reading a page or the
 * archive are returned as text under a common head, which isErrorPage() recognises.
 */
#include "client/gui/window/help_library.h"

#include "client/folders/working_directories.h"
#include "client/runtime/log.h"
#include "platform/files.h"
#include "trellum/format.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace CVAClient {

namespace {

// Page text and error text travel in the same string, and this head alone tells them apart, so
// errorPage() and isErrorPage() must go on using the same one.
const std::string errorHead = "Error\n====\n";

// The archive is read with pread at a position kept here, through a buffer
// of its own. The archive reader seeks before nearly every read and reads
// its headers a byte at a time; through a stdio stream every seek was a
// system call that also threw the stream's buffer away, some sixty for one
// page. A damaged archive can make the reader ask again and again past its
// end: a read there returns nothing without asking the system, the end being
// where it was when the archive was opened.
struct ArchiveFile {
    // Owned by this object from openArchive() until closeArchive().
    int descriptor = -1;
    // Where the next read starts. Seeking changes only this number; the buffer stays and is used
    // again if the new position falls inside it.
    std::int64_t position = 0;
    std::int64_t size = 0;
    // Set when a read fails and not cleared again while the archive is open; archiveError()
    // reports it.
    bool failed = false;
    std::int64_t bufferStart = 0; // the file offset of buffer[0]
    std::size_t buffered = 0;     // bytes of the buffer that hold the file
    // Not initialised: only the first buffered bytes may be read.
    std::array<char, 8192> buffer;
};

voidpf openArchive(voidpf, const void* path, int mode)
{
    // Accepts reading alone. A mode that asks for reading and writing leaves 1 | 2 = 3 after the
    // filter instead of 1 and is refused.
    if (path == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    // Through the one reader: opened without waiting and kept only as a
    // regular file within the bound (a FIFO in the archive's place hung the
    // help window's first page for ever).
    const int descriptor =
        platform::openDataFile(static_cast<const char*>(path), HelpLibrary::maximumBundleSize);
    if (descriptor < 0)
        return nullptr;
    // Asks the opened descriptor and not the path, so the size belongs to the file that will be
    // read even if the path is replaced meanwhile. Nothing owns the descriptor yet, hence the
    // close on failure.
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    // Handed to the ZIP reader as its stream and deleted in closeArchive(), which the reader calls
    // from unzClose() or when it gives up on opening the archive.
    auto* file = new ArchiveFile;
    file->descriptor = descriptor;
    file->size = static_cast<std::int64_t>(info.st_size);
    return file;
}

// Reads up to size bytes at offset; the count, or -1 on an error.
ssize_t readAt(ArchiveFile& file, char* to, std::size_t size, std::int64_t offset)
{
    while (true) {
        // pread() takes the offset as an argument and leaves the descriptor's own position alone.
        // A call interrupted by a signal before it read anything is made again.
        const ssize_t count = ::pread(file.descriptor, to, size, offset);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

// Each turn either copies from the buffer, refills it, or reads straight into the caller's memory.
// With the buffer holding bytes 0 to 8191 of a longer file and the position at 8000, a request for
// 500 takes 192 bytes from the buffer, refills it at 8192 and takes the other 308 from there. A
// short result means the end or an error; failed tells which.
uLong readArchive(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto& file = *static_cast<ArchiveFile*>(stream);
    char* to = static_cast<char*>(buffer);
    uLong done = 0;
    while (done < size) {
        // Negative after a seek to before the buffered stretch. The sign has to be tested before
        // the cast, which would turn a negative value into a huge one.
        const std::int64_t into = file.position - file.bufferStart;
        if (into >= 0 && static_cast<std::size_t>(into) < file.buffered) {
            const std::size_t part =
                std::min<std::size_t>(size - done, file.buffered - static_cast<std::size_t>(into));
            std::copy_n(file.buffer.data() + into, part, to + done);
            done += static_cast<uLong>(part);
            file.position += static_cast<std::int64_t>(part);
            continue;
        }
        if (file.position >= file.size)
            break;
        // A remainder of at least the buffer's size skips the buffer and saves a copy. The buffer
        // keeps its old stretch, which bufferStart and buffered still describe correctly.
        const bool direct = size - done >= file.buffer.size();
        const ssize_t count = direct ? readAt(file, to + done, size - done, file.position)
                                     : readAt(file, file.buffer.data(), file.buffer.size(), file.position);
        if (count < 0)
            file.failed = true;
        // Bytes delivered before the error or the end still count, so the caller gets a short
        // result and not zero.
        if (count <= 0)
            break;
        if (direct) {
            done += static_cast<uLong>(count);
            file.position += count;
        } else {
            // Nothing is handed over yet: the position now equals bufferStart, so the next turn
            // copies from the start of the buffer.
            file.bufferStart = file.position;
            file.buffered = static_cast<std::size_t>(count);
        }
    }
    return done;
}

// The archive is opened for reading only, so a write reports that nothing was written.
uLong writeArchive(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T tellArchive(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<ArchiveFile*>(stream)->position);
}

long seekArchive(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<ArchiveFile*>(stream);
    std::int64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = file->position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        base = file->size;
    } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
        return -1;
    }
    // The offset type is unsigned; cast back to signed, 2^64 - 10 becomes -10, and from position
    // 100 the target is 90. A target past the end is accepted, and a read there returns 0.
    const std::int64_t target = base + static_cast<std::int64_t>(offset);
    if (target < 0)
        return -1;
    file->position = target;
    return 0;
}

int closeArchive(voidpf, voidpf stream)
{
    auto* file = static_cast<ArchiveFile*>(stream);
    const int result = ::close(file->descriptor);
    // Deleted whatever close() answered; the stream must not be used after this.
    delete file;
    return result;
}

int archiveError(voidpf, voidpf stream)
{
    return static_cast<ArchiveFile*>(stream)->failed ? 1 : 0;
}

unzFile openBundle(const std::string& path)
{
    // Starts zeroed, so the opaque pointer handed to the callbacks as their first argument is
    // null; none of them uses it. The ZIP reader copies the table, so it may go out of scope here.
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openArchive;
    functions.zread_file = readArchive;
    functions.zwrite_file = writeArchive;
    functions.ztell64_file = tellArchive;
    functions.zseek64_file = seekArchive;
    functions.zclose_file = closeArchive;
    functions.zerror_file = archiveError;
    return unzOpen2_64(path.c_str(), &functions);
}

bool endsWith(const std::string& text, const std::string& part)
{
    return text.size() >= part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
}

// The ZIP reader counts months from 0 as std::tm does, but gives the full year, so 2020 becomes
// 120. The time carries no zone and is taken as local; -1 leaves it to mktime() whether summer
// time applied. A time that cannot be converted becomes 0.
std::int64_t entryTime(const unz_file_info64& info)
{
    std::tm parts{};
    parts.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    parts.tm_min = static_cast<int>(info.tmu_date.tm_min);
    parts.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    parts.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    parts.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    parts.tm_year = static_cast<int>(info.tmu_date.tm_year) - 1900;
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(seconds);
}

// The current entry's information and name; false on a reader failure.
bool currentEntry(unzFile archive, unz_file_info64& info, std::string& name)
{
    // The first call asks only for the information, which gives the length of the name; the name
    // is fetched once the string has that size.
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name.assign(info.size_filename, '\0');
    // An entry without a name is no failure here; isSkippedEntry() drops it later.
    if (info.size_filename == 0)
        return true;
    // The first try also offers the string's own terminator, where the reader may put its closing
    // zero. If that is refused, the second try offers exactly the length of the name.
    return unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size() + 1), nullptr, 0,
                                   nullptr, 0) == UNZ_OK ||
           unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                   0) == UNZ_OK;
}

// Splits at slashes and drops empty pieces: "a//b/" gives "a" and "b", and a name made of slashes
// alone gives nothing.
std::vector<std::string> pieces(const std::string& name)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (end > start)
            out.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The number of pieces() without taking the name apart: a name of 65,535
// bytes may hold 32,768 of them.
std::size_t pieceCount(const std::string& name)
{
    std::size_t count = 0;
    // A piece begins at each character that is no slash and either opens the name or follows a
    // slash: "a//bc/" counts at positions 0 and 3, which makes 2.
    for (std::size_t at = 0; at < name.size(); ++at)
        if (name[at] != '/' && (at == 0 || name[at - 1] == '/'))
            ++count;
    return count;
}

// Reads the folder's pages and folders, at the given level of the tree, into
// out. Below the last level nothing is read: deeper is set when something
// would have been.
void readDirectoryInto(const std::string& folder, std::vector<HelpLibrary::Entry>& out, std::size_t level,
                       bool& deeper)
{
    // A folder that cannot be opened adds nothing; below the top it still appears in the tree,
    // without children.
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr)
        return;
    // All names are collected and the stream is closed before going deeper, so only one folder is
    // open at a time however deep the tree is.
    std::vector<std::string> names;
    while (const dirent* item = ::readdir(stream)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    // readdir() promises no order, so the names are sorted by bytes: "10.Maps" comes before
    // "2.Maps", while "02.Maps" comes before "10.Maps".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        // lstat() does not follow links, so a link is neither a page nor a folder here, and a link
        // pointing back up the tree cannot send the recursion round in circles.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        const bool page = S_ISREG(info.st_mode) && endsWith(name, ".txt");
        // The top level is 0, so an entry at this level would have mostLevels + 1 pieces in its
        // path, the same bound that readBundleTree() applies. One find is enough, since the rest
        // of this folder lies just as deep.
        if ((S_ISDIR(info.st_mode) || page) && level >= HelpLibrary::mostLevels) {
            deeper = true;
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            HelpLibrary::Entry entry;
            entry.name = name;
            entry.label = HelpLibrary::pageLabel(name);
            entry.folder = true;
            // Fills the children of the local entry before it is moved into the list, so the
            // deeper call never holds a reference into a vector that is still growing.
            readDirectoryInto(path, entry.children, level + 1, deeper);
            entry.expand = HelpLibrary::expandMark(name);
            out.push_back(std::move(entry));
        } else if (page) {
            HelpLibrary::Entry entry;
            entry.name = name;
            entry.label = HelpLibrary::pageLabel(name);
            entry.filePath = path;
            entry.fileChanged = static_cast<std::int64_t>(info.st_mtime);
            entry.fileSize = static_cast<std::int64_t>(info.st_size);
            out.push_back(std::move(entry));
        }
    }
}

} // namespace

bool HelpLibrary::isSkippedEntry(const std::string& entryName)
{
    return entryName.empty() || entryName == "/" || endsWith(entryName, "../") || endsWith(entryName, "./");
}

std::string HelpLibrary::pageLabel(const std::string& name)
{
    // Strips an order number, then an expand mark: "01.+.Basics.txt" loses ".txt", then "01." and
    // "+.", and leaves "Basics". The pattern is compiled once, on first use. A name it does not
    // match, such as one with a question mark in it, is shown whole apart from the ".txt".
    static const std::regex pattern(R"(^([0-9]+\.)?([\+\-]{1}\.?)?([^\\/:\*\?<>|]+)/?$)", std::regex::ECMAScript);
    std::string base = endsWith(name, ".txt") ? name.substr(0, name.size() - 4) : name;
    // The library's matcher recurses once per character: a name of some
    // 30,000 bytes exhausts the stack. No file name comes near the bound.
    if (base.size() > longestName)
        return base;
    std::smatch match;
    if (std::regex_match(base, match, pattern))
        return match[3].str();
    return base;
}

bool HelpLibrary::isOverlongEntry(const std::string& entryName)
{
    // The limit holds for each piece and not for the whole path, so a long path of short names
    // passes.
    const std::vector<std::string> parts = pieces(entryName);
    return std::any_of(parts.begin(), parts.end(), [](const std::string& part) { return part.size() > longestName; });
}

HelpLibrary::Expand HelpLibrary::expandMark(const std::string& name)
{
    // The plus is looked for first, so a name with both marks is Expanded. The dot is needed:
    // "+.Basics" is Expanded, while "+Basics" loses its sign in pageLabel() but stays Default.
    if (name.find("+.") != std::string::npos)
        return Expand::Expanded;
    if (name.find("-.") != std::string::npos)
        return Expand::Collapsed;
    return Expand::Default;
}

std::string HelpLibrary::bundlePath() { return getCurrentWorkingDirectory() + "/Data/HelpPlain.zip"; }

std::string HelpLibrary::directoryPath() { return getCurrentWorkingDirectory() + "/Data/HelpPlain"; }

std::string HelpLibrary::relativePath(const std::string& path)
{
    const std::string base = getCurrentWorkingDirectory();
    // Only the prefix goes and the slash stays: with "/opt/game" as the working directory,
    // "/opt/game/Data/HelpPlain.zip" becomes "/Data/HelpPlain.zip". A path from elsewhere is
    // returned unchanged.
    if (path.size() >= base.size() && path.compare(0, base.size(), base) == 0)
        return path.substr(base.size());
    return path;
}

std::string HelpLibrary::errorPage(const std::string& message) { return errorHead + message; }

bool HelpLibrary::isErrorPage(const std::string& text) { return text.compare(0, errorHead.size(), errorHead) == 0; }

// Walks the entries once, in the order of the archive, and does not sort them as the folder reader
// does. The nesting relies on that order: a folder's own entry has to come before its contents.
std::vector<HelpLibrary::Entry> HelpLibrary::readBundleTree(const std::string& archivePath, std::string& error)
{
    const Log::Profiler block("GuiWindowInfoHelp RefreshRecursiveBundle");
    std::vector<Entry> roots;
    error.clear();
    const std::string relative = relativePath(archivePath);
    unzFile archive = openBundle(archivePath);
    if (archive == nullptr) {
        error = errorPage(Trellum::format("Failed to open bundle: \"%s\"", relative.c_str()));
        return roots;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
        unzClose(archive);
        error = errorPage(Trellum::format("Failed to get bundle entry: %d\nBundle: \"%s\"", -1, relative.c_str()));
        return roots;
    }
    // The chain of open folders; each is the last child of the one before.
    std::vector<Entry*> chain;
    // Equals the length of the chain: the two grow and shrink together.
    std::int64_t depth = 0;
    std::size_t tooDeep = 0;
    // Called on the failing way out as well as at the end, so the entries left out are reported
    // once in either case.
    const auto warnTooDeep = [&] {
        if (tooDeep > 0)
            Log::write(Trellum::format("Help bundle \"%s\": %zu entries lie deeper than %zu levels, left out.",
                                       relative.c_str(), tooDeep, mostLevels),
                       Log::ChannelGui, Log::LevelWarning);
    };
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        unz_file_info64 info{};
        std::string name;
        const int step = index == 0 ? unzGoToFirstFile(archive) : unzGoToNextFile(archive);
        // A damaged entry ends the walk, but the tree built so far is returned together with the
        // error.
        if (step != UNZ_OK || !currentEntry(archive, info, name)) {
            unzClose(archive);
            warnTooDeep();
            error = errorPage(Trellum::format("Failed to get bundle entry: %d\nBundle: \"%s\"",
                                              static_cast<int>(index), relative.c_str()));
            return roots;
        }
        // Cuts the name at its first zero byte, so the tree keeps the same name that
        // readFromBundle() later passes on as a C string.
        name = name.c_str();
        if (isSkippedEntry(name))
            continue;
        // Counted before anything takes the name apart: deeper than a tree
        // goes, the entry is left out whole.
        if (pieceCount(name) > mostLevels) {
            ++tooDeep;
            continue;
        }
        if (isOverlongEntry(name)) {
            // A ZIP entry's name may hold 65,535 bytes; a file or folder name
            // longer than any system makes one is not a page of the library.
            std::string start = name.substr(0, 64);
            // Control bytes, line breaks among them, become question marks, so the name stays on
            // one line of the log.
            std::replace_if(start.begin(), start.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
            Log::write(Trellum::format("Help bundle \"%s\": entry \"%s...\" (%zu bytes) has a name longer than %zu "
                                       "bytes, left out.",
                                       relative.c_str(), start.c_str(), name.size(), longestName),
                       Log::ChannelGui, Log::LevelWarning);
            continue;
        }
        const std::vector<std::string> parts = pieces(name);
        // A name of slashes alone, such as "//", has no last piece, and parts.back() below needs
        // one.
        if (parts.empty())
            continue;
        const std::int64_t entryDepth = static_cast<std::int64_t>(parts.size()) - 1;
        // Closes folders until the chain is as long as the entry is deep. After "A/" and "A/B/"
        // the depth is 2, so "A/B/x.txt" stays in B, while "y.txt" with depth 0 closes both and
        // lands at the top. An entry deeper than the chain never matches, so the chain empties and
        // the entry goes to the top as well.
        while (depth != entryDepth && !chain.empty()) {
            chain.pop_back();
            --depth;
        }
        std::vector<Entry>& siblings = chain.empty() ? roots : chain.back()->children;
        const std::string& own = parts.back();
        if (endsWith(name, "/")) {
            Entry entry;
            entry.name = own;
            entry.label = pageLabel(own);
            entry.folder = true;
            entry.expand = expandMark(own);
            siblings.push_back(std::move(entry));
            // The pointer stays valid for as long as it is in the chain: adding to a list can move
            // its elements, but by then the chain ends at the list's parent and no longer points
            // into that list.
            chain.push_back(&siblings.back());
            ++depth;
        } else if (endsWith(name, ".txt")) {
            Entry entry;
            entry.name = own;
            entry.label = pageLabel(own);
            // Names no file on disk. readPage() only tests that it is not empty and then reads by
            // archivePath and entryName.
            entry.filePath = archivePath + "/" + name;
            entry.fromBundle = true;
            entry.archivePath = archivePath;
            entry.entryName = name;
            entry.fileChanged = entryTime(info);
            entry.fileSize = static_cast<std::int64_t>(info.uncompressed_size);
            siblings.push_back(std::move(entry));
        }
    }
    unzClose(archive);
    warnTooDeep();
    return roots;
}

std::vector<HelpLibrary::Entry> HelpLibrary::readDirectoryTree(const std::string& folder)
{
    const Log::Profiler block("GuiWindowInfoHelp RefreshRecursiveDirectory");
    std::vector<Entry> roots;
    bool deeper = false;
    readDirectoryInto(folder, roots, 0, deeper);
    if (deeper)
        Log::write(Trellum::format("Help folder \"%s\": what lies deeper than %zu levels is left out.",
                                   relativePath(folder).c_str(), mostLevels),
                   Log::ChannelGui, Log::LevelWarning);
    return roots;
}

std::string HelpLibrary::readFromDirectory(const std::string& path)
{
    const Log::Profiler block("GuiWindowInfoHelp ReadFromDirectory");
    const std::string relative = relativePath(path);
    struct stat info {};
    // As in the tree, a link is not followed and does not count as a page.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return errorPage(Trellum::format("Directory entry does not exist: \"%s\"", relative.c_str()));
    if (info.st_size > maximumPageSize)
        return errorPage(Trellum::format("Directory entry is not readable: \"%s\"", relative.c_str()));
    // Read by the opened file's own kind and size: the entry may have been
    // swapped for a FIFO or a larger file since the look above, and a
    // blocking read of a FIFO never ended.
    std::string text;
    const platform::DataFileStatus status =
        platform::readDataFile(path, text, static_cast<std::size_t>(maximumPageSize));
    if (status == platform::DataFileStatus::Missing || status == platform::DataFileStatus::NotRegular)
        return errorPage(Trellum::format("Directory entry does not exist: \"%s\"", relative.c_str()));
    if (status != platform::DataFileStatus::Read)
        return errorPage(Trellum::format("Directory entry is not readable: \"%s\"", relative.c_str()));
    if (text.empty())
        return errorPage(Trellum::format("Directory entry is empty: \"%s\"", relative.c_str()));
    return text;
}

std::string HelpLibrary::readFromBundle(const std::string& archivePath, const std::string& entryName)
{
    const Log::Profiler block("GuiWindowInfoHelp ReadFromBundle");
    const std::string relative = relativePath(archivePath);
    struct stat info {};
    if (::stat(archivePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return errorPage(Trellum::format("Bundle does not exist: \"%s\"", relative.c_str()));
    if (entryName.empty())
        return errorPage("No file specified!");
    unzFile archive = openBundle(archivePath);
    if (archive == nullptr)
        return errorPage(Trellum::format("Failed to open bundle: \"%s\"", relative.c_str()));
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
        unzClose(archive);
        return errorPage(Trellum::format("Failed to get bundle entry: %d\nBundle: \"%s\"", -1, relative.c_str()));
    }
    const std::string notRead = Trellum::format("Failed to read bundle entry: \"%s\"\nBundle: \"%s\"",
                                                entryName.c_str(), relative.c_str());
    // The 1 asks for a comparison that respects case, so "Maps.txt" and "maps.txt" are different
    // entries.
    if (unzLocateFile(archive, entryName.c_str(), 1) != UNZ_OK) {
        unzClose(archive);
        return errorPage(Trellum::format("Failed to find bundle entry: \"%s\"\nBundle: \"%s\"", entryName.c_str(),
                                         relative.c_str()));
    }
    unz64_file_pos position{};
    unzGetFilePos64(archive, &position);
    // What the reader reports as failing names the entry by its index.
    const std::string readerFailed = Trellum::format("Failed to get bundle entry: %d\nBundle: \"%s\"",
                                                     static_cast<int>(position.num_of_file), relative.c_str());
    unz_file_info64 entry{};
    if (unzGetCurrentFileInfo64(archive, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        unzClose(archive);
        return errorPage(readerFailed);
    }
    // Refuses by the declared size before anything is unpacked. That size is only what the archive
    // claims, so the loop below counts the real bytes as well.
    if (entry.uncompressed_size > static_cast<ZPOS64_T>(maximumPageSize)) {
        unzClose(archive);
        return errorPage(notRead);
    }
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
        unzClose(archive);
        return errorPage(readerFailed);
    }
    std::string content;
    std::array<char, 4096> buffer{};
    bool failed = false;
    bool tooLong = false;
    while (true) {
        const int count = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count < 0) {
            failed = true;
            break;
        }
        if (count == 0)
            break;
        content.append(buffer.data(), static_cast<std::size_t>(count));
        // Tested after each piece, so the text passes the limit by at most one buffer of 4096
        // bytes before reading stops.
        if (content.size() > static_cast<std::size_t>(maximumPageSize)) {
            tooLong = true;
            break;
        }
    }
    // The checksum is tested at the entry's close: unchecked, a damaged
    // entry whose bytes still inflated was shown as the page, garbled.
    if (unzCloseCurrentFile(archive) != UNZ_OK && !tooLong)
        failed = true;
    unzClose(archive);
    // A failure of the reader is reported ahead of a wrong length, which may be no more than its
    // result.
    if (failed)
        return errorPage(readerFailed);
    // An entry that unpacks to fewer or more bytes than it declares is refused, so a page cut
    // short is not shown as if it were whole.
    if (tooLong || content.size() != entry.uncompressed_size)
        return errorPage(notRead);
    if (content.empty())
        return errorPage(Trellum::format("Bundle entry is empty: \"%s\"\nBundle: \"%s\"", entryName.c_str(),
                                         relative.c_str()));
    return content;
}

std::string HelpLibrary::readPage(const Entry& entry)
{
    // Folders in the tree have no filePath, so asking for a folder's page ends here.
    if (entry.filePath.empty())
        return errorPage("No file specified!");
    if (entry.fromBundle)
        return readFromBundle(entry.archivePath, entry.entryName);
    return readFromDirectory(entry.filePath);
}

} // namespace CVAClient
