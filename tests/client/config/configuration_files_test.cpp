#include "configuration_fixture.h"

#include "client/config/audio_switches.h"
#include "client/config/configuration_property_color.h"
#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/config/render_switches.h"
#include "client/config/screen_size.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/config/action_bar_keys.h"
#include "client/world/parsefile.h"
#include "client/runtime/log.h"
#include "platform/debug_output.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"
#include "trellum/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace CVAClient;
using namespace CVAClient::Configurator;

namespace {

using testsupport::readBytes;

// Bytes and modification time (nanoseconds) of every file below a folder.
std::map<std::string, std::pair<std::string, std::int64_t>> snapshot(const std::string& folder)
{
    std::map<std::string, std::pair<std::string, std::int64_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        files[entry.path().string()] = {readBytes(entry.path()),
                                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000
                                            + st.st_mtim.tv_nsec};
    }
    return files;
}

using ConfigurationFilesTest = configtest::ConfigurationFixture;
using configtest::allGroups;
using configtest::writeBytes;
using ConfigurationFilesLoad = ConfigurationFilesTest;
using ConfigurationFilesSave = ConfigurationFilesTest;
using ConfigurationFilesInitialize = ConfigurationFilesTest;
using ConfigurationFilesBadInput = ConfigurationFilesTest;
using ConfigurationFilesActionSlots = ConfigurationFilesTest;

// What a load of readable group files reports for their unnamed sections,
// one line per dotted-group pass.
const std::vector<std::string> unnamedSectionWarnings = {
    "Configurator::load Invalid actionbars group ''!",
    "Configurator::load Invalid bookmark group ''!",
    "Configurator::load Invalid character group ''!",
};

} // namespace

