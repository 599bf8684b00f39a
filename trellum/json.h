#pragma once
// The library's JSON: a value tree and its text (parser, writer, prettifier,
// compactor).
//
// Everything is wide text (16-bit units, 0..0xFFFF). Narrow text given to or
// asked of the tree crosses by the one rule of platform/wide.h (bytes
// sign-extended to 16 bits, units cut to their low byte), so narrow text of
// any bytes comes back unchanged. Inside the tree a text is kept as bytes:
// each unit in the form UTF-8 gives a code point of that number, so ASCII
// costs a byte and byte order is unit order.
//
// The tree in brief:
//  - A JsonValue is a tagged union: null, an array, a bool, a number, an
//    object or a string. Reading a part the value does not hold gives that
//    part's default, as if every value held all five parts and only the one
//    its tag names were ever set.
//  - Typed reads never look at the tag (only isNull does): reading the wrong
//    kind gives that part's default. A missing key or an index at or past the
//    end gives the kind's default and never throws.
//  - A number is kept as its literal text, never checked or normalised.
//  - A string is kept escaped (jsonEscape of the plain text); object keys are
//    kept plain. Text constructors and setters taking plain text escape it;
//    anything taking a JsonString stores it as it stands.
//  - Key setters only insert: a key that is present keeps its value and kind.
//    Index setters replace the whole element, and do nothing past the end.
//
// Errors: only the number reads throw, and only for an element or member that
// exists: getDouble/getFloat/getLong (and JsonNumber::toDouble/toFloat/toLong)
// throw std::invalid_argument when the number text is empty or does not begin
// with a number (so whenever the value is not a number) and std::out_of_range
// when it does not fit; getInt/toInt give 0 instead of invalid_argument and
// throw only std::out_of_range outside the signed 32-bit range. "long" here is
// the 32-bit long of the original platform: setLong/addLong/JsonNumber(long)
// take the low 32 bits, and getLong/toLong throw out_of_range outside them.
//
// jsonParse never fails and never throws for bad input: it is a lenient
// character scanner that always returns a value; callers judge by its tag.

#include "trellum/exceptions.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Trellum {

// The tag of a JsonValue. The values are fixed: callers compare with 5 to
// recognise an object, and the writer takes any value outside 0..5 as null.
enum class JsonType : std::int32_t {
    Array = 0,
    Bool = 1,
    Null = 2,
    Number = 3,
    String = 4,
    Object = 5,
};

class JsonValue;
struct JsonAccess; // the parser's and the writer's way into the tree

// Escapes plain text: '"' -> \", '/' -> \/, '\' -> \\, U+0008 -> \b,
// U+000C -> \f, U+000A -> \n, U+000D -> \r, U+0009 -> \t. Every other unit,
// other control characters included, is copied; no \u is ever produced.
std::wstring jsonEscape(const std::wstring& text);
std::wstring jsonEscape(const std::string& text); // widened first
// Resolves escapes: \" \/ \\ \b \f \n \r \t give their character; "\u" is
// kept as the two characters (the hex digits follow as plain text); any other
// escaped character gives itself ("\q" -> "q"); a lone trailing backslash
// gives nothing. jsonUnescape(jsonEscape(t)) == t for every t.
std::wstring jsonUnescape(const std::wstring& text);
std::wstring jsonUnescape(const std::string& text); // widened first

// A number as its literal text ("12", "-3.5", "1e3"); empty means no number.
class JsonNumber {
public:
    JsonNumber() = default;
    explicit JsonNumber(const std::string& literal);  // widened, otherwise as given
    explicit JsonNumber(const std::wstring& literal); // as given
    // "%f", then trailing zeros and a trailing point removed: 2.0 -> "2".
    explicit JsonNumber(double value);
    explicit JsonNumber(float value);
    explicit JsonNumber(int value);
    explicit JsonNumber(long value); // the low 32 bits, as a signed value

