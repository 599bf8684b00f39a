#include "trellum/wmi.h"

#include "platform/system_counters.h"
#include "platform/system_messages.h"
#include "trellum/conversion.h"
#include "trellum/format.h"
#include "trellum/json.h"
#include "trellum/text.h"

#include <chrono>
#include <mutex>
#include <regex>

namespace Trellum {

namespace {

using namespace platform; // the VT_ type numbers

std::wstring upToNul(const std::wstring& text)
{
    return text.substr(0, text.find(L'\0'));
}

// The message of an error code: the system's text for the Win32 codes that
// HRESULTs 0x8007xxxx carry, else the fallbacks of the COM error object.
std::wstring errorMessage(std::uint32_t code)
{
    if ((code & 0xFFFF0000u) == 0x80070000u) {
        if (const char* text = systemMessageText(code & 0xFFFFu))
            return convert<std::wstring>(std::string(text));
    }
    if (code >= 0x80040201u && code <= 0x8004FFFFu)
        return convert<std::wstring>(format("IDispatch error #%d", static_cast<int>(code - 0x80040200u)));
    return convert<std::wstring>(format("Unknown error 0x%0X", code));
}

// "2023-12-25 14:30:5.123" style: the fields without padding; "" unless the
// text is a WMI datetime.
std::wstring unpaddedDate(const std::wstring& text)
{
    if (!isWmiDateTime(text))
        return std::wstring();
    const WmiDateTime t(text);
    return convert<std::wstring>(format("%u-%u-%u %u:%u:%u.%u", t.year, t.month, t.day, t.hour, t.minute, t.second,
                                        t.millisecond));
}

std::wstring listText(const std::vector<std::wstring>& list)
{
    std::wstring text = L"[";
    for (const std::wstring& element : list) {
        text += element;
        text += L", ";
    }
    return trimRightW(text, L", ") + L"]";
}

} // namespace

// --- WmiVariant ------------------------------------------------------------------

WmiVariant::WmiVariant(const platform::Variant& value) : type_(value.type)
{
    switch (value.type) {
    case VT_I2:
    case VT_I4:
    case VT_CY:
    case VT_I1:
    case VT_I8:
    case VT_INT:
    case VT_HRESULT:
        signed_ = value.signedValue;
        break;
    case VT_INT_PTR:
        signed_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.signedValue));
        break;
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL:
        double_ = value.realValue;
        break;
    case VT_DATE:
        text_ = unpaddedDate(value.text);
        break;
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR:
        text_ = upToNul(value.text);
        break;
    case VT_ERROR:
        text_ = errorMessage(static_cast<std::uint32_t>(value.unsignedValue));
        break;
    case VT_BOOL:
        boolean_ = static_cast<std::int16_t>(static_cast<std::uint16_t>(value.signedValue)) == -1;
        break;
    case VT_VARIANT:
        nested_ = std::make_unique<WmiVariant>(value.nested ? *value.nested : platform::Variant());
        break;
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
        unsigned_ = value.unsignedValue;
        break;
    case VT_UINT_PTR:
        unsigned_ = static_cast<std::uint32_t>(value.unsignedValue);
        break;
    case VT_PTR:
    case VT_ARRAY:
    case VT_BYREF:
        pointer_ = reinterpret_cast<void*>(static_cast<std::uintptr_t>(value.unsignedValue));
        break;
    case VT_ARRAY | VT_BSTR:
        for (const std::wstring& element : value.texts)
            list_.push_back(upToNul(element));
        break;
    default:
        break;
    }
}

WmiVariant::WmiVariant(const WmiVariant& other)
    : boolean_(other.boolean_), double_(other.double_), pointer_(other.pointer_), signed_(other.signed_),
      type_(other.type_), unsigned_(other.unsigned_),
      nested_(other.nested_ ? std::make_unique<WmiVariant>(*other.nested_) : nullptr), text_(other.text_),
      list_(other.list_)
{
}

