// The configuration's JSON export and the list of stored characters.

#include "client/config/configurator.h"

#include "client/config/configuration_property.h"
#include "client/config/configuration_property_color.h"
#include "client/config/dynamic_groups.h"
#include "client/config/property_registry.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"
#include "platform/debug_output.h"
#include "trellum/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace CVAClient;
using namespace CVAClient::Configurator;

namespace {

// A setting whose type is outside the known ones, as a broken or newer
// setting could report it.
class OddProperty final : public ConfigurationProperty {
public:
    OddProperty(const std::string& group, const std::string& name, Type type)
        : ConfigurationProperty(group, name, type, true)
    {
    }
    void fromString(const std::string&) override {}
    std::string toString() const override { return "odd"; }
};

// Runs a new export on each call, so a setting changed between two calls shows in the second text.
std::string compact(bool mask, bool empties)
{
    return Trellum::jsonStringify(toJSON(mask, empties).value);
}

// Returned by value, since the export it is taken from is a temporary that ends with the
// statement.
Trellum::JsonObject root(bool mask, bool empties)
{
    return toJSON(mask, empties).value.object();
}

// Each test leaves the registry and the tables as it found them.
class ConfigurationJson : public testing::Test {
protected:
    // The two account values serve several tests: "abcde" must come out masked as "***", and the
    // empty username must be left out unless empty texts are asked for.
    void SetUp() override
    {
        // Taken before a test adds anything, so that TearDown can tell whether a setting was left
        // behind.
        registrySize_ = properties().size();
        Settings::account::password.set("abcde");
        Settings::account::username.set("");
    }

    void TearDown() override
    {
        // The loop walks a copy of the table, because removeCharacter takes entries out of the
        // live one and would invalidate the iterator.
        for (const auto& entry : std::map<std::string, PropertyList>(characterTable()))
            removeCharacter(entry.first);
        for (const auto& entry : std::map<std::string, PropertyList>(bookmarkTable()))
            removeBookmark(entry.first);
        for (int bar = 0; bar < actionBarCount; ++bar)
            removeGroup("actionbar." + std::to_string(bar));
        actionBarList().clear();
        // The tests create their "dup" and "odd" settings with new and never delete them, so their
        // groups have to be removed here or the size check at the end fails.
        removeGroup("dup");
        removeGroup("odd");
        Settings::account::password.set("");
        Settings::client::lastPort.set(Settings::client::lastPort.getDefault());
        Settings::gui::colorSelected.set(Settings::gui::colorSelected.getDefault());
        Log::resetForTesting();
        EXPECT_EQ(properties().size(), registrySize_);
    }

private:
    std::size_t registrySize_ = 0;
};

} // namespace

TEST_F(ConfigurationJson, FixedMembersAndGroupsInByteOrder)
{
    const Trellum::JsonObject document = root(true, false);
    // These five members are written even when nothing is stored under them, so a reader of the
    // export can rely on finding them.
    for (const char* name : {"bookmarks", "characters", "filters", "ignores", "keys"})
        EXPECT_TRUE(document.has(name)) << name;
    EXPECT_TRUE(document.getObject("bookmarks").members.empty());
    EXPECT_TRUE(document.getObject("characters").members.empty());
    // Two bindings ("Target", "Strafe") have no key by default: an empty
    // text is only written when empty texts are included.
    EXPECT_EQ(document.getObject("keys").members.size(), 52u);
    EXPECT_FALSE(document.getObject("keys").has("Target"));
    // With empty texts included the two unbound actions come back: 52 + 2 = 54.
    EXPECT_EQ(root(true, true).getObject("keys").members.size(), 54u);
}

