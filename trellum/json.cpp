#include "trellum/json.h"

#include "platform/wide.h"
#include "trellum/conversion.h"

#include <algorithm>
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

// --- Numbers and strings -------------------------------------------------------

JsonNumber::JsonNumber(const std::string& literal) : text(platform::widen(literal)) {}
JsonNumber::JsonNumber(const std::wstring& literal) : text(literal) {}
JsonNumber::JsonNumber(double value) : text(platform::widen(Trellum::toString(value))) {}
JsonNumber::JsonNumber(float value) : text(platform::widen(Trellum::toString(value))) {}
JsonNumber::JsonNumber(int value) : text(platform::widen(Trellum::toString(value))) {}
JsonNumber::JsonNumber(long value) : text(platform::widen(Trellum::toString(value))) {}

std::string JsonNumber::toString() const
{
    return platform::narrow(text);
}

std::wstring JsonNumber::toWString() const
{
    return text;
}

double JsonNumber::toDouble() const
{
    return convert<double>(text);
}

float JsonNumber::toFloat() const
{
    return convert<float>(text);
}

int JsonNumber::toInt() const
{
    return convert<int>(text);
}

std::int32_t JsonNumber::toLong() const
{
    return static_cast<std::int32_t>(convert<long>(text));
}

bool JsonNumber::isEmpty() const
{
    return text.empty();
}

namespace {

std::uint32_t atLeast24(std::size_t length)
{
    return static_cast<std::uint32_t>(std::max<std::size_t>(24, length));
}

} // namespace

std::uint32_t JsonNumber::sizeEstimate() const
{
    return atLeast24(text.size());
}

JsonString::JsonString(const std::string& plain) : text(jsonEscape(plain)) {}
JsonString::JsonString(const std::wstring& plain) : text(jsonEscape(plain)) {}

std::string JsonString::toString() const
{
    return platform::narrow(jsonUnescape(text));
}

std::wstring JsonString::toWString() const
{
    return jsonUnescape(text);
}

std::uint32_t JsonString::sizeEstimate() const
{
    return atLeast24(text.size());
}

// --- Values and documents ----------------------------------------------------------

JsonValue::JsonValue(JsonArray value) : array(std::move(value)), type(JsonType::Array) {}
JsonValue::JsonValue(bool value) : boolean(value), type(JsonType::Bool) {}
JsonValue::JsonValue(JsonNumber value) : number(std::move(value)), type(JsonType::Number) {}
JsonValue::JsonValue(JsonObject value) : object(std::move(value)), type(JsonType::Object) {}
JsonValue::JsonValue(JsonString escaped) : string(std::move(escaped)), type(JsonType::String) {}

std::uint32_t JsonValue::sizeEstimate() const
{
    return number.sizeEstimate() + 5 + string.sizeEstimate() + object.sizeEstimate() + array.sizeEstimate();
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
    return v ? v->array : JsonArray();
}

bool JsonArray::getBool(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->boolean : false;
}

double JsonArray::getDouble(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number.toDouble() : 0.0;
}

float JsonArray::getFloat(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number.toFloat() : 0.0f;
}

int JsonArray::getInt(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number.toInt() : 0;
}

std::int32_t JsonArray::getLong(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number.toLong() : 0;
}

bool JsonArray::isNull(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->type == JsonType::Null : true;
}

JsonNumber JsonArray::getNumber(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->number : JsonNumber();
}

JsonObject JsonArray::getObject(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->object : JsonObject();
}

std::string JsonArray::getString(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->string.toString() : std::string();
}

std::wstring JsonArray::getStringW(std::uint32_t index) const
{
    const JsonValue* v = elementAt(values, index);
    return v ? v->string.toWString() : std::wstring();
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

// The member under key, or null when missing.
const JsonValue* memberAt(const std::map<std::wstring, JsonValue>& members, const std::wstring& key)
{
    auto it = members.find(key);
    return it != members.end() ? &it->second : nullptr;
}

// Inserts value under key unless the key is present.
void insertOnly(std::map<std::wstring, JsonValue>& members, const std::wstring& key, JsonValue value)
{
    members.try_emplace(key, std::move(value));
}

} // namespace

