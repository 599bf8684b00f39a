// The colour themes file: which sections become themes, the file defaults,
// and files that are missing or broken.

#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

using namespace CVAClient;

// Each test writes a themes file into a temporary folder, has the interface load it, and compares
// the resulting list of themes. The folder is made the working directory first, because the loader
// finds the file through it. The list is static and loading appends to it, so it is emptied before
// and after each test, and within a test wherever a new load should start from nothing.
class GuiThemes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes the folder only. The file stays absent until a test writes it, which the test
        // without a file depends on.
        std::filesystem::create_directories(folder_ / "Data");
        setWorkingDirectories(folder_.path(), folder_.path());
        Gui::colorThemes.clear();
    }
    void TearDown() override
    {
        Gui::colorThemes.clear();
        // The temporary folder belongs to this fixture object and is destroyed after TearDown, so
        // later tests must not keep pointing at it.
        setWorkingDirectories(".", ".");
    }
    void write(const std::string& text) { testsupport::writeBytes(folder_ / "Data/GuiColorThemes.ini", text); }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> list;
        for (const GuiColorTheme& theme : Gui::colorThemes)
            list.push_back(theme.title);
        return list;
    }

    // The test framework builds a new fixture for each test, so no test sees a file written by
    // another.
    testsupport::TempFolder folder_{"corvessa_themes"};
};

TEST_F(GuiThemes, SectionsCountUpToTheFirstMissingNumber)
{
    // Sections are looked up as "1", "2" and so on until one is missing, so "[4]" after "[2]" is
    // never reached, and "[0]" and "[01]" match no number. "Current" comes first in every row,
    // even for an empty file.
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"[1]\ntitle=A\n[2]\ntitle=B\n[4]\ntitle=D\n", {"Current", "A", "B"}},
        {"[1]\ntitle=A\n[other]\ntitle=X\n", {"Current", "A"}},
        {"title=A\n", {"Current"}},
        {"", {"Current"}},
        {"[0]\ntitle=Zero\n", {"Current"}},
        {"[01]\ntitle=Padded\n", {"Current"}},
    };
    for (const auto& [text, expected] : rows) {
        Gui::colorThemes.clear();
        write(text);
        Gui::loadColorThemes();
        EXPECT_EQ(titles(), expected) << text;
    }
}

TEST_F(GuiThemes, MissingKeysTakeTheFileDefaults)
{
    // The unknown key is passed over without spoiling the section around it.
    write("[1]\ntitle=Night\nunknownKey=1\n");
    Gui::loadColorThemes();
    // Fatal on failure, since the code below indexes the second element.
    ASSERT_EQ(Gui::colorThemes.size(), 2u);
    const GuiColorTheme& current = Gui::colorThemes[0];
    EXPECT_EQ(current.id, "current");
    // The built-in entry is transparent here, unlike a theme from the file, whose missing colours
    // become visible defaults.
    EXPECT_EQ(current.active, sf::Color(0, 0, 0, 0));
    const GuiColorTheme& night = Gui::colorThemes[1];
    EXPECT_EQ(night.id, "unknown");
    EXPECT_EQ(night.title, "Night");
    EXPECT_EQ(night.active, sf::Color(0, 255, 255, 255));
    EXPECT_EQ(night.background, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(night.defaultColor, sf::Color(255, 0, 255, 255));
    // Disabled and selected share the same grey and differ in alpha alone, so comparing red, green
    // and blue would not tell them apart.
    EXPECT_EQ(night.disabled, sf::Color(127, 127, 127, 255));
    EXPECT_EQ(night.foreground, sf::Color(255, 255, 255, 255));
    EXPECT_EQ(night.hover, sf::Color(0, 255, 0, 255));
    EXPECT_EQ(night.pressed, sf::Color(255, 0, 0, 255));
    EXPECT_EQ(night.selected, sf::Color(127, 127, 127, 127));
}

TEST_F(GuiThemes, ColoursReadInAnyNotationAndUnreadableOnesAreTransparent)
{
    testsupport::ClientLogCapture capture(&Log::guiLogger);
    setWorkingDirectories(folder_.path(), folder_.path());
    // "#102030" reads as 16, 32, 48 with full alpha. The broken "rgba(300,x" ends up equal to the
    // valid "rgba(0,0,0,0.00)", so a theme's colour alone does not reveal that its text was
    // unreadable.
    write("[1]\nid=sea\ncolorActive=#102030\ncolorHover=rgba(300,x\ncolorPressed=rgba(0,0,0,0.00)\n");
    Gui::loadColorThemes();
    EXPECT_TRUE(capture.texts().empty()) << "the parser's result is taken as it is";
    ASSERT_EQ(Gui::colorThemes.size(), 2u);
    EXPECT_EQ(Gui::colorThemes[1].id, "sea");
    EXPECT_EQ(Gui::colorThemes[1].active, sf::Color(16, 32, 48, 255));
    EXPECT_EQ(Gui::colorThemes[1].hover, sf::Color(0, 0, 0, 0));
    EXPECT_EQ(Gui::colorThemes[1].pressed, sf::Color(0, 0, 0, 0));
}

TEST_F(GuiThemes, NoFileLeavesTheListEmptyAndASecondLoadAppends)
{
    // Without a file not even "Current" is added, in contrast to an empty file.
    Gui::loadColorThemes();
    EXPECT_TRUE(Gui::colorThemes.empty());
    std::filesystem::create_directories(folder_ / "Data/GuiColorThemes.ini");
    Gui::loadColorThemes();
    EXPECT_TRUE(Gui::colorThemes.empty()) << "a folder of that name is no themes file";
    // The folder has to go before a file of the same name can be written.
    std::filesystem::remove(folder_ / "Data/GuiColorThemes.ini");

    write("[1]\ntitle=A\n");
    Gui::loadColorThemes();
    Gui::loadColorThemes();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Current", "A", "Current", "A"}));
}

TEST_F(GuiThemes, AFileThatCannotBeReadStillGivesCurrent)
{
    // Permission bits do not stop root from reading, so the file would load normally and the
    // expectation could not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    write("[1]\ntitle=A\n");
    // The file exists but cannot be opened, which counts differently from a missing one: "Current"
    // is still added.
    std::filesystem::permissions(folder_ / "Data/GuiColorThemes.ini", std::filesystem::perms::none);
    Gui::loadColorThemes();
    std::filesystem::permissions(folder_ / "Data/GuiColorThemes.ini", std::filesystem::perms::owner_all);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Current"}));
}

TEST_F(GuiThemes, AMegabyteOfJunkGivesCurrentOnly)
{
    std::string junk;
    // The size ends the loop, not the counter, so the text reaches at least 1048576 bytes. Its
    // lines contain brackets and equals signs, but no section named "1".
    for (int i = 0; junk.size() < (1u << 20); ++i)
        junk += "junk line " + std::to_string(i) + " ]]][[ ==\n";
    write(junk);
    Gui::loadColorThemes();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Current"}));
}

} // namespace
