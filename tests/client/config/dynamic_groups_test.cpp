/*
 * Tests the settings that come into being while the client runs: window positions, action bars,
 * ignore slots, bookmarks, characters and filters, plus the video mode helpers. Apart from the
 * video mode, each kind lives twice, as properties in the shared registry and as an index, a list
 * or map of pointers to them. The tests look at both sides, because clearing an index leaves the
 * properties registered. The fixture removes groups and clears tables after each test, then checks
 * that the registry is back at its old size.
 */
#include "client/config/dynamic_groups.h"

#include "client/config/configuration_property.h"
#include "client/config/property_registry.h"
#include "client/config/settings_schema.h"
#include "client/config/action_bar_keys.h"
#include "trellum/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace CVAClient;
using namespace CVAClient::Configurator;

namespace {

std::size_t registeredInGroup(const std::string& group)
{
    std::size_t count = 0;
    for (const ConfigurationProperty* property : properties()) {
        if (property->getGroup() == group)
            ++count;
    }
    return count;
}

// Tests share the process-wide registry and tables: each leaves them as it
// found them (the schema's settings only).
class DynamicGroups : public testing::Test {
protected:
    void SetUp() override { registrySize_ = properties().size(); }

    void TearDown() override
    {
        // Groups without properties just give false, so the same clean-up fits a test that filled
        // one table or none. The tables hold bare pointers, so each is cleared along with its
        // group; a later test would otherwise find it filled, and its populate call would refuse
        // to run.
        for (int bar = 0; bar < actionBarCount; ++bar)
            removeGroup(Trellum::format("actionbar.%d", bar));
        actionBarList().clear();
        removeGroup("ignores");
        ignoreSlots().clear();
        removeGroup("filters");
        filterTable().clear();
        removeGroup("window");
        windowTable().clear();
        // Walks a copy, because removeCharacter takes the entry out of the real table, which would
        // invalidate the iterator in use. The bookmarks below need the same care.
        for (const auto& entry : std::map<std::string, PropertyList>(characterTable()))
            removeCharacter(entry.first);
        for (const auto& entry : std::map<std::string, PropertyList>(bookmarkTable()))
            removeBookmark(entry.first);
        Settings::video::mode.set("Windowed");
        // A property left behind fails here, in the test that made it, and not in a later one.
        EXPECT_EQ(properties().size(), registrySize_);
    }

private:
    std::size_t registrySize_ = 0;
};

} // namespace

TEST_F(DynamicGroups, KeyboardModeNames)
{
    const char* names[] = {"None",    "Normal",    "Ctrl",     "Alt",         "Shift",
                           "CtrlAlt", "CtrlShift", "AltShift", "CtrlAltShift"};
    // The mode number is an index into the names, 0 to 8; outside that range the answer is None,
    // the same as for 0.
    for (int mode = 0; mode <= 8; ++mode)
        EXPECT_EQ(ActionBarKeys::keyboardModeName(mode), names[mode]) << mode;
    for (int mode : {-1, 9, INT_MIN, INT_MAX})
        EXPECT_EQ(ActionBarKeys::keyboardModeName(mode), "None") << mode;
}

TEST_F(DynamicGroups, WindowPositionsAreMadeOnFirstUse)
{
    // Even a read creates the pair winTest_x and winTest_y, both starting at -1. Later calls find
    // that pair again, so the group still counts 2 after the setters have run.
    EXPECT_EQ(getWindowPosition("winTest"), (WindowPosition{-1.0f, -1.0f}));
    const auto* x = findProperty("window", "winTest_x");
    const auto* y = findProperty("window", "winTest_y");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->getType(), ConfigurationProperty::Float);
    EXPECT_EQ(y->getType(), ConfigurationProperty::Float);
    EXPECT_TRUE(x->isDynamic());
    EXPECT_EQ(registeredInGroup("window"), 2u);

    setWindowPosition("winTest", {25.0f, 75.5f});
    setWindowDefaultPosition("winTest", {50.0f, 10.0f});
    EXPECT_EQ(getWindowPosition("winTest"), (WindowPosition{25.0f, 75.5f}));
    EXPECT_EQ(getWindowDefaultPosition("winTest"), (WindowPosition{50.0f, 10.0f}));
    EXPECT_EQ(x->toString(), "25");
    EXPECT_EQ(windowProperties("winTest").first, x);
    EXPECT_EQ(registeredInGroup("window"), 2u);

    // Any name is taken, the empty one too.
    EXPECT_EQ(getWindowDefaultPosition(""), (WindowPosition{-1.0f, -1.0f}));
    EXPECT_TRUE(hasProperty("window", "_x"));
    EXPECT_EQ(registeredInGroup("window"), 4u);
}

