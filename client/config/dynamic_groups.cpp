/*
 * Keeps the settings whose groups are made at run time (action bars, chat filters, ignored names,
 * window positions, characters and bookmarks) in function-local tables of pointers to registered
 * properties, and reads or writes them by bar, name or slot. The bars, filters and ignore slots
 * must be populated once before use; until then reads give fallbacks and writes change nothing. A
 * loaded character can start with its password alone: its slot texts wait in a side table, and the
 * 30 action slots are made when that character's settings, or the whole character table, are asked
 * for. Slots made late move to right behind their password, so the registry keeps the order a full
 * load would give.
 */
#include "client/config/dynamic_groups.h"

#include "client/config/configurator_detail.h"
#include "client/config/schema_setup.h"
#include "client/config/settings_schema.h"
#include "client/config/action_bar_keys.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace CVAClient::Configurator {

namespace {

// Positions of the settings within an action bar.
enum ActionBarPosition : std::int32_t {
    // These numbers index the list that populateActionBars builds, so they must follow its push
    // order. If a text and a switch trade places, the typed lookup gives null and the write is
    // dropped; two switches that trade places would set each other without any sign.
    compactPosition = 0,
    keyboardModePosition = 1,
    lockedPosition = 2,
    legacyPosition = 3,
    orientationPosition = 4,
    usagePosition = 5,
};

// Also the most names that can be ignored at once, since each one takes a slot.
constexpr std::size_t ignoreSlotCount = 50;

template <typename P>
P* asType(ConfigurationProperty* property)
{
    // Null comes back both for a null property and for one of another class, so callers need a
    // single check.
    return dynamic_cast<P*>(property);
}

// The setting of class P at a bar's position, or none.
template <typename P>
P* actionBarSetting(std::int32_t bar, std::int32_t position)
{
    return asType<P>(actionBarProperty(bar, position));
}

template <typename P, typename T>
void setActionBarValue(std::int32_t bar, std::int32_t position, const T& value)
{
    // A bar or position out of range, bars not populated yet, or a setting of another class all
    // end here without effect.
    if (P* property = actionBarSetting<P>(bar, position))
        property->set(value);
}

template <typename P, typename T>
T getActionBarValue(std::int32_t bar, std::int32_t position, const T& fallback)
{
    // T is deduced from the fallback, which is why the text getters pass a std::string and not a
    // bare literal.
    const P* property = actionBarSetting<P>(bar, position);
    return property ? property->get() : fallback;
}

// The first property of class P with that key in a list, or none.
template <typename P>
P* findInList(const PropertyList& list, const std::string& key)
{
    // A property with the right key but another class does not end the search; a later one may
    // still match.
    for (ConfigurationProperty* property : list) {
        if (property && property->getName() == key) {
            if (P* typed = asType<P>(property))
                return typed;
        }
    }
    return nullptr;
}

bool isBookmarkCoordinate(std::uint32_t value)
{
    // Both limits are themselves allowed.
    return value >= bookmarkMinimum && value <= bookmarkMaximum;
}

std::string characterGroup(const std::string& name)
{
    // "Bob" gives "character.Bob". Adding and removing must build the same spelling, because
    // removal works by group name.
    return "character." + name;
}

std::string bookmarkGroup(const std::string& name)
{
    return "bookmark." + name;
}

// A loaded character whose action slots are not made yet.
struct WaitingSlots {
    // The key into characterEntries; the waiting table itself is keyed by the group name.
    std::string name;
    // Made already; the slots come right after it in the registry.
    ConfigurationProperty* password = nullptr;
    // The slots with a text, by ascending slot.
    std::vector<std::pair<std::uint32_t, std::string>> texts;
};

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// string for the lookup.
struct GroupHash {
    using is_transparent = void;
    // A string and a view of the same text must hash alike here, or a lookup by view would miss a
    // group stored by string.
    std::size_t operator()(std::string_view group) const { return std::hash<std::string_view>()(group); }
};

// By group.
using WaitingTable = std::unordered_map<std::string, WaitingSlots, GroupHash, std::equal_to<>>;

WaitingTable& waitingSlots()
{
    static WaitingTable table;
    return table;
}

// Makes the 30 slots of one group at the end of the registry, as a load
// would have made them; the settings in slot order, and how many of them
// the registry took as new.
PropertyList makeSlots(const std::string& group, const WaitingSlots& waiting, std::size_t& added)
{
    // The growth is measured instead of assumed to be 30, as a key that the registry already has
    // adds nothing new.
    const std::size_t before = madeProperties().size();
    PropertyList slots;
    slots.reserve(characterActionSlots);
    auto text = waiting.texts.begin();
    for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot) {
        std::string value;
        // Both sequences ascend, so one iterator is enough. With texts for slots 2 and 5, slots 0
        // and 1 stay empty, slot 2 takes the first text and moves the iterator on, and slot 5
        // takes the second. A text out of order would hold up those after it.
        if (text != waiting.texts.end() && text->first == slot)
            value = (text++)->second;
        slots.push_back(makeDynamic<ConfigurationPropertyString>(group, characterActionKey(slot), value));
    }
    added = madeProperties().size() - before;
    return slots;
}

