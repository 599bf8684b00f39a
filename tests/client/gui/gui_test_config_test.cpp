// The interface test environment's configuration: every switch defaults to
// on and is written once, with every key read, the first time; a file that
// exists is never rewritten; values that cannot be read switch off.

#include "client/gui/gui_test_config.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"
#include "trellum/ini.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;

// Gives each test its own temporary folder as both working directories, so the ini file one test
// leaves behind is not seen by the next.
class GuiTestConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir((folder_ / "Configuration").c_str(), 0700);
        setWorkingDirectories(folder_.path(), folder_.path());
    }
    // The result is ignored because many tests have already unloaded, and a second unload returns
    // false. It matters when an ASSERT ends a test early: a configuration left open would make the
    // next load return false.
    void TearDown() override { guiTestConfigUnload(); }

    std::string path() const { return folder_ / "Configuration/testEnvironment.gui.ini"; }

    testsupport::TempFolder folder_{"gui_test_config"};
};

TEST_F(GuiTestConfig, AFirstRunWritesEveryKeyItReadAsOneInSortedNarrowCrLfText)
{
    // The result tells whether a file was read, not whether a configuration is open: after this
    // false, guiTestConfig() is set and the reads below get their default of 1.
    EXPECT_FALSE(guiTestConfigLoad()) << "a missing file is read as an empty configuration";
    ASSERT_NE(guiTestConfig(), nullptr);
    EXPECT_EQ(guiTestConfigPath(), path());
    // Read in run order, not in the written order.
    EXPECT_TRUE(guiTestConfigInt("windows", "", 1));
    EXPECT_TRUE(guiTestConfigInt("guiTestWindowWatcher", "testWindows", 1));
    EXPECT_TRUE(guiTestConfigInt("profiler", "", 1));
    EXPECT_TRUE(guiTestConfigInt("guiTestWidgetTreeBox", "testWidgets", 1));
    EXPECT_TRUE(guiTestConfigInt("guiTestWidgetButton", "testWidgets", 1));
    EXPECT_TRUE(guiTestConfigInt("guiTestWindow", "testWindows", 1));
    // The refused load leaves the open configuration alone: the keys read before it still reach
    // the file at unload.
    EXPECT_FALSE(guiTestConfigLoad()) << "a second load while one is open";
    EXPECT_TRUE(guiTestConfigUnload());
    EXPECT_EQ(guiTestConfig(), nullptr);
    // Unload does the writing, so the file is compared only after it. Keys without a section come
    // first and have no header; each section then follows a blank line, with sections and keys in
    // alphabetical order.
    EXPECT_EQ(testsupport::readBytes(path()), "profiler=1\r\nwindows=1\r\n"
                                              "\r\n[testWidgets]\r\nguiTestWidgetButton=1\r\nguiTestWidgetTreeBox=1\r\n"
                                              "\r\n[testWindows]\r\nguiTestWindow=1\r\nguiTestWindowWatcher=1\r\n");
}

TEST_F(GuiTestConfig, AnExistingFileIsNeverRewrittenThoughMoreKeysWereRead)
{
    testsupport::writeBytes(path(), "widgets=1\n");
    EXPECT_TRUE(guiTestConfigLoad());
    // The default here is 0, so true can only come from the file; the two reads below find no key
    // and get their default of 1.
    EXPECT_TRUE(guiTestConfigInt("widgets", "", 0));
    EXPECT_TRUE(guiTestConfigInt("windows", "", 1));
    EXPECT_TRUE(guiTestConfigInt("guiTestWindowMap", "testWindows", 1));
    EXPECT_TRUE(guiTestConfigUnload());
    EXPECT_EQ(testsupport::readBytes(path()), "widgets=1\n");
}

TEST_F(GuiTestConfig, WithoutAConfigurationEverySwitchIsOffAndCloseFails)
{
    // The default of 1 is not used when nothing is open.
    EXPECT_FALSE(guiTestConfigInt("widgets", "", 1));
    EXPECT_FALSE(guiTestConfigUnload());
}

