#pragma once
// The client's fixed settings: one object per setting, named after its group
// and key (Settings::video::mode is the setting "mode" of group "video"),
// created before main in the order below and registered in that order, with
// the 54 key-binding settings of group "keys" between "integration" and
// "logging". Read and change them through get() and set().
//
// The colour settings are declared with an incomplete type here; include
// client/config/configuration_property_color.h to use them.

#include "client/config/configuration_property.h"

#include <cstdint>
#include <map>
#include <string>

namespace CVAClient {

class ConfigurationPropertyColor;

namespace Configurator {

// The seventeen settings groups kept as files, by name, each with the 64-bit
// hash of its file's content as last read or written (0 at start): "account",
// "actionbars", "audio", "bookmarks", "channels", "characters", "client",
// "filters", "gameplay", "gui", "ignores", "integration", "keys", "logging",
// "report", "video", "window". "development" has settings but no file of its
// own in this table.
std::map<std::string, std::uint64_t>& groups();

} // namespace Configurator

namespace Settings {

namespace account {
extern ConfigurationPropertyString character;
extern ConfigurationPropertyString password;
extern ConfigurationPropertyBool rememberPassword;
extern ConfigurationPropertyBool rememberUsername;
extern ConfigurationPropertyString server;
extern ConfigurationPropertyString username;
} // namespace account

namespace actionbars {
extern ConfigurationPropertyBool keyBackground;
extern ConfigurationPropertyColor keyColor;
extern ConfigurationPropertyBool keyColors;
extern ConfigurationPropertyBool keyDisplay;
} // namespace actionbars

namespace audio {
extern ConfigurationPropertyBool musicEnabled;
extern ConfigurationPropertyBool musicInBackground;
extern ConfigurationPropertyFloat musicVolume;
extern ConfigurationPropertyBool soundEnabled;
extern ConfigurationPropertyBool soundInBackground;
extern ConfigurationPropertyBool soundSpatial;
extern ConfigurationPropertyFloat soundVolume;
} // namespace audio

namespace channels {
extern ConfigurationPropertyBool auction;
extern ConfigurationPropertyBool cast;
extern ConfigurationPropertyBool connection;
extern ConfigurationPropertyBool help;
extern ConfigurationPropertyBool shout;
} // namespace channels

namespace client {
extern ConfigurationPropertyBool assetLazyLoad;
extern ConfigurationPropertyBool configurationBackupEnabled;
extern ConfigurationPropertyUInt configurationBackupLifetime;
extern ConfigurationPropertyBool configurationSimulate;
extern ConfigurationPropertyBool console;
extern ConfigurationPropertyBool crashDump;
extern ConfigurationPropertyBool crashDumpFull;
extern ConfigurationPropertyBool debug;
extern ConfigurationPropertyString errorURL;
extern ConfigurationPropertyBool guiOnButtonRelease;
extern ConfigurationPropertyBool infoQuick;
extern ConfigurationPropertyString lastAddress;
extern ConfigurationPropertyString lastCharacter;
extern ConfigurationPropertyUInt lastPort;
extern ConfigurationPropertyInt lastVersion;
extern ConfigurationPropertyString localeCTYPE;
extern ConfigurationPropertyBool modding;
extern ConfigurationPropertyBool skipLauncher;
extern ConfigurationPropertyString testEnvironment;
} // namespace client

namespace development {
extern ConfigurationPropertyString server;
extern ConfigurationPropertyUInt port;
} // namespace development

namespace gameplay {
extern ConfigurationPropertyBool chatFilter;
extern ConfigurationPropertyBool criticalDamage;
extern ConfigurationPropertyBool damageText;
extern ConfigurationPropertyBool helpTips;
extern ConfigurationPropertyBool normalDamage;
extern ConfigurationPropertyBool quickTarget;
extern ConfigurationPropertyBool shipDetection;
} // namespace gameplay

namespace gui {
extern ConfigurationPropertyColor colorActive;
extern ConfigurationPropertyColor colorBackground;
extern ConfigurationPropertyColor colorDefault;
extern ConfigurationPropertyColor colorDisabled;
extern ConfigurationPropertyColor colorForeground;
extern ConfigurationPropertyColor colorHover;
extern ConfigurationPropertyColor colorPressed;
extern ConfigurationPropertyColor colorSelected;
extern ConfigurationPropertyInt cursorBlinkRate;
extern ConfigurationPropertyBool font;
extern ConfigurationPropertyFloat keyboardDelay;
extern ConfigurationPropertyBool profiler;
extern ConfigurationPropertyBool reshade;
extern ConfigurationPropertyUInt reshadeAlpha;
} // namespace gui

namespace integration {
extern ConfigurationPropertyBool discordActivityCharacter;
extern ConfigurationPropertyBool discordActivityClan;
extern ConfigurationPropertyBool discordActivityDetails;
extern ConfigurationPropertyBool discordActivityEnabled;
extern ConfigurationPropertyBool discordActivityGroup;
extern ConfigurationPropertyBool discordActivityLocation;
extern ConfigurationPropertyBool discordActivityServer;
extern ConfigurationPropertyBool discordActivityState;
extern ConfigurationPropertyBool discordActivityTimer;
extern ConfigurationPropertyBool discordEnabled;
} // namespace integration

namespace logging {
extern ConfigurationPropertyBool fileLogging;
extern ConfigurationPropertyBool assetFile;
extern ConfigurationPropertyBool assetConsole;
extern ConfigurationPropertyString assetLevel;
extern ConfigurationPropertyBool clientConsole;
extern ConfigurationPropertyBool clientFile;
extern ConfigurationPropertyString clientLevel;
extern ConfigurationPropertyBool configurationConsole;
extern ConfigurationPropertyBool configurationFile;
extern ConfigurationPropertyString configurationLevel;
extern ConfigurationPropertyBool filterConsole;
extern ConfigurationPropertyBool filterFile;
extern ConfigurationPropertyString filterLevel;
extern ConfigurationPropertyBool guiConsole;
extern ConfigurationPropertyBool guiFile;
extern ConfigurationPropertyString guiLevel;
extern ConfigurationPropertyBool launcherConsole;
extern ConfigurationPropertyBool launcherFile;
extern ConfigurationPropertyString launcherLevel;
extern ConfigurationPropertyBool logDoBenchmark;
extern ConfigurationPropertyBool logDoProfiler;
extern ConfigurationPropertyString logLevel;
extern ConfigurationPropertyBool logToConsole;
extern ConfigurationPropertyBool logToDebugger;
extern ConfigurationPropertyBool logToLogger;
extern ConfigurationPropertyBool messageConsole;
extern ConfigurationPropertyBool messageFile;
extern ConfigurationPropertyString messageLevel;
extern ConfigurationPropertyBool networkConsole;
extern ConfigurationPropertyBool networkFile;
extern ConfigurationPropertyString networkLevel;
} // namespace logging

namespace report {
extern ConfigurationPropertyBool extendedBug;
extern ConfigurationPropertyBool extendedCheat;
extern ConfigurationPropertyBool extendedFeature;
extern ConfigurationPropertyBool extendedImprovement;
extern ConfigurationPropertyBool extendedMultilog;
extern ConfigurationPropertyBool extendedRules;
extern ConfigurationPropertyBool extendedScam;
extern ConfigurationPropertyBool extendedSpam;
extern ConfigurationPropertyBool extendedTask;
extern ConfigurationPropertyBool shareClientConfiguration;
extern ConfigurationPropertyBool shareClientDependencies;
extern ConfigurationPropertyBool shareClientEnvironment;
extern ConfigurationPropertyBool shareClientVersion;
extern ConfigurationPropertyBool shareCPU;
extern ConfigurationPropertyBool shareDrives;
extern ConfigurationPropertyBool shareMemory;
extern ConfigurationPropertyBool shareOS;
extern ConfigurationPropertyBool shareSound;
extern ConfigurationPropertyBool shareVideo;
} // namespace report

namespace video {
extern ConfigurationPropertyUInt antialiasing;
extern ConfigurationPropertyBool bspEnabled;
extern ConfigurationPropertyUInt bspExtraX;
extern ConfigurationPropertyUInt bspExtraY;
extern ConfigurationPropertyBool exhaustIsDriveColor;
extern ConfigurationPropertyBool fxaa;
extern ConfigurationPropertyUInt maxStars;
extern ConfigurationPropertyUInt maxTextureSize;
extern ConfigurationPropertyString mode;
extern ConfigurationPropertyUInt resolutionHeight;
extern ConfigurationPropertyUInt resolutionWidth;
extern ConfigurationPropertyBool shaders;
extern ConfigurationPropertyBool showShipWeaponDelay;
extern ConfigurationPropertyBool smoothTextures;
extern ConfigurationPropertyBool verticalSynchronization;
extern ConfigurationPropertyBool vignette;
} // namespace video
} // namespace Settings
} // namespace CVAClient
