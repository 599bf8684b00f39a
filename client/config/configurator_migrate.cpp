// The import of older settings files: the old launcher's character files
// and the old single settings file with its bookmark file, each set aside
// before it is read so that it is imported once.

#include "client/config/configurator.h"
#include "client/config/configurator_detail.h"

#include "client/config/dynamic_groups.h"
#include "client/config/key_bindings.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "platform/files.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace CVAClient::Configurator {

namespace {

// Passed as the first %s of the messages below, so a log line tells which of the two imports wrote
// it.
const char* const migrate0Name = "Configurator::migrate0";
const char* const migrate1Name = "Configurator::migrate1";

// Set by the first migrate() and cleared only by resetMigrationForTesting(); migrate0() and
// migrate1() neither read nor set it.
bool migrated = false;

// Returns a reference so that setMigrationRenameForTesting() can replace the stored callable in
// place. It is created on the first call and starts empty.
MigrationRename& renameSeam()
{
    static MigrationRename rename;
    return rename;
}

// The one way setAside() renames anything, so a replacement installed for a test decides the
// result of each attempt. True means the item now lies at the new path.
bool renameItem(const std::string& from, const std::string& to)
{
    const MigrationRename& seam = renameSeam();
    return seam ? seam(from, to) : Trellum::renameFile(from, to);
}

// Files 0600 and folders 0700, through the whole tree below a folder;
// symbolic links and what they name are left alone.
void makeOwnerOnly(const char* operation, const std::string& path)
{
    // The link itself has to be examined, not what it points to: chmod follows symbolic links, so
    // a link must be recognised and skipped before the call below.
    const platform::PathStatus status = platform::lstatPath(path);
    if (!status.exists || status.symbolicLink)
        return;
    // A folder gets its mode before it is listed, since 0700 also gives the owner the read and
    // search rights the listing needs. A failure is only logged and the walk goes on.
    if (::chmod(path.c_str(), status.directory ? 0700 : 0600) != 0)
        logSettingsWarning("%s Cannot make '%s' owner-only!", operation, path.c_str());
    if (!status.directory)
        return;
    for (Trellum::FileEntry* raw : Trellum::listDirectory(path)) {
        // Takes ownership of the listed entry, so it is freed at the end of its turn, after the
        // recursion below it has returned.
        const std::unique_ptr<Trellum::FileEntry> entry(raw);
        makeOwnerOnly(operation, entry->path);
    }
}

// Renames the item at folder/name to the first free of name + ".migrated",
// ".migrated.1" .. ".migrated.9" and makes it owner-only; the new path, or ""
// with a warning when no rename succeeded. The old item is set aside before
// it is read, and not read when that fails: imported first and renamed
// after, an item whose rename failed (a ".migrated" left by an earlier
// import, a read-only folder) stayed in place and was imported again at
// every start, over the settings the player had saved since.
std::string setAside(const char* operation, const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    // Ten attempts: "CVAClient.ini.migrated" first, then "CVAClient.ini.migrated.1" up to ".9".
    // The loop does not look whether a target exists; it relies on the rename to refuse a taken
    // name. Any other failure also moves on to the next name, so a read-only folder fails ten
    // times before the single warning.
    for (int attempt = 0; attempt <= 9; ++attempt) {
        std::string target = path + ".migrated";
        if (attempt > 0)
            target += "." + std::to_string(attempt);
        if (renameItem(path, target)) {
            // The item stays on disk after the import, and both the launcher files and the
            // settings file have password entries, hence the tight rights. It can only be done
            // here, once the new path is known; if it fails, the import still goes ahead.
            makeOwnerOnly(operation, target);
            return target;
        }
    }
    logSettingsWarning("%s Cannot set '%s' aside, not importing it!", operation, name.c_str());
    // The empty path is the failure signal that migrate0() and migrate1() test before they read
    // anything.
    return "";
}

// Typed reads of an old file. A value the conversions refuse gives the
// fallback and a warning that names key and section.
class OldValues {
public:
    // Keeps a reference to the file and the bare pointer to the operation name, so both must
    // outlive this object. In migrate1() the file is declared just before it and destroyed after
    // it.
    OldValues(Trellum::IniFile& file, const char* operation) : file_(file), operation_(operation) {}

    bool truth(const std::string& section, const std::string& key, bool fallback)
    {
        return file_.getBool(fallback, section, key);
    }

