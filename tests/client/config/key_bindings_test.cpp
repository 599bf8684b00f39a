/*
 * Checks the key bindings of the player's actions, which exist twice: as a live map from action id
 * to key code, and as stored text properties in the group "keys". Names are turned into codes and
 * ids first, then the defaults, the order of registration and the setters are compared across both
 * forms. The two setters differ in what they write, and the state outlives a test, so the fixture
 * restores both forms afterwards.
 */
#include "client/config/key_bindings.h"

#include "client/config/configuration_property.h"
#include "client/config/property_registry.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <string>

using namespace CVAClient;
using namespace CVAClient::Configurator;

namespace {

// Puts every binding back to its default when a test ends, live and stored.
class KeyBindings : public testing::Test {
protected:
    void TearDown() override
    {
        for (std::int32_t id = 0; id < noAction; ++id) {
            ConfigurationPropertyString* stored = keyProperties().at(actionName(id));
            // Both writes are needed: setActionKeyName changes only the live map, so the stored
            // text has to be put back on its own.
            stored->set(stored->getDefault());
            setActionKeyName(actionName(id), stored->getDefault());
        }
    }
};

} // namespace

TEST_F(KeyBindings, KeyNamesAndCodes)
{
    const struct {
        const char* name;
        std::int32_t code;
    } rows[] = {
        {"", -1},          {"A", 0},          {"Z", 25},          {"0", 26},      {"1", 27},
        {"9", 35},         {"Escape", 36},    {"SemiColon", 48},  {"BackSlash", 53}, {"Dash", 56},
        {"Return", 58},    {"BackSpace", 59}, {"Tab", 60},        {"Down", 74},   {"Numpad0", 75},
        {"Numpad1", 76},   {"F1", 85},        {"F15", 99},        {"Pause", 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keyCode(row.name), row.code);
        EXPECT_EQ(keyName(row.code), row.name);
    }
    // Lookup is exact in case and spelling, so near misses give -1. Num1 is the input action
    // layer's name for the key called 1 here.
    for (const char* name : {"Num1", "f1", "numpad1", "Semicolon", "Enter", "Hyphen", "Backspace", "a", " A"})
        EXPECT_EQ(keyCode(name), -1) << name;
    for (std::int32_t code : {-2, 101, 1000, INT32_MIN})
        EXPECT_EQ(keyName(code), "") << code;

    // The codes are those of the window library's keyboard enumeration.
    EXPECT_EQ(keyCode("SemiColon"), static_cast<std::int32_t>(sf::Keyboard::Semicolon));
    EXPECT_EQ(keyCode("Return"), static_cast<std::int32_t>(sf::Keyboard::Enter));
    EXPECT_EQ(keyCode("Numpad9"), static_cast<std::int32_t>(sf::Keyboard::Numpad9));
    EXPECT_EQ(keyCode("Pause"), static_cast<std::int32_t>(sf::Keyboard::Pause));
}

TEST_F(KeyBindings, ActionNamesAndIds)
{
    // Ids run from 0 to 53, and 54, the value of noAction, is the answer for an unknown name. It
    // also serves as the bound of the loops over all actions.
    EXPECT_EQ(actionId("Forward"), 0);
    EXPECT_EQ(actionId("Select_group_member_20"), 53);
    EXPECT_EQ(actionId("forward"), 54);
    EXPECT_EQ(actionId(""), 54);
    EXPECT_EQ(actionName(0), "Forward");
    EXPECT_EQ(actionName(33), "SelectMe");
    EXPECT_EQ(actionName(54), "");
    EXPECT_EQ(actionName(-1), "");
    for (std::int32_t id = 0; id < noAction; ++id)
        EXPECT_EQ(actionId(actionName(id)), id) << id;
}

