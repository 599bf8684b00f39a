#pragma once
// WMI queries and their values, the processor and memory counters, and the
// tables that turn Windows and WMI codes into display texts.
//
// A WmiQuery connects to one namespace and runs one WQL query at a time; each
// result row maps a property name to a WmiVariant. Only "root\cimv2" (any
// letter case, "/" or "\" between the parts) connects; an object that is not
// connected answers every query with nothing and every lookup with an empty
// holder ("[empty]"). What the queries can ask is told in
// platform/wmi_provider.h. Nothing here throws but std::bad_alloc, and the
// regular expression of the datetime test is built once for the process.

#include "platform/variant.h"
#include "platform/wmi_provider.h"
#include "trellum/exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Trellum {

class JsonDocument;

// The holder of one value, taken over from the provider's tagged variant.
// An empty holder has type 0 (VT_EMPTY), all numbers 0, no nested holder and
// empty texts; its text is "[empty]".
class WmiVariant {
public:
    WmiVariant() = default;
    // Keeps the payload that the type names (see toStringW for the texts):
    // the signed value for VT_I1/I2/I4/I8/INT/CY/HRESULT and VT_INT_PTR (its
    // low 32 bits sign-extended), the unsigned value for VT_UI1/UI2/UI4/UI8/
    // UINT and VT_UINT_PTR (zero-extended), the double for VT_R4/R8/DECIMAL,
    // the text (up to its first NUL) for VT_BSTR/LPSTR/LPWSTR, the unpadded
    // date text of a WMI datetime for VT_DATE ("" for any other text), the
    // error message for VT_ERROR, the boolean (true only for -1) for VT_BOOL,
    // a nested holder for VT_VARIANT, the address-like payload for VT_PTR and
    // a bare VT_ARRAY or VT_BYREF, and the text list for VT_ARRAY|VT_BSTR.
    explicit WmiVariant(const platform::Variant& value);
    // Copies are deep: each copy owns its own nested holder.
    WmiVariant(const WmiVariant& other);
    WmiVariant& operator=(const WmiVariant& other);
    WmiVariant(WmiVariant&&) noexcept = default;
    WmiVariant& operator=(WmiVariant&&) noexcept = default;
    ~WmiVariant() = default;

    // Zeroes everything but the unsigned value, which stays as it is.
    void clear();

    // The display text of the value by its type: "[empty]", "null", decimal
    // numbers, the double's "%f" text without trailing zeros and point,
    // "true"/"false", "Error: " + message, "[a, b]" for a string array, the
    // nested holder's text, a bracketed name for the types that keep nothing
    // ("[dispatch]", "[unknown]", "[illegal]", ...), and "[undefined:N]" for
    // any other type number.
    std::wstring toStringW() const;
    // toStringW narrowed by the library rule.
    std::string toString() const;

    bool asBool() const { return boolean_; }
    double asDouble() const { return double_; }
    // Never followed.
    void* asPointer() const { return pointer_; }
    std::int64_t asInt64() const { return signed_; }
    std::uint64_t asUInt64() const { return unsigned_; }
    std::int32_t type() const { return type_; }
    // Null unless the holder took over a VT_VARIANT.
    const WmiVariant* nested() const { return nested_.get(); }
    std::wstring textW() const { return text_; }
    std::string text() const;
    const std::vector<std::wstring>& arrayW() const { return list_; }
    std::vector<std::string> array() const;

private:
    bool boolean_ = false;
    double double_ = 0.0;
    void* pointer_ = nullptr;
    std::int64_t signed_ = 0;
    std::int32_t type_ = 0;
    std::uint64_t unsigned_ = 0;
    std::unique_ptr<WmiVariant> nested_;
    std::wstring text_;
    std::vector<std::wstring> list_;
};

// One result object: property name (the class's spelling) to its value.
using WmiRow = std::unordered_map<std::wstring, WmiVariant>;

class WmiQuery : public Base {
public:
    // New objects, owned by the caller (free them with delete). They are
    // always returned, connected or not.
    static WmiQuery* create(const std::string& nameSpace);
    static WmiQuery* createW(const std::wstring& nameSpace);
    // For "Root\CIMV2".
    static WmiQuery* createDefault();

    explicit WmiQuery(const std::wstring& nameSpace);
    ~WmiQuery();

    // Runs a query and returns this object. Not connected: nothing happens.
    // Otherwise the query text is emptied first; a failed query leaves it
    // empty and keeps the old rows; a successful one stores the text and
    // replaces all rows, in the provider's order. A property named twice in
    // one object keeps its first value.
    WmiQuery* execute(const std::string& query);
    WmiQuery* executeW(const std::wstring& query);