// One text holds the mode, so borderless and fullscreen exclude each other, and switching either
// off lands on Windowed: setFullscreen(false) even ends a borderless mode. The text is compared
// exactly, so fullscreen in lower case or with a trailing space is not recognised.
TEST_F(DynamicGroups, VideoMode)
{
    Settings::video::mode.set("Borderless");
    EXPECT_TRUE(isBorderless());
    setFullscreen(false);
    EXPECT_EQ(Settings::video::mode.get(), "Windowed");
    setFullscreen(true);
    EXPECT_TRUE(isFullscreen());
    EXPECT_FALSE(isBorderless());
    setBorderless(true);
    EXPECT_EQ(Settings::video::mode.get(), "Borderless");
    setBorderless(false);
    EXPECT_EQ(Settings::video::mode.get(), "Windowed");
    Settings::video::mode.set("fullscreen");
    EXPECT_FALSE(isFullscreen());
    Settings::video::mode.set("Fullscreen ");
    EXPECT_FALSE(isFullscreen());
}

TEST_F(DynamicGroups, ActionBarsAfterPopulating)
{
    ASSERT_TRUE(populateActionBars());
    EXPECT_FALSE(populateActionBars()); // only an empty list is filled
    ASSERT_EQ(actionBarList().size(), 5u);

    // The order matters to callers: actionBarProperty takes the position in this list, so
    // keyboardMode is 1 and orientation is 4. Reordering the properties would make those numbers
    // fetch the wrong setting.
    const char* keys[] = {"compact", "keyboardMode", "locked", "legacy", "orientation", "usage"};
    const char* defaults[] = {"false", "None", "false", "false", "Horizontal", "true"};
    for (int bar = 0; bar < 5; ++bar) {
        SCOPED_TRACE(bar);
        const std::string group = "actionbar." + std::to_string(bar);
        EXPECT_EQ(registeredInGroup(group), 6u);
        for (int position = 0; position < 6; ++position) {
            const ConfigurationProperty* property = actionBarProperty(bar, position);
            ASSERT_NE(property, nullptr);
            EXPECT_EQ(property->getGroup(), group);
            EXPECT_EQ(property->getName(), keys[position]);
            EXPECT_TRUE(property->isDynamic());
            // Defaults are alike for all five bars, although the current values in the table below
            // differ. Bar 0 for example has keyboardMode None as its default and Normal as its
            // value, and bar 3 has usage true as its default and false as its value.
            EXPECT_EQ(defaultText(*property), defaults[position]);
        }
    }
    // Bars 0 to 2 start in the legacy display, above the older HUD's bottom
    // panel; bars 3 and 4 have none.
    const struct {
        const char* mode;
        bool locked;
        bool legacy;
        bool usage;
    } rows[] = {
        {"Normal", true, true, true}, {"Ctrl", true, true, true},    {"Shift", true, true, true},
        {"None", false, false, false}, {"None", false, false, false},
    };
    for (int bar = 0; bar < 5; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(getActionBarKeyboardMode(bar), rows[bar].mode);
        EXPECT_EQ(getActionBarLocked(bar), rows[bar].locked);
        EXPECT_EQ(getActionBarLegacy(bar), rows[bar].legacy);
        EXPECT_EQ(getActionBarUsage(bar), rows[bar].usage);
        EXPECT_FALSE(getActionBarCompact(bar));
        EXPECT_EQ(getActionBarOrientation(bar), "Horizontal");
    }

    setActionBarCompact(3, true);
    setActionBarLegacy(3, true);
    setActionBarOrientation(3, "Vertical");
    EXPECT_TRUE(getActionBarCompact(3));
    EXPECT_TRUE(getActionBarLegacy(3));
    EXPECT_EQ(getActionBarOrientation(3), "Vertical");
    EXPECT_EQ(defaultText(*actionBarProperty(3, 4)), "Horizontal");
}

