/*
 * Answers a small subset of WMI queries from /proc, /sys, system calls and display facts handed in
 * by the program. A connection must first accept the namespace; execQuery then parses the select
 * statement, finds the class in a table, calls that class's row builder and copies the requested
 * properties out of its rows. The row builders gather their values anew for every query and use a
 * null value where something is not known. The display facts are shared between threads under a
 * mutex and are copied out before use.
 */
#include "platform/wmi_provider.h"

#include "platform/sound_cards.h"
#include "platform/system_counters.h"
#include "platform/system_files.h"
#include "platform/wide.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

namespace {

// --- Display facts -------------------------------------------------------------

std::mutex& factsMutex()
{
    static std::mutex m;
    return m;
}

// Callers hold factsMutex for as long as they use the returned reference. The slot is empty until
// facts are set and after they are cleared.
std::optional<DisplayFacts>& factsSlot()
{
    static std::optional<DisplayFacts> facts;
    return facts;
}

std::optional<DisplayFacts> displayFacts()
{
    const std::lock_guard<std::mutex> lock(factsMutex());
    // The result is a copy made under the lock, so a query can go on using it while another thread
    // replaces the facts.
    return factsSlot();
}

// --- Small helpers -----------------------------------------------------------------

wchar_t lowerUnit(wchar_t c)
{
    // Folds the letters A to Z alone, whatever the locale; other units compare as they are.
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerUnit(a[i]) != lowerUnit(b[i]))
            return false;
    return true;
}