    std::int32_t integer(const std::string& section, const std::string& key, std::int32_t fallback)
    {
        // The conversion is handed over as a lambda so that readChecked() can run it itself and
        // answer with the fallback when it refuses the value.
        return readChecked(operation_, "section", section, key, fallback,
                           [&] { return file_.getInt(fallback, section, key); });
    }

    float number(const std::string& section, const std::string& key, float fallback)
    {
        return readChecked(operation_, "section", section, key, fallback,
                           [&] { return file_.getFloat(fallback, section, key); });
    }

    std::string text(const std::string& section, const std::string& key, const std::string& fallback)
    {
        return file_.getString(section, key, fallback);
    }

    // The fallback is an empty list, so a refused value looks to the caller like a list with no
    // numbers; importVideo() relies on this when it checks the size.
    std::vector<int> integers(const std::string& section, const std::string& key, const std::string& separators)
    {
        return readChecked(operation_, "section", section, key, std::vector<int>(),
                           [&] { return file_.getIntList(std::vector<int>(), section, key, separators); });
    }

private:
    Trellum::IniFile& file_;
    const char* operation_;
};

// --- The old settings file, section by section ---------------------------------------------

void importVideo(OldValues& old)
{
    namespace video = Settings::video;
    setFullscreen(old.truth("video", "fullscreen", false));
    // Only a true value is passed on. A file without the key makes no call and leaves the mode as
    // setFullscreen() left it.
    if (old.truth("video", "borderless", false))
        setBorderless(true);
    // A missing or refused value falls back to the setting's current value, not to a fixed number,
    // and then has to pass the same test as a value from the file.
    const auto antialiasing = static_cast<std::uint32_t>(
        old.integer("video", "antialiasing", static_cast<std::int32_t>(video::antialiasing.get())));
    // Only 2, 4, 8 and 16 are kept and everything else becomes 0. A 3 gives 0, and so does -1,
    // which the cast turns into 4294967295.
    const bool supported = antialiasing == 2 || antialiasing == 4 || antialiasing == 8 || antialiasing == 16;
    video::antialiasing.set(supported ? antialiasing : 0);
    video::verticalSynchronization.set(old.truth("video", "Vsync", false));
    video::shaders.set(old.truth("video", "Shader", false));
    video::maxStars.set(static_cast<std::uint32_t>(old.integer("video", "maxStars", 4096)));
    video::maxTextureSize.set(static_cast<std::uint32_t>(old.integer("video", "maxTextureSize", 4096)));
    // Both numbers or neither; a size below 1 would reach the window and the
    // interface's layout as a huge unsigned number.
    const std::vector<int> resolution = old.integers("video", "resolution", ";");
    // "1280;720" gives two numbers and sets both. "1280" alone, "0;720" or a refused value leaves
    // both settings as they were, so width and height never come from different sources.
    if (resolution.size() == 2 && resolution[0] >= 1 && resolution[1] >= 1) {
        video::resolutionWidth.set(static_cast<std::uint32_t>(resolution[0]));
        video::resolutionHeight.set(static_cast<std::uint32_t>(resolution[1]));
    }
    video::bspEnabled.set(old.truth("video", "bspEnable", false));
    video::bspExtraX.set(static_cast<std::uint32_t>(old.integer("video", "bspExtraX", 0)));
    video::bspExtraY.set(static_cast<std::uint32_t>(old.integer("video", "bspExtraY", 0)));
}

void importSound(OldValues& old)
{
    namespace audio = Settings::audio;
    audio::musicInBackground.set(old.truth("sound", "backgroundMusic", false));
    audio::soundInBackground.set(old.truth("sound", "backgroundSound", false));
    // The switch is stored as a number: 0 is off, while 1 or 0.5 is on. A missing key gives 1 and
    // so leaves music on.
    audio::musicEnabled.set(old.number("sound", "musicEnable", 1.0f) != 0.0f);
    audio::musicVolume.set(old.number("sound", "musicVolume", 10.0f));
    audio::soundEnabled.set(old.number("sound", "soundEnable", 1.0f) != 0.0f);
    audio::soundVolume.set(old.number("sound", "soundVolume", 10.0f));
}

// Switches the old file kept as numbers: true when not 0.
struct NumberSwitch {
    // Points at the live setting, which the row does not own.
    ConfigurationPropertyBool* setting;
    const char* key;
    // In the file's own form, a number: 0 means off and 1 means on when the key is missing or its
    // value is refused.
    std::int32_t fallback;
};

// Each row is written even when its key is missing, so the fallback replaces whatever the setting
// held before. Negative numbers count as on, like any value other than 0.
void importNumberSwitches(OldValues& old, const char* section, std::initializer_list<NumberSwitch> rows)
{
    for (const NumberSwitch& row : rows)
        row.setting->set(old.integer(section, row.key, row.fallback) != 0);
}

void importGameplayAndChannels(OldValues& old)
{
    namespace gameplay = Settings::gameplay;
    namespace channels = Settings::channels;
    importNumberSwitches(old, "gameplay",
                         {{&gameplay::normalDamage, "normalDamage", 0},
                          {&gameplay::criticalDamage, "criticalDamage", 0},
                          {&gameplay::helpTips, "helpTips", 1},
                          {&gameplay::damageText, "damageText", 1},
                          {&gameplay::quickTarget, "quickTarget", 1},
                          {&gameplay::chatFilter, "chatFilter", 1},
                          {&gameplay::shipDetection, "shipDetection", 1}});
    importNumberSwitches(old, "channels",
                         {{&channels::connection, "connection", 0},
                          {&channels::auction, "auction", 1},
                          {&channels::shout, "shout", 1},
                          {&channels::cast, "cast", 1},
                          {&channels::help, "help", 1}});
}

void importClient(OldValues& old)
{
    namespace client = Settings::client;
    // The error address and the server address fall back to the setting's own default; the other
    // client values fall back to constants given here.
    client::errorURL.set(old.text("client", "errorURL", client::errorURL.getDefault()));
    // Kept as a number in the old file, unlike the truth values around it: 0 is off, anything else
    // is on.
    client::debug.set(old.integer("client", "debug", 0) != 0);
    client::crashDump.set(old.truth("client", "crashdump", true));
    client::guiOnButtonRelease.set(old.truth("client", "guiOnButtonRelease", true));
    client::lastCharacter.set(old.text("client", "lastuser", ""));
    client::lastAddress.set(old.text("client", "lastaddr", client::lastAddress.getDefault()));
    client::lastPort.set(static_cast<std::uint32_t>(old.integer("client", "lastport", 4000)));
    client::modding.set(old.truth("client", "modding", true));
    client::skipLauncher.set(old.truth("client", "skipLauncher", false));
}

void importReport(OldValues& old)
{
    namespace report = Settings::report;
    // Pairs each setting with its old key, because the two can differ: "extendBug" fills
    // extendedBug. The fallback belongs to the import and is used when the old file lacks the key.
    const struct {
        ConfigurationPropertyBool* setting;
        const char* key;
        bool fallback;
    } rows[] = {
        {&report::extendedBug, "extendBug", true},
        {&report::extendedCheat, "extendCheat", false},
        {&report::extendedFeature, "extendFeature", false},
        {&report::extendedImprovement, "extendImprovement", true},
        {&report::extendedMultilog, "extendMultilog", false},
        {&report::extendedRules, "extendRules", false},
        {&report::extendedScam, "extendScam", false},
        {&report::extendedSpam, "extendSpam", false},
        {&report::extendedTask, "extendTask", false},
        {&report::shareClientConfiguration, "shareClientConfiguration", true},
        {&report::shareClientDependencies, "shareClientDependencies", true},
        {&report::shareClientEnvironment, "shareClientEnvironment", true},
        {&report::shareClientVersion, "shareClientVersion", true},
        {&report::shareCPU, "shareCPU", true},
        {&report::shareDrives, "shareDrives", true},
        {&report::shareMemory, "shareMemory", true},
        {&report::shareOS, "shareOS", true},
        {&report::shareSound, "shareSound", true},
        {&report::shareVideo, "shareVideo", true},
    };
    for (const auto& row : rows)
        row.setting->set(old.truth("report", row.key, row.fallback));
}

void importLogging(OldValues& old)
{
    namespace logging = Settings::logging;
    // The old "settings" channel is today's "configuration" channel.
    const struct {
        // The first part of three old keys: "asset" leads to "assetConsole", "assetFile" and
        // "assetLevel". It must stay in the old spelling even where the setting has another name.
        const char* channel;
        ConfigurationPropertyBool* console;
        ConfigurationPropertyBool* file;
        ConfigurationPropertyString* level;
        // Levels are text and are passed on without a check here.
        const char* levelFallback;
    } rows[] = {
        {"asset", &logging::assetConsole, &logging::assetFile, &logging::assetLevel, "Info"},
        {"client", &logging::clientConsole, &logging::clientFile, &logging::clientLevel, "Info"},
        {"settings", &logging::configurationConsole, &logging::configurationFile, &logging::configurationLevel,
         "Warning"},
        {"filter", &logging::filterConsole, &logging::filterFile, &logging::filterLevel, "Info"},
        {"gui", &logging::guiConsole, &logging::guiFile, &logging::guiLevel, "Warning"},
        {"launcher", &logging::launcherConsole, &logging::launcherFile, &logging::launcherLevel, "Info"},
        {"message", &logging::messageConsole, &logging::messageFile, &logging::messageLevel, "Warning"},
        {"network", &logging::networkConsole, &logging::networkFile, &logging::networkLevel, "Warning"},
    };
    for (const auto& row : rows) {
        const std::string channel = row.channel;
        // For the "settings" row this reads "settingsConsole" and stores it in
        // configurationConsole; the file and level lines work the same way.
        row.console->set(old.truth("logging", channel + "Console", false));
        row.file->set(old.truth("logging", channel + "File", true));
        row.level->set(old.text("logging", channel + "Level", row.levelFallback));
        // "fileLogging" is a single switch for the whole section, without a channel in its key.
        // Tying it to one row reads it once instead of once per channel, so renaming or removing
        // that row would drop it.
        if (channel == "settings")
            logging::fileLogging.set(old.truth("logging", "fileLogging", false));
    }
}

// --- The old settings file's own groups -----------------------------------------------------

// Every "user." section, in section order, is a character with its password
// and thirty action slots; one already present keeps its own values.
void importCharacters(Trellum::IniFile& file)
{
    const std::string prefix = "user.";
    for (const std::string& section : file.getSections()) {
        if (!Trellum::startsWith(section, prefix))
            continue;
        // Brings the name to one spelling: "user.KNIGHT" becomes "Knight". Sections that differ
        // only in case therefore mean the same character, and the first one read wins.
        const std::string name = Trellum::capitalize(Trellum::toLower(section.substr(prefix.size())));
        // The name becomes part of the group "character." + name below, so it is checked before
        // anything is built from it. The warning shows the section as written, not the changed
        // name.
        if (!isStorableName(name)) {
            logSettingsWarning("%s Invalid name in section '%s'!", migrate1Name, section.c_str());
            continue;
        }
        // Also keeps the characters migrate0() has just added, since migrate() runs it first.
        if (hasCharacter(name))
            continue;
        const std::string group = "character." + name;
        PropertyList settings;
        // The password comes first in the list and the action slots follow in slot order.
        settings.push_back(
            makeDynamic<ConfigurationPropertyString>(group, "password", file.getString(section, "password", "")));
        for (std::uint32_t slot = 0; slot < characterActionSlots; ++slot) {
            // The same key names the slot in the old file and in the new property. Slots the file
            // lacks are still created, with empty text, so the character has its full set.
            const std::string key = characterActionKey(slot);
            settings.push_back(makeDynamic<ConfigurationPropertyString>(group, key, file.getString(section, key, "")));
        }
        characterTable().emplace(name, std::move(settings));
    }
}

// A known filter's switch takes the old text; an unknown name gets a switch
// of its own that starts off.
void importFilters(Trellum::IniFile& file)
{
    auto& table = filterTable();
    for (const std::string& key : file.getKeys(std::string("filter"))) {
        if (key.empty())
            continue;
        // An entry that exists but holds no property counts as unknown; the assignment below then
        // fills it.
        if (const auto found = table.find(key); found != table.end() && found->second != nullptr) {
            found->second->fromString(file.getString("filter", key, "false"));
            continue;
        }
        // The group is "filters" here, while the old file's section is "filter".
        table[key] = makeDynamic<ConfigurationPropertyBool>("filters", key, false);
    }
}

// The names as written, not upper-cased.
void importIgnores(Trellum::IniFile& file)
{
    // Each slot's own name is the key looked up in the file. A missing key empties the slot, and a
    // slot that is not a text property is passed over.
    for (ConfigurationProperty* slot : ignoreSlots()) {
        if (auto* text = dynamic_cast<ConfigurationPropertyString*>(slot))
            text->set(file.getString("ignore", text->getName(), ""));
    }
}

// Goes by action id, not by what the file contains, so entries for unknown actions are ignored and
// actions missing from the file still get a key. Each result goes both to the stored property and
// to the key binding.
void importKeys(Trellum::IniFile& file)
{
    auto& stored = keyProperties();
    const std::string actionPrefix = "Action_";
    for (std::int32_t id = 0; id < noAction; ++id) {
        const std::string name = actionName(id);
        ConfigurationPropertyString* property = nullptr;
        if (const auto found = stored.find(name); found != stored.end())
            property = found->second;
        // An action missing from the file takes its property's default text. Without a property
        // the fallback is empty, which leads number slots into the branch below.
        std::string key = file.getString("keys", name, property != nullptr ? defaultText(*property) : "");
        if (key.empty() && Trellum::startsWith(name, actionPrefix)) {
            // The old file left the number keys' slots empty: their keys are
            // those of the slot's number.
            const std::string rest = name.substr(actionPrefix.size());
            // The test comes before std::stoi, which throws on text that is no number or does not
            // fit. Such names give 0 and are dropped by the range check.
            const std::int32_t slot = Trellum::isInt32(rest) ? std::stoi(rest) : 0;
            // Skips the rest of the loop, so neither the stored property nor the binding of this
            // action changes.
            if (slot < 1 || slot > 20)
                continue;
            // Slot 3 gives "3", 10 gives "0", 13 gives "Numpad3" and 20 gives "Numpad0". The cases
            // 10 and 20 must be tested first, or the general rules would make them "10" and
            // "Numpad10", which are no single keys.
            if (slot == 10)
                key = "0";
            else if (slot == 20)
                key = "Numpad0";
            else if (slot > 10)
                key = "Numpad" + std::to_string(slot - 10);
            else
                key = std::to_string(slot);
        } else if (key == "Numpad10" && Trellum::startsWith(name, "Action_20")) {
            // Counting slot 20 as ten past slot 10 yields "Numpad10"; it is changed to the same
            // key the branch above gives that slot.
            key = "Numpad0";
        }
        // An empty key of an action outside the number slots also arrives here and is stored as
        // empty.
        if (property != nullptr)
            property->fromString(key);
        else
            stored[name] = makeDynamic<ConfigurationPropertyString>("keys", name, key);
        // Without this the property would hold the imported key while the binding kept its earlier
        // one.
        setActionKeyName(name, key);
    }
}

// One section per bookmark; a bookmark already present takes the new
// coordinates. Coordinates are taken as the loader takes them, unchecked.
void importBookmarks(OldValues& old, Trellum::IniFile& file)
{
    auto& table = bookmarkTable();
    for (const std::string& section : file.getSections()) {
        if (section.empty())
            continue;
        // The section name is both the table key and part of the group "bookmark." + section, so
        // it has to be storable.
        if (!isStorableName(section)) {
            logSettingsWarning("%s Invalid name in section '%s'!", migrate1Name, section.c_str());
            continue;
        }
        // A missing or refused coordinate becomes 0, for a new bookmark and for one already
        // present.
        const auto x = static_cast<std::uint32_t>(old.integer(section, "x", 0));
        const auto y = static_cast<std::uint32_t>(old.integer(section, "y", 0));
        if (const auto found = table.find(section); found != table.end()) {
            for (ConfigurationProperty* property : found->second) {
                // Coordinates are found by type and name, not by their place in the list, so other
                // properties of the bookmark stay untouched.
                auto* coordinate = dynamic_cast<ConfigurationPropertyUInt*>(property);
                if (coordinate != nullptr && coordinate->getName() == "x")
                    coordinate->set(x);
                else if (coordinate != nullptr && coordinate->getName() == "y")
                    coordinate->set(y);
            }
            continue;
        }
        const std::string group = "bookmark." + section;
        PropertyList settings;
        settings.push_back(makeDynamic<ConfigurationPropertyUInt>(group, "x", x));
        settings.push_back(makeDynamic<ConfigurationPropertyUInt>(group, "y", y));
        table.emplace(section, std::move(settings));
    }
}

// One old launcher file: a character not present yet, with its password and
// the slots the file fills.
void importLauncherCharacter(const std::string& path)
{
    Trellum::IniFile file = readIniFile(path);
    // Trimmed and brought to the same spelling importCharacters() uses, so that the check for an
    // existing character works across both imports.
    const std::string name =
        Trellum::capitalize(Trellum::toLower(Trellum::trim(file.getString("character", "username", ""))));
    // A file without a user name is skipped without a warning. When two files name the same
    // character, the one listed first wins.
    if (name.empty() || hasCharacter(name))
        return;
    // Must come before the slots, which are looked up on the character it adds. A refusal ends
    // this file only; migrate0() goes on with the next.
    if (!addCharacter(name, file.getString("character", "password", ""))) {
        logSettingsWarning("%s Invalid name in section '%s'!", migrate0Name, "character");
        return;
    }
    // These files are read for nineteen slots, "action0" to "action18". A blank one is skipped, so
    // the slot keeps what addCharacter() gave it.
    for (std::uint32_t slot = 0; slot <= 18; ++slot) {
        const std::string action = Trellum::trim(file.getString("character", "action" + std::to_string(slot), ""));
        if (action.empty())
            continue;
        if (ConfigurationPropertyString* setting = characterActionProperty(name, slot))
            setting->set(action);
    }
}

} // namespace

