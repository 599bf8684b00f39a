// Loading, saving and freeing the configuration, and the action-slot helpers.

#include "client/config/configurator.h"
#include "client/config/configurator_detail.h"

#include "client/config/audio_switches.h"
#include "client/config/action_slots.h"
#include "client/config/configuration_property_color.h"
#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/config/render_switches.h"
#include "client/config/screen_size.h"
#include "client/config/settings_schema.h"
#include "client/config/action_bar_keys.h"
#include "client/runtime/log.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/wide.h"
#include "trellum/file.h"
#include "trellum/format.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <unistd.h>

namespace CVAClient::Configurator {

namespace {

const char* const loadName = "Configurator::load";
const char* const saveName = "Configurator::save";

// The groups whose file existed at the last load but could not be read
// whole. Their settings started from the defaults, so writing them would
// replace the player's file: save leaves such a file alone while it exists.
std::set<std::string>& unreadableGroups()
{
    static std::set<std::string> groups;
    return groups;
}

// The bytes of a settings file as it stands, for the backup and the password
// check of a save: "" for anything but a regular file within the bound.
std::string readSettingsFile(const std::string& path)
{
    std::string bytes;
    platform::readDataFile(path, bytes, maxIniFileBytes);
    return bytes;
}

// The INI objects read during one load, by group; the one read first stays.
class LoadedFiles {
public:
    Trellum::IniFile& get(const std::string& group)
    {
        auto it = files_.find(group);
        if (it == files_.end()) {
            const std::string path = configurationPath() + "/" + group + ".ini";
            bool unreadable = false;
            platform::DataFileStatus status = platform::DataFileStatus::Read;
            it = files_.emplace(group, readIniFile(path, &unreadable, &status, maxIniFileBytes)).first;
            if (unreadable) {
                unreadableGroups().insert(group);
                if (status == platform::DataFileStatus::NotRegular)
                    logSettingsWarning("%s '%s' is not a regular file! Its settings start from the defaults; "
                                       "it is kept as it is and not saved over.",
                                       loadName, path.c_str());
                else if (status == platform::DataFileStatus::TooLarge)
                    logSettingsWarning("%s '%s' is larger than %u bytes! Its settings start from the defaults; "
                                       "it is kept as it is and not saved over.",
                                       loadName, path.c_str(), static_cast<unsigned>(maxIniFileBytes));
                else
                    logSettingsWarning("%s Failed to read '%s'! It is kept as it is and not saved over.", loadName,
                                       path.c_str());
            }
        }
        return it->second;
    }