// The character's list in the table gets its slots, unless the name now
// stands for another character.
void addSlotsToTable(const WaitingSlots& waiting, const PropertyList& slots)
{
    // Not characterTable(), which would start makeAllWaiting from inside the making of slots.
    auto& table = characterEntries();
    const auto entry = table.find(waiting.name);
    // Size 1 rules out a list that already has slots. Comparing the password's address rules out a
    // character that was removed and added again under the same name.
    if (entry == table.end() || entry->second.size() != 1 || entry->second.front() != waiting.password)
        return;
    entry->second.insert(entry->second.end(), slots.begin(), slots.end());
}

} // namespace

// Turns one waiting group into real settings; a group that does not wait is left as it is.
void makeWaitingGroup(std::string_view group)
{
    WaitingTable& table = waitingSlots();
    if (table.empty())
        return;
    const auto found = table.find(group);
    if (found == table.end())
        return;
    // Out of the table first: the slots register in this group.
    const std::string made(found->first);
    // The group name was copied and the rest is moved out because the erase below destroys the
    // table's node, after which neither may be read through the iterator.
    const WaitingSlots waiting = std::move(found->second);
    table.erase(found);
    std::size_t added = 0;
    const PropertyList slots = makeSlots(made, waiting, added);
    // The new ones, at the end, move to right after the password.
    PropertyList& list = propertyStore().list;
    // Taken only after the slots are made, since growing the list can invalidate iterators. If the
    // list held 100 entries and 30 were added, this points at index 100. With the password at
    // index 10, the rotation puts the slots at 11 to 40 and shifts the old entries 11 to 99 to 41
    // to 129.
    const auto newOnes = list.end() - static_cast<std::ptrdiff_t>(added);
    // The search stops before the new entries, so a result equal to newOnes means the password is
    // no longer registered; the slots then stay at the end.
    const auto password = std::find(list.begin(), newOnes, waiting.password);
    if (password != newOnes)
        std::rotate(password + 1, newOnes, list.end());
    addSlotsToTable(waiting, slots);
}

// Gives the same order as calling makeWaitingGroup for each group, but rebuilds the list once
// instead of shifting its tail for every character.
void makeAllWaiting()
{
    WaitingTable& table = waitingSlots();
    if (table.empty())
        return;
    // The swap empties the shared table first, so whatever looks for waiting groups while the
    // slots register finds none.
    WaitingTable waiting;
    waiting.swap(table);
    // One pass in creation order: each password is followed at once by the
    // slots it waited with, which register right behind it.
    PropertyList& list = propertyStore().list;
    PropertyList before;
    // The registry's list restarts empty and is refilled below; makeSlots appends to it between
    // the copied entries. A list of A's password, B's password and x becomes A's password, A's
    // slots, B's password, B's slots, x.
    before.swap(list);
    list.reserve(before.size() + waiting.size() * characterActionSlots);
    for (ConfigurationProperty* property : before) {
        list.push_back(property);
        // Null entries keep their place, and once no group waits the rest is a plain copy.
        if (property == nullptr || waiting.empty())
            continue;
        const auto found = waiting.find(property->groupView());
        // Other settings may share the group, so only the very password that was waited with
        // triggers the slots.
        if (found == waiting.end() || found->second.password != property)
            continue;
        std::size_t added = 0;
        addSlotsToTable(found->second, makeSlots(found->first, found->second, added));
        // What remains in the local table after the pass is what the last loop has to place.
        waiting.erase(found);
    }
    // A password no longer registered: its slots go at the end.
    for (const auto& [group, slots] : waiting) {
        std::size_t added = 0;
        addSlotsToTable(slots, makeSlots(group, slots, added));
    }
}

