/*
 * Turns key and action names into numbers and back, and keeps the key of each action in two maps:
 * a live one from action id to key code and a stored one from action name to its setting.
 * buildKeyBindings fills both from the default table, and until it has run the setters change
 * nothing. Ids are positions in that default table, so its order ties the lookups, the live map
 * and the stored settings together. setActionKey writes to both maps, setActionKeyName only to the
 * live one.
 */
#include "client/config/key_bindings.h"

#include "client/config/configuration_property.h"
#include "client/config/default_keys.h"
#include "client/config/schema_setup.h"

#include <array>

namespace CVAClient::Configurator {

namespace {

// Key names for the codes -1..100, in code order. The codes are those of
// SFML 2.5's keyboard enumeration; the names are ours and differ from
// SFML's spelling in places (SemiColon, BackSlash, Dash, Return, BackSpace).
constexpr std::int32_t firstKeyCode = -1;
// A name's row is its code plus 1: "A" is row 1 and code 0, "Pause" row 101 and code 100. Moving a
// name therefore changes its code, and too few names would leave null pointers at the end, which
// keyCode cannot compare.
constexpr std::array<const char*, 102> keyNameRows = {
    "",                                                                                             // -1
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",                                 // 0..12
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",                                 // 13..25
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",                                                // 26..35
    "Escape", "LControl", "LShift", "LAlt", "LSystem", "RControl", "RShift", "RAlt", "RSystem",      // 36..44
    "Menu", "LBracket", "RBracket", "SemiColon", "Comma", "Period", "Quote", "Slash", "BackSlash",   // 45..53
    "Tilde", "Equal", "Dash", "Space", "Return", "BackSpace", "Tab", "PageUp", "PageDown", "End",     // 54..63
    "Home", "Insert", "Delete", "Add", "Subtract", "Multiply", "Divide",                             // 64..70
    "Left", "Right", "Up", "Down",                                                                   // 71..74
    "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",                                           // 75..79
    "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",                                           // 80..84
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15",  // 85..99
    "Pause",                                                                                         // 100
};

// An action id indexes defaultKeys directly, so isActionId is only a valid bounds check while the
// two sizes agree.
static_assert(defaultKeys.size() == static_cast<std::size_t>(noAction));

bool isActionId(std::int32_t id)
{
    return id >= 0 && id < noAction;
}

// The live table, action id -> key code. Made on first use, so that the
// schema can fill it before main whatever the order of the files.
std::map<std::int32_t, std::int32_t>& actionKeyTable()
{
    static std::map<std::int32_t, std::int32_t> table;
    return table;
}

} // namespace

// The empty text matches row 0 and gives -1, the same result as a name that is not found.
std::int32_t keyCode(const std::string& name)
{
    for (std::size_t row = 0; row < keyNameRows.size(); ++row) {
        if (name == keyNameRows[row])
            return firstKeyCode + static_cast<std::int32_t>(row);
    }
    return noKey;
}

std::string keyName(std::int32_t code)
{
    // Tested before the cast, since a code below -1 would wrap to a huge index. The upper bound is
    // -1 + 102 = 101, so 100 is the last code accepted.
    if (code < firstKeyCode || code >= firstKeyCode + static_cast<std::int32_t>(keyNameRows.size()))
        return "";
    return keyNameRows[static_cast<std::size_t>(code - firstKeyCode)];
}

std::int32_t actionId(const std::string& name)
{
    for (std::size_t id = 0; id < defaultKeys.size(); ++id) {
        if (name == defaultKeys[id].action)
            return static_cast<std::int32_t>(id);
    }
    return noAction;
}

std::string actionName(std::int32_t id)
{
    return isActionId(id) ? defaultKeys[static_cast<std::size_t>(id)].action : "";
}

std::int32_t actionKey(std::int32_t id, bool create)
{
    if (!isActionId(id))
        return noKey;
    auto& table = actionKeyTable();
    // An existing code is kept. A missing entry gets 0, which is the code of "A" and not noKey.
    if (create)
        return table.try_emplace(id, 0).first->second;
    const auto it = table.find(id);
    return it == table.end() ? noKey : it->second;
}

std::int32_t actionKeyByName(const std::string& action, bool create)
{
    // An unknown name becomes 54, which actionKey refuses, so even with create set no entry is
    // made for it.
    return actionKey(actionId(action), create);
}

void setActionKey(std::int32_t id, std::int32_t code)
{
    if (!isActionId(id))
        return;
    auto& table = actionKeyTable();
    const auto it = table.find(id);
    // A missing entry is not created, and the stored setting then stays untouched as well.
    if (it == table.end())
        return;
    // The code is not checked: 57 is stored as "Space", while 200 stays 200 in the live map and is
    // stored as "".
    it->second = code;
    // Keep the stored binding in step, so that the next save writes it.
    const auto& stored = keyProperties();
    const auto property = stored.find(actionName(id));
    if (property != stored.end() && property->second)
        property->second->set(keyName(code));
}

void setActionKeyName(const std::string& action, const std::string& key)
{
    // An unknown key name is not refused: it becomes -1 and unbinds the action.
    const std::int32_t code = keyCode(key);
    const std::int32_t id = actionId(action);
    if (!isActionId(id))
        return;
    auto& table = actionKeyTable();
    const auto it = table.find(id);
    if (it != table.end())
        it->second = code;
}

std::map<std::int32_t, std::int32_t> actionKeys()
{
    return actionKeyTable();
}

std::map<std::string, ConfigurationPropertyString*>& keyProperties()
{
    static std::map<std::string, ConfigurationPropertyString*> table;
    return table;
}

void buildKeyBindings()
{
    auto& table = actionKeyTable();
    auto& stored = keyProperties();
    // A second call must not create the settings again or overwrite keys changed since the first.
    if (!table.empty() || !stored.empty())
        return;
    for (std::size_t id = 0; id < defaultKeys.size(); ++id) {
        const DefaultKey& row = defaultKeys[id];
        table.emplace(static_cast<std::int32_t>(id), keyCode(row.key));
        // Owned by the registry from here on.
        stored.emplace(row.action, new ConfigurationPropertyString("keys", row.action, row.key, true));
    }
}

} // namespace CVAClient::Configurator
