#pragma once
// The answers to WMI queries on this platform. A connection accepts the
// namespace "root\cimv2" (any letter case, "/" or "\" as separator) and runs
// WQL of the one form
//     Select <property>[,<property>...] from <class>
//     Select * from <class>
// with keywords, property and class names compared without regard to case.
// A WHERE clause, any other statement, an unknown class or property, or an
// empty text makes the query fail, as WMI fails a query it cannot answer.
//
// Classes (one table entry each in wmi_provider.cpp):
//  - Win32_VideoController: one row per /sys/class/drm/cardN/device, in N
//    order, or one row when only the display facts are known. "Name" is the
//    OpenGL renderer (first row) or the name of the device's driver link;
//    "DriverVersion" the OpenGL version (first row) or the kernel release;
//    "AdapterRAM" is mem_info_vram_total; the four "Current..." values come
//    from the display facts (first row).
//  - Win32_SoundDevice: one row per card of /proc/asound/cards; "Name" is the
//    text after " - " on the card's first line.
//  - Win32_OperatingSystem: one row, when etc/os-release or proc/meminfo can
//    be read: the names of os-release, the kernel release, the machine's
//    word size and host name, the memory sizes of meminfo (kB, as decimal
//    texts), boot and local time as WMI datetime texts, the process count,
//    OSType 36 (LINUX); every other property is VT_NULL.
// Unknown values are VT_NULL; numbers are VT_I4 holding the true value.
// Files are read below platform::systemRoot().

#include "platform/variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What only the client's window knows: the OpenGL strings and the desktop
// mode. Empty texts and zero numbers stand for unknown.
struct DisplayFacts {
    std::wstring renderer;
    std::wstring version;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t refreshRate = 0;
};

// Hands the display facts to the provider (the client calls it once its
// window exists). Thread-safe.
void setDisplayFacts(const DisplayFacts& facts);
// Forgets them again.
void clearDisplayFacts();

// One result object: its properties in the class's order, named with the
// class's own spelling.
using WmiObject = std::vector<std::pair<std::wstring, Variant>>;

class WmiConnection {
public:
    // True, and connected, for the namespace root\cimv2.
    bool connect(std::wstring_view nameSpace);
    bool connected() const noexcept { return connected_; }

    // Runs a query. On success rows holds the result objects in order and
    // the result is true; on failure rows is left untouched. A connection
    // that is not connected fails every query.
    bool execQuery(std::wstring_view query, std::vector<WmiObject>& rows) const;

private:
    bool connected_ = false;
};

} // namespace platform