bool migrate()
{
    // A repeated call returns false even when the first one imported something; the result speaks
    // for this call alone.
    if (migrated)
        return false;
    // Set before the work starts, so an import that ends in an exception is not tried again in the
    // same run.
    migrated = true;
    // Both always run; the launcher's characters come first and win.
    const bool launcher = migrate0();
    // Kept apart from the first call because migrate0() || migrate1() would skip the settings file
    // whenever launcher data was found.
    const bool settings = migrate1();
    return launcher || settings;
}

// True once the launcher folder was found and set aside, even if no character came out of it.
bool migrate0()
{
    const std::string data = getDataWorkingDirectory();
    // The inner folder decides whether there is anything to import, but the whole "Launcher"
    // folder is renamed below.
    if (!Trellum::isDirectory(data + "/Launcher/OldData"))
        return false;
    const std::string launcher = setAside(migrate0Name, data, "Launcher");
    if (launcher.empty())
        return false;
    logSettingsDebug("%s Importing old data from '%s'!", migrate0Name, (data + "/Launcher/OldData").c_str());
    // Built from the new path, for example "Launcher.migrated/OldData", since the old one is gone
    // after the rename.
    const std::string folder = launcher + "/OldData";
    for (Trellum::FileEntry* raw : Trellum::listDirectory(folder)) {
        const std::unique_ptr<Trellum::FileEntry> entry(raw);
        if (entry->isFile != 0 && Trellum::endsWith(entry->name, ".ini"))
            importLauncherCharacter(entry->path);
    }
    return true;
}