bool JsonObject::has(const std::string& key) const { return has(platform::widen(key)); }
bool JsonObject::has(const std::wstring& key) const { return members.find(key) != members.end(); }

JsonArray JsonObject::getArray(const std::string& key) const { return getArray(platform::widen(key)); }
JsonArray JsonObject::getArray(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->array : JsonArray();
}

bool JsonObject::getBool(const std::string& key) const { return getBool(platform::widen(key)); }
bool JsonObject::getBool(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->boolean : false;
}

double JsonObject::getDouble(const std::string& key) const { return getDouble(platform::widen(key)); }
double JsonObject::getDouble(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->number.toDouble() : 0.0;
}

float JsonObject::getFloat(const std::string& key) const { return getFloat(platform::widen(key)); }
float JsonObject::getFloat(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->number.toFloat() : 0.0f;
}

int JsonObject::getInt(const std::string& key) const { return getInt(platform::widen(key)); }
int JsonObject::getInt(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->number.toInt() : 0;
}

std::int32_t JsonObject::getLong(const std::string& key) const { return getLong(platform::widen(key)); }
std::int32_t JsonObject::getLong(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->number.toLong() : 0;
}

bool JsonObject::isNull(const std::string& key) const { return isNull(platform::widen(key)); }
bool JsonObject::isNull(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->type == JsonType::Null : true;
}

JsonNumber JsonObject::getNumber(const std::string& key) const { return getNumber(platform::widen(key)); }
JsonNumber JsonObject::getNumber(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->number : JsonNumber();
}

JsonObject JsonObject::getObject(const std::string& key) const { return getObject(platform::widen(key)); }
JsonObject JsonObject::getObject(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->object : JsonObject();
}

std::string JsonObject::getString(const std::string& key) const { return getString(platform::widen(key)); }
std::string JsonObject::getString(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->string.toString() : std::string();
}