TEST_F(ConfigurationFilesLoad, FirstStartCreatesEveryGroupFileOwnerOnly)
{
    const mode_t mask = ::umask(0);
    const bool loaded = load();
    ::umask(mask);
    ASSERT_TRUE(loaded);

    const std::string folder = data_ + "/Configuration";
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder + "/Backup").permissions() & fs::perms::all, fs::perms::owner_all);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename());
        if (entry.is_regular_file()) {
            EXPECT_EQ(fs::file_size(entry.path()), 0u) << entry.path();
            EXPECT_EQ(entry.status().permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << entry.path();
        }
    }
    std::set<std::string> expected = {"Backup"};
    for (const char* group : allGroups)
        expected.insert(std::string(group) + ".ini");
    EXPECT_EQ(names, expected);
    // The permission test left nothing behind.
    for (const auto& entry : fs::directory_iterator(data_))
        EXPECT_NE(entry.path().extension(), ".tmp");

    // The empty files read as their unnamed section alone, which each
    // dotted-group pass reports once.
    EXPECT_EQ(logged("Warning"), unnamedSectionWarnings);
    EXPECT_EQ(logged("Error").size(), 0u);
    const std::vector<std::string> debug = logged("Debug");
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug.front(), "Configurator::load Begin!");
    EXPECT_EQ(debug.back(), "Configurator::load End!");

    const struct {
        const char* mode;
        bool locked;
        bool legacy;
        bool usage;
    } bars[] = {{"Normal", true, true, true}, {"Ctrl", true, true, true}, {"Shift", true, true, true},
                {"None", false, false, false}, {"None", false, false, false}};
    for (int bar = 0; bar < 5; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(getActionBarKeyboardMode(bar), bars[bar].mode);
        EXPECT_EQ(getActionBarLocked(bar), bars[bar].locked);
        EXPECT_EQ(getActionBarLegacy(bar), bars[bar].legacy);
        EXPECT_EQ(getActionBarUsage(bar), bars[bar].usage);
    }
    EXPECT_EQ(screenWidth, 1024u);
    EXPECT_EQ(screenHeight, 768u);
    EXPECT_EQ(windowedResolution().width, 1024u);
    EXPECT_EQ(windowedResolution().height, 768u);

    // A second run of the initialisation touches nothing and says nothing.
    lines_.clear();
    EXPECT_TRUE(initialize());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ConfigurationFilesSave, FirstSaveWritesTheCanonicalBytes)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(addCharacter("Bob", "pw"));
    characterActionProperty("Bob", 3)->set("Fire");
    ASSERT_TRUE(save());
    // Every replaced file was empty: there was nothing to back up.
    EXPECT_EQ(count("Debug", "Configurator::save End without the need to save!"), 1u);
    EXPECT_TRUE(fs::is_empty(data_ + "/Configuration/Backup"));

    EXPECT_EQ(readBytes(file("audio")),
              "musicEnabled=true\r\nmusicInBackground=false\r\nmusicVolume=10\r\nsoundEnabled=true\r\n"
              "soundInBackground=false\r\nsoundSpatial=true\r\nsoundVolume=10\r\n");
    const std::string bars = readBytes(file("actionbars"));
    const std::string barsStart = "keyBackground=false\r\nkeyColor=rgba(255,255,255,1.00)\r\nkeyColors=false\r\n"
                                  "keyDisplay=false\r\n\r\n[actionbar.0]\r\ncompact=false\r\nkeyboardMode=Normal\r\n"
                                  "legacy=true\r\nlocked=true\r\norientation=Horizontal\r\nusage=true\r\n";
    EXPECT_EQ(bars.substr(0, barsStart.size()), barsStart);
    EXPECT_EQ(readBytes(file("characters")), "\r\n[character.Bob]\r\naction03=Fire\r\npassword=pw\r\n");
    EXPECT_EQ(fs::status(file("characters")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    for (const std::string& line : lines_)
        EXPECT_EQ(line.find("pw"), std::string::npos) << line;

    // The character comes back from the file alone.
    resetTables();
    setWorkingDirectories(program_, data_);
    ASSERT_TRUE(load());
    EXPECT_TRUE(hasCharacter("Bob"));
    EXPECT_EQ(getCharacterPassword("Bob"), "pw");
    EXPECT_EQ(characterActionProperty("Bob", 3)->get(), "Fire");
    EXPECT_EQ(characterActionProperty("Bob", 4)->get(), "");
    EXPECT_EQ(characterActionProperty("Bob", 3)->getDefault(), "Fire");
}

// A group without a dot is its own file group, also the empty one: its
// setting is saved (to ".ini") and read back like any other.
TEST_F(ConfigurationFilesSave, ASettingWithoutAGroupIsSavedToItsOwnFile)
{
    ASSERT_TRUE(load());
    auto* loose = new ConfigurationPropertyString("", "loose", "first", true);
    loose->set("kept");
    ASSERT_TRUE(save());
    EXPECT_EQ(readBytes(file("")), "loose=kept\r\n");
    EXPECT_EQ(count("Warning", "Configurator::save Invalid group ''!"), 0u);
    loose->set("other");
    ASSERT_TRUE(load());
    EXPECT_EQ(loose->get(), "kept");
    EXPECT_TRUE(unregisterProperty(loose));
}

TEST_F(ConfigurationFilesSave, SavingOneGroupWritesOnlyItsFileOwnerOnly)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(addCharacter("Bob", "pw"));
    Settings::audio::musicVolume.set(3.0f);
    const mode_t mask = ::umask(0);
    const bool saved = saveGroup("characters");
    ::umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_NE(readBytes(file("characters")).find("[character.Bob]\r\n"), std::string::npos);
    EXPECT_NE(readBytes(file("characters")).find("password=pw\r\n"), std::string::npos);
    EXPECT_EQ(fs::status(file("characters")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The other groups wait for the next full save.
    EXPECT_EQ(readBytes(file("audio")), "");
    EXPECT_FALSE(saveGroup(""));

    // Saved files load again with no warning but the one for the unnamed
    // section of each dotted-group file.
    ASSERT_TRUE(save());
    lines_.clear();
    ASSERT_TRUE(load());
    EXPECT_TRUE(hasCharacter("Bob"));
    EXPECT_EQ(logged("Warning"), unnamedSectionWarnings);
}

// A group whose last entry the player removed (the only character, the
// only bookmark) is saved as empty, by a full save and by a save of its
// file alone: the removed entry and its password leave the file, and the
// next load finds none. The previous content goes to the backup as any
// replaced file's does.
TEST_F(ConfigurationFilesSave, AGroupEmptiedOfItsLastEntryIsSavedEmpty)
{
    struct Row {
        const char* group;
        std::string stored;
        std::function<bool()> remove;
        std::function<bool()> present;
        bool alone; // saved by saveGroup, else by save
    };
    const std::string character = "[character.Bob]\r\npassword=secret1\r\n";
    const std::string bookmark = "[bookmark.Home]\r\nx=120\r\ny=340\r\n";
    for (const Row& row : {Row{"characters", character, [] { return removeCharacter("Bob"); },
                               [] { return hasCharacter("Bob"); }, true},
                           Row{"characters", character, [] { return removeCharacter("Bob"); },
                               [] { return hasCharacter("Bob"); }, false},
                           Row{"bookmarks", bookmark, [] { return removeBookmark("Home"); },
                               [] { return hasBookmark("Home"); }, true},
                           Row{"bookmarks", bookmark, [] { return removeBookmark("Home"); },
                               [] { return hasBookmark("Home"); }, false}}) {
        SCOPED_TRACE(std::string(row.group) + (row.alone ? " alone" : " in a full save"));
        resetTables();
        fs::remove_all(data_);
        fs::create_directories(data_);
        setWorkingDirectories(program_, data_);
        ASSERT_TRUE(initialize());
        writeBytes(file(row.group), row.stored);
        ASSERT_TRUE(load());
        ASSERT_TRUE(row.present());
        ASSERT_TRUE(row.remove());
        ASSERT_TRUE(row.alone ? saveGroup(row.group) : save());
        EXPECT_EQ(readBytes(file(row.group)), "");
        const std::vector<std::string> backups = testsupport::entryNames(data_ + "/Configuration/Backup");
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_NE(readBytes(data_ + "/Configuration/Backup/" + backups[0]).find(row.stored), std::string::npos);

        resetTables();
        setWorkingDirectories(program_, data_);
        ASSERT_TRUE(load());
        EXPECT_FALSE(row.present());
    }
}

TEST_F(ConfigurationFilesSave, ChangedSettingRewritesOneFileWithABackupAndARevertIsSavedToo)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(save());
    const std::string before = readBytes(file("audio"));
    const auto files = snapshot(data_ + "/Configuration");

    Settings::audio::musicVolume.set(20);
    ASSERT_TRUE(save());
    const auto after = snapshot(data_ + "/Configuration");
    std::vector<std::string> changed;
    for (const auto& [path, state] : after) {
        if (files.count(path) == 0 || files.at(path) != state)
            changed.push_back(path);
    }
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], data_ + "/Configuration/Backup/" + fs::path(changed[0]).filename().string());
    EXPECT_EQ(changed[1], file("audio"));
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=20\r\n"), std::string::npos);

    const std::string t = fs::path(changed[0]).stem();
    EXPECT_EQ(readBytes(changed[0]), "####### BEGIN " + t + " #######\n>>>>>>> " + file("audio") + " >>>>>>>\n" +
                                         before + "####### END " + t + " #######");
    EXPECT_EQ(fs::status(changed[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    lines_.clear();
    const auto settled = snapshot(data_ + "/Configuration");
    ASSERT_TRUE(save());
    EXPECT_EQ(snapshot(data_ + "/Configuration"), settled);
    EXPECT_EQ(count("Debug", "Configurator::save End without the need to save!"), 1u);

    Settings::audio::musicVolume.set(10);
    ASSERT_TRUE(save());
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=10\r\n"), std::string::npos);
}

TEST_F(ConfigurationFilesSave, UnwritableGroupFileKeepsItsBytesAndIsWrittenLater)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(load());
    ASSERT_TRUE(save());
    const std::string before = readBytes(file("audio"));
    const std::string folder = data_ + "/Configuration";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    Settings::audio::musicVolume.set(20);
    EXPECT_FALSE(save());
    EXPECT_EQ(count("Warning", "Configurator::save Failed to write '" + file("audio") + "'!"), 1u);
    EXPECT_EQ(readBytes(file("audio")), before);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(save());
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=20\r\n"), std::string::npos);
}

// A group file that exists but cannot be read loads as empty, and nothing
// saves over it; a read-only one keeps its bytes and mode. The other groups
// are saved all the same.
TEST_F(ConfigurationFilesSave, FilesThatCannotBeReadOrWrittenAreKeptAndTheRestSaved)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const std::string unreadable = "[]\r\nusername=Vega\r\n";
    const std::string readOnly = "musicVolume=55\r\n";
    writeBytes(file("account"), unreadable);
    writeBytes(file("audio"), readOnly);
    fs::permissions(file("account"), fs::perms::owner_write);
    fs::permissions(file("audio"), fs::perms::owner_read);
    fs::create_directory(file("gui"));
    fs::create_symlink(data_ + "/missing.ini", file("video"));

    ASSERT_TRUE(load());
    for (const char* group : {"account", "video"}) {
        EXPECT_EQ(count("Warning", "Configurator::load Failed to read '" + file(group) +
                                       "'! It is kept as it is and not saved over."),
                  1u)
            << group;
    }
    // A folder in a group file's place is named for what it is.
    EXPECT_EQ(count("Warning", "Configurator::load '" + file("gui") +
                                   "' is not a regular file! Its settings start from the defaults; it is kept as it "
                                   "is and not saved over."),
              1u);
    EXPECT_FLOAT_EQ(Settings::audio::musicVolume.get(), 55.0f);

    Settings::account::username.set("Other");
    Settings::audio::musicVolume.set(10);
    Settings::gui::colorActive.set(sf::Color(1, 2, 3));
    Settings::video::fxaa.set(!Settings::video::fxaa.get());
    Settings::gameplay::damageText.set(true);
    EXPECT_FALSE(save());

    for (const char* group : {"account", "gui", "video"}) {
        EXPECT_EQ(count("Warning", "Configurator::save Not saving over '" + file(group) + "', which could not be read!"),
                  1u)
            << group;
    }
    EXPECT_EQ(count("Warning", "Configurator::save Failed to write '" + file("audio") + "'!"), 1u);
    EXPECT_EQ(fs::status(file("account")).permissions() & fs::perms::all, fs::perms::owner_write);
    EXPECT_EQ(fs::status(file("audio")).permissions() & fs::perms::all, fs::perms::owner_read);
    EXPECT_EQ(readBytes(file("audio")), readOnly);
    EXPECT_TRUE(fs::is_directory(file("gui")));
    EXPECT_TRUE(fs::is_symlink(file("video")));
    EXPECT_FALSE(fs::exists(data_ + "/missing.ini"));
    EXPECT_NE(readBytes(file("gameplay")).find("damageText=true\r\n"), std::string::npos);
    fs::permissions(file("account"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file("account")), unreadable);

    // The next save still leaves it alone; once gone, the file is written.
    EXPECT_FALSE(save());
    fs::remove(file("account"));
    save();
    EXPECT_NE(readBytes(file("account")).find("username=Other\r\n"), std::string::npos);
}

