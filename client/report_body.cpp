// The body of the in-game report: the player's text quoted, then the client
// and the machine described in forum markup, section by section.

#include "client/report.h"

#include "client/build_info.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "platform/sound_cards.h"
#include "trellum/json.h"
#include "trellum/text.h"

#include <SFML/Config.hpp>
#include <mpg123.h>

#include <array>
#include <utility>

namespace CVAClient {

namespace {

// Tells whether a report is made at all. The test is the same as makesReport in report.cpp, and
// the two must stay equal: otherwise a report could get a subject but no body, or a body but no
// subject. The author's length is counted in bytes, so two letters of two bytes each in UTF-8
// already reach the 4.
bool bodyMakesReport(std::uint32_t category, const std::string& author, const std::string& text)
{
    return category != 9 && author.size() >= 4 && !text.empty();
}

// --- Markup ----------------------------------------------------------------------------

void openSection(std::string& body, const std::string& title)
{
    body += "[spoiler=" + title + "][list]\n";
}

// Closes the list first and the spoiler second, the reverse of openSection. A section writer must
// not return between the two calls, or the following sections would end up nested inside the one
// left open.
void closeSection(std::string& body)
{
    body += "[/list][/spoiler]\n";
}

// A complete entry: label and value on one line, with nothing left open. An empty value still
// shows its label; callers that want the line gone use itemIfText or itemIfNumber.
void item(std::string& body, const std::string& label, const std::string& value)
{
    body += "[*][color=lime]" + label + ": [/color][color=white]" + value + "[/color][/*]\n";
}

// Like item, but the entry stays open with a nested list after the value, so the items added next
// appear under it. Needs a closeGroupItem before the section is closed.
void openGroupItem(std::string& body, const std::string& label, const std::string& value)
{
    body += "[*][color=lime]" + label + ": [/color][color=white]" + value + "[/color][list]\n";
}

// Ends the nested list and then the entry that holds it, both opened by openGroupItem.
void closeGroupItem(std::string& body)
{
    body += "[/list][/*]\n";
}

// An entry without a label, for lists whose lines speak for themselves: libraries, OpenGL
// extensions, sound features and formats.
void plainItem(std::string& body, const std::string& text)
{
    body += "[*][color=white]" + text + "[/color][/*]\n";
}

// Booleans need their own text: number would print them as 1 and 0.
std::string flag(bool value)
{
    return value ? "true" : "false";
}

// A template so that the records' 16, 32 and 64 bit fields, signed or not, reach the matching
// std::to_string overload without a cast at the call; 16 bit values are promoted to int and still
// print as digits.
template <typename Number>
std::string number(Number value)
{
    return std::to_string(value);
}

// Items that show only with a value.
void itemIfText(std::string& body, const std::string& label, const std::string& value)
{
    if (!value.empty())
        item(body, label, value);
}

// Takes 64 bits so that the narrower unsigned fields of the drive and sound records fit unchanged.
// A 0 stands for "not known" here, so a number whose 0 has a meaning must go through item instead.
void itemIfNumber(std::string& body, const std::string& label, std::uint64_t value)
{
    if (value != 0)
        item(body, label, number(value));
}

// --- Category switches ------------------------------------------------------------------

bool extendedFor(std::uint32_t category)
{
    using namespace Settings::report;
    // One switch of the settings group per category, numbered as in reportCategoryName. A new
    // category needs its case here as well, or it falls to the default and never gets the machine
    // sections.
    switch (category) {
    case 0: return extendedBug.get();
    case 1: return extendedCheat.get();
    case 2: return extendedFeature.get();
    case 3: return extendedImprovement.get();
    case 4: return extendedMultilog.get();
    case 5: return extendedRules.get();
    case 6: return extendedScam.get();
    case 7: return extendedSpam.get();
    case 8: return extendedTask.get();
    default: return false;
    }
}

// --- Sections ---------------------------------------------------------------------------

void writeVersion(std::string& body, const ReportSources& sources)
{
    // Calling an empty std::function throws std::bad_function_call, so a source is tested before
    // its call, here and in the other sections. An empty function and a null record end the same
    // way: no section.
    const ClientVersion* version = sources.version ? sources.version() : nullptr;
    if (version == nullptr)
        return; // no record yet: reading it crashed a report made that early
    openSection(body, "Client version");
    item(body, "Client", version->text);
    item(body, "Build", number(version->build));
    item(body, "Protocol", number(version->protocol));
    item(body, "Update", number(version->update));
    closeSection(body);
}

// Lists the libraries by name and version. Without a source the section still appears, filled from
// a default record: empty version texts, "SFML" as v0.0 and the line for a missing TLS back end.
void writeDependencies(std::string& body, const ReportSources& sources)
{
    const ReportLibraries libraries = sources.libraries ? sources.libraries() : ReportLibraries();
    openSection(body, "Client dependencies");
    plainItem(body, "\"libCURL\" v" + libraries.curlVersion + " (" + libraries.curlHost + ")");
    plainItem(body, "\"Trellum\" by Merrow, C++ (embedded)");
    plainItem(body, "\"mpg123\" v" + libraries.mpg123Version + " (API #" + number(libraries.mpg123Api) + ")");
    plainItem(body, "\"MRPAS\" field of view, C++ (embedded)");
    // An empty name means libcurl reported no TLS back end; quoting it as it is would leave a line
    // with just a pair of quotes.
    plainItem(body, libraries.tlsBackEnd.empty() ? std::string("No TLS back end")
                                                 : "\"" + libraries.tlsBackEnd + "\" from Linux");
    plainItem(body, "\"pugixml\" v" + libraries.pugixmlVersion + " (embedded)");
    plainItem(body, "\"SFML\" v" + number(libraries.sfmlMajor) + "." + number(libraries.sfmlMinor));
    closeSection(body);
}

// Puts the whole configuration, as indented JSON, into a code block instead of a list, so that the
// tabs and line ends of the prettified text keep their layout. It takes no sources: the settings
// are read from the configurator directly.
void writeConfiguration(std::string& body)
{
    body += "[spoiler=Client configuration][code]";
    // Nothing after this call removes anything from the text, so the masking of passwords that
    // report.h promises has to come out of toJSON itself. Keep that in mind before changing its
    // two arguments.
    body += Trellum::jsonPrettify(Trellum::jsonStringify(Configurator::toJSON(true, false)), "\t", "\r\n");
    body += "[/code][/spoiler]\n";
}

// Mixes two origins: folders and system flags come from the sources record, while the video
// entries are read live from the settings. A caller with fixed sources therefore still gets the
// current settings in this section.
void writeEnvironment(std::string& body, const ReportSources& sources)
{
    const ReportEnvironment environment = sources.environment ? sources.environment() : ReportEnvironment();
    using namespace Settings::video;
    openSection(body, "Client environment");
    item(body, "CurrentWorkingDir", environment.currentWorkingDirectory);
    item(body, "DataWorkingDir", environment.dataWorkingDirectory);
    item(body, "IsAdministrator", flag(environment.administrator));
    item(body, "IsWow64Process", flag(environment.wow64));
    item(body, "IsVistaOrGreater", flag(environment.vistaOrGreater));
    item(body, "IsFullscreen", flag(Configurator::isFullscreen()));
    item(body, "Antialiasing_Level", number(antialiasing.get()));
    item(body, "IsVsync", flag(verticalSynchronization.get()));
    item(body, "IsShader", flag(shaders.get()));
    item(body, "ProgramWorkingDir", environment.programWorkingDirectory);
    // Width first, so 1920 and 1080 give "1920x1080".
    item(body, "Resolution", number(resolutionWidth.get()) + "x" + number(resolutionHeight.get()));
    closeSection(body);
}

// The processor details come from sources.processor and are left out when unknown; architecture,
// cores and type come from the system record that makeReportBody passes in and are shown in any
// case. The labels are shifted against the fields: vendor appears as "Brand", brand as "Model".
void writeProcessor(std::string& body, const ReportSources& sources, const NativeSystemInfo& system)
{
    const ProcessorInfo processor = sources.processor ? sources.processor() : ProcessorInfo();
    openSection(body, "CPU");
    itemIfText(body, "Brand", processor.vendor);
    itemIfText(body, "Model", processor.brand);
    itemIfText(body, "Features", processor.features);
    if (processor.level1CacheKilobytes > 0)
        item(body, "L1 cache", number(processor.level1CacheKilobytes) + " KByte");
    if (processor.level2CacheKilobytes > 0)
        item(body, "L2 cache", number(processor.level2CacheKilobytes) + " KByte");
    item(body, "Architecture", processorArchitectureName(system.processorArchitecture));
    item(body, "Cores", number(system.numberOfProcessors));
    // The speed is asked at this point, so the measurement runs just for reports that contain the
    // CPU section. Without a source the line reads "~0MHz".
    item(body, "Speed", "~" + number(sources.processorSpeed ? sources.processorSpeed() : 0u) + "MHz");
    item(body, "Type", processorTypeName(system.processorType));
    closeSection(body);
}

void writeMemory(std::string& body, const ReportSources& sources)
{
    // Asked before the section is opened: when the query fails the function can return without
    // leaving an empty or unclosed "RAM" spoiler in the body.
    platform::MemoryStatus status;
    if (!sources.memoryStatus || !sources.memoryStatus(status))
        return;
    // Leaves out a size of 0, so a figure the system does not supply gives no line. The load above
    // the sizes goes through item, because 0 percent is a valid answer.
    const auto size = [&body](const std::string& label, std::uint64_t bytes) {
        if (bytes != 0)
            item(body, label, Trellum::formatByteSize(bytes, false));
    };
    openSection(body, "RAM");
    item(body, "Usage", number(status.memoryLoad) + " percent");
    size("Physical total", status.totalPhysical);
    size("Physical free", status.availablePhysical);
    size("Paging total", status.totalPageFile);
    size("Paging free", status.availablePageFile);
    size("Virtual total", status.totalVirtual);
    size("Virtual free", status.availableVirtual);
    size("Extended free", status.availableExtendedVirtual);
    closeSection(body);
}

// Text for a size already cut down to whole gigabytes. 0 means less than one, not nothing: 700 MiB
// shifted by 30 bits is 0 and shows as "< 1 GByte", while 465 shows as "~465 GByte".
std::string gigabytes(std::uint64_t gigabytes)
{
    return gigabytes == 0 ? std::string("< 1 GByte") : "~" + number(gigabytes) + " GByte";
}

// One group per drive root. The answers are first gathered into locals that start empty or 0, then
// written through the "if" helpers, so a query that fails or is skipped just drops its own lines.
// The drive itself, with its root, is listed in any case.
void writeDrives(std::string& body, const ReportSources& sources)
{
    const std::vector<std::string> roots = sources.driveRoots ? sources.driveRoots() : std::vector<std::string>();
    openSection(body, "Drives");
    for (const std::string& root : roots) {
        // The type is asked for floppy roots too, as it stands outside the check below. With no
        // source, type 0 is looked up.
        const std::string type = driveTypeName(sources.driveType ? sources.driveType(root) : 0u);
        std::string name;
        std::string serial;
        std::uint32_t maxPathLength = 0;
        std::string system;
        std::uint32_t bytesPerSector = 0;
        std::uint32_t sectorsPerCluster = 0;
        std::string capacity;
        std::string usage;
        std::string free;
        // The floppy roots are never asked: the query would wait for a disk.
        if (root != "A:\\" && root != "B:\\") {
            platform::VolumeInformation volume;
            // The three queries are independent of each other, and each record is read only after
            // its own query succeeded. A drive may thus show its capacity without a name, or the
            // reverse.
            if (sources.volumeInformation && sources.volumeInformation(root, volume)) {
                name = volume.name;
                serial = toHexText(volume.serial);
                maxPathLength = volume.maxNameLength;
                system = volume.fileSystem;
            }
            platform::DiskFreeSpace space;
            if (sources.diskFreeSpace && sources.diskFreeSpace(root, space)) {
                bytesPerSector = space.bytesPerSector;
                sectorsPerCluster = space.sectorsPerCluster;
            }
            platform::DiskSize size;
            if (sources.diskSize && sources.diskSize(root, size)) {
                // Shifting by 30 divides by 1024 * 1024 * 1024 and drops the fraction:
                // 500107862016 bytes become 465.
                const std::uint64_t total = size.totalBytes >> 30;
                const std::uint64_t totalFree = size.freeBytes >> 30;
                capacity = gigabytes(total);
                free = gigabytes(totalFree);
                // Computed from the rounded-down figures, so it agrees with the two lines shown
                // beside it: 465 and 100 give "~365 GByte". The comparison keeps the unsigned
                // subtraction from wrapping to a huge number when the free space is not below the
                // total; the result is then 0, shown as "< 1 GByte".
                usage = gigabytes(total > totalFree ? total - totalFree : 0);
            }
        }
        // Opened only now, after the queries, so that gathering and writing stay apart and the
        // group is closed on the same path.
        openGroupItem(body, "Drive", root);
        itemIfText(body, "Type", type);
        itemIfText(body, "Name", name);
        itemIfText(body, "Serial", serial);
        itemIfNumber(body, "Max path length", maxPathLength);
        itemIfText(body, "System", system);
        itemIfNumber(body, "Bytes per sector", bytesPerSector);
        itemIfNumber(body, "Sectors per cluster", sectorsPerCluster);
        itemIfText(body, "Capacity", capacity);
        itemIfText(body, "Usage", usage);
        itemIfText(body, "Free", free);
        closeGroupItem(body);
    }
    closeSection(body);
}

// Vendor, renderer and version are shown even when empty, which is what a missing source gives.
// The extensions follow as a nested list with one entry each.
void writeVideo(std::string& body, const ReportSources& sources)
{
    const ReportGraphics graphics = sources.graphics ? sources.graphics() : ReportGraphics();
    openSection(body, "Video");
    item(body, "Vendor", graphics.vendor);
    item(body, "Renderer", graphics.renderer);
    item(body, "OpenGL Version", graphics.version);
    // Written by hand because openGroupItem would add an empty white value after the label; the
    // matching end follows the loop.
    body += "[*][color=lime]OpenGL Extensions: [/color][list]\n";
    for (const std::string& extension : graphics.extensions)
        plainItem(body, extension);
    body += "[/list][/*]\n";
    closeSection(body);
}

// Bit and text of the "Supports" list. The report prints them in the order of this table, which is
// not the order of the bits.
const std::array<std::pair<std::uint32_t, const char*>, 6> supportTexts = {{
    {0x4, "Volume control"},
    {0x8, "Separate left and right volume control"},
    {0x1, "Pitch control"},
    {0x2, "Playback rate control"},
    {0x20, "Sample-accurate position information"},
    {0x10, "Synchronous blocking driver"},
}};

// The text of format bit 0..19: four per rate, mono and stereo at 8 and
// 16 bits.
std::string formatText(unsigned bit)
{
    // Five rates times four kinds cover the bits 0 to 19; a bit of 20 or more would read past the
    // rates. Bit 13, for example: 13 / 4 is 3 and 13 % 4 is 1, giving "48.000 kHz, Stereo, 8-bit".
    static const char* const rates[] = {"11.025", "22.050", "44.100", "48.000", "96.000"};
    static const char* const kinds[] = {"Mono, 8-bit", "Stereo, 8-bit", "Mono, 16-bit", "Stereo, 16-bit"};
    return std::string(rates[bit / 4]) + " kHz, " + kinds[bit % 4];
}

// Asks for the number of devices, then for each device by its index from 0. A device that answers
// with an error gets at most a line of text, and the loop goes on with the next one.
void writeSound(std::string& body, const ReportSources& sources)
{
    const std::uint32_t count = sources.soundDeviceCount ? sources.soundDeviceCount() : 0u;
    openSection(body, "Sound");
    for (std::uint32_t device = 0; device < count; ++device) {
        ReportSoundDevice caps;
        const std::uint32_t result =
            sources.soundDevice ? sources.soundDevice(device, caps) : soundDeviceBadId;
        // The codes 2, 6 and 7 are the answers listed in report.h. Another non-zero code writes no
        // text, but the check below still skips the device, since its record cannot be taken as
        // filled.
        if (result == 2)
            body += "BAD DEVICE ID\n";
        else if (result == 6)
            body += "NO DRIVER\n";
        else if (result == 7)
            body += "NO MEMORY\n";
        if (result != soundDeviceOk)
            continue;
        // Players count from 1, the query from 0. The index is widened before adding so that the
        // sum cannot wrap at the largest 32 bit value.
        openGroupItem(body, "Device", number(static_cast<std::uint64_t>(device) + 1));
        itemIfText(body, "Device Name", caps.productName);
        itemIfNumber(body, "Channels", caps.channels);
        // Major and minor are taken from the two low bytes and the higher bits are ignored: 0x0A05
        // gives "10.5".
        if (caps.driverVersion != 0)
            item(body, "Driver Version",
                 number((caps.driverVersion >> 8) & 0xFFu) + "." + number(caps.driverVersion & 0xFFu));
        itemIfNumber(body, "Manufacturer ID", caps.manufacturerId);
        itemIfNumber(body, "Product ID", caps.productId);
        // Without this check a device with unknown features would show the heading over an empty
        // list.
        if (caps.support != 0) {
            body += "[*][color=lime]Supports:[/color][list]\n";
            for (const auto& [bit, text] : supportTexts)
                if ((caps.support & bit) != 0)
                    plainItem(body, text);
            body += "[/list][/*]\n";
        }
        if (caps.formats != 0) {
            body += "[*][color=lime]Formats:[/color][list]\n";
            // The bound matches the range formatText can name. Bits from 20 up are skipped, not
            // shown as unknown.
            for (unsigned bit = 0; bit < 20; ++bit)
                if ((caps.formats >> bit) & 1u)
                    plainItem(body, formatText(bit));
            body += "[/list][/*]\n";
        }
        closeGroupItem(body);
    }
    closeSection(body);
}

// --- The operating system ----------------------------------------------------------------

std::string textOrDash(const std::string& text)
{
    return text.empty() ? std::string("-") : text;
}

// Treats 0 as "none"; used for the service pack numbers, so a system without one shows "-" and not
// "0".
std::string numberOrDash(std::uint32_t value)
{
    return value == 0 ? std::string("-") : number(value);
}

// Shows the raw number behind the name, so a report stays useful when the name is a general one
// such as "Unknown" or "?".
std::string named(const std::string& name, std::uint64_t value)
{
    return name + " (" + number(value) + ")";
}

// The fallback of the value tables below: a policy of 7 becomes "Unknown (7)" and the number is
// not lost.
std::string unknown(std::uint64_t value)
{
    return named("Unknown", value);
}

std::string kilobytes(std::uint64_t value)
{
    return number(value) + " kilobytes";
}

// Names each followed by ", ", the trailing blanks and commas removed.
std::string joinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + ", ";
    // Takes off the separator after the last name: "A, B, " becomes "A, B". The check for empty
    // text must come first, as back() on an empty string is undefined, and a list without names
    // ends there at once.
    while (!text.empty() && (text.back() == ' ' || text.back() == ','))
        text.pop_back();
    return text;
}

// Collects the names of the set bits in table order and adds the whole value. With suiteMaskNames,
// 0x110 gives "Terminal Services, Single User (272)". Bits missing from the table get no name but
// still count in the number; a value of 0 leaves just " (0)".
std::string bitNames(std::uint32_t value, const std::vector<std::pair<std::uint32_t, const char*>>& table)
{
    std::vector<std::string> names;
    for (const auto& [bit, name] : table)
        if ((value & bit) != 0)
            names.emplace_back(name);
    return named(joinedNames(names), value);
}

// The index in the table is the product number, so the "?" entries hold the places of numbers
// without a name and must not be removed. 48, for example, finds "Windows 10 Pro".
std::string productName(std::uint32_t sku)
{
    static const char* const names[] = {
        "An unknown product",
        "Ultimate",
        "Home Basic",
        "Home Premium",
        "Windows 10 Enterprise",
        "Home Basic N",
        "Business",
        "Server Standard",
        "Server Datacenter (full installation)",
        "Windows Small Business Server",
        "Server Enterprise (full installation)",
        "Starter",
        "Server Datacenter (core installation)",
        "Server Standard (core installation)",
        "Server Enterprise (core installation)",
        "Server Enterprise for Itanium-based Systems",
        "Business N",
        "Web Server (full installation)",
        "HPC Edition",
        "Windows Storage Server 2008 R2 Essentials",
        "Storage Server Express",
        "Storage Server Standard",
        "Storage Server Workgroup",
        "Storage Server Enterprise",
        "Windows Server 2008 for Windows Essential Server Solutions",
        "Small Business Server Premium",
        "Home Premium N",
        "Windows 10 Enterprise N",
        "Ultimate N",
        "Web Server (core installation)",
        "Windows Essential Business Server Management Server",
        "Windows Essential Business Server Security Server",
        "Windows Essential Business Server Messaging Server",
        "Server Foundation",
        "Windows Home Server 2011",
        "Windows Server 2008 without Hyper-V for Windows Essential Server Solutions",
        "Server Standard without Hyper-V",
        "Server Datacenter without Hyper-V (full installation)",
        "Server Enterprise without Hyper-V (full installation)",
        "Server Datacenter without Hyper-V (core installation)",
        "Server Standard without Hyper-V (core installation)",
        "Server Enterprise without Hyper-V (core installation)",
        "Microsoft Hyper-V Server",
        "Storage Server Express (core installation)",
        "Storage Server Standard (core installation)",
        "Storage Server Workgroup (core installation)",
        "Storage Server Enterprise (core installation)",
        "Starter N",
        "Windows 10 Pro",
        "Windows 10 Pro N",
        "Windows Small Business Server 2011 Essentials",
        "Server For SB Solutions",
        "Server Solutions Premium",
        "Server Solutions Premium (core installation)",
        "Server For SB Solutions EM",
        "Server For SB Solutions EM",
        "Windows MultiPoint Server",
        "?",
        "?",
        "Windows Essential Server Solution Management",
        "Windows Essential Server Solution Additional",
        "Windows Essential Server Solution Management SVC",
        "Windows Essential Server Solution Additional SVC",
        "Small Business Server Premium (core installation)",
        "Server Hyper Core V",
        "?",
        "Not supported (Starter E)",
        "Not supported (Home Basic E)",
        "Not supported (Home Premium E)",
        "Not supported (Professional E)",
        "Windows 10 Enterprise E",
        "Not supported (Ultimate E)",
    };
    // Catches an entry added or dropped by mistake, which would shift the names of the numbers
    // after it.
    static_assert(std::size(names) == 72);
    if (sku < std::size(names))
        return names[sku];
    // One number far outside the table has a text of its own; other numbers beyond 71 give "?",
    // and the caller adds the number itself.
    return sku == 0xABCDABCDu ? "Unlicensed (Not activated or cracked)" : "?";
}

// Names for OSProductSuite, printed in this order. Several bits read differently from
// suiteMaskNames, for example 0x100, so the two tables are not interchangeable.
const std::vector<std::pair<std::uint32_t, const char*>> productSuiteNames = {
    {0x4, "Microsoft BackOffice Components"},
    {0x400, "Web Edition"},
    {0x8, "Communications Suite"},
    {0x4000, "Compute Cluster Edition"},
    {0x80, "Datacenter Edition"},
    {0x2, "Enterprise Edition"},
    {0x40, "Embedded Edition"},
    {0x800, "Restricted Embedded Edition"},
    {0x200, "Home Edition"},
    {0x1000, "Security Applicance Suite"},
    {0x100, "Remote Desktop Support"},
    {0x1, "Small Business Server"},
    {0x20, "Restricted Small Business Server"},
    {0x2000, "Storage Server"},
    {0x10, "Terminal Services Support"},
    {0x8000, "Home Server"},
};

// Names for SuiteMask, up to 0x400. bitNames still shows higher bits through the number it adds.
const std::vector<std::pair<std::uint32_t, const char*>> suiteMaskNames = {
    {0x1, "Small Business"},
    {0x2, "Enterprise"},
    {0x4, "BackOffice"},
    {0x8, "Communications"},
    {0x10, "Terminal Services"},
    {0x20, "Small Business Restricted"},
    {0x40, "Embedded Edition"},
    {0x80, "Datacenter Edition"},
    {0x100, "Single User"},
    {0x200, "Home Edition"},
    {0x400, "Web Server Edition"},
};

// The known texts carry their number in the same "name (number)" shape that unknown builds, so the
// line looks alike in both cases. The next tables do the same.
std::string supportPolicy(std::uint32_t value)
{
    switch (value) {
    case 0: return "Always Off (0)";
    case 1: return "Always On (1)";
    case 2: return "Opt In (2)";
    case 3: return "Opt Out (3)";
    default: return unknown(value);
    }
}

std::string applicationBoost(std::uint32_t value)
{
    switch (value) {
    case 0: return "None (0)";
    case 1: return "Minimum (1)";
    case 2: return "Maximum (2)";
    default: return unknown(value);
    }
}

std::string systemCache(std::uint32_t value)
{
    switch (value) {
    case 0: return "Optimize for Applications (0)";
    case 1: return "Optimize for System Performance (1)";
    default: return unknown(value);
    }
}

// Both ends of the range are special: 0 means no limit and the largest 32 bit value means the
// count is not known. Anything between is the count itself.
std::string licensedUsers(std::uint32_t value)
{
    if (value == 0)
        return "Unlimited";
    if (value == 4294967295u)
        return "Unknown";
    return number(value);
}

std::string productType(std::uint32_t value)
{
    switch (value) {
    case 1: return "Client / Workstation (1)";
    case 2: return "Domain Controller (2)";
    case 3: return "Server (3)";
    default: return unknown(value);
    }
}

// Writes the operating system record field by field under the field's own name. Unlike the
// hardware sections it drops no entry: absent texts show as empty or as a dash, so reports from
// different machines have the same lines and compare easily.
void writeOperatingSystem(std::string& body, const ReportSources& sources)
{
    const OperatingSystemInfo os = sources.operatingSystem ? sources.operatingSystem() : OperatingSystemInfo();
    openSection(body, "OS");
    item(body, "BootDevice", os.BootDevice);
    item(body, "BuildNumber", os.BuildNumber);
    item(body, "BuildType", os.BuildType);
    item(body, "Caption", os.Caption);
    item(body, "CodeSet", os.CodeSet);
    item(body, "CountryCode", os.CountryCode);
    item(body, "CreationClassName", os.CreationClassName);
    item(body, "CSCreationClassName", os.CSCreationClassName);
    item(body, "CSDVersion", textOrDash(os.CSDVersion));
    item(body, "CSName", os.CSName);
    item(body, "CurrentTimeZone", number(os.CurrentTimeZone) + " minutes");
    item(body, "DataExecutionPrevention_32BitApplications", flag(os.DataExecutionPrevention_32BitApplications));
    item(body, "DataExecutionPrevention_Available", flag(os.DataExecutionPrevention_Available));
    item(body, "DataExecutionPrevention_Drivers", flag(os.DataExecutionPrevention_Drivers));
    item(body, "DataExecutionPrevention_SupportPolicy", supportPolicy(os.DataExecutionPrevention_SupportPolicy));
    item(body, "Debug", flag(os.Debug));
    item(body, "Description", os.Description);
    item(body, "Distributed", flag(os.Distributed));
    item(body, "EncryptionLevel", number(os.EncryptionLevel) + " bit");
    item(body, "ForegroundApplicationBoost", applicationBoost(os.ForegroundApplicationBoost));
    // The memory and paging figures are passed on as kilobytes without conversion, so the record
    // has to hold them in that unit already.
    item(body, "FreePhysicalMemory", kilobytes(os.FreePhysicalMemory));
    item(body, "FreeSpaceInPagingFiles", kilobytes(os.FreeSpaceInPagingFiles));
    item(body, "FreeVirtualMemory", kilobytes(os.FreeVirtualMemory));
    item(body, "InstallDate", os.InstallDate);
    // The note is added after the text for each value, known or not: 1 gives "Optimize for System
    // Performance (1) DEPRECATED".
    item(body, "LargeSystemCache", systemCache(os.LargeSystemCache) + " DEPRECATED");
    item(body, "LastBootUpTime", os.LastBootUpTime);
    item(body, "LocalDateTime", os.LocalDateTime);
    item(body, "Locale", os.Locale);
    item(body, "Manufacturer", os.Manufacturer);
    item(body, "MaxNumberOfProcesses", number(os.MaxNumberOfProcesses));
    item(body, "MaxProcessMemorySize", kilobytes(os.MaxProcessMemorySize));
    item(body, "MUILanguages", joinedNames(os.MUILanguages));
    item(body, "Name", os.Name);
    item(body, "NumberOfLicensedUsers", licensedUsers(os.NumberOfLicensedUsers));
    item(body, "NumberOfProcesses", number(os.NumberOfProcesses));
    item(body, "NumberOfUsers", number(os.NumberOfUsers));
    item(body, "OperatingSystemSKU", named(productName(os.OperatingSystemSKU), os.OperatingSystemSKU));
    item(body, "Organization", textOrDash(os.Organization));
    item(body, "OSArchitecture", os.OSArchitecture);
    item(body, "OSLanguage", number(os.OSLanguage));
    item(body, "OSProductSuite", bitNames(os.OSProductSuite, productSuiteNames));
    // Only type 18 has a name of its own; the number in brackets tells the others apart.
    item(body, "OSType", named(os.OSType == 18 ? "WINNT" : "Non-WINNT", os.OSType));
    item(body, "OtherTypeDescription", textOrDash(os.OtherTypeDescription));
    item(body, "PAEEnabled", flag(os.PAEEnabled));
    item(body, "PlusProductID", textOrDash(os.PlusProductID));
    item(body, "PlusVersionNumber", textOrDash(os.PlusVersionNumber));
    item(body, "PortableOperatingSystem", flag(os.PortableOperatingSystem));
    item(body, "Primary", flag(os.Primary));
    item(body, "ProductType", productType(os.ProductType));
    // A fixed dash, as is the next entry: neither value is taken from the record.
    item(body, "QuantumLength", "-");
    item(body, "QuantumType", "-");
    item(body, "RegisteredUser", os.RegisteredUser);
    item(body, "ServicePackMajorVersion", numberOrDash(os.ServicePackMajorVersion));
    item(body, "ServicePackMinorVersion", numberOrDash(os.ServicePackMinorVersion));
    item(body, "SizeStoredInPagingFiles", kilobytes(os.SizeStoredInPagingFiles));
    item(body, "Status", os.Status);
    item(body, "SuiteMask", bitNames(os.SuiteMask, suiteMaskNames));
    item(body, "SystemDevice", os.SystemDevice);
    item(body, "SystemDirectory", os.SystemDirectory);
    item(body, "SystemDrive", os.SystemDrive);
    item(body, "TotalSwapSpaceSize", kilobytes(os.TotalSwapSpaceSize));
    item(body, "TotalVirtualMemorySize", kilobytes(os.TotalVirtualMemorySize));
    item(body, "TotalVisibleMemorySize", kilobytes(os.TotalVisibleMemorySize));
    item(body, "Version", os.Version);
    item(body, "WindowsDirectory", os.WindowsDirectory);
    closeSection(body);
}

} // namespace