std::wstring JsonObject::getStringW(const std::string& key) const { return getStringW(platform::widen(key)); }
std::wstring JsonObject::getStringW(const std::wstring& key) const
{
    const JsonValue* v = memberAt(members, key);
    return v ? v->string.toWString() : std::wstring();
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

void JsonObject::setArray(const std::string& key, const JsonArray& value) { setArray(platform::widen(key), value); }
void JsonObject::setArray(const std::wstring& key, const JsonArray& value)
{
    insertOnly(members, key, JsonValue(value));
}

void JsonObject::setBool(const std::string& key, bool value) { setBool(platform::widen(key), value); }
void JsonObject::setBool(const std::wstring& key, bool value)
{
    insertOnly(members, key, JsonValue(value));
}

void JsonObject::setDouble(const std::string& key, double value) { setDouble(platform::widen(key), value); }
void JsonObject::setDouble(const std::wstring& key, double value)
{
    insertOnly(members, key, JsonValue(JsonNumber(value)));
}

void JsonObject::setFloat(const std::string& key, float value) { setFloat(platform::widen(key), value); }
void JsonObject::setFloat(const std::wstring& key, float value)
{
    insertOnly(members, key, JsonValue(JsonNumber(value)));
}

void JsonObject::setInt(const std::string& key, int value) { setInt(platform::widen(key), value); }
void JsonObject::setInt(const std::wstring& key, int value)
{
    insertOnly(members, key, JsonValue(JsonNumber(value)));
}

void JsonObject::setLong(const std::string& key, long value) { setLong(platform::widen(key), value); }
void JsonObject::setLong(const std::wstring& key, long value)
{
    insertOnly(members, key, JsonValue(JsonNumber(value)));
}

void JsonObject::setNull(const std::string& key) { setNull(platform::widen(key)); }
void JsonObject::setNull(const std::wstring& key)
{
    insertOnly(members, key, JsonValue());
}

void JsonObject::setNumber(const std::string& key, const JsonNumber& value) { setNumber(platform::widen(key), value); }
void JsonObject::setNumber(const std::wstring& key, const JsonNumber& value)
{
    insertOnly(members, key, JsonValue(value));
}

void JsonObject::setObject(const std::string& key, const JsonObject& value) { setObject(platform::widen(key), value); }
void JsonObject::setObject(const std::wstring& key, const JsonObject& value)
{
    insertOnly(members, key, JsonValue(value));
}

void JsonObject::setString(const std::string& key, const std::string& plain)
{
    insertOnly(members, platform::widen(key), JsonValue(JsonString(plain)));
}

void JsonObject::setString(const std::string& key, const std::wstring& plain)
{
    insertOnly(members, platform::widen(key), JsonValue(JsonString(plain)));
}

void JsonObject::setString(const std::string& key, const JsonString& escaped)
{
    insertOnly(members, platform::widen(key), JsonValue(escaped));
}

void JsonObject::setString(const std::wstring& key, const JsonString& escaped)
{
    insertOnly(members, key, JsonValue(escaped));
}

void JsonObject::setStringW(const std::wstring& key, const std::wstring& plain)
{
    insertOnly(members, key, JsonValue(JsonString(plain)));
}

std::uint32_t JsonObject::sizeEstimate() const
{
    std::uint32_t total = 8;
    for (const auto& [key, v] : members)
        total += static_cast<std::uint32_t>(key.size()) + v.sizeEstimate();
    return total;
}

// --- Writer --------------------------------------------------------------------
//
// Written straight into the text asked for: the narrow forms narrow each
// unit as it is written.

namespace {

inline void put(std::wstring& out, wchar_t c) { out.push_back(c); }
inline void put(std::string& out, wchar_t c) { out.push_back(platform::narrowUnit(c)); }

template <typename Out>
void putText(Out& out, const std::wstring& text)
{
    if constexpr (std::is_same_v<Out, std::wstring>) {
        out += text;
    } else {
        const std::size_t at = out.size();
        out.resize(at + text.size());
        char* to = out.data() + at;
        for (const wchar_t c : text)
            *to++ = platform::narrowUnit(c);
    }
}

template <typename Out>
void putAscii(Out& out, const char* text)
{
    for (; *text != '\0'; ++text)
        out.push_back(static_cast<typename Out::value_type>(*text));
}

template <typename Out>
void putEscaped(Out& out, const std::wstring& plain)
{
    for (const wchar_t c : plain) {
        switch (c) {
        case L'"': putAscii(out, "\\\""); break;
        case L'/': putAscii(out, "\\/"); break;
        case L'\\': putAscii(out, "\\\\"); break;
        case L'\b': putAscii(out, "\\b"); break;
        case L'\f': putAscii(out, "\\f"); break;
        case L'\n': putAscii(out, "\\n"); break;
        case L'\r': putAscii(out, "\\r"); break;
        case L'\t': putAscii(out, "\\t"); break;
        default: put(out, c); break;
        }
    }
}

template <typename Out>
void write(const JsonValue& value, Out& out);

template <typename Out>
void write(const JsonArray& value, Out& out)
{
    put(out, L'[');
    bool first = true;
    for (const JsonValue& v : value.values) {
        if (!first)
            put(out, L',');
        first = false;
        write(v, out);
    }
    put(out, L']');
}

template <typename Out>
void write(const JsonObject& value, Out& out)
{
    put(out, L'{');
    bool first = true;
    for (const auto& [key, v] : value.members) {
        if (!first)
            put(out, L',');
        first = false;
        put(out, L'"');
        putEscaped(out, key);
        putAscii(out, "\":");
        write(v, out);
    }
    put(out, L'}');
}

template <typename Out>
void write(const JsonString& value, Out& out)
{
    put(out, L'"');
    putText(out, value.text);
    put(out, L'"');
}

template <typename Out>
void write(bool value, Out& out)
{
    putAscii(out, value ? "true" : "false");
}

template <typename Out>
void write(const JsonValue& value, Out& out)
{
    switch (value.type) {
    case JsonType::Array: write(value.array, out); break;
    case JsonType::Bool: write(value.boolean, out); break;
    case JsonType::Number: putText(out, value.number.text); break;
    case JsonType::String: write(value.string, out); break;
    case JsonType::Object: write(value.object, out); break;
    default: putAscii(out, "null"); break; // Null and any tag outside 0..5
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
std::wstring jsonStringifyW(const JsonNumber& value) { return value.text; }
std::wstring jsonStringifyW(const JsonString& value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(bool value) { return written<std::wstring>(value); }
std::wstring jsonStringifyW(const JsonDocument& document) { return written<std::wstring>(document.value); }

std::string jsonStringify() { return "null"; }
std::string jsonStringify(const JsonValue& value) { return written<std::string>(value); }
std::string jsonStringify(const JsonArray& value) { return written<std::string>(value); }
std::string jsonStringify(const JsonObject& value) { return written<std::string>(value); }
std::string jsonStringify(const JsonNumber& value) { return platform::narrow(value.text); }
std::string jsonStringify(const JsonString& value) { return written<std::string>(value); }
std::string jsonStringify(bool value) { return written<std::string>(value); }
std::string jsonStringify(const JsonDocument& document) { return written<std::string>(document.value); }

// --- Parser ----------------------------------------------------------------------
//
// A lenient scanner: one level of state per open container, all levels
// sharing the text and the position. A nested container starts a new level
// on its own opening bracket; when it closes, its array or object becomes
// the enclosing level's "last array" or "last object", and the enclosing
// level goes on just past the closing bracket. The levels live on a heap
// stack, not the call stack, so hostile nesting cannot overflow it.

namespace {

// Containers a text may open, the outermost counting as 1. Deeper text is
// refused as a whole: nothing a web service sends comes close.
constexpr std::size_t maxNesting = 512;

// A unit of the text as the tree keeps it: bytes widen by the one rule,
// wide units stay as they are.
inline wchar_t unitOf(char c) { return platform::widenByte(c); }
inline wchar_t unitOf(wchar_t c) { return c; }

// The escaped form the tree keeps for the raw text between two quotes: the
// same as jsonEscape(jsonUnescape(raw)), made in one pass. Most strings need
// no change and are only widened.
template <typename Char>
void storeEscaped(const Char* raw, std::size_t size, std::wstring& out)
{
    const auto plain = [](Char c) {
        return c != Char('\\') && c != Char('/') && c != Char('"') && c != Char('\b') && c != Char('\f') &&
               c != Char('\n') && c != Char('\r') && c != Char('\t');
    };
    out.clear();
    std::size_t i = 0;
    while (i < size && plain(raw[i]))
        ++i;
    out.reserve(size + (i < size ? size / 8 : 0));
    for (std::size_t k = 0; k < i; ++k)
        out.push_back(unitOf(raw[k]));
    const auto escapeOne = [&out](wchar_t c) { escapeUnit(out, c); };
    for (; i < size; ++i) {
        const wchar_t c = unitOf(raw[i]);
        if (c != L'\\') {
            escapeOne(c);
            continue;
        }
        if (++i == size)
            break; // a lone trailing backslash gives nothing
        switch (const wchar_t e = unitOf(raw[i])) {
        case L'b': out += L"\\b"; break;
        case L'f': out += L"\\f"; break;
        case L'n': out += L"\\n"; break;
        case L'r': out += L"\\r"; break;
        case L't': out += L"\\t"; break;
        case L'u': out += L"\\\\u"; break; // "\u" is kept as two characters
        default: escapeOne(e); break;
        }
    }
}

// The plain text of the raw text between two quotes: jsonUnescape(raw).
template <typename Char>
void storePlain(const Char* raw, std::size_t size, std::wstring& out)
{
    out.clear();
    out.reserve(size);
    bool escaped = false;
    for (std::size_t i = 0; i < size; ++i) {
        const wchar_t c = unitOf(raw[i]);
        if (!escaped) {
            if (c == L'\\')
                escaped = true;
            else
                out += c;
            continue;
        }
        escaped = false;
        switch (c) {
        case L'b': out += L'\b'; break;
        case L'f': out += L'\f'; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        case L't': out += L'\t'; break;
        case L'u': out += L"\\u"; break;
        default: out += c; break;
        }
    }
}

// A lenient scanner: one level of state per open container, all levels
// sharing the text and the position. A nested container starts a new level
// on its own opening bracket; when it closes, its array or object becomes
// the enclosing level's "last array" or "last object", and the enclosing
// level goes on just past the closing bracket. The levels live on a heap
// stack, not the call stack, so hostile nesting cannot overflow it. The text
// is read where it lies: a string is remembered as where its raw characters
// begin and end, and turned into the tree's form once, when it is stored.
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
    JsonType pending = JsonType::Null; // what the next ',' or closing bracket stores
    bool pendingBool = false;
    std::wstring key;              // plain key of the pending member
    std::wstring numberText;       // characters of the pending number
    std::size_t stringBegin = 0;   // raw characters of the last string,
    std::size_t stringEnd = 0;     // escapes as written: [begin, end)
    JsonArray elements;            // built in array mode
    JsonObject members;            // built in object mode
    JsonArray lastArray;           // the last nested array closed at this level
    JsonObject lastObject;         // the last nested object closed at this level
    JsonValue result;
};

template <typename Char>
class Scanner {
public:
    Scanner(const Char* text, std::size_t length) : text_(text), length_(length) {}

    JsonValue parse(std::uint32_t& position);

private:
    // The value the pending kind names. The last array and last object are
    // moved out: the pending kind only names them again after a new nested
    // container has replaced them.
    JsonValue takePending(Level& level)
    {
        switch (level.pending) {
        case JsonType::Array: return JsonValue(std::move(level.lastArray));
        case JsonType::Bool: return JsonValue(level.pendingBool);
        case JsonType::Number: {
            // Taken once: a new number starts its text afresh.
            JsonValue value;
            value.type = JsonType::Number;
            value.number.text = std::move(level.numberText);
            level.numberText.clear();
            return value;
        }
        case JsonType::String: {
            JsonValue value;
            value.type = JsonType::String;
            storeEscaped(text_ + level.stringBegin, level.stringEnd - level.stringBegin, value.string.text);
            return value;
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
            level.elements.values.push_back(takePending(level));
        } else if (level.objectMode && !level.keyStored) {
            auto& members = level.members.members;
            // Replies list their keys in order: the end is the usual place.
            const std::size_t before = members.size();
            const auto at = members.try_emplace(members.end(), level.key);
            if (members.size() != before)
                at->second = takePending(level);
            level.keyStored = true;
        }
    }

    // Closes the level's container. A container holding exactly one null is
    // empty: this is how "[]" and "{}" (which store one pending null) come out.
    void closeLevel(Level& level)
    {
        storePending(level);
        if (level.objectMode) {
            auto& m = level.members.members;
            if (m.size() == 1 && m.begin()->second.type == JsonType::Null)
                m.clear();
            level.result = JsonValue(std::move(level.members));
        } else {
            auto& v = level.elements.values;
            if (v.size() == 1 && v.front().type == JsonType::Null)
                v.clear();
            level.result = JsonValue(std::move(level.elements));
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
            parent.lastObject = std::move(child.object);
        else
            parent.lastArray = std::move(child.array);
    }

    static bool isNumberCharacter(Char c)
    {
        return (c >= Char('0') && c <= Char('9')) || c == Char('+') || c == Char('-') || c == Char('.') ||
               c == Char('E') || c == Char('e');
    }

    const Char* text_;
    std::size_t length_;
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
                    level.numberText.assign(1, unitOf(c));
                    level.pending = JsonType::Number;
                } else {
                    level.numberText += unitOf(c);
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

std::wstring jsonUnescape(const std::wstring& text)
{
    std::wstring out;
    storePlain(text.data(), text.size(), out);
    return out;
}

std::wstring jsonUnescape(const std::string& text)
{
    std::wstring out;
    storePlain(text.data(), text.size(), out);
    return out;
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