// A group file past the size limit is never read: its settings start from
// the defaults, and neither a save nor its backup touches or copies it. One
// at the limit loads as usual.
TEST_F(ConfigurationFilesSave, AGroupFileLargerThanTheLimitLoadsTheDefaultsAndIsKept)
{
    const auto sized = [](std::size_t size) {
        std::string text = "musicVolume=55\r\npad=";
        text += std::string(size - text.size() - 2, 'p') + "\r\n";
        return text;
    };
    {
        SCOPED_TRACE("at the limit");
        writeBytes(file("audio"), sized(maxIniFileBytes));
        ASSERT_TRUE(load());
        EXPECT_FLOAT_EQ(Settings::audio::musicVolume.get(), 55.0f);
        EXPECT_EQ(count("Warning", "Configurator::load '" + file("audio") + "' is larger than " +
                                       std::to_string(maxIniFileBytes) +
                                       " bytes! Its settings start from the defaults; it is kept as it is and "
                                       "not saved over."),
                  0u);
    }
    const std::string over = sized(maxIniFileBytes + 1);
    writeBytes(file("audio"), over);
    lines_.clear();
    ASSERT_TRUE(load());
    EXPECT_FLOAT_EQ(Settings::audio::musicVolume.get(), Settings::audio::musicVolume.getDefault());
    EXPECT_EQ(count("Warning", "Configurator::load '" + file("audio") + "' is larger than " +
                                   std::to_string(maxIniFileBytes) +
                                   " bytes! Its settings start from the defaults; it is kept as it is and not "
                                   "saved over."),
              1u);

    Settings::audio::musicVolume.set(20);
    Settings::gameplay::damageText.set(true);
    EXPECT_FALSE(save());
    EXPECT_EQ(count("Warning", "Configurator::save Not saving over '" + file("audio") + "', which could not be read!"),
              1u);
    EXPECT_EQ(readBytes(file("audio")), over);
    EXPECT_NE(readBytes(file("gameplay")).find("damageText=true\r\n"), std::string::npos);
    // No backup holds (a piece of) it.
    if (fs::exists(data_ + "/Configuration/Backup")) {
        for (const auto& entry : fs::directory_iterator(data_ + "/Configuration/Backup"))
            EXPECT_LT(fs::file_size(entry.path()), 64u * 1024) << entry.path();
    }
}

// A disk that fills during a save (here: the process's file size limit,
// which ends writes the same way) is named with the system's reason, and
// the old file stays whole.
TEST_F(ConfigurationFilesSave, AFailedWriteNamesItsReason)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(save());
    const std::string before = readBytes(file("audio"));
    Settings::audio::musicVolume.set(20);
    bool saved = true;
    {
        const testsupport::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        saved = save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(count("Warning", "Configurator::save Failed to write '" + file("audio") + "'!"), 1u);
    EXPECT_EQ(readBytes(file("audio")), before);
}

// A disk that takes no more bytes (a file size limit ends the writes as a
// full disk does): the permission test fails and leaves the empty test file
// it made (the clean-up before a later test takes it once it is old), yet
// the stored settings and characters are read; the refusal is named for the
// player with its folder, no save empties a file, and once writes go
// through again the next save clears it.
TEST_F(ConfigurationFilesLoad, ADiskThatTakesNoMoreBytesStillReadsTheStoredCharacters)
{
    fs::create_directory(data_ + "/Configuration");
    const std::string characters = "[character.Alba]\r\npassword=abcd1\r\n";
    writeBytes(file("characters"), characters);
    writeBytes(file("audio"), "musicVolume=55\r\n");
    bool loaded = true;
    bool saved = true;
    {
        const testsupport::FileSizeLimit full(2);
        ASSERT_TRUE(full.active());
        loaded = load();
        Settings::audio::musicVolume.set(20);
        saved = save();
    }
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(hasCharacter("Alba"));
    EXPECT_EQ(getCharacterPassword("Alba"), "abcd1");
    EXPECT_FLOAT_EQ(Settings::audio::musicVolume.get(), 20.0f);
    EXPECT_EQ(count("Error", "Configurator::permissions Failed to write test file!"), 2u);
    // One test file of each failed test, of the test's name form, empty.
    std::size_t testFiles = 0;
    for (const auto& entry : fs::directory_iterator(data_)) {
        if (entry.path().extension() != ".tmp")
            continue;
        ++testFiles;
        EXPECT_EQ(entry.path().filename().string().size(), 12u) << entry.path();
        EXPECT_EQ(readBytes(entry.path()), "") << entry.path();
    }
    EXPECT_EQ(testFiles, 2u);
    EXPECT_EQ(writeRefusal(), EFBIG);
    EXPECT_EQ(writeRefusalText(), "Your settings and characters cannot be saved in '" + data_ + "' ("
                                      + std::strerror(EFBIG) + ")!");
    EXPECT_EQ(readBytes(file("characters")), characters);
    EXPECT_EQ(readBytes(file("audio")), "musicVolume=55\r\n");

    EXPECT_TRUE(save());
    EXPECT_EQ(writeRefusal(), 0);
    EXPECT_EQ(writeRefusalText(), "");
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=20\r\n"), std::string::npos);
    EXPECT_NE(readBytes(file("characters")).find("password=abcd1\r\n"), std::string::npos);
}

// A read-only configuration folder missing some group files fails the
// initialisation but still loads the files it holds; one error line names
// the folder and the reason. No save is tried while the files are missing;
// once the folder takes files again, the next save makes them.
TEST_F(ConfigurationFilesLoad, AReadOnlyFolderWithMissingFilesStillLoadsWhatItHolds)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const std::string folder = data_ + "/Configuration";
    fs::create_directories(folder + "/Backup");
    writeBytes(file("audio"), "musicVolume=55\r\n");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const bool loaded = load();
    Settings::audio::musicVolume.set(20);
    const bool saved = save();
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(saved);
    EXPECT_FLOAT_EQ(Settings::audio::musicVolume.get(), 20.0f);
    EXPECT_EQ(count("Error", "Configurator::initialize Cannot create the missing settings files in '" + folder +
                                 "' (" + std::strerror(EACCES) +
                                 "): their settings start from the defaults, and changes cannot be saved there!"),
              2u);
    EXPECT_EQ(count("Warning", "Configurator::initialize Failed to create 'gameplay.ini'!"), 2u);
    EXPECT_EQ(count("Error", "Configurator::load Failed to initialize!"), 1u);
    EXPECT_EQ(count("Error", "Configurator::save Failed to initialize!"), 1u);
    EXPECT_EQ(count("Warning", "Configurator::save Failed to write '" + file("audio") + "'!"), 0u);
    EXPECT_EQ(lastSaveFailure(), "'" + folder + "' (" + std::strerror(EACCES) + ")");
    EXPECT_EQ(readBytes(file("audio")), "musicVolume=55\r\n");

    EXPECT_TRUE(save());
    EXPECT_TRUE(fs::is_regular_file(file("gameplay")));
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=20\r\n"), std::string::npos);
}

