// The harness's opening of its configuration.

#include "client/folders/working_directories.h"
#include "client/gui/gui_test_config.h"
#include "trellum/ini.h"

#include <filesystem>
#include <system_error>

namespace CVAClient {

bool guiTestConfigOpen()
{
    guiTestConfigPath() = getDataWorkingDirectory() + "/Configuration/testEnvironment.gui.ini";
    Trellum::IniFile*& config = guiTestConfig();
    if (config == nullptr)
        config = new Trellum::IniFile();
    std::error_code error;
    if (std::filesystem::is_regular_file(guiTestConfigPath(), error))
        config->load(guiTestConfigPath());
    return config != nullptr;
}

} // namespace CVAClient
