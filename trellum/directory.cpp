/*
 * Creates, lists, counts, tests and deletes folders on top of the platform's byte-path calls. The
 * narrow functions normalise the path and do the work; the wide ones turn the path into bytes with
 * toSystemPath, fail if that is impossible, and then go the same way. Listings pass through one
 * helper that builds the records under unique ownership before handing out raw pointers. The
 * existence test is borrowed from the file functions, and the access test is put together from the
 * other operations here.
 */
#include "trellum/directory.h"

#include "trellum/file.h"

#include "platform/atomic_file.h"
#include "platform/directory.h"
#include "platform/wide.h"

#include <memory>

namespace Trellum {

namespace {

// --- Listing -----------------------------------------------------------------

template <typename Text> Text joined(const Text& folder, const Text& name)
{
    using Unit = typename Text::value_type;
    // Three cases keep the separator single: "" and "a" give "a", "/" and "a" give "/a", "/tmp"
    // and "a" give "/tmp/a".
    if (folder.empty())
        return name;
    if (folder.back() == Unit('/'))
        return folder + name;
    return folder + Unit('/') + name;
}

// Builds one record per item; the records pass to the caller only when all
// of them could be built.
template <typename Make>
std::vector<FileEntry*> makeRecords(const std::vector<platform::DirectoryItem>& items, Make make)
{
    // If building a record throws, the unique pointers free those already built.
    std::vector<std::unique_ptr<FileEntry>> owned;
    owned.reserve(items.size());
    for (const platform::DirectoryItem& item : items)
        owned.push_back(make(item));
    std::vector<FileEntry*> records;
    // This reservation must stay ahead of the release loop: with the capacity in place push_back
    // does not allocate, so no pointer can be lost between release() and its storage.
    records.reserve(owned.size());
    for (std::unique_ptr<FileEntry>& record : owned)
        records.push_back(record.release());
    return records;
}

std::int32_t fileFlag(const platform::DirectoryItem& item)
{
    return item.isDirectory ? 0 : 1;
}

// Counts by reading the whole listing into memory, so the cost grows with the folder.
std::uint64_t entryCount(const std::string& folder)
{
    std::vector<platform::DirectoryItem> items;
    platform::readDirectory(folder, items);
    return items.size();
}

// With "/a/b/c" where only "/a" exists, the recursive walk tries "/a" (exists, false), "/a/b"
// (made, true) and "/a/b/c" (made, true), and returns true.
bool createDirectoryBytes(const std::string& path, bool recursive)
{
    if (!recursive)
        return platform::makeDirectory(path) == 0;
    constexpr std::uint32_t pathNotFound = 3;
    constexpr std::uint32_t alreadyExists = 183;
    bool result = false;
    std::size_t p = 0;
    for (;;) {
        // Searching from p + 1 skips a "/" at index 0 on the first round, and the separator just
        // handled on later rounds.
        p = path.find('/', p + 1);
        const std::uint32_t code = platform::makeDirectory(p == std::string::npos ? path : path.substr(0, p));
        if (code == 0) {
            result = true;
        } else if (code == pathNotFound) {
            // Deeper prefixes cannot succeed without this one; folders made in earlier rounds
            // stay.
            return false;
        } else if (code == alreadyExists) {
            // Clears a true left by a shorter prefix, so a last folder that was already there
            // gives false.
            result = false;
        }
        if (p == std::string::npos)
            return result;
    }
}

} // namespace

// In these initialisers name and directory are the parameters, but path in pathA(path) is the
// member. That works because path is declared before pathA in the struct; keep that order.
FileEntry::FileEntry(std::int32_t isFile, const std::string& name, const std::string& directory)
    : name(name), nameA(name), directory(directory), directoryA(directory), path(joined(directory, name)),
      pathA(path), isFile(isFile)
{
}

// The path is joined twice because item is declared before pathW and so is built while pathW does
// not exist yet.
FileEntry::FileEntry(const std::wstring& name, const std::wstring& directory, std::int32_t isFile)
    : nameW(name), item(joined(directory, name)), directoryW(directory), pathW(joined(directory, name)),
      isFile(isFile)
{
}

bool directoryExists(const std::string& path)
{
    return isDirectory(path);
}

bool directoryExists(const std::wstring& path)
{
    return isDirectory(path);
}

bool createDirectory(const std::string& path, bool recursive)
{
    return createDirectoryBytes(normalizedPath(path), recursive);
}

bool createDirectory(const std::wstring& path, bool recursive)
{
    std::string bytes;
    return toSystemPath(path, bytes) && createDirectory(bytes, recursive);
}

std::vector<FileEntry*> listDirectory(const std::string& path)
{
    const std::string folder = normalizedPath(path);
    std::vector<platform::DirectoryItem> items;
    platform::readDirectory(folder, items);
    return makeRecords(items, [&folder](const platform::DirectoryItem& item) {
        return std::make_unique<FileEntry>(fileFlag(item), item.name, folder);
    });
}

std::vector<FileEntry*> listDirectory(const std::wstring& path)
{
    // Normalised as wide text before the conversion to bytes, because the records carry this
    // folder text themselves.
    const std::wstring folder = normalizedPath(path);
    std::string bytes;
    if (!toSystemPath(folder, bytes))
        return {};
    std::vector<platform::DirectoryItem> items;
    platform::readDirectory(bytes, items);
    return makeRecords(items, [&folder](const platform::DirectoryItem& item) {
        return std::make_unique<FileEntry>(platform::widen(item.name), folder, fileFlag(item));
    });
}

bool deleteDirectory(const std::string& path, bool recursive)
{
    const std::string folder = normalizedPath(path);
    return recursive ? platform::removeDirectoryTree(folder) : platform::removeDirectory(folder);
}

bool deleteDirectory(const std::wstring& path, bool recursive)
{
    std::string bytes;
    return toSystemPath(path, bytes) && deleteDirectory(bytes, recursive);
}

bool isDirectoryEmpty(const std::string& path)
{
    // The existence test comes first because a path that names no folder also counts 0 entries.
    return directoryExists(path) && entryCount(normalizedPath(path)) == 0;
}

bool isDirectoryEmpty(const std::wstring& path)
{
    std::string bytes;
    return toSystemPath(path, bytes) && isDirectoryEmpty(bytes);
}

std::uint64_t countDirectoryEntries(const std::string& path)
{
    return entryCount(normalizedPath(path));
}

std::uint64_t countDirectoryEntries(const std::wstring& path)
{
    std::string bytes;
    return toSystemPath(path, bytes) ? countDirectoryEntries(bytes) : 0;
}

bool testAccessibility(const std::string& directory, const std::string& folderName, const std::string& fileName)
{
    const std::string folder = folderName.empty() ? "accessibility_test_folder" : folderName;
    const std::string file = fileName.empty() ? "accessibility_test_file" : fileName;
    const std::string folderBase = normalizedPath(directory);
    if (!directoryExists(folderBase))
        return false;
    const std::string filePath = joined(folderBase, file);
    // The test file is a new file put in the name's place, never a write
    // through what stands there: a link of that name had the test write
    // "test" into the file it named (a file of the user's, lost) before the
    // link was deleted, and one to a device failed the test in a folder the
    // program may well write.
    if (!platform::writeFileAtomic(filePath, "test") || !deleteFile(filePath))
        return false;
    const std::string folderPath = joined(folderBase, folder);
    // Non-recursive creation is true only when it made the folder, so one already standing under
    // that name fails the test and is not deleted below.
    if (!createDirectory(folderPath, false))
        return false;
    return deleteDirectory(folderPath, false);
}

bool testAccessibility(const std::wstring& directory, const std::wstring& folderName, const std::wstring& fileName)
{
    std::string directoryBytes;
    std::string folderBytes;
    std::string fileBytes;
    // An empty wide name converts to empty bytes, so the narrow version still puts in the default
    // names.
    return toSystemPath(directory, directoryBytes) && toSystemPath(folderName, folderBytes) &&
           toSystemPath(fileName, fileBytes) && testAccessibility(directoryBytes, folderBytes, fileBytes);
}

} // namespace Trellum
