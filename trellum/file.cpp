/*
 * Implements path normalisation and the reading, writing, copying, renaming and linking of files
 * over the platform's byte-path calls. Each operation has a narrow version that does the work, and
 * most wide versions convert their paths with toSystemPath, stop if a path has no byte form, and
 * call the narrow one. Existence tests first resolve a wildcard in the last component and then
 * look at the entry itself, links included. Side streams are ordinary file operations on a
 * composed name. No state is kept between calls, though one writer reports its reason through
 * errno.
 */
#include "trellum/file.h"

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/wide.h"

#include <cerrno>
#include <utility>
#include <vector>

namespace Trellum {

namespace {

// A fixed set that does not depend on the locale. A negative char cast to unsigned int becomes a
// huge value and matches nothing, so bytes above 0x7F are never trimmed.
bool isPathSpace(unsigned int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Changes separators and nothing else. Copying, file size and symbolic links use it alone, so in
// those calls trailing blanks and separators remain part of the name.
template <typename S>
S withSlashes(S path)
{
    using C = typename S::value_type;
    for (C& c : path) {
        if (c == C('\\'))
            c = C('/');
    }
    return path;
}

template <typename S>
void normalizeText(S& path)
{
    using C = typename S::value_type;
    path = withSlashes(std::move(path));
    // Must be noted before trimming, since the loop below can remove the root "/" itself.
    const bool rooted = !path.empty() && path.front() == C('/');
    std::size_t end = path.size();
    // Blanks and separators are trimmed in one loop, so any mixture such as "/ / " at the end goes
    // completely.
    while (end > 0 && (path[end - 1] == C('/') || isPathSpace(static_cast<unsigned int>(path[end - 1]))))
        --end;
    path.resize(end);
    // Restores the root: "//" is trimmed to nothing and comes back as "/", while a text of blanks
    // alone stays empty.
    if (path.empty() && rooted)
        path.assign(1, C('/'));
}

// Bytes read back as wide text: one unit per byte, zero-extended.
std::wstring zeroExtended(const std::string& bytes)
{
    std::wstring units;
    units.reserve(bytes.size());
    // The step through unsigned char prevents sign extension where char is signed: byte 0xE9 gives
    // 0x00E9, where platform::widen would give 0xFFE9.
    for (const char byte : bytes)
        units.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return units;
}

// Resolves the path's last-component wildcard, if any; "" when nothing
// matches or the path is empty.
std::string resolvedForTest(const std::string& path)
{
    const std::string p = normalizedPath(path);
    if (p.empty())
        return {};
    return platform::firstWildcardMatch(p);
}

// Works on the text alone and never asks the file system, so a ".." after a symbolic link drops
// the link's name and not its target's parent. With current directory "/home/u", "../x/./y" is
// joined to "/home/u/../x/./y" and comes out as "/home/x/y".
template <typename S>
S fullPath(const S& name, const S& currentDirectory)
{
    using C = typename S::value_type;
    if (name.empty())
        return name;
    const S dotDot(2, C('.'));
    // A name that neither starts with "." nor contains ".." is returned untouched, so "docs/a.txt"
    // stays relative. The search is for the two characters anywhere: "a..b" passes on to the steps
    // below, where it is kept as a normal component.
    if (name.front() != C('.') && name.find(dotDot) == S::npos)
        return name;

    S path = withSlashes(name);
    if (path.front() != C('/')) {
        // A relative name cannot be anchored without a current directory, so the original comes
        // back, backslashes included.
        if (currentDirectory.empty())
            return name;
        path = currentDirectory + C('/') + path;
    }
    std::vector<S> parts;
    std::size_t start = 0;
    // The last component sets start to size() + 1, which ends the loop. A trailing "/" yields one
    // empty part, dropped below like those from doubled separators.
    while (start <= path.size()) {
        std::size_t end = path.find(C('/'), start);
        if (end == S::npos)
            end = path.size();
        S part = path.substr(start, end - start);
        if (part == dotDot) {
            // A ".." with nothing left to remove is ignored, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != S(1, C('.'))) {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    S result;
    for (const S& part : parts) {
        result += C('/');
        result += part;
    }
    // When every component has cancelled out, as in "/a/..", the root is left.
    if (result.empty())
        result.assign(1, C('/'));
    return result;
}

} // namespace

// --- Paths -------------------------------------------------------------------

void normalizePath(std::string& path)
{
    normalizeText(path);
}

void normalizePath(std::wstring& path)
{
    normalizeText(path);
}

std::string normalizedPath(std::string path)
{
    normalizeText(path);
    return path;
}

std::wstring normalizedPath(std::wstring path)
{
    normalizeText(path);
    return path;
}

// Accepts units that stand for one byte: 0x0000 to 0x00FF (zero-extended) and 0xFF80 to 0xFFFF
// (sign-extended). Thus 0x00E9 and 0xFFE9 both give byte 0xE9, while 0x0141 fails; cutting it to
// 0x41 would name a different file.
bool toSystemPath(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(path.size());
    for (const wchar_t unit : path) {
        const auto value = static_cast<std::uint32_t>(unit);
        if (value > 0xFFFFu || (value >= 0x100u && value < 0xFF80u)) {
            // Empties the output so that no half-converted path is left with the caller.
            bytes.clear();
            return false;
        }
        bytes.push_back(platform::narrowUnit(unit));
    }
    return true;
}

std::string getFullPath(const std::string& name)
{
    return fullPath(name, platform::currentDirectory());
}

std::wstring getFullPath(const std::wstring& name)
{
    // Widening sign-extends bytes above 0x7F to 0xFF80 and up, a range toSystemPath accepts, so
    // the result can be passed back to the wide functions here.
    return fullPath(name, platform::widen(platform::currentDirectory()));
}

// --- Existence tests ---------------------------------------------------------

namespace {

// What the entry at the path is. A symbolic link is an existing entry even
// when what it names is gone, and counts as a directory only when it names
// one.
platform::PathStatus entryStatus(const std::string& path)
{
    const std::string entry = resolvedForTest(path);
    platform::PathStatus status = platform::lstatPath(entry);
    // lstat describes the link itself, so the directory flag has to be fetched from the target by
    // a second call that follows it.
    if (status.symbolicLink)
        status.directory = platform::statPath(entry).directory;
    return status;
}

} // namespace

// A link whose target is gone counts as a file here, because the entry exists and is not a
// directory.
bool isFile(const std::string& path)
{
    const platform::PathStatus status = entryStatus(path);
    return status.exists && !status.directory;
}

// The pattern of the wide overloads: && keeps the narrow call from running when the path has no
// byte form.
bool isFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && isFile(p);
}

bool fileExists(const std::string& path)
{
    return isFile(path);
}

bool fileExists(const std::wstring& path)
{
    return isFile(path);
}

bool isDirectory(const std::string& path)
{
    const platform::PathStatus status = entryStatus(path);
    return status.exists && status.directory;
}

bool isDirectory(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && isDirectory(p);
}

// Looks at the entry without following it, so a link to a folder and a dangling link both give
// true.
bool isSymbolicLink(const std::string& path)
{
    return platform::lstatPath(resolvedForTest(path)).symbolicLink;
}

bool isSymbolicLink(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && isSymbolicLink(p);
}

// --- Opening, reading, writing -------------------------------------------------

bool canReadFile(const std::string& path)
{
    return platform::canOpenForReading(normalizedPath(path));
}

bool canReadFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && canReadFile(p);
}

bool canWriteFile(const std::string& path)
{
    return platform::openForAppending(normalizedPath(path));
}

bool canWriteFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && canWriteFile(p);
}

std::string readFile(const std::string& path)
{
    std::string content;
    // The success flag is dropped, so the returned text alone does not tell a failed read from an
    // empty file.
    platform::readWholeFile(normalizedPath(path), content);
    return content;
}

std::string readFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) ? readFile(p) : std::string();
}