std::string_view trimText(std::string_view s)
{
    const char* blanks = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::string_view();
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

bool allDigits(std::string_view s)
{
    // The test for empty is needed because all_of is true for an empty range.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number that fits a signed 64-bit value.
std::optional<std::int64_t> parseCount(std::string_view s)
{
    s = trimText(s);
    // Nineteen digits are at most 9999999999999999999, which still fits 64 unsigned bits, so the
    // loop below cannot wrap. What remains to be refused after it are values above INT64_MAX,
    // 9223372036854775807.
    if (!allDigits(s) || s.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

Variant textOrNull(const std::wstring& text)
{
    // An empty text stands for not known here, so a row shows null in its place.
    return text.empty() ? Variant::null() : Variant::ofText(text);
}

Variant countOrNull(std::uint32_t value)
{
    // A 0 is taken as not known: no width, refresh rate or process count of 0 is reported as a
    // real figure.
    return value == 0 ? Variant::null() : Variant::ofInt(value);
}

// The kernel release, as uname gives it.
std::wstring kernelRelease()
{
    std::string text;
    // The file is tried first because it lies below the current root, so a fixture can supply its
    // own release.
    if (readSystemFile(systemPath("/proc/sys/kernel/osrelease"), text)) {
        const std::string_view release = trimText(text);
        if (!release.empty())
            return widen(release);
    }
    // uname describes the running machine, not the folder a moved root points at, so it is a
    // fallback for the real root alone.
    if (systemRoot() == "/") {
        struct utsname names;
        if (::uname(&names) == 0)
            return widen(names.release);
    }
    return std::wstring();
}

// --- Win32_VideoController -----------------------------------------------------

const std::vector<std::wstring> kVideoProperties = {
    L"AdapterRAM",
    L"CurrentBitsPerPixel",
    L"CurrentHorizontalResolution",
    L"CurrentRefreshRate",
    L"CurrentVerticalResolution",
    L"DriverVersion",
    L"Name",
};

// The number is kept apart from the path so that card2 sorts before card10, which a comparison of
// the names would turn round.
struct Card {
    unsigned long number;
    std::string device;
};

std::vector<Card> drmCards()
{
    std::vector<Card> cards;
    const std::string folder = systemPath("/sys/class/drm");
    DIR* dir = ::opendir(folder.c_str());
    // A system without this folder has no cards to list; that is not treated as an error.
    if (dir == nullptr)
        return cards;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Accepts "card" with one to eight digits after it, such as card0. Connector entries such
        // as card0-HDMI-A-1 fail the length or the digit test, and the upper limit keeps the
        // number within the range of stoul below.
        if (name.size() < 5 || name.size() > 12 || name.substr(0, 4) != "card" || !allDigits(name.substr(4)))
            continue;
        const std::string device = folder + "/" + std::string(name) + "/device";
        struct stat st;
        // stat follows links, and device is normally a link in sysfs, so its target is what has to
        // be a folder.
        if (::stat(device.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        cards.push_back(Card{std::stoul(std::string(name.substr(4))), device});
    }
    ::closedir(dir);
    // readdir promises no order. A fixed one matters because videoControllers gives the display
    // facts to the first card.
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.number < b.number; });
    return cards;
}

// The driver's name is the last part of the target of the device's driver link:
// "../../bus/pci/drivers/i915" gives "i915". The result is empty when there is no such link.
std::wstring driverName(const std::string& device)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink((device + "/driver").c_str(), target, sizeof target - 1);
    if (n <= 0)
        return std::wstring();
    // readlink writes no closing zero, so the length must come from its result.
    std::string_view link(target, static_cast<std::size_t>(n));
    while (!link.empty() && link.back() == '/')
        link.remove_suffix(1);
    const std::size_t slash = link.find_last_of('/');
    return widen(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

Variant videoMemory(const std::string& device)
{
    std::string text;
    // The file holds a single number, hence the small limit. Where a driver does not provide it,
    // the memory size is reported as null.
    if (!readSystemFile(device + "/mem_info_vram_total", text, 256))
        return Variant::null();
    const std::optional<std::int64_t> bytes = parseCount(text);
    return bytes ? Variant::ofInt(*bytes) : Variant::null();
}

// Builds one row in the order of kVideoProperties. The indexes below are tied to that list, so a
// change to the list must be followed here. facts may be null; the sizes are then null, while name
// and version fall back to the driver and the kernel release.
WmiObject videoObject(const Variant& adapterRam, const std::wstring& driver, const DisplayFacts* facts)
{
    const std::wstring release = kernelRelease();
    // The fallback works for each text on its own: facts with an empty renderer still supply their
    // version.
    const std::wstring name = facts && !facts->renderer.empty() ? facts->renderer : driver;
    const std::wstring version = facts && !facts->version.empty() ? facts->version : release;
    WmiObject object;
    object.emplace_back(kVideoProperties[0], adapterRam);
    object.emplace_back(kVideoProperties[1], facts ? countOrNull(facts->bitsPerPixel) : Variant::null());
    object.emplace_back(kVideoProperties[2], facts ? countOrNull(facts->width) : Variant::null());
    object.emplace_back(kVideoProperties[3], facts ? countOrNull(facts->refreshRate) : Variant::null());
    object.emplace_back(kVideoProperties[4], facts ? countOrNull(facts->height) : Variant::null());
    object.emplace_back(kVideoProperties[5], textOrNull(version));
    object.emplace_back(kVideoProperties[6], textOrNull(name));
    return object;
}

// The display facts describe the adapter that draws the window; they go to
// the first row, the others show what sysfs knows.
std::vector<WmiObject> videoControllers()
{
    const std::optional<DisplayFacts> facts = displayFacts();
    std::vector<WmiObject> rows;
    for (const Card& card : drmCards()) {
        // rows is empty just for the first card, so the later ones get no facts. The pointer leads
        // into the local copy above, which outlives the loop.
        const DisplayFacts* rowFacts = rows.empty() && facts ? &*facts : nullptr;
        rows.push_back(videoObject(videoMemory(card.device), driverName(card.device), rowFacts));
    }
    // Facts without a card in sysfs still give one row, with the adapter's memory unknown. With
    // neither there are no rows.
    if (rows.empty() && facts)
        rows.push_back(videoObject(Variant::null(), std::wstring(), &*facts));
    return rows;
}

// --- Win32_SoundDevice -----------------------------------------------------------

const std::vector<std::wstring> kSoundProperties = {L"Name"};

std::vector<WmiObject> soundDevices()
{
    std::vector<WmiObject> rows;
    // The names need no null case, because the parser skips cards with an empty name.
    for (const std::string& name : readSoundCards())
        rows.push_back(WmiObject{{kSoundProperties[0], Variant::ofText(widen(name))}});
    return rows;
}

// --- Win32_OperatingSystem -------------------------------------------------------

const std::vector<std::wstring> kOperatingSystemProperties = {
    L"BootDevice",
    L"BuildNumber",
    L"BuildType",
    L"Caption",
    L"CodeSet",
    L"CountryCode",
    L"CreationClassName",
    L"CSCreationClassName",
    L"CSDVersion",
    L"CSName",
    L"CurrentTimeZone",
    L"DataExecutionPrevention_Available",
    L"DataExecutionPrevention_32BitApplications",
    L"DataExecutionPrevention_Drivers",
    L"DataExecutionPrevention_SupportPolicy",
    L"Debug",
    L"Description",
    L"Distributed",
    L"EncryptionLevel",
    L"ForegroundApplicationBoost",
    L"FreePhysicalMemory",
    L"FreeSpaceInPagingFiles",
    L"FreeVirtualMemory",
    L"InstallDate",
    L"LargeSystemCache",
    L"LastBootUpTime",
    L"LocalDateTime",
    L"Locale",
    L"Manufacturer",
    L"MaxNumberOfProcesses",
    L"MaxProcessMemorySize",
    L"MUILanguages",
    L"Name",
    L"NumberOfLicensedUsers",
    L"NumberOfProcesses",
    L"NumberOfUsers",
    L"OperatingSystemSKU",
    L"Organization",
    L"OSArchitecture",
    L"OSLanguage",
    L"OSProductSuite",
    L"OSType",
    L"OtherTypeDescription",
    L"PAEEnabled",
    L"PlusProductID",
    L"PlusVersionNumber",
    L"PortableOperatingSystem",
    L"Primary",
    L"ProductType",
    L"QuantumLength",
    L"QuantumType",
    L"RegisteredUser",
    L"SerialNumber",
    L"ServicePackMajorVersion",
    L"ServicePackMinorVersion",
    L"SizeStoredInPagingFiles",
    L"Status",
    L"SuiteMask",
    L"SystemDevice",
    L"SystemDirectory",
    L"SystemDrive",
    L"TotalSwapSpaceSize",
    L"TotalVirtualMemorySize",
    L"TotalVisibleMemorySize",
    L"Version",
    L"WindowsDirectory",
};

// The value of KEY="value" or KEY=value in an os-release text; "" when absent.
std::string osReleaseValue(std::string_view text, std::string_view key)
{
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = trimText(rest.substr(0, lf));
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        // The = must follow the key directly, so looking for VERSION passes over a VERSION_ID
        // line. The length test comes first and makes the index valid.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
            continue;
        std::string_view value = line.substr(key.size() + 1);
        // Quotes are removed as a matching pair: "Some System 1" in quotes loses both, a quote at
        // one end alone stays. The size test keeps a value of one quote character from serving as
        // both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The first line with the key decides, even when its value is empty.
        return std::string(value);
    }
    return std::string();
}

// The machine's host name.
std::wstring hostName()
{
    std::string text;
    // Same order as for the kernel release: the file below the root first, then the system call
    // for the real root alone.
    if (readSystemFile(systemPath("/proc/sys/kernel/hostname"), text)) {
        const std::string_view name = trimText(text);
        if (!name.empty())
            return widen(name);
    }
    if (systemRoot() == "/") {
        // The zeroed array is passed one byte short, so the name ends in a zero even if the call
        // fills the whole space it was given.
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) == 0)
            return widen(name);
    }
    return std::wstring();
}

// A time as WMI writes it: local time, "yyyymmddHHMMSS.000000+060".
std::wstring wmiDateTime(std::time_t when)
{
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr)
        return std::wstring();
    // tm_gmtoff holds seconds east of UTC and the text wants minutes: 3600 gives 60, -18000 gives
    // -300. The clamp keeps the figure to the three digits the format has room for.
    const int offset = static_cast<int>(std::clamp(local.tm_gmtoff / 60, -999L, 999L));
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0. The sign is written on its own so that the
    // digits are padded after it: -60 becomes -060, where %03d alone would give -60.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d.000000%c%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                  offset < 0 ? -offset : offset);
    return widen(text);
}

