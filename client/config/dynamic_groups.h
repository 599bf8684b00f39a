#pragma once
// Settings made at run time, each a set of ordinary dynamic properties that
// the registry owns, with one table per kind on top:
//
//   window positions  group "window", Float name+"_x" and name+"_y", -1
//   action bars       group "actionbar.0".."actionbar.4", six settings each
//   characters        group "character."+name, "password", action00..action29
//   bookmarks         group "bookmark."+name, UInt "x" then "y"
//   chat filters      group "filters", one Bool per filter name, false
//   ignore list       group "ignores", String ignore00..ignore49, ""
//
// Maps are ordered by name, byte by byte; lists by bar or slot number.
// Absent or empty names, numbers out of range and such give false, none,
// "" or the fallbacks named below and change nothing. Main thread only.
//
// Also here: the helpers over the video mode (Settings::video::mode).

#include "client/config/property_registry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CVAClient {

class ConfigurationPropertyBool;
class ConfigurationPropertyFloat;
class ConfigurationPropertyString;

// How an action bar is laid out.
enum class ActionBarOrientation : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
};

namespace Configurator {

// A window's position, in percent of the area it is placed in; -1 means none
// is stored.
struct WindowPosition {
    float x = 0;
    float y = 0;
    bool operator==(const WindowPosition&) const = default;
};

// A bookmark's coordinates; 0 means "not set".
struct BookmarkPosition {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const BookmarkPosition&) const = default;
};

using WindowProperties = std::pair<ConfigurationPropertyFloat*, ConfigurationPropertyFloat*>;

// The tables over the run-time groups. They only refer to the properties,
// which belong to the registry. For the configurator's own loading, saving,
// export and release; everybody else uses the operations below.
std::map<std::string, WindowProperties>& windowTable();
std::vector<PropertyList>& actionBarList();
// The character table with every waiting action slot made (see below).
std::map<std::string, PropertyList>& characterTable();
// The character table as it stands: a character whose action slots wait
// holds its password only.
std::map<std::string, PropertyList>& characterEntries();
std::map<std::string, PropertyList>& bookmarkTable();
std::map<std::string, ConfigurationProperty*>& filterTable();
PropertyList& ignoreSlots();

// --- Filling the fixed run-time groups ----------------------------------------
// Each acts only on an empty table and returns whether it filled it.

// The five action bars with their six settings each; then bar 0 becomes
// "Normal", bar 1 "Ctrl" and bar 2 "Shift", all three locked, and bars 3
// and 4 go out of use (current values only).
bool populateActionBars();
// One switch per non-empty filter name, in the given order; a repeated name
// gets one switch.
bool populateFilters(const std::vector<std::string>& filterNames);
// The fifty empty ignore slots.
bool populateIgnores();

// --- Window positions ---------------------------------------------------------
// Any name is taken; its two settings are made on first use.

WindowProperties windowProperties(const std::string& window);
void setWindowDefaultPosition(const std::string& window, WindowPosition position);
WindowPosition getWindowDefaultPosition(const std::string& window);
void setWindowPosition(const std::string& window, WindowPosition position);
WindowPosition getWindowPosition(const std::string& window);

// --- Video mode -----------------------------------------------------------------

// "Fullscreen" when true, "Windowed" when false.
void setFullscreen(bool fullscreen);
// "Borderless" when true, "Windowed" when false.
void setBorderless(bool borderless);
// True when the mode is exactly "Fullscreen" / "Borderless".
bool isFullscreen();
bool isBorderless();