TEST_F(DynamicGroups, ActionBarNumbersOutOfRangeGiveFallbacks)
{
    // Before the bars exist every bar is out of reach.
    EXPECT_TRUE(getActionBarUsage(0));
    EXPECT_EQ(actionBarProperty(0, 0), nullptr);

    ASSERT_TRUE(populateActionBars());
    for (std::int32_t bar : {-1, 5, 7, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bar);
        // The written values are the opposite of the fallbacks checked below, so a write that got
        // through would show. 5 is the first number past the last bar.
        setActionBarLocked(bar, true);
        setActionBarUsage(bar, false);
        setActionBarKeyboardMode(bar, "Alt");
        EXPECT_FALSE(getActionBarCompact(bar));
        EXPECT_EQ(getActionBarKeyboardMode(bar), "None");
        EXPECT_FALSE(getActionBarLocked(bar));
        EXPECT_FALSE(getActionBarLegacy(bar));
        EXPECT_EQ(getActionBarOrientation(bar), "Horizontal");
        EXPECT_TRUE(getActionBarUsage(bar));
        EXPECT_EQ(actionBarProperty(bar, 0), nullptr);
    }
    for (std::int32_t position : {-1, 6, INT_MIN})
        EXPECT_EQ(actionBarProperty(0, position), nullptr) << position;
    // The bars in range were left alone.
    EXPECT_FALSE(getActionBarLocked(4));
    EXPECT_EQ(getActionBarKeyboardMode(4), "None");

    // A bar whose list is damaged gives the fallbacks too.
    PropertyList& bar1 = actionBarList()[1];
    ConfigurationProperty* last = bar1.back();
    // Leaves bar 1 with five of its six entries. The keyboard mode at position 1 is still there,
    // yet None comes back, so a getter may not be content with its own position being present. The
    // removed pointer is kept in last and put back afterwards.
    bar1.pop_back();
    EXPECT_EQ(getActionBarKeyboardMode(1), "None");
    bar1.push_back(last);
    EXPECT_EQ(getActionBarKeyboardMode(1), "Ctrl");
}

TEST_F(DynamicGroups, Orientation)
{
    EXPECT_EQ(orientationFromText("Vertical"), ActionBarOrientation::Vertical);
    for (const char* text : {"Horizontal", "vertical", "", "Vertical "})
        EXPECT_EQ(orientationFromText(text), ActionBarOrientation::Horizontal) << text;
    EXPECT_EQ(orientationText(ActionBarOrientation::Vertical), "Vertical");
    EXPECT_EQ(orientationText(ActionBarOrientation::Horizontal), "Horizontal");
    EXPECT_EQ(orientationText(static_cast<ActionBarOrientation>(2)), "Horizontal");
    EXPECT_EQ(orientationText(static_cast<ActionBarOrientation>(-1)), "Horizontal");
}

TEST_F(DynamicGroups, IgnoreSlots)
{
    ASSERT_TRUE(populateIgnores());
    EXPECT_FALSE(populateIgnores());
    ASSERT_EQ(ignoreSlots().size(), 50u);
    EXPECT_EQ(ignoreSlots()[0]->getName(), "ignore00");
    EXPECT_EQ(ignoreSlots()[9]->getName(), "ignore09");
    EXPECT_EQ(ignoreSlots()[10]->getName(), "ignore10");
    EXPECT_EQ(ignoreSlots()[49]->getName(), "ignore49");
    EXPECT_EQ(ignoreSlots()[49]->getGroup(), "ignores");

    EXPECT_TRUE(addIgnore("Alice"));
    EXPECT_EQ(ignoreSlots()[0]->toString(), "ALICE");
    // The answer is the slot holding the name, or null, rather than a plain yes or no. Names are
    // stored and looked up in upper case, which is why aLiCe is refused below as already present.
    EXPECT_EQ(isIgnored("alice"), ignoreSlots()[0]);
    EXPECT_FALSE(addIgnore("aLiCe"));
    EXPECT_TRUE(removeIgnore("ALICE"));
    EXPECT_EQ(isIgnored("alice"), nullptr);
    EXPECT_FALSE(removeIgnore("alice"));

    // A freed slot is the next one filled, and keeps its place in the list.
    for (const char* name : {"n0", "n1", "n2", "n3", "n4", "n5"})
        ASSERT_TRUE(addIgnore(name));
    EXPECT_TRUE(removeIgnore("N3"));
    // N3 sat in slot 3. The list skips the empty slot, and the next name goes into the first free
    // one, so LATE appears between N2 and N4 and not at the end.
    EXPECT_EQ(ignoreList(), (std::vector<std::string>{"N0", "N1", "N2", "N4", "N5"}));
    EXPECT_TRUE(addIgnore("late"));
    EXPECT_EQ(ignoreSlots()[3]->toString(), "LATE");
    EXPECT_EQ(ignoreList(), (std::vector<std::string>{"N0", "N1", "N2", "LATE", "N4", "N5"}));

    // An empty name finds the first free slot.
    EXPECT_EQ(isIgnored(""), ignoreSlots()[6]);
    // An empty text marks a free slot, so an empty name could not be told from no name and is
    // refused.
    EXPECT_FALSE(addIgnore(""));
}