    // The file of the group, with its content hash recorded for save.
    Trellum::IniFile& record(const std::string& group)
    {
        Trellum::IniFile& file = get(group);
        groups()[group] = file.hash();
        return file;
    }

private:
    std::map<std::string, Trellum::IniFile> files_;
};

std::int32_t readInt(Trellum::IniFile& file, const std::string& section, const std::string& key,
                     std::int32_t fallback, const std::string& group)
{
    return readChecked(loadName, "group", group, key, fallback, [&] { return file.getInt(fallback, section, key); });
}

float readFloat(Trellum::IniFile& file, const std::string& section, const std::string& key, float fallback,
                const std::string& group)
{
    return readChecked(loadName, "group", group, key, fallback, [&] { return file.getFloat(fallback, section, key); });
}

// Back to the default value, for a setting whose group has no file of its own.
void resetToDefault(ConfigurationProperty& property)
{
    switch (property.getType()) {
    case ConfigurationProperty::Bool: {
        auto& p = static_cast<ConfigurationPropertyBool&>(property);
        p.set(p.getDefault());
        break;
    }
    case ConfigurationProperty::Color: {
        auto& p = static_cast<ConfigurationPropertyColor&>(property);
        p.set(p.getDefault());
        break;
    }
    case ConfigurationProperty::Float: {
        auto& p = static_cast<ConfigurationPropertyFloat&>(property);
        p.set(p.getDefault());
        break;
    }
    case ConfigurationProperty::Int: {
        auto& p = static_cast<ConfigurationPropertyInt&>(property);
        p.set(p.getDefault());
        break;
    }
    case ConfigurationProperty::String: {
        auto& p = static_cast<ConfigurationPropertyString&>(property);
        p.set(p.getDefault());
        break;
    }
    case ConfigurationProperty::UInt: {
        auto& p = static_cast<ConfigurationPropertyUInt&>(property);
        p.set(p.getDefault());
        break;
    }
    default:
        break;
    }
}

// One setting from the unnamed section of its group's file, its default as
// fallback.
void readSetting(Trellum::IniFile& file, ConfigurationProperty& property)
{
    const std::string group = property.getGroup();
    const std::string key = property.getName();
    switch (property.getType()) {
    case ConfigurationProperty::Bool: {
        auto& p = static_cast<ConfigurationPropertyBool&>(property);
        p.set(file.getBool(p.getDefault(), "", key));
        break;
    }
    case ConfigurationProperty::Color: {
        auto& p = static_cast<ConfigurationPropertyColor&>(property);
        p.fromString(file.getString("", key, ConfigurationPropertyColor::text(p.getDefault())));
        break;
    }
    case ConfigurationProperty::Float: {
        auto& p = static_cast<ConfigurationPropertyFloat&>(property);
        p.set(readFloat(file, "", key, p.getDefault(), group));
        break;
    }
    case ConfigurationProperty::Int: {
        auto& p = static_cast<ConfigurationPropertyInt&>(property);
        p.set(readInt(file, "", key, p.getDefault(), group));
        break;
    }
    case ConfigurationProperty::String: {
        auto& p = static_cast<ConfigurationPropertyString&>(property);
        p.set(file.getString("", key, p.getDefault()));
        break;
    }
    case ConfigurationProperty::UInt: {
        // Stored through the integer writer: the bits of a signed 32-bit text.
        auto& p = static_cast<ConfigurationPropertyUInt&>(property);
        const auto fallback = static_cast<std::int32_t>(p.getDefault());
        p.set(static_cast<std::uint32_t>(readInt(file, "", key, fallback, group)));
        break;
    }
    default:
        logSettingsWarning("%s Unknown property type '%s'!", loadName,
                           ConfigurationProperty::typeName(property.getType()).c_str());
        break;
    }
}

// The text save writes for a setting; false for a type it does not know.
bool valueText(const ConfigurationProperty& property, std::string& text)
{
    switch (property.getType()) {
    case ConfigurationProperty::Bool:
    case ConfigurationProperty::Color:
    case ConfigurationProperty::Float:
    case ConfigurationProperty::Int:
    case ConfigurationProperty::String:
        text = property.toString();
        return true;
    case ConfigurationProperty::UInt:
        text = std::to_string(static_cast<std::int32_t>(static_cast<const ConfigurationPropertyUInt&>(property).get()));
        return true;
    default:
        return false;
    }
}

// The kinds of section that the dotted-group files hold.
enum class SectionKind { ActionBar, Bookmark, Character };

// How the warnings name each kind.
const char* kindLabel(SectionKind kind)
{
    static const char* const labels[] = {"actionbars", "bookmark", "character"};
    return labels[static_cast<int>(kind)];
}

// The checks every section of a dotted-group file passes: a name with "." of
// at least two pieces, the first one the kind ("actionbar", "bookmark",
// "character"). The second piece is given back; a third one is ignored. The
// unnamed section, which every file that could be read has, holds no dotted
// group and is reported like any other name without ".".
bool sectionName(const std::string& section, SectionKind kind, std::string& name)
{
    static const char* const kinds[] = {"actionbar", "bookmark", "character"};
    const std::vector<std::string> pieces = Trellum::split(section, ".");
    if (section.find('.') == std::string::npos || pieces.size() < 2) {
        logSettingsWarning("%s Invalid %s group '%s'!", loadName, kindLabel(kind), section.c_str());
        return false;
    }
    if (pieces[0] != kinds[static_cast<int>(kind)]) {
        logSettingsWarning("%s Invalid %s section '%s'!", loadName, kindLabel(kind), pieces[0].c_str());
        return false;
    }
    name = pieces[1];
    return true;
}

void loadActionBars(LoadedFiles& files)
{
    ActionBarKeys::background = Settings::actionbars::keyBackground.get();
    ActionBarKeys::color = Settings::actionbars::keyColor.get();
    ActionBarKeys::colors = Settings::actionbars::keyColors.get();
    ActionBarKeys::display = Settings::actionbars::keyDisplay.get();

    Trellum::IniFile& file = files.record(Trellum::format("%ss", "actionbar"));
    const std::vector<std::string> sections = file.getSections();
    if (sections.empty())
        return;
    for (const std::string& section : sections) {
        std::string index;
        if (!sectionName(section, SectionKind::ActionBar, index))
            continue;
        if (!Trellum::isInt32(index)) {
            logSettingsWarning("%s Actionbar index is not a number '%s'!", loadName, index.c_str());
            continue;
        }
        const std::int32_t bar = static_cast<std::int32_t>(std::stol(index));
        if (bar < 0 || bar >= actionBarCount) {
            logSettingsWarning("%s Actionbar index #%d out of bounds!", loadName, bar);
            continue;
        }
        setActionBarCompact(bar, file.getBool(false, section, "compact"));
        setActionBarKeyboardMode(bar, file.getString(section, "keyboardMode", "None"));
        setActionBarLegacy(bar, file.getBool(false, section, "legacy"));
        setActionBarLocked(bar, file.getBool(false, section, "locked"));
        setActionBarOrientation(bar, file.getString(section, "orientation", "Horizontal"));
        setActionBarUsage(bar, file.getBool(true, section, "usage"));
    }

    // Bars 0 to 2 also fall back to the legacy display: in the other one
    // their free places covered the older HUD's bottom-panel buttons, which
    // could then not be clicked (see populateActionBars).
    const auto barSection = [](int bar) { return Trellum::format("%s.%d", "actionbar", bar); };
    setActionBarKeyboardMode(0, file.getString(barSection(0), "keyboardMode", ActionBarKeys::keyboardModeName(1)));
    setActionBarLocked(0, file.getBool(true, barSection(0), "locked"));
    setActionBarLegacy(0, file.getBool(true, barSection(0), "legacy"));
    setActionBarKeyboardMode(1, file.getString(barSection(1), "keyboardMode", ActionBarKeys::keyboardModeName(2)));
    setActionBarLocked(1, file.getBool(true, barSection(1), "locked"));
    setActionBarLegacy(1, file.getBool(true, barSection(1), "legacy"));
    setActionBarKeyboardMode(2, file.getString(barSection(2), "keyboardMode", ActionBarKeys::keyboardModeName(4)));
    setActionBarLocked(2, file.getBool(true, barSection(2), "locked"));
    setActionBarLegacy(2, file.getBool(true, barSection(2), "legacy"));
    setActionBarUsage(3, file.getBool(false, barSection(3), "usage"));
    setActionBarUsage(4, file.getBool(false, barSection(4), "usage"));
}

void loadBookmarks(LoadedFiles& files)
{
    Trellum::IniFile& file = files.record("bookmarks");
    for (const std::string& section : file.getSections()) {
        std::string name;
        if (!sectionName(section, SectionKind::Bookmark, name))
            continue;
        auto& table = bookmarkTable();
        if (const auto found = table.find(name); found != table.end()) {
            for (ConfigurationProperty* property : found->second) {
                auto* coordinate = dynamic_cast<ConfigurationPropertyUInt*>(property);
                const std::string key = property != nullptr ? property->getName() : std::string();
                if (coordinate != nullptr && (key == "x" || key == "y"))
                    coordinate->set(static_cast<std::uint32_t>(readInt(file, section, key, 0, section)));
                else
                    logSettingsWarning("%s Unknown bookmark property '%s'!", loadName, key.c_str());
            }
            continue;
        }
        const auto x = static_cast<std::uint32_t>(readInt(file, section, "x", 0, section));
        const auto y = static_cast<std::uint32_t>(readInt(file, section, "y", 0, section));
        PropertyList settings;
        settings.push_back(makeDynamic<ConfigurationPropertyUInt>(section, "x", x));
        settings.push_back(makeDynamic<ConfigurationPropertyUInt>(section, "y", y));
        table.emplace(name, std::move(settings));
    }
}

void loadCharacters(LoadedFiles& files)
{
    // Each section is looked up once for its 31 values (the file stores no
    // defaults, so a missing key simply reads as "").
    static const std::array<std::wstring, 1 + characterActionSlots> wideKeys = [] {
        std::array<std::wstring, 1 + characterActionSlots> keys;
        keys[0] = L"password";
        for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot)
            keys[slot + 1] = platform::widen(characterActionKey(slot));
        return keys;
    }();
    Trellum::IniFile& file = files.record("characters");
    auto& table = characterEntries();
    // The character groups that hold a setting already (an earlier load's):
    // a section of one of those updates or takes over what is there.
    std::unordered_set<std::string_view> registeredGroups;
    for (const ConfigurationProperty* property : properties()) {
        if (property != nullptr && property->groupView().starts_with("character."))
            registeredGroups.insert(property->groupView());
    }
    for (const std::string& section : file.getSections()) {
        std::string name;
        if (!sectionName(section, SectionKind::Character, name))
            continue;
        if (table.count(name) != 0) {
            for (ConfigurationProperty* property : *characterProperties(name)) {
                auto* text = dynamic_cast<ConfigurationPropertyString*>(property);
                const std::string key = property != nullptr ? property->getName() : std::string();
                if (text != nullptr && (key == "password" || Trellum::startsWith(key, "action")))
                    text->set(file.getString(section, key, ""));
                else
                    logSettingsWarning("%s Unknown character property '%s'!", loadName, key.c_str());
            }
            continue;
        }
        const auto stored = file.sections.find(platform::widen(section));
        const auto value = [&](std::size_t at) {
            if (stored == file.sections.end())
                return std::string();
            const auto found = stored->second.find(wideKeys[at]);
            return found == stored->second.end() ? std::string() : platform::narrow(found->second);
        };
        // The usual case: nothing of the group is registered yet. The
        // password is made now, the action slots on first use.
        if (registeredGroups.count(section) == 0) {
            auto* password = new ConfigurationPropertyString(section, "password", value(0), true);
            std::vector<std::pair<std::uint32_t, std::string>> texts;
            for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot) {
                std::string text = value(slot + 1);
                if (!text.empty())
                    texts.emplace_back(slot, std::move(text));
            }
            table.emplace(name, PropertyList{password});
            awaitCharacterSlots(name, password, std::move(texts));
            continue;
        }
        PropertyList settings;
        settings.reserve(1 + characterActionSlots);
        settings.push_back(makeDynamic<ConfigurationPropertyString>(section, "password", value(0)));
        for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot)
            settings.push_back(makeDynamic<ConfigurationPropertyString>(section, characterActionKey(slot), value(slot + 1)));
        table.emplace(name, std::move(settings));
    }
}