// Sets all sixteen functions of the record. Nothing is queried here: the functions run when a
// section asks, so building the record costs little and sections that are switched off cause no
// query of their own.
ReportSources defaultReportSources()
{
    ReportSources sources;
    // Reads clientVersion at the time of the call, not when the record is built, so it may still
    // be null early on; writeVersion checks for that.
    sources.version = [] { return static_cast<const ClientVersion*>(clientVersion); };
    sources.libraries = [] {
        ReportLibraries libraries;
        libraries.curlVersion = curlVersion();
        libraries.curlHost = curlHost();
        libraries.tlsBackEnd = curlTlsBackEnd();
        libraries.mpg123Version = BuildInfo::mpg123Version;
        // The API number and the SFML numbers below are macros of the headers, fixed when the
        // client is compiled; they do not ask the library loaded at run time.
        libraries.mpg123Api = MPG123_API_VERSION;
        libraries.sfmlMajor = SFML_VERSION_MAJOR;
        libraries.sfmlMinor = SFML_VERSION_MINOR;
        libraries.pugixmlVersion = xmlLibraryVersionText();
        return libraries;
    };
    sources.environment = [] {
        ReportEnvironment environment;
        environment.currentWorkingDirectory = getCurrentWorkingDirectory();
        environment.dataWorkingDirectory = getDataWorkingDirectory();
        environment.programWorkingDirectory = getProgramWorkingDirectory();
        environment.administrator = isElevated();
        environment.wow64 = isWow64();
        environment.vistaOrGreater = isWindows6OrLater();
        return environment;
    };
    sources.processor = [] { return queryProcessorInfo(); };
    sources.processorSpeed = [] { return measureProcessorSpeed(); };
    sources.nativeSystem = [] { return getNativeSystemInfo(); };
    sources.memoryStatus = [](platform::MemoryStatus& status) { return platform::queryMemoryStatus(status); };
    sources.driveRoots = [] { return platform::logicalDriveRoots(); };
    sources.driveType = [](const std::string& root) { return platform::driveType(root); };
    sources.volumeInformation = [](const std::string& root, platform::VolumeInformation& volume) {
        return platform::volumeInformation(root, volume);
    };
    sources.diskFreeSpace = [](const std::string& root, platform::DiskFreeSpace& space) {
        return platform::diskFreeSpace(root, space);
    };
    sources.diskSize = [](const std::string& root, platform::DiskSize& size) {
        return platform::diskSize(root, size);
    };
    sources.graphics = [] {
        // Filled by position, so the order must stay that of the fields in ReportGraphics: the
        // first three are strings, and a swap would compile unnoticed.
        return ReportGraphics{graphicsVendor, graphicsRenderer, graphicsVersion, graphicsExtensions};
    };
    // One output device per sound card; of its capabilities only the name is
    // known here.
    sources.soundDeviceCount = [] { return static_cast<std::uint32_t>(platform::readSoundCards().size()); };
    sources.soundDevice = [](std::uint32_t device, ReportSoundDevice& caps) {
        // The cards are read again for each device. The list can have become shorter since
        // soundDeviceCount was asked, so the index is checked against the new list and a card that
        // has gone answers as a bad device.
        const std::vector<std::string> cards = platform::readSoundCards();
        if (device >= cards.size())
            return soundDeviceBadId;
        // Clears what the caller's record held before. The numbers stay 0, so writeSound shows
        // just the device name for these entries.
        caps = ReportSoundDevice();
        caps.productName = cards[device];
        return soundDeviceOk;
    };
    // Returns a copy of the snapshot taken at start-up. Entries that change while the client runs,
    // such as the free memory or the local time, are therefore as old as that snapshot.
    sources.operatingSystem = [] { return operatingSystemInfo; };
    return sources;
}

