#pragma once
// The client's keyboard shortcuts: 54 actions (ids 0..53), each bound to at
// most one key. A key code is a value of the window library's keyboard
// enumeration (SFML 2.5's sf::Keyboard::Key): -1 for no key, 0..100 for the
// keys. Key names are this program's own spelling ("SemiColon", "Return",
// "Numpad1", "F1", "0".."9") and are case-sensitive.
//
// A binding exists twice: stored, as the String setting of group "keys"
// named after the action, whose text is the key name; and live, in the
// action-key table read by the game's key handling. All 54 entries of the
// live table exist from program start and are never removed.
//
// Lookups of unknown names or numbers give -1, "" or 54 (no action); the
// setters ignore them. Main thread only.

#include <cstdint>
#include <map>
#include <string>

namespace CVAClient {

class ConfigurationPropertyString;

namespace Configurator {

// One past the last action id: "no action".
inline constexpr std::int32_t noAction = 54;
// The key code of no key.
inline constexpr std::int32_t noKey = -1;

// The code of a key name; -1 for "" and for a name that is no key.
std::int32_t keyCode(const std::string& name);
// The name of a key code; "" for -1 and for a code that is no key.
std::string keyName(std::int32_t code);
// The id of an action name; 54 for a name that is no action.
std::int32_t actionId(const std::string& name);
// The name of an action id; "" for an id that is no action.
std::string actionName(std::int32_t id);

// The key code bound to an action; -1 for an id outside 0..53. With create
// set, a missing entry is made with code 0; without it a missing entry
// gives -1.
std::int32_t actionKey(std::int32_t id, bool create);
std::int32_t actionKeyByName(const std::string& action, bool create);
// Binds the key code (any value; -1 unbinds) to an action id 0..53 and
// writes its key name ("" for a code without one) into the action's "keys"
// setting, so that the next save keeps it.
void setActionKey(std::int32_t id, std::int32_t code);
// Binds the key of that name (-1 for "" or an unknown name) to the named
// action. Leaves the "keys" setting as it is.
void setActionKeyName(const std::string& action, const std::string& key);
// A copy of the live table: action id -> key code.
std::map<std::int32_t, std::int32_t> actionKeys();

// The stored bindings: action name -> its "keys" setting, in name order. The
// settings themselves belong to the registry.
std::map<std::string, ConfigurationPropertyString*>& keyProperties();

} // namespace Configurator
} // namespace CVAClient
