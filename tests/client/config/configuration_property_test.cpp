/*
 * Checks how configuration properties turn into text and back, how they keep a default beside a
 * current value, and how the process-wide registry admits, finds and removes them. Constructing a
 * property already tries to register it, so a test creates one with plain new and then questions
 * Configurator about it. The registry holds the client's own settings too, hence sizes and
 * positions are compared with a count taken at the start. A guard object removes the group when
 * the test ends, so registered pointers are not deleted by hand.
 */
#include "client/config/configuration_property.h"
#include "client/config/configuration_property_color.h"
#include "client/config/property_registry.h"
#include "client/config/settings_schema.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

// Every property a test makes is dynamic and lives in a group no setting of
// the client uses; the group is removed again when the test ends.
class GroupGuard {
public:
    explicit GroupGuard(std::string group) : group_(std::move(group)) {}
    // Runs as well when an ASSERT leaves the test early. A group that is already gone is no
    // problem, since removeGroup then just returns false.
    ~GroupGuard() { Configurator::removeGroup(group_); }
    const std::string& name() const { return group_; }

private:
    std::string group_;
};

ConfigurationProperty* makeProperty(ConfigurationProperty::Type type, const std::string& group,
                                    const std::string& name)
{
    switch (type) {
    case ConfigurationProperty::Bool:
        return new ConfigurationPropertyBool(group, name, false, true);
    case ConfigurationProperty::Color:
        return new ConfigurationPropertyColor(group, name, sf::Color(1, 2, 3, 4), true);
    case ConfigurationProperty::Float:
        return new ConfigurationPropertyFloat(group, name, 0.0f, true);
    case ConfigurationProperty::Int:
        return new ConfigurationPropertyInt(group, name, 0, true);
    case ConfigurationProperty::String:
        return new ConfigurationPropertyString(group, name, "", true);
    case ConfigurationProperty::UInt:
        return new ConfigurationPropertyUInt(group, name, 0, true);
    // Types without a class to build, such as Unknown and Count, end here; the caller's ASSERT_NE
    // turns the null into a failed test.
    default:
        return nullptr;
    }
}

enum class Error { none, outOfRange, invalidArgument };

} // namespace