TEST_F(DynamicGroups, IgnoreNamesAreComparedByteWise)
{
    ASSERT_TRUE(populateIgnores());
    // Upper-casing touches ASCII a..z only.
    EXPECT_TRUE(addIgnore("\xe9t\xe9"));
    EXPECT_EQ(ignoreSlots()[0]->toString(), "\xe9T\xe9");
    EXPECT_NE(isIgnored("\xe9T\xe9"), nullptr);
    EXPECT_EQ(isIgnored("\xc9T\xc9"), nullptr);
    EXPECT_TRUE(addIgnore("\xc9t\xc9"));

    const std::string longName(5000, 'q');
    EXPECT_TRUE(addIgnore(longName));
    EXPECT_EQ(ignoreSlots()[2]->toString(), std::string(5000, 'Q'));
    EXPECT_FALSE(addIgnore(std::string(5000, 'Q')));

    // Slots that are not texts are skipped.
    auto* odd = new ConfigurationPropertyBool("test.ignoreOdd", "ignore99", false, true);
    // Putting the Bool in front moves the slots up by one. The three names are now at 1 to 3,
    // which makes 4 the first free slot.
    ignoreSlots().insert(ignoreSlots().begin(), odd);
    EXPECT_EQ(isIgnored(""), ignoreSlots()[4]);
    EXPECT_EQ(ignoreList().size(), 3u);
    // Out of the list first, so that the list does not point at a property the registry has
    // dropped. It must be unregistered here because its group is not one TearDown removes.
    ignoreSlots().erase(ignoreSlots().begin());
    EXPECT_TRUE(unregisterProperty(odd));
}

TEST_F(DynamicGroups, FullIgnoreListRefusesAnotherName)
{
    // Without slots nothing can be ignored.
    EXPECT_FALSE(addIgnore("Nobody"));
    EXPECT_TRUE(ignoreList().empty());

    ASSERT_TRUE(populateIgnores());
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(addIgnore("player" + std::to_string(i))) << i;
    EXPECT_EQ(ignoreList().size(), 50u);
    EXPECT_FALSE(addIgnore("oneTooMany"));
    EXPECT_FALSE(addIgnore("PLAYER7"));
    EXPECT_EQ(ignoreList().front(), "PLAYER0");
    EXPECT_EQ(ignoreList().back(), "PLAYER49");

    // Empties the list of pointers only. The 50 properties remain until TearDown removes the group
    // by name.
    clearIgnoreSlots();
    EXPECT_TRUE(ignoreSlots().empty());
    EXPECT_EQ(registeredInGroup("ignores"), 50u); // still registered
}

