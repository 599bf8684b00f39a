#include "trellum/directory.h"

#include "platform/atomic_file.h"
#include "platform/directory.h"
#include "platform/wide.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Trellum {

namespace {

// --- Local path and file operations ---------------------------------------

// "\" becomes "/", trailing blanks and separators go, a leading "/" stays.
template <typename Text> Text normalized(Text path)
{
    using Unit = typename Text::value_type;
    for (Unit& c : path) {
        if (c == Unit('\\'))
            c = Unit('/');
    }
    const bool rooted = !path.empty() && path.front() == Unit('/');
    std::size_t end = path.size();
    while (end > 0) {
        const Unit c = path[end - 1];
        if (c != Unit(' ') && c != Unit('\t') && c != Unit('\n') && c != Unit('\v') && c != Unit('\f') &&
            c != Unit('\r') && c != Unit('/'))
            break;
        --end;
    }
    path.resize(end);
    if (path.empty() && rooted)
        path.assign(1, Unit('/'));
    return path;
}

// The bytes a wide path stands for. False when a unit is no byte, neither
// zero-extended (up to 0xFF) nor widened (0xFF80 and up).
bool toBytes(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(path.size());
    for (const wchar_t unit : path) {
        const unsigned int u = static_cast<unsigned int>(unit);
        if (u > 0xFFu && (u < 0xFF80u || u > 0xFFFFu))
            return false;
        bytes += platform::narrowUnit(unit);
    }
    return true;
}

namespace files {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(normalized(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The text up to its first NUL, written whole in place of the old file.
bool writeFile(const std::string& path, const std::string& content)
{
    return platform::writeFileAtomic(normalized(path), std::string_view(content.c_str()), 0666);
}

bool deleteFile(const std::string& path)
{
    return ::unlink(normalized(path).c_str()) == 0;
}

} // namespace files

// --- Listing -----------------------------------------------------------------

template <typename Text> Text joined(const Text& folder, const Text& name)
{
    using Unit = typename Text::value_type;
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
    std::vector<std::unique_ptr<FileEntry>> owned;
    owned.reserve(items.size());
    for (const platform::DirectoryItem& item : items)
        owned.push_back(make(item));
    std::vector<FileEntry*> records;
    records.reserve(owned.size());
    for (std::unique_ptr<FileEntry>& record : owned)
        records.push_back(record.release());
    return records;
}

std::int32_t fileFlag(const platform::DirectoryItem& item)
{
    return item.isDirectory ? 0 : 1;
}

std::uint64_t entryCount(const std::string& folder)
{
    std::vector<platform::DirectoryItem> items;
    platform::readDirectory(folder, items);
    return items.size();
}

bool createDirectoryBytes(const std::string& path, bool recursive)
{
    if (!recursive)
        return platform::makeDirectory(path) == 0;
    constexpr std::uint32_t pathNotFound = 3;
    constexpr std::uint32_t alreadyExists = 183;
    bool result = false;
    std::size_t p = 0;
    for (;;) {
        p = path.find('/', p + 1);
        const std::uint32_t code = platform::makeDirectory(p == std::string::npos ? path : path.substr(0, p));
        if (code == 0) {
            result = true;
        } else if (code == pathNotFound) {
            return false;
        } else if (code == alreadyExists) {
            result = false;
        }
        if (p == std::string::npos)
            return result;
    }
}

} // namespace

FileEntry::FileEntry(std::int32_t isFile, const std::string& name, const std::string& directory)
    : name(name), nameA(name), directory(directory), directoryA(directory), path(joined(directory, name)),
      pathA(path), isFile(isFile)
{
}

FileEntry::FileEntry(const std::wstring& name, const std::wstring& directory, std::int32_t isFile)
    : nameW(name), item(joined(directory, name)), directoryW(directory), pathW(joined(directory, name)),
      isFile(isFile)
{
}

bool directoryExists(const std::string& path)
{
    return files::isDirectory(path);
}

bool directoryExists(const std::wstring& path)
{
    std::string bytes;
    return toBytes(path, bytes) && directoryExists(bytes);
}

bool createDirectory(const std::string& path, bool recursive)
{
    return createDirectoryBytes(normalized(path), recursive);
}

bool createDirectory(const std::wstring& path, bool recursive)
{
    std::string bytes;
    return toBytes(path, bytes) && createDirectory(bytes, recursive);
}

std::vector<FileEntry*> listDirectory(const std::string& path)
{
    const std::string folder = normalized(path);
    std::vector<platform::DirectoryItem> items;
    platform::readDirectory(folder, items);
    return makeRecords(items, [&folder](const platform::DirectoryItem& item) {
        return std::make_unique<FileEntry>(fileFlag(item), item.name, folder);
    });
}

std::vector<FileEntry*> listDirectory(const std::wstring& path)
{
    const std::wstring folder = normalized(path);
    std::string bytes;
    if (!toBytes(folder, bytes))
        return {};
    std::vector<platform::DirectoryItem> items;
    platform::readDirectory(bytes, items);
    return makeRecords(items, [&folder](const platform::DirectoryItem& item) {
        return std::make_unique<FileEntry>(platform::widen(item.name), folder, fileFlag(item));
    });
}

bool deleteDirectory(const std::string& path, bool recursive)
{
    const std::string folder = normalized(path);
    return recursive ? platform::removeDirectoryTree(folder) : platform::removeDirectory(folder);
}

bool deleteDirectory(const std::wstring& path, bool recursive)
{
    std::string bytes;
    return toBytes(path, bytes) && deleteDirectory(bytes, recursive);
}

bool isDirectoryEmpty(const std::string& path)
{
    return directoryExists(path) && entryCount(normalized(path)) == 0;
}

bool isDirectoryEmpty(const std::wstring& path)
{
    std::string bytes;
    return toBytes(path, bytes) && isDirectoryEmpty(bytes);
}

std::uint64_t countDirectoryEntries(const std::string& path)
{
    return entryCount(normalized(path));
}

std::uint64_t countDirectoryEntries(const std::wstring& path)
{
    std::string bytes;
    return toBytes(path, bytes) ? countDirectoryEntries(bytes) : 0;
}

bool testAccessibility(const std::string& directory, const std::string& folderName, const std::string& fileName)
{
    const std::string folder = folderName.empty() ? "accessibility_test_folder" : folderName;
    const std::string file = fileName.empty() ? "accessibility_test_file" : fileName;
    const std::string folderBase = normalized(directory);
    if (!directoryExists(folderBase))
        return false;
    const std::string filePath = joined(folderBase, file);
    if (!files::writeFile(filePath, "test") || !files::deleteFile(filePath))
        return false;
    const std::string folderPath = joined(folderBase, folder);
    if (!createDirectory(folderPath, false))
        return false;
    return deleteDirectory(folderPath, false);
}

bool testAccessibility(const std::wstring& directory, const std::wstring& folderName, const std::wstring& fileName)
{
    std::string directoryBytes;
    std::string folderBytes;
    std::string fileBytes;
    return toBytes(directory, directoryBytes) && toBytes(folderName, folderBytes) && toBytes(fileName, fileBytes) &&
           testAccessibility(directoryBytes, folderBytes, fileBytes);
}

} // namespace Trellum
