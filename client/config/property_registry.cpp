#include "client/config/property_registry.h"

#include "client/config/configuration_property_color.h"

#include <algorithm>
#include <cassert>

// Configurator::properties() is defined with the settings schema, so that
// every program that touches the registry also gets the schema's settings.

namespace CVAClient::Configurator {

bool registerProperty(ConfigurationProperty* property)
{
    if (!property || findEqualProperty(property))
        return false;
    properties().push_back(property);
    return true;
}

ConfigurationProperty* findEqualProperty(const ConfigurationProperty* property)
{
    if (!property)
        return nullptr;
    for (ConfigurationProperty* registered : properties()) {
        if (*registered == *property)
            return registered;
    }
    return nullptr;
}

ConfigurationProperty* findProperty(const std::string& group, const std::string& name)
{
    for (ConfigurationProperty* registered : properties()) {
        if (registered->getGroup() == group && registered->getName() == name)
            return registered;
    }
    return nullptr;
}

bool hasProperty(const std::string& group, const std::string& name)
{
    return findProperty(group, name) != nullptr;
}

bool unregisterProperty(ConfigurationProperty* property)
{
    if (!property)
        return false;
    PropertyList& list = properties();
    const auto it = std::find(list.begin(), list.end(), property);
    if (it == list.end())
        return false;
    // The schema's settings are static objects; destroying one would be
    // fatal, so a caller that hands one in gets it back untouched.
    assert(property->isDynamic() && "only dynamic settings may be unregistered");
    if (!property->isDynamic())
        return false;
    list.erase(it);
    delete property;
    return true;
}

bool removeGroup(const std::string& group)
{
    PropertyList& list = properties();
    bool removed = false;
    for (auto it = list.begin(); it != list.end();) {
        ConfigurationProperty* property = *it;
        if (property->getGroup() != group) {
            ++it;
            continue;
        }
        assert(property->isDynamic() && "only dynamic groups may be removed");
        if (!property->isDynamic()) {
            ++it;
            continue;
        }
        it = list.erase(it);
        delete property;
        removed = true;
    }
    return removed;
}

bool removeGroupOf(ConfigurationProperty* property)
{
    if (!property)
        return false;
    return removeGroup(property->getGroup());
}

namespace {

// The default's text when the property is of class P; "" otherwise.
template <typename P>
std::string defaultTextOf(const ConfigurationProperty& property)
{
    const auto* typed = dynamic_cast<const P*>(&property);
    return typed ? P::text(typed->getDefault()) : std::string();
}

} // namespace

std::string defaultText(const ConfigurationProperty& property)
{
    switch (property.getType()) {
    case ConfigurationProperty::Bool:
        return defaultTextOf<ConfigurationPropertyBool>(property);
    case ConfigurationProperty::Color:
        return defaultTextOf<ConfigurationPropertyColor>(property);
    case ConfigurationProperty::Float:
        return defaultTextOf<ConfigurationPropertyFloat>(property);
    case ConfigurationProperty::Int:
        return defaultTextOf<ConfigurationPropertyInt>(property);
    case ConfigurationProperty::String:
        return defaultTextOf<ConfigurationPropertyString>(property);
    case ConfigurationProperty::UInt:
        return defaultTextOf<ConfigurationPropertyUInt>(property);
    default:
        return "";
    }
}

} // namespace CVAClient::Configurator