void loadWindowPositions(LoadedFiles& files)
{
    Trellum::IniFile& file = files.record("window");
    for (const std::string& key : file.getKeys(std::string())) {
        const bool isX = Trellum::endsWith(key, "_x");
        if (!isX && !Trellum::endsWith(key, "_y")) {
            logSettingsWarning("%s Invalid window position value '%s'!", loadName, key.c_str());
            continue;
        }
        const std::string window = key.substr(0, key.size() - 2);
        windowProperties(window);
        WindowPosition position = getWindowPosition(window);
        const float value = readFloat(file, "", key, -1.0f, "window");
        (isX ? position.x : position.y) = value;
        setWindowPosition(window, position);
    }
}

// The values other subsystems keep as switches of their own.
void configureSwitches()
{
    drawExhaustInDriveColor = Settings::video::exhaustIsDriveColor.get();
    drawShipWeaponDelay = Settings::video::showShipWeaponDelay.get();
    postFxaa = Settings::video::fxaa.get();
    postVignette = Settings::video::vignette.get();
    spatialSound = Settings::audio::soundSpatial.get();
    screenHeight = Settings::video::resolutionHeight.get();
    screenWidth = Settings::video::resolutionWidth.get();
    setWindowedResolution(Settings::video::resolutionWidth.get(), Settings::video::resolutionHeight.get());
}

} // namespace

