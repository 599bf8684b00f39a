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

#include <string>
#include <vector>

namespace CVAClient::Configurator {

using PropertyList = std::vector<ConfigurationProperty*>;

// The registry itself, for iteration in creation order.
PropertyList& properties();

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

// The text of a property's default value, in the same form as toString().
std::string defaultText(const ConfigurationProperty& property);

} // namespace CVAClient::Configurator
