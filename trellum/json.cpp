#include "trellum/json.h"

#include "platform/wide.h"
#include "trellum/conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Trellum {

// Vectors of values and the parser's level stack move their elements when
// they grow; a throwing move would make them copy whole subtrees instead.
static_assert(std::is_nothrow_move_constructible_v<JsonValue>);
static_assert(std::is_nothrow_move_assignable_v<JsonValue>);

// --- Escaping ----------------------------------------------------------------

namespace {

// Appends one character in its escaped form.
void escapeUnit(std::wstring& out, wchar_t c)
{
    switch (c) {
    case L'"': out += L"\\\""; break;
    case L'/': out += L"\\/"; break;
    case L'\\': out += L"\\\\"; break;
    case L'\b': out += L"\\b"; break;
    case L'\f': out += L"\\f"; break;
    case L'\n': out += L"\\n"; break;
    case L'\r': out += L"\\r"; break;
    case L'\t': out += L"\\t"; break;
    default: out += c; break;
    }
}

} // namespace

std::wstring jsonEscape(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    for (wchar_t c : text)
        escapeUnit(out, c);
    return out;
}

std::wstring jsonEscape(const std::string& text)
{
    return jsonEscape(platform::widen(text));
}

// --- The tree's byte form ----------------------------------------------------------
//
// A text of units is kept as bytes: each unit as UTF-8 would write a code point
// of that number (longer forms past 0x10FFFF, so any 32-bit unit fits). The
// form is self-delimiting and its byte order is the units' order, so keys
// compare and sort as bytes, and ASCII is kept as it stands.

namespace {

using Unit = std::uint32_t;

inline Unit unitOf(char c) { return static_cast<Unit>(platform::widenByte(c)); }
inline Unit unitOf(wchar_t c) { return static_cast<Unit>(c); }

// Appends one unit in the byte form.
void appendUnit(std::string& out, Unit u)
{
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
        return;
    }
    int more;
    unsigned lead;
    if (u < 0x800) {
        more = 1;
        lead = 0xC0 | (u >> 6);
    } else if (u < 0x10000) {
        more = 2;
        lead = 0xE0 | (u >> 12);
    } else if (u < 0x200000) {
        more = 3;
        lead = 0xF0 | (u >> 18);
    } else if (u < 0x4000000) {
        more = 4;
        lead = 0xF8 | (u >> 24);
    } else if (u < 0x80000000u) {
        more = 5;
        lead = 0xFC | (u >> 30);
    } else {
        more = 6;
        lead = 0xFE;
    }
    out.push_back(static_cast<char>(lead));
    for (int shift = 6 * (more - 1); shift >= 0; shift -= 6)
        out.push_back(static_cast<char>(0x80 | ((u >> shift) & 0x3F)));
}

// The unit that begins at text[i]; i moves past it.
inline Unit nextUnit(const std::string& text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int more;
    Unit u;
    if (lead < 0xE0) {
        more = 1;
        u = lead & 0x1F;
    } else if (lead < 0xF0) {
        more = 2;
        u = lead & 0x0F;
    } else if (lead < 0xF8) {
        more = 3;
        u = lead & 0x07;
    } else if (lead < 0xFC) {
        more = 4;
        u = lead & 0x03;
    } else if (lead < 0xFE) {
        more = 5;
        u = lead & 0x01;
    } else {
        more = 6;
        u = 0;
    }
    for (; more > 0 && i < text.size(); --more)
        u = (u << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return u;
}

// The number of units in a text of the byte form.
std::size_t unitCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string fromNarrow(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        appendUnit(out, unitOf(c));
    return out;
}

std::string fromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
        appendUnit(out, unitOf(c));
    return out;
}

std::wstring toWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(static_cast<wchar_t>(nextUnit(text, i)));
    return out;
}

std::string toNarrow(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(platform::narrowUnit(static_cast<wchar_t>(nextUnit(text, i))));
    return out;
}

// Appends one unit in its escaped form (see jsonEscape).
void appendEscaped(std::string& out, Unit c)
{
    switch (c) {
    case '"': out += "\\\""; break;
    case '/': out += "\\/"; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: appendUnit(out, c); break;
    }
}

template <typename Char>
std::string escapedForm(const std::basic_string<Char>& plain)
{
    std::string out;
    out.reserve(plain.size() + plain.size() / 8);
    for (const Char c : plain)
        appendEscaped(out, unitOf(c));
    return out;
}

// Resolves escapes unit by unit (see jsonUnescape), handing each unit of
// the plain text to put.
class Unescaper {
public:
    template <typename Put>
    void operator()(Unit c, Put&& put)
    {
        if (!escaped_) {
            if (c == '\\')
                escaped_ = true;
            else
                put(c);
            return;
        }
        escaped_ = false;
        switch (c) {
        case 'b': put(Unit('\b')); break;
        case 'f': put(Unit('\f')); break;
        case 'n': put(Unit('\n')); break;
        case 'r': put(Unit('\r')); break;
        case 't': put(Unit('\t')); break;
        case 'u':
            put(Unit('\\'));
            put(Unit('u'));
            break;
        default: put(c); break;
        }
    }

private:
    bool escaped_ = false;
};

// The plain text of an escaped text in the byte form, as wide or narrow
// text.
template <typename Out>
Out unescapedForm(const std::string& escaped)
{
    Out out;
    out.reserve(escaped.size());
    Unescaper unescape;
    const auto put = [&out](Unit u) {
        if constexpr (std::is_same_v<Out, std::string>)
            out.push_back(platform::narrowUnit(static_cast<wchar_t>(u)));
        else
            out.push_back(static_cast<wchar_t>(u));
    };
    for (std::size_t i = 0; i < escaped.size();)
        unescape(nextUnit(escaped, i), put);
    return out;
}

