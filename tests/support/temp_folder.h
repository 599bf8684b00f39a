#pragma once
// A temporary folder for the tests that touch the disk, and the few plain
// file operations they check results with. Nothing here uses the code under
// test, so a fault in it cannot hide a fault in the helpers.

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh folder <parent>/<prefix>XXXXXX (its real path, no trailing "/";
// the parent is /tmp unless given), made by the constructor, which throws
// std::runtime_error when it cannot. The
// destructor gives every folder below it (links not followed) its owner's
// rights back, so that tests of denied access clean up too, and removes it
// with everything in it.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "corvessa_test", std::string_view parent = "/tmp");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of an item in the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted byte-wise.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// The file's bytes; "" when it cannot be read.
std::string readBytes(const std::string& path);
// Creates or empties the file and writes the bytes, NULs included.
void writeBytes(const std::string& path, std::string_view content);
// Something, a dangling link too, is there.
bool exists(const std::string& path);
// The names in a folder, sorted byte-wise; empty when it cannot be read.
std::vector<std::string> entryNames(const std::string& folder);

} // namespace testsupport