// The text carries no exponent and no trailing zeros. 0.1f has no exact binary form but is still
// written as 0.1, and 0.0000001f is too small for the digits kept, so it becomes 0.
TEST(ConfigurationPropertyText, FloatWritesShortestFixedText)
{
    GroupGuard group("test.floatText");
    auto* property = new ConfigurationPropertyFloat(group.name(), "value", 0.0f, true);
    const struct {
        float value;
        const char* text;
    } rows[] = {
        {10.0f, "10"}, {0.125f, "0.125"}, {-1.0f, "-1"}, {0.0000001f, "0"}, {0.1f, "0.1"}, {0.0f, "0"}, {100.0f, "100"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        property->set(row.value);
        EXPECT_EQ(property->toString(), row.text);
    }
}

// The types differ in strictness. Int takes text without digits as 0, while UInt and Float throw
// invalid_argument for it. Trailing characters are dropped by all three, so 12abc gives 12. UInt
// accepts a minus sign and wraps: -1 becomes 4294967296 - 1 = 4294967295, but -4294967296 is out
// of range. Bool does not understand words as yes or no: apart from the few false texts in the
// rows, such as 0, null and the empty text, the inputs listed read as true, even no, off and
// FALSE.
TEST(ConfigurationPropertyText, ReadingTextsTable)
{
    using T = ConfigurationProperty;
    GroupGuard group("test.readText");
    // Each row: the property starts at `before`, reads `input`, and then
    // writes `after`; an error leaves the value as it was.
    const struct {
        T::Type type;
        // Differs from what a successful read should give, so that a read that did nothing cannot
        // pass. Bool rows expecting true start at false, and the reverse.
        const char* before;
        std::string input;
        const char* after;
        Error error;
    } rows[] = {
        {T::Bool, "false", "FALSE", "true", Error::none},
        {T::Bool, "false", "no", "true", Error::none},
        {T::Bool, "false", "off", "true", Error::none},
        {T::Bool, "false", "True", "true", Error::none},
        {T::Bool, "true", "0.0", "false", Error::none},
        {T::Bool, "true", "0.000000", "false", Error::none},
        {T::Bool, "true", "null", "false", Error::none},
        {T::Bool, "true", "", "false", Error::none},
        {T::Bool, "true", "0", "false", Error::none},
        {T::Bool, "true", "false", "false", Error::none},
        {T::Int, "5", "12abc", "12", Error::none},
        {T::Int, "5", "abc", "0", Error::none},
        {T::Int, "5", "", "0", Error::none},
        {T::Int, "5", "  -42", "-42", Error::none},
        {T::Int, "5", "-2147483648", "-2147483648", Error::none},
        {T::Int, "5", "2147483647", "2147483647", Error::none},
        {T::Int, "5", "99999999999", "5", Error::outOfRange},
        {T::Int, "5", "2147483648", "5", Error::outOfRange},
        {T::Int, "5", "-2147483649", "5", Error::outOfRange},
        {T::UInt, "7", "-1", "4294967295", Error::none},
        {T::UInt, "7", "4294967295", "4294967295", Error::none},
        {T::UInt, "7", "12abc", "12", Error::none},
        {T::UInt, "7", "x", "7", Error::invalidArgument},
        {T::UInt, "7", "", "7", Error::invalidArgument},
        {T::UInt, "7", "4294967296", "7", Error::outOfRange},
        {T::UInt, "7", "-4294967296", "7", Error::outOfRange},
        {T::UInt, "7", "99999999999999999999999", "7", Error::outOfRange},
        {T::Float, "1.5", "2.25xyz", "2.25", Error::none},
        {T::Float, "1.5", "-0.5", "-0.5", Error::none},
        {T::Float, "1.5", "x", "1.5", Error::invalidArgument},
        {T::Float, "1.5", "", "1.5", Error::invalidArgument},
        {T::Float, "1.5", "1e999", "1.5", Error::outOfRange},
        {T::String, "old", "any text = with ; signs", "any text = with ; signs", Error::none},
        {T::String, "old", "", "", Error::none},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << ConfigurationProperty::typeName(row.type) << " reading \"" << row.input
                                        << "\"");
        // The running index gives each row its own name. With one shared name, the second Int row
        // would equal the first, stay out of the registry and so escape the group's removal.
        ConfigurationProperty* property = makeProperty(row.type, group.name(), "row" + std::to_string(index++));
        ASSERT_NE(property, nullptr);
        property->fromString(row.before);
        switch (row.error) {
        case Error::none:
            EXPECT_NO_THROW(property->fromString(row.input));
            break;
        case Error::outOfRange:
            EXPECT_THROW(property->fromString(row.input), std::out_of_range);
            break;
        case Error::invalidArgument:
            EXPECT_THROW(property->fromString(row.input), std::invalid_argument);
            break;
        }
        // Checked after a throw as well: Int reading 99999999999 must still say 5, so a failed
        // conversion may not touch the stored value.
        EXPECT_EQ(property->toString(), row.after);
    }
}

TEST(ConfigurationPropertyText, BoolAndNumbersWriteTheirPlainForms)
{
    GroupGuard group("test.writeText");
    auto* flag = new ConfigurationPropertyBool(group.name(), "flag", true, true);
    // The smallest int is built by subtraction because 2147483648 does not fit an int, so the
    // plain literal with a minus sign would not have the type int.
    auto* number = new ConfigurationPropertyInt(group.name(), "number", -2147483647 - 1, true);
    auto* count = new ConfigurationPropertyUInt(group.name(), "count", 4294967295u, true);
    EXPECT_EQ(flag->toString(), "true");
    flag->set(false);
    EXPECT_EQ(flag->toString(), "false");
    EXPECT_EQ(number->toString(), "-2147483648");
    number->set(7);
    EXPECT_EQ(number->toString(), "7");
    EXPECT_EQ(count->toString(), "4294967295");
}