// Looks for the btime line of /proc/stat, which holds the start of the system in seconds since
// 1970.
std::optional<std::int64_t> bootTime()
{
    std::string text;
    if (!readSystemFile(systemPath("/proc/stat"), text))
        return std::nullopt;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::string_view line = rest.substr(0, lf);
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        // substr stops at the end of a short line, which then simply does not match. The first
        // btime line ends the search, also when its number cannot be read.
        if (line.substr(0, 6) == "btime ")
            return parseCount(line.substr(6));
    }
    return std::nullopt;
}

// Counts the entries of /proc whose names are digits alone, one for each process; entries such as
// self or meminfo do not count. The 0 for a folder that cannot be opened turns into null in
// countOrNull.
std::uint32_t processCount()
{
    DIR* dir = ::opendir(systemPath("/proc").c_str());
    if (dir == nullptr)
        return 0;
    std::uint32_t count = 0;
    while (const dirent* entry = ::readdir(dir))
        if (allDigits(entry->d_name))
            ++count;
    ::closedir(dir);
    return count;
}

// WMI hands over 64-bit numbers as decimal text, so this is a text value: 16777216 bytes become
// "16384". A rest below 1024 bytes is dropped.
Variant kilobytes(bool known, std::uint64_t bytes)
{
    return known ? Variant::ofText(widen(std::to_string(bytes / 1024))) : Variant::null();
}

