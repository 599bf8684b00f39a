// The test environment's loading of its configuration.

#include "client/folders/working_directories.h"
#include "client/gui/gui_test_config.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/ini.h"

namespace CVAClient {

bool guiTestConfigLoad()
{
    Trellum::IniFile*& config = guiTestConfig();
    if (config != nullptr)
        return false;
    guiTestConfigPath() = getDataWorkingDirectory() + "/Configuration/testEnvironment.gui.ini";
    // The constructor reads the file once (a missing or unreadable one gives
    // an empty object); the second read is the one whose result counts.
    config = new Trellum::IniFile(guiTestConfigPath());
    const bool loaded = config->load(guiTestConfigPath(), DataFiles::iniBytes);
    if (!loaded)
        DataFiles::logRefusal(guiTestConfigPath(), config->loadStatus(), DataFiles::iniBytes, Log::ChannelGui,
                              Log::LevelWarning);
    // Every key read and missing is added with its default, so the file
    // written at the end of the first run lists every switch.
    config->storeDefaults = true;
    return loaded;
}

} // namespace CVAClient