// A file where the backup folder belongs is said at Error; the settings
// load and are saved all the same, and only the backup fails (with backups
// switched off, nothing fails).
TEST_F(ConfigurationFilesInitialize, AFileInTheBackupFoldersPlaceStopsNoSave)
{
    const std::string folder = data_ + "/Configuration";
    writeBytes(folder + "/Backup", "the player's");
    writeBytes(file("audio"), "musicVolume=55\r\n");
    EXPECT_TRUE(load());
    EXPECT_EQ(count("Error", "Configurator::initialize Failed to create directory '" + folder + "/Backup'!"), 1u);
    Settings::audio::musicVolume.set(20);
    EXPECT_FALSE(save());
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=20\r\n"), std::string::npos);
    EXPECT_EQ(count("Error", "Configurator::save Failed to initialize!"), 0u);

    Settings::client::configurationBackupEnabled.set(false);
    Settings::audio::musicVolume.set(30);
    EXPECT_TRUE(save());
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=30\r\n"), std::string::npos);
    EXPECT_EQ(readBytes(folder + "/Backup"), "the player's");
}

// A folder put at a group file's name while the client runs is kept, and
// the save names the folder as the reason, not whatever an earlier call had
// left as the last error.
TEST_F(ConfigurationFilesSave, AFolderPutAtAGroupFileDuringARunIsTheNamedReason)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(save());
    ASSERT_TRUE(fs::remove(file("client")));
    ASSERT_TRUE(fs::create_directory(file("client")));
    Settings::client::configurationBackupLifetime.set(100);
    Settings::audio::musicVolume.set(20);
    errno = EAGAIN;
    EXPECT_FALSE(save());
    EXPECT_EQ(lastSaveFailure(), "'" + file("client") + "' (" + std::strerror(EISDIR) + ")");
    EXPECT_EQ(count("Warning", "Configurator::save Failed to write '" + file("client") + "'!"), 1u);
    EXPECT_TRUE(fs::is_directory(file("client")));
    EXPECT_NE(readBytes(file("audio")).find("musicVolume=20\r\n"), std::string::npos);
}

TEST_F(ConfigurationFilesSave, SimulationWritesNothing)
{
    ASSERT_TRUE(load());
    Settings::audio::musicVolume.set(30);
    ASSERT_TRUE(save());
    const auto files = snapshot(data_);
    Settings::client::configurationSimulate.set(true);
    Settings::audio::musicVolume.set(40);
    EXPECT_TRUE(save());
    EXPECT_EQ(count("Debug", "Configurator::save End as simulation!"), 1u);
    EXPECT_EQ(snapshot(data_), files);
}

TEST_F(ConfigurationFilesSave, UnsignedValuesKeepTheirBitsAndBytesStayBytes)
{
    ASSERT_TRUE(load());
    Settings::client::lastPort.set(4294967295u);
    Settings::account::username.set("Jos\xE9 ");
    Settings::account::server.set("a=b");
    ASSERT_TRUE(save());
    EXPECT_NE(readBytes(file("client")).find("lastPort=-1\r\n"), std::string::npos);
    EXPECT_NE(readBytes(file("account")).find("username=Jos\xE9 \r\n"), std::string::npos);

    resetTables();
    setWorkingDirectories(program_, data_);
    ASSERT_TRUE(load());
    EXPECT_EQ(Settings::client::lastPort.get(), 4294967295u);
    EXPECT_EQ(Settings::account::username.get(), "Jos\xE9");
    EXPECT_EQ(Settings::account::server.get(), "a=b");
    // What was read is what the next save would write: nothing to do.
    lines_.clear();
    ASSERT_TRUE(save());
    EXPECT_EQ(count("Debug", "Configurator::save End without the need to save!"), 1u);
    EXPECT_EQ(count("Debug", "Configurator::save Save 'client'..."), 0u);
}

TEST_F(ConfigurationFilesLoad, ValuesReachTheOtherSubsystemsSwitches)
{
    writeBytes(file("video"), "exhaustIsDriveColor=true\r\nfxaa=true\r\nresolutionWidth=1920\r\n"
                              "resolutionHeight=1080\r\nshowShipWeaponDelay=true\r\nvignette=true\r\n");
    writeBytes(file("audio"), "soundSpatial=false\r\n");
    writeBytes(file("actionbars"), "keyColor=#102030\r\nkeyDisplay=true\r\n");
    writeBytes(file("keys"), "Forward=F5\r\n");
    ASSERT_TRUE(load());
    EXPECT_TRUE(drawExhaustInDriveColor);
    EXPECT_TRUE(drawShipWeaponDelay);
    EXPECT_TRUE(postFxaa);
    EXPECT_TRUE(postVignette);
    EXPECT_FALSE(spatialSound);
    EXPECT_EQ(screenWidth, 1920u);
    EXPECT_EQ(screenHeight, 1080u);
    // The windowed size a declined full-screen mode returns to.
    EXPECT_EQ(windowedResolution().width, 1920u);
    EXPECT_EQ(windowedResolution().height, 1080u);
    EXPECT_TRUE(ActionBarKeys::display);
    EXPECT_EQ(ActionBarKeys::color.r, 0x10);
    EXPECT_EQ(ActionBarKeys::color.g, 0x20);
    EXPECT_EQ(ActionBarKeys::color.b, 0x30);
    EXPECT_EQ(keyName(actionKeyByName("Forward", false)), "F5");
    EXPECT_EQ(keyName(actionKeyByName("Backward", false)), "S");
}