TEST_F(DynamicGroups, Bookmarks)
{
    // Both ends of the range 20 to 8150 are allowed, as the refused neighbours below, 19 and 8151
    // for x and for y, confirm.
    EXPECT_TRUE(addBookmark("Home", 20, 8150));
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{20, 8150}));
    EXPECT_FALSE(addBookmark("Home", 100, 100));
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{20, 8150}));

    const std::size_t before = properties().size();
    const struct {
        std::uint32_t x;
        std::uint32_t y;
    } outside[] = {{19, 100}, {8151, 100}, {100, 19}, {100, 8151}, {0, 100}, {4294967295u, 100}};
    for (const auto& row : outside) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        EXPECT_FALSE(addBookmark("Away", row.x, row.y));
        EXPECT_FALSE(setBookmark("Home", row.x, row.y));
    }
    EXPECT_FALSE(hasBookmark("Away"));
    // A refused bookmark must not leave half of its x and y pair in the registry.
    EXPECT_EQ(properties().size(), before);
    EXPECT_EQ(getBookmark("Home"), (BookmarkPosition{20, 8150}));

    EXPECT_TRUE(addBookmark("Base", 8150, 20));
    EXPECT_TRUE(setBookmark("Home", 300, 400));
    EXPECT_FALSE(setBookmark("Nowhere", 300, 400));
    EXPECT_FALSE(setBookmark("", 300, 400));
    const auto* home = bookmarkProperties("Home");
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->size(), 2u);
    EXPECT_EQ((*home)[0]->getName(), "x");
    EXPECT_EQ((*home)[1]->getName(), "y");
    EXPECT_EQ((*home)[0]->getGroup(), "bookmark.Home");
    EXPECT_EQ((*home)[0]->getType(), ConfigurationProperty::UInt);
    EXPECT_EQ((*home)[1]->toString(), "400");
    EXPECT_EQ(bookmarks(), (std::map<std::string, BookmarkPosition>{{"Base", {8150, 20}}, {"Home", {300, 400}}}));

    EXPECT_TRUE(removeBookmark("Home"));
    EXPECT_EQ(registeredInGroup("bookmark.Home"), 0u);
    EXPECT_FALSE(hasBookmark("Home"));
    EXPECT_FALSE(removeBookmark("Home"));
    EXPECT_EQ(getBookmark("Home"), BookmarkPosition{});

    for (const char* name : {"", "a.b", "a\nb", "tab\tbed"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(addBookmark(name, 100, 100));
        EXPECT_FALSE(hasBookmark(name));
        EXPECT_FALSE(removeBookmark(name));
    }
    EXPECT_EQ(bookmarkProperties(""), nullptr);
}

TEST_F(DynamicGroups, BookmarkWithAnUnsetCoordinate)
{
    ASSERT_TRUE(addBookmark("Half", 500, 600));
    // As loaded from a file with x 0.
    (*bookmarkProperties("Half"))[0]->fromString("0");
    // A coordinate of 0 makes the whole bookmark count as unset: y still holds 600, but the
    // position comes back in its default form and bookmarks() leaves it out. hasBookmark stays
    // true, because the name is still in the index.
    EXPECT_TRUE(hasBookmark("Half"));
    EXPECT_EQ(getBookmark("Half"), BookmarkPosition{});
    EXPECT_TRUE(bookmarks().empty());

    clearBookmarkIndex();
    EXPECT_FALSE(hasBookmark("Half"));
    EXPECT_EQ(registeredInGroup("bookmark.Half"), 2u);
    // TearDown finds bookmarks through the index, which is now empty, so this group has to be
    // removed by name here.
    removeGroup("bookmark.Half");
}