    std::string toString() const;   // narrowed
    std::wstring toWString() const; // as held
    // std::stod / std::stof semantics: throws std::invalid_argument or
    // std::out_of_range.
    double toDouble() const;
    float toFloat() const;
    // 0 for an empty or non-numeric text, the leading number of "12abc";
    // throws std::out_of_range outside the signed 32-bit range.
    int toInt() const;
    // std::stol semantics in base 10 with a 32-bit long: throws
    // std::invalid_argument for "" or "abc", std::out_of_range outside
    // the signed 32-bit range.
    std::int32_t toLong() const;
    bool isEmpty() const;
    // max(24, length).
    std::uint32_t sizeEstimate() const;

private:
    friend struct JsonAccess;
    std::string text_; // the tree's byte form
};

// A string in escaped form: the text between the quotes of the JSON text.
class JsonString {
public:
    JsonString() = default;
    explicit JsonString(const std::string& plain);  // widened, then escaped
    explicit JsonString(const std::wstring& plain); // escaped

    std::string toString() const;   // unescaped, then narrowed
    std::wstring toWString() const; // unescaped
    std::wstring escapedW() const;  // the escaped text, as held
    bool isEmpty() const;
    // max(24, length of the escaped text).
    std::uint32_t sizeEstimate() const;

private:
    friend struct JsonAccess;
    std::string text_; // escaped, in the tree's byte form
};

class JsonObject;
struct JsonMember;

// An ordered list of values. Indexes at or past values.size() read as the
// kind's default (isNull gives true) and make setters do nothing.
class JsonArray {
public:
    std::vector<JsonValue> values;

    // Append one element of the kind.
    void addArray(const JsonArray& value);
    void addBool(bool value);
    void addDouble(double value);
    void addFloat(float value);
    void addInt(int value);
    void addLong(long value);
    void addNull();
    void addNumber(const JsonNumber& value);
    void addObject(const JsonObject& value);
    void addString(const std::string& plain);  // widened and escaped
    void addString(const std::wstring& plain); // escaped
    void addString(const JsonString& escaped); // stored as it stands

    bool has(std::uint32_t index) const;
    JsonArray getArray(std::uint32_t index) const;
    bool getBool(std::uint32_t index) const;
    double getDouble(std::uint32_t index) const;    // throws as JsonNumber::toDouble
    float getFloat(std::uint32_t index) const;      // throws as JsonNumber::toFloat
    int getInt(std::uint32_t index) const;          // throws as JsonNumber::toInt
    std::int32_t getLong(std::uint32_t index) const; // throws as JsonNumber::toLong
    bool isNull(std::uint32_t index) const;
    JsonNumber getNumber(std::uint32_t index) const;
    JsonObject getObject(std::uint32_t index) const;
    std::string getString(std::uint32_t index) const;   // unescaped, narrowed
    std::wstring getStringW(std::uint32_t index) const; // unescaped
    // Only std::string is defined: the same as getString.
    template <typename T>
    T get(std::uint32_t index) const;

    // Replace the whole element (tag and all parts) when the index exists.
    void setArray(std::uint32_t index, const JsonArray& value);
    void setBool(std::uint32_t index, bool value);
    void setDouble(std::uint32_t index, double value);
    void setFloat(std::uint32_t index, float value);
    void setInt(std::uint32_t index, int value);
    void setLong(std::uint32_t index, long value);
    void setNull(std::uint32_t index);
    void setNumber(std::uint32_t index, const JsonNumber& value);
    void setObject(std::uint32_t index, const JsonObject& value);
    void setString(std::uint32_t index, const std::string& plain);
    void setString(std::uint32_t index, const std::wstring& plain);
    void setString(std::uint32_t index, const JsonString& escaped);

    // 12 + the estimates of the elements.
    std::uint32_t sizeEstimate() const;
};

// Members by plain key, ordered by 16-bit code unit (a flat list, sorted by
// key, each key once: change it only through the setters). Lookups are exact
// (no folding, trimming or unescaping). A narrow key is widened first and
// then behaves as the wide key. A missing key reads as the kind's default
// (isNull gives true). Setters insert only when the key is absent.
class JsonObject {
public:
    std::vector<JsonMember> members;