// --- Loading -------------------------------------------------------------------------------

bool load()
{
    logSettingsDebug("%s Begin!", loadName);
    Log::Profiler profiler("%s with %u properties", loadName, static_cast<unsigned>(properties().size()));

    logSettingsDebug("%s Initialize...", loadName);
    // What cannot be written (a full disk, a read-only folder) is still
    // read, though initialisation failed: refusing the load would hide the
    // player's stored characters and settings behind defaults, which a later
    // save, once the folder can be written again, would write over them.
    // Older files are imported only where they can be set aside.
    bool writable = initialize();
    if (!writable) {
        logSettingsError("%s Failed to initialize!", loadName);
    } else {
        logSettingsDebug("%s Migrate...", loadName);
        if (migrate()) {
            // The imported values stand; the group files are read next time.
            // They reach the other subsystems' switches now: left out, the
            // first start after an update opened the window at the default
            // size and drew without the player's effects, though the
            // settings held the imported ones.
            configureSwitches();
            return true;
        }
        logSettingsDebug("%s Check permissions...", loadName);
        if (!permissions()) {
            logSettingsError("%s No permission!", loadName);
            writable = false;
        }
    }

    unreadableGroups().clear();
    LoadedFiles files;
    logSettingsDebug("%s Load common properties...", loadName);
    const PropertyList registered = properties();
    for (ConfigurationProperty* property : registered) {
        if (property == nullptr) {
            logSettingsWarning("%s Invalid property!", loadName);
            continue;
        }
        const std::string group = property->getGroup();
        // A dotted group names a character, a bookmark or a bar, never a file
        // of its own: its setting starts from its default, the passes below
        // read its section.
        if (group.find('.') != std::string::npos) {
            resetToDefault(*property);
            continue;
        }
        readSetting(files.record(group), *property);
    }

    logSettingsDebug("%s Load action bars...", loadName);
    loadActionBars(files);
    logSettingsDebug("%s Load bookmarks...", loadName);
    loadBookmarks(files);
    logSettingsDebug("%s Load characters...", loadName);
    loadCharacters(files);
    logSettingsDebug("%s Load keyboard keys...", loadName);
    for (const auto& [action, property] : keyProperties())
        setActionKeyName(action, property != nullptr ? property->get() : std::string());
    logSettingsDebug("%s Load window positions...", loadName);
    loadWindowPositions(files);
    logSettingsDebug("%s Configure...", loadName);
    configureSwitches();
    logSettingsDebug("%s End!", loadName);
    return writable;
}