TEST_F(DynamicGroups, ValidBookmarkNames)
{
    // ASCII letters and digits pass. A space, hyphen, underscore, dot or the byte \xe9 makes the
    // name invalid, and so does having no characters.
    const struct {
        const char* name;
        bool valid;
    } rows[] = {
        {"Home2", true}, {"a", true}, {"Z9", true}, {"", false}, {"a b", false}, {"a-b", false},
        {"a.b", false},  {"\xe9", false}, {"a_b", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(isValidBookmarkName(row.name), row.valid) << row.name;
}

TEST_F(DynamicGroups, Characters)
{
    EXPECT_FALSE(hasCharacter("Bob"));
    ASSERT_TRUE(addCharacter("Bob", "pw"));
    EXPECT_TRUE(hasCharacter("Bob"));
    EXPECT_FALSE(hasCharacter("bob"));
    EXPECT_FALSE(addCharacter("Bob", "other"));
    EXPECT_EQ(getCharacterPassword("Bob"), "pw");

    // 31 settings in order: the password, then action00..action29.
    std::vector<std::string> keys;
    for (const ConfigurationProperty* property : properties()) {
        if (property->getGroup() == "character.Bob") {
            EXPECT_TRUE(property->isDynamic());
            EXPECT_EQ(property->getType(), ConfigurationProperty::String);
            keys.push_back(property->getName());
        }
    }
    // One password and 30 actions. An ASSERT, because the loop below reads keys up to index 30.
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(keys[0], "password");
    for (int slot = 0; slot < 30; ++slot)
        EXPECT_EQ(keys[static_cast<std::size_t>(slot) + 1], Trellum::format("action%02d", slot));
    ASSERT_NE(characterProperties("Bob"), nullptr);
    EXPECT_EQ(characterProperties("Bob")->size(), 31u);

    ConfigurationPropertyString* slot7 = characterActionProperty("Bob", 7);
    ASSERT_NE(slot7, nullptr);
    EXPECT_EQ(slot7->getName(), "action07");
    EXPECT_EQ(characterActionProperty("Bob", 29)->getName(), "action29");
    // 30 is the first slot past the end, and 4294967295 is what -1 becomes as an unsigned 32-bit
    // number. Both give null, as unknown names do.
    EXPECT_EQ(characterActionProperty("Bob", 30), nullptr);
    EXPECT_EQ(characterActionProperty("Bob", 4294967295u), nullptr);
    EXPECT_EQ(characterActionProperty("", 7), nullptr);
    EXPECT_EQ(characterActionProperty("Nobody", 7), nullptr);

    EXPECT_TRUE(setCharacterPassword("Bob", "new"));
    EXPECT_EQ(getCharacterPassword("Bob"), "new");
    EXPECT_EQ(defaultText(*characterProperties("Bob")->front()), "pw"); // the default stays
    EXPECT_FALSE(setCharacterPassword("Nobody", "x"));
    EXPECT_FALSE(setCharacterPassword("", "x"));
    EXPECT_EQ(getCharacterPassword("Nobody"), "");

    EXPECT_TRUE(removeCharacter("Bob"));
    EXPECT_EQ(registeredInGroup("character.Bob"), 0u);
    EXPECT_FALSE(hasCharacter("Bob"));
    EXPECT_FALSE(removeCharacter("Bob"));
}

TEST_F(DynamicGroups, CharacterNamesTheFilesCannotCarry)
{
    const std::size_t before = properties().size();
    for (const char* name : {"", "a.b", "line\nend", "\x01"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(addCharacter(name, "pw"));
        EXPECT_FALSE(hasCharacter(name));
        EXPECT_FALSE(removeCharacter(name));
    }
    EXPECT_EQ(properties().size(), before);

    // High bytes and long names are kept byte for byte.
    const std::string high = "\xe9l\xe8ve";
    const std::string longName(4096, 'x');
    EXPECT_TRUE(addCharacter(high, "a"));
    EXPECT_TRUE(addCharacter(longName, "b"));
    EXPECT_EQ(getCharacterPassword(high), "a");
    EXPECT_EQ(getCharacterPassword(longName), "b");
    EXPECT_EQ(registeredInGroup("character." + longName), 31u);
}

TEST_F(DynamicGroups, FilterSwitches)
{
    EXPECT_EQ(filterEnabledProperty("Swearing"), nullptr); // empty table
    EXPECT_FALSE(setFilterEnabled("Swearing", true));

    // Five names give three switches: the empty one is skipped and the second Links is dropped,
    // without making the call fail. New switches start off.
    ASSERT_TRUE(populateFilters({"Swearing", "", "Links", "Caps", "Links"}));
    EXPECT_FALSE(populateFilters({"Other"}));
    EXPECT_EQ(registeredInGroup("filters"), 3u);
    EXPECT_EQ(filterStates(), (std::map<std::string, bool>{{"Caps", false}, {"Links", false}, {"Swearing", false}}));

    EXPECT_TRUE(hasFilter("Links"));
    EXPECT_FALSE(hasFilter("links"));
    EXPECT_TRUE(setFilterEnabled("Links", true));
    EXPECT_TRUE(isFilterEnabled("Links"));
    EXPECT_FALSE(isFilterEnabled("Caps"));
    EXPECT_FALSE(isFilterEnabled("Absent"));
    EXPECT_FALSE(setFilterEnabled("Absent", true));
    EXPECT_EQ(filterEnabledProperty(""), nullptr);
    ConfigurationPropertyBool* links = filterEnabledProperty("Links");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->getGroup(), "filters");
    EXPECT_EQ(links->getName(), "Links");
    EXPECT_FALSE(links->getDefault());

    // An entry that is not a switch is passed over.
    auto* odd = new ConfigurationPropertyString("filters", "Odd", "", true);
    filterTable().emplace("Odd", odd);
    // hasFilter is content that the entry exists, while the typed lookup also needs it to be a
    // Bool. The String lies in the filters group, so TearDown removes it with the rest.
    EXPECT_TRUE(hasFilter("Odd"));
    EXPECT_EQ(filterEnabledProperty("Odd"), nullptr);
    EXPECT_EQ(filterStates().count("Odd"), 0u);
}