// There is no ready-made builder for this type, so the tag and the field that goes with it are set
// by hand.
Variant boolean(bool value)
{
    Variant result;
    result.type = VT_BOOL;
    result.signedValue = value ? -1 : 0;
    return result;
}

// One row, when the system's description (os-release or meminfo) can be read
// below the root; none when neither can, as a machine without the service.
std::vector<WmiObject> operatingSystems()
{
    std::string release;
    std::string meminfo;
    const bool hasRelease = readSystemFile(systemPath("/etc/os-release"), release);
    const bool hasMemory = readSystemFile(systemPath("/proc/meminfo"), meminfo);
    if (!hasRelease && !hasMemory)
        return {};
    // If the file could not be read the text is empty, the flags stay false and the memory
    // properties come out as null.
    const MemoryInfo memory = parseMemInfo(meminfo);
    const std::wstring pretty = widen(osReleaseValue(release, "PRETTY_NAME"));
    struct utsname names {};
    // The running machine's architecture says nothing about a fixture, so it stays unknown below a
    // moved root. machine is a view into names, which lives until the function returns.
    const bool hasNames = systemRoot() == "/" && ::uname(&names) == 0;
    const std::string_view machine = hasNames ? std::string_view(names.machine) : std::string_view();
    std::tm local{};
    // One reading of the clock serves both the time zone and the local time, so the two belong to
    // the same moment.
    const std::time_t now = std::time(nullptr);
    const bool hasLocal = ::localtime_r(&now, &local) != nullptr;
    const std::optional<std::int64_t> boot = bootTime();

    // Properties without a value need no entry here. The loop below finds entries by exact name,
    // so their order is free, but a name that differs from the property list would be dropped and
    // its property shown as null.
    std::vector<std::pair<std::wstring, Variant>> known = {
        {L"Caption", textOrNull(pretty)},
        {L"Name", textOrNull(pretty)},
        {L"Version", textOrNull(widen(osReleaseValue(release, "VERSION_ID")))},
        {L"BuildNumber", textOrNull(kernelRelease())},
        {L"OSArchitecture", hasNames ? Variant::ofText(machine == "x86_64" || machine == "aarch64" ? L"64-bit" : L"32-bit")
                                     : Variant::null()},
        {L"CSName", textOrNull(hostName())},
        {L"CreationClassName", Variant::ofText(L"Win32_OperatingSystem")},
        {L"CSCreationClassName", Variant::ofText(L"Win32_ComputerSystem")},
        {L"Status", Variant::ofText(L"OK")},
        {L"OSType", Variant::ofInt(36)},
        {L"Primary", boolean(true)},
        {L"CurrentTimeZone", hasLocal ? Variant::ofInt(local.tm_gmtoff / 60) : Variant::null()},
        {L"LastBootUpTime", boot ? textOrNull(wmiDateTime(static_cast<std::time_t>(*boot))) : Variant::null()},
        {L"LocalDateTime", textOrNull(wmiDateTime(now))},
        {L"TotalVisibleMemorySize", kilobytes(memory.hasTotal, memory.total)},
        {L"FreePhysicalMemory", kilobytes(memory.hasAvailable, memory.available)},
        {L"TotalVirtualMemorySize", kilobytes(memory.hasTotal, memory.total + memory.swapTotal)},
        {L"FreeVirtualMemory", kilobytes(memory.hasAvailable, memory.available + memory.swapFree)},
        {L"SizeStoredInPagingFiles", kilobytes(memory.hasSwapTotal, memory.swapTotal)},
        {L"FreeSpaceInPagingFiles", kilobytes(memory.hasSwapFree, memory.swapFree)},
        {L"NumberOfProcesses", countOrNull(processCount())},
    };
    WmiObject object;
    // Going through the property list and not through known gives the row every property of the
    // class, in the list's order.
    for (const std::wstring& property : kOperatingSystemProperties) {
        auto found = std::find_if(known.begin(), known.end(), [&](const auto& entry) { return entry.first == property; });
        object.emplace_back(property, found != known.end() ? found->second : Variant::null());
    }
    return {object};
}