TEST(ActionBarKeyLabels, AreOffAndTransparentUntilTheConfigurationLoads)
{
    // A fresh process, which has loaded no configuration: the threadsafe
    // style re-runs this binary for just this test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool untouched = !ActionBarKeys::background && !ActionBarKeys::colors && !ActionBarKeys::display
                                   && ActionBarKeys::color == sf::Color::Transparent;
            std::exit(untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ConfigurationFilesLoad, BarsWithoutAStoredDisplayStartInTheLegacyOne)
{
    // Bar 0 was switched to the free display and bar 4 was given the legacy
    // one in the file; bar 1's section lacks the key, bar 2 has no section.
    writeBytes(file("actionbars"), "[actionbar.0]\r\nlegacy=false\r\n[actionbar.1]\r\ncompact=true\r\n"
                                   "[actionbar.4]\r\nlegacy=true\r\n");
    ASSERT_TRUE(load());
    const bool legacy[] = {false, true, true, false, true};
    for (int bar = 0; bar < 5; ++bar)
        EXPECT_EQ(getActionBarLegacy(bar), legacy[bar]) << bar;
}

TEST_F(ConfigurationFilesBadInput, ValuesTheConversionsRefuseKeepTheirDefaults)
{
    writeBytes(file("audio"), "musicVolume=abc\r\nsoundVolume=55\r\nsoundEnabled=false\r\n");
    writeBytes(file("client"), "lastPort=99999999999\r\nlastVersion=12\r\n");
    writeBytes(file("gui"), "cursorBlinkRate=99999999999\r\nkeyboardDelay=1e999\r\nreshadeAlpha=3000000000\r\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(Settings::audio::musicVolume.get(), Settings::audio::musicVolume.getDefault());
    EXPECT_EQ(Settings::audio::soundVolume.get(), 55.0f);
    EXPECT_FALSE(Settings::audio::soundEnabled.get());
    EXPECT_EQ(Settings::client::lastPort.get(), Settings::client::lastPort.getDefault());
    EXPECT_EQ(Settings::client::lastVersion.get(), 12);
    EXPECT_EQ(Settings::gui::cursorBlinkRate.get(), Settings::gui::cursorBlinkRate.getDefault());
    EXPECT_EQ(Settings::gui::keyboardDelay.get(), Settings::gui::keyboardDelay.getDefault());
    EXPECT_EQ(Settings::gui::reshadeAlpha.get(), Settings::gui::reshadeAlpha.getDefault());
    for (const auto& [key, group] : std::vector<std::pair<std::string, std::string>>{
             {"musicVolume", "audio"},
             {"lastPort", "client"},
             {"cursorBlinkRate", "gui"},
             {"keyboardDelay", "gui"},
             {"reshadeAlpha", "gui"}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(count("Warning", "Configurator::load Invalid value for '" + key + "' in group '" + group + "'!"),
                  1u);
    }
    for (const std::string& line : lines_) {
        EXPECT_EQ(line.find("abc"), std::string::npos) << line;
        EXPECT_EQ(line.find("99999999999"), std::string::npos) << line;
    }
}

// A switch is true from every text but the false ones, "off" among them, and
// the load reads such a text without a word.
TEST_F(ConfigurationFilesBadInput, SwitchesOfOtherTextsReadAsTrue)
{
    writeBytes(file("gameplay"), "normalDamage=off\r\ncriticalDamage=0\r\nshipDetection=1\r\n");
    ASSERT_TRUE(load());
    EXPECT_TRUE(Settings::gameplay::normalDamage.get());
    EXPECT_FALSE(Settings::gameplay::criticalDamage.get());
    EXPECT_TRUE(Settings::gameplay::shipDetection.get());
    for (const std::string& line : logged("Warning"))
        EXPECT_EQ(line.find("normalDamage"), std::string::npos) << line;
}

TEST_F(ConfigurationFilesBadInput, MalformedSectionsAreReportedAndTheRestIsRead)
{
    writeBytes(file("actionbars"), "[actionbar.7]\r\n[actionbar.x]\r\ncompact=true\r\n[actionbar.-1]\r\n"
                                   "[actionbar.99999999999]\r\n[actionbar.+2]\r\n[shortcut.1]\r\n[actionbar.]\r\n"
                                   "[actionbar.3.extra]\r\ncompact=true\r\nusage=true\r\nkeyboardMode=Alt\r\n");
    writeBytes(file("bookmarks"), "[bookmark.]\r\n[place.Home]\r\n[bookmark.Home]\r\nx=100\r\ny=200\r\n"
                                  "[bookmark.Far]\r\nx=99999999999\r\ny=300\r\n");
    writeBytes(file("characters"), "[character.]\r\n[]\r\nstray=1\r\n[character.a.b]\r\npassword=x\r\naction00=Heal\r\n");
    writeBytes(file("window"), "main_x=120\r\nmain_y=abc\r\nbad=1\r\n");
    ASSERT_TRUE(load());

    const std::vector<std::string> expected = {
        "Configurator::load Invalid actionbars group ''!",
        "Configurator::load Invalid actionbars group 'actionbar.'!",
        "Configurator::load Actionbar index is not a number '+2'!",
        "Configurator::load Actionbar index #-1 out of bounds!",
        "Configurator::load Actionbar index #7 out of bounds!",
        "Configurator::load Actionbar index is not a number '99999999999'!",
        "Configurator::load Actionbar index is not a number 'x'!",
        "Configurator::load Invalid actionbars section 'shortcut'!",
        "Configurator::load Invalid bookmark group ''!",
        "Configurator::load Invalid bookmark group 'bookmark.'!",
        "Configurator::load Invalid value for 'x' in group 'bookmark.Far'!",
        "Configurator::load Invalid bookmark section 'place'!",
        "Configurator::load Invalid character group ''!",
        "Configurator::load Invalid character group 'character.'!",
        "Configurator::load Invalid window position value 'bad'!",
        "Configurator::load Invalid value for 'main_y' in group 'window'!",
    };
    EXPECT_EQ(logged("Warning"), expected);

    EXPECT_TRUE(getActionBarCompact(3));
    // Bar 3's usage is read again from exactly "actionbar.3", which is missing.
    EXPECT_FALSE(getActionBarUsage(3));
    EXPECT_EQ(getActionBarKeyboardMode(3), "Alt");
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{100, 200}));
    ASSERT_NE(bookmarkProperties("Far"), nullptr);
    EXPECT_EQ((*bookmarkProperties("Far"))[0]->toString(), "0");
    EXPECT_EQ((*bookmarkProperties("Far"))[1]->toString(), "300");
    ASSERT_TRUE(hasCharacter("a"));
    EXPECT_EQ(getCharacterPassword("a"), "x");
    EXPECT_EQ((*characterProperties("a"))[0]->getGroup(), "character.a.b");
    EXPECT_EQ(getWindowPosition("main"), (WindowPosition{120.0f, -1.0f}));

    // A second load updates what the first one made and adds nothing.
    const std::size_t size = properties().size();
    writeBytes(file("bookmarks"), "[bookmark.Home]\r\nx=300\r\ny=400\r\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{300, 400}));
    EXPECT_EQ(properties().size(), size);
}

TEST_F(ConfigurationFilesBadInput, HandEditedFileLoadsAndIsRewrittenInCanonicalForm)
{
    std::string content = "\xEF\xBB\xBFmusicEnabled=false\n[\nno equals sign\nsoundVolume=20\r\nsoundVolume=30\n"
                          "; comment\nmusicInBackground = true \n";
    content += std::string("noise=\x80\xFF", 8) + std::string("\0", 1) + "x\n";
    content += "long=" + std::string(1 << 20, 'z') + "\n";
    writeBytes(file("audio"), content);
    ASSERT_TRUE(load());
    EXPECT_TRUE(Settings::audio::musicEnabled.get()); // the key behind the byte-order mark is unknown
    EXPECT_EQ(Settings::audio::soundVolume.get(), 30.0f);
    EXPECT_TRUE(Settings::audio::musicInBackground.get());

    ASSERT_TRUE(save());
    EXPECT_EQ(readBytes(file("audio")),
              "musicEnabled=true\r\nmusicInBackground=true\r\nmusicVolume=10\r\nsoundEnabled=true\r\n"
              "soundInBackground=false\r\nsoundSpatial=true\r\nsoundVolume=30\r\n");
    // The replaced content went to the backup.
    ASSERT_FALSE(fs::is_empty(data_ + "/Configuration/Backup"));
}

TEST_F(ConfigurationFilesBadInput, UnusableDataFolderMakesLoadAndSaveFail)
{
    // The data folder is a file.
    writeBytes(root_ + "/file", "x");
    setWorkingDirectories(program_, root_ + "/file");
    EXPECT_FALSE(load());
    EXPECT_EQ(count("Error", "Configurator::permissions Failed to touch test file!"), 1u);
    EXPECT_EQ(count("Error", "Configurator::initialize No permission!"), 1u);
    EXPECT_EQ(count("Error", "Configurator::load Failed to initialize!"), 1u);
    EXPECT_FALSE(save());
    EXPECT_EQ(readBytes(root_ + "/file"), "x");

    if (::geteuid() == 0)
        return;
    // A read-only data folder: the next call tries again and succeeds once
    // the folder can be written.
    setWorkingDirectories(program_, data_);
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
    lines_.clear();
    EXPECT_FALSE(load());
    EXPECT_EQ(count("Error", "Configurator::permissions Failed to touch test file!"), 1u);
    fs::permissions(data_, fs::perms::owner_all);
    EXPECT_TRUE(load());
}

// Letting a remembered account password go takes it out of every backup;
// the other groups' blocks stay, and odd entries of the folder are left as
// they are.
TEST_F(ConfigurationFilesSave, AForgottenAccountPasswordLeavesNoBackup)
{
    const std::string marker = "Pw!Mark3r#7";
    const std::string backups = data_ + "/Configuration/Backup";
    ASSERT_TRUE(load());
    Settings::account::password.set(marker);
    ASSERT_TRUE(save());
    Settings::account::username.set("pilot");
    Settings::audio::musicVolume.set(20);
    ASSERT_TRUE(save());

    const auto holdingMarker = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(backups)) {
            if (entry.is_regular_file() && !entry.is_symlink()
                && readBytes(entry.path()).find(marker) != std::string::npos)
                found.push_back(entry.path().filename());
        }
        return found;
    };
    ASSERT_EQ(holdingMarker().size(), 1u);

    // Odd entries: a link to an outside backup, an unreadable backup and one
    // without an account block.
    const std::string accountBlock = ">>>>>>> " + file("account") + " >>>>>>>\r\nusername=x\r\n";
    const std::string outside = root_ + "/outside.txt";
    writeBytes(outside, "####### BEGIN 1 #######\n" + accountBlock + "####### END 1 #######");
    fs::create_symlink(outside, backups + "/1.txt");
    writeBytes(backups + "/2.txt", "####### BEGIN 2 #######\n" + accountBlock + "####### END 2 #######");
    ::chmod((backups + "/2.txt").c_str(), 0);
    const std::string audioOnly = "####### BEGIN 3 #######\n>>>>>>> " + file("audio") + " >>>>>>>\r\nmusicVolume=1\r\n"
                                  + "####### END 3 #######";
    writeBytes(backups + "/3.txt", audioOnly);
    // A FIFO and a file larger than any backup, both named as saves name
    // theirs: neither is waited on nor read, and both stay as they are.
    ASSERT_EQ(::mkfifo((backups + "/4.txt").c_str(), 0600), 0);
    writeBytes(backups + "/5.txt", "####### BEGIN 5 #######\n" + accountBlock + "####### END 5 #######");
    ASSERT_EQ(::truncate((backups + "/5.txt").c_str(), off_t{Configurator::maxBackupFileBytes} + 1), 0);

    Settings::account::password.set("");
    ASSERT_TRUE(save());
    EXPECT_TRUE(fs::is_fifo(backups + "/4.txt"));
    EXPECT_EQ(fs::file_size(backups + "/5.txt"), Configurator::maxBackupFileBytes + 1);
    fs::remove(backups + "/4.txt");
    fs::remove(backups + "/5.txt");

    EXPECT_TRUE(holdingMarker().empty());
    EXPECT_EQ(readBytes(file("account")).find(marker), std::string::npos);
    // The audio block of the backup that held the password is still there.
    bool audioKept = false;
    for (const auto& entry : fs::directory_iterator(backups)) {
        if (entry.is_symlink() || entry.path().filename() == "2.txt" || entry.path().filename() == "3.txt")
            continue;
        const std::string text = readBytes(entry.path());
        audioKept = audioKept || text.find(">>>>>>> " + file("audio") + " >>>>>>>\n") != std::string::npos;
        EXPECT_EQ(text.find(">>>>>>> " + file("account") + " >>>>>>>"), std::string::npos) << entry.path();
        EXPECT_NE(text.find("####### END "), std::string::npos) << entry.path();
        EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
    }
    EXPECT_TRUE(audioKept);
    EXPECT_EQ(fs::status(file("account")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink(backups + "/1.txt"));
    EXPECT_NE(readBytes(outside).find("username=x"), std::string::npos);
    EXPECT_EQ(readBytes(backups + "/3.txt"), audioOnly);
    ::chmod((backups + "/2.txt").c_str(), 0600);
    if (::geteuid() != 0) {
        EXPECT_NE(readBytes(backups + "/2.txt").find("username=x"), std::string::npos);
    }
}

// Every plain file of the backup folder whose name begins with a digit is a
// backup of the time those digits give (the text before the first "."), and
// goes once that time plus the lifetime has passed: the saves' own
// "<time>.txt", a bare number, "1000000000.mydoc", "2023-report.pdf". A name
// that begins otherwise, digits too long for the time, a time that never
// expires, a folder, and a link (whatever it points to) stay; nothing behind
// a link is touched.
TEST_F(ConfigurationFilesInitialize, ExpiredBackupsGoOddNamesStay)
{
    const std::string backup = data_ + "/Configuration/Backup/";
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::string fresh = std::to_string(now - 10) + ".txt";
    const std::string later = std::to_string(now + 3600) + ".txt";
    const std::vector<std::string> expired = {std::to_string(now - 604801) + ".txt",
                                              "100",
                                              "1000000000.mydoc",
                                              "2023-report.pdf",
                                              "1000000000.txt.old",
                                              "1000000000 .txt",
                                              "..1000000000.txt"};
    const std::vector<std::string> kept = {fresh,
                                           later,
                                           "abc.txt",
                                           ".txt",
                                           "+1000000000.txt",
                                           "-1000000000.txt",
                                           "report-2023.pdf",
                                           "99999999999999999999.txt",
                                           "9223372036854775807.txt"};
    for (const std::string& name : expired)
        writeBytes(backup + name, "b");
    for (const std::string& name : kept)
        writeBytes(backup + name, "b");
    fs::create_directories(backup + "123");
    fs::create_directories(backup + "1000000000.txt");
    const std::string outside = root_ + "/outside.txt";
    const std::string outsideFolder = root_ + "/Documents";
    writeBytes(outside, "a file of the player's");
    writeBytes(outsideFolder + "/1000000000.txt", "another of the player's");
    fs::create_symlink(outside, backup + "1.txt");
    fs::create_symlink(outsideFolder, backup + "2");
    fs::create_symlink(root_ + "/missing", backup + "3.txt");
    ASSERT_TRUE(initialize());
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(backup))
        left.insert(entry.path().filename());
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({"123", "1000000000.txt", "1.txt", "2", "3.txt"});
    EXPECT_EQ(left, expected);
    EXPECT_EQ(readBytes(outside), "a file of the player's");
    EXPECT_EQ(readBytes(outsideFolder + "/1000000000.txt"), "another of the player's");

    // A lifetime of 0 deletes every backup of an earlier second, and none
    // whose time is still to come.
    Settings::client::configurationBackupLifetime.set(0);
    Configurator::resetForTesting();
    ASSERT_TRUE(initialize());
    EXPECT_FALSE(fs::exists(backup + fresh));
    for (const std::string& name : {later, std::string("9223372036854775807.txt"), std::string("abc.txt")})
        EXPECT_TRUE(fs::exists(backup + name)) << name;
    EXPECT_TRUE(fs::is_symlink(backup + "1.txt"));
    EXPECT_EQ(readBytes(outside), "a file of the player's");
}

