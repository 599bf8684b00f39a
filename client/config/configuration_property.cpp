/*
 * Implements typed settings that hold a current value and convert it to and from text.
 * Constructing one offers it to the Configurator's registry, where type, group and name make up
 * its identity. The typed classes share one pattern: fromString and set write current_, get and
 * toString read it, and the static text function spells a value without needing a property. Bool,
 * Float, Int and UInt convert through Trellum, while String passes its text through unchanged.
 */
#include "client/config/configuration_property.h"

#include "client/config/property_registry.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <array>

namespace CVAClient {

// --- Base ------------------------------------------------------------------

ConfigurationProperty::ConfigurationProperty(const std::string& group, const std::string& name, Type type,
                                             bool dynamic)
    : group_(group), dynamic_(dynamic), name_(name), type_(type)
{
    // A duplicate stays out of the registry without a word.
    Configurator::registerProperty(this);
}

// Compares addresses, not contents: a duplicate that was kept out finds the earlier, equal
// property instead of itself and answers false.
bool ConfigurationProperty::isRegistered() const
{
    return Configurator::findEqualProperty(this) != nullptr;
}

// The dot matters: "password" in "character.Name" is secret, but in a group called just
// "character" it is not. The name must match exactly, including case.
bool ConfigurationProperty::isSecret() const
{
    return name_ == "password" && (group_ == "account" || Trellum::startsWith(group_, "character."));
}

// Masks secrets only here; toString returns the real text for the same property.
std::string ConfigurationProperty::displayTextForTesting() const
{
    return isSecret() ? "***" : toString();
}

// The value and the dynamic flag take no part, so two properties with different values can be
// equal. The same group and name under another type count as different.
bool ConfigurationProperty::operator==(const ConfigurationProperty& other) const
{
    return type_ == other.type_ && group_ == other.group_ && name_ == other.name_;
}

std::string ConfigurationProperty::typeName(std::int32_t type)
{
    static constexpr std::array<const char*, 8> names = {"Unknown", "Bool",   "Color", "Float",
                                                         "Int",     "String", "UInt",  "Count"};
    // Tested while still signed: cast to size_t, a negative number would become a huge index.
    if (type < 0 || type >= static_cast<std::int32_t>(names.size()))
        return "???";
    return names[static_cast<std::size_t>(type)];
}

// --- Bool ------------------------------------------------------------------

ConfigurationPropertyBool::ConfigurationPropertyBool(const std::string& group, const std::string& name,
                                                     bool defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, Bool, defaultValue, dynamic)
{
}

void ConfigurationPropertyBool::fromString(const std::string& text)
{
    current_ = Trellum::convert<bool>(text);
}

// Changes the value in memory only; nothing is written to a file here.
void ConfigurationPropertyBool::toggle()
{
    current_ = !current_;
}

std::string ConfigurationPropertyBool::toString() const
{
    return text(current_);
}

bool ConfigurationPropertyBool::get() const
{
    return current_;
}

// Stores the value without telling anyone, so code that keeps a copy of the setting has to read it
// again.
void ConfigurationPropertyBool::set(const bool& value)
{
    current_ = value;
}

std::string ConfigurationPropertyBool::text(bool value)
{
    return Trellum::toString(value);
}

// --- Float -----------------------------------------------------------------

ConfigurationPropertyFloat::ConfigurationPropertyFloat(const std::string& group, const std::string& name,
                                                       float defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, Float, defaultValue, dynamic)
{
}

void ConfigurationPropertyFloat::fromString(const std::string& text)
{
    // The assignment happens after the conversion returns, so an exception from it would leave the
    // old value in place.
    current_ = Trellum::convert<float>(text);
}

std::string ConfigurationPropertyFloat::toString() const
{
    return text(current_);
}

float ConfigurationPropertyFloat::get() const
{
    return current_;
}

void ConfigurationPropertyFloat::set(const float& value)
{
    current_ = value;
}

std::string ConfigurationPropertyFloat::text(float value)
{
    return Trellum::toString(value);
}

// --- Int -------------------------------------------------------------------

ConfigurationPropertyInt::ConfigurationPropertyInt(const std::string& group, const std::string& name,
                                                   std::int32_t defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, Int, defaultValue, dynamic)
{
}

void ConfigurationPropertyInt::fromString(const std::string& text)
{
    // A number beyond 32 bits, such as 3000000000, makes the conversion throw std::out_of_range.
    // The exception reaches the caller and current_ keeps its former value.
    current_ = Trellum::convert<int>(text);
}

std::string ConfigurationPropertyInt::toString() const
{
    return text(current_);
}

std::int32_t ConfigurationPropertyInt::get() const
{
    return current_;
}

void ConfigurationPropertyInt::set(const std::int32_t& value)
{
    current_ = value;
}

std::string ConfigurationPropertyInt::text(std::int32_t value)
{
    return Trellum::toString(static_cast<int>(value));
}

// --- String ----------------------------------------------------------------

ConfigurationPropertyString::ConfigurationPropertyString(const std::string& group, const std::string& name,
                                                         const std::string& defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, String, defaultValue, dynamic)
{
}

// No conversion and no trimming: spaces at either end stay part of the value.
void ConfigurationPropertyString::fromString(const std::string& text)
{
    current_ = text;
}

std::string ConfigurationPropertyString::toString() const
{
    return current_;
}

// Returns a copy, so a later set does not change a text the caller already holds.
std::string ConfigurationPropertyString::get() const
{
    return current_;
}

void ConfigurationPropertyString::set(const std::string& value)
{
    current_ = value;
}

// Gives String the same static function as the other types, although there is nothing to convert.
std::string ConfigurationPropertyString::text(const std::string& value)
{
    return value;
}

// --- UInt ------------------------------------------------------------------

ConfigurationPropertyUInt::ConfigurationPropertyUInt(const std::string& group, const std::string& name,
                                                     std::uint32_t defaultValue, bool dynamic)
    : ConfigurationPropertyT(group, name, UInt, defaultValue, dynamic)
{
}

void ConfigurationPropertyUInt::fromString(const std::string& text)
{
    // The unsigned type holds values up to 4294967295, so 3000000000 fits here though it does not
    // fit an Int property.
    current_ = Trellum::convert<unsigned int>(text);
}

std::string ConfigurationPropertyUInt::toString() const
{
    return text(current_);
}

std::uint32_t ConfigurationPropertyUInt::get() const
{
    return current_;
}

void ConfigurationPropertyUInt::set(const std::uint32_t& value)
{
    current_ = value;
}

std::string ConfigurationPropertyUInt::text(std::uint32_t value)
{
    return Trellum::toString(static_cast<unsigned int>(value));
}

} // namespace CVAClient
