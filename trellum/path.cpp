/*
 * Wraps one normalised path in queries and operations that check the file system before they act.
 * Narrow overloads widen their text and forward to the wide ones, or narrow a wide result, so the
 * logic sits in one place. Reads, writes and copies pass through isReadable or isWritable, which
 * build on isFile, while remove, create and getSize choose between file and folder handling. The
 * object holds no file system state, so each call tests afresh.
 */
#include "trellum/path.h"

#include "trellum/conversion.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/text.h"

namespace Trellum {

Path::Path() = default;

Path::Path(const std::string& path) : path_(normalizedPath(convert<std::wstring>(path))) {}

Path::Path(const std::wstring& path) : path_(normalizedPath(path)) {}

bool Path::exists() const
{
    return !path_.empty() && (isFile() || isDirectory());
}

bool Path::isFile() const
{
    // The qualifier is needed: inside the class, plain isFile names the member, which hides the
    // free function.
    return Trellum::isFile(path_);
}

bool Path::isDirectory() const
{
    return Trellum::isDirectory(path_);
}

bool Path::isSymbolicLink() const
{
    return Trellum::isSymbolicLink(path_);
}

bool Path::isReadable() const
{
    return isFile() && canReadFile(path_);
}

bool Path::isWritable() const
{
    return isFile() && canWriteFile(path_);
}

std::int32_t Path::getType() const
{
    // exists() is true only for a file or folder with links followed, so a link to a file answers
    // typeFile. Use isSymbolicLink() to recognise the link itself.
    if (!exists())
        return typeNone;
    if (isFile())
        return typeFile;
    if (isDirectory())
        return typeDirectory;
    if (isSymbolicLink())
        return typeSymbolicLink;
    return typeNone;
}

std::string Path::getName() const
{
    return toString(getNameW());
}

std::wstring Path::getNameW() const
{
    const std::vector<std::wstring> pieces = splitW(path_, L"/");
    return pieces.empty() ? std::wstring() : pieces.back();
}

std::string Path::getParent() const
{
    return toString(getParentW());
}

std::wstring Path::getParentW() const
{
    std::vector<std::wstring> pieces = splitW(path_, L"/");
    if (pieces.empty())
        return {};
    pieces.pop_back();
    const std::wstring parent = joinW(pieces, L"/");
    // Joining the pieces loses the leading separator, so it is put back: "/home/u/x" becomes home,
    // u, x, then "home/u", then "/home/u".
    return path_.front() == L'/' ? L"/" + parent : parent;
}

std::string Path::getPath() const
{
    return toString(path_);
}

std::wstring Path::getPathW() const
{
    return path_;
}

std::string Path::read() const
{
    // An empty result can mean an empty file or a failed check; the caller cannot tell them apart.
    return exists() && isReadable() ? readFile(path_) : std::string();
}

std::wstring Path::readW() const
{
    return exists() && isReadable() ? readFileW(path_) : std::wstring();
}

bool Path::write(const std::string& content) const
{
    // The checks run left to right, so writeFile is not reached for a missing item or a folder.
    return exists() && isWritable() && writeFile(path_, content);
}

bool Path::write(const std::wstring& content) const
{
    return exists() && isWritable() && writeFile(path_, content);
}

bool Path::append(const std::string& content) const
{
    return exists() && isWritable() && appendFile(path_, content);
}

bool Path::append(const std::wstring& content) const
{
    return exists() && isWritable() && appendFile(path_, content);
}

bool Path::copyTo(const std::string& destination) const
{
    return copyTo(convert<std::wstring>(destination));
}

bool Path::copyTo(const std::wstring& destination) const
{
    // Normalised first, so that the folder test and the copy see the same target, and a
    // destination that normalises to nothing is refused.
    const std::wstring target = normalizedPath(destination);
    if (!exists() || !isReadable() || target.empty() || Trellum::isDirectory(target))
        return false;
    return copyFile(path_, target);
}

bool Path::moveTo(const std::string& destination) const
{
    return moveTo(convert<std::wstring>(destination));
}

bool Path::moveTo(const std::wstring& destination) const
{
    return exists() && renameFile(path_, destination);
}

bool Path::remove() const
{
    if (!exists())
        return false;
    if (isFile())
        return deleteFile(path_);
    if (isDirectory())
        return deleteDirectory(path_, true);
    return false;
}

std::int64_t Path::getSize() const
{
    if (!exists())
        return 0;
    if (isFile())
        return fileSize(path_);
    // The unit changes here from bytes to entries, so sizes of files and folders must not be added
    // up.
    if (isDirectory())
        return static_cast<std::int64_t>(countDirectoryEntries(path_));
    return 0;
}

bool Path::createSymbolicLink(const std::string& link) const
{
    return createSymbolicLink(convert<std::wstring>(link));
}

bool Path::createSymbolicLink(const std::wstring& link) const
{
    // Building a Path normalises the link's place and gives it the same exists() test. In the call
    // below, the link's place comes first and its target second.
    const Path place(link);
    return exists() && !place.exists() && Trellum::createSymbolicLink(place.path_, path_);
}

bool Path::createNew() const
{
    return !exists() && create();
}

bool Path::create() const
{
    // A missing item and an existing file share this branch, so create() discards a file's
    // content; createNew() refuses instead.
    if (!exists() || isFile())
        return createFile(path_);
    if (isDirectory())
        return touch(path_);
    return false;
}

std::vector<Path> Path::list() const
{
    std::vector<Path> paths;
    if (!exists() || !isDirectory())
        return paths;
    const std::vector<FileEntry*> records = listDirectory(path_);
    // The records are raw pointers that this method must delete. reserve and push_back can throw,
    // so the cleanup is shared by the normal and the failing path.
    const auto freeRecords = [&records] {
        for (const FileEntry* record : records)
            delete record;
    };
    try {
        paths.reserve(records.size());
        for (const FileEntry* record : records)
            paths.push_back(record->item);
    } catch (...) {
        freeRecords();
        throw;
    }
    freeRecords();
    return paths;
}

bool Path::isEmpty() const
{
    // True does not prove that a folder is there, and a file of zero bytes still answers false
    // below.
    if (!exists())
        return true;
    if (!isDirectory())
        return false;
    return isDirectoryEmpty(path_);
}

} // namespace Trellum