// A link where the backup folder belongs (to a folder elsewhere, to the root,
// to a file, to itself, to nothing) is said once, by the run's first save,
// and left alone: the start
// deletes nothing behind it, no save writes a backup through it, and letting
// the account password go rewrites nothing there. The settings themselves
// still load and save.
TEST_F(ConfigurationFilesInitialize, ALinkedBackupFolderIsLeftAloneAndNothingBehindItIsLost)
{
    const std::string configuration = data_ + "/Configuration";
    const std::string link = configuration + "/Backup";
    const std::string outside = root_ + "/Documents";
    const std::string aFile = root_ + "/report.pdf";
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    const std::string accountBlock = ">>>>>>> " + file("account") + " >>>>>>>\r\nusername=x\r\npassword=old\r\n";
    const auto fillOutside = [&] {
        fs::remove_all(outside);
        for (const std::string name : {"2023-report.pdf", "1000000000.mydoc", "1000000000.txt", "9.txt"})
            writeBytes(outside + "/" + name, "the player's " + name);
        writeBytes(outside + "/1.txt", "####### BEGIN 1 #######\n" + accountBlock + "####### END 1 #######");
        for (const std::string name : {"mydoc.tmpQWERTY", "1000000000.txt.tmpAb12Cd"}) {
            writeBytes(outside + "/" + name, "the player's " + name);
            ASSERT_EQ(::utimensat(AT_FDCWD, (outside + "/" + name).c_str(), old, 0), 0);
        }
        writeBytes(aFile, "%PDF of the player's");
    };
    struct Row {
        const char* name;
        std::string target;
    };
    for (const Row& row : {Row{"a folder elsewhere", outside}, Row{"the root", "/"}, Row{"a file", aFile},
                           Row{"itself", link}, Row{"nothing", root_ + "/missing"}}) {
        SCOPED_TRACE(row.name);
        resetTables();
        lines_.clear();
        if (fs::is_symlink(link))
            fs::remove(link);
        fs::remove_all(configuration);
        fs::create_directories(configuration);
        ASSERT_NO_FATAL_FAILURE(fillOutside());
        fs::create_symlink(row.target, link);
        const auto before = snapshot(outside);
        const std::vector<std::string> rootBefore = testsupport::entryNames("/");

        // The start says nothing yet: its lines come before the log's own
        // settings are read. The first save names the link, once a run.
        ASSERT_TRUE(load());
        const std::string named = "' is a link, not a folder: no backup is written or deleted there!";
        EXPECT_EQ(count("Warning", "Configurator::initialize '" + link + named), 0u);
        Settings::account::password.set("Pw!Mark3r#7");
        EXPECT_TRUE(save());
        Settings::audio::musicVolume.set(20);
        EXPECT_TRUE(save());
        Settings::account::password.set("");
        EXPECT_TRUE(save());
        EXPECT_EQ(count("Warning", "Configurator::save '" + link + named), 1u);
        EXPECT_EQ(count("Error", "Configurator::save Failed to write '" + link + "'!"), 0u);

        // The settings were saved all the same.
        EXPECT_NE(readBytes(file("audio")).find("musicVolume=20"), std::string::npos);
        EXPECT_EQ(readBytes(file("account")).find("Pw!Mark3r#7"), std::string::npos);
        // Nothing behind the link changed, and the link is still there.
        EXPECT_EQ(snapshot(outside), before);
        EXPECT_EQ(readBytes(aFile), "%PDF of the player's");
        EXPECT_EQ(testsupport::entryNames("/"), rootBefore);
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), row.target);
    }
    fs::remove(link);
}