    // A copy of the named property (case-sensitive) of row n, when the object
    // is connected, holds a query text and has that row; else an empty holder.
    WmiVariant value(const std::string& name, std::uint32_t row) const;
    WmiVariant valueW(const std::wstring& name, std::uint32_t row) const;
    // The first entry of row 0 under the same conditions; an empty holder
    // when row 0 has no properties.
    WmiVariant firstValue() const;
    // Row n when a query text is held and the row exists (the connected flag
    // is not consulted); else an empty row.
    const WmiRow& row(std::uint32_t n) const;
    // The rows of the last successful query (they stay after a failed one).
    const std::vector<WmiRow>& rows() const { return rows_; }
    bool connected() const { return connected_; }
    // The last query that ran successfully; empty after a failed one.
    const std::wstring& queryText() const { return query_; }

    // An array with one object per row, each property's text stored with
    // JsonObject::setStringW; a document holding null when value lookups
    // would give nothing or there are no rows.
    JsonDocument toJson() const;

private:
    WmiRow emptyRow_;
    std::wstring query_;
    bool connected_ = false;
    platform::WmiConnection connection_;
    std::vector<WmiRow> rows_;
};

// The signed "AdapterRAM" of the first video controller; 0 when unknown.
std::int64_t videoAdapterMemory();

// --- WMI datetime ("yyyymmddHHMMSS.mmmmmmsUUU") --------------------------------

// Exactly 25 characters matching ^[0-9]{14}\.[0-9]{6}[+-][0-9]{3}$.
bool isWmiDateTime(const std::wstring& text);

struct WmiDateTime {
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t millisecond = 0;
    std::uint16_t minute = 0;
    std::uint16_t month = 0;
    std::uint16_t second = 0;
    std::uint16_t year = 0;

    WmiDateTime() = default;
    // The fields of a WMI datetime (the fraction's first three digits as the
    // millisecond; the offset from UTC ignored); all 0 for any other text.
    explicit WmiDateTime(const std::wstring& text);
    void clear();
    // "YYYY-MM-DD hh:mm:ss.mmm".
    std::wstring toStringW() const;
    std::string toString() const;
};

// The date text of a WMI datetime text ("0000-00-00 00:00:00.000" for any
// other text).
std::string wmiDateTimeText(const std::string& text);
std::wstring wmiDateTimeTextW(const std::wstring& text);

// --- Processor and memory counters ---------------------------------------------
// Each reader first runs initSystemCounters once for the process. The figures
// come fresh from /proc; a missing file or field gives 0. Meant for one
// thread, though concurrent calls are safe.

// Records the processor count, the time and this process's processor time,
// and takes the first sample of the system's processor counter.
void initSystemCounters();
// The busy share of all processors since the previous call, in percent; 0
// while the counter is not ready or no time passed.
double systemCpuUsage();
// This process's processor time since the previous call over the time
// passed, divided by the processor count, in percent.
double processCpuUsage();
std::uint64_t systemPhysicalMemoryUsed();
std::uint64_t systemPhysicalMemoryTotal();
// Commit memory: physical memory and swap.
std::uint64_t systemVirtualMemoryUsed();
std::uint64_t systemVirtualMemoryTotal();
// The resident set and the data size of this process.
std::uint64_t processPhysicalMemory();
std::uint64_t processVirtualMemory();

// --- Windows information tables ---------------------------------------------------
// Each turns a code into a display text. A 64-bit code whose upper 32 bits
// are not zero matches no row. Codes without a row give "?" unless noted.

std::wstring depPolicyName(long long code);
// Other codes: the decimal code and "-bit".
std::wstring encryptionLevelName(long long code);
std::wstring foregroundBoostName(long long code);
std::wstring productTypeName(long long code);
std::wstring languageName(long long code);
// One flag value only; a combination gives "?".
std::wstring productSuiteText(long long code);
std::wstring osTypeName(long long code);
std::wstring productRoleName(long long code);
std::wstring quantumLengthName(long long code);
std::wstring quantumTypeName(long long code);
// The names of the known set bits, lowest first, joined by ", "; "" for none.
std::wstring suiteMaskNames(std::uint32_t mask);
std::wstring availabilityName(long long code);
std::wstring configManagerErrorText(long long code);
std::wstring scanModeName(long long code);
// 0 and 6..256: "Driver value " and the decimal code; above 256: "?".
std::wstring ditherTypeName(long long code);
std::wstring videoArchitectureName(long long code);
std::wstring videoMemoryTypeName(long long code);
// Other codes: "VT_UNDEFINED_" and the decimal code.
std::wstring varTypeNameW(int type);
// Other codes: "Undefined" and the decimal code.
std::wstring varTypeShortNameW(int type);
std::string varTypeName(int type);
std::string varTypeShortName(int type);

} // namespace Trellum
