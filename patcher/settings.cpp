#include "patcher/settings.h"

#include "patcher/log.h"
#include "patcher/state.h"
#include "trellum/conversion.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <string>

namespace patcher {

namespace {

constexpr const char* settingsFile = "CVAPatcher.ini";
constexpr const char* section = "update";
constexpr std::int32_t longestTimeout = 86400;

bool isHostText(const std::string& host)
{
    if (host.empty())
        return false;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return true;
}

void warnDefault(const std::string& key, const std::string& shownDefault)
{
    logWarning("Invalid value of \"" + key + "\" in " + settingsFile + ", using the default " + shownDefault + "!");
}

} // namespace

void loadSettings()
{
    Settings& settings = state().settings;
    settings = Settings();
    const std::string path = programPath(settingsFile);
    Trellum::IniFile ini;
    if (!ini.load(path))
        return;
    if (!ini.hasSection(section)) {
        logWarning(std::string(settingsFile) + " has no [" + section + "] section, using the defaults!");
        return;
    }
    if (ini.hasKey(section, "token")) {
        const std::string token = ini.getString(section, "token", "");
        if (token.empty())
            warnDefault("token", "token");
        else
            settings.token = token;
    }
    if (ini.hasKey(section, "host")) {
        const std::string host = ini.getString(section, "host", "");
        if (!isHostText(host))
            warnDefault("host", std::string("\"") + defaultHost + "\"");
        else
            settings.host = host;
    }
    if (ini.hasKey(section, "timeout")) {
        const std::string timeout = ini.getString(section, "timeout", "");
        if (!Trellum::isInt32(timeout) || Trellum::convert<int>(timeout) < 1 ||
            Trellum::convert<int>(timeout) > longestTimeout)
            warnDefault("timeout", std::to_string(defaultTimeout));
        else
            settings.timeout = Trellum::convert<int>(timeout);
    }
}

std::string redactToken(const std::string& text)
{
    const std::string& token = state().settings.token;
    if (token.empty())
        return text;
    return Trellum::replaceAll(token, "***", text);
}

} // namespace patcher