// The last windowed size: taken from video.resolutionWidth and
// video.resolutionHeight at the end of initialize and load, and set by the
// options window when it applies a mode other than "Fullscreen". A
// full-screen mode that is not confirmed returns to it.
struct WindowedResolution {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
WindowedResolution windowedResolution();
void setWindowedResolution(std::uint32_t width, std::uint32_t height);

// --- Action bars ----------------------------------------------------------------
// A bar is 0..4. The settings are addressed by their position in the bar:
// compact 0, keyboardMode 1, locked 2, legacy 3, orientation 4, usage 5.
// Getters give their fallback for a bar or setting that is not there:
// false, "None", false, false, "Horizontal", true.

inline constexpr int actionBarCount = 5;
inline constexpr int actionBarSettingCount = 6;

// The setting at a position (0..5) of a bar, or none.
ConfigurationProperty* actionBarProperty(std::int32_t bar, std::int32_t position);

void setActionBarCompact(std::int32_t bar, bool compact);
bool getActionBarCompact(std::int32_t bar);
void setActionBarKeyboardMode(std::int32_t bar, const std::string& mode);
std::string getActionBarKeyboardMode(std::int32_t bar);
void setActionBarLocked(std::int32_t bar, bool locked);
bool getActionBarLocked(std::int32_t bar);
void setActionBarLegacy(std::int32_t bar, bool legacy);
bool getActionBarLegacy(std::int32_t bar);
void setActionBarOrientation(std::int32_t bar, const std::string& orientation);
std::string getActionBarOrientation(std::int32_t bar);
void setActionBarUsage(std::int32_t bar, bool usage);
bool getActionBarUsage(std::int32_t bar);

// Vertical only for exactly "Vertical".
ActionBarOrientation orientationFromText(const std::string& text);
// "Vertical" only for Vertical, "Horizontal" for any other value.
std::string orientationText(ActionBarOrientation orientation);

// True for a name that can be the second piece of a dotted group and come
// back as itself from the files: not "", no "." and no byte below 0x20.
bool isStorableName(const std::string& name);

// --- Characters -----------------------------------------------------------------
// Names compare exactly, byte by byte; "" is never found or made.
//
// A character read from the files gets its password setting at once and its
// 30 action-slot settings on first use: whatever asks about them (the
// registry, the table, the slots below) gets them made, in the place they
// would have had. A save writes the texts they wait with.

inline constexpr std::uint32_t characterActionSlots = 30;
// The key of a slot's action setting: "action00" ... "action29".
std::string characterActionKey(std::uint32_t slot);

bool hasCharacter(const std::string& name);
// The character's 31 settings (password first), or none.
const PropertyList* characterProperties(const std::string& name);
// False for "", for a name holding "." or a control byte (below 0x20), or
// for a name already present; else makes the character's settings.
bool addCharacter(const std::string& name, const std::string& password);
// Drops the character and destroys its settings; false for "" or absent.
bool removeCharacter(const std::string& name);
// For the loader: the character of this name is in the table with its
// password setting alone, the first setting of its group; its 30 slots are
// made on first use, each with the text given for it ("" for one left out).
// No setting of the group and a slot's name may be registered.
void awaitCharacterSlots(const std::string& name, ConfigurationProperty* password,
                         std::vector<std::pair<std::uint32_t, std::string>> texts);
// For the save: every slot still waiting that holds a text, with its group
// and key; and how many slots wait.
void forEachWaitingSlotText(
    const std::function<void(const std::string& group, const std::string& key, const std::string& text)>& visit);
std::size_t waitingSlotCount();
// The first "password" setting's text; "" when there is none.
std::string getCharacterPassword(const std::string& name);
// Every character with a name, by ascending name, with the text of its last
// String "password" setting ("" when it has none). A character kept without
// a password is listed too, so the launcher can offer it and ask for one.
std::map<std::string, std::string> charactersWithPassword();
// Every character's name, ascending.
std::vector<std::string> characterNames();
// Sets every "password" setting of the character; false for "" or absent.
bool setCharacterPassword(const std::string& name, const std::string& password);
// The setting "actionNN" of a slot 0..29; none for "", a higher slot or an
// absent character.
ConfigurationPropertyString* characterActionProperty(const std::string& name, std::uint32_t slot);

// --- Bookmarks ------------------------------------------------------------------
// Coordinates lie in 20..8150, both ends included; the range is checked
// before the name. Names compare exactly; "" is never found or made.

inline constexpr std::uint32_t bookmarkMinimum = 20;
inline constexpr std::uint32_t bookmarkMaximum = 8150;

// True for one or more ASCII letters or digits. The operations below do not
// call it; their callers do.
bool isValidBookmarkName(const std::string& name);
bool hasBookmark(const std::string& name);
const PropertyList* bookmarkProperties(const std::string& name);
// False for "", coordinates out of range, a name holding "." or a control
// byte, or a name already present; else makes the bookmark's settings.
bool addBookmark(const std::string& name, std::uint32_t x, std::uint32_t y);
// Sets every "x" and "y" setting of the bookmark; false for "", coordinates
// out of range or an absent name.
bool setBookmark(const std::string& name, std::uint32_t x, std::uint32_t y);
// The coordinates; (0, 0) when the bookmark is absent or either is 0.
BookmarkPosition getBookmark(const std::string& name);
// Every bookmark with a name and both coordinates set, in name order.
std::map<std::string, BookmarkPosition> bookmarks();
// Drops the bookmark and destroys its settings; false for "" or absent.
bool removeBookmark(const std::string& name);
// Empties the bookmark table; the settings stay registered.
void clearBookmarkIndex();

// --- Chat-filter switches -----------------------------------------------------------

// The filter's switch; none for "", an absent name or a switch that is not
// a Bool.
ConfigurationPropertyBool* filterEnabledProperty(const std::string& filter);
bool hasFilter(const std::string& filter);
// The switch's value; false for an absent name.
bool isFilterEnabled(const std::string& filter);
// False for an absent name.
bool setFilterEnabled(const std::string& filter, bool enabled);
// Every filter with a Bool switch and its value, in name order.
std::map<std::string, bool> filterStates();

// --- Ignore list ------------------------------------------------------------------
// Names compare upper-cased (ASCII a..z only, other bytes unchanged).

// The first slot holding the name; none when there is none. An empty name
// finds the first free slot, so a caller asking about a chat sender must
// not pass "".
ConfigurationPropertyString* isIgnored(const std::string& name);
// Stores the name upper-cased in the first free slot; false when it is
// ignored already or no slot is free.
bool addIgnore(const std::string& name);
// Frees the name's slot; false when it is not ignored.
bool removeIgnore(const std::string& name);
// The names in slot order.
std::vector<std::string> ignoreList();
// Empties the ignore list; the settings stay registered.
void clearIgnoreSlots();

} // namespace Configurator
} // namespace CVAClient