TEST_F(ConfigurationJson, GroupsComeInByteOrder)
{
    ASSERT_TRUE(populateActionBars());
    const Trellum::JsonObject document = root(true, false);
    std::vector<std::wstring> names;
    for (const auto& member : document.members)
        names.push_back(member.keyW());
    // Gives the position of a name, or names.size() when it is missing. The two range checks below
    // must therefore come first: a missing "actionbars" would otherwise still count as coming
    // after "actionbar.0".
    const auto at = [&names](const std::wstring& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_LT(at(L"actionbars"), static_cast<long>(names.size()));
    ASSERT_LT(at(L"actionbar.0"), static_cast<long>(names.size()));
    // The names differ first after "actionbar", where '.' (0x2E) sorts before 's' (0x73).
    EXPECT_LT(at(L"actionbar.0"), at(L"actionbars"));
    // The compact text keeps that order too.
    const std::string text = compact(true, false);
    EXPECT_LT(text.find("\"actionbar.0\":"), text.find("\"actionbars\":"));
}

TEST_F(ConfigurationJson, ValuesByType)
{
    // The largest unsigned 32-bit value has all bits set. The export writes the number as signed,
    // so 4294967295 is expected as -1.
    Settings::client::lastPort.set(4294967295u);
    // Colour channels stay whole numbers, while alpha becomes a fraction with two decimals: 127 /
    // 255 = 0.498, written as 0.50.
    Settings::gui::colorSelected.set(sf::Color(127, 127, 127, 127));
    const std::string text = compact(true, false);
    EXPECT_NE(text.find("\"password\":\"***\""), std::string::npos);
    EXPECT_EQ(text.find("abcde"), std::string::npos);
    EXPECT_EQ(text.find("\"username\""), std::string::npos);
    EXPECT_NE(text.find("\"lastPort\":-1"), std::string::npos);
    EXPECT_NE(text.find("\"colorSelected\":\"rgba(127,127,127,0.50)\""), std::string::npos);
}

// Masking gives the same three stars for one letter as for five, so the length does not show. An
// empty password is not masked: it is written as "" or left out, depending on the empties flag.
TEST_F(ConfigurationJson, EmptyTextsAndMasking)
{
    struct Case {
        std::string password;
        bool mask;
        bool empties;
        std::string expected; // the account object's "password" member, "" when absent
    } cases[] = {
        {"abcde", true, false, "\"password\":\"***\""},
        {"a", true, false, "\"password\":\"***\""},
        {"abcde", false, false, "\"password\":\"abcde\""},
        {"", true, true, "\"password\":\"\""},
        {"", true, false, ""},
    };
    for (const Case& row : cases) {
        Settings::account::password.set(row.password);
        const std::string account = Trellum::jsonStringify(root(row.mask, row.empties).getObject("account"));
        // An empty expectation means that the member must be absent. It needs its own branch,
        // because searching for an empty text succeeds in any string.
        if (row.expected.empty())
            EXPECT_EQ(account.find("\"password\""), std::string::npos) << row.password;
        else
            EXPECT_NE(account.find(row.expected), std::string::npos) << account;
    }
    EXPECT_NE(compact(true, true).find("\"username\":\"\""), std::string::npos);
}

TEST_F(ConfigurationJson, BookmarksAndCharactersBecomeTheirOwnGroups)
{
    ASSERT_TRUE(addBookmark("Home", 100, 200));
    ASSERT_TRUE(addCharacter("Bob", "pw"));
    const Trellum::JsonObject document = root(true, false);
    // The plain "bookmarks" and "characters" members stand in only while their tables are empty.
    // With one entry stored, "bookmark.Home" and "character.Bob" take their place.
    EXPECT_FALSE(document.has("bookmarks"));
    EXPECT_FALSE(document.has("characters"));
    EXPECT_EQ(Trellum::jsonStringify(document.getObject("bookmark.Home")), "{\"x\":100,\"y\":200}");
    // Bob's action slots are empty texts and are left out here, so the masked password is the one
    // member that remains.
    EXPECT_EQ(Trellum::jsonStringify(document.getObject("character.Bob")), "{\"password\":\"***\"}");
    EXPECT_EQ(compact(true, false).find("\"pw\""), std::string::npos);

    // A character whose password and slots are all empty is still there,
    // as an empty group.
    ASSERT_TRUE(addCharacter("Eve", ""));
    EXPECT_EQ(Trellum::jsonStringify(root(true, false).getObject("character.Eve")), "{}");
    EXPECT_NE(compact(true, false).find("\"character.Eve\":{}"), std::string::npos);
}

TEST_F(ConfigurationJson, TheFirstSettingOfAKeyGivesTheValue)
{
    // Both settings share group and name, yet both register because their types differ. The export
    // can hold one "x", and the text, created first, supplies it.
    auto* text = new ConfigurationPropertyString("dup", "x", "s", true);
    auto* flag = new ConfigurationPropertyBool("dup", "x", true, true);
    ASSERT_TRUE(text->isRegistered());
    ASSERT_TRUE(flag->isRegistered());
    EXPECT_EQ(Trellum::jsonStringify(root(true, false).getObject("dup")), "{\"x\":\"s\"}");
}

TEST_F(ConfigurationJson, AnUnknownTypeIsWarnedAboutAndLeftOut)
{
    // The hook below writes into this local vector, so it has to be taken off again before the
    // test ends.
    std::vector<std::string> lines;
    Settings::logging::logToDebugger.set(true);
    Settings::logging::logLevel.set("All");
    // The two logging settings above take effect through this call, so it comes before the export
    // whose warnings are collected.
    Log::configure();
    platform::setDebugCaptureHook([&lines](const std::string& line) { lines.push_back(line); });
    new OddProperty("odd", "zero", ConfigurationProperty::Unknown);
    new OddProperty("odd", "seven", ConfigurationProperty::Count);
    // One export runs while the hook is set, so each of the two odd settings can warn once, which
    // gives the count of 2 at the end.
    const Trellum::JsonObject document = root(true, true);
    platform::setDebugCaptureHook(nullptr);
    Settings::logging::logToDebugger.set(false);
    Settings::logging::logLevel.set("Warning");
    // The group is there, empty.
    ASSERT_TRUE(document.has("odd"));
    EXPECT_TRUE(document.getObject("odd").members.empty());
    int warnings = 0;
    for (const std::string& line : lines) {
        if (line.find("Configurator::toJSON Unknown property type 'Unknown'!") != std::string::npos ||
            line.find("Configurator::toJSON Unknown property type 'Count'!") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 2);
}

TEST_F(ConfigurationJson, OutsideTextsAreEscaped)
{
    // The key holds a quote; the value holds a quote, a backslash, a control character and a
    // two-byte UTF-8 letter, followed by enough text to make it long.
    auto* text = new ConfigurationPropertyString("dup", "q\"k", std::string("a\"b\\c\x01\xC3\xA9") + std::string(100000, 'z'), true);
    ASSERT_TRUE(text->isRegistered());
    const std::string compactText = compact(false, false);
    const Trellum::JsonValue parsed = Trellum::jsonParse(compactText);
    // The value is 8 + 100000 = 100008 bytes. An escape that was lost or doubled on the way out
    // and back would change that size.
    EXPECT_EQ(parsed.object().getObject("dup").getString("q\"k").size(), text->get().size());
}

// Runs without the fixture above, so it needs an empty character table at its start and removes
// its own characters at its end.
TEST(StoredCharacters, EveryNamedCharacterWithItsLastPassword)
{
    EXPECT_TRUE(charactersWithPassword().empty());
    ASSERT_TRUE(addCharacter("Bob", "x"));
    ASSERT_TRUE(addCharacter("Alba", ""));
    EXPECT_EQ(charactersWithPassword(), (std::map<std::string, std::string>{{"Alba", ""}, {"Bob", "x"}}));

    // The last String "password" of the list counts; another type does not.
    // (The second String equals the registered one, so only the list holds
    // it; the Bool is registered and goes with the character's group.)
    ConfigurationPropertyString later("character.Bob", "password", "y", true);
    auto* flag = new ConfigurationPropertyBool("character.Bob", "password", true, true);
    // A reference to the stored list, so the entries pushed here are what charactersWithPassword
    // goes through.
    PropertyList& bob = characterTable()["Bob"];
    bob.push_back(&later);
    bob.push_back(flag);
    EXPECT_EQ(charactersWithPassword().at("Bob"), "y");
    // Both extra entries go before the character is removed: one points to a local object, and the
    // table must not hold it any longer than this test does.
    bob.pop_back();
    bob.pop_back();

    removeCharacter("Bob");
    removeCharacter("Alba");
    EXPECT_TRUE(charactersWithPassword().empty());
}
