/*
 * Checks the table of client settings as a whole: its order and defaults against a checked-in
 * listing, the named settings objects against lookup by group and name, and the table of groups.
 * The tests share one process-wide registry, and the first test needs it in the state of program
 * start, with nothing loaded and no dynamic setting added beyond the key bindings. Positions are
 * part of what is checked, so inserting a setting shifts the fixed indices used here. The last
 * test looks at process exit and runs its changes in child processes, which leaves this registry
 * alone.
 */
#include "client/config/configuration_property_color.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/property_registry.h"
#include "client/config/settings_schema.h"
#include "client/config/hosts.h"
#include "trellum/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

// The checked-in listing: one line per registered setting, "group.key",
// the type name and the text of the default, separated by tabs, with the
// build's hosts written as {webApiHost} and {gameServerAddress}.
std::vector<std::string> expectedListing()
{
    // A file that can't be opened gives an empty vector rather than an error; the caller's check
    // of the line count turns that into a failure. A carriage return at a line's end would stay in
    // the line and fail the comparison.
    std::ifstream file(std::string(CORVESSA_CONFIG_TEST_DATA) + "/settings_registry_listing.txt", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // The text to search is the last argument, after the placeholder and its replacement.
        line = Trellum::replaceAll("{webApiHost}", Hosts::webApiHost, line);
        line = Trellum::replaceAll("{gameServerAddress}", Hosts::gameServerAddress, line);
        lines.push_back(line);
    }
    return lines;
}

std::string listingLine(const ConfigurationProperty& property)
{
    // Passwords never reach a listing or a failure message.
    const std::string value = property.isSecret() ? "***" : Configurator::defaultText(property);
    return property.getGroup() + "." + property.getName() + "\t" +
           ConfigurationProperty::typeName(property.getType()) + "\t" + value;
}

} // namespace

TEST(SettingsSchema, RegistryAtStartMatchesTheListing)
{
    const std::vector<std::string> expected = expectedListing();
    // This has to be an ASSERT, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(expected.size(), 194u) << "listing not found or damaged";
    const auto& registry = Configurator::properties();
    ASSERT_EQ(registry.size(), expected.size());
    for (std::size_t i = 0; i < registry.size(); ++i) {
        // Counted from one, so that the number in a failure message is the line number in the
        // listing file.
        SCOPED_TRACE(testing::Message() << "entry " << i + 1);
        EXPECT_EQ(listingLine(*registry[i]), expected[i]);
        // Nothing has been loaded, so every setting holds its default. The
        // message shows a password as "***".
        EXPECT_TRUE(registry[i]->toString() == Configurator::defaultText(*registry[i]))
            << "current value " << registry[i]->displayTextForTesting();
    }
    // These entries mark the block borders: 0 to 73 come before the key bindings, 74 to 127 are
    // the 54 key bindings, and 128 to 193 are the remaining 66, which makes 194 in all.
    EXPECT_EQ(registry[0]->getGroup() + "." + registry[0]->getName(), "account.character");
    EXPECT_EQ(registry[73]->getGroup() + "." + registry[73]->getName(), "integration.discordEnabled");
    EXPECT_EQ(registry[74]->getGroup() + "." + registry[74]->getName(), "keys.Forward");
    EXPECT_EQ(registry[127]->getGroup() + "." + registry[127]->getName(), "keys.Select_group_member_20");
    EXPECT_EQ(registry[128]->getGroup() + "." + registry[128]->getName(), "logging.fileLogging");
    EXPECT_EQ(registry[193]->getGroup() + "." + registry[193]->getName(), "video.vignette");
}

TEST(SettingsSchema, FixedSettingsAreStaticAndKeyBindingsDynamic)
{
    const auto& registry = Configurator::properties();
    // A longer registry is accepted here, since only the first 194 entries are looked at.
    ASSERT_GE(registry.size(), 194u);
    for (std::size_t i = 0; i < 194; ++i) {
        // The half-open range covers the key bindings. Both checks below use it, so a setting is
        // dynamic exactly when its group is "keys".
        const bool isKey = i >= 74 && i < 128;
        SCOPED_TRACE(registry[i]->getGroup() + "." + registry[i]->getName());
        EXPECT_EQ(registry[i]->isDynamic(), isKey);
        EXPECT_EQ(registry[i]->getGroup() == "keys", isKey);
    }
}

