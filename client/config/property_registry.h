#pragma once
// The process-wide registry of every setting, in creation order. It is made
// before the first setting of the schema and holds plain pointers: it never
// copies a property, and releasing it at exit touches none of them.
//
// Dynamic properties (dynamic flag set) belong to the registry once they are
// registered; the removals below destroy what they remove. The schema's own
// settings are never destroyed here: given one, the removals leave it
// registered (and assert in debug builds).
//
// Main thread only; there is no lock.

#include "client/config/configuration_property.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace CVAClient::Configurator {

using PropertyList = std::vector<ConfigurationProperty*>;

// The registry's storage: the properties in creation order, and beside them
// an index by group and name, so that a look-up costs the same with 20 or
// with 600,000 settings. The index holds the first registered property of
// each group and name, found through its own group and name (which never
// change while it is registered); the rare later ones of the same group and
// name but another type wait, in creation order, under that first one. Only
// the functions below change any of it.
struct PropertyKey {
    std::string_view group;
    std::string_view name;
};
struct PropertyKeyHash {
    using is_transparent = void;
    std::size_t operator()(const PropertyKey& key) const;
    std::size_t operator()(const ConfigurationProperty* property) const;
};
struct PropertyKeyEqual {
    using is_transparent = void;
    bool operator()(const ConfigurationProperty* a, const ConfigurationProperty* b) const;
    bool operator()(const PropertyKey& a, const ConfigurationProperty* b) const;
    bool operator()(const ConfigurationProperty* a, const PropertyKey& b) const { return (*this)(b, a); }
};
struct PropertyStore {
    PropertyList list;
    std::unordered_set<ConfigurationProperty*, PropertyKeyHash, PropertyKeyEqual> index;
    std::unordered_map<const ConfigurationProperty*, PropertyList> later;
};
PropertyStore& propertyStore();

// The registry itself, for iteration in creation order. Settings whose
// making waits (see below) are made first.
const PropertyList& properties();
// The registry as it stands, without the settings whose making waits: for
// the configurator's save, which writes those from what it keeps for them.
const PropertyList& madeProperties();

// Settings whose making waits: a loaded character's 30 action slots are only
// made when something asks about them (see dynamic_groups.cpp). Every
// function here makes the waiting settings of a group before it answers
// about that group, properties() makes all of them, and they take the place
// in the creation order they would have had, so nobody can tell. These
// four are the registry's side of that.
void makeWaitingGroup(std::string_view group);
void makeAllWaiting();
void forgetWaitingGroup(std::string_view group);
void forgetAllWaiting();

// Appends the property; false for none, or when an equal property (same type,
// group and name) is registered already.
bool registerProperty(ConfigurationProperty* property);
// The first registered property equal to the given one; none for none.
ConfigurationProperty* findEqualProperty(const ConfigurationProperty* property);
// The first registered property, in registry order, whose group and name are
// exactly the texts, of any type; none when there is none.
ConfigurationProperty* findProperty(const std::string& group, const std::string& name);
bool hasProperty(const std::string& group, const std::string& name);

// Destroys the property and removes it from the registry. False, with nothing
// changed, for none, for no equal registered property, when this very object
// is not registered, or for a schema setting.
bool unregisterProperty(ConfigurationProperty* property);
// Destroys every registered dynamic property of exactly this group, keeping
// the order of the rest; true when at least one was removed.
bool removeGroup(const std::string& group);
// removeGroup of the property's group; false for none.
bool removeGroupOf(ConfigurationProperty* property);
// Destroys every dynamic property and empties the registry (the schema's
// settings stay as objects, unregistered).
void clearProperties();

// The text of a property's default value, in the same form as toString().
std::string defaultText(const ConfigurationProperty& property);

} // namespace CVAClient::Configurator