// Bytes are not decoded: the UTF-8 pair C3 A9 gives the two units 0x00C3 and 0x00A9. Writing them
// back through the wide overloads restores the same bytes.
std::wstring readFileW(const std::string& path)
{
    return zeroExtended(readFile(path));
}

std::wstring readFileW(const std::wstring& path)
{
    return zeroExtended(readFile(path));
}

// Writes and appends take the whole content, NUL bytes included: written as
// a C text, everything after the first NUL was dropped while the call still
// reported success, and a binary file (a dump, an image) came out cut short.
bool writeFile(const std::string& path, const std::string& content)
{
    return platform::replaceFile(normalizedPath(path), content);
}

bool writeFile(const std::string& path, const std::wstring& content)
{
    // Content is narrowed to the low byte of each unit, so 0x20AC is written as 0xAC. Paths are
    // stricter: toSystemPath refuses such a unit.
    return platform::replaceFile(normalizedPath(path), platform::narrow(content));
}

bool writeFile(const std::wstring& path, const std::string& content)
{
    std::string p;
    return toSystemPath(path, p) && writeFile(p, content);
}

bool writeFile(const std::wstring& path, const std::wstring& content)
{
    std::string p;
    return toSystemPath(path, p) && writeFile(p, content);
}

bool appendFile(const std::string& path, const std::string& content)
{
    return platform::appendToFile(normalizedPath(path), content);
}