TEST(SettingsSchema, NamedObjectsAreTheRegisteredSettings)
{
    const struct {
        const ConfigurationProperty* object;
        const char* group;
        const char* name;
    } rows[] = {
        {&Settings::account::password, "account", "password"},
        {&Settings::client::lastPort, "client", "lastPort"},
        {&Settings::development::server, "development", "server"},
        {&Settings::development::port, "development", "port"},
        {&Settings::gui::colorSelected, "gui", "colorSelected"},
        {&Settings::logging::networkLevel, "logging", "networkLevel"},
        {&Settings::report::shareVideo, "report", "shareVideo"},
        {&Settings::video::mode, "video", "mode"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.group) + "." + row.name);
        // The comparison is between addresses: a second object registered under the same group and
        // name would fail even with an equal value.
        EXPECT_EQ(Configurator::findProperty(row.group, row.name), row.object);
    }
}

TEST(SettingsSchema, DefaultsThatAreEasyToGetWrong)
{
    EXPECT_EQ(Settings::gui::colorSelected.get(), sf::Color(127, 127, 127, 127));
    EXPECT_EQ(Settings::gui::colorDisabled.get(), sf::Color(127, 127, 127, 255));
    EXPECT_EQ(Settings::gui::colorDefault.get(), sf::Color(255, 0, 255, 255));
    EXPECT_EQ(Settings::actionbars::keyColor.get(), sf::Color(255, 255, 255, 255));
    // The alpha channel is written as a fraction with two decimals: 127 / 255 is about 0.498 and
    // becomes 0.50, while 255 becomes 1.00.
    EXPECT_EQ(Settings::gui::colorSelected.toString(), "rgba(127,127,127,0.50)");
    EXPECT_EQ(Settings::gui::colorDisabled.toString(), "rgba(127,127,127,1.00)");
    EXPECT_EQ(Settings::client::configurationBackupLifetime.toString(), "604800");
    EXPECT_EQ(Settings::development::port.toString(), "4005");
    EXPECT_EQ(Settings::gui::keyboardDelay.toString(), "0.125");
    EXPECT_EQ(Settings::video::mode.toString(), "Windowed");
    EXPECT_EQ(Settings::video::resolutionWidth.get(), 1024u);
    EXPECT_EQ(Settings::video::resolutionHeight.get(), 768u);
    EXPECT_EQ(Settings::audio::musicVolume.get(), 10.0f);
    EXPECT_EQ(Settings::gui::cursorBlinkRate.get(), 250);
    EXPECT_EQ(Settings::client::lastAddress.get(), Hosts::gameServerAddress);
    EXPECT_EQ(Settings::client::errorURL.get(), std::string("https://") + Hosts::webApiHost + "/");
}

TEST(SettingsSchema, GroupTable)
{
    // The names stand in the order in which the group table is iterated, which is alphabetical. A
    // new group has to be entered at its place, not at the end.
    const std::vector<std::string> names = {"account", "actionbars", "audio",    "bookmarks", "channels",
                                            "characters", "client",  "filters",  "gameplay",  "gui",
                                            "ignores", "integration", "keys",    "logging",   "report",
                                            "video",   "window"};
    const auto& groups = Configurator::groups();
    ASSERT_EQ(groups.size(), names.size());
    std::size_t i = 0;
    for (const auto& [name, hash] : groups) {
        EXPECT_EQ(name, names[i++]);
        EXPECT_EQ(hash, 0u);
    }
    // The "development" settings can be found by lookup, yet their group has no entry in this
    // table.
    EXPECT_EQ(groups.count("development"), 0u);
}

TEST(SettingsSchema, ExitReleasesWhatTheProgramLeft)
{
    // A program may end with dynamic settings still registered (no
    // Configurator::destroy) or after destroy; either way it ends cleanly,
    // and a leak checker finds nothing left.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process. It ends through std::exit because that runs the
    // destructors of static objects, which is where the settings still registered have to be
    // released.
    EXPECT_EXIT(
        {
            Configurator::populateActionBars();
            Configurator::populateIgnores();
            Configurator::addCharacter("ExitTest", "pw");
            Configurator::getWindowPosition("exitTest");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Configurator::populateIgnores();
            Configurator::destroy();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