// --- Classes and queries -------------------------------------------------------------

struct WmiClass {
    // The class's own spelling; queries are matched against it without regard to case.
    const wchar_t* name;
    // The properties a query may name, and the order in which * returns them.
    const std::vector<std::wstring>* properties;
    // Builds the rows when a query runs. A row has to use the exact names from properties, since
    // execQuery leaves out a property it does not find.
    std::vector<WmiObject> (*objects)();
};

// A new class needs a line here together with its property list and its row builder; parsing and
// copying work from this table.
const WmiClass kClasses[] = {
    {L"Win32_OperatingSystem", &kOperatingSystemProperties, &operatingSystems},
    {L"Win32_SoundDevice", &kSoundProperties, &soundDevices},
    {L"Win32_VideoController", &kVideoProperties, &videoControllers},
};

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool isNameUnit(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// Words, "," and "*"; false for any other character.
bool tokenize(std::wstring_view text, std::vector<std::wstring_view>& tokens)
{
    // The tokens are views into text, which must outlive them. "select Name,DriverVersion from X"
    // gives six: select, Name, the comma, DriverVersion, from and X; blanks round the comma make
    // no difference.
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (isSpace(text[pos])) {
            ++pos;
        } else if (text[pos] == L',' || text[pos] == L'*') {
            tokens.push_back(text.substr(pos, 1));
            ++pos;
        } else if (isNameUnit(text[pos])) {
            const std::size_t start = pos;
            while (pos < text.size() && isNameUnit(text[pos]))
                ++pos;
            tokens.push_back(text.substr(start, pos - start));
        } else {
            // Quotes, = and ; end up here, so a where clause with a comparison is refused as a
            // whole and not ignored.
            return false;
        }
    }
    return true;
}

