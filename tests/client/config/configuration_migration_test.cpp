/*
 * Checks how the files of an earlier release are taken over into the present settings. The tests
 * write old files into the data folder, run load() or a single import step, and then compare
 * settings, tables, log lines and the files on disk. The step migrate0 reads the "Launcher"
 * folder, and migrate1 reads "CVAClient.ini" and "CVABookmarks.ini"; what they import is renamed
 * with ".migrated" at the end, so that a later start does not import it again. The import also
 * runs once per process, so a test that needs a second run must first reset that state through
 * resetTables() or resetMigrationForTesting().
 */
#include "configuration_fixture.h"

#include "client/config/screen_size.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace configtest;

namespace {

using testsupport::readBytes;

// Looks at the entry itself and does not follow a link. The mask keeps the nine permission bits,
// so the result can be compared directly with the two constants below.
fs::perms modeOf(const std::string& path)
{
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

constexpr fs::perms ownerFile = fs::perms::owner_read | fs::perms::owner_write;
// A folder also needs the execute bit, since its owner could not open the files inside without it.
constexpr fs::perms ownerFolder = fs::perms::owner_all;

class ConfigurationMigration : public ConfigurationFixture {
protected:
    std::string old(const std::string& name) const { return data_ + "/" + name; }

    std::string keyText(const std::string& action) const
    {
        const auto& stored = keyProperties();
        const auto it = stored.find(action);
        return it != stored.end() && it->second != nullptr ? it->second->get() : "<none>";
    }

    // Runs the old settings file's import alone on this content.
    bool importOld(const std::string& content)
    {
        writeBytes(old("CVAClient.ini"), content);
        // Without this reset a second import in the same test would do nothing, as the import runs
        // once per process.
        resetMigrationForTesting();
        const bool imported = migrate1();
        // Frees the set-aside name for the next call. There are ten such names, the plain one and
        // .1 to .9, so a table of more than ten rows would otherwise run out of them.
        fs::remove(old("CVAClient.ini.migrated"));
        return imported;
    }

    // The scenario a player who updates from an earlier release brings.
    void writeOldInstallation()
    {
        // The program knows the filters Spam and Links. Trade appears in the old settings alone,
        // which makes it the case of a filter without a definition.
        writeBytes(program_ + "/Data/ChatFilters.ini", "[Spam]\r\nword=x\r\n[Links]\r\nword=y\r\n");
        writeBytes(old("CVAClient.ini"),
                   "[video]\r\nfullscreen=1\r\nborderless=1\r\nantialiasing=3\r\nresolution=1920;1080\r\n"
                   "[sound]\r\nmusicEnable=0\r\nmusicVolume=35\r\n"
                   "[client]\r\nlastuser=bob\r\nlastport=4015\r\n"
                   "[logging]\r\nsettingsLevel=Debug\r\nfileLogging=1\r\n"
                   "[user.bOB]\r\npassword=s3cretBob\r\naction00=Laser\r\n"
                   "[filter]\r\nSpam=false\r\nLinks=true\r\nTrade=true\r\n"
                   "[ignore]\r\nignore00=griefer\r\n"
                   "[keys]\r\nAction_13=\r\nForward=Up\r\nTarget=\r\n");
        writeBytes(old("CVABookmarks.ini"), "[Home]\r\nx=100\r\ny=200\r\n");
        // The launcher's files write slots without padding ("action3"), while the old settings
        // file pads them to two digits ("action00").
        writeBytes(old("Launcher/OldData/alice.ini"),
                   "[character]\r\nusername=  alice  \r\npassword=s3cretAlice\r\naction3=Scan\r\n");
        // The same character as in alice.ini in other letter case and without a password. It must
        // neither add a second entry nor empty the stored password.
        writeBytes(old("Launcher/OldData/zed.ini"), "[character]\r\nusername=ALICE\r\n");
    }
};

} // namespace

TEST_F(ConfigurationMigration, OldInstallationIsImportedSetAsideAndSavedAsGroupFiles)
{
    writeOldInstallation();
    // A group file that the import must not read.
    writeBytes(file("gui"), "cursorBlinkRate=123\r\n");
    // Values the old release's fallbacks must replace.
    Settings::audio::soundEnabled.set(false);
    Settings::gameplay::criticalDamage.set(true);
    Settings::gameplay::helpTips.set(false);

    ASSERT_TRUE(load());
    // In the run that imports, load() does not read the group files. The blink rate therefore
    // stays at its default of 250 and does not become the 123 written above.
    EXPECT_EQ(count("Debug", "Configurator::load Load common properties..."), 0u);
    EXPECT_EQ(Settings::gui::cursorBlinkRate.get(), 250);
    // The launcher's line names the folder that was found, not where it went.
    EXPECT_EQ(count("Debug", "Configurator::migrate0 Importing old data from '" + old("Launcher/OldData") + "'!"), 1u);

    // The old file sets both fullscreen and borderless, and borderless wins.
    EXPECT_EQ(Settings::video::mode.get(), "Borderless");
    EXPECT_EQ(Settings::video::resolutionWidth.get(), 1920u);
    EXPECT_EQ(Settings::video::resolutionHeight.get(), 1080u);
    // The old value 3 is not an accepted level and becomes 0.
    EXPECT_EQ(Settings::video::antialiasing.get(), 0u);
    EXPECT_FALSE(Settings::audio::musicEnabled.get());
    // The old file has no key for this one. It was set to false before the load, so true shows
    // that the import wrote its own fallback.
    EXPECT_TRUE(Settings::audio::soundEnabled.get());
    EXPECT_EQ(Settings::audio::musicVolume.get(), 35.0f);
    EXPECT_FALSE(Settings::gameplay::criticalDamage.get());
    EXPECT_TRUE(Settings::gameplay::helpTips.get());
    EXPECT_EQ(Settings::client::lastCharacter.get(), "bob");
    EXPECT_EQ(Settings::client::lastPort.get(), 4015u);
    EXPECT_EQ(Settings::logging::configurationLevel.get(), "Debug");
    EXPECT_TRUE(Settings::logging::fileLogging.get());

    // Names are brought to one form, with a capital first and small letters after: "alice" becomes
    // "Alice" and "bOB" becomes "Bob".
    EXPECT_EQ(characterNames(), (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(getCharacterPassword("Alice"), "s3cretAlice");
    EXPECT_EQ(characterActionProperty("Alice", 3)->get(), "Scan");
    EXPECT_EQ(getCharacterPassword("Bob"), "s3cretBob");
    EXPECT_EQ(characterActionProperty("Bob", 0)->get(), "Laser");
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{100, 200}));

    EXPECT_FALSE(isFilterEnabled("Spam"));
    EXPECT_TRUE(isFilterEnabled("Links"));
    EXPECT_TRUE(hasFilter("Trade"));
    // The old file says Trade=true, but a filter the program has no definition for is added
    // switched off.
    EXPECT_FALSE(isFilterEnabled("Trade"));
    auto* firstIgnore = dynamic_cast<ConfigurationPropertyString*>(ignoreSlots().at(0));
    ASSERT_NE(firstIgnore, nullptr);
    EXPECT_EQ(firstIgnore->getName(), "ignore00");
    EXPECT_EQ(firstIgnore->get(), "griefer");

    // An empty key is treated differently by action: Action_13 gets Numpad3 in its place, while
    // Target stays without a key and has the code -1.
    EXPECT_EQ(keyText("Action_13"), "Numpad3");
    EXPECT_EQ(keyText("Forward"), "Up");
    EXPECT_EQ(keyText("Target"), "");
    EXPECT_EQ(actionKeyByName("Action_13", false), 78);
    EXPECT_EQ(actionKeyByName("Forward", false), 73);
    EXPECT_EQ(actionKeyByName("Target", false), -1);

    // The interface lays out in the imported size from this run on.
    EXPECT_EQ(screenWidth, 1920u);
    EXPECT_EQ(screenHeight, 1080u);

    // The import changes settings in memory and the group files come from this save, so the second
    // start below depends on it.
    ASSERT_TRUE(save());
    const std::string characters = readBytes(file("characters"));
    EXPECT_NE(characters.find("[character.Alice]"), std::string::npos) << characters;
    EXPECT_NE(characters.find("[character.Bob]"), std::string::npos) << characters;
    EXPECT_NE(readBytes(file("keys")).find("Action_13=Numpad3\r\n"), std::string::npos);
    EXPECT_NE(readBytes(file("bookmarks")).find("[bookmark.Home]"), std::string::npos);

    // The old files are set aside, owner-only: they hold passwords.
    EXPECT_FALSE(testsupport::exists(old("CVAClient.ini")));
    EXPECT_FALSE(testsupport::exists(old("CVABookmarks.ini")));
    EXPECT_FALSE(testsupport::exists(old("Launcher")));
    // A rename alone would keep the permissions the files were created with, so these checks show
    // that the import narrows them, for folders as well as for the files inside.
    EXPECT_EQ(modeOf(old("CVAClient.ini.migrated")), ownerFile);
    EXPECT_EQ(modeOf(old("CVABookmarks.ini.migrated")), ownerFile);
    EXPECT_EQ(modeOf(old("Launcher.migrated")), ownerFolder);
    EXPECT_EQ(modeOf(old("Launcher.migrated/OldData")), ownerFolder);
    EXPECT_EQ(modeOf(old("Launcher.migrated/OldData/alice.ini")), ownerFile);
    EXPECT_EQ(modeOf(old("Launcher.migrated/OldData/zed.ini")), ownerFile);

    // A second start imports nothing and reads what was saved.
    resetTables();
    setWorkingDirectories(program_, data_);
    // Drops the first run's lines, so that the count below belongs to the second start alone.
    lines_.clear();
    ASSERT_TRUE(load());
    EXPECT_EQ(count("Debug", "Configurator::load Load common properties..."), 1u);
    EXPECT_EQ(Settings::video::mode.get(), "Borderless");
    EXPECT_EQ(Settings::audio::musicVolume.get(), 35.0f);
    EXPECT_EQ(characterNames(), (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(getCharacterPassword("Alice"), "s3cretAlice");
    EXPECT_EQ(characterActionProperty("Alice", 3)->get(), "Scan");
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{100, 200}));
    EXPECT_EQ(actionKeyByName("Forward", false), 73);
    EXPECT_FALSE(isFilterEnabled("Spam"));
    EXPECT_TRUE(isFilterEnabled("Links"));
    EXPECT_TRUE(testsupport::exists(old("CVAClient.ini.migrated")));
    // A numbered copy would mean that the second start had set something aside again.
    EXPECT_FALSE(testsupport::exists(old("CVAClient.ini.migrated.1")));
}

TEST_F(ConfigurationMigration, ImportRunsOncePerProcess)
{
    writeBytes(old("CVAClient.ini"), "[sound]\r\nmusicVolume=35\r\n");
    EXPECT_TRUE(migrate());
    writeBytes(old("CVAClient.ini"), "[sound]\r\nmusicVolume=45\r\n");
    // The new file is valid and would give 45. It is neither read nor renamed, because the first
    // call has used up the one import of this process.
    EXPECT_FALSE(migrate());
    EXPECT_EQ(Settings::audio::musicVolume.get(), 35.0f);
    EXPECT_TRUE(testsupport::exists(old("CVAClient.ini")));
}

TEST_F(ConfigurationMigration, OldVideoRows)
{
    // Each row gives the old lines, the antialiasing level before the import and the expected
    // result. A missing antialiasing key keeps the earlier level, as 4 stays 4 in the row without
    // keys, whereas a refused value such as 3, 32 or -8 gives 0. A resolution counts when it is
    // exactly two positive numbers; otherwise both sides stay at 1024 and 768.
    const struct {
        const char* keys;
        std::uint32_t antialiasingBefore;
        const char* mode;
        std::uint32_t antialiasing;
        std::uint32_t width;
        std::uint32_t height;
    } rows[] = {
        {"fullscreen=1\r\nborderless=1\r\n", 0, "Borderless", 0, 1024, 768},
        {"fullscreen=1\r\n", 0, "Fullscreen", 0, 1024, 768},
        {"", 0, "Windowed", 0, 1024, 768},
        {"fullscreen=0\r\nborderless=1\r\n", 0, "Borderless", 0, 1024, 768},
        {"antialiasing=8\r\n", 0, "Windowed", 8, 1024, 768},
        {"antialiasing=16\r\n", 0, "Windowed", 16, 1024, 768},
        {"antialiasing=3\r\n", 4, "Windowed", 0, 1024, 768},
        {"antialiasing=32\r\n", 0, "Windowed", 0, 1024, 768},
        {"antialiasing=-8\r\n", 4, "Windowed", 0, 1024, 768},
        {"", 4, "Windowed", 4, 1024, 768},
        {"resolution=1920;1080\r\n", 0, "Windowed", 0, 1920, 1080},
        {"resolution=1920\r\n", 0, "Windowed", 0, 1024, 768},
        {"resolution=1920;1080;60\r\n", 0, "Windowed", 0, 1024, 768},
        {"resolution=0;1080\r\n", 0, "Windowed", 0, 1024, 768},
        {"resolution=-1;768\r\n", 0, "Windowed", 0, 1024, 768},
        {"resolution=1920;abc\r\n", 0, "Windowed", 0, 1024, 768},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        // Differs from the expected mode of nearly all rows, so that "Windowed" can come only from
        // the import, even when the old file has neither mode key.
        Settings::video::mode.set("Fullscreen");
        Settings::video::antialiasing.set(row.antialiasingBefore);
        // Put back for each row, because a refused resolution leaves the sides as they are and the
        // 1920 of an earlier row would show.
        Settings::video::resolutionWidth.set(1024);
        Settings::video::resolutionHeight.set(768);
        ASSERT_TRUE(importOld(std::string("[video]\r\n") + row.keys));
        EXPECT_EQ(Settings::video::mode.get(), row.mode);
        EXPECT_EQ(Settings::video::antialiasing.get(), row.antialiasing);
        EXPECT_EQ(Settings::video::resolutionWidth.get(), row.width);
        EXPECT_EQ(Settings::video::resolutionHeight.get(), row.height);
    }
}

TEST_F(ConfigurationMigration, OldKeyRows)
{
    // The rows cover an empty key, a missing line and a text that names no key. "Numpad10" is
    // turned into "Numpad0", and an unknown name such as "Bogus" is kept as text but has the code
    // -1, so no key triggers the action.
    const struct {
        const char* action;
        const char* line;
        const char* text;
        std::int32_t code;
    } rows[] = {
        {"Action_13", "Action_13=", "Numpad3", 78}, {"Action_13", "", "Numpad3", 78},
        {"Action_10", "Action_10=", "0", 26},       {"Action_20", "Action_20=Numpad10", "Numpad0", 75},
        {"Action_20", "Action_20=", "Numpad0", 75}, {"Action_3", "Action_3=", "3", 29},
        {"Target", "Target=", "", -1},              {"Forward", "Forward=Bogus", "Bogus", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " / " + row.line);
        // Another key before, so that the row shows the import's own result.
        setActionKey(actionId(row.action), keyCode("F5"));
        // Makes sure the starting key is in place; otherwise a row could pass on a value left by
        // the row before.
        ASSERT_EQ(keyText(row.action), "F5");
        ASSERT_TRUE(importOld(std::string("[keys]\r\n") + row.line + "\r\n"));
        EXPECT_EQ(keyText(row.action), row.text);
        EXPECT_EQ(actionKeyByName(row.action, false), row.code);
    }
}

TEST_F(ConfigurationMigration, FileAlreadySetAsideOnceIsSetAsideUnderTheNextName)
{
    // Stands for an earlier import's copy, with a value of its own so that the two files can be
    // told apart afterwards.
    writeBytes(old("CVAClient.ini.migrated"), "[sound]\r\nmusicVolume=20\r\n");
    writeBytes(old("CVAClient.ini"), "[sound]\r\nmusicVolume=35\r\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(Settings::audio::musicVolume.get(), 35.0f);
    EXPECT_FALSE(testsupport::exists(old("CVAClient.ini")));
    // The earlier copy must keep its 20. A rename onto the same name would have replaced it.
    EXPECT_EQ(readBytes(old("CVAClient.ini.migrated")), "[sound]\r\nmusicVolume=20\r\n");
    EXPECT_EQ(readBytes(old("CVAClient.ini.migrated.1")), "[sound]\r\nmusicVolume=35\r\n");
    EXPECT_EQ(modeOf(old("CVAClient.ini.migrated.1")), ownerFile);
    ASSERT_TRUE(save());

    resetTables();
    setWorkingDirectories(program_, data_);
    ASSERT_TRUE(load());
    EXPECT_EQ(Settings::audio::musicVolume.get(), 35.0f);
    // The lines are not cleared between the two starts, so a count of one covers both and shows
    // that the second did not import.
    EXPECT_EQ(count("Debug", "Configurator::migrate1 Importing old data from 'CVAClient.ini'!"), 1u);
}

// If the old file stayed in place and were imported all the same, each start would put its values
// over what the player has saved since. The import therefore needs the rename to succeed before it
// applies anything.
TEST_F(ConfigurationMigration, FileThatCannotBeSetAsideIsNotImportedOverSavedSettings)
{
    const std::string warning = "Configurator::migrate1 Cannot set 'CVAClient.ini' aside, not importing it!";
    // Two ways to the same refusal: first all ten set-aside names are taken, then the rename
    // itself reports failure.
    for (const bool seam : {false, true}) {
        SCOPED_TRACE(seam ? "rename refused" : "every name taken");
        resetTables();
        setWorkingDirectories(program_, data_);
        lines_.clear();
        // Removes the first round's files, above all the ten taken names, which would make the
        // second round fail for the wrong reason.
        fs::remove_all(data_);
        writeBytes(file("audio"), "musicVolume=55\r\n");
        writeBytes(old("CVAClient.ini"), "[sound]\r\nmusicVolume=35\r\n[user.Eve]\r\npassword=x\r\n");
        if (seam) {
            setMigrationRenameForTesting([](const std::string&, const std::string&) { return false; });
        } else {
            writeBytes(old("CVAClient.ini.migrated"), "");
            for (int n = 1; n <= 9; ++n)
                writeBytes(old("CVAClient.ini.migrated." + std::to_string(n)), "");
        }

        ASSERT_TRUE(load());
        EXPECT_EQ(count("Warning", warning), 1u);
        EXPECT_EQ(count("Debug", "Configurator::load Load common properties..."), 1u);
        // 55 comes from the group file and 35 from the old one, so the value tells which of them
        // was read.
        EXPECT_EQ(Settings::audio::musicVolume.get(), 55.0f);
        EXPECT_FALSE(hasCharacter("Eve"));
        ASSERT_TRUE(save());
        EXPECT_EQ(Settings::audio::musicVolume.get(), 55.0f);
        EXPECT_NE(readBytes(file("audio")).find("musicVolume=55\r\n"), std::string::npos);
        // The refused file stays under its own name with its content unchanged, so nothing in it
        // is lost.
        EXPECT_EQ(readBytes(old("CVAClient.ini")), "[sound]\r\nmusicVolume=35\r\n[user.Eve]\r\npassword=x\r\n");
        // Taken off within the loop so that the refusal does not outlast its round; TearDown does
        // it too, for a round that an ASSERT ends early.
        setMigrationRenameForTesting({});
    }
}

TEST_F(ConfigurationMigration, RefusedValuesFallBackWithAWarningAndTheImportGoesOn)
{
    writeBytes(old("CVAClient.ini"), "[video]\r\nmaxStars=99999999999\r\nmaxTextureSize=2048\r\n"
                                     "resolution=99999999999;1080\r\n"
                                     "[sound]\r\nmusicVolume=abc\r\nmusicEnable=\r\nsoundVolume=55\r\n"
                                     "[client]\r\nlastport=-1\r\n");
    writeBytes(old("CVABookmarks.ini"), "[Home]\r\nx=99999999999\r\ny=300\r\n");
    // The old file has an empty musicEnable. Starting from false makes the fallback to true
    // visible.
    Settings::audio::musicEnabled.set(false);
    // Stays false if load() throws, so the check after the call fails in that case as well.
    bool loaded = false;
    EXPECT_NO_THROW(loaded = load());
    EXPECT_TRUE(loaded);

    EXPECT_EQ(Settings::video::maxStars.get(), 4096u);
    EXPECT_EQ(Settings::video::maxTextureSize.get(), 2048u);
    EXPECT_EQ(Settings::video::resolutionWidth.get(), 1024u);
    EXPECT_EQ(Settings::audio::musicVolume.get(), 10.0f);
    EXPECT_TRUE(Settings::audio::musicEnabled.get());
    EXPECT_EQ(Settings::audio::soundVolume.get(), 55.0f);
    // -1 is accepted for this unsigned setting and wraps to 2^32 - 1 = 4294967295. It causes no
    // warning, which is why the list below has no entry for lastport.
    EXPECT_EQ(Settings::client::lastPort.get(), 4294967295u);
    // The x value is out of range, and the valid y=300 is not taken over either. The bookmark
    // itself still exists, at 0, 0.
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{0, 0}));
    ASSERT_NE(bookmarkProperties("Home"), nullptr);