// The two files are handled independently: if one is missing or cannot be set aside, the other is
// still imported. The result is true when at least one was set aside.
bool migrate1()
{
    const std::string data = getDataWorkingDirectory();
    bool result = false;

    if (Trellum::fileExists(data + "/CVAClient.ini")) {
        const std::string path = setAside(migrate1Name, data, "CVAClient.ini");
        if (!path.empty()) {
            logSettingsDebug("%s Importing old data from '%s'!", migrate1Name, "CVAClient.ini");
            result = true;
            // Reads the file at its new place, as nothing is left under the old name.
            Trellum::IniFile file = readIniFile(path);
            OldValues old(file, migrate1Name);
            importVideo(old);
            importSound(old);
            importGameplayAndChannels(old);
            importClient(old);
            importReport(old);
            importLogging(old);
            // From here on the imports take the file itself, because they walk its sections or
            // look up keys by names held in the tables.
            importCharacters(file);
            importFilters(file);
            importIgnores(file);
            importKeys(file);
        }
    }

    if (Trellum::fileExists(data + "/CVABookmarks.ini")) {
        const std::string path = setAside(migrate1Name, data, "CVABookmarks.ini");
        if (!path.empty()) {
            logSettingsDebug("%s Importing old data from '%s'!", migrate1Name, "CVABookmarks.ini");
            result = true;
            Trellum::IniFile file = readIniFile(path);
            OldValues old(file, migrate1Name);
            importBookmarks(old, file);
        }
    }
    return result;
}

// Clears only the flag. Files already set aside keep their new names, and an installed rename
// stays in force.
void resetMigrationForTesting()
{
    migrated = false;
}

// An empty callable brings the real rename back, since renameItem() tests it on each call.
void setMigrationRenameForTesting(MigrationRename rename)
{
    renameSeam() = std::move(rename);
}

} // namespace CVAClient::Configurator