    // The member's value under key, or null when missing.
    const JsonValue* find(const std::string& key) const;
    const JsonValue* find(const std::wstring& key) const;

    bool has(const std::string& key) const;
    bool has(const std::wstring& key) const;
    JsonArray getArray(const std::string& key) const;
    JsonArray getArray(const std::wstring& key) const;
    bool getBool(const std::string& key) const;
    bool getBool(const std::wstring& key) const;
    double getDouble(const std::string& key) const; // throws as JsonNumber::toDouble
    double getDouble(const std::wstring& key) const;
    float getFloat(const std::string& key) const; // throws as JsonNumber::toFloat
    float getFloat(const std::wstring& key) const;
    int getInt(const std::string& key) const; // throws as JsonNumber::toInt
    int getInt(const std::wstring& key) const;
    std::int32_t getLong(const std::string& key) const; // throws as JsonNumber::toLong
    std::int32_t getLong(const std::wstring& key) const;
    bool isNull(const std::string& key) const;
    bool isNull(const std::wstring& key) const;
    JsonNumber getNumber(const std::string& key) const;
    JsonNumber getNumber(const std::wstring& key) const;
    JsonObject getObject(const std::string& key) const;
    JsonObject getObject(const std::wstring& key) const;
    std::string getString(const std::string& key) const; // unescaped, narrowed
    std::string getString(const std::wstring& key) const;
    std::wstring getStringW(const std::string& key) const; // unescaped
    std::wstring getStringW(const std::wstring& key) const;
    // Only std::string is defined: the same as getString.
    template <typename T>
    T get(const std::string& key) const;
    template <typename T>
    T get(const std::wstring& key) const;

    void setArray(const std::string& key, const JsonArray& value);
    void setArray(const std::wstring& key, const JsonArray& value);
    void setBool(const std::string& key, bool value);
    void setBool(const std::wstring& key, bool value);
    void setDouble(const std::string& key, double value);
    void setDouble(const std::wstring& key, double value);
    void setFloat(const std::string& key, float value);
    void setFloat(const std::wstring& key, float value);
    void setInt(const std::string& key, int value);
    void setInt(const std::wstring& key, int value);
    void setLong(const std::string& key, long value);
    void setLong(const std::wstring& key, long value);
    void setNull(const std::string& key);
    void setNull(const std::wstring& key);
    void setNumber(const std::string& key, const JsonNumber& value);
    void setNumber(const std::wstring& key, const JsonNumber& value);
    void setObject(const std::string& key, const JsonObject& value);
    void setObject(const std::wstring& key, const JsonObject& value);
    // Plain text is escaped; a JsonString is stored as it stands. There is no
    // wide key with narrow text.
    void setString(const std::string& key, const std::string& plain);
    void setString(const std::string& key, const std::wstring& plain);
    void setString(const std::string& key, const JsonString& escaped);
    void setString(const std::wstring& key, const JsonString& escaped);
    void setStringW(const std::wstring& key, const std::wstring& plain);

    // 8 + for each member the key's length plus the value's estimate.
    std::uint32_t sizeEstimate() const;
};

// Any JSON value: a tagged union of the five kinds and null. A part the value
// does not hold reads as that part's default.
class JsonValue {
public:
    JsonValue() = default; // null
    explicit JsonValue(JsonArray value);
    explicit JsonValue(bool value);
    explicit JsonValue(JsonNumber value);
    explicit JsonValue(JsonObject value);
    explicit JsonValue(JsonString escaped); // stored as it stands
    // A text would silently become a bool.
    JsonValue(const char*) = delete;
    JsonValue(const wchar_t*) = delete;

    JsonType type() const { return static_cast<JsonType>(kinds[data_.index()]); }
    const JsonArray& array() const&;
    bool boolean() const;
    const JsonNumber& number() const&;
    const JsonObject& object() const&;
    const JsonString& string() const&;
    // From a value about to go away: the part is moved out.
    JsonArray array() &&;
    JsonNumber number() &&;
    JsonObject object() &&;
    JsonString string() &&;