bool appendFile(const std::string& path, const std::wstring& content)
{
    return platform::appendToFile(normalizedPath(path), platform::narrow(content));
}

bool appendFile(const std::wstring& path, const std::string& content)
{
    std::string p;
    return toSystemPath(path, p) && appendFile(p, content);
}

bool appendFile(const std::wstring& path, const std::wstring& content)
{
    std::string p;
    return toSystemPath(path, p) && appendFile(p, content);
}

bool createFile(const std::string& path)
{
    return platform::createOrTruncate(normalizedPath(path));
}

bool createFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && createFile(p);
}

bool createNewFile(const std::string& path)
{
    // The test must come first, since createFile would truncate an existing file.
    return !fileExists(path) && createFile(path);
}

bool createNewFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && createNewFile(p);
}

bool touch(const std::string& path)
{
    return platform::touchPath(normalizedPath(path));
}

bool touch(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && touch(p);
}

// --- Copy, delete, rename, size -------------------------------------------------

// The source is read whole before the destination is replaced: opening the
// destination for writing first emptied a source that is the same file (its
// content lost), and a write that failed (a full disk) left a cut-short copy
// while the call still reported success.
bool copyFile(const std::string& source, const std::string& destination)
{
    std::string content;
    // A source that cannot be read ends the call before the destination is touched.
    if (!platform::readWholeFile(withSlashes(source), content))
        return false;
    return platform::replaceFile(withSlashes(destination), content);
}

bool copyFile(const std::string& source, const std::wstring& destination)
{
    std::string d;
    return toSystemPath(destination, d) && copyFile(source, d);
}

bool copyFile(const std::wstring& source, const std::string& destination)
{
    std::string s;
    return toSystemPath(source, s) && copyFile(s, destination);
}

bool copyFile(const std::wstring& source, const std::wstring& destination)
{
    std::string s;
    std::string d;
    // Both paths are converted before either file is opened, so a bad destination costs no read.
    return toSystemPath(source, s) && toSystemPath(destination, d) && copyFile(s, d);
}

bool deleteFile(const std::string& path)
{
    return platform::removeFile(normalizedPath(path));
}

bool deleteFile(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) && deleteFile(p);
}

bool renameFile(const std::string& oldPath, const std::string& newPath)
{
    return platform::renameNoReplace(normalizedPath(oldPath), normalizedPath(newPath));
}

bool renameFile(const std::string& oldPath, const std::wstring& newPath)
{
    std::string n;
    return toSystemPath(newPath, n) && renameFile(oldPath, n);
}

bool renameFile(const std::wstring& oldPath, const std::string& newPath)
{
    std::string o;
    return toSystemPath(oldPath, o) && renameFile(o, newPath);
}

bool renameFile(const std::wstring& oldPath, const std::wstring& newPath)
{
    std::string o;
    std::string n;
    return toSystemPath(oldPath, o) && toSystemPath(newPath, n) && renameFile(o, n);
}

std::int64_t fileSize(const std::string& path)
{
    const platform::PathStatus status = platform::statPath(withSlashes(path));
    // Uses the status that follows links, so a link reports its target's size. A result of 0 can
    // mean a missing path, a folder or an empty file.
    return status.exists && !status.directory ? status.size : 0;
}

std::int64_t fileSize(const std::wstring& path)
{
    std::string p;
    return toSystemPath(path, p) ? fileSize(p) : 0;
}

// --- Side streams -----------------------------------------------------------------

