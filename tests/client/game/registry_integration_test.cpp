/*
 * Runs the client's registration against temporary XDG folders and reads back what it left in the
 * registry store and the desktop entry. The fixture sets both variables before a test body starts,
 * so registerClient and the later reads meet the same private store, and it puts the old values
 * back afterwards. The tests cover a first start, a start over older values and folders that
 * cannot be written. The last test needs no fixture, as it passes its paths straight to the
 * desktop entry functions.
 */
#include "client/environment.h"
#include "platform/desktop_entry.h"
#include "tests/support/temp_folder.h"
#include "trellum/registry.h"
#include "trellum/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Private XDG data and configuration folders for the registry store and the
// desktop entry.
class RegistryIntegration : public ::testing::Test {
protected:
    RegistryIntegration()
    {
        saveAndSet("XDG_CONFIG_HOME", savedConfig_, config_.path());
        saveAndSet("XDG_DATA_HOME", savedData_, data_.path());
    }
    ~RegistryIntegration() override
    {
        restore("XDG_CONFIG_HOME", savedConfig_);
        restore("XDG_DATA_HOME", savedData_);
    }

    static void saveAndSet(const char* name, std::optional<std::string>& saved, const std::string& value)
    {
        // The text is copied before setenv, which may invalidate the pointer from getenv. A
        // variable that was not set leaves saved empty, and restore then unsets it.
        if (const char* old = std::getenv(name))
            saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    static void restore(const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    // Opens the store anew for each question. The bracketed answers keep a missing key or value
    // apart from one that exists and is empty, as "URL Protocol" is expected to be.
    static std::string value(const std::string& key, const std::string& name)
    {
        Trellum::Registry registry(Trellum::Registry::CurrentUser, Trellum::Registry::readWriteAccess);
        if (!registry.openExisting(key))
            return "<no key>";
        if (!registry.valueExists(name))
            return "<no value>";
        return registry.getString(name, "<default>");
    }

    std::string entryPath() const { return data_.path() + "/applications/cvaclient.desktop"; }

    testsupport::TempFolder config_{"registry_config"};
    testsupport::TempFolder data_{"registry_data"};
    std::optional<std::string> savedConfig_;
    std::optional<std::string> savedData_;
};

TEST_F(RegistryIntegration, WritesTheAppPathAndTheUrlScheme)
{
    CVAClient::registerClient();
    const std::string exe = Trellum::getModuleFileName();
    const std::string appPaths = "Software/Microsoft/Windows/CurrentVersion/App Paths/" + exe;
    EXPECT_EQ(value(appPaths, ""), Trellum::getModulePath());
    EXPECT_EQ(value(appPaths, "Path"), Trellum::getModuleDirectory());
    EXPECT_EQ(value("Software/Classes/CVAClient", ""), "URL:CVAClient Protocol");
    EXPECT_EQ(value("Software/Classes/CVAClient", "URL Protocol"), "");
    EXPECT_EQ(value("Software/Classes/CVAClient/DefaultIcon", ""), exe + ",102");
    EXPECT_EQ(value("Software/Classes/CVAClient/shell/open/command", ""), exe + " \"%1\"");
    EXPECT_EQ(testsupport::readBytes(entryPath()), "[Desktop Entry]\nType=Application\nName=Corvessa\nExec=\"" +
                                                       Trellum::getModulePath() +
                                                       "\" %u\nMimeType=x-scheme-handler/cvaclient;\n"
                                                       "NoDisplay=true\nTerminal=false\n");
}

TEST_F(RegistryIntegration, ValuesAreRewrittenAtEveryStart)
{
    {
        // The inner scope ends this object before registerClient runs on the same store.
        Trellum::Registry registry(Trellum::Registry::CurrentUser, Trellum::Registry::readWriteAccess);
        ASSERT_TRUE(registry.open("Software/Classes/CVAClient/DefaultIcon", true));
        registry.setString(std::string(), std::string("stale"));
    }
    ::mkdir((data_ / "applications").c_str(), 0700);
    testsupport::writeBytes(data_ / "applications/other.desktop", "x");
    // "old" holds no "Exec=", so finding that text at the end proves the entry was replaced.
    testsupport::writeBytes(entryPath(), "old");
    CVAClient::registerClient();
    EXPECT_EQ(value("Software/Classes/CVAClient/DefaultIcon", ""), Trellum::getModuleFileName() + ",102");
    EXPECT_EQ(testsupport::readBytes(data_ / "applications/other.desktop"), "x");
    EXPECT_NE(testsupport::readBytes(entryPath()).find("Exec="), std::string::npos);
}

TEST_F(RegistryIntegration, ApplicationsFolderThatIsAFileIsSilent)
{
    // A plain file takes the folder's name, so no entry can be made below it; the registry values
    // must still be written.
    testsupport::writeBytes(data_ / "applications", "not a folder");
    CVAClient::registerClient();
    EXPECT_EQ(testsupport::readBytes(data_ / "applications"), "not a folder");
    EXPECT_EQ(value("Software/Classes/CVAClient", ""), "URL:CVAClient Protocol");
}

TEST_F(RegistryIntegration, UnwritableFoldersAreSilent)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    // Mode 0500 allows reading and searching but no new files. Root is not held back by these
    // bits, hence the skip above.
    ASSERT_EQ(::mkdir((data_ / "applications").c_str(), 0500), 0);
    ::chmod(config_.path().c_str(), 0500);
    CVAClient::registerClient();
    EXPECT_FALSE(testsupport::exists(entryPath()));
    EXPECT_EQ(value("Software/Classes/CVAClient", ""), "<no key>");
}

TEST(DesktopEntry, PathsThatCannotStandOnTheExecLine)
{
    // A blank is accepted because the path stands in quotes on the Exec line. A quote, backtick,
    // dollar sign or backslash keeps a meaning inside those quotes, a percent sign starts a field
    // code, and a line break would end the line.
    const std::pair<std::string, bool> rows[] = {
        {"/opt/Corvessa/CVAClient", true}, {"/home/a b/Corvessa/CVAClient", true}, {"", false},
        {"/a\"b/CVAClient", false},        {"/a`b/CVAClient", false},            {"/a$b/CVAClient", false},
        {"/a\\b/CVAClient", false},        {"/a%b/CVAClient", false},            {"/a\nb/CVAClient", false},
        {"/a\tb/CVAClient", false},
    };
    for (const auto& [path, accepted] : rows)
        EXPECT_EQ(platform::isDesktopExecPath(path), accepted) << path;
    testsupport::TempFolder folder("desktop_entry");
    // The bad path must be turned down before anything is created, which the missing apps folder
    // shows; the good path then creates it.
    EXPECT_FALSE(platform::writeUrlSchemeDesktopEntry(folder / "apps/cvaclient.desktop", "/x\n/CVAClient"));
    EXPECT_FALSE(testsupport::exists(folder / "apps"));
    EXPECT_TRUE(platform::writeUrlSchemeDesktopEntry(folder / "apps/cvaclient.desktop", "/x/CVAClient"));
}

} // namespace