// Drops the group's texts without making its slots; the registry and the character's list do not
// change.
void forgetWaitingGroup(std::string_view group)
{
    WaitingTable& table = waitingSlots();
    if (table.empty())
        return;
    const auto found = table.find(group);
    if (found != table.end())
        table.erase(found);
}

void forgetAllWaiting() { waitingSlots().clear(); }

// A name that the settings files can carry as part of a group name: not
// empty, no "." (which ends the kind at load) and no control byte (which
// would break the file's lines).
bool isStorableName(const std::string& name)
{
    if (name.empty())
        return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, compare
    // below 0x20 and get names with accented letters refused.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '.' || static_cast<unsigned char>(c) < 0x20; });
}

// --- Tables -------------------------------------------------------------------------

std::map<std::string, WindowProperties>& windowTable()
{
    static std::map<std::string, WindowProperties> table;
    return table;
}

// Either empty or complete with actionBarCount bars; actionBarProperty refuses anything else.
std::vector<PropertyList>& actionBarList()
{
    static std::vector<PropertyList> list;
    return list;
}

// The table as it stands, where a waiting character's list holds only its password. Enough for
// names and passwords, and it makes no settings.
std::map<std::string, PropertyList>& characterEntries()
{
    static std::map<std::string, PropertyList> table;
    return table;
}

// Makes every waiting slot before handing out the table, which costs 30 settings for each waiting
// character.
std::map<std::string, PropertyList>& characterTable()
{
    makeAllWaiting();
    return characterEntries();
}

std::map<std::string, PropertyList>& bookmarkTable()
{
    static std::map<std::string, PropertyList> table;
    return table;
}

std::map<std::string, ConfigurationProperty*>& filterTable()
{
    static std::map<std::string, ConfigurationProperty*> table;
    return table;
}

PropertyList& ignoreSlots()
{
    static PropertyList list;
    return list;
}

// Function-local statics are built at their first call and destroyed in reverse order, so calling
// them here fixes both orders.
void createDynamicGroupTables()
{
    actionBarList();
    bookmarkTable();
    characterEntries();
    waitingSlots();
    filterTable();
    ignoreSlots();
    windowTable();
}

// --- Filling the fixed run-time groups ----------------------------------------------