// --- Saving --------------------------------------------------------------------------------

namespace {

// Writes the changed group files, all of them or only the one named.
// --- Forgotten passwords ---------------------------------------------------------------------
// A save that empties account.password leaves no copy of the old one behind:
// the account file stays out of that save's backup, and the earlier backups
// lose their account.ini blocks. Backed up as any other change, a password
// the player asked the client to forget stayed readable in the backup folder
// for the whole backup lifetime (a week by default).

constexpr const char* blockMark = ">>>>>>> ";
constexpr const char* blockMarkEnd = " >>>>>>>";

bool holdsAccountPassword(const std::string& iniText)
{
    Trellum::IniFile ini;
    ini.fromString(iniText);
    return !ini.getString(std::string(), std::string("password"), std::string()).empty();
}

// The backup's text without its account.ini blocks; removed and left count
// the blocks.
std::string withoutAccountBlocks(const std::string& text, std::size_t& removed, std::size_t& left)
{
    struct Block {
        std::size_t begin;
        bool account;
    };
    std::vector<Block> blocks;
    const std::string markEnd = blockMarkEnd;
    for (std::size_t at = text.find(blockMark); at != std::string::npos; at = text.find(blockMark, at + 1)) {
        if (at != 0 && text[at - 1] != '\n')
            continue;
        const std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            break;
        const std::string line = text.substr(at, lineEnd - at);
        if (line.size() <= std::string(blockMark).size() + markEnd.size()
            || line.compare(line.size() - markEnd.size(), markEnd.size(), markEnd) != 0)
            continue;
        const std::string path = line.substr(std::string(blockMark).size(),
                                             line.size() - std::string(blockMark).size() - markEnd.size());
        blocks.push_back({at, path == "account.ini" || Trellum::endsWith(path, "/account.ini")});
    }
    const std::size_t endMark = text.rfind("####### END ");
    std::string kept;
    std::size_t from = 0;
    removed = 0;
    left = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::size_t end = i + 1 < blocks.size() ? blocks[i + 1].begin : text.size();
        if (i + 1 == blocks.size() && endMark != std::string::npos && endMark > blocks[i].begin)
            end = endMark;
        if (!blocks[i].account) {
            ++left;
            continue;
        }
        ++removed;
        kept += text.substr(from, blocks[i].begin - from);
        from = end;
    }
    kept += text.substr(from);
    return kept;
}