// The temporary files of saves that a signal ended in the middle go at the
// next start; one a save is writing right now (a fresh one), names of another
// form, and a player's own files that only end like one stay.
TEST_F(ConfigurationFilesInitialize, TemporaryFilesOfInterruptedSavesGo)
{
    const std::string folder = data_ + "/Configuration/";
    const std::vector<std::string> stale = {"client.ini.tmpAb12Cd", "characters.ini.tmpZZ09ab",
                                            "Backup/1700000000.txt.tmp0aZ9yQ"};
    const std::vector<std::string> kept = {"client.ini.tmpXy98Zw", "client.ini.tmpab", "notes.tmp",
                                           "client.ini.tmp-x_y.z", "notes.tmpABCDEF", "client.tmpAb12Cd",
                                           "mods.ini.tmpAb12Cd", ".ini.tmpAb12Cd", "Backup/mydoc.tmpQWERTY",
                                           "Backup/report-2023.pdf.tmpAb12Cd", "Backup/9999999999.pdf.tmpAb12Cd",
                                           "Backup/client.ini.tmpAb12Cd"};
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    for (const std::string& name : stale) {
        writeBytes(folder + name, "half a save");
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + name).c_str(), old, 0), 0);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        writeBytes(folder + kept[i], "kept");
        if (i > 0) {
            ASSERT_EQ(::utimensat(AT_FDCWD, (folder + kept[i]).c_str(), old, 0), 0);
        }
    }
    ASSERT_TRUE(initialize());
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(folder + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(readBytes(folder + name), "kept") << name;
}

TEST_F(ConfigurationFilesInitialize, ChatFilterSwitchesComeFromTheProgramsFilterFile)
{
    writeBytes(program_ + "/Data/ChatFilters.ini", "[Spam]\r\nword=x\r\n[ ]\r\n[]\r\n[Caps]\r\n");
    ASSERT_TRUE(initialize());
    EXPECT_EQ(filterStates(), (std::map<std::string, bool>{{" ", false}, {"Caps", false}, {"Spam", false}}));
    EXPECT_EQ(ignoreSlots().size(), 50u);
    EXPECT_EQ(ignoreSlots().front()->getName(), "ignore00");
    EXPECT_EQ(ignoreSlots().back()->getName(), "ignore49");

    // Filled tables are left alone by a later run.
    fs::remove(program_ + "/Data/ChatFilters.ini");
    Configurator::resetForTesting();
    setActionBarLocked(0, false);
    ASSERT_TRUE(initialize());
    EXPECT_EQ(filterStates().size(), 3u);
    EXPECT_FALSE(getActionBarLocked(0));
}