std::uint32_t atLeast24(std::size_t length)
{
    return static_cast<std::uint32_t>(std::max<std::size_t>(24, length));
}

} // namespace

// The parser's and the writer's way into the tree.
struct JsonAccess {
    static const std::string& text(const JsonNumber& number) { return number.text_; }
    static const std::string& text(const JsonString& string) { return string.text_; }
    static JsonValue number(std::string text)
    {
        JsonNumber number;
        number.text_ = std::move(text);
        return JsonValue(std::move(number));
    }
    static JsonValue string(std::string escaped)
    {
        JsonString string;
        string.text_ = std::move(escaped);
        return JsonValue(std::move(string));
    }
    static JsonNumber numberOf(std::string text)
    {
        JsonNumber number;
        number.text_ = std::move(text);
        return number;
    }
    static JsonString stringOf(std::string escaped)
    {
        JsonString string;
        string.text_ = std::move(escaped);
        return string;
    }
};

// --- Numbers and strings -------------------------------------------------------

JsonNumber::JsonNumber(const std::string& literal) : text_(fromNarrow(literal)) {}
JsonNumber::JsonNumber(const std::wstring& literal) : text_(fromWide(literal)) {}
JsonNumber::JsonNumber(double value) : text_(fromNarrow(Trellum::toString(value))) {}
JsonNumber::JsonNumber(float value) : text_(fromNarrow(Trellum::toString(value))) {}
JsonNumber::JsonNumber(int value) : text_(fromNarrow(Trellum::toString(value))) {}
JsonNumber::JsonNumber(long value) : text_(fromNarrow(Trellum::toString(value))) {}

std::string JsonNumber::toString() const
{
    return toNarrow(text_);
}

std::wstring JsonNumber::toWString() const
{
    return toWide(text_);
}

