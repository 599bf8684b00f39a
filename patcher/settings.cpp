/*
 * Fills the shared settings from an ini file and masks the token in text meant for display.
 * Loading starts from the defaults and overwrites a value only after it has passed its own check,
 * so one bad key leaves the others usable. redactToken reads the token from the same state at each
 * call, so it masks only the one in force at that moment.
 */
#include "patcher/settings.h"

#include "patcher/console.h"
#include "patcher/log.h"
#include "patcher/state.h"
#include "platform/files.h"
#include "trellum/conversion.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <algorithm>
#include <string>

namespace patcher {

namespace {

constexpr const char* settingsFile = "CVAPatcher.ini";
constexpr const char* section = "update";
constexpr std::int32_t longestTimeout = 86400;
// The three settings take a few hundred bytes.
constexpr std::size_t maxSettingsBytes = 64 * 1024;

// A character test only: "[::1]:8080" passes because colons and brackets are allowed, while
// "host/path" fails at the slash.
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

// Takes the default as display text, so that the token's warning can say "token" instead of its
// value.
void warnDefault(const std::string& key, const std::string& shownDefault)
{
    logWarning("Invalid value of \"" + key + "\" in " + settingsFile + ", using the default " + shownDefault + "!");
}

} // namespace

void loadSettings()
{
    Settings& settings = state().settings;
    // Must come before the first return, since every early exit below relies on the defaults being
    // in place.
    settings = Settings();
    // Only a regular file within the bound is read, opened without waiting:
    // a FIFO in its place held the patcher before its first line, where no
    // signal ended it. Anything else is named and the defaults hold, as for
    // a missing file.
    std::string bytes;
    const platform::DataFileStatus status = platform::readDataFile(programPath(settingsFile), bytes, maxSettingsBytes);
    if (status == platform::DataFileStatus::Missing)
        return;
    if (status != platform::DataFileStatus::Read) {
        const std::string text = std::string(settingsFile) + " " +
                                 platform::describeDataFileStatus(status, maxSettingsBytes) + ", using the defaults!";
        printLine(text, colorYellow);
        logWarning(text);
        return;
    }
    // One unit per byte, as the ini reader takes a file.
    Trellum::IniFile ini;
    // The cast through unsigned char keeps byte 0xE9 at 233; a signed char would turn it negative
    // first.
    std::wstring units(bytes.size(), L'\0');
    std::transform(bytes.begin(), bytes.end(), units.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    if (!units.empty())
        ini.fromString(units);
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
        // isInt32 is tested first, so convert only sees text that fits an int: "abc" stops there,
        // "0" and "86401" fail the range.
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
    // An empty token has nothing to mask, and must not become the search text.
    if (token.empty())
        return text;
    return Trellum::replaceAll(token, "***", text);
}

} // namespace patcher
