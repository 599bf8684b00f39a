#pragma once
// The in-process fixture of the patcher's tests: a fresh state whose program
// folder is a temporary folder of the test, message boxes recorded and
// answered by the test, colour output off.

#include "patcher/state.h"
#include "platform/message_box.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace patchertest {

struct ShownBox {
    std::string caption;
    std::string text;
};

class PatcherFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string read(const std::string& name) const { return testsupport::readBytes(path(name)); }
    void write(const std::string& name, const std::string& content) const
    {
        testsupport::writeBytes(path(name), content);
    }

    testsupport::TempFolder folder_{"patcher_test"};
    const std::string dir_{folder_.path()};
    std::vector<ShownBox> boxes_;
    platform::MessageBoxAnswer answer_ = platform::MessageBoxAnswer::No;
};

} // namespace patchertest
