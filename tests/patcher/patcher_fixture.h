#pragma once
// The in-process fixture of the patcher's tests: a fresh state whose program
// folder is a temporary folder of the test, message boxes recorded and
// answered by the test, colour output off.

#include "patcher/state.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace patchertest {

struct ShownBox {
    std::string caption;
    std::string text;
};

// A new folder under /tmp; removed with removeFolder.
std::string makeTemporaryFolder();
void removeFolder(const std::string& path);
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);
// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& path);

class PatcherFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string read(const std::string& name) const { return readWholeFile(path(name)); }
    void write(const std::string& name, const std::string& content) const { writeWholeFile(path(name), content); }

    std::string dir_;
    std::vector<ShownBox> boxes_;
    platform::MessageBoxAnswer answer_ = platform::MessageBoxAnswer::No;
};

} // namespace patchertest