void forgetAccountBackups(const char* saveName)
{
    // Only the backups in a folder of the client's own: a link there is
    // left alone.
    const int folder = openBackupFolder();
    if (folder < 0)
        return;
    std::vector<std::string> names;
    platform::readDirectoryNamesAt(folder, names);
    for (const std::string& name : names) {
        if (!savedBackupName(name))
            continue;
        const std::string path = configurationBackupPath() + "/" + name;
        // Links and folders stay as they are; nothing is written through them.
        // Read through the one reader: a file larger than any backup a save
        // writes is not read (read whole, a huge file put there filled the
        // memory).
        const int fd = platform::openDataFileAt(folder, name, maxBackupFileBytes, platform::LastLink::Refuse);
        if (fd < 0)
            continue;
        std::string text;
        const bool whole =
            platform::readOpenedDataFile(fd, text, maxBackupFileBytes) == platform::DataFileStatus::Read;
        ::close(fd);
        if (!whole)
            continue;
        std::size_t removed = 0;
        std::size_t left = 0;
        const std::string kept = withoutAccountBlocks(text, removed, left);
        if (removed == 0)
            continue;
        const bool done = left == 0 ? ::unlinkat(folder, name.c_str(), 0) == 0 : writePrivateFile(path, kept);
        if (!done)
            logSettingsWarning("%s Failed to write '%s'!", saveName, path.c_str());
    }
    ::close(folder);
}

