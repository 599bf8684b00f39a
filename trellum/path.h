#pragma once
// Path: a small value object holding one path, with guarded file and folder
// operations on it.
//
// The path is kept in normalised wide form ("\" turned into "/", trailing
// blanks and separators removed, a leading "/" kept) and never changes after
// construction. A narrow text is widened byte by byte first (platform/wide.h).
// Nothing is cached: every query asks the file system again. No operation
// throws for a missing item, a refused access or a failed call; the results
// are false, "", 0, type 3 or an empty vector.
//
// Copies, by construction or assignment, keep the instance id of their source.

#include "trellum/exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Trellum {

class Path : public Base {
public:
    // getType() codes.
    static constexpr std::int32_t typeDirectory = 0;
    static constexpr std::int32_t typeFile = 1;
    static constexpr std::int32_t typeSymbolicLink = 2;
    static constexpr std::int32_t typeNone = 3;

    Path();
    Path(const std::string& path);
    Path(const std::wstring& path);
    Path(const char* path) : Path(std::string(path != nullptr ? path : "")) {}
    Path(const wchar_t* path) : Path(std::wstring(path != nullptr ? path : L"")) {}

    // False for the empty path; otherwise whether a file or folder is there.
    bool exists() const;
    // An item that is no folder (links followed).
    bool isFile() const;
    bool isDirectory() const;
    // The path itself is a symbolic link.
    bool isSymbolicLink() const;
    // A file that can be opened for reading / for appending (a symbolic link
    // never is writable: nothing is written through one).
    bool isReadable() const;
    bool isWritable() const;
    // typeNone when nothing exists; else typeFile, typeDirectory or
    // typeSymbolicLink, tested in that order.
    std::int32_t getType() const;

    // The last component: "" when there is none ("/", "").
    std::string getName() const;
    std::wstring getNameW() const;
    // The path without its last component; an absolute path keeps one
    // leading "/" ("/x" -> "/", "/home/u/x" -> "/home/u"), doubled
    // separators collapse, and a single component or "/" gives "".
    std::string getParent() const;
    std::wstring getParentW() const;
    std::string getPath() const;
    std::wstring getPathW() const;

    // The content of an existing readable file; "" otherwise. readW gives
    // one unit per byte.
    std::string read() const;
    std::wstring readW() const;
    // Replace / extend the content of an existing writable file; false, and
    // nothing created, when there is none. Content is written whole.
    bool write(const std::string& content) const;
    bool write(const std::wstring& content) const;
    bool append(const std::string& content) const;
    bool append(const std::wstring& content) const;

    // Copies an existing readable file to destination unless destination is
    // a folder; false, touching nothing, otherwise.
    bool copyTo(const std::string& destination) const;
    bool copyTo(const std::wstring& destination) const;
    // Renames what exists here; never replaces an existing target. The object
    // keeps naming the old place.
    bool moveTo(const std::string& destination) const;
    bool moveTo(const std::wstring& destination) const;
    // Deletes the file, or the folder with everything in it (links inside
    // are removed, never followed). False when nothing exists.
    bool remove() const;
    // A file's size in bytes, a folder's number of entries, else 0.
    std::int64_t getSize() const;
    // Creates a symbolic link at link that points here, when this exists and
    // nothing exists at link.
    bool createSymbolicLink(const std::string& link) const;
    bool createSymbolicLink(const std::wstring& link) const;
    // False when the item exists; else create().
    bool createNew() const;
    // Creates or empties the file (a missing item counts as a file), or
    // stamps a folder with the current time.
    bool create() const;
    // The full paths of a folder's entries in byte order; empty otherwise.
    std::vector<Path> list() const;
    // True when nothing exists here or the folder is empty; false for a file.
    bool isEmpty() const;

private:
    std::wstring path_;
};

} // namespace Trellum