struct GuiTestConfigValue {
    const char* value;
    bool on;
};

TEST_F(GuiTestConfig, ValuesReadAsTheirNumberAndThoseBeyondThirtyTwoBitsAsOffWithOneWarning)
{
    // Empty and non-numeric values count as 0 without a warning. "1e3" is on whether it reads as 1
    // or 1000, and 99999999999 is the one row that must warn.
    const GuiTestConfigValue rows[] = {{"1", true},    {"0", false},  {"", false},          {"abc", false},
                                       {"-1", true},   {"1e3", true}, {"99999999999", false}, {" 7 ", true}};
    for (const GuiTestConfigValue& row : rows) {
        SCOPED_TRACE(std::string("value \"") + row.value + "\"");
        // A new capture for each row keeps the warning of one value out of the count for the next.
        testsupport::ClientLogCapture capture(&Log::guiLogger);
        ::mkdir((folder_ / "Configuration").c_str(), 0700);
        setWorkingDirectories(folder_.path(), folder_.path());
        testsupport::writeBytes(path(), std::string("[testWidgets]\r\nguiTestWidgetMatrix=") + row.value + "\r\n");
        ASSERT_TRUE(guiTestConfigLoad());
        // The default is 1, so a row expected off proves that the value was read and not replaced
        // by the default.
        EXPECT_EQ(guiTestConfigInt("guiTestWidgetMatrix", "testWidgets", 1), row.on);
        int warnings = 0;
        for (const testsupport::CapturedLine& line : capture.lines())
            warnings += line.level == Trellum::Logger::Warning && line.text.find("guiTestWidgetMatrix") != std::string::npos;
        EXPECT_EQ(warnings, std::string(row.value) == "99999999999" ? 1 : 0);
        EXPECT_TRUE(guiTestConfigUnload());
    }
}

TEST_F(GuiTestConfig, BadFilesAreReadAsFarAsTheyGoAndLeftAsTheyAre)
{
    // A folder where the file belongs: nothing read, nothing written.
    ::mkdir(path().c_str(), 0700);
    EXPECT_FALSE(guiTestConfigLoad());
    EXPECT_TRUE(guiTestConfigInt("widgets", "", 1));
    EXPECT_TRUE(guiTestConfigUnload());
    ::rmdir(path().c_str());

    // Junk, duplicate keys, unknown sections and a line cut short.
    std::string junk(1 << 20, '\x01');
    // The first line break ends the megabyte of junk. "[]" returns to the section with the empty
    // name, so the keys after it are found under "".
    junk += "\n[unknown]\nx=y\n[]\nwidgets=1\nwidgets=0\nwindows";
    testsupport::writeBytes(path(), junk);
    EXPECT_TRUE(guiTestConfigLoad());
    EXPECT_FALSE(guiTestConfigInt("widgets", "", 1)) << "the last of repeated keys wins";
    // A key without "=" counts as missing and gets the default 1; read as an empty value it would
    // be off.
    EXPECT_TRUE(guiTestConfigInt("windows", "", 1));
    EXPECT_TRUE(guiTestConfigUnload());
    EXPECT_EQ(testsupport::readBytes(path()), junk);
}

TEST_F(GuiTestConfig, AFolderThatCannotBeWrittenLeavesTheRunWithoutAFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    ::chmod((folder_ / "Configuration").c_str(), 0500);
    EXPECT_FALSE(guiTestConfigLoad());
    EXPECT_TRUE(guiTestConfigInt("widgets", "", 1));
    // The failed write is reported, yet the configuration is closed all the same, as the next line
    // checks.
    EXPECT_FALSE(guiTestConfigUnload());
    EXPECT_EQ(guiTestConfig(), nullptr);
    EXPECT_FALSE(testsupport::exists(path()));
    ::chmod((folder_ / "Configuration").c_str(), 0700);
}

} // namespace