// The constructor's value seeds both numbers. After that the setters are independent:
// setDefault(3) leaves get at 10, and set(5) leaves getDefault at 3.
TEST(ConfigurationPropertyValue, DefaultAndCurrentValueAreKeptApart)
{
    GroupGuard group("test.values");
    auto* volume = new ConfigurationPropertyFloat(group.name(), "volume", 10.0f, true);
    EXPECT_EQ(volume->getDefault(), 10.0f);
    EXPECT_EQ(volume->get(), 10.0f);
    volume->setDefault(3.0f);
    EXPECT_EQ(volume->get(), 10.0f);
    volume->set(5.0f);
    EXPECT_EQ(volume->getDefault(), 3.0f);
    EXPECT_EQ(Configurator::defaultText(*volume), "3");
    EXPECT_EQ(volume->toString(), "5");
    EXPECT_EQ(volume->getGroup(), group.name());
    EXPECT_EQ(volume->getName(), "volume");
    EXPECT_EQ(volume->getType(), ConfigurationProperty::Float);
    EXPECT_TRUE(volume->isDynamic());
}

TEST(ConfigurationPropertyValue, ToggleInvertsOnlyTheCurrentValueOfABool)
{
    GroupGuard group("test.toggle");
    auto* flag = new ConfigurationPropertyBool(group.name(), "flag", false, true);
    flag->toggle();
    EXPECT_TRUE(flag->get());
    EXPECT_FALSE(flag->getDefault());
    flag->toggle();
    EXPECT_FALSE(flag->get());

    // Held by base pointer, so toggle is called without knowledge of the type. For these five
    // types it must do nothing, and their text, the one form they share, serves for the
    // comparison.
    std::vector<ConfigurationProperty*> others = {
        new ConfigurationPropertyInt(group.name(), "int", 3, true),
        new ConfigurationPropertyUInt(group.name(), "uint", 3, true),
        new ConfigurationPropertyFloat(group.name(), "float", 3.5f, true),
        new ConfigurationPropertyString(group.name(), "string", "abc", true),
        new ConfigurationPropertyColor(group.name(), "color", sf::Color(1, 2, 3, 4), true),
    };
    for (ConfigurationProperty* property : others) {
        SCOPED_TRACE(property->getName());
        const std::string before = property->toString();
        property->toggle();
        EXPECT_EQ(property->toString(), before);
    }
}

TEST(ConfigurationPropertyRegistry, DuplicatesStayOutAndOtherTypesGetIn)
{
    GroupGuard group("test.registry");
    const std::size_t before = Configurator::properties().size();
    auto* first = new ConfigurationPropertyInt(group.name(), "k", 1, true);
    ASSERT_EQ(Configurator::properties().size(), before + 1);
    EXPECT_EQ(Configurator::properties().back(), first);
    EXPECT_TRUE(first->isRegistered());

    // Not registered, so the test owns it.
    std::unique_ptr<ConfigurationPropertyInt> duplicate(new ConfigurationPropertyInt(group.name(), "k", 2, true));
    EXPECT_EQ(Configurator::properties().size(), before + 1);
    EXPECT_FALSE(Configurator::registerProperty(duplicate.get()));
    EXPECT_EQ(Configurator::properties().size(), before + 1);
    // Equality looks at group, name and type but not at the value: these two hold 1 and 2.
    EXPECT_TRUE(*duplicate == *first);
    EXPECT_TRUE(duplicate->isRegistered()); // an equal one is
    EXPECT_EQ(Configurator::findEqualProperty(duplicate.get()), first);
    EXPECT_FALSE(Configurator::unregisterProperty(duplicate.get())); // not this very object
    duplicate->set(9);
    EXPECT_EQ(duplicate->get(), 9); // complete and usable all the same
    EXPECT_EQ(first->get(), 1);

    auto* text = new ConfigurationPropertyString(group.name(), "k", "s", true);
    EXPECT_EQ(Configurator::properties().size(), before + 2);
    EXPECT_FALSE(*text == *first);
    // With two matches the one registered earlier wins. Once the Int is unregistered below, the
    // same lookup reaches the String.
    EXPECT_EQ(Configurator::findProperty(group.name(), "k"), first);
    EXPECT_TRUE(Configurator::hasProperty(group.name(), "k"));
    EXPECT_FALSE(Configurator::hasProperty(group.name(), "K"));
    EXPECT_FALSE(Configurator::hasProperty(group.name() + " ", "k"));

    EXPECT_TRUE(Configurator::unregisterProperty(first));
    EXPECT_EQ(Configurator::findProperty(group.name(), "k"), text);
    EXPECT_EQ(Configurator::properties().size(), before + 1);
}