bool populateActionBars()
{
    auto& bars = actionBarList();
    // A second call changes nothing, so values set since the first one survive.
    if (!bars.empty())
        return false;
    bars.reserve(actionBarCount);
    // All bars must be in the list before the setters further down run, because actionBarProperty
    // gives null while any bar is absent.
    for (int bar = 0; bar < actionBarCount; ++bar) {
        const std::string group = Trellum::format("%s.%d", "actionbar", bar);
        PropertyList settings;
        settings.reserve(actionBarSettingCount);
        // The push order is that of ActionBarPosition, and the number of pushes must equal
        // actionBarSettingCount, or every lookup on the bar fails.
        settings.push_back(new ConfigurationPropertyBool(group, "compact", false, true));
        settings.push_back(new ConfigurationPropertyString(group, "keyboardMode", "None", true));
        settings.push_back(new ConfigurationPropertyBool(group, "locked", false, true));
        settings.push_back(new ConfigurationPropertyBool(group, "legacy", false, true));
        settings.push_back(new ConfigurationPropertyString(group, "orientation", "Horizontal", true));
        settings.push_back(new ConfigurationPropertyBool(group, "usage", true, true));
        bars.push_back(std::move(settings));
    }
    // Bars 0 to 2 start in the legacy display: they sit above the older
    // HUD's bottom panel, and in the other display their free places covered
    // its buttons, which could then not be clicked. The pointer's routing
    // hands a press on a bar's free place only to a button of an older
    // window under it (the sector map's Close); the bottom panel is no
    // window, so its buttons under a free place still take no click.
    setActionBarKeyboardMode(0, ActionBarKeys::keyboardModeName(1));
    setActionBarLocked(0, true);
    setActionBarLegacy(0, true);
    setActionBarKeyboardMode(1, ActionBarKeys::keyboardModeName(2));
    setActionBarLocked(1, true);
    setActionBarLegacy(1, true);
    setActionBarKeyboardMode(2, ActionBarKeys::keyboardModeName(4));
    setActionBarLocked(2, true);
    setActionBarLegacy(2, true);
    // Bars 3 and 4 start switched off; the others keep the true given above.
    setActionBarUsage(3, false);
    setActionBarUsage(4, false);
    return true;
}

bool populateFilters(const std::vector<std::string>& filterNames)
{
    auto& table = filterTable();
    if (!table.empty())
        return false;
    for (const std::string& name : filterNames) {
        // The duplicate check comes before the new, as emplace would refuse the second entry and
        // leave a property that no table points to.
        if (name.empty() || table.count(name))
            continue;
        table.emplace(name, new ConfigurationPropertyBool("filters", name, false, true));
    }
    return true;
}

bool populateIgnores()
{
    auto& slots = ignoreSlots();
    if (!slots.empty())
        return false;
    slots.reserve(ignoreSlotCount);
    for (std::size_t slot = 0; slot < ignoreSlotCount; ++slot) {
        // Two digits throughout: slot 7 gives "ignore07", slot 12 gives "ignore12".
        const std::string key = Trellum::format("ignore%s%d", slot < 10 ? "0" : "", static_cast<int>(slot));
        slots.push_back(new ConfigurationPropertyString("ignores", key, "", true));
    }
    return true;
}

// --- Window positions -----------------------------------------------------------------

WindowProperties windowProperties(const std::string& window)
{
    // The first request for a window creates its two settings, starting at -1, and later ones
    // return the same pointers. The getters go through here too, so merely reading a position
    // registers the window.
    auto& table = windowTable();
    const auto it = table.find(window);
    if (it != table.end())
        return it->second;
    auto* x = new ConfigurationPropertyFloat("window", window + "_x", -1.0f, true);
    auto* y = new ConfigurationPropertyFloat("window", window + "_y", -1.0f, true);
    return table.emplace(window, WindowProperties(x, y)).first->second;
}

void setWindowDefaultPosition(const std::string& window, WindowPosition position)
{
    const WindowProperties properties = windowProperties(window);
    properties.first->setDefault(position.x);
    properties.second->setDefault(position.y);
}

WindowPosition getWindowDefaultPosition(const std::string& window)
{
    const WindowProperties properties = windowProperties(window);
    return {properties.first->getDefault(), properties.second->getDefault()};
}

void setWindowPosition(const std::string& window, WindowPosition position)
{
    const WindowProperties properties = windowProperties(window);
    properties.first->set(position.x);
    properties.second->set(position.y);
}

WindowPosition getWindowPosition(const std::string& window)
{
    const WindowProperties properties = windowProperties(window);
    return {properties.first->get(), properties.second->get()};
}

// --- Video mode -------------------------------------------------------------------------

void setFullscreen(bool fullscreen)
{
    // The mode is a single text, so switching fullscreen off gives "Windowed" even if the mode was
    // "Borderless".
    Settings::video::mode.set(fullscreen ? "Fullscreen" : "Windowed");
}