bool saveFiles(const std::string& only)
{
    logSettingsDebug("%s Begin!", saveName);
    // The action slots still waiting to be made are written from the texts
    // they wait with: an empty one is left out, as the made ones are.
    Log::Profiler profiler("%s with %u properties", saveName,
                           static_cast<unsigned>(madeProperties().size() + waitingSlotCount()));

    // A save refused before it writes is a failed save all the same, said
    // with the reason of this save's refusal.
    saveFailure().clear();
    const auto refusedBeforeWriting = [] {
        saveFailure() = refusal();
        if (saveFailure().empty())
            saveFailure() = "'" + configurationPath() + "' (the folder could not be prepared)";
        return false;
    };
    if (!initialize()) {
        logSettingsError("%s Failed to initialize!", saveName);
        return refusedBeforeWriting();
    }
    if (!permissions()) {
        logSettingsError("%s No permission!", saveName);
        return refusedBeforeWriting();
    }

    save_action_slots();

    logSettingsDebug("%s Map properties...", saveName);
    bool result = true;
    std::map<std::string, Trellum::IniFile> files;
    for (ConfigurationProperty* property : madeProperties()) {
        if (property == nullptr)
            continue;
        const std::string key = property->getName();
        if (key.empty()) {
            logSettingsWarning("%s Empty property name!", saveName);
            continue;
        }
        const std::string group = property->getGroup();
        std::string fileGroup = group;
        std::string section;
        if (group.find('.') != std::string::npos) {
            const std::vector<std::string> pieces = Trellum::split(group, ".");
            if (pieces.size() < 2) {
                logSettingsWarning("%s Invalid group '%s'!", saveName, group.c_str());
                continue;
            }
            fileGroup = pieces[0] + "s";
            section = group;
        }
        std::string text;
        if (!valueText(*property, text)) {
            logSettingsWarning("%s Unknown property type '%s'!", saveName,
                               ConfigurationProperty::typeName(property->getType()).c_str());
            continue;
        }
        if (!only.empty() && fileGroup != only)
            continue;
        Trellum::IniFile& file = files[fileGroup];
        if (fileGroup == "characters" && property->getType() == ConfigurationProperty::String
            && Trellum::startsWith(key, "action") && text.empty())
            file.removeKey(section, key);
        else
            file.setString(section, key, text);
    }

    // A file group that a load read or a save wrote is written even when no
    // setting of it is left: the player's last character deleted, or the
    // last bookmark. Made only from the settings, its object was never made
    // and its file never written, so the old file stayed with the deleted
    // character and its password, the list showed a deletion that had not
    // happened, and the next start offered the character again. It is now
    // written empty; a group never seen (hash 0) is left alone.
    for (const auto& [fileGroup, recorded] : groups()) {
        if (recorded == 0 || fileGroup.find('.') != std::string::npos || (!only.empty() && fileGroup != only))
            continue;
        files.try_emplace(fileGroup);
    }

    if (only.empty() || only == "characters") {
        forEachWaitingSlotText([&](const std::string& group, const std::string& key, const std::string& text) {
            files["characters"].setString(group, key, text);
        });
    }

    if (Settings::client::configurationSimulate.get()) {
        logSettingsDebug("%s End as simulation!", saveName);
        return true;
    }

    bool backups = Settings::client::configurationBackupEnabled.get();
    // A link in the backup folder's place is left alone: a backup written
    // through it would never expire, and a password let go would stay in it.
    // The first save of a run names it, once.
    if (backups && backupFolderIsLink()) {
        if (!backupLinkNamed())
            logSettingsWarning("%s '%s' is a link, not a folder: no backup is written or deleted there!", saveName,
                               configurationBackupPath().c_str());
        backupLinkNamed() = true;
        backups = false;
    }
    const std::string time = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string backup = "####### BEGIN " + time + " #######\n";
    bool backedUp = false;
    bool passwordForgotten = false;

    // The first write this save could not make, for writeRefusal; a save
    // that wrote everything it tried clears an older one.
    int refused = 0;
    bool wrote = false;
    for (const auto& [fileGroup, file] : files) {
        const std::string path = configurationPath() + "/" + fileGroup + ".ini";
        const std::uint64_t hash = file.hash();
        std::uint64_t& recorded = groups()[fileGroup];
        if (recorded == hash)
            continue;
        if (unreadableGroups().count(fileGroup) != 0 && platform::lstatPath(path).exists) {
            logSettingsWarning("%s Not saving over '%s', which could not be read!", saveName, path.c_str());
            if (saveFailure().empty())
                saveFailure() = "'" + path + "' (it could not be read at the start)";
            result = false;
            continue;
        }
        // A file the player made read-only stays as it is.
        if (platform::statPath(path).exists && ::access(path.c_str(), W_OK) != 0) {
            const int error = errno != 0 ? errno : EACCES;
            logSettingsWarning("%s Failed to write '%s'!", saveName, path.c_str());
            if (saveFailure().empty())
                saveFailure() = "'" + path + "' (" + std::strerror(error) + ")";
            result = false;
            continue;
        }
        // The old account password stays out of every backup once the
        // player let it go.
        const bool forgetsPassword = fileGroup == "account" && Trellum::isFile(path)
                                     && !holdsAccountPassword(file.toString())
                                     && holdsAccountPassword(readSettingsFile(path));
        passwordForgotten = passwordForgotten || forgetsPassword;
        if (backups && !forgetsPassword) {
            logSettingsDebug("%s Backup '%s'...", saveName, fileGroup.c_str());
            if (Trellum::isFile(path)) {
                const std::string previous = readSettingsFile(path);
                if (!previous.empty()) {
                    backup += ">>>>>>> " + path + " >>>>>>>\n" + previous;
                    backedUp = true;
                }
            }
        }
        logSettingsDebug("%s Save '%s'...", saveName, fileGroup.c_str());
        if (writePrivateFile(path, file.toString())) {
            // What is on disk now. Left at the hash read by the load, a
            // setting changed, saved and then changed back matched that old
            // hash: the save skipped the file, and the disk kept the changed
            // value the player had undone.
            recorded = hash;
            wrote = true;
        } else {
            // The reason (a full disk, a read-only folder) is the player's to
            // mend.
            const int error = errno;
            if (refused == 0) {
                refused = error;
                saveFailure() = "'" + path + "' (" + std::strerror(error) + ")";
            }
            logSettingsWarning("%s Failed to write '%s'!", saveName, path.c_str());
            result = false;
        }
    }

    if (refused != 0 || wrote)
        noteWrite(refused);
    if (passwordForgotten)
        forgetAccountBackups(saveName);
    if (backups && !backedUp) {
        // A save that could not write a file it had to did not end without
        // the need to save: said so, the log told a failed save (the only
        // character deleted in a read-only folder) as one with nothing to do.
        if (result)
            logSettingsDebug("%s End without the need to save!", saveName);
        else
            logSettingsDebug("%s End!", saveName);
        return result;
    }
    if (backups) {
        backup += "####### END " + time + " #######";
        const std::string path = configurationBackupPath() + "/" + time + ".txt";
        if (!writePrivateFile(path, backup)) {
            const int error = errno;
            noteWrite(error);
            if (saveFailure().empty())
                saveFailure() = "'" + path + "' (" + std::strerror(error) + ")";
            logSettingsError("%s Failed to write '%s'!", saveName, path.c_str());
            return false;
        }
    }
    logSettingsDebug("%s End!", saveName);
    return result;
}

} // namespace

