/*
 * Supplies the addresses, tokens and logins with which the client reaches its web services:
 * built-in defaults that Services.ini can override. A getter locks servicesMutex and, on its first
 * call, runs its read function, which fills a struct with defaults, loads the file and replaces a
 * field only when the key's value passes its test. The result stays cached and is handed out by
 * reference. The report settings build on the web settings, so those are fetched first. reload()
 * empties the caches, and references obtained before it must not be used afterwards.
 */
#include "client/runtime/services.h"

#include "client/folders/working_directories.h"
#include "client/config/hosts.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/ini.h"
#include "trellum/text.h"

#include <mutex>
#include <optional>
#include <vector>

namespace CVAClient::Services {

namespace {

// Loads the program folder's "Services.ini": a regular file within the INI
// bound only, as every other file of the program folder. A refused one is
// said once per run (it is read for each service) and counts as missing:
// the built-in addresses hold.
bool loadServicesFile(Trellum::IniFile& ini)
{
    const std::string path = getProgramWorkingDirectory() + "/Services.ini";
    if (ini.load(path, DataFiles::iniBytes))
        return true;
    DataFiles::logRefusalOnce(path, ini.loadStatus(), DataFiles::iniBytes, Log::ChannelClient, Log::LevelWarning);
    return false;
}

constexpr std::size_t maxUrlLength = 2048;
const char* const defaultToken = "cva_7302948561730294856173029485617302948561730";

const char* const defaultCrashReportUrl = "http://crash.corvessa.invalid/";
const char* const defaultCrashReportUser = "CVAClient";
const char* const defaultCrashReportPassword = "pWmeTx807#%";

// Guards the five caches below. It stays held while a section is read, so threads that ask at the
// same time wait and find the finished value instead of reading the file again. Callers use the
// returned reference after the lock is released, which works because a filled cache is not changed
// until reload().
std::mutex servicesMutex;
// Empty means not read yet. Defaults taken because the file could not be loaded are cached as
// well, so a file put in place later counts only after reload().
std::optional<WebApi> loaded;
std::optional<CrashReport> loadedCrashReport;
std::optional<WebPages> loadedWebPages;
std::optional<ReportEndpoint> loadedReport;
std::optional<ChatAddresses> loadedChat;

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
    // An IPv6 address contains colons itself, so it must be cut at its bracket before the port is
    // looked for: "[::1]:8080" gives "[::1]". Without the closing bracket the host counts as
    // missing.
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        return close == std::string::npos ? "" : authority.substr(0, close + 1);
    }
    // With no colon, find gives npos and the whole authority is the host. ":8080" gives an empty
    // host, which the callers refuse.
    return authority.substr(0, authority.find(':'));
}

WebApi readWebApi()
{
    WebApi api{std::string("https://") + Hosts::webApiHost + "/", defaultToken, std::string()};
    Trellum::IniFile ini;
    if (!loadServicesFile(ini))
        return api;
    std::string url = ini.getString(std::string("api"), std::string("url"), std::string());
    // A missing key reads as an empty string, which fails the test like any malformed address.
    // Each key is judged on its own: a refused url keeps the default address while a token from
    // the same file still takes effect.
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
    if (!loadServicesFile(ini))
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
    if (!loadServicesFile(ini))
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
    if (!loadServicesFile(ini))
        return report;
    const std::string section = "report";
    const std::string url = ini.getString(section, std::string("url"), std::string());
    if (isAcceptedWebApiUrl(url))
        report.url = url;
    const std::string token = ini.getString(section, std::string("token"), std::string());
    if (!token.empty())
        report.token = token;
    const std::string timeout = ini.getString(section, std::string("timeout"), std::string());
    // The digit and length tests come before std::stoul, which throws on text without a number and
    // on overflow. At most 999 can reach the range test: "045" gives 45, while "0", "301" and
    // "30s" keep the default.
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
    // Refusing an empty string here also lets the callers use back(), which needs at least one
    // character.
    if (url.empty() || url.size() > maxUrlLength)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return true;
}