TEST_F(KeyBindings, DefaultBindings)
{
    const struct {
        const char* action;
        std::int32_t code;
    } rows[] = {
        {"Forward", 22},       {"ForwardAlternate", 73}, {"Backward", 18},  {"BackwardAlternate", 74},
        {"Left", 0},           {"LeftAlternate", 71},    {"Right", 3},      {"RightAlternate", 72},
        {"Target", -1},        {"Strafe", -1},           {"Action_1", 27},  {"Action_9", 35},
        {"Action_10", 26},     {"Action_11", 76},        {"Action_19", 84}, {"Action_20", 75},
        {"Open_chat", 58},     {"Change_chat_height", 65}, {"Toggle_panel", 60}, {"SelectMe", 85},
        {"Select_group_member_1", 86}, {"Select_group_member_10", 95}, {"Select_group_member_11", 86},
        {"Select_group_member_20", 95},
    };
    // A digit n has code 26 + n, so Action_9 is on 35 and Action_10 goes back to 26, the key 0.
    // Two actions may share a key: Select_group_member_1 and Select_group_member_11 are both on
    // 86. An action without a default key has -1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        EXPECT_EQ(actionKeyByName(row.action, false), row.code);
    }
    EXPECT_EQ(actionKeyByName("forward", true), -1);

    const auto live = actionKeys();
    ASSERT_EQ(live.size(), 54u);
    for (std::int32_t id = 0; id < noAction; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(actionKey(id, true), actionKey(id, false));
        // Unbound actions have an entry too, holding -1, so at() finds each id and the map has the
        // full 54 entries.
        EXPECT_EQ(live.at(id), actionKey(id, false));
        // The stored binding names the same key.
        EXPECT_EQ(keyCode(keyProperties().at(actionName(id))->get()), live.at(id));
    }
    for (std::int32_t id : {-1, 54, 1000})
        EXPECT_EQ(actionKey(id, true), -1) << id;
    EXPECT_EQ(actionKey(-1, false), -1);
    EXPECT_EQ(actionKeys().size(), 54u); // create made nothing out of range
}

TEST_F(KeyBindings, StoredBindingsAreRegisteredInIdOrder)
{
    const auto& registry = properties();
    // The key properties start at index 74 and there are 54 of them, so 128 entries must exist
    // before the loop may index the registry.
    ASSERT_GE(registry.size(), 128u);
    ASSERT_EQ(keyProperties().size(), 54u);
    for (std::int32_t id = 0; id < noAction; ++id) {
        const ConfigurationProperty* property = registry[74 + static_cast<std::size_t>(id)];
        SCOPED_TRACE(property->getName());
        EXPECT_EQ(property->getGroup(), "keys");
        EXPECT_EQ(property->getName(), actionName(id));
        EXPECT_EQ(property->getType(), ConfigurationProperty::String);
        EXPECT_TRUE(property->isDynamic());
        EXPECT_EQ(keyProperties().at(actionName(id)), property);
    }
    // The table runs in name order.
    EXPECT_EQ(keyProperties().begin()->first, "Action_1");
    EXPECT_EQ(keyProperties().rbegin()->first, "Toggle_panel");
}

TEST_F(KeyBindings, SetActionKeyKeepsTheStoredBindingInStep)
{
    // Binding by id writes both forms: code 86 is stored as its name F2, and -1 as an empty text.
    // A code without a name, such as 500, stays in the live map but is also stored as empty, so
    // the text alone cannot bring it back.
    setActionKey(33, 86);
    EXPECT_EQ(actionKey(33, false), 86);
    EXPECT_EQ(findProperty("keys", "SelectMe")->toString(), "F2");

    setActionKey(33, -1);
    EXPECT_EQ(actionKey(33, false), -1);
    EXPECT_EQ(findProperty("keys", "SelectMe")->toString(), "");
    setActionKey(33, 500); // any code is taken; it has no name
    EXPECT_EQ(actionKey(33, false), 500);
    EXPECT_EQ(findProperty("keys", "SelectMe")->toString(), "");

    const auto before = actionKeys();
    // An id outside 0 to 53 changes nothing and adds no entry.
    setActionKey(54, 3);
    setActionKey(-1, 3);
    EXPECT_EQ(actionKeys(), before);
}

TEST_F(KeyBindings, SetActionKeyNameBindsByName)
{
    const struct {
        const char* key;
        std::int32_t code;
    } rows[] = {{"Numpad1", 76}, {"1", 27}, {"Num1", -1}, {"f1", -1}, {"", -1}, {"F1", 85}};
    // An unknown key name unbinds the action instead of keeping the old key: after 1 has set code
    // 27, Num1 turns it into -1. The last row leaves code 85, which the end of the test relies on.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        setActionKeyName("Forward", row.key);
        EXPECT_EQ(actionKey(0, false), row.code);
    }
    // The stored text is left as the player wrote it.
    EXPECT_EQ(findProperty("keys", "Forward")->toString(), "W");

    const auto before = actionKeys();
    // An unknown action name, in contrast to an unknown key name, leaves the whole map as it was.
    setActionKeyName("forward", "A");
    setActionKeyName("", "A");
    EXPECT_EQ(actionKeys(), before);

    // A copy of the table is the caller's own.
    auto copy = actionKeys();
    copy[0] = 99;
    EXPECT_EQ(actionKey(0, false), 85);
}
