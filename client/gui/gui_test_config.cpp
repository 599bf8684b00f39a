#include "client/gui/gui_test_config.h"

#include "client/runtime/log.h"
#include "trellum/ini.h"
#include "trellum/logger.h"

#include <filesystem>
#include <system_error>

namespace CVAClient {

std::string& guiTestConfigPath()
{
    static std::string path;
    return path;
}

Trellum::IniFile*& guiTestConfig()
{
    static Trellum::IniFile* config = nullptr;
    return config;
}

bool guiTestConfigInt(const std::string& key, const std::string& section, int def)
{
    Trellum::IniFile* config = guiTestConfig();
    if (config == nullptr)
        return false;
    try {
        return config->getInt(def, section, key) != 0;
    } catch (const std::exception&) {
        // A switch the user wrote and the client cannot read stays off: the
        // number beyond 32 bits throws from the conversion, and uncaught it
        // ended the client from the test windows' start.
        if (Trellum::Logger* logger = Log::guiLogger())
            logger->warning("Test configuration value of '" + key + "' in section '" + section
                            + "' is out of range, reading it as 0!");
        return false;
    }
}

bool guiTestConfigUnload()
{
    Trellum::IniFile*& config = guiTestConfig();
    if (config == nullptr)
        return false;
    std::error_code error;
    bool result = true;
    if (!std::filesystem::exists(guiTestConfigPath(), error))
        result = config->saveAs(guiTestConfigPath());
    delete config;
    config = nullptr;
    return result;
}

} // namespace CVAClient