// Builds the body in a fixed order: the quote, the client sections, then the machine sections.
// Each section has its own switch, read during the call, and appends to the same string. The early
// returns split this into three results: no report, the short form and the extended form.
std::string makeReportBody(const ReportSources& sources, std::uint32_t category, const std::string& author,
                           const std::string& text)
{
    if (!bodyMakesReport(category, author, text))
        return "";
    using namespace Settings::report;
    // The name is lower-cased first because capitalize is left with the first letter: "ALICE"
    // becomes "Alice". The player's text is not altered.
    std::string body = "[quote=" + Trellum::capitalize(Trellum::toLower(author)) + "]" + text + "[/quote]\n";
    if (shareClientVersion.get())
        writeVersion(body, sources);
    if (shareClientDependencies.get())
        writeDependencies(body, sources);
    if (shareClientConfiguration.get())
        writeConfiguration(body);
    // Ends the short form. Categories from 10 up get this far and no further: they have a quote
    // and the client sections but no extended switch.
    if (category >= 9 || !extendedFor(category))
        return body;
    if (shareClientEnvironment.get())
        writeEnvironment(body, sources);
    // Asked once the extended form is certain, and before the CPU switch is looked at, so this
    // query also runs when the CPU section is off.
    const NativeSystemInfo system = sources.nativeSystem ? sources.nativeSystem() : NativeSystemInfo();
    if (shareCPU.get())
        writeProcessor(body, sources, system);
    if (shareMemory.get())
        writeMemory(body, sources);
    if (shareDrives.get())
        writeDrives(body, sources);
    if (shareVideo.get())
        writeVideo(body, sources);
    if (shareSound.get())
        writeSound(body, sources);
    if (shareOS.get())
        writeOperatingSystem(body, sources);
    return body;
}

// Makes a fresh default record for each report and hands over to the version above, where the
// checks and the order of the sections are kept.
std::string makeReportBody(std::uint32_t category, const std::string& author, const std::string& text)
{
    return makeReportBody(defaultReportSources(), category, author, text);
}

} // namespace CVAClient