bool isLoopbackHost(const std::string& host)
{
    // Compares the whole host exactly and in lower case, so "localhost.example" does not count as
    // loopback. The IPv6 form needs its brackets, as hostOf leaves them on.
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool allOf(const std::string& text, const char* allowed)
{
    // The empty test is needed because find_first_not_of also gives npos for an empty text, which
    // would let a missing key pass.
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

const char* const digits = "0123456789";
const char* const upperAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char* const nameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool isDottedIpv4(const std::string& text)
{
    const std::vector<std::string> parts = Trellum::split(text, ".");
    if (parts.size() != 4)
        return false;
    for (const std::string& part : parts)
        if (!allOf(part, digits) || part.size() > 3 || std::stoi(part) > 255)
            return false;
    return true;
}

ChatAddresses readChatAddresses()
{
    // The values are matched to the fields of ChatAddresses by position. All are strings, so the
    // compiler would not notice a swapped pair: a change to the field order must be made here too.
    ChatAddresses chat{"https://jokes.corvessa.invalid",
                       "http://dates.corvessa.invalid",
                       "http://search.corvessa.invalid",
                       "https://yoda.corvessa.invalid",
                       "https://wiki.corvessa.invalid/Reverse_Polish_notation",
                       "https://invite.corvessa.invalid/corvessa",
                       "0",
                       "0",
                       "https://donate.corvessa.invalid",
                       "CORVESSA00000",
                       "https://video.corvessa.invalid",
                       "192.0.2.10",
                       "Corvessa"};
    Trellum::IniFile ini;
    if (!loadServicesFile(ini))
        return chat;
    const std::string section = "chat";
    auto read = [&](const char* key) { return ini.getString(section, std::string(key), std::string()); };
    // Writes to value only when the address is accepted, so a missing or refused key leaves the
    // default already in place.
    auto address = [&](const char* key, std::string& value, bool withPath, bool plainHttp = false) {
        const std::string taken = acceptedChatAddress(read(key), withPath, plainHttp);
        if (!taken.empty())
            value = taken;
    };
    // The rule is a plain function pointer, so the lambdas passed below must not capture anything.
    auto checked = [&](const char* key, std::string& value, bool (*rule)(const std::string&)) {
        const std::string text = read(key);
        if (rule(text))
            value = text;
    };
    address("jokes", chat.jokes, false);
    // The date and search services answer on plain http; their requests
    // carry only what the player typed, never a token.
    address("dates", chat.dates, false, true);
    address("search", chat.search, false, true);
    address("yodaSite", chat.yodaSite, false);
    address("rpnArticle", chat.rpnArticle, true);
    address("discordInvite", chat.discordInvite, true);
    address("donationHost", chat.donationHost, false);
    address("video", chat.video, false);
    // The ids stay text and are never converted to a number, so their length cannot overflow an
    // integer type.
    checked("discordServer", chat.discordServer, [](const std::string& t) { return allOf(t, digits) && t.size() <= 20; });
    checked("discordChannel", chat.discordChannel, [](const std::string& t) { return allOf(t, digits) && t.size() <= 20; });
    checked("donationButton", chat.donationButton, [](const std::string& t) { return t.size() == 13 && allOf(t, upperAndDigits); });
    checked("voiceServer", chat.voiceServer, &isDottedIpv4);
    checked("voiceChannel", chat.voiceChannel, [](const std::string& t) { return t.size() <= 64 && allOf(t, nameCharacters); });
    return chat;
}

} // namespace

std::string acceptedChatAddress(const std::string& url, bool withPath, bool plainHttp)
{
    if (!isPlainUrlText(url))
        return {};
    std::size_t hostStart = 0;
    if (Trellum::startsWith(url, "https://"))
        hostStart = 8;
    else if (Trellum::startsWith(url, "http://"))
        hostStart = 7;
    else
        return {};
    std::size_t at = hostStart;
    while (at < url.size() && isHostCharacter(url[at]))
        ++at;
    const std::string host = url.substr(hostStart, at - hostStart);
    // The scan stops at "[", so a bracketed IPv6 address leaves an empty host and is refused here,
    // whatever the scheme. A start of 7 marks an http address.
    if (host.empty() || (hostStart == 7 && !plainHttp && !isLoopbackHost(host)))
        return {};
    // The port is optional, but a colon must be followed by one to five digits.
    if (at < url.size() && url[at] == ':') {
        const std::size_t portStart = ++at;
        while (at < url.size() && url[at] >= '0' && url[at] <= '9')
            ++at;
        if (at == portStart || at - portStart > 5)
            return {};
    }
    std::string taken = url;
    if (at < url.size()) {
        if (url[at] != '/')
            return {};
        if (!withPath && at + 1 != url.size())
            return {};
    }
    if (taken.back() == '/' && taken.size() > at)
        taken.pop_back();
    return taken;
}

const ChatAddresses& chatAddresses()
{
    std::lock_guard lock(servicesMutex);
    if (!loadedChat)
        loadedChat = readChatAddresses();
    return *loadedChat;
}

bool isAcceptedCrashReportUrl(const std::string& url)
{
    // The crash host takes its dumps over plain http: a dump holds a
    // backtrace and the memory map, nothing secret, and the Digest login
    // keeps the password itself off the wire.
    if (!isPlainUrlText(url) || url.back() != '/')
        return false;
    // The numbers 8 and 7 are the lengths of the two scheme prefixes, where the host begins.
    if (Trellum::startsWith(url, "https://"))
        return !hostOf(url, 8).empty();
    if (Trellum::startsWith(url, "http://"))
        return !hostOf(url, 7).empty();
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
    // Must come before the lock: webPages() takes servicesMutex itself, and a std::mutex must not
    // be locked twice by one thread. The site is copied, so nothing refers into the web cache once
    // that lock is released.
    const std::string site = webPages().site;
    std::lock_guard lock(servicesMutex);
    if (!loadedReport)
        loadedReport = readReportEndpoint(site);
    return *loadedReport;
}

void reload()
{
    std::lock_guard lock(servicesMutex);
    // The report cache has to go together with the web cache, since its default url was built from
    // the site held there.
    loadedReport.reset();
    loadedChat.reset();
    loadedWebPages.reset();
    loaded.reset();
    loadedCrashReport.reset();
}

} // namespace CVAClient::Services