// What a query asks for. cls points into kClasses, which lasts for the whole run, and is null
// until a class has been matched.
struct Selection {
    const WmiClass* cls = nullptr;
    std::vector<std::wstring> properties; // the class's spelling
};

// Checks the fixed words from both ends and takes what lies between as the property list. out must
// be fresh: properties are appended, and an earlier cls would not be cleared. After a false result
// it may be partly filled.
bool parseQuery(std::wstring_view query, Selection& out)
{
    std::vector<std::wstring_view> tokens;
    // Four tokens are the least a query can have: select, one item, from and the class. This also
    // makes the indexes counted from the end valid.
    if (!tokenize(query, tokens) || tokens.size() < 4 || !equalsNoCase(tokens[0], L"select"))
        return false;
    // Select <list> from <class>, and nothing after the class.
    const std::size_t count = tokens.size();
    if (!equalsNoCase(tokens[count - 2], L"from"))
        return false;
    for (const WmiClass& cls : kClasses)
        if (equalsNoCase(tokens[count - 1], cls.name))
            out.cls = &cls;
    if (out.cls == nullptr)
        return false;
    // Leaves out select at the front and from with the class at the end, so at least one token
    // remains.
    const std::vector<std::wstring_view> list(tokens.begin() + 1, tokens.end() - 2);
    if (list.size() == 1 && list[0] == L"*") {
        out.properties = *out.cls->properties;
        return true;
    }
    // Names stand at even places and commas at odd ones: "Name, DriverVersion" has places 0, 1 and
    // 2. A comma in last place has no name after it and is refused, as are two names without a
    // comma. A * among names fails as an unknown property.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i % 2 == 1) {
            if (list[i] != L"," || i + 1 == list.size())
                return false;
            continue;
        }
        const auto& known = *out.cls->properties;
        const auto found = std::find_if(known.begin(), known.end(),
                                        [&](const std::wstring& p) { return equalsNoCase(p, list[i]); });
        if (found == known.end())
            return false;
        // Storing the class's spelling lets execQuery compare names exactly, however the query
        // wrote them. A property named twice is kept twice.
        out.properties.push_back(*found);
    }
    return !out.properties.empty();
}

} // namespace

// Replaces the earlier facts as a whole. Queries that already took their copy finish with the old
// ones.
void setDisplayFacts(const DisplayFacts& facts)
{
    const std::lock_guard<std::mutex> lock(factsMutex());
    factsSlot() = facts;
}

void clearDisplayFacts()
{
    const std::lock_guard<std::mutex> lock(factsMutex());
    factsSlot().reset();
}

// Accepts root\cimv2 with either slash and in any letter case. The test for the separator must
// come first, because the two substr calls rely on its position. A refused namespace also ends an
// earlier connection.
bool WmiConnection::connect(std::wstring_view nameSpace)
{
    const std::size_t sep = nameSpace.find_first_of(L"\\/");
    connected_ = sep != std::wstring_view::npos && equalsNoCase(nameSpace.substr(0, sep), L"root") &&
                 equalsNoCase(nameSpace.substr(sep + 1), L"cimv2");
    return connected_;
}

// False means no connection or a query outside the supported form, and rows then keeps its
// content. A valid query for a class with nothing to report returns true with an empty list.
bool WmiConnection::execQuery(std::wstring_view query, std::vector<WmiObject>& rows) const
{
    if (!connected_)
        return false;
    Selection selection;
    if (!parseQuery(query, selection))
        return false;
    std::vector<WmiObject> result;
    for (const WmiObject& object : selection.cls->objects()) {
        WmiObject row;
        // The outer loop follows the query, so the row's order is the one asked for and not the
        // class's.
        for (const std::wstring& property : selection.properties) {
            for (const auto& [name, value] : object) {
                if (name == property) {
                    row.emplace_back(name, value);
                    break;
                }
            }
        }
        result.push_back(std::move(row));
    }
    // The result is handed over in one step at the end, replacing what rows held before.
    rows = std::move(result);
    return true;
}

} // namespace platform