bool save() { return saveFiles(std::string()); }

bool saveGroup(const std::string& fileGroup) { return !fileGroup.empty() && saveFiles(fileGroup); }

// --- Freeing -------------------------------------------------------------------------------

void destroy()
{
    for (PropertyList& bar : actionBarList())
        bar.clear();
    actionBarList().clear();
    bookmarkTable().clear();
    characterEntries().clear();
    for (auto& entry : filterTable())
        entry.second = nullptr;
    filterTable().clear();
    for (ConfigurationProperty*& slot : ignoreSlots())
        slot = nullptr;
    ignoreSlots().clear();
    for (auto& entry : keyProperties())
        entry.second = nullptr;
    keyProperties().clear();
    for (auto& entry : windowTable())
        entry.second = WindowProperties(nullptr, nullptr);
    windowTable().clear();

    clearProperties();
}

// --- Action slots --------------------------------------------------------------------------

void storeActionSlots(const std::string& character)
{
    for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot) {
        if (ConfigurationPropertyString* setting = characterActionProperty(character, slot)) {
            const PlayerAction* action = actionSlotBindings[slot];
            setting->set(action != nullptr ? action->name : std::string());
        }
    }
}

void restoreActionSlots(const std::string& character)
{
    for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot) {
        if (const ConfigurationPropertyString* setting = characterActionProperty(character, slot))
            actionSlotNames[slot] = setting->get();
        if (actionSlotNames[slot].empty())
            continue;
        for (PlayerAction* action = playerActions; action != nullptr; action = action->next) {
            if (action->name == actionSlotNames[slot]) {
                actionSlotBindings[slot] = action;
                action->hotkey = static_cast<std::int32_t>(slot) + 1;
            }
        }
    }
}

void setActionSlotNames(const std::vector<std::string>& names)
{
    if (names.size() != actionSlotCount)
        return;
    for (std::size_t slot = 0; slot < actionSlotCount; ++slot)
        actionSlotNames[slot] = names[slot];
}

} // namespace CVAClient::Configurator