namespace {

// Path "a.txt" and stream "s" give "a.txt:s:$DATA". The colons get no special treatment in the
// functions below, which pass the result on as a normal path.
std::string streamPath(const std::string& path, const std::string& stream)
{
    return path + ":" + stream + ":$DATA";
}

std::wstring streamPath(const std::wstring& path, const std::wstring& stream)
{
    return path + L":" + stream + L":$DATA";
}

} // namespace

bool appendDataStream(const std::string& path, const std::string& stream, const std::string& content)
{
    // The type of the content selects the appendFile overload, so wide content is narrowed there
    // and not here.
    return appendFile(streamPath(path, stream), content);
}

bool appendDataStream(const std::string& path, const std::string& stream, const std::wstring& content)
{
    return appendFile(streamPath(path, stream), content);
}

bool appendDataStream(const std::wstring& path, const std::wstring& stream, const std::string& content)
{
    return appendFile(streamPath(path, stream), content);
}

bool appendDataStream(const std::wstring& path, const std::wstring& stream, const std::wstring& content)
{
    return appendFile(streamPath(path, stream), content);
}

bool writeDataStream(const std::string& path, const std::string& stream, const std::string& content)
{
    return writeFile(streamPath(path, stream), content);
}

bool writeDataStream(const std::string& path, const std::string& stream, const std::wstring& content)
{
    return writeFile(streamPath(path, stream), content);
}

bool writeDataStream(const std::wstring& path, const std::wstring& stream, const std::string& content)
{
    return writeFile(streamPath(path, stream), content);
}

bool writeDataStream(const std::wstring& path, const std::wstring& stream, const std::wstring& content)
{
    return writeFile(streamPath(path, stream), content);
}

std::string readDataStream(const std::string& path, const std::string& stream)
{
    return readFile(streamPath(path, stream));
}

std::string readDataStream(const std::wstring& path, const std::wstring& stream)
{
    // Both arguments are joined as wide text first, so a unit without a byte form in either one
    // gives an empty result.
    return readFile(streamPath(path, stream));
}

std::wstring readDataStreamW(const std::string& path, const std::string& stream)
{
    return readFileW(streamPath(path, stream));
}

std::wstring readDataStreamW(const std::wstring& path, const std::wstring& stream)
{
    return readFileW(streamPath(path, stream));
}

bool deleteDataStream(const std::string& path, const std::string& stream)
{
    // Deletes under the composed name; the file at path itself is not named in the call.
    return deleteFile(streamPath(path, stream));
}

bool deleteDataStream(const std::wstring& path, const std::wstring& stream)
{
    return deleteFile(streamPath(path, stream));
}

// --- Symbolic links ----------------------------------------------------------------

bool createSymbolicLink(const std::string& link, const std::string& target)
{
    // The argument order turns round here: this function takes the link first, the platform call
    // takes the target first. Swapping them would create the link at the target's place.
    return platform::createSymlink(withSlashes(target), withSlashes(link));
}

bool createSymbolicLink(const std::string& link, const std::wstring& target)
{
    std::string t;
    return toSystemPath(target, t) && createSymbolicLink(link, t);
}

bool createSymbolicLink(const std::wstring& link, const std::string& target)
{
    std::string l;
    return toSystemPath(link, l) && createSymbolicLink(l, target);
}

bool createSymbolicLink(const std::wstring& link, const std::wstring& target)
{
    std::string l;
    std::string t;
    return toSystemPath(link, l) && toSystemPath(target, t) && createSymbolicLink(l, t);
}

// --- The replacing writer ------------------------------------------------------------

bool replaceFile(const std::string& path, const std::string& content, unsigned int newFileMode)
{
    // The platform:: prefix selects the platform's function and not this one. The mask keeps the
    // nine permission bits, so 04755 becomes 0755.
    return platform::replaceFile(normalizedPath(path), content, static_cast<mode_t>(newFileMode & 0777));
}

bool replaceFileWithMode(const std::string& path, const std::string& content, unsigned int mode)
{
    // Normalised once, so the folder test and the write below use the same path.
    const std::string p = normalizedPath(path);
    // The reason is the folder: left as it was, errno named whatever an
    // earlier call had left there ("Resource temporarily unavailable").
    if (platform::statPath(p).directory) {
        errno = EISDIR;
        return false;
    }
    return platform::writeFileAtomic(p, content, static_cast<mode_t>(mode & 0777));
}

} // namespace Trellum