namespace {

// The plain form most numbers have (an optional '-', then a digit, and no
// "0x"), read by std::from_chars straight from the tree's bytes: no locale,
// no temporary text. Any other text, and any read that does not succeed
// cleanly, goes to the standard routines, whose results and exceptions are
// the contract; where both read a text they give the same value.
bool plainNumberStart(const std::string& text)
{
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return false;
    return !(text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X'));
}

template <typename Floating>
bool fastFloating(const std::string& text, Floating& value)
{
    if (!plainNumberStart(text))
        return false;
    const char* const begin = text.data();
    const auto [end, error] = std::from_chars(begin, begin + text.size(), value);
    if (error != std::errc())
        return false;
    if (std::isnormal(value))
        return true;
    if (value != 0)
        return false; // below the normal range: the standard routine decides
    // A zero read from digits that are all zero (not an underflow).
    for (const char* p = begin; p != end && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9')
            return false;
    return true;
}

bool fastInteger(const std::string& text, std::int32_t& value)
{
    if (!plainNumberStart(text))
        return false;
    return std::from_chars(text.data(), text.data() + text.size(), value, 10).ec == std::errc();
}

} // namespace

double JsonNumber::toDouble() const
{
    double value = 0;
    if (fastFloating(text_, value))
        return value;
    return convert<double>(toWide(text_));
}

float JsonNumber::toFloat() const
{
    float value = 0;
    if (fastFloating(text_, value))
        return value;
    return convert<float>(toWide(text_));
}

int JsonNumber::toInt() const
{
    std::int32_t value = 0;
    if (fastInteger(text_, value))
        return value;
    return convert<int>(toWide(text_));
}

std::int32_t JsonNumber::toLong() const
{
    std::int32_t value = 0;
    if (fastInteger(text_, value))
        return value;
    return static_cast<std::int32_t>(convert<long>(toWide(text_)));
}

bool JsonNumber::isEmpty() const
{
    return text_.empty();
}

std::uint32_t JsonNumber::sizeEstimate() const
{
    return atLeast24(unitCount(text_));
}

JsonString::JsonString(const std::string& plain) : text_(escapedForm(plain)) {}
JsonString::JsonString(const std::wstring& plain) : text_(escapedForm(plain)) {}

std::string JsonString::toString() const
{
    return unescapedForm<std::string>(text_);
}

std::wstring JsonString::toWString() const
{
    return unescapedForm<std::wstring>(text_);
}

std::wstring JsonString::escapedW() const
{
    return toWide(text_);
}

bool JsonString::isEmpty() const
{
    return text_.empty();
}

std::uint32_t JsonString::sizeEstimate() const
{
    return atLeast24(unitCount(text_));
}

// --- Values and documents ----------------------------------------------------------

JsonValue::JsonValue(JsonArray value) : data_(std::in_place_type<JsonArray>, std::move(value)) {}
JsonValue::JsonValue(bool value) : data_(std::in_place_type<bool>, value) {}
JsonValue::JsonValue(JsonNumber value) : data_(std::in_place_type<JsonNumber>, std::move(value)) {}
JsonValue::JsonValue(JsonObject value) : data_(std::in_place_type<JsonObject>, std::move(value)) {}
JsonValue::JsonValue(JsonString escaped) : data_(std::in_place_type<JsonString>, std::move(escaped)) {}

namespace {

// The part a value holds, or the part's default.
template <typename Part, typename Data>
const Part& partOf(const Data& data)
{
    static const Part none{};
    const Part* held = std::get_if<Part>(&data);
    return held ? *held : none;
}

template <typename Part, typename Data>
Part takePart(Data& data)
{
    Part* held = std::get_if<Part>(&data);
    return held ? std::move(*held) : Part();
}

} // namespace

const JsonArray& JsonValue::array() const& { return partOf<JsonArray>(data_); }
const JsonNumber& JsonValue::number() const& { return partOf<JsonNumber>(data_); }
const JsonObject& JsonValue::object() const& { return partOf<JsonObject>(data_); }
const JsonString& JsonValue::string() const& { return partOf<JsonString>(data_); }
JsonArray JsonValue::array() && { return takePart<JsonArray>(data_); }
JsonNumber JsonValue::number() && { return takePart<JsonNumber>(data_); }
JsonObject JsonValue::object() && { return takePart<JsonObject>(data_); }
JsonString JsonValue::string() && { return takePart<JsonString>(data_); }

bool JsonValue::boolean() const
{
    const bool* held = std::get_if<bool>(&data_);
    return held && *held;
}

std::uint32_t JsonValue::sizeEstimate() const
{
    return number().sizeEstimate() + 5 + string().sizeEstimate() + object().sizeEstimate() + array().sizeEstimate();
}

std::wstring JsonMember::keyW() const
{
    return toWide(key);
}

JsonDocument::JsonDocument(JsonValue content) : value(std::move(content)) {}

// --- Arrays ------------------------------------------------------------------------

namespace {

// The element at index, or null past the end.
const JsonValue* elementAt(const std::vector<JsonValue>& values, std::uint32_t index)
{
    return index < values.size() ? &values[index] : nullptr;
}

// Replaces the element at index with value when the index exists.
void replaceAt(std::vector<JsonValue>& values, std::uint32_t index, JsonValue value)
{
    if (index < values.size())
        values[index] = std::move(value);
}

} // namespace

void JsonArray::addArray(const JsonArray& value) { values.emplace_back(value); }
void JsonArray::addBool(bool value) { values.emplace_back(value); }
void JsonArray::addDouble(double value) { values.emplace_back(JsonNumber(value)); }
void JsonArray::addFloat(float value) { values.emplace_back(JsonNumber(value)); }
void JsonArray::addInt(int value) { values.emplace_back(JsonNumber(value)); }
void JsonArray::addLong(long value) { values.emplace_back(JsonNumber(value)); }
void JsonArray::addNull() { values.emplace_back(); }
void JsonArray::addNumber(const JsonNumber& value) { values.emplace_back(value); }
void JsonArray::addObject(const JsonObject& value) { values.emplace_back(value); }
void JsonArray::addString(const std::string& plain) { values.emplace_back(JsonString(plain)); }
void JsonArray::addString(const std::wstring& plain) { values.emplace_back(JsonString(plain)); }
void JsonArray::addString(const JsonString& escaped) { values.emplace_back(escaped); }

bool JsonArray::has(std::uint32_t index) const
{
    return index < values.size();
}

JsonArray JsonArray::getArray(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->array() : JsonArray();
}

bool JsonArray::getBool(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->boolean() : false;
}

double JsonArray::getDouble(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number().toDouble() : 0.0;
}

float JsonArray::getFloat(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number().toFloat() : 0.0f;
}

int JsonArray::getInt(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number().toInt() : 0;
}

std::int32_t JsonArray::getLong(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number().toLong() : 0;
}

bool JsonArray::isNull(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->type() == JsonType::Null : true;
}

JsonNumber JsonArray::getNumber(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number() : JsonNumber();
}

JsonObject JsonArray::getObject(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->object() : JsonObject();
}

std::string JsonArray::getString(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->string().toString() : std::string();
}

std::wstring JsonArray::getStringW(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->string().toWString() : std::wstring();
}

template <>
std::string JsonArray::get<std::string>(std::uint32_t index) const
{
    return getString(index);
}

void JsonArray::setArray(std::uint32_t index, const JsonArray& value) { replaceAt(values, index, JsonValue(value)); }
void JsonArray::setBool(std::uint32_t index, bool value) { replaceAt(values, index, JsonValue(value)); }
void JsonArray::setDouble(std::uint32_t index, double value) { replaceAt(values, index, JsonValue(JsonNumber(value))); }
void JsonArray::setFloat(std::uint32_t index, float value) { replaceAt(values, index, JsonValue(JsonNumber(value))); }
void JsonArray::setInt(std::uint32_t index, int value) { replaceAt(values, index, JsonValue(JsonNumber(value))); }
void JsonArray::setLong(std::uint32_t index, long value) { replaceAt(values, index, JsonValue(JsonNumber(value))); }
void JsonArray::setNull(std::uint32_t index) { replaceAt(values, index, JsonValue()); }
void JsonArray::setNumber(std::uint32_t index, const JsonNumber& value) { replaceAt(values, index, JsonValue(value)); }
void JsonArray::setObject(std::uint32_t index, const JsonObject& value) { replaceAt(values, index, JsonValue(value)); }

void JsonArray::setString(std::uint32_t index, const std::string& plain)
{
    replaceAt(values, index, JsonValue(JsonString(plain)));
}

void JsonArray::setString(std::uint32_t index, const std::wstring& plain)
{
    replaceAt(values, index, JsonValue(JsonString(plain)));
}

void JsonArray::setString(std::uint32_t index, const JsonString& escaped)
{
    replaceAt(values, index, JsonValue(escaped));
}

std::uint32_t JsonArray::sizeEstimate() const
{
    std::uint32_t total = 12;
    for (const JsonValue& v : values)
        total += v.sizeEstimate();
    return total;
}

// --- Objects -------------------------------------------------------------------

namespace {

using Members = std::vector<JsonMember>;

bool keyBefore(const JsonMember& member, const std::string& key)
{
    return member.key < key;
}

// The member's value under a key in the byte form, or null when missing.
const JsonValue* memberAt(const Members& members, const std::string& key)
{
    const auto at = std::lower_bound(members.begin(), members.end(), key, keyBefore);
    return at != members.end() && at->key == key ? &at->value : nullptr;
}

// Inserts value under key unless the key is present.
void insertOnly(Members& members, std::string key, JsonValue value)
{
    if (members.empty() || members.back().key < key) {
        members.push_back(JsonMember{std::move(key), std::move(value)});
        return;
    }
    const auto at = std::lower_bound(members.begin(), members.end(), key, keyBefore);
    if (at->key != key)
        members.insert(at, JsonMember{std::move(key), std::move(value)});
}

const JsonValue* memberAt(const Members& members, const std::wstring& key)
{
    return memberAt(members, fromWide(key));
}

const JsonValue* memberAtNarrow(const Members& members, const std::string& key)
{
    return memberAt(members, fromNarrow(key));
}

} // namespace

const JsonValue* JsonObject::find(const std::string& key) const { return memberAtNarrow(members, key); }
const JsonValue* JsonObject::find(const std::wstring& key) const { return memberAt(members, key); }

bool JsonObject::has(const std::string& key) const { return find(key) != nullptr; }
bool JsonObject::has(const std::wstring& key) const { return find(key) != nullptr; }

JsonArray JsonObject::getArray(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->array() : JsonArray();
}
JsonArray JsonObject::getArray(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->array() : JsonArray();
}

bool JsonObject::getBool(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->boolean() : false;
}
bool JsonObject::getBool(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->boolean() : false;
}

double JsonObject::getDouble(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toDouble() : 0.0;
}
double JsonObject::getDouble(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toDouble() : 0.0;
}

float JsonObject::getFloat(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toFloat() : 0.0f;
}
float JsonObject::getFloat(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toFloat() : 0.0f;
}

int JsonObject::getInt(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toInt() : 0;
}
int JsonObject::getInt(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toInt() : 0;
}

std::int32_t JsonObject::getLong(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toLong() : 0;
}
std::int32_t JsonObject::getLong(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number().toLong() : 0;
}

bool JsonObject::isNull(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->type() == JsonType::Null : true;
}
bool JsonObject::isNull(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->type() == JsonType::Null : true;
}

JsonNumber JsonObject::getNumber(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number() : JsonNumber();
}
JsonNumber JsonObject::getNumber(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->number() : JsonNumber();
}

JsonObject JsonObject::getObject(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->object() : JsonObject();
}
JsonObject JsonObject::getObject(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->object() : JsonObject();
}

std::string JsonObject::getString(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->string().toString() : std::string();
}
std::string JsonObject::getString(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->string().toString() : std::string();
}

std::wstring JsonObject::getStringW(const std::string& key) const
{
    const JsonValue* v = find(key);
    return v ? v->string().toWString() : std::wstring();
}
std::wstring JsonObject::getStringW(const std::wstring& key) const
{
    const JsonValue* v = find(key);
    return v ? v->string().toWString() : std::wstring();
}

template <>
std::string JsonObject::get<std::string>(const std::string& key) const
{
    return getString(key);
}

template <>
std::string JsonObject::get<std::string>(const std::wstring& key) const
{
    return getString(key);
}

void JsonObject::setArray(const std::string& key, const JsonArray& value) { insertOnly(members, fromNarrow(key), JsonValue(value)); }
void JsonObject::setArray(const std::wstring& key, const JsonArray& value) { insertOnly(members, fromWide(key), JsonValue(value)); }
void JsonObject::setBool(const std::string& key, bool value) { insertOnly(members, fromNarrow(key), JsonValue(value)); }
void JsonObject::setBool(const std::wstring& key, bool value) { insertOnly(members, fromWide(key), JsonValue(value)); }

void JsonObject::setDouble(const std::string& key, double value)
{
    insertOnly(members, fromNarrow(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setDouble(const std::wstring& key, double value)
{
    insertOnly(members, fromWide(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setFloat(const std::string& key, float value)
{
    insertOnly(members, fromNarrow(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setFloat(const std::wstring& key, float value)
{
    insertOnly(members, fromWide(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setInt(const std::string& key, int value)
{
    insertOnly(members, fromNarrow(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setInt(const std::wstring& key, int value)
{
    insertOnly(members, fromWide(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setLong(const std::string& key, long value)
{
    insertOnly(members, fromNarrow(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setLong(const std::wstring& key, long value)
{
    insertOnly(members, fromWide(key), JsonValue(JsonNumber(value)));
}
void JsonObject::setNull(const std::string& key) { insertOnly(members, fromNarrow(key), JsonValue()); }
void JsonObject::setNull(const std::wstring& key) { insertOnly(members, fromWide(key), JsonValue()); }

void JsonObject::setNumber(const std::string& key, const JsonNumber& value)
{
    insertOnly(members, fromNarrow(key), JsonValue(value));
}
void JsonObject::setNumber(const std::wstring& key, const JsonNumber& value)
{
    insertOnly(members, fromWide(key), JsonValue(value));
}
void JsonObject::setObject(const std::string& key, const JsonObject& value)
{
    insertOnly(members, fromNarrow(key), JsonValue(value));
}
void JsonObject::setObject(const std::wstring& key, const JsonObject& value)
{
    insertOnly(members, fromWide(key), JsonValue(value));
}

void JsonObject::setString(const std::string& key, const std::string& plain)
{
    insertOnly(members, fromNarrow(key), JsonValue(JsonString(plain)));
}

void JsonObject::setString(const std::string& key, const std::wstring& plain)
{
    insertOnly(members, fromNarrow(key), JsonValue(JsonString(plain)));
}

void JsonObject::setString(const std::string& key, const JsonString& escaped)
{
    insertOnly(members, fromNarrow(key), JsonValue(escaped));
}

void JsonObject::setString(const std::wstring& key, const JsonString& escaped)
{
    insertOnly(members, fromWide(key), JsonValue(escaped));
}

void JsonObject::setStringW(const std::wstring& key, const std::wstring& plain)
{
    insertOnly(members, fromWide(key), JsonValue(JsonString(plain)));
}

std::uint32_t JsonObject::sizeEstimate() const
{
    std::uint32_t total = 8;
    for (const JsonMember& member : members)
        total += static_cast<std::uint32_t>(unitCount(member.key)) + member.value.sizeEstimate();
    return total;
}

// --- Writer --------------------------------------------------------------------
//
// Written straight into the text asked for: the narrow forms cut each unit to
// its low byte as it is written, runs of ASCII are copied whole.

namespace {

inline void put(std::wstring& out, char c) { out.push_back(static_cast<wchar_t>(c)); }
inline void put(std::string& out, char c) { out.push_back(c); }
inline void putUnit(std::wstring& out, Unit u) { out.push_back(static_cast<wchar_t>(u)); }
inline void putUnit(std::string& out, Unit u) { out.push_back(platform::narrowUnit(static_cast<wchar_t>(u))); }

// A text of the byte form, unit by unit.
template <typename Out>
void putText(Out& out, const std::string& text)
{
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        if constexpr (std::is_same_v<Out, std::string>) {
            std::size_t ascii = i;
            while (ascii < size && static_cast<unsigned char>(text[ascii]) < 0x80)
                ++ascii;
            out.append(text, i, ascii - i);
            i = ascii;
            if (i == size)
                break;
        }
        putUnit(out, nextUnit(text, i));
    }
}

template <typename Out>
void putAscii(Out& out, const char* text)
{
    for (; *text != '\0'; ++text)
        out.push_back(static_cast<typename Out::value_type>(*text));
}

inline bool needsEscape(unsigned char c)
{
    return c == '"' || c == '/' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t';
}

// A plain text of the byte form in its escaped form.
template <typename Out>
void putEscaped(Out& out, const std::string& plain)
{
    std::size_t i = 0;
    const std::size_t size = plain.size();
    while (i < size) {
        if constexpr (std::is_same_v<Out, std::string>) {
            std::size_t run = i;
            while (run < size && static_cast<unsigned char>(plain[run]) < 0x80 &&
                   !needsEscape(static_cast<unsigned char>(plain[run])))
                ++run;
            out.append(plain, i, run - i);
            i = run;
            if (i == size)
                break;
        }
        switch (const Unit c = nextUnit(plain, i)) {
        case '"': putAscii(out, "\\\""); break;
        case '/': putAscii(out, "\\/"); break;
        case '\\': putAscii(out, "\\\\"); break;
        case '\b': putAscii(out, "\\b"); break;
        case '\f': putAscii(out, "\\f"); break;
        case '\n': putAscii(out, "\\n"); break;
        case '\r': putAscii(out, "\\r"); break;
        case '\t': putAscii(out, "\\t"); break;
        default: putUnit(out, c); break;
        }
    }
}

template <typename Out>
void write(const JsonValue& value, Out& out);

template <typename Out>
void write(const JsonArray& value, Out& out)
{
    put(out, '[');
    bool first = true;
    for (const JsonValue& v : value.values) {
        if (!first)
            put(out, ',');
        first = false;
        write(v, out);
    }
    put(out, ']');
}

template <typename Out>
void write(const JsonObject& value, Out& out)
{
    put(out, '{');
    bool first = true;
    for (const JsonMember& member : value.members) {
        if (!first)
            put(out, ',');
        first = false;
        put(out, '"');
        putEscaped(out, member.key);
        putAscii(out, "\":");
        write(member.value, out);
    }
    put(out, '}');
}

template <typename Out>
void write(const JsonString& value, Out& out)
{
    put(out, '"');
    putText(out, JsonAccess::text(value));
    put(out, '"');
}

template <typename Out>
void write(bool value, Out& out)
{
    putAscii(out, value ? "true" : "false");
}

template <typename Out>
void write(const JsonValue& value, Out& out)
{
    switch (value.type()) {
    case JsonType::Array: write(value.array(), out); break;
    case JsonType::Bool: write(value.boolean(), out); break;
    case JsonType::Number: putText(out, JsonAccess::text(value.number())); break;
    case JsonType::String: write(value.string(), out); break;
    case JsonType::Object: write(value.object(), out); break;
    default: putAscii(out, "null"); break;
    }
}

template <typename Out, typename T>
Out written(const T& value)
{
    Out out;
    write(value, out);
    return out;
}

} // namespace

std::wstring jsonStringifyW() { return L"null"; }
std::wstring jsonStringifyW(const JsonValue& value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(const JsonArray& value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(const JsonObject& value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(const JsonNumber& value) { return value.toWString(); }
std::wstring jsonStringifyW(const JsonString& value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(bool value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(const JsonDocument& document) { return written<std::wstring>(document.value); }

std::string jsonStringify() { return "null"; }
std::string jsonStringify(const JsonValue& value) { return written<std::string>(value); }
std::string jsonStringify(const JsonArray& value) { return written<std::string>(value); }
std::string jsonStringify(const JsonObject& value) { return written<std::string>(value); }
std::string jsonStringify(const JsonNumber& value) { return value.toString(); }
std::string jsonStringify(const JsonString& value) { return written<std::string>(value); }
std::string jsonStringify(bool value) { return written<std::string>(value); }
std::string jsonStringify(const JsonDocument& document) { return written<std::string>(document.value); }

// --- Parser ----------------------------------------------------------------------

namespace {

// Containers a text may open, the outermost counting as 1. Deeper text is
// refused as a whole: nothing a web service sends comes close.
constexpr std::size_t maxNesting = 512;

// The escaped form the tree keeps for the raw text between two quotes: the
// same as jsonEscape(jsonUnescape(raw)), made in one pass. Most strings need
// no change and are copied as they stand.
template <typename Char>
void storeEscaped(const Char* raw, std::size_t size, std::string& out)
{
    const auto plainAscii = [](Char c) {
        return c >= Char(0) && c < Char(0x80) && !needsEscape(static_cast<unsigned char>(c));
    };
    out.clear();
    std::size_t i = 0;
    while (i < size && plainAscii(raw[i]))
        ++i;
    out.reserve(size + (i < size ? size / 8 : 0));
    if constexpr (std::is_same_v<Char, char>) {
        out.assign(raw, i);
    } else {
        for (std::size_t k = 0; k < i; ++k)
            out.push_back(static_cast<char>(raw[k]));
    }
    for (; i < size; ++i) {
        const Unit c = unitOf(raw[i]);
        if (c != '\\') {
            appendEscaped(out, c);
            continue;
        }
        if (++i == size)
            break; // a lone trailing backslash gives nothing
        switch (const Unit e = unitOf(raw[i])) {
        case 'b': out += "\\b"; break;
        case 'f': out += "\\f"; break;
        case 'n': out += "\\n"; break;
        case 'r': out += "\\r"; break;
        case 't': out += "\\t"; break;
        case 'u': out += "\\\\u"; break; // "\u" is kept as two characters
        default: appendEscaped(out, e); break;
        }
    }
}

// The plain text of the raw text between two quotes, in the byte form:
// jsonUnescape(raw).
template <typename Char>
void storePlain(const Char* raw, std::size_t size, std::string& out)
{
    out.clear();
    out.reserve(size);
    Unescaper unescape;
    const auto put = [&out](Unit u) { appendUnit(out, u); };
    for (std::size_t i = 0; i < size; ++i)
        unescape(unitOf(raw[i]), put);
}

// A lenient scanner: one level of state per open container, all levels
// sharing the text and the position. A nested container starts a new level
// on its own opening bracket; when it closes, its array or object becomes
// the enclosing level's "last array" or "last object", and the enclosing
// level goes on just past the closing bracket. The levels live on a heap
// stack, not the call stack, so hostile nesting cannot overflow it. The text
// is read where it lies: a string or a number is remembered as where its raw
// characters begin and end, and turned into the tree's form once, when it is
// stored. The elements and members of the open containers wait on two
// stacks shared by every level (a nested container's on top of its parent's)
// and move into a list of their exact size when their container closes, so a
// container costs one allocation, whatever its length.
struct Level {
    bool inString = false;
    bool escape = false;
    bool arrayMode = false;
    bool objectMode = false;
    bool boolSeen = false;
    bool nullSeen = false;
    bool numberStarted = false;
    // The key was stored already: every later store under it finds it
    // present and stores nothing.
    bool keyStored = false;
    // The members so far are in key order, each key once. Replies list their
    // keys in order; other texts are put in order when the object closes.
    bool inOrder = true;
    // The pending number's characters are not one run of the text (white
    // space or other characters came between them): they are in numberText.
    bool numberSplit = false;
    JsonType pending = JsonType::Null; // what the next ',' or closing bracket stores
    bool pendingBool = false;
    std::string key;               // plain key of the pending member
    std::string numberText;        // characters of the pending number, when split
    std::size_t numberBegin = 0;   // raw characters of the pending number,
    std::size_t numberEnd = 0;     // when one run: [begin, end)
    std::size_t stringBegin = 0;   // raw characters of the last string,
    std::size_t stringEnd = 0;     // escapes as written: [begin, end)
    std::size_t firstElement = 0;  // where this level's elements begin on the stack
    std::size_t firstMember = 0;   // where this level's members begin on the stack
    JsonArray lastArray;           // the last nested array closed at this level
    JsonObject lastObject;         // the last nested object closed at this level
    JsonValue result;
};

// A run of number characters no text position reaches: the next number
// character starts a text of its own.
constexpr std::size_t noNumberRun = static_cast<std::size_t>(-1);

template <typename Char>
class Scanner {
public:
    Scanner(const Char* text, std::size_t length) : text_(text), length_(length) {}

    JsonValue parse(std::uint32_t& position);

private:
    // The value the pending kind names. The last array and last object are
    // moved out: the pending kind only names them again after a new nested
    // container has replaced them, so taking a value that is then not stored
    // changes nothing later.
    JsonValue takePending(Level& level)
    {
        switch (level.pending) {
        case JsonType::Array: return JsonValue(std::move(level.lastArray));
        case JsonType::Bool: return JsonValue(level.pendingBool);
        case JsonType::Number: {
            // Taken once: a new number starts its text afresh.
            if (level.numberSplit) {
                JsonValue value = JsonAccess::number(std::move(level.numberText));
                level.numberText.clear();
                level.numberSplit = false;
                level.numberBegin = level.numberEnd = noNumberRun;
                return value;
            }
            std::string text;
            if constexpr (std::is_same_v<Char, char>) {
                text.assign(text_ + level.numberBegin, level.numberEnd - level.numberBegin);
            } else {
                text.reserve(level.numberEnd - level.numberBegin);
                for (std::size_t k = level.numberBegin; k < level.numberEnd; ++k)
                    text.push_back(static_cast<char>(text_[k]));
            }
            level.numberBegin = level.numberEnd = noNumberRun;
            return JsonAccess::number(std::move(text));
        }
        case JsonType::String: {
            std::string escaped;
            storeEscaped(text_ + level.stringBegin, level.stringEnd - level.stringBegin, escaped);
            return JsonAccess::string(std::move(escaped));
        }
        case JsonType::Object: return JsonValue(std::move(level.lastObject));
        default: return JsonValue();
        }
    }

    // Stores the pending value as the next element, or under the key unless
    // the key is present.
    void storePending(Level& level)
    {
        if (level.arrayMode) {
            elements_.push_back(takePending(level));
        } else if (level.objectMode && !level.keyStored) {
            auto& members = members_;
            const auto first = members.begin() + static_cast<std::ptrdiff_t>(level.firstMember);
            if (first == members.end() || members.back().key < level.key) {
                members.push_back(JsonMember{std::move(level.key), takePending(level)});
            } else if (!level.inOrder) {
                // Duplicates are dropped when the object closes.
                members.push_back(JsonMember{std::move(level.key), takePending(level)});
            } else {
                const auto at = std::lower_bound(first, members.end(), level.key, keyBefore);
                if (at->key != level.key) {
                    level.inOrder = false;
                    members.push_back(JsonMember{std::move(level.key), takePending(level)});
                }
            }
            level.key.clear();
            level.keyStored = true;
        }
    }

    // Closes the level's container. A container holding exactly one null is
    // empty: this is how "[]" and "{}" (which store one pending null) come out.
    void closeLevel(Level& level)
    {
        storePending(level);
        if (level.objectMode) {
            const auto first = members_.begin() + static_cast<std::ptrdiff_t>(level.firstMember);
            auto last = members_.end();
            if (!level.inOrder) {
                // Key order; of the same key the first stored stays.
                std::stable_sort(first, last, [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
                last = std::unique(first, last, [](const JsonMember& a, const JsonMember& b) { return a.key == b.key; });
                level.inOrder = true;
            }
            if (last - first == 1 && first->value.type() == JsonType::Null)
                last = first;
            JsonObject object;
            object.members.reserve(static_cast<std::size_t>(last - first));
            std::move(first, last, std::back_inserter(object.members));
            members_.erase(first, members_.end());
            level.result = JsonValue(std::move(object));
        } else {
            const auto first = elements_.begin() + static_cast<std::ptrdiff_t>(level.firstElement);
            auto last = elements_.end();
            if (last - first == 1 && first->type() == JsonType::Null)
                last = first;
            JsonArray array;
            array.values.reserve(static_cast<std::size_t>(last - first));
            std::move(first, last, std::back_inserter(array.values));
            elements_.erase(first, elements_.end());
            level.result = JsonValue(std::move(array));
        }
        level.pending = JsonType::Null;
    }

    // The last assignment when a level stops: a level that closed has nothing
    // pending; an unclosed one gives what is pending ("[1,2" gives 2).
    JsonValue finishLevel(Level& level)
    {
        if (level.pending != JsonType::Null)
            level.result = takePending(level);
        return std::move(level.result);
    }

    // Hands a finished nested level's result to the level that opened it.
    static void returnToParent(Level& parent, JsonValue&& child)
    {
        if (parent.pending == JsonType::Object)
            parent.lastObject = std::move(child).object();
        else
            parent.lastArray = std::move(child).array();
    }

    static bool isNumberCharacter(Char c)
    {
        return (c >= Char('0') && c <= Char('9')) || c == Char('+') || c == Char('-') || c == Char('.') ||
               c == Char('E') || c == Char('e');
    }

    const Char* text_;
    std::size_t length_;
    // The elements and members of every open container, innermost on top.
    std::vector<JsonValue> elements_;
    std::vector<JsonMember> members_;
};

template <typename Char>
JsonValue Scanner<Char>::parse(std::uint32_t& position)
{
    // The position is 32 bits wide; anything beyond that is never looked at.
    const std::size_t length = std::min<std::size_t>(length_, UINT32_MAX);
    if (position >= length)
        return JsonValue();

    std::vector<Level> levels(1);
    std::size_t i = position;
    while (i < length) {
        Level& level = levels.back();
        const Char c = text_[i];
        position = static_cast<std::uint32_t>(i);

        if (level.inString) {
            // The raw characters up to the closing quote, escaped pairs
            // included, stay where they are.
            bool escape = level.escape;
            while (i < length) {
                const Char d = text_[i];
                if (escape)
                    escape = false;
                else if (d == Char('"'))
                    break;
                else
                    escape = d == Char('\\');
                ++i;
            }
            level.escape = escape;
            level.stringEnd = i;
            if (i == length) {
                position = static_cast<std::uint32_t>(i - 1);
                break;
            }
            position = static_cast<std::uint32_t>(i);
            level.inString = false;
            if (!level.arrayMode && !level.objectMode) {
                // The whole text is one string (only the outermost level
                // can be without a mode).
                position = static_cast<std::uint32_t>(i + 1);
                return finishLevel(level);
            }
            ++i;
            continue;
        }

        switch (c) {
        case Char('"'):
            level.stringBegin = level.stringEnd = i + 1;
            level.inString = true;
            level.pending = JsonType::String;
            break;
        case Char('{'):
        case Char('['):
            if (!level.arrayMode && !level.objectMode) {
                (c == Char('{') ? level.objectMode : level.arrayMode) = true;
                level.firstElement = elements_.size();
                level.firstMember = members_.size();
                break;
            }
            if (levels.size() >= maxNesting)
                return JsonValue();
            level.pending = c == Char('{') ? JsonType::Object : JsonType::Array;
            levels.emplace_back(); // starts on this same bracket
            continue;
        case Char('}'):
        case Char(']'):
            if ((c == Char('}') && level.objectMode) || (c == Char(']') && level.arrayMode)) {
                closeLevel(level);
                position = static_cast<std::uint32_t>(i + 1);
                if (levels.size() == 1)
                    return finishLevel(level);
                JsonValue child = finishLevel(level);
                levels.pop_back();
                returnToParent(levels.back(), std::move(child));
                i = position;
                continue;
            }
            break;
        case Char(':'):
            if (level.objectMode) {
                storePlain(text_ + level.stringBegin, level.stringEnd - level.stringBegin, level.key);
                level.keyStored = false;
                level.stringBegin = level.stringEnd;
                level.pending = JsonType::Null;
            }
            break;
        case Char(','):
            if (level.arrayMode || level.objectMode) {
                storePending(level);
                level.boolSeen = false;
                level.nullSeen = false;
                level.numberStarted = false;
                level.pending = JsonType::Null;
            }
            break;
        case Char('t'):
        case Char('f'):
            if (!level.boolSeen) {
                level.boolSeen = true;
                level.pendingBool = c == Char('t');
                level.pending = JsonType::Bool;
            }
            break;
        case Char('n'):
            if (!level.nullSeen) {
                level.nullSeen = true;
                level.pending = JsonType::Null;
            }
            break;
        default:
            if (isNumberCharacter(c) && !level.boolSeen) {
                if (!level.numberStarted) {
                    level.numberStarted = true;
                    level.numberSplit = false;
                    level.numberBegin = i;
                    level.numberEnd = i + 1;
                    level.pending = JsonType::Number;
                } else if (!level.numberSplit && level.numberEnd == i) {
                    ++level.numberEnd;
                } else {
                    if (!level.numberSplit) {
                        level.numberSplit = true;
                        level.numberText.clear();
                        if (level.numberBegin != noNumberRun)
                            for (std::size_t k = level.numberBegin; k < level.numberEnd; ++k)
                                level.numberText.push_back(static_cast<char>(text_[k]));
                    }
                    level.numberText.push_back(static_cast<char>(c));
                }
            }
            break; // a backslash, white space and anything else are ignored
        }
        ++i;
    }

    // The text ran out. A level still open inside another stops every level
    // around it too; each gives what it has pending, innermost first. The
    // position keeps the index of the last character handled.
    while (levels.size() > 1) {
        JsonValue child = finishLevel(levels.back());
        levels.pop_back();
        returnToParent(levels.back(), std::move(child));
    }
    return finishLevel(levels.back());
}

} // namespace

namespace {

template <typename Char>
std::wstring unescapedWide(const Char* text, std::size_t size)
{
    std::wstring out;
    out.reserve(size);
    Unescaper unescape;
    const auto put = [&out](Unit u) { out.push_back(static_cast<wchar_t>(u)); };
    for (std::size_t i = 0; i < size; ++i)
        unescape(unitOf(text[i]), put);
    return out;
}

} // namespace

std::wstring jsonUnescape(const std::wstring& text)
{
    return unescapedWide(text.data(), text.size());
}

std::wstring jsonUnescape(const std::string& text)
{
    return unescapedWide(text.data(), text.size());
}

JsonValue jsonParse(const std::wstring& text, std::uint32_t& position)
{
    return Scanner<wchar_t>(text.data(), text.size()).parse(position);
}

JsonValue jsonParse(const std::string& text, std::uint32_t& position)
{
    return Scanner<char>(text.data(), text.size()).parse(position);
}

JsonValue jsonParse(const std::wstring& text)
{
    std::uint32_t position = 0;
    return jsonParse(text, position);
}

JsonValue jsonParse(const std::string& text)
{
    std::uint32_t position = 0;
    return jsonParse(text, position);
}

// --- Prettifier and compactor ------------------------------------------------------

namespace {

// The white space a trim removes.
bool isTrimSpace(wchar_t c)
{
    return c == L' ' || c == L'\f' || c == L'\n' || c == L'\r' || c == L'\t' || c == L'\v';
}

// Trims white space off both ends of out, in place. Only the tail is ever
// long: once out begins with something else, nothing trims that away again,
// so the head is cut (and the text shifted) only while it is still blank.
void trimBothEnds(std::wstring& out)
{
    std::size_t end = out.size();
    while (end > 0 && isTrimSpace(out[end - 1]))
        --end;
    out.resize(end);
    std::size_t begin = 0;
    while (begin < out.size() && isTrimSpace(out[begin]))
        ++begin;
    if (begin > 0)
        out.erase(0, begin);
}

void appendIndent(std::wstring& out, const std::wstring& lineEnd, const std::wstring& indent, long long level)
{
    out += lineEnd;
    for (long long n = 0; n < level; ++n)
        out += indent;
}

} // namespace

std::wstring jsonPrettify(const std::wstring& text, const std::wstring& indent, const std::wstring& lineEnd)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 2);
    long long level = 0;
    bool havePrevious = false;
    wchar_t previous = 0;
    bool inString = false;
    bool escape = false;
    for (wchar_t c : text) {
        if (escape) {
            out += c;
            escape = false;
        } else if (c == L'"') {
            out += c;
            inString = !inString;
        } else if (c == L'\\') {
            escape = inString;
            out += c;
        } else if (!inString && (c == L'{' || c == L'[')) {
            ++level;
            out += c;
            appendIndent(out, lineEnd, indent, level);
        } else if (!inString && (c == L'}' || c == L']')) {
            --level;
            const wchar_t opener = c == L'}' ? L'{' : L'[';
            trimBothEnds(out);
            if (!(havePrevious && previous == opener))
                appendIndent(out, lineEnd, indent, level);
            out += c;
        } else if (!inString && c == L',') {
            out += c;
            appendIndent(out, lineEnd, indent, level);
        } else {
            out += c;
        }
        previous = c;
        havePrevious = true;
    }
    return out;
}

std::string jsonPrettify(const std::string& text, const std::string& indent, const std::string& lineEnd)
{
    return platform::narrow(jsonPrettify(platform::widen(text), platform::widen(indent), platform::widen(lineEnd)));
}

std::wstring jsonMinify(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    bool inString = false;
    bool escape = false;
    for (wchar_t c : text) {
        if (escape) {
            escape = false;
        } else if (c == L'"') {
            inString = !inString;
        } else if (inString) {
            escape = c == L'\\';
        } else if (c == L'\b' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ') {
            continue;
        }
        out += c;
    }
    return out;
}

std::string jsonMinify(const std::string& text)
{
    return platform::narrow(jsonMinify(platform::widen(text)));
}

} // namespace Trellum
