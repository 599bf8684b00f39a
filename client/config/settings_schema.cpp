// The settings schema. Every fixed setting is defined in this one file, in
// the order in which it must enter the registry: within one file C++ builds
// globals in definition order, across files in no order at all.

#include "client/config/settings_schema.h"

#include "client/config/configuration_property_color.h"
#include "client/config/configurator.h"
#include "client/config/property_registry.h"
#include "client/config/schema_setup.h"
#include "client/runtime/log.h"
#include "client/config/hosts.h"

#include <string>

namespace CVAClient {

namespace Configurator {

// Defined here, beside the settings, so that whatever uses the registry also
// links the schema. Made on first use, before the first setting below (see
// tablesSetUp), so it is released after the last setting is gone.
PropertyStore& propertyStore()
{
    // The store is constructed by whichever call comes first, and that same object is returned
    // from then on. Static locals are destroyed in reverse order of construction, so an early
    // first call also means a late release.
    static PropertyStore store;
    return store;
}

// The map is returned by reference, so a caller's change to a hash stays. Look a name up with
// find: operator[] with a name that has no row would add an eighteenth group. Walking the map
// gives the names in alphabetical order, not in the order of the settings below.
std::map<std::string, std::uint64_t>& groups()
{
    // Of the seventeen rows, twelve match groups whose settings are registered from this file,
    // counting keys; bookmarks, characters, filters, ignores and window have a row but no fixed
    // setting here. A new group that is kept as a file needs its row added.
    static std::map<std::string, std::uint64_t> table = {
        {"account", 0},  {"actionbars", 0},  {"audio", 0},    {"bookmarks", 0}, {"channels", 0}, {"characters", 0},
        {"client", 0},   {"filters", 0},     {"gameplay", 0}, {"gui", 0},       {"ignores", 0},  {"integration", 0},
        {"keys", 0},     {"logging", 0},     {"report", 0},   {"video", 0},     {"window", 0},
    };
    return table;
}

} // namespace Configurator

namespace {

// The explicit std::string makes both + signs join text even where the host is a plain character
// constant, which could not be added to a literal. The result has the scheme in front and a
// closing slash, and is computed once, when client.errorURL is constructed.
std::string errorUrlDefault()
{
    return std::string("https://") + Hosts::webApiHost + "/";
}

// Turns a function call into an object definition: a call cannot stand alone at namespace scope,
// but a constructor runs at its object's place in the definition order. The object keyBindingSetUp
// further down uses this to put the key settings between two groups.
struct KeyBindingSetUp {
    KeyBindingSetUp() { Configurator::buildKeyBindings(); }
};

// Frees, at exit, whatever the configuration still holds: a program that ends
// without Configurator::destroy (a tool, a test binary) would otherwise leave
// every dynamic setting, the 54 key bindings among them, unreleased. Defined
// after the last setting, so it runs before any of them is destroyed and
// touches none that is gone; after Configurator::destroy it finds nothing.
struct ExitRelease {
    ExitRelease() = default;
    // A copy would bring a second destructor run, and with it Configurator::destroy as soon as the
    // copy went out of scope, possibly while the settings are still in use.
    ExitRelease(const ExitRelease&) = delete;
    ExitRelease& operator=(const ExitRelease&) = delete;
    // Runs on a return from main or on std::exit, not when the process ends through _exit or
    // abort. A destructor is noexcept by default, so an exception leaving Configurator::destroy
    // here would end in std::terminate.
    ~ExitRelease() { Configurator::destroy(); }
};

struct TablesSetUp {
    TablesSetUp()
    {
        // This call and the next matter only for their side effect, constructing the static table;
        // the returned references are dropped. The store is finished first here and so is released
        // after the group table.
        Configurator::propertyStore();
        Configurator::groups();
        Configurator::createDynamicGroupTables();
    }
};

// The registry, the group table and the run-time groups' tables exist before
// the first setting.
const TablesSetUp tablesSetUp;

} // namespace

namespace Settings {

namespace account {
// The arguments are group, key and default value; the variable repeats the key and its namespace
// the group. A setting added here also needs its extern declaration in the header, with the same
// type, and its place in this list decides its place in the registry.
ConfigurationPropertyString character("account", "character", "");
ConfigurationPropertyString password("account", "password", "");
ConfigurationPropertyBool rememberPassword("account", "rememberPassword", false);
ConfigurationPropertyBool rememberUsername("account", "rememberUsername", true);
ConfigurationPropertyString server("account", "server", "");
ConfigurationPropertyString username("account", "username", "");
} // namespace account

namespace actionbars {
ConfigurationPropertyBool keyBackground("actionbars", "keyBackground", false);
// sf::Color takes red, green, blue and alpha, each from 0 to 255, so this is opaque white.
ConfigurationPropertyColor keyColor("actionbars", "keyColor", sf::Color(255, 255, 255, 255));
ConfigurationPropertyBool keyColors("actionbars", "keyColors", false);
ConfigurationPropertyBool keyDisplay("actionbars", "keyDisplay", false);
} // namespace actionbars

namespace audio {
ConfigurationPropertyBool musicEnabled("audio", "musicEnabled", true);
ConfigurationPropertyBool musicInBackground("audio", "musicInBackground", false);
ConfigurationPropertyFloat musicVolume("audio", "musicVolume", 10.0f);
ConfigurationPropertyBool soundEnabled("audio", "soundEnabled", true);
ConfigurationPropertyBool soundInBackground("audio", "soundInBackground", false);
ConfigurationPropertyBool soundSpatial("audio", "soundSpatial", true);
ConfigurationPropertyFloat soundVolume("audio", "soundVolume", 10.0f);
} // namespace audio

namespace channels {
ConfigurationPropertyBool auction("channels", "auction", true);
ConfigurationPropertyBool cast("channels", "cast", true);
ConfigurationPropertyBool connection("channels", "connection", false);
ConfigurationPropertyBool help("channels", "help", true);
ConfigurationPropertyBool shout("channels", "shout", true);
} // namespace channels

namespace client {
ConfigurationPropertyBool assetLazyLoad("client", "assetLazyLoad", false);
ConfigurationPropertyBool configurationBackupEnabled("client", "configurationBackupEnabled", true);
ConfigurationPropertyUInt configurationBackupLifetime("client", "configurationBackupLifetime", 604800);
ConfigurationPropertyBool configurationSimulate("client", "configurationSimulate", false);
// Gates the general console output: readLogSettings passes logging.logToConsole on as true only
// while this is true as well. The console switches of the single channels are passed on without
// it.
ConfigurationPropertyBool console("client", "console", false);
ConfigurationPropertyBool crashDump("client", "crashDump", true);
ConfigurationPropertyBool crashDumpFull("client", "crashDumpFull", false);
ConfigurationPropertyBool debug("client", "debug", false);
ConfigurationPropertyString errorURL("client", "errorURL", errorUrlDefault());
ConfigurationPropertyBool guiOnButtonRelease("client", "guiOnButtonRelease", true);
ConfigurationPropertyBool infoQuick("client", "infoQuick", true);
ConfigurationPropertyString lastAddress("client", "lastAddress", Hosts::gameServerAddress);
ConfigurationPropertyString lastCharacter("client", "lastCharacter", "");
ConfigurationPropertyUInt lastPort("client", "lastPort", 4000);
ConfigurationPropertyInt lastVersion("client", "lastVersion", 0);
ConfigurationPropertyString localeCTYPE("client", "localeCTYPE", "");
ConfigurationPropertyBool modding("client", "modding", true);
ConfigurationPropertyBool skipLauncher("client", "skipLauncher", false);
ConfigurationPropertyString testEnvironment("client", "testEnvironment", "");
} // namespace client

namespace development {
// Registered like the others although groups() has no row named development, so a walk over that
// table does not meet these two settings. The port is also separate from client.lastPort, whose
// default is 4000 and not 4005.
ConfigurationPropertyString server("development", "server", "");
ConfigurationPropertyUInt port("development", "port", 4005);
} // namespace development

namespace gameplay {
ConfigurationPropertyBool chatFilter("gameplay", "chatFilter", true);
ConfigurationPropertyBool criticalDamage("gameplay", "criticalDamage", true);
ConfigurationPropertyBool damageText("gameplay", "damageText", false);
ConfigurationPropertyBool helpTips("gameplay", "helpTips", true);
ConfigurationPropertyBool normalDamage("gameplay", "normalDamage", false);
ConfigurationPropertyBool quickTarget("gameplay", "quickTarget", true);
ConfigurationPropertyBool shipDetection("gameplay", "shipDetection", true);
} // namespace gameplay

namespace gui {
ConfigurationPropertyColor colorActive("gui", "colorActive", sf::Color(0, 255, 255, 255));
ConfigurationPropertyColor colorBackground("gui", "colorBackground", sf::Color(0, 0, 0, 255));
ConfigurationPropertyColor colorDefault("gui", "colorDefault", sf::Color(255, 0, 255, 255));
ConfigurationPropertyColor colorDisabled("gui", "colorDisabled", sf::Color(127, 127, 127, 255));
ConfigurationPropertyColor colorForeground("gui", "colorForeground", sf::Color(255, 255, 255, 255));
ConfigurationPropertyColor colorHover("gui", "colorHover", sf::Color(0, 255, 0, 255));
ConfigurationPropertyColor colorPressed("gui", "colorPressed", sf::Color(255, 0, 0, 255));
// The same grey as colorDisabled, told apart only by alpha: 127 of 255 is about half transparent.
ConfigurationPropertyColor colorSelected("gui", "colorSelected", sf::Color(127, 127, 127, 127));
ConfigurationPropertyInt cursorBlinkRate("gui", "cursorBlinkRate", 250);
ConfigurationPropertyBool font("gui", "font", true);
ConfigurationPropertyFloat keyboardDelay("gui", "keyboardDelay", 0.125f);
ConfigurationPropertyBool profiler("gui", "profiler", false);
ConfigurationPropertyBool reshade("gui", "reshade", true);
ConfigurationPropertyUInt reshadeAlpha("gui", "reshadeAlpha", 191);
} // namespace gui

namespace integration {
ConfigurationPropertyBool discordActivityCharacter("integration", "discordActivityCharacter", true);
ConfigurationPropertyBool discordActivityClan("integration", "discordActivityClan", true);
ConfigurationPropertyBool discordActivityDetails("integration", "discordActivityDetails", true);
ConfigurationPropertyBool discordActivityEnabled("integration", "discordActivityEnabled", true);
ConfigurationPropertyBool discordActivityGroup("integration", "discordActivityGroup", true);
ConfigurationPropertyBool discordActivityLocation("integration", "discordActivityLocation", true);
ConfigurationPropertyBool discordActivityServer("integration", "discordActivityServer", true);
ConfigurationPropertyBool discordActivityState("integration", "discordActivityState", true);
ConfigurationPropertyBool discordActivityTimer("integration", "discordActivityTimer", true);
ConfigurationPropertyBool discordEnabled("integration", "discordEnabled", true);
} // namespace integration

// The key bindings' tables and their 54 "keys" settings come between the
// integration and the logging settings.
namespace {
// The object holds no data; its place is what counts. Its constructor runs after discordEnabled
// and before fileLogging are built, so moving this line moves all 54 settings within the registry.
const KeyBindingSetUp keyBindingSetUp;
} // namespace

namespace logging {
ConfigurationPropertyBool fileLogging("logging", "fileLogging", false);
ConfigurationPropertyBool assetFile("logging", "assetFile", false);
// The asset channel alone starts with console on and file off; the other seven start the other way
// round. Its file setting is also defined before its console setting, which fixes the registry
// order but does not disturb readLogSettings, where each setting is picked by its name.
ConfigurationPropertyBool assetConsole("logging", "assetConsole", true);
ConfigurationPropertyString assetLevel("logging", "assetLevel", "Info");
ConfigurationPropertyBool clientConsole("logging", "clientConsole", false);
ConfigurationPropertyBool clientFile("logging", "clientFile", true);
ConfigurationPropertyString clientLevel("logging", "clientLevel", "Info");
ConfigurationPropertyBool configurationConsole("logging", "configurationConsole", false);
ConfigurationPropertyBool configurationFile("logging", "configurationFile", true);
ConfigurationPropertyString configurationLevel("logging", "configurationLevel", "Warning");
ConfigurationPropertyBool filterConsole("logging", "filterConsole", false);
ConfigurationPropertyBool filterFile("logging", "filterFile", true);
ConfigurationPropertyString filterLevel("logging", "filterLevel", "Info");
ConfigurationPropertyBool guiConsole("logging", "guiConsole", false);
ConfigurationPropertyBool guiFile("logging", "guiFile", true);
ConfigurationPropertyString guiLevel("logging", "guiLevel", "Warning");
ConfigurationPropertyBool launcherConsole("logging", "launcherConsole", false);
ConfigurationPropertyBool launcherFile("logging", "launcherFile", true);
ConfigurationPropertyString launcherLevel("logging", "launcherLevel", "Info");
ConfigurationPropertyBool logDoBenchmark("logging", "logDoBenchmark", false);
ConfigurationPropertyBool logDoProfiler("logging", "logDoProfiler", false);
ConfigurationPropertyString logLevel("logging", "logLevel", "Warning");
ConfigurationPropertyBool logToConsole("logging", "logToConsole", false);
ConfigurationPropertyBool logToDebugger("logging", "logToDebugger", false);
ConfigurationPropertyBool logToLogger("logging", "logToLogger", true);
ConfigurationPropertyBool messageConsole("logging", "messageConsole", false);
ConfigurationPropertyBool messageFile("logging", "messageFile", true);
ConfigurationPropertyString messageLevel("logging", "messageLevel", "Warning");
ConfigurationPropertyBool networkConsole("logging", "networkConsole", false);
ConfigurationPropertyBool networkFile("logging", "networkFile", true);
ConfigurationPropertyString networkLevel("logging", "networkLevel", "Warning");
} // namespace logging

namespace report {
// Of the nine extended switches only bug and improvement start on, whereas all ten share switches
// after them do.
ConfigurationPropertyBool extendedBug("report", "extendedBug", true);
ConfigurationPropertyBool extendedCheat("report", "extendedCheat", false);
ConfigurationPropertyBool extendedFeature("report", "extendedFeature", false);
ConfigurationPropertyBool extendedImprovement("report", "extendedImprovement", true);
ConfigurationPropertyBool extendedMultilog("report", "extendedMultilog", false);
ConfigurationPropertyBool extendedRules("report", "extendedRules", false);
ConfigurationPropertyBool extendedScam("report", "extendedScam", false);
ConfigurationPropertyBool extendedSpam("report", "extendedSpam", false);
ConfigurationPropertyBool extendedTask("report", "extendedTask", false);
ConfigurationPropertyBool shareClientConfiguration("report", "shareClientConfiguration", true);
ConfigurationPropertyBool shareClientDependencies("report", "shareClientDependencies", true);
ConfigurationPropertyBool shareClientEnvironment("report", "shareClientEnvironment", true);
ConfigurationPropertyBool shareClientVersion("report", "shareClientVersion", true);
ConfigurationPropertyBool shareCPU("report", "shareCPU", true);
ConfigurationPropertyBool shareDrives("report", "shareDrives", true);
ConfigurationPropertyBool shareMemory("report", "shareMemory", true);
ConfigurationPropertyBool shareOS("report", "shareOS", true);
ConfigurationPropertyBool shareSound("report", "shareSound", true);
ConfigurationPropertyBool shareVideo("report", "shareVideo", true);
} // namespace report

namespace video {
ConfigurationPropertyUInt antialiasing("video", "antialiasing", 0);
ConfigurationPropertyBool bspEnabled("video", "bspEnabled", false);
ConfigurationPropertyUInt bspExtraX("video", "bspExtraX", 0);
ConfigurationPropertyUInt bspExtraY("video", "bspExtraY", 0);
ConfigurationPropertyBool exhaustIsDriveColor("video", "exhaustIsDriveColor", true);
ConfigurationPropertyBool fxaa("video", "fxaa", false);
ConfigurationPropertyUInt maxStars("video", "maxStars", 4096);
ConfigurationPropertyUInt maxTextureSize("video", "maxTextureSize", 4096);
ConfigurationPropertyString mode("video", "mode", "Windowed");
ConfigurationPropertyUInt resolutionHeight("video", "resolutionHeight", 768);
ConfigurationPropertyUInt resolutionWidth("video", "resolutionWidth", 1024);
ConfigurationPropertyBool shaders("video", "shaders", true);
ConfigurationPropertyBool showShipWeaponDelay("video", "showShipWeaponDelay", true);
ConfigurationPropertyBool smoothTextures("video", "smoothTextures", true);
ConfigurationPropertyBool verticalSynchronization("video", "verticalSynchronization", true);
ConfigurationPropertyBool vignette("video", "vignette", true);
} // namespace video
} // namespace Settings

namespace {

// What the log channels take from the settings, read whenever they set
// themselves up.
Log::LogSettings readLogSettings()
{
    namespace s = Settings::logging;
    // A fresh object is filled on each call and returned by value. A later set() on a logging
    // setting therefore reaches the log channels only once this reader is called again.
    Log::LogSettings settings;
    settings.doBenchmark = s::logDoBenchmark.get();
    settings.doProfiler = s::logDoProfiler.get();
    settings.level = s::logLevel.get();
    // Both settings must be true: with logToConsole true and client.console false the result is
    // false, so turning on the logging setting alone is not enough.
    settings.toConsole = s::logToConsole.get() && Settings::client::console.get();
    settings.toDebugger = s::logToDebugger.get();
    settings.toLogger = s::logToLogger.get();
    settings.fileLogging = s::fileLogging.get();
    // Fills one channel's row. The setting objects are passed by reference, so their values are
    // read inside, at the time of the call. Console and file have the same type, so swapping the
    // two in a call compiles and silently exchanges the channel's outputs.
    const auto channel = [&](Log::Channel number, const ConfigurationPropertyBool& console,
                             const ConfigurationPropertyBool& file, const ConfigurationPropertyString& level) {
        // The channel's enum value is the index, so each value passed must lie below the size of
        // channels. The braces fill the row in the order console, file, level; for the asset
        // channel with its defaults that is true, false and Info.
        settings.channels[static_cast<std::size_t>(number)] = {console.get(), file.get(), level.get()};
    };
    // Eight calls, one for each set of console, file and level settings above. A new channel needs
    // its three settings and a call here; without the call its row keeps the values LogSettings
    // starts with.
    channel(Log::ChannelAsset, s::assetConsole, s::assetFile, s::assetLevel);
    channel(Log::ChannelClient, s::clientConsole, s::clientFile, s::clientLevel);
    channel(Log::ChannelFilter, s::filterConsole, s::filterFile, s::filterLevel);
    channel(Log::ChannelGui, s::guiConsole, s::guiFile, s::guiLevel);
    channel(Log::ChannelLauncher, s::launcherConsole, s::launcherFile, s::launcherLevel);
    channel(Log::ChannelMessage, s::messageConsole, s::messageFile, s::messageLevel);
    channel(Log::ChannelNetwork, s::networkConsole, s::networkFile, s::networkLevel);
    // The one channel whose name differs from its settings: they are called configuration, the
    // channel ChannelSettings.
    channel(Log::ChannelSettings, s::configurationConsole, s::configurationFile, s::configurationLevel);
    return settings;
}

// Installed with the settings themselves: whatever uses a setting links this
// file, so the log channels always read the settings that are there.
[[maybe_unused]] const bool logSettingsInstalled = (Log::setSettingsReader(readLogSettings), true);

// Last of this file: destroyed first at exit.
const ExitRelease exitRelease;
} // namespace

} // namespace CVAClient
