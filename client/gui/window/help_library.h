#pragma once
// The help library that the help window browses: plain-text pages (".txt",
// compared exactly) in folders, shipped as the archive "Data/HelpPlain.zip"
// or, only when that file is missing, as the folder "Data/HelpPlain" below
// the working directory. Names may carry an order number ("3.") and an
// expand mark ("+." expanded, "-." collapsed) that the labels drop. Nothing
// is sorted: archive order for the archive, byte order of the names for the
// folder.
//
// Reading a tree touches only names, times and sizes; pages are read one at
// a time on demand. Every failure becomes an error page ("Error\n====\n" and
// a message naming the path relative to the working directory), never an
// exception. The folder walk does not follow symbolic links, and an archive
// entry name only finds the entry inside its archive, so every page read
// lies inside the library. Pure file work, no interface code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

class HelpLibrary {
public:
    // Whether a folder starts expanded, collapsed, or as the tree sets it.
    enum class Expand { Default, Expanded, Collapsed };

    // One file or folder of the library.
    struct Entry {
        std::string label;
        // The file or folder name without its path.
        std::string name;
        bool folder = false;
        Expand expand = Expand::Default;
        // Pages: the folder path + "/" + the names, or the archive path +
        // "/" + the entry name. Empty for folders.
        std::string filePath;
        // Pages of the archive: the archive and the entry as stored.
        bool fromBundle = false;
        std::string archivePath;
        std::string entryName;
        // Seconds since 1970 (0 when unknown) and bytes (uncompressed).
        std::int64_t fileChanged = 0;
        std::int64_t fileSize = 0;
        std::vector<Entry> children;
    };

    // Entries larger than this are refused: a page is a text. Read whole, a
    // file or archive entry of some gigabytes (an entry's stated size is
    // the archive's word) took all the memory the client had, for one click
    // on a page.
    static constexpr std::int64_t maximumPageSize = 16 * 1024 * 1024;
    // A bundle larger than this is not opened: a library of pages and
    // pictures holds a few megabytes.
    static constexpr std::size_t maximumBundleSize = std::size_t{1} << 30;

    // The longest file or folder name of the library, in bytes: longer than
    // any system's file names (255 characters, 765 bytes in UTF-8).
    static constexpr std::size_t longestName = 1024;

    // The most levels of a tree: an entry lies in at most 63 folders. A ZIP
    // entry name has room for some 32,000 levels, and the window's walks over
    // a chain that deep take minutes; what lies deeper is left out with one
    // warning for the library.
    static constexpr std::size_t mostLevels = 64;

    // "3.Map.txt" -> "Map", "2.+.Interface" -> "Interface", "Read me?.txt"
    // -> "Read me?" (the pattern does not match; only ".txt" goes). A name
    // longer than longestName is not matched.
    static std::string pageLabel(const std::string& name);
    // Archive entries whose file or folder names (one of them) are longer
    // than longestName: the tree leaves them out with a warning.
    static bool isOverlongEntry(const std::string& entryName);
    // Archive entries the tree leaves out: "", "/" and names ending in
    // "../" or "./".
    static bool isSkippedEntry(const std::string& entryName);
    // "+." anywhere expands, else "-." anywhere collapses.
    static Expand expandMark(const std::string& name);

    // The working directory + "/Data/HelpPlain.zip" and "/Data/HelpPlain".
    static std::string bundlePath();
    static std::string directoryPath();
    // The path without the working directory in front ("/Data/...").
    static std::string relativePath(const std::string& path);
    static std::string errorPage(const std::string& message);
    static bool isErrorPage(const std::string& text);

    // The archive's tree in archive order. A failure leaves its error page
    // in error and keeps the entries read before it.
    static std::vector<Entry> readBundleTree(const std::string& archive, std::string& error);
    // The folder's tree, names in byte order, symbolic links left out:
    // followed, a link to a folder above it repeated that folder inside
    // itself down to the last level, two such links doubling the tree at
    // every level, and the window hung building it.
    // Both trees hold at most mostLevels levels.
    static std::vector<Entry> readDirectoryTree(const std::string& folder);

    // A page's raw text, or its error page.
    static std::string readFromBundle(const std::string& archive, const std::string& entry);
    static std::string readFromDirectory(const std::string& path);
    // The page of an entry: from its archive or from its file; "No file
    // specified!" for a folder.
    static std::string readPage(const Entry& entry);
};

} // namespace CVAClient