    // max(24, number length) + 5 + max(24, string length) + the object's
    // and the array's estimates; 73 for a default value.
    std::uint32_t sizeEstimate() const;

private:
    friend struct JsonAccess;
    using Data = std::variant<std::monostate, JsonArray, bool, JsonNumber, JsonObject, JsonString>;
    // The tag of each alternative of Data, in order.
    static constexpr std::int32_t kinds[] = {2, 0, 1, 3, 5, 4};
    Data data_;
};

// One member of an object: its plain key in the tree's byte form, and its
// value.
struct JsonMember {
    std::string key;
    JsonValue value;

    std::wstring keyW() const; // the key as wide text
};

// A value with a library instance id (taken by both constructors).
class JsonDocument : public Base {
public:
    JsonValue value;

    JsonDocument() = default; // null value
    explicit JsonDocument(JsonValue content);
};

template <>
std::string JsonArray::get<std::string>(std::uint32_t index) const;
template <>
std::string JsonObject::get<std::string>(const std::string& key) const;
template <>
std::string JsonObject::get<std::string>(const std::wstring& key) const;

// --- JSON text ---------------------------------------------------------------

// Parses from position 0. Never fails: an empty or malformed text gives
// whatever the scan builds (an empty text gives null). Callers judge by type.
JsonValue jsonParse(const std::string& text); // widened first
JsonValue jsonParse(const std::wstring& text);
// Parses from position. A position at or past the end gives null and leaves
// it alone. Otherwise it ends just past the closing bracket of the outermost
// container (or the closing quotation mark of a top-level string), or at the
// index of the last character handled when the text runs out. Nesting is
// limited to 512 containers (the outermost is level 1): a bracket that would
// open level 513 gives null for the whole parse, with the position at that
// bracket. A text that ends inside a nested container ends every level there.
JsonValue jsonParse(const std::string& text, std::uint32_t& position);
JsonValue jsonParse(const std::wstring& text, std::uint32_t& position);

// Compact JSON text with no white space. A value is written by its tag (null
// for 2 or anything outside 0..5); a number as its text (nothing when empty);
// a string as '"' + its escaped text + '"'; object members in key order with
// escaped keys. The narrow forms narrow the wide text.
std::string jsonStringify(); // "null"
std::string jsonStringify(const JsonValue& value);
std::string jsonStringify(const JsonArray& value);
std::string jsonStringify(const JsonObject& value);
std::string jsonStringify(const JsonNumber& value);
std::string jsonStringify(const JsonString& value);
std::string jsonStringify(bool value);
std::string jsonStringify(const JsonDocument& document);
std::wstring jsonStringifyW();
std::wstring jsonStringifyW(const JsonValue& value);
std::wstring jsonStringifyW(const JsonArray& value);
std::wstring jsonStringifyW(const JsonObject& value);
std::wstring jsonStringifyW(const JsonNumber& value);
std::wstring jsonStringifyW(const JsonString& value);
std::wstring jsonStringifyW(bool value);
std::wstring jsonStringifyW(const JsonDocument& document);

// Re-indents any text character by character, without parsing it: after an
// opening bracket or a comma outside a string comes the line end and the
// indent once per level; a closing bracket trims white space (" \f\n\r\t\v")
// off both ends of the output so far, then, unless it directly follows its
// opening bracket, adds the line end and the indent once per level. A level
// below zero gives no indent. No space is added after ':'. The client uses
// "\t" and "\r\n". The output grows with the nesting depth times the indent
// on every line.
std::string jsonPrettify(const std::string& text, const std::string& indent, const std::string& lineEnd);
std::wstring jsonPrettify(const std::wstring& text, const std::wstring& indent, const std::wstring& lineEnd);

// Drops U+0008, U+0009, U+000A, U+000C, U+000D and U+0020 outside strings
// (U+000B stays); a backslash inside a string escapes the next character.
std::string jsonMinify(const std::string& text);
std::wstring jsonMinify(const std::wstring& text);

} // namespace Trellum
