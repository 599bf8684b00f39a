#pragma once
// Folders: existence, creation, listing, deletion, emptiness and a
// write-and-remove access test.
//
// Every function takes a narrow or a wide path under the same name and
// normalises it first ("\" turned into "/", trailing blanks and separators
// removed, a leading "/" kept). A wide path holding a unit that is no byte
// (0x0100..0xFF7F) names no file here: the function fails on it. Failures
// give false, an empty vector or 0; nothing throws but a failed allocation.

#include "trellum/path.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Trellum {

// One entry of a listing. A narrow listing fills name/nameA, directory/
// directoryA and path/pathA and leaves the wide fields empty (item holds the
// empty path); a wide listing fills nameW, directoryW, pathW and item and
// leaves every narrow field empty. The path is the directory, "/" and the
// name ("/" + name in the root folder).
struct FileEntry {
    FileEntry(std::int32_t isFile, const std::string& name, const std::string& directory);
    FileEntry(const std::wstring& name, const std::wstring& directory, std::int32_t isFile);

    std::string name;
    std::string nameA;
    std::wstring nameW;
    Path item; // Path(pathW)
    std::string directory;
    std::string directoryA;
    std::wstring directoryW;
    std::string path;
    std::string pathA;
    std::wstring pathW;
    std::int32_t isFile; // 0 for a folder (a link to one too), else 1
};

// An item exists at the path and it is a folder.
bool directoryExists(const std::string& path);
bool directoryExists(const std::wstring& path);

// Without recursive: one mkdir, true only when it made the folder. With
// recursive: every prefix ending before a "/" (a leading "/" never alone),
// then the whole path, is created in turn. A creation sets the result true;
// "already exists" sets it false and goes on; "path not found" (a missing
// parent, a component that is a file) sets it false and stops; any other
// failure leaves it and goes on. So a path that exists completely gives false.
bool createDirectory(const std::string& path, bool recursive = false);
bool createDirectory(const std::wstring& path, bool recursive = false);

// The entries of one folder, not recursive, in byte order of their names;
// "." and ".." never appear, names beginning with "." do. A missing path, a
// file or an unreadable folder gives an empty vector. The records are new
// heap objects the caller owns and deletes.
std::vector<FileEntry*> listDirectory(const std::string& path);
std::vector<FileEntry*> listDirectory(const std::wstring& path);

// Removes the folder. With recursive, its content goes first: files and
// links are unlinked (a link is never followed), sub-folders are emptied and
// removed the same way; what cannot be removed stays with the folders above
// it. The result is whether the folder itself went. A path that is a link to
// a folder is removed as a link in both modes; its target stays.
bool deleteDirectory(const std::string& path, bool recursive = false);
bool deleteDirectory(const std::wstring& path, bool recursive = false);

// False when the path names no folder; else whether it has no entries.
bool isDirectoryEmpty(const std::string& path);
bool isDirectoryEmpty(const std::wstring& path);
// The number of entries; 0 when the path names no folder.
std::uint64_t countDirectoryEntries(const std::string& path);
std::uint64_t countDirectoryEntries(const std::wstring& path);

// Whether the program may create and delete files and folders in directory:
// writes "test" to directory/fileName (a new file put in that name's place,
// so a link or anything else standing there is replaced, never written
// through), deletes it, creates directory/
// folderName and removes it; the last step's result is the result, and any
// failing step gives false at once without undoing the earlier ones. Empty
// names become "accessibility_test_folder" and "accessibility_test_file". A
// missing directory gives false and nothing is created.
bool testAccessibility(const std::string& directory, const std::string& folderName = "",
                       const std::string& fileName = "");
bool testAccessibility(const std::wstring& directory, const std::wstring& folderName = L"",
                       const std::wstring& fileName = L"");

} // namespace Trellum