    for (const auto& [key, section] : std::vector<std::pair<std::string, std::string>>{{"maxStars", "video"},
                                                                                      {"resolution", "video"},
                                                                                      {"musicVolume", "sound"},
                                                                                      {"musicEnable", "sound"},
                                                                                      {"x", "Home"}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(count("Warning", "Configurator::migrate1 Invalid value for '" + key + "' in section '" + section
                                       + "'!"),
                  1u);
    }
    // Exactly the five keys listed above. The refused resolution counts once, although it holds
    // two numbers.
    EXPECT_EQ(logged("Warning").size(), 5u);
    // A warning names the key and the section but must not repeat the refused text, so the lines
    // of all levels are searched for it.
    for (const std::string& line : lines_) {
        EXPECT_EQ(line.find("abc"), std::string::npos) << line;
        EXPECT_EQ(line.find("99999999999"), std::string::npos) << line;
    }
}

TEST_F(ConfigurationMigration, NamesThatCannotComeBackFromTheFilesAreSkipped)
{
    // The refused names are the empty one, one with a dot and one starting with a tab. "User.Carl"
    // has a capital U, so it is not taken as a character section and gives no character.
    writeBytes(old("CVAClient.ini"), "[user.]\r\npassword=a\r\n[user.Bob]\r\npassword=first\r\n"
                                     "[user.BOB]\r\npassword=second\r\n[user.a.b]\r\npassword=c\r\n"
                                     "[user.\tx]\r\npassword=d\r\n[User.Carl]\r\npassword=e\r\n"
                                     "[filter]\r\nSpam=true\r\nspam=true\r\n");
    writeBytes(old("CVABookmarks.ini"), "x=1\r\n[a.b]\r\nx=100\r\n[Home]\r\nx=100\r\n[Home]\r\ny=200\r\n");
    ASSERT_TRUE(load());

    // "user.BOB" comes first in section order and wins.
    EXPECT_EQ(characterNames(), std::vector<std::string>{"Bob"});
    // Both sections lead to the name "Bob". Sections are ordered by byte, and 'O' (0x4F) comes
    // before 'o' (0x6F), so "user.BOB" is imported first and the later "user.Bob" does not replace
    // its password.
    EXPECT_EQ(getCharacterPassword("Bob"), "second");
    for (const char* section : {"user.", "user.a.b", "user.\tx", "a.b"}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(count("Warning", std::string("Configurator::migrate1 Invalid name in section '") + section + "'!"),
                  1u);
    }
    // The two sections of one name merge as the INI object reads them.
    EXPECT_EQ(bookmarkTable().size(), 1u);
    auto* x = dynamic_cast<ConfigurationPropertyUInt*>(findProperty("bookmark.Home", "x"));
    auto* y = dynamic_cast<ConfigurationPropertyUInt*>(findProperty("bookmark.Home", "y"));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // The second [Home] section has no x, and the 100 of the first one does not survive, so x
    // reads 0 while y is 200.
    EXPECT_EQ(x->get(), 0u);
    EXPECT_EQ(y->get(), 200u);
    // Filter names are exact: two new switches, both off.
    EXPECT_TRUE(hasFilter("Spam"));
    EXPECT_TRUE(hasFilter("spam"));
    EXPECT_FALSE(isFilterEnabled("Spam"));
}

TEST_F(ConfigurationMigration, LauncherFilesOfEveryShape)
{
    // The files differ in one point each: a blank name, no [character] section, the extension in
    // capitals, a dot in the name, a complete character, and a folder that is named like a file.
    writeBytes(old("Launcher/OldData/a.ini"), "[character]\r\nusername=   \r\npassword=p\r\n");
    writeBytes(old("Launcher/OldData/b.ini"), "[other]\r\nusername=bee\r\n");
    writeBytes(old("Launcher/OldData/c.INI"), "[character]\r\nusername=cee\r\n");
    writeBytes(old("Launcher/OldData/d.ini"), "[character]\r\nusername=d.e\r\n");
    writeBytes(old("Launcher/OldData/e.ini"),
               "[character]\r\nusername=Eve\r\npassword= spaced \r\naction0= Heal \r\naction18=Last\r\n"
               "action19=Beyond\r\naction05=Padded\r\n");
    fs::create_directories(old("Launcher/OldData/y.ini"));
    writeBytes(old("Launcher/OldData/y.ini/z.ini"), "[character]\r\nusername=zed\r\n");
    writeBytes(old("Launcher/notes.txt"), "kept");

    ASSERT_TRUE(migrate0());
    // Of all these shapes, e.ini alone gives a character. The file inside the folder y.ini is not
    // looked for, so "zed" does not appear.
    EXPECT_EQ(characterNames(), std::vector<std::string>{"Eve"});
    // The INI reader trims values; the import adds nothing of its own.
    EXPECT_EQ(getCharacterPassword("Eve"), "spaced");
    EXPECT_EQ(characterActionProperty("Eve", 0)->get(), "Heal");
    // Slots 0 to 18 are imported. action19 lies past the last one, and the padded "action05" is
    // not the name looked up for slot 5, so both slots stay empty.
    EXPECT_EQ(characterActionProperty("Eve", 18)->get(), "Last");
    EXPECT_EQ(characterActionProperty("Eve", 19)->get(), "");
    EXPECT_EQ(characterActionProperty("Eve", 5)->get(), "");
    // a.ini and d.ini both have a [character] section with an unusable name, yet one warning is
    // expected for the two together.
    EXPECT_EQ(count("Warning", "Configurator::migrate0 Invalid name in section 'character'!"), 1u);
    // The whole "Launcher" folder is renamed, so files the import does not read move with it and
    // get the same narrow permissions.
    EXPECT_EQ(readBytes(old("Launcher.migrated/notes.txt")), "kept");
    EXPECT_EQ(modeOf(old("Launcher.migrated/notes.txt")), ownerFile);
    EXPECT_EQ(modeOf(old("Launcher.migrated/OldData/y.ini")), ownerFolder);
    EXPECT_EQ(modeOf(old("Launcher.migrated/OldData/y.ini/z.ini")), ownerFile);
}

TEST_F(ConfigurationMigration, MissingOrMisshapenOldItemsImportNothingSilently)
{
    // "CVAClient.ini" a folder, "Launcher" without "OldData".
    fs::create_directories(old("CVAClient.ini"));
    fs::create_directories(old("Launcher/Other"));
    ASSERT_TRUE(load());
    EXPECT_EQ(count("Debug", "Configurator::load Load common properties..."), 1u);
    // A folder under the old file's name is not set aside, and "Launcher" without "OldData" stays
    // where it is too.
    EXPECT_TRUE(fs::is_directory(old("CVAClient.ini")));
    EXPECT_TRUE(fs::is_directory(old("Launcher/Other")));
    EXPECT_FALSE(testsupport::exists(old("Launcher.migrated")));
    // The old items do not warn; the group files, created empty, give only
    // the report of each dotted-group file's unnamed section.
    EXPECT_EQ(logged("Warning"), (std::vector<std::string>{"Configurator::load Invalid actionbars group ''!",
                                                           "Configurator::load Invalid bookmark group ''!",
                                                           "Configurator::load Invalid character group ''!"}));
    for (const std::string& line : logged("Debug"))
        EXPECT_EQ(line.find("Importing"), std::string::npos) << line;
}

TEST_F(ConfigurationMigration, LauncherFolderThatCannotBeSetAsideIsNotRead)
{
    writeBytes(old("Launcher/OldData/e.ini"), "[character]\r\nusername=Eve\r\n");
    setMigrationRenameForTesting([](const std::string&, const std::string&) { return false; });
    // The rename comes before the reading, so a refusal leaves no character behind, although e.ini
    // is valid.
    EXPECT_FALSE(migrate0());
    EXPECT_FALSE(hasCharacter("Eve"));
    EXPECT_EQ(count("Warning", "Configurator::migrate0 Cannot set 'Launcher' aside, not importing it!"), 1u);
}

// Opens all log outputs and all channels at their most detailed level, runs an import and a save
// that handle two passwords, and then searches what came out on the console, in the log files and
// through the debugger hook.
TEST_F(ConfigurationMigration, PasswordsNeverReachAnyLog)
{
    writeOldInstallation();
    namespace logging = Settings::logging;
    // The fixture has already configured the log with most outputs off. It starts afresh here, so
    // the switches below have to be set before initialize() and configure() run.
    Log::resetForTesting();
    logging::logLevel.set("All");
    logging::logToConsole.set(true);
    logging::logToDebugger.set(true);
    logging::logToLogger.set(true);
    logging::fileLogging.set(true);
    Settings::client::console.set(true);
    for (auto* console : {&logging::assetConsole, &logging::clientConsole, &logging::configurationConsole,
                          &logging::filterConsole, &logging::guiConsole, &logging::launcherConsole,
                          &logging::messageConsole, &logging::networkConsole})
        console->set(true);
    for (auto* fileSwitch : {&logging::assetFile, &logging::clientFile, &logging::configurationFile,
                             &logging::filterFile, &logging::guiFile, &logging::launcherFile, &logging::messageFile,
                             &logging::networkFile})
        fileSwitch->set(true);
    for (auto* level : {&logging::assetLevel, &logging::clientLevel, &logging::configurationLevel,
                        &logging::filterLevel, &logging::guiLevel, &logging::launcherLevel, &logging::messageLevel,
                        &logging::networkLevel})
        level->set("All");
    ASSERT_TRUE(Log::initialize());
    Log::configure();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The results are kept and checked later. An ASSERT at this point would leave the test with
    // the console capture still on and the log still open.
    const bool loaded = load();
    const bool saved = save();
    const std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // The log is closed before its files are read back, so that they are complete when searched.
    Log::shutdown();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(saved);

    std::string files;
    for (const auto& entry : fs::directory_iterator(data_ + "/Log"))
        files += readBytes(entry.path());
    // Shows that the file and console outputs really carried the import's lines. Without such
    // proof the searches below would also pass on empty texts.
    EXPECT_NE(files.find("Configurator::migrate1 Importing old data from 'CVAClient.ini'!"), std::string::npos);
    EXPECT_NE(console.find("Configurator::migrate1 Importing old data"), std::string::npos);
    ASSERT_FALSE(lines_.empty());
    for (const char* secret : {"s3cretBob", "s3cretAlice"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(files.find(secret), std::string::npos);
        EXPECT_EQ(console.find(secret), std::string::npos);
        for (const std::string& line : lines_)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}