WmiVariant& WmiVariant::operator=(const WmiVariant& other)
{
    if (this != &other) {
        WmiVariant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void WmiVariant::clear()
{
    boolean_ = false;
    double_ = 0.0;
    pointer_ = nullptr;
    signed_ = 0;
    type_ = 0;
    nested_.reset();
    text_.clear();
    list_.clear();
}

std::wstring WmiVariant::toStringW() const
{
    switch (type_) {
    case VT_EMPTY: return L"[empty]";
    case VT_NULL: return L"null";
    case VT_I2:
    case VT_I4:
    case VT_CY:
    case VT_I1:
    case VT_I8:
    case VT_INT:
    case VT_HRESULT:
    case VT_INT_PTR: return convert<std::wstring>(static_cast<long long>(signed_));
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL: return convert<std::wstring>(static_cast<long double>(double_));
    case VT_DATE:
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR:
    case VT_FILETIME: return text_;
    case VT_DISPATCH: return L"[dispatch]";
    case VT_ERROR: return L"Error: " + text_;
    case VT_BOOL: return boolean_ ? L"true" : L"false";
    case VT_VARIANT: return nested_ ? nested_->toStringW() : WmiVariant().toStringW();
    case VT_UNKNOWN: return L"[unknown]";
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
    case VT_UINT_PTR: return convert<std::wstring>(static_cast<unsigned long long>(unsigned_));
    case VT_VOID: return L"[void]";
    case VT_PTR: return L"[pointer]";
    case VT_SAFEARRAY: return L"[array:safe]";
    case VT_CARRAY: return L"[array:cstyle]";
    case VT_USERDEFINED: return L"[user]";
    case VT_RECORD: return L"[record]";
    case VT_BLOB: return L"[blob]";
    case VT_STREAM: return L"[stream]";
    case VT_STORAGE: return L"[storage]";
    case VT_STREAMED_OBJECT: return L"[object:streamed]";
    case VT_STORED_OBJECT: return L"[object:stored]";
    case VT_BLOB_OBJECT: return L"[object:blob]";
    case VT_CF: return L"[clipboard:format]";
    case VT_CLSID: return L"[clsid]";
    case VT_VERSIONED_STREAM: return L"[stream:versioned]";
    case VT_BSTR_BLOB: return L"[string:blob]";
    case VT_VECTOR: return L"[vector]";
    case VT_ARRAY: return L"[array]";
    case VT_ARRAY | VT_BSTR: return listText(list_);
    case VT_ARRAY | VT_VARIANT: return L"[array:variant]";
    case VT_BYREF: return L"[byref]";
    case VT_RESERVED: return L"[reserved]";
    case VT_ILLEGAL: return L"[illegal]";
    default: return L"[undefined:" + convert<std::wstring>(type_) + L"]";
    }
}

std::string WmiVariant::toString() const
{
    return Trellum::toString(toStringW());
}

std::string WmiVariant::text() const
{
    return Trellum::toString(text_);
}

std::vector<std::string> WmiVariant::array() const
{
    std::vector<std::string> out;
    out.reserve(list_.size());
    for (const std::wstring& element : list_)
        out.push_back(Trellum::toString(element));
    return out;
}

// --- WmiQuery --------------------------------------------------------------------

WmiQuery* WmiQuery::create(const std::string& nameSpace)
{
    return createW(convert<std::wstring>(nameSpace));
}

WmiQuery* WmiQuery::createW(const std::wstring& nameSpace)
{
    return new WmiQuery(nameSpace);
}

WmiQuery* WmiQuery::createDefault()
{
    return createW(L"Root\\CIMV2");
}

WmiQuery::WmiQuery(const std::wstring& nameSpace)
{
    connected_ = connection_.connect(nameSpace);
}

WmiQuery::~WmiQuery() = default;

WmiQuery* WmiQuery::execute(const std::string& query)
{
    return executeW(convert<std::wstring>(query));
}

WmiQuery* WmiQuery::executeW(const std::wstring& query)
{
    if (!connected_)
        return this;
    query_.clear();
    std::vector<platform::WmiObject> objects;
    if (!connection_.execQuery(query, objects))
        return this;
    query_ = query;
    rows_.clear();
    rows_.reserve(objects.size());
    for (const platform::WmiObject& object : objects) {
        WmiRow row;
        for (const auto& [name, value] : object)
            row.emplace(name, WmiVariant(value)); // a repeated name keeps its first value
        rows_.push_back(std::move(row));
    }
    return this;
}

WmiVariant WmiQuery::value(const std::string& name, std::uint32_t row) const
{
    return valueW(convert<std::wstring>(name), row);
}

WmiVariant WmiQuery::valueW(const std::wstring& name, std::uint32_t row) const
{
    if (!connected_ || query_.empty() || row >= rows_.size())
        return WmiVariant();
    const auto found = rows_[row].find(name);
    return found == rows_[row].end() ? WmiVariant() : found->second;
}

WmiVariant WmiQuery::firstValue() const
{
    if (!connected_ || query_.empty() || rows_.empty() || rows_[0].empty())
        return WmiVariant();
    return rows_[0].begin()->second;
}

const WmiRow& WmiQuery::row(std::uint32_t n) const
{
    if (query_.empty() || n >= rows_.size())
        return emptyRow_;
    return rows_[n];
}

JsonDocument WmiQuery::toJson() const
{
    if (!connected_ || query_.empty() || rows_.empty())
        return JsonDocument();
    JsonArray array;
    for (const WmiRow& row : rows_) {
        JsonObject object;
        for (const auto& [name, value] : row)
            object.setStringW(name, value.toStringW());
        array.addObject(object);
    }
    return JsonDocument(JsonValue(std::move(array)));
}

std::int64_t videoAdapterMemory()
{
    const std::unique_ptr<WmiQuery> query(WmiQuery::createW(L"Root\\CIMV2"));
    query->executeW(L"Select AdapterRAM from Win32_VideoController");
    return query->firstValue().asInt64();
}

// --- WMI datetime ------------------------------------------------------------------

bool isWmiDateTime(const std::wstring& text)
{
    static const std::wregex pattern(L"^[0-9]{14}\\.[0-9]{6}[+-][0-9]{3}$");
    return text.size() == 25 && std::regex_match(text, pattern);
}

WmiDateTime::WmiDateTime(const std::wstring& text)
{
    if (!isWmiDateTime(text))
        return;
    auto field = [&](std::size_t pos, std::size_t count) {
        return convert<unsigned short>(text.substr(pos, count));
    };
    year = field(0, 4);
    month = field(4, 2);
    day = field(6, 2);
    hour = field(8, 2);
    minute = field(10, 2);
    second = field(12, 2);
    millisecond = field(15, 3);
}

void WmiDateTime::clear()
{
    *this = WmiDateTime();
}

std::wstring WmiDateTime::toStringW() const
{
    return convert<std::wstring>(toString());
}

std::string WmiDateTime::toString() const
{
    return format("%04u-%02u-%02u %02u:%02u:%02u.%03u", year, month, day, hour, minute, second, millisecond);
}

std::string wmiDateTimeText(const std::string& text)
{
    return WmiDateTime(convert<std::wstring>(text)).toString();
}

std::wstring wmiDateTimeTextW(const std::wstring& text)
{
    return WmiDateTime(text).toStringW();
}

// --- Counters ------------------------------------------------------------------------

namespace {

struct Counters {
    std::once_flag once;
    std::mutex mutex;
    std::uint32_t processors = 1;
    std::chrono::steady_clock::time_point lastWall;
    std::uint64_t lastProcessMicros = 0;
    bool cpuReady = false;
    platform::CpuSample lastCpu;
};

Counters& counters()
{
    static Counters state;
    return state;
}

} // namespace

void initSystemCounters()
{
    Counters& c = counters();
    std::call_once(c.once, [&c] {
        c.processors = platform::processorCount();
        c.lastWall = std::chrono::steady_clock::now();
        c.lastProcessMicros = platform::processCpuMicroseconds();
        c.cpuReady = platform::readCpuSample(c.lastCpu);
    });
}

double systemCpuUsage()
{
    initSystemCounters();
    Counters& c = counters();
    const std::lock_guard<std::mutex> lock(c.mutex);
    platform::CpuSample now;
    if (!c.cpuReady || !platform::readCpuSample(now))
        return 0.0;
    const double usage = platform::cpuUsagePercent(c.lastCpu, now);
    c.lastCpu = now;
    return usage;
}

double processCpuUsage()
{
    initSystemCounters();
    Counters& c = counters();
    const std::lock_guard<std::mutex> lock(c.mutex);
    const auto wall = std::chrono::steady_clock::now();
    const std::uint64_t process = platform::processCpuMicroseconds();
    const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(wall - c.lastWall).count();
    const std::uint64_t used = process > c.lastProcessMicros ? process - c.lastProcessMicros : 0;
    c.lastWall = wall;
    c.lastProcessMicros = process;
    // Two readings within one clock tick have no time between them: the
    // division would give infinity or NaN (0 / 0) as the usage, so such a
    // reading reports 0.
    if (passed <= 0)
        return 0.0;
    return static_cast<double>(used) / static_cast<double>(passed) / c.processors * 100.0;
}

namespace {

// The memory figures, read like every figure after the counters are set up.
platform::MemoryInfo memoryInfo()
{
    initSystemCounters();
    return platform::readMemInfo();
}

platform::ProcessMemory processMemory()
{
    initSystemCounters();
    return platform::readProcessMemory();
}

} // namespace

std::uint64_t systemPhysicalMemoryUsed()
{
    return memoryInfo().physicalUsed();
}

std::uint64_t systemPhysicalMemoryTotal()
{
    return memoryInfo().physicalTotal();
}

std::uint64_t systemVirtualMemoryUsed()
{
    return memoryInfo().commitUsed();
}

std::uint64_t systemVirtualMemoryTotal()
{
    return memoryInfo().commitTotal();
}

std::uint64_t processPhysicalMemory()
{
    return processMemory().resident;
}

std::uint64_t processVirtualMemory()
{
    return processMemory().data;
}

} // namespace Trellum