void setBorderless(bool borderless)
{
    // Likewise, false ends fullscreen as well as borderless.
    Settings::video::mode.set(borderless ? "Borderless" : "Windowed");
}

bool isFullscreen()
{
    return Settings::video::mode.get() == "Fullscreen";
}

bool isBorderless()
{
    return Settings::video::mode.get() == "Borderless";
}

namespace {
// Held in memory only; it is not a configuration property.
WindowedResolution rememberedWindowedResolution;
} // namespace

WindowedResolution windowedResolution() { return rememberedWindowedResolution; }

void setWindowedResolution(std::uint32_t width, std::uint32_t height)
{
    rememberedWindowedResolution = {width, height};
}

// --- Action bars ------------------------------------------------------------------------

ConfigurationProperty* actionBarProperty(std::int32_t bar, std::int32_t position)
{
    const auto& bars = actionBarList();
    // The sign is tested before the cast to size_t, where -1 would become a huge index.
    if (bar < 0 || bar >= actionBarCount || bars.size() != static_cast<std::size_t>(actionBarCount))
        return nullptr;
    const PropertyList& settings = bars[static_cast<std::size_t>(bar)];
    if (settings.size() != static_cast<std::size_t>(actionBarSettingCount))
        return nullptr;
    if (position < 0 || position >= actionBarSettingCount)
        return nullptr;
    return settings[static_cast<std::size_t>(position)];
}

void setActionBarCompact(std::int32_t bar, bool compact)
{
    setActionBarValue<ConfigurationPropertyBool>(bar, compactPosition, compact);
}

// The fallbacks of these getters repeat the starting values from the constructors in
// populateActionBars, so a bar that does not exist reads like an untouched one.
bool getActionBarCompact(std::int32_t bar)
{
    return getActionBarValue<ConfigurationPropertyBool>(bar, compactPosition, false);
}

void setActionBarKeyboardMode(std::int32_t bar, const std::string& mode)
{
    setActionBarValue<ConfigurationPropertyString>(bar, keyboardModePosition, mode);
}

std::string getActionBarKeyboardMode(std::int32_t bar)
{
    return getActionBarValue<ConfigurationPropertyString>(bar, keyboardModePosition, std::string("None"));
}

void setActionBarLocked(std::int32_t bar, bool locked)
{
    setActionBarValue<ConfigurationPropertyBool>(bar, lockedPosition, locked);
}

bool getActionBarLocked(std::int32_t bar)
{
    return getActionBarValue<ConfigurationPropertyBool>(bar, lockedPosition, false);
}

void setActionBarLegacy(std::int32_t bar, bool legacy)
{
    setActionBarValue<ConfigurationPropertyBool>(bar, legacyPosition, legacy);
}

bool getActionBarLegacy(std::int32_t bar)
{
    return getActionBarValue<ConfigurationPropertyBool>(bar, legacyPosition, false);
}

void setActionBarOrientation(std::int32_t bar, const std::string& orientation)
{
    setActionBarValue<ConfigurationPropertyString>(bar, orientationPosition, orientation);
}

std::string getActionBarOrientation(std::int32_t bar)
{
    return getActionBarValue<ConfigurationPropertyString>(bar, orientationPosition, std::string("Horizontal"));
}

void setActionBarUsage(std::int32_t bar, bool usage)
{
    setActionBarValue<ConfigurationPropertyBool>(bar, usagePosition, usage);
}

bool getActionBarUsage(std::int32_t bar)
{
    // The one switch that falls back to true: an unknown bar counts as in use.
    return getActionBarValue<ConfigurationPropertyBool>(bar, usagePosition, true);
}

ActionBarOrientation orientationFromText(const std::string& text)
{
    // Only the exact text "Vertical" counts; an empty or differently cased text gives Horizontal.
    return text == "Vertical" ? ActionBarOrientation::Vertical : ActionBarOrientation::Horizontal;
}

std::string orientationText(ActionBarOrientation orientation)
{
    return orientation == ActionBarOrientation::Vertical ? "Vertical" : "Horizontal";
}

// --- Characters -------------------------------------------------------------------------

