#include "trellum/path.h"

#include "trellum/conversion.h"
#include "trellum/directory.h"
#include "trellum/text.h"

#include "platform/wide.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trellum {

namespace {

// "\" becomes "/", trailing blanks and separators go, a leading "/" stays.
std::wstring normalized(std::wstring path)
{
    for (wchar_t& c : path) {
        if (c == L'\\')
            c = L'/';
    }
    const bool rooted = !path.empty() && path.front() == L'/';
    const std::size_t end = path.find_last_not_of(L" \t\n\v\f\r/");
    path.resize(end == std::wstring::npos ? 0 : end + 1);
    if (path.empty() && rooted)
        path.assign(1, L'/');
    return path;
}

// The bytes a wide path stands for. False when a unit is no byte, neither
// zero-extended (up to 0xFF) nor widened (0xFF80 and up).
bool toBytes(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    for (const wchar_t unit : path) {
        const unsigned int u = static_cast<unsigned int>(unit);
        if (u > 0xFFu && (u < 0xFF80u || u > 0xFFFFu))
            return false;
        bytes += platform::narrowUnit(unit);
    }
    return true;
}

// Wide content as bytes: the low byte of each unit, up to the first 0.
std::string contentBytes(const std::wstring& content)
{
    std::string bytes;
    for (const wchar_t unit : content) {
        if (platform::unit16(unit) == 0)
            break;
        bytes += platform::narrowUnit(unit);
    }
    return bytes;
}

// --- Local file operations on byte paths -----------------------------------

namespace files {

bool statOf(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isFile(const std::string& path)
{
    struct stat st {};
    return statOf(path, st) && !S_ISDIR(st.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool isSymbolicLink(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool canOpen(const std::string& path, int flags)
{
    if (path.empty() || isDirectory(path))
        return false;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool canReadFile(const std::string& path)
{
    return canOpen(path, O_RDONLY);
}

bool canWriteFile(const std::string& path)
{
    return canOpen(path, O_WRONLY | O_APPEND | O_CREAT);
}

std::string readFile(const std::string& path)
{
    std::string content;
    if (isDirectory(path))
        return content;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return content;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        content.append(buffer, n);
    std::fclose(in);
    return content;
}

std::wstring readFileW(const std::string& path)
{
    const std::string bytes = readFile(path);
    std::wstring content;
    content.reserve(bytes.size());
    for (const char c : bytes)
        content += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return content;
}

bool writeWhole(const std::string& path, int flags, const std::string& content)
{
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char* data = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    return ::close(fd) == 0 && ok;
}

bool writeFile(const std::string& path, const std::string& content)
{
    return writeWhole(path, O_TRUNC, std::string(content.c_str()));
}

bool appendFile(const std::string& path, const std::string& content)
{
    return writeWhole(path, O_APPEND, std::string(content.c_str()));
}

bool createFile(const std::string& path)
{
    return !path.empty() && writeWhole(path, O_TRUNC, std::string());
}

bool touch(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st {};
    if (!statOf(path, st) && !writeWhole(path, 0, std::string()))
        return false;
    return ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0;
}

// The whole source is read before the destination is opened, so a copy onto
// itself keeps its content.
bool copyFile(const std::string& source, const std::string& destination)
{
    if (!canReadFile(source))
        return false;
    return writeWhole(destination, O_TRUNC, readFile(source));
}

bool renameFile(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st {};
    return ::lstat(to.c_str(), &st) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::int64_t fileSize(const std::string& path)
{
    struct stat st {};
    if (!statOf(path, st) || S_ISDIR(st.st_mode))
        return 0;
    return static_cast<std::int64_t>(st.st_size);
}

bool createSymbolicLink(const std::string& link, const std::string& target)
{
    return !link.empty() && !target.empty() && ::symlink(target.c_str(), link.c_str()) == 0;
}

} // namespace files

} // namespace

Path::Path() = default;

Path::Path(const std::string& path) : path_(normalized(convert<std::wstring>(path))) {}

Path::Path(const std::wstring& path) : path_(normalized(path)) {}

bool Path::exists() const
{
    return !path_.empty() && (isFile() || isDirectory());
}

bool Path::isFile() const
{
    std::string bytes;
    return toBytes(path_, bytes) && files::isFile(bytes);
}

bool Path::isDirectory() const
{
    std::string bytes;
    return toBytes(path_, bytes) && files::isDirectory(bytes);
}

bool Path::isSymbolicLink() const
{
    std::string bytes;
    return toBytes(path_, bytes) && files::isSymbolicLink(bytes);
}

bool Path::isReadable() const
{
    std::string bytes;
    return isFile() && toBytes(path_, bytes) && files::canReadFile(bytes);
}

bool Path::isWritable() const
{
    std::string bytes;
    return isFile() && toBytes(path_, bytes) && files::canWriteFile(bytes);
}

std::int32_t Path::getType() const
{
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
    std::string bytes;
    if (!exists() || !isReadable() || !toBytes(path_, bytes))
        return {};
    return files::readFile(bytes);
}

std::wstring Path::readW() const
{
    std::string bytes;
    if (!exists() || !isReadable() || !toBytes(path_, bytes))
        return {};
    return files::readFileW(bytes);
}

bool Path::write(const std::string& content) const
{
    std::string bytes;
    return exists() && isWritable() && toBytes(path_, bytes) && files::writeFile(bytes, content);
}

bool Path::write(const std::wstring& content) const
{
    return write(contentBytes(content));
}

bool Path::append(const std::string& content) const
{
    std::string bytes;
    return exists() && isWritable() && toBytes(path_, bytes) && files::appendFile(bytes, content);
}

bool Path::append(const std::wstring& content) const
{
    return append(contentBytes(content));
}

bool Path::copyTo(const std::string& destination) const
{
    return copyTo(convert<std::wstring>(destination));
}

bool Path::copyTo(const std::wstring& destination) const
{
    std::string source;
    std::string target;
    if (!exists() || !isReadable() || !toBytes(path_, source) || !toBytes(normalized(destination), target))
        return false;
    if (target.empty() || files::isDirectory(target))
        return false;
    return files::copyFile(source, target);
}

bool Path::moveTo(const std::string& destination) const
{
    return moveTo(convert<std::wstring>(destination));
}

bool Path::moveTo(const std::wstring& destination) const
{
    std::string from;
    std::string to;
    return exists() && toBytes(path_, from) && toBytes(normalized(destination), to) && !to.empty() &&
           files::renameFile(from, to);
}

bool Path::remove() const
{
    if (!exists())
        return false;
    if (isFile()) {
        std::string bytes;
        return toBytes(path_, bytes) && files::deleteFile(bytes);
    }
    if (isDirectory())
        return deleteDirectory(path_, true);
    return false;
}

std::int64_t Path::getSize() const
{
    if (!exists())
        return 0;
    if (isFile()) {
        std::string bytes;
        return toBytes(path_, bytes) ? files::fileSize(bytes) : 0;
    }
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
    const Path place(link);
    std::string target;
    std::string linkBytes;
    return exists() && !place.exists() && toBytes(path_, target) && toBytes(place.path_, linkBytes) &&
           files::createSymbolicLink(linkBytes, target);
}

bool Path::createNew() const
{
    return !exists() && create();
}

bool Path::create() const
{
    std::string bytes;
    if (!toBytes(path_, bytes))
        return false;
    if (!exists() || isFile())
        return files::createFile(bytes);
    if (isDirectory())
        return files::touch(bytes);
    return false;
}

std::vector<Path> Path::list() const
{
    std::vector<Path> paths;
    if (!exists() || !isDirectory())
        return paths;
    const std::vector<FileEntry*> records = listDirectory(path_);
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
    if (!exists())
        return true;
    if (!isDirectory())
        return false;
    return isDirectoryEmpty(path_);
}

} // namespace Trellum