TEST(ConfigurationPropertyRegistry, RemovingAGroupKeepsTheOrderOfTheRest)
{
    GroupGuard outer("test.outer");
    GroupGuard inner("test.inner");
    const std::size_t before = Configurator::properties().size();
    // The two groups are interleaved: a, one, b, two, three, c. Removing test.inner takes out
    // positions 1, 3 and 4, and a, b and c must close up to 0, 1 and 2 after the settings already
    // there.
    auto* a = new ConfigurationPropertyBool(outer.name(), "a", false, true);
    new ConfigurationPropertyBool(inner.name(), "one", false, true);
    auto* b = new ConfigurationPropertyBool(outer.name(), "b", false, true);
    new ConfigurationPropertyInt(inner.name(), "two", 0, true);
    new ConfigurationPropertyString(inner.name(), "three", "", true);
    auto* c = new ConfigurationPropertyBool(outer.name(), "c", false, true);

    EXPECT_TRUE(Configurator::removeGroup(inner.name()));
    EXPECT_FALSE(Configurator::removeGroup(inner.name()));
    EXPECT_FALSE(Configurator::removeGroup("test.noSuchGroup"));
    const auto& list = Configurator::properties();
    ASSERT_EQ(list.size(), before + 3);
    EXPECT_EQ(list[before], a);
    EXPECT_EQ(list[before + 1], b);
    EXPECT_EQ(list[before + 2], c);

    // b merely names the group: a and c go with it, which brings the count back to where it began.
    // The list is a reference to the live registry, so its size shows this at once.
    EXPECT_TRUE(Configurator::removeGroupOf(b));
    EXPECT_EQ(list.size(), before);
}

TEST(ConfigurationPropertyRegistry, NoPropertyGivesFalseOrNone)
{
    const std::size_t before = Configurator::properties().size();
    EXPECT_FALSE(Configurator::registerProperty(nullptr));
    EXPECT_FALSE(Configurator::unregisterProperty(nullptr));
    EXPECT_FALSE(Configurator::removeGroupOf(nullptr));
    EXPECT_EQ(Configurator::findEqualProperty(nullptr), nullptr);
    EXPECT_EQ(Configurator::findProperty("test.none", "none"), nullptr);
    EXPECT_EQ(Configurator::properties().size(), before);
}

TEST(ConfigurationPropertyRegistry, SchemaSettingsAreNeverDestroyed)
{
    // A caller error: the removals must leave a schema setting registered
    // and alive (debug builds stop on an assertion instead).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::size_t before = Configurator::properties().size();
    // In a debug build the call runs in a child process that is expected to die, so this process
    // stays untouched. In a release build it runs right here and must return, and the checks below
    // then show that it changed nothing.
    EXPECT_DEBUG_DEATH(Configurator::unregisterProperty(&Settings::video::mode), "");
    EXPECT_DEBUG_DEATH(Configurator::removeGroup("video"), "");
    EXPECT_EQ(Configurator::properties().size(), before);
    EXPECT_EQ(Configurator::findProperty("video", "mode"), &Settings::video::mode);
    // Holds only as long as tests in the same process that change the mode set it back to
    // Windowed.
    EXPECT_EQ(Settings::video::mode.get(), "Windowed");
}