TEST_F(ConfigurationFilesInitialize, MissingOrSectionlessFilterFileGivesNoSwitches)
{
    struct Row {
        const char* content; // null: no file
        std::map<std::string, bool> switches;
    };
    const Row rows[] = {
        {nullptr, {}},
        {"word=x\r\nother=y\r\n", {}},
        {"[ ]\r\n", {{" ", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.content != nullptr ? row.content : "(missing)");
        resetTables();
        fs::remove(program_ + "/Data/ChatFilters.ini");
        if (row.content != nullptr)
            writeBytes(program_ + "/Data/ChatFilters.ini", row.content);
        EXPECT_TRUE(initialize());
        EXPECT_EQ(filterStates(), row.switches);
    }
}

TEST_F(ConfigurationFilesActionSlots, SlotsTravelBetweenTheGameAndTheCharacter)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(addCharacter("Bob", "pw"));
    PlayerAction heal{.name = "Heal", .next = nullptr};
    PlayerAction mine{.name = "Mine", .next = &heal};
    PlayerAction healToo{.name = "Heal", .next = &mine};
    playerActions = &healToo;

    actionSlotBindings[0] = &mine;
    actionSlotBindings[5] = &heal;
    logonUserName = "Bob";
    // Before the game was entered, save leaves the slots alone.
    ASSERT_TRUE(save());
    EXPECT_EQ(characterActionProperty("Bob", 0)->get(), "");
    actionsReady = 1;
    ASSERT_TRUE(save());
    EXPECT_EQ(characterActionProperty("Bob", 0)->get(), "Mine");
    EXPECT_EQ(characterActionProperty("Bob", 5)->get(), "Heal");
    EXPECT_EQ(readBytes(file("characters")), "\r\n[character.Bob]\r\naction00=Mine\r\naction05=Heal\r\npassword=pw\r\n");

    actionSlotBindings.fill(nullptr);
    actionSlotNames.fill("");
    restoreActionSlots("Bob");
    EXPECT_EQ(actionSlotNames[0], "Mine");
    EXPECT_EQ(actionSlotNames[5], "Heal");
    EXPECT_EQ(actionSlotBindings[0], &mine);
    EXPECT_EQ(mine.hotkey, 1);
    // The last action of that name in list order stays bound; both get the key.
    EXPECT_EQ(actionSlotBindings[5], &heal);
    EXPECT_EQ(heal.hotkey, 6);
    EXPECT_EQ(healToo.hotkey, 6);

    std::vector<std::string> names(30, "x");
    names[29] = "last";
    setActionSlotNames(std::vector<std::string>(29, "short"));
    EXPECT_EQ(actionSlotNames[0], "Mine");
    setActionSlotNames(names);
    EXPECT_EQ(actionSlotNames[0], "x");
    EXPECT_EQ(actionSlotNames[29], "last");
    playerActions = nullptr;
    logonUserName.clear();
}

// Loaded characters look the same whatever is asked about them first: every
// character's 31 settings in order, right after one another and before what
// came later, with the texts of the file; a save writes the same bytes.
TEST_F(ConfigurationFilesLoad, LoadedCharactersLookTheSameWhateverIsAskedFirst)
{
    const struct {
        const char* first;
        std::function<void()> ask;
    } rows[] = {
        {"nothing", [] {}},
        {"a slot", [] { EXPECT_EQ(characterActionProperty("B", 29)->get(), "Jump"); }},
        {"the list", [] { EXPECT_EQ(characterProperties("A")->size(), 31u); }},
        {"the registry", [] { EXPECT_NE(findProperty("character.C", "action07"), nullptr); }},
        {"a duplicate", [] {
             // Of a name and type the group has already: stays out.
             ConfigurationPropertyString duplicate("character.A", "action03", "", true);
             EXPECT_NE(findEqualProperty(&duplicate), nullptr);
             EXPECT_NE(findEqualProperty(&duplicate), &duplicate);
         }},
        {"the table", [] { EXPECT_EQ(characterTable().size(), 3u); }},
        {"the password", [] { EXPECT_EQ(getCharacterPassword("C"), "c"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        resetTables();
        writeBytes(file("characters"), "[character.B]\r\npassword=b\r\naction00=Heal\r\naction29=Jump\r\n"
                                       "[character.A]\r\naction03=Scan\r\npassword=a\r\n[character.C]\r\npassword=c\r\n");
        ASSERT_TRUE(load());
        windowProperties("later");
        row.ask();
        EXPECT_TRUE(setCharacterPassword("A", "new"));
        ASSERT_TRUE(save());
        EXPECT_EQ(readBytes(file("characters")), "\r\n[character.A]\r\naction03=Scan\r\npassword=new\r\n"
                                                 "\r\n[character.B]\r\naction00=Heal\r\naction29=Jump\r\npassword=b\r\n"
                                                 "\r\n[character.C]\r\npassword=c\r\n");

        std::vector<std::string> expected;
        for (const char* name : {"A", "B", "C"}) {
            for (int key = -1; key < 30; ++key) {
                std::string text = key < 0 ? (name[0] == 'A' ? "new" : std::string(1, static_cast<char>(name[0] + 32)))
                                           : std::string();
                if (name[0] == 'A' && key == 3)
                    text = "Scan";
                if (name[0] == 'B' && key == 0)
                    text = "Heal";
                if (name[0] == 'B' && key == 29)
                    text = "Jump";
                expected.push_back(Trellum::format("character.%s %s=%s", name,
                                                   key < 0 ? "password" : Trellum::format("action%02d", key).c_str(),
                                                   text.c_str()));
            }
        }
        expected.push_back("window later_x=-1");
        expected.push_back("window later_y=-1");
        std::vector<std::string> listed;
        for (const ConfigurationProperty* property : properties()) {
            if (property->getGroup().rfind("character.", 0) == 0 || property->getGroup() == "window")
                listed.push_back(property->getGroup() + " " + property->getName() + "=" + property->toString());
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(characterProperties("B")->size(), 31u);
        EXPECT_EQ((*characterProperties("B"))[30], characterActionProperty("B", 29));
    }
}

TEST_F(ConfigurationFilesLoad, DestroyEmptiesTheRegistry)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(addCharacter("Bob", "pw"));
    ASSERT_TRUE(addBookmark("Home", 100, 100));
    windowProperties("main");
    // The registry as it stands, to be put back afterwards: the schema's own
    // settings as they are, the key bindings (dynamic) as their texts.
    struct Entry {
        ConfigurationProperty* property;
        std::string key;
        std::string defaultKey;
        std::string text;
    };
    std::vector<Entry> schema;
    for (ConfigurationProperty* property : properties()) {
        if (!property->isDynamic())
            schema.push_back({property, "", "", ""});
        else if (property->getGroup() == "keys")
            schema.push_back({nullptr, property->getName(), defaultText(*property), property->toString()});
    }
    destroy();
    EXPECT_TRUE(properties().empty());
    EXPECT_TRUE(actionBarList().empty());
    EXPECT_TRUE(characterTable().empty());
    EXPECT_TRUE(bookmarkTable().empty());
    EXPECT_TRUE(filterTable().empty());
    EXPECT_TRUE(ignoreSlots().empty());
    EXPECT_TRUE(keyProperties().empty());
    EXPECT_TRUE(windowTable().empty());

    // Put the schema back, in its order, for the tests that follow in this
    // process.
    for (const Entry& entry : schema) {
        if (entry.property != nullptr) {
            registerProperty(entry.property);
            continue;
        }
        auto* key = new ConfigurationPropertyString("keys", entry.key, entry.defaultKey, true);
        key->set(entry.text);
        keyProperties()[entry.key] = key;
    }
    registrySize_ = properties().size();
}
