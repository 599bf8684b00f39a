#include "client/runtime/services.h"

#include "client/folders/working_directories.h"
#include "client/config/hosts.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <mutex>
#include <optional>

namespace CVAClient::Services {

namespace {

constexpr std::size_t maxUrlLength = 2048;
const char* const defaultToken = "cva_7302948561730294856173029485617302948561730";

const char* const defaultCrashReportUrl = "http://crash.corvessa.invalid/";
const char* const defaultCrashReportUser = "CVAClient";
const char* const defaultCrashReportPassword = "pWmeTx807#%";

std::mutex servicesMutex;
std::optional<WebApi> loaded;
std::optional<CrashReport> loadedCrashReport;
std::optional<WebPages> loadedWebPages;
std::optional<ReportEndpoint> loadedReport;

const char* const defaultReportToken = "q6t9w6p9z6h9u6g9v6n9a6c9f6l9y6o9";
constexpr unsigned defaultReportTimeout = 30;
constexpr unsigned longestReportTimeout = 300;

const char* const defaultAccountSite = "https://account.corvessa.invalid";
const char* const defaultGameSite = "https://www.corvessa.invalid";
const char* const defaultDiscordInvite = "https://discord.corvessa.invalid";

// The host part of "scheme://host[:port][/...]", brackets kept for IPv6.
std::string hostOf(const std::string& url, std::size_t hostStart)
{
    std::size_t end = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
    if (authority.find('@') != std::string::npos)
        return ""; // no user information in a service address
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        return close == std::string::npos ? "" : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

WebApi readWebApi()
{
    WebApi api{std::string("https://") + Hosts::webApiHost + "/", defaultToken, std::string()};
    Trellum::IniFile ini;
    if (!ini.load(getProgramWorkingDirectory() + "/Services.ini"))
        return api;
    std::string url = ini.getString(std::string("api"), std::string("url"), std::string());
    if (isAcceptedWebApiUrl(url))
        api.url = url;
    std::string token = ini.getString(std::string("api"), std::string("token"), std::string());
    if (!token.empty())
        api.token = token;
    const std::string caFile = ini.getString(std::string("api"), std::string("caFile"), std::string());
    if (!caFile.empty())
        api.caFile = getProgramWorkingDirectory() + "/" + caFile;
    return api;
}

CrashReport readCrashReport()
{
    CrashReport report{defaultCrashReportUrl, defaultCrashReportUser, defaultCrashReportPassword};
    Trellum::IniFile ini;
    if (!ini.load(getProgramWorkingDirectory() + "/Services.ini"))
        return report;
    const std::string section = "crashReport";
    std::string url = ini.getString(section, std::string("url"), std::string());
    if (isAcceptedCrashReportUrl(url))
        report.url = url;
    std::string user = ini.getString(section, std::string("user"), std::string());
    if (!user.empty())
        report.user = user;
    std::string password = ini.getString(section, std::string("password"), std::string());
    if (!password.empty())
        report.password = password;
    return report;
}

WebPages readWebPages()
{
    WebPages pages{defaultAccountSite, defaultGameSite, defaultDiscordInvite};
    Trellum::IniFile ini;
    if (!ini.load(getProgramWorkingDirectory() + "/Services.ini"))
        return pages;
    const std::string section = "web";
    const std::string account = acceptedWebPage(ini.getString(section, std::string("account"), std::string()));
    if (!account.empty())
        pages.account = account;
    const std::string site = acceptedWebPage(ini.getString(section, std::string("site"), std::string()));
    if (!site.empty())
        pages.site = site;
    const std::string discord = acceptedWebPage(ini.getString(section, std::string("discord"), std::string()));
    if (!discord.empty())
        pages.discord = discord;
    return pages;
}

// Reads the [web] section on its own: the caller holds the lock.
ReportEndpoint readReportEndpoint(const std::string& site)
{
    ReportEndpoint report{site + "/forum/misc.php", defaultReportToken, defaultReportTimeout};
    Trellum::IniFile ini;
    if (!ini.load(getProgramWorkingDirectory() + "/Services.ini"))
        return report;
    const std::string section = "report";
    const std::string url = ini.getString(section, std::string("url"), std::string());
    if (isAcceptedWebApiUrl(url))
        report.url = url;
    const std::string token = ini.getString(section, std::string("token"), std::string());
    if (!token.empty())
        report.token = token;
    const std::string timeout = ini.getString(section, std::string("timeout"), std::string());
    if (!timeout.empty() && timeout.size() <= 3 && timeout.find_first_not_of("0123456789") == std::string::npos) {
        const unsigned seconds = static_cast<unsigned>(std::stoul(timeout));
        if (seconds >= 1 && seconds <= longestReportTimeout)
            report.timeoutSeconds = seconds;
    }
    return report;
}

// Printable ASCII without blanks, at most maxUrlLength bytes.
bool isPlainUrlText(const std::string& url)
{
    if (url.empty() || url.size() > maxUrlLength)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return true;
}

bool isLoopbackHost(const std::string& host)
{
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

} // namespace

bool isAcceptedCrashReportUrl(const std::string& url)
{
    if (!isPlainUrlText(url) || url.back() != '/')
        return false;
    if (Trellum::startsWith(url, "https://"))
        return !hostOf(url, 8).empty();
    // A dump holds a backtrace, the memory map and the character's name: in
    // the clear only to this machine.
    if (Trellum::startsWith(url, "http://"))
        return isLoopbackHost(hostOf(url, 7));
    return false;
}

const CrashReport& crashReport()
{
    std::lock_guard lock(servicesMutex);
    if (!loadedCrashReport)
        loadedCrashReport = readCrashReport();
    return *loadedCrashReport;
}

bool isAcceptedWebApiUrl(const std::string& url)
{
    if (!isPlainUrlText(url))
        return false;
    if (Trellum::startsWith(url, "https://"))
        return !hostOf(url, 8).empty();
    if (Trellum::startsWith(url, "http://"))
        return isLoopbackHost(hostOf(url, 7));
    return false;
}

const WebApi& webApi()
{
    std::lock_guard lock(servicesMutex);
    if (!loaded)
        loaded = readWebApi();
    return *loaded;
}

std::string acceptedWebPage(const std::string& url)
{
    if (!isPlainUrlText(url) || !Trellum::startsWith(url, "https://") || hostOf(url, 8).empty())
        return {};
    std::string page = url;
    if (page.back() == '/')
        page.pop_back();
    return page;
}

const WebPages& webPages()
{
    std::lock_guard lock(servicesMutex);
    if (!loadedWebPages)
        loadedWebPages = readWebPages();
    return *loadedWebPages;
}

const ReportEndpoint& reportEndpoint()
{
    const std::string site = webPages().site;
    std::lock_guard lock(servicesMutex);
    if (!loadedReport)
        loadedReport = readReportEndpoint(site);
    return *loadedReport;
}

void reload()
{
    std::lock_guard lock(servicesMutex);
    loadedReport.reset();
    loadedWebPages.reset();
    loaded.reset();
    loadedCrashReport.reset();
}

} // namespace CVAClient::Services