TEST(ConfigurationPropertyRegistry, TypeNames)
{
    const struct {
        std::int32_t type;
        const char* name;
    } rows[] = {
        {0, "Unknown"}, {1, "Bool"}, {2, "Color"},  {3, "Float"}, {4, "Int"},
        {5, "String"},  {6, "UInt"}, {7, "Count"},  {8, "???"},   {-1, "???"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(ConfigurationProperty::typeName(row.type), row.name);
    }
}

// Being secret takes both the name password and the right kind of group: character groups and the
// account group qualify, test.secret does not, and action00 in a character group stays readable.
TEST(ConfigurationPropertySecret, PasswordsAreShownAsStars)
{
    GroupGuard character("character.SecretTest");
    GroupGuard other("test.secret");
    auto* password = new ConfigurationPropertyString(character.name(), "password", "hunter2", true);
    auto* slot = new ConfigurationPropertyString(character.name(), "action00", "Shoot", true);
    auto* notSecret = new ConfigurationPropertyString(other.name(), "password", "plain", true);

    // The account password is a schema setting shared by the whole process, so the old value is
    // put back. The check in between is an EXPECT because the early return of a failed ASSERT
    // would skip the restoring.
    const std::string accountPassword = Settings::account::password.get();
    Settings::account::password.set("topsecret");
    EXPECT_EQ(Settings::account::password.displayTextForTesting(), "***");
    Settings::account::password.set(accountPassword);

    EXPECT_TRUE(password->isSecret());
    EXPECT_EQ(password->displayTextForTesting(), "***");
    EXPECT_EQ(password->toString(), "hunter2"); // the value itself is intact
    EXPECT_FALSE(slot->isSecret());
    EXPECT_EQ(slot->displayTextForTesting(), "Shoot");
    EXPECT_FALSE(notSecret->isSecret());
    EXPECT_FALSE(Settings::account::username.isSecret());
}

TEST(ConfigurationPropertyColor, RgbaTextBothWays)
{
    GroupGuard group("test.color");
    auto* color = new ConfigurationPropertyColor(group.name(), "color", sf::Color(1, 2, 3, 4), true);

    const struct {
        const char* text;
        sf::Color value;
    } reads[] = {
        {"rgba(10,20,30,0.50)", sf::Color(10, 20, 30, 127)},
        {"rgba(255,255,255,1.00)", sf::Color(255, 255, 255, 255)},
        {"rgba(1,2,3,0)", sf::Color(1, 2, 3, 0)},
        {"#FF8000", sf::Color(255, 128, 0, 255)},
        {"rgb(4,5,6)", sf::Color(4, 5, 6, 255)},
        {"nonsense", sf::Color(0, 0, 0, 0)},
        {"", sf::Color(0, 0, 0, 0)},
        {"rgba(256,0,0,1)", sf::Color(0, 0, 0, 0)},
    };
    for (const auto& row : reads) {
        SCOPED_TRACE(row.text);
        // A colour that matches no row, so a failed read is seen to overwrite it. Unlike UInt and
        // Float, a bad colour text does not throw but gives 0,0,0,0.
        color->set(sf::Color(9, 9, 9, 9));
        EXPECT_NO_THROW(color->fromString(row.text));
        // An alpha of 0.50 is 127.5 of 255 and is cut to 127. Forms without alpha, #FF8000 and
        // rgb(4,5,6), become opaque. One channel over 255 spoils the whole text, so
        // rgba(256,0,0,1) gives 0,0,0,0 and not a clamped red.
        EXPECT_EQ(color->get(), row.value);
        EXPECT_EQ(color->getDefault(), sf::Color(1, 2, 3, 4));
    }

    const struct {
        sf::Color value;
        const char* text;
    } writes[] = {
        {sf::Color(255, 255, 255, 255), "rgba(255,255,255,1.00)"},
        {sf::Color(10, 20, 30, 128), "rgba(10,20,30,0.50)"},
        {sf::Color(0, 0, 0, 0), "rgba(0,0,0,0.00)"},
    };
    // Writing keeps two decimals of alpha: 128 / 255 is 0.50196 and becomes 0.50, so neighbouring
    // alphas can share one text.
    for (const auto& row : writes) {
        SCOPED_TRACE(row.text);
        color->set(row.value);
        EXPECT_EQ(color->toString(), row.text);
    }

    // Alpha 128 is written as 0.50 and comes back as 127.
    color->set(sf::Color(10, 20, 30, 128));
    color->fromString(color->toString());
    EXPECT_EQ(color->get(), sf::Color(10, 20, 30, 127));
}