std::string characterActionKey(std::uint32_t slot)
{
    // Made once: a load asks for every slot of every character.
    static const std::array<std::string, characterActionSlots> keys = [] {
        // The keys are padded to two digits: slot 3 is "action03", slot 29 is "action29".
        std::array<std::string, characterActionSlots> made;
        for (std::uint32_t at = 0; at < characterActionSlots; ++at)
            made[at] = Trellum::format("action%s%u", at < 10 ? "0" : "", at);
        return made;
    }();
    // A slot beyond the array still gets a key, formatted on the spot: 30 gives "action30".
    return slot < characterActionSlots ? keys[slot] : Trellum::format("action%s%u", slot < 10 ? "0" : "", slot);
}

bool hasCharacter(const std::string& name)
{
    return !name.empty() && characterEntries().count(name) != 0;
}

namespace {

// The character's list as it stands; none for "" or absent.
const PropertyList* characterEntry(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto& table = characterEntries();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

// The returned pointer stays valid while the slots are made, because they are inserted into the
// same list inside the map. A list of size 1 is the sign that slots may still be waiting.
const PropertyList* characterProperties(const std::string& name)
{
    const PropertyList* settings = characterEntry(name);
    if (settings != nullptr && !waitingSlots().empty() && settings->size() == 1 && settings->front() != nullptr)
        makeWaitingGroup(settings->front()->groupView());
    return settings;
}

// The texts must ascend by slot, as makeSlots walks them only once.
void awaitCharacterSlots(const std::string& name, ConfigurationProperty* password,
                         std::vector<std::pair<std::uint32_t, std::string>> texts)
{
    if (password == nullptr)
        return;
    // Keyed by the password's own group, which makeAllWaiting compares against. Registering the
    // same group again replaces the earlier texts.
    waitingSlots().insert_or_assign(password->getGroup(), WaitingSlots{name, password, std::move(texts)});
}

// Lets a caller see the waiting texts without making any setting. Groups come in no fixed order,
// slots in the order given; the callback must not add or remove waiting groups, since the table is
// being iterated.
void forEachWaitingSlotText(
    const std::function<void(const std::string& group, const std::string& key, const std::string& text)>& visit)
{
    for (const auto& [group, waiting] : waitingSlots()) {
        for (const auto& [slot, text] : waiting.texts) {
            if (!text.empty())
                visit(group, characterActionKey(slot), text);
        }
    }
}

// Counts slots with and without a text: two waiting characters give 60.
std::size_t waitingSlotCount() { return waitingSlots().size() * characterActionSlots; }

bool addCharacter(const std::string& name, const std::string& password)
{
    if (!isStorableName(name) || hasCharacter(name))
        return false;
    const std::string group = characterGroup(name);
    PropertyList settings;
    settings.reserve(1 + characterActionSlots);
    // The password goes first and the slots follow, the same layout that makeWaitingGroup
    // produces. A character added here never waits.
    settings.push_back(new ConfigurationPropertyString(group, "password", password, true));
    for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot) {
        settings.push_back(new ConfigurationPropertyString(group, characterActionKey(slot), "", true));
    }
    characterEntries().emplace(name, std::move(settings));
    return true;
}

bool removeCharacter(const std::string& name)
{
    if (!hasCharacter(name))
        return false;
    // The table entry goes first, so it no longer points at the settings when removeGroup takes
    // them away.
    characterEntries().erase(name);
    removeGroup(characterGroup(name));
    return true;
}

// Reads through characterEntry, so the slots stay unmade. An empty result can mean an unknown
// character or an empty password.
std::string getCharacterPassword(const std::string& name)
{
    const PropertyList* settings = characterEntry(name);
    if (!settings)
        return "";
    const auto* password = findInList<ConfigurationPropertyString>(*settings, "password");
    return password ? password->get() : "";
}

std::map<std::string, std::string> charactersWithPassword()
{
    std::map<std::string, std::string> characters;
    for (const auto& [name, settings] : characterEntries()) {
        if (name.empty())
            continue;
        std::string password;
        // A character without a password setting is still listed, with an empty text.
        for (ConfigurationProperty* property : settings) {
            const auto* text = asType<ConfigurationPropertyString>(property);
            if (text && text->getName() == "password")
                password = text->get();
        }
        characters[name] = password;
    }
    return characters;
}

std::vector<std::string> characterNames()
{
    std::vector<std::string> names;
    for (const auto& entry : characterEntries())
        if (!entry.first.empty())
            names.push_back(entry.first);
    return names;
}

// The result tells whether the character exists.
bool setCharacterPassword(const std::string& name, const std::string& password)
{
    const PropertyList* settings = characterEntry(name);
    if (!settings)
        return false;
    for (ConfigurationProperty* property : *settings) {
        auto* text = asType<ConfigurationPropertyString>(property);
        if (text && text->getName() == "password")
            text->set(password);
    }
    return true;
}

ConfigurationPropertyString* characterActionProperty(const std::string& name, std::uint32_t slot)
{
    // Tested before the lookup, so an impossible slot number does not cause any slots to be made.
    if (name.empty() || slot >= characterActionSlots)
        return nullptr;
    const PropertyList* settings = characterProperties(name);
    if (!settings)
        return nullptr;
    return findInList<ConfigurationPropertyString>(*settings, characterActionKey(slot));
}

// --- Bookmarks --------------------------------------------------------------------------

bool isValidBookmarkName(const std::string& name)
{
    if (name.empty())
        return false;
    // Plain ranges instead of isalnum keep the answer independent of the locale. This is narrower
    // than isStorableName, the only name rule that addBookmark applies itself.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool hasBookmark(const std::string& name)
{
    return !name.empty() && bookmarkTable().count(name) != 0;
}

const PropertyList* bookmarkProperties(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto& table = bookmarkTable();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

bool addBookmark(const std::string& name, std::uint32_t x, std::uint32_t y)
{
    if (name.empty() || !isBookmarkCoordinate(x) || !isBookmarkCoordinate(y))
        return false;
    // An existing bookmark is not overwritten here; setBookmark moves it.
    if (!isStorableName(name) || hasBookmark(name))
        return false;
    const std::string group = bookmarkGroup(name);
    PropertyList settings;
    settings.push_back(new ConfigurationPropertyUInt(group, "x", x, true));
    settings.push_back(new ConfigurationPropertyUInt(group, "y", y, true));
    bookmarkTable().emplace(name, std::move(settings));
    return true;
}

bool setBookmark(const std::string& name, std::uint32_t x, std::uint32_t y)
{
    // Both coordinates are tested before either is written, so a refused call leaves the old
    // position whole.
    if (name.empty() || !isBookmarkCoordinate(x) || !isBookmarkCoordinate(y))
        return false;
    const PropertyList* settings = bookmarkProperties(name);
    if (!settings)
        return false;
    for (ConfigurationProperty* property : *settings) {
        auto* coordinate = asType<ConfigurationPropertyUInt>(property);
        if (!coordinate)
            continue;
        if (coordinate->getName() == "x")
            coordinate->set(x);
        else if (coordinate->getName() == "y")
            coordinate->set(y);
    }
    return true;
}

namespace {

// The current coordinates of a bookmark's settings; (0, 0) unless both are
// present and set.
BookmarkPosition positionOf(const PropertyList& settings)
{
    const auto* x = findInList<ConfigurationPropertyUInt>(settings, "x");
    const auto* y = findInList<ConfigurationPropertyUInt>(settings, "y");
    // Zero stands for unset, so a stored (0, 5) is reported as (0, 0).
    if (!x || !y || x->get() == 0 || y->get() == 0)
        return {};
    return {x->get(), y->get()};
}

} // namespace

BookmarkPosition getBookmark(const std::string& name)
{
    const PropertyList* settings = bookmarkProperties(name);
    return settings ? positionOf(*settings) : BookmarkPosition{};
}

std::map<std::string, BookmarkPosition> bookmarks()
{
    std::map<std::string, BookmarkPosition> result;
    for (const auto& [name, settings] : bookmarkTable()) {
        const BookmarkPosition position = positionOf(settings);
        // Bookmarks without a full position are left out of the result, although hasBookmark still
        // finds them.
        if (!name.empty() && position.x != 0 && position.y != 0)
            result.emplace(name, position);
    }
    return result;
}

bool removeBookmark(const std::string& name)
{
    if (!hasBookmark(name))
        return false;
    bookmarkTable().erase(name);
    removeGroup(bookmarkGroup(name));
    return true;
}

void clearBookmarkIndex()
{
    // Only the table is emptied; unlike removeBookmark, this does not remove the groups from the
    // registry.
    bookmarkTable().clear();
}

// --- Chat-filter switches ---------------------------------------------------------------

ConfigurationPropertyBool* filterEnabledProperty(const std::string& filter)
{
    const auto& table = filterTable();
    if (filter.empty() || table.empty())
        return nullptr;
    const auto it = table.find(filter);
    return it == table.end() ? nullptr : asType<ConfigurationPropertyBool>(it->second);
}

bool hasFilter(const std::string& filter)
{
    return filterTable().count(filter) != 0;
}

bool isFilterEnabled(const std::string& filter)
{
    const ConfigurationPropertyBool* property = filterEnabledProperty(filter);
    // An unknown filter, or one asked for before populateFilters, reads as disabled.
    return property && property->get();
}

bool setFilterEnabled(const std::string& filter, bool enabled)
{
    ConfigurationPropertyBool* property = filterEnabledProperty(filter);
    if (!property)
        return false;
    property->set(enabled);
    return true;
}

std::map<std::string, bool> filterStates()
{
    std::map<std::string, bool> states;
    for (const auto& [name, property] : filterTable()) {
        if (const auto* flag = asType<ConfigurationPropertyBool>(property))
            states.emplace(name, flag->get());
    }
    return states;
}

// --- Ignore list ------------------------------------------------------------------------

ConfigurationPropertyString* isIgnored(const std::string& name)
{
    // Upper-casing is ASCII only and ignores the locale, so the answer does
    // not change with the character-type locale chosen at start-up.
    const std::string wanted = Trellum::toUpper(name);
    // Both sides are upper-cased, as a slot's text need not have come through addIgnore. Empty
    // slots take part in the comparison, so searching for "" returns the first free slot.
    for (ConfigurationProperty* property : ignoreSlots()) {
        auto* slot = asType<ConfigurationPropertyString>(property);
        if (slot && Trellum::toUpper(slot->get()) == wanted)
            return slot;
    }
    return nullptr;
}

bool addIgnore(const std::string& name)
{
    // This also refuses an empty name: while a slot is free, the search for "" finds that slot,
    // and with none free the next check fails.
    if (isIgnored(name))
        return false;
    ConfigurationPropertyString* freeSlot = isIgnored("");
    if (!freeSlot)
        return false;
    // Adding "Bob" stores "BOB" in the first free slot, after which "bob" is refused as already
    // present.
    freeSlot->set(Trellum::toUpper(name));
    return true;
}

bool removeIgnore(const std::string& name)
{
    ConfigurationPropertyString* slot = isIgnored(name);
    if (!slot)
        return false;
    // The other names keep their slots. After removing the name in slot 1 of 0, 1 and 2, the next
    // addIgnore fills slot 1 again.
    slot->set("");
    return true;
}

// Names come in slot order, which differs from the order of adding once a gap has been refilled.
std::vector<std::string> ignoreList()
{
    std::vector<std::string> names;
    for (ConfigurationProperty* property : ignoreSlots()) {
        const auto* slot = asType<ConfigurationPropertyString>(property);
        if (slot && !slot->get().empty())
            names.push_back(slot->get());
    }
    return names;
}

// Forgets the pointers without blanking the settings. From then on nothing counts as ignored and
// addIgnore fails until populateIgnores, which accepts an empty list, has run again.
void clearIgnoreSlots()
{
    ignoreSlots().clear();
}

} // namespace CVAClient::Configurator
