/*
 * Keeps the settings in one creation-order list, with a hash index beside it that finds them by
 * group and name. The index holds one property for each group and name; others that differ only in
 * type wait in a side map under that one. Registering, removing and clearing must keep all three
 * in step. Functions that look up or change a group first have its waiting settings made or
 * forgotten, so that the answer covers them. Index entries are hashed through the property's own
 * texts, so a property leaves the index before it is deleted.
 */
#include "client/config/property_registry.h"

#include "client/config/configuration_property_color.h"

#include <algorithm>
#include <cassert>

// Configurator::propertyStore() is defined with the settings schema, so that
// every program that touches the registry also gets the schema's settings.

namespace CVAClient::Configurator {

namespace {

// The key only views the property's texts, so it must not outlive the property.
PropertyKey keyOf(const ConfigurationProperty* property)
{
    return PropertyKey{property->groupView(), property->nameView()};
}

// Takes the property out of the index, keeping the order of the rest.
void unindex(PropertyStore& store, ConfigurationProperty* property)
{
    const auto found = store.index.find(keyOf(property));
    if (found == store.index.end())
        return;
    ConfigurationProperty* first = *found;
    const auto waiting = store.later.find(first);
    // The property is not the indexed one, so only its place among the waiting ones goes. An
    // emptied list is dropped, so an entry in later always has at least one element.
    if (first != property) {
        if (waiting != store.later.end()) {
            PropertyList& later = waiting->second;
            later.erase(std::remove(later.begin(), later.end(), property), later.end());
            if (later.empty())
                store.later.erase(waiting);
        }
        return;
    }
    store.index.erase(found);
    if (waiting == store.later.end())
        return;
    // The next one of the same group and name takes the place.
    PropertyList later = std::move(waiting->second);
    // The side map is keyed by the address of the indexed property, so the old entry goes and the
    // rest is filed under the successor. With A indexed and B, C waiting, removing A indexes B and
    // leaves C waiting under B.
    store.later.erase(waiting);
    ConfigurationProperty* next = later.front();
    later.erase(later.begin());
    store.index.insert(next);
    if (!later.empty())
        store.later.emplace(next, std::move(later));
}

// The registered property of this type, group and name.
ConfigurationProperty* findEqual(const PropertyStore& store, std::string_view group, std::string_view name,
                                 ConfigurationProperty::Type type)
{
    // The index ignores the type, so a hit only proves that group and name match; the type is then
    // compared here and among the waiting ones. Registration refuses equal properties, so there is
    // at most one match.
    const auto found = store.index.find(PropertyKey{group, name});
    if (found == store.index.end())
        return nullptr;
    if ((*found)->getType() == type)
        return *found;
    const auto waiting = store.later.find(*found);
    if (waiting == store.later.end())
        return nullptr;
    for (ConfigurationProperty* registered : waiting->second) {
        if (registered->getType() == type)
            return registered;
    }
    return nullptr;
}

} // namespace

std::size_t PropertyKeyHash::operator()(const PropertyKey& key) const
{
    const std::size_t first = std::hash<std::string_view>()(key.group);
    // The group's hash is mixed in unevenly, so that swapping group and name does not simply give
    // the same value.
    return first ^ (std::hash<std::string_view>()(key.name) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

std::size_t PropertyKeyHash::operator()(const ConfigurationProperty* property) const
{
    // Both overloads must give the same hash for the same texts, or a look-up by PropertyKey would
    // miss the stored pointers.
    return (*this)(keyOf(property));
}

bool PropertyKeyEqual::operator()(const ConfigurationProperty* a, const ConfigurationProperty* b) const
{
    return a->groupView() == b->groupView() && a->nameView() == b->nameView();
}

bool PropertyKeyEqual::operator()(const PropertyKey& a, const ConfigurationProperty* b) const
{
    return a.group == b->groupView() && a.name == b->nameView();
}

const PropertyList& properties()
{
    // Done before the list is handed out. The reference is to the live list, so registering or
    // removing a property while iterating over it can invalidate the iteration.
    makeAllWaiting();
    return propertyStore().list;
}

const PropertyList& madeProperties() { return propertyStore().list; }

bool registerProperty(ConfigurationProperty* property)
{
    if (!property)
        return false;
    // The waiting settings come first, so that they keep their earlier place and an equal one
    // among them is found.
    makeWaitingGroup(property->groupView());
    PropertyStore& store = propertyStore();
    // A failed insert means that group and name are taken. After an Int, a Bool of the same group
    // and name joins its waiting list, while a second Int is refused.
    const auto [found, added] = store.index.insert(property);
    if (!added) {
        if (findEqual(store, property->groupView(), property->nameView(), property->getType()) != nullptr)
            return false;
        store.later[*found].push_back(property);
    }
    store.list.push_back(property);
    return true;
}

ConfigurationProperty* findEqualProperty(const ConfigurationProperty* property)
{
    if (!property)
        return nullptr;
    makeWaitingGroup(property->groupView());
    return findEqual(propertyStore(), property->groupView(), property->nameView(), property->getType());
}

ConfigurationProperty* findProperty(const std::string& group, const std::string& name)
{
    makeWaitingGroup(group);
    const PropertyStore& store = propertyStore();
    const auto found = store.index.find(PropertyKey{group, name});
    // The indexed property is the earliest registered of its group and name, so no search through
    // the waiting ones is needed.
    return found == store.index.end() ? nullptr : *found;
}

bool hasProperty(const std::string& group, const std::string& name)
{
    return findProperty(group, name) != nullptr;
}

bool unregisterProperty(ConfigurationProperty* property)
{
    if (!property)
        return false;
    makeWaitingGroup(property->groupView());
    PropertyStore& store = propertyStore();
    // Compares addresses: another object with the same type, group and name does not count as
    // registered. Passing this test also ensures that the find in the list below succeeds.
    if (findEqual(store, property->groupView(), property->nameView(), property->getType()) != property)
        return false;
    // The schema's settings are static objects; destroying one would be
    // fatal, so a caller that hands one in gets it back untouched.
    assert(property->isDynamic() && "only dynamic settings may be unregistered");
    // With NDEBUG defined the assert vanishes, and this test alone does the refusing.
    if (!property->isDynamic())
        return false;
    PropertyList& list = store.list;
    list.erase(std::find(list.begin(), list.end(), property));
    // Must come before the delete, because the index look-up reads the property's group and name.
    unindex(store, property);
    delete property;
    return true;
}

bool removeGroup(const std::string& group)
{
    // What still waits to be made goes unmade.
    forgetWaitingGroup(group);
    PropertyStore& store = propertyStore();
    PropertyList& list = store.list;
    bool removed = false;
    // One pass that keeps the order of the rest.
    std::size_t kept = 0;
    for (ConfigurationProperty* property : list) {
        bool remove = property->groupView() == group;
        if (remove) {
            assert(property->isDynamic() && "only dynamic groups may be removed");
            remove = property->isDynamic();
        }
        if (!remove) {
            // The write position never passes the read position, so no unread entry is
            // overwritten. For a, x, b with x removed, b moves to slot 1 and kept ends at 2.
            list[kept++] = property;
            continue;
        }
        unindex(store, property);
        delete property;
        removed = true;
    }
    // Cuts off the tail, whose slots still hold moved or deleted pointers.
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
    // Forgotten first, so that a later query does not bring waiting settings back into the emptied
    // registry.
    forgetAllWaiting();
    PropertyStore& store = propertyStore();
    // Emptied first, so that nothing finds a property being destroyed.
    PropertyList list;
    list.swap(store.list);
    store.index.clear();
    store.later.clear();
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
    // The cast gives null when the type tag and the actual class disagree, and the result is then
    // an empty text.
    const auto* typed = dynamic_cast<const P*>(&property);
    return typed ? P::text(typed->getDefault()) : std::string();
}

} // namespace

std::string defaultText(const ConfigurationProperty& property)
{
    // The tag picks the class whose getDefault and text are used; a tag outside these six gives
    // "".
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
