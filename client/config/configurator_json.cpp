/*
 * Builds a JSON snapshot of the registered settings, one object per group with the settings as its
 * members. One pass over the registry sorts the values into a map of groups, and the finished
 * groups are then attached to the root. Nothing is written back to a setting, so masking touches
 * the exported text alone.
 */
#include "client/config/configurator.h"

#include "client/config/configuration_property.h"
#include "client/config/configuration_property_color.h"
#include "client/config/dynamic_groups.h"
#include "client/config/property_registry.h"
#include "client/runtime/log.h"

#include <map>

namespace CVAClient::Configurator {

namespace {

// A password is masked when its key says so or the setting knows itself
// secret; a non-empty one becomes "***" whatever its length, so the export
// never tells how long a password is.
bool isMaskedSetting(const ConfigurationProperty& property)
{
    return property.getName() == "password" || property.isSecret();
}

} // namespace

Trellum::JsonDocument toJSON(bool maskPasswords, bool includeEmptyTexts)
{
    const Log::Profiler profiler("%s with %u properties", "Configurator::toJSON",
                                 static_cast<unsigned>(properties().size()));

    // Collected by name first, since settings of one group need not be neighbours in the registry;
    // each object is complete before the root receives it.
    std::map<std::string, Trellum::JsonObject> groups;
    // Stored bookmarks and characters carry dotted groups such as "bookmark.Home", each becoming
    // an object of its own. The plural name appears here as an empty object when there are none.
    if (bookmarkTable().empty())
        groups.try_emplace("bookmarks");
    if (characterTable().empty())
        groups.try_emplace("characters");
    groups.try_emplace("filters");
    groups.try_emplace("ignores");
    groups.try_emplace("keys");

    for (const ConfigurationProperty* property : properties()) {
        if (!property)
            continue;
        const std::string key = property->getName();
        // The group is there even when every setting of it is left out.
        Trellum::JsonObject& group = groups[property->getGroup()];
        switch (property->getType()) {
        case ConfigurationProperty::Bool:
            group.setBool(key, static_cast<const ConfigurationPropertyBool*>(property)->get());
            break;
        case ConfigurationProperty::Color:
            group.setString(key, property->toString());
            break;
        case ConfigurationProperty::Float:
            group.setFloat(key, static_cast<const ConfigurationPropertyFloat*>(property)->get());
            break;
        case ConfigurationProperty::Int:
            group.setInt(key, static_cast<const ConfigurationPropertyInt*>(property)->get());
            break;
        case ConfigurationProperty::UInt:
            // Same signed form as save writes to the INI file: 4294967295 is exported as -1, and
            // load's cast back to unsigned restores it.
            group.setInt(key, static_cast<std::int32_t>(static_cast<const ConfigurationPropertyUInt*>(property)->get()));
            break;
        case ConfigurationProperty::String: {
            const std::string text = static_cast<const ConfigurationPropertyString*>(property)->get();
            if (text.empty() && !includeEmptyTexts)
                break;
            // An empty password stays "" rather than "***", so a reader can tell that none is set.
            const bool masked = maskPasswords && !text.empty() && isMaskedSetting(*property);
            group.setString(key, masked ? std::string("***") : text);
            break;
        }
        // A type without a case here costs only its own setting: it is logged and left out, and
        // the export goes on.
        default:
            logSettingsWarning("%s Unknown property type '%s'!", "Configurator::toJSON",
                               ConfigurationProperty::typeName(property->getType()).c_str());
            break;
        }
    }

    Trellum::JsonObject root;
    for (const auto& [name, members] : groups)
        root.setObject(name, members);
    return Trellum::JsonDocument(Trellum::JsonValue(root));
}

} // namespace CVAClient::Configurator
