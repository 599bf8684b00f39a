#include "client/config/property_registry.h"

#include "client/config/configuration_property_color.h"

#include <algorithm>
#include <cassert>

// Configurator::propertyStore() is defined with the settings schema, so that
// every program that touches the registry also gets the schema's settings.

namespace CVAClient::Configurator {

namespace {

std::size_t combinedHash(std::string_view group, std::string_view name)
{
    const std::size_t first = std::hash<std::string_view>()(group);
    return first ^ (std::hash<std::string_view>()(name) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

// Takes the property out of its index entry, keeping the order of the rest.
void unindex(PropertyStore& store, ConfigurationProperty* property)
{
    const std::string group = property->getGroup();
    const std::string name = property->getName();
    const auto found = store.index.find(PropertyKey{group, name});
    if (found == store.index.end())
        return;
    PropertyIndexEntry& entry = found->second;
    if (entry.first != property) {
        entry.later.erase(std::remove(entry.later.begin(), entry.later.end(), property), entry.later.end());
        return;
    }
    if (entry.later.empty()) {
        store.index.erase(found);
        return;
    }
    entry.first = entry.later.front();
    entry.later.erase(entry.later.begin());
}

// The registered property of this type, group and name.
ConfigurationProperty* findEqual(const PropertyStore& store, const std::string& group, const std::string& name,
                                 ConfigurationProperty::Type type)
{
    const auto found = store.index.find(PropertyKey{group, name});
    if (found == store.index.end())
        return nullptr;
    if (found->second.first->getType() == type)
        return found->second.first;
    for (ConfigurationProperty* registered : found->second.later) {
        if (registered->getType() == type)
            return registered;
    }
    return nullptr;
}

} // namespace

std::size_t PropertyKeyHash::operator()(const PropertyKey& key) const { return combinedHash(key.group, key.name); }

std::size_t PropertyKeyHash::operator()(const std::pair<std::string, std::string>& key) const
{
    return combinedHash(key.first, key.second);
}

const PropertyList& properties() { return propertyStore().list; }

bool registerProperty(ConfigurationProperty* property)
{
    if (!property)
        return false;
    PropertyStore& store = propertyStore();
    std::string group = property->getGroup();
    std::string name = property->getName();
    const auto found = store.index.find(PropertyKey{group, name});
    if (found == store.index.end()) {
        store.index.emplace(std::make_pair(std::move(group), std::move(name)), PropertyIndexEntry{property, {}});
    } else {
        PropertyIndexEntry& entry = found->second;
        if (entry.first->getType() == property->getType())
            return false;
        for (ConfigurationProperty* registered : entry.later) {
            if (registered->getType() == property->getType())
                return false;
        }
        entry.later.push_back(property);
    }
    store.list.push_back(property);
    return true;
}

ConfigurationProperty* findEqualProperty(const ConfigurationProperty* property)
{
    if (!property)
        return nullptr;
    return findEqual(propertyStore(), property->getGroup(), property->getName(), property->getType());
}

ConfigurationProperty* findProperty(const std::string& group, const std::string& name)
{
    const PropertyStore& store = propertyStore();
    const auto found = store.index.find(PropertyKey{group, name});
    return found == store.index.end() ? nullptr : found->second.first;
}

bool hasProperty(const std::string& group, const std::string& name)
{
    return findProperty(group, name) != nullptr;
}

bool unregisterProperty(ConfigurationProperty* property)
{
    if (!property)
        return false;
    PropertyStore& store = propertyStore();
    if (findEqual(store, property->getGroup(), property->getName(), property->getType()) != property)
        return false;
    // The schema's settings are static objects; destroying one would be
    // fatal, so a caller that hands one in gets it back untouched.
    assert(property->isDynamic() && "only dynamic settings may be unregistered");
    if (!property->isDynamic())
        return false;
    PropertyList& list = store.list;
    list.erase(std::find(list.begin(), list.end(), property));
    unindex(store, property);
    delete property;
    return true;
}

bool removeGroup(const std::string& group)
{
    PropertyStore& store = propertyStore();
    PropertyList& list = store.list;
    bool removed = false;
    // One pass that keeps the order of the rest.
    std::size_t kept = 0;
    for (ConfigurationProperty* property : list) {
        bool remove = property->getGroup() == group;
        if (remove) {
            assert(property->isDynamic() && "only dynamic groups may be removed");
            remove = property->isDynamic();
        }
        if (!remove) {
            list[kept++] = property;
            continue;
        }
        unindex(store, property);
        delete property;
        removed = true;
    }
    list.resize(kept);
    return removed;
}

bool removeGroupOf(ConfigurationProperty* property)
{
    if (!property)
        return false;
    return removeGroup(property->getGroup());
}

void clearProperties()
{
    PropertyStore& store = propertyStore();
    // Emptied first, so that nothing finds a property being destroyed.
    PropertyList list;
    list.swap(store.list);
    store.index.clear();
    for (ConfigurationProperty* property : list) {
        if (property != nullptr && property->isDynamic())
            delete property;
    }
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
