/*
 * Pins down the JSON parser, the value tree, the writer and the two reformatting functions. Text
 * goes through jsonParse into a tree of JsonValue and comes back through jsonStringify, so most
 * parser checks compare the rewritten text and the type of the result. The parser is lenient:
 * malformed or cut-off text yields a defined value instead of an exception, and the tables record
 * which one. jsonPrettify and jsonMinify take text directly, even with unbalanced brackets.
 * Strings are held in escaped form, and narrow text is widened by sign extension.
 */
#include "trellum/json.h"
#include "trellum/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

using Trellum::JsonArray;
using Trellum::JsonDocument;
using Trellum::JsonNumber;
using Trellum::JsonObject;
using Trellum::JsonString;
using Trellum::JsonType;
using Trellum::JsonValue;

namespace {

// Turns the type into the number used in the tables: 0 array, 1 boolean, 2 null, 3 number, 4
// string, 5 object.
int tag(const JsonValue& v)
{
    return static_cast<int>(v.type());
}

std::string repeated(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// An account login reply with fake values, written the way the service
// writes it: keys in order, solidus escaped, no white space.
std::string loginReply()
{
    std::string actions;
    for (int i = 0; i < 30; ++i)
        actions += (i ? ",\"" : "\"") + std::string("action ") + std::to_string(i) + "\"";
    // The keys of each object are in sorted order and each solidus is written as \/, because that
    // is what the writer produces; otherwise the comparison of the rewritten reply with this text
    // could not hold.
    return "{\"endpoint\":\"\\/api\\/v1\\/client\\/auth\\/login\",\"error\":\"\","
           "\"payload\":{"
           "\"account\":{\"account\":\"pilot7\",\"email\":\"pilot7@example.invalid\",\"id\":4211,"
           "\"registered\":1700000000},"
           "\"characters\":{\"count\":2,\"data\":["
           "{\"actions\":[" + actions + "],\"character\":\"Kestrel\",\"id\":91,"
           "\"password\":\"pw-\\\"K3\\/str3l\\\\\",\"server_id\":1},"
           "{\"actions\":[],\"character\":\"Caf\xC3\xA9 Wren\",\"id\":92,\"password\":\"x\",\"server_id\":2}]},"
           "\"servers\":{\"count\":1,\"data\":["
           "{\"address\":\"game.example.invalid\",\"id\":1,\"name\":\"Test\",\"port\":5120}]}},"
           "\"runtime\":0.0123,\"status\":200,\"version\":1}";
}

} // namespace

TEST(TrellumJsonParse, Table)
{
    struct Row {
        std::string input;
        std::string written;
        int tag;
    };
    // Several rows show rules that strict JSON does not have. Blanks inside a number vanish, so
    // "[1 2]" holds 12. A null member is not stored, and "[null]" comes back empty, yet the gap
    // after the comma in "[1,]" becomes a null element. Of two equal keys the first wins. A number
    // keeps its own text, as in "+007". When the outer array is never closed, as in "[1,2" or
    // "[[1]", it is lost and the value read last is returned.
    const Row rows[] = {
        {"", "null", 2},
        {"{}", "{}", 5},
        {"[]", "[]", 0},
        {"{\"a\":null}", "{}", 5},
        {"[null]", "[]", 0},
        {"[1,]", "[1,null]", 0},
        {"{\"a\":1,\"a\":2}", "{\"a\":1}", 5},
        {"[1 2]", "[12]", 0},
        {"[true false]", "[true]", 0},
        {"[true,false]", "[true,false]", 0}, // ',' clears the seen flags
        {"[n1n]", "[1]", 0},                 // only the first n counts
        {"[1},2]", "[1,2]", 0},              // a closing bracket of the other kind
        {"-1.5e3", "-1.5e3", 3},
        {"+007", "+007", 3},
        {"tru", "true", 1},
        {"nul", "null", 2},
        {"nope", "e", 3},
        {"[1,2", "2", 3},
        {"[[1]", "[1]", 0},
        {"[", "null", 2},
        {"[\"a,b]\"]", "[\"a,b]\"]", 0},
        {"{\"x\\\"y\":1}", "{\"x\\\"y\":1}", 5},
        {"{}xyz", "{}", 5},
        {"xyz{}", "{}", 5},
        {"\"a\\\"b\"", "\"a\\\"b\"", 4},
        {" { \"b\" : [ 1 , { \"c\" : \"d\" } ] , \"a\" : false } ", "{\"a\":false,\"b\":[1,{\"c\":\"d\"}]}", 5},
        {"[[1],[],{},2]", "[[1],[],{},2]", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        // Text and type are both checked because neither is enough alone: "nope", for instance,
        // ends as a number whose text is "e".
        const JsonValue v = Trellum::jsonParse(row.input);
        EXPECT_EQ(Trellum::jsonStringify(v), row.written);
        EXPECT_EQ(tag(v), row.tag);
    }
}

TEST(TrellumJsonParse, ContainersHoldWhatTheTextSays)
{
    EXPECT_FALSE(Trellum::jsonParse("{\"a\":null}").object().has("a"));

    // The comma and the bracket stand inside a string, so they neither split nor close the array.
    const JsonValue commaInString = Trellum::jsonParse("[\"a,b]\"]");
    ASSERT_EQ(commaInString.array().values.size(), 1u);
    EXPECT_EQ(commaInString.array().getString(0), "a,b]");

    // The key is looked up by its plain form x"y, without the backslash that stands in the text.
    const JsonValue quotedKey = Trellum::jsonParse("{\"x\\\"y\":1}");
    EXPECT_TRUE(quotedKey.object().has("x\"y"));
    EXPECT_EQ(quotedKey.object().getInt("x\"y"), 1);

    const JsonValue trailingComma = Trellum::jsonParse("[1,]");
    EXPECT_EQ(trailingComma.array().values.size(), 2u);
    EXPECT_TRUE(trailingComma.array().isNull(1));
}

TEST(TrellumJsonParse, PositionForm)
{
    struct Row {
        std::string input;
        std::uint32_t start;
        std::uint32_t end;
        std::string written;
    };
    // On return the position is one past the value when a bracket or quote closed it: 2 for
    // "{}xyz". When the text runs out first it is the index of the last character, so "-15" gives
    // 2 and not 3. A start at or beyond the end gives null and leaves the position alone.
    const Row rows[] = {
        {"{}xyz", 0, 2, "{}"},
        {"[[1],2]xyz", 0, 7, "[[1],2]"},
        {"\"ab\"cd", 0, 4, "\"ab\""},
        {"[1,2", 0, 3, "2"},       // ran out: the last character handled
        {"-15", 0, 2, "-15"},
        {"[1][22]", 3, 7, "[22]"}, // a second value after the first
        {"[1]", 3, 3, "null"},     // at the end: left alone
        {"[1]", 9, 9, "null"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input + " from " + std::to_string(row.start));
        // The position is read as the start and overwritten with the end, so each row needs its
        // own variable.
        std::uint32_t position = row.start;
        const JsonValue v = Trellum::jsonParse(row.input, position);
        EXPECT_EQ(position, row.end);
        EXPECT_EQ(Trellum::jsonStringify(v), row.written);
    }
}

TEST(TrellumJsonParse, StringsAreStoredInOneEscapedForm)
{
    // Both spellings of the solidus are read as a/b and written as a\/b, so a text with a bare
    // solidus does not come back byte for byte.
    for (const std::string& text : {std::string("{\"k\":\"a/b\"}"), std::string("{\"k\":\"a\\/b\"}")}) {
        SCOPED_TRACE(text);
        const JsonValue v = Trellum::jsonParse(text);
        EXPECT_EQ(v.object().getString("k"), "a/b");
        EXPECT_EQ(Trellum::jsonStringify(v), "{\"k\":\"a\\/b\"}");
    }

    EXPECT_EQ(Trellum::jsonParse("[\"a\\tb\"]").array().getString(0), "a\tb");

    const JsonValue u = Trellum::jsonParse("[\"\\u00e9\"]");
    EXPECT_EQ(u.array().getString(0), "\\u00e9");
    EXPECT_EQ(Trellum::jsonStringify(u), "[\"\\\\u00e9\"]");
}

TEST(TrellumJsonParse, HighBytesComeBackByteForByte)
{
    // None of these bytes is checked for being valid UTF-8; even the lone 0x80 passes through.
    const std::string text = "{\"caf\xC3\xA9\":\"\x80\xFF\xE9\"}";
    const JsonValue v = Trellum::jsonParse(text);
    EXPECT_EQ(v.object().getString("caf\xC3\xA9"), "\x80\xFF\xE9");
    // In the wide view each byte is sign-extended, so 0x80 is U+FF80 and a wide key has to be
    // spelled the same way.
    EXPECT_EQ(v.object().getStringW(L"caf\xFFC3\xFFA9"), L"\xFF80\xFFFF\xFFE9");
    EXPECT_EQ(Trellum::jsonStringify(v), text);
}

TEST(TrellumJsonParse, AccountLoginReply)
{
    const std::string text = loginReply();
    const JsonValue reply = Trellum::jsonParse(text);
    ASSERT_EQ(tag(reply), 5);
    // Kept by value, so the part being examined doesn't depend on temporaries in the chain of
    // calls.
    const JsonObject payload = reply.object().getObject("payload");
    const JsonArray characters = payload.getObject("characters").getArray("data");
    ASSERT_EQ(characters.values.size(), 2u);
    EXPECT_EQ(characters.getObject(0).getString("password"), "pw-\"K3/str3l\\");
    EXPECT_EQ(characters.getObject(0).getArray("actions").values.size(), 30u);
    EXPECT_EQ(characters.getObject(0).getArray("actions").getString(29), "action 29");
    EXPECT_EQ(characters.getObject(1).getString("character"), "Caf\xC3\xA9 Wren");
    EXPECT_EQ(payload.getObject("servers").getArray("data").getObject(0).getInt("port"), 5120);
    EXPECT_EQ(reply.object().getString("endpoint"), "/api/v1/client/auth/login");
    EXPECT_EQ(reply.object().getInt("status"), 200);
    EXPECT_DOUBLE_EQ(reply.object().getDouble("runtime"), 0.0123);

    // Written back unchanged; re-indented and compacted again, it is the same.
    EXPECT_EQ(Trellum::jsonStringify(reply), text);
    const std::string pretty = Trellum::jsonPrettify(text, "\t", "\r\n");
    EXPECT_EQ(Trellum::jsonStringify(Trellum::jsonParse(pretty)), text);
    EXPECT_EQ(Trellum::jsonMinify(pretty), text);

    // An HTML error page does not throw; it parses to something other than an object. A caller can
    // tell it from a real reply by the type.
    EXPECT_NE(tag(Trellum::jsonParse("<html><head><title>502 Bad Gateway</title></head></html>")), 5);
}

TEST(TrellumJsonParse, TruncatedAndStrayInputEndsWithDefinedValues)
{
    struct Row {
        std::string input;
        std::string written;
        int tag;
    };
    // The type alone does not show that a text was complete: "[[1" still gives an array, only an
    // empty one. A string cut off in the middle is returned as far as it went, and a cut-off key
    // comes back as a string value. The rows with NUL bytes pass a length, since a C string would
    // end there.
    const Row rows[] = {
        {"[[1", "[]", 0},
        {"{\"a\":[", "[]", 0},
        {"[[", "[]", 0},
        {"{\"a\":\"b", "\"b\"", 4},
        {"[\"abc", "\"abc\"", 4},
        {"{\"a", "\"a\"", 4},
        {"\"abc", "\"abc\"", 4},
        {"[\"a\\", "\"a\"", 4},           // lone backslash at the end
        {"\\\\[1\\]", "[1]", 0},          // backslashes outside strings
        {":,}]", "null", 2},               // punctuation outside containers
        {std::string("[1,\0 2]", 7), "[1,2]", 0},
        {std::string("\0\0", 2), "null", 2},
        {"{\"a\":{\"b\":[1,{\"c\"", "{}", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        const JsonValue v = Trellum::jsonParse(row.input);
        EXPECT_EQ(Trellum::jsonStringify(v), row.written);
        EXPECT_EQ(tag(v), row.tag);
    }

    // The position after running out is the index of the last of the three characters, not the
    // length.
    std::uint32_t position = 0;
    Trellum::jsonParse("[[1", position);
    EXPECT_EQ(position, 2u);
}

TEST(TrellumJsonParse, NestingIsLimitedTo512Levels)
{
    const JsonValue deepest = Trellum::jsonParse(repeated("[", 512) + "7" + repeated("]", 512));
    EXPECT_EQ(tag(deepest), 0);
    // Points into the tree owned by "deepest" and follows the first element downwards. The walk
    // starts at depth 1, as the outermost array is itself a level.
    const JsonValue* inner = &deepest;
    int depth = 1;
    while (!inner->array().values.empty() && inner->array().values[0].type() == JsonType::Array) {
        inner = &inner->array().values[0];
        ++depth;
    }
    EXPECT_EQ(depth, 512);
    EXPECT_EQ(inner->array().getInt(0), 7);

    // The bracket with index 512 is the 513th level. Parsing stops on it, and the whole result is
    // null instead of the 512 levels read so far.
    std::uint32_t position = 0;
    const JsonValue tooDeep = Trellum::jsonParse(repeated("[", 513) + repeated("]", 513), position);
    EXPECT_EQ(tag(tooDeep), 2);
    EXPECT_EQ(position, 512u);

    // One object outside and 511 inside make 512, which is allowed; the next line has 513. Objects
    // thus count towards the limit just as arrays do.
    EXPECT_EQ(tag(Trellum::jsonParse("{\"a\":" + repeated("{\"a\":", 511) + "1" + repeated("}", 512))), 5);
    EXPECT_EQ(tag(Trellum::jsonParse(repeated("{\"a\":", 513) + "1" + repeated("}", 513))), 2);
}

TEST(TrellumJsonParse, HostileNestingEndsOnASmallStack)
{
    // Each text goes far beyond the 512 levels, in arrays, in objects and in mixtures of both. The
    // last one also has a finished element at each level, which must not come back as a partial
    // result.
    const std::string hostile[] = {
        repeated("[", 100000),
        repeated("{", 100000),
        repeated("[{", 50000),
        repeated("{\"a\":[", 50000),
        repeated("[1,", 100000),
    };
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.substr(0, 8));
        EXPECT_EQ(tag(Trellum::jsonParse(text)), 2);
    }

    // Starts at a value no type has, so a thread body that did not run would show. The variable
    // may be read only after join(), which also orders the write before the read.
    int onThread = -1;
    std::thread worker([&] { onThread = tag(Trellum::jsonParse(repeated("[", 100000))); });
    worker.join();
    EXPECT_EQ(onThread, 2);
}

TEST(TrellumJsonParse, RandomTextsEndWithinTheText)
{
    // Short texts from the characters the scanner reacts to, in every mix.
    const char characters[] = "[]{}\"\\:,tfn1e- \0\xE9";
    // The length is given because the list contains a NUL of its own; subtracting one drops only
    // the terminator.
    const std::string alphabet(characters, sizeof characters - 1);
    // The seed is fixed, and the C++ standard defines the sequence of this generator, so a failing
    // text turns up again on the next run.
    std::mt19937 random(20240607);
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 23, so the empty text is among the cases.
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(text);
        std::uint32_t position = 0;
        const JsonValue v = Trellum::jsonParse(text, position);
        // Equality is allowed: a value closed by the last character leaves the position at the
        // size of the text.
        EXPECT_LE(position, text.size());
        EXPECT_GE(tag(v), 0);
        EXPECT_LE(tag(v), 5);
        // The results of these three calls are dropped; they only have to return on whatever the
        // random text contains.
        Trellum::jsonStringify(v);
        Trellum::jsonPrettify(text, "\t", "\r\n");
        Trellum::jsonMinify(text);
    }
}

TEST(TrellumJsonParse, LongStringAndLongArray)
{
    const std::string big(1 << 20, 'x');
    const JsonValue s = Trellum::jsonParse("[\"" + big + "\"]");
    EXPECT_EQ(s.array().getString(0), big);

    // Builds 100000 small arrays, each followed by a comma, and a final 2, hence 100001 elements.
    // The last array has index 99999 and the number index 100000.
    std::string many = "[";
    for (int i = 0; i < 100000; ++i)
        many += "[1],";
    many += "2]";
    const JsonValue a = Trellum::jsonParse(many);
    ASSERT_EQ(a.array().values.size(), 100001u);
    EXPECT_EQ(a.array().getArray(99999).getInt(0), 1);
    EXPECT_EQ(a.array().getInt(100000), 2);
}

TEST(TrellumJsonTree, ConstructedValues)
{
    EXPECT_EQ(tag(JsonValue()), 2);

    const JsonValue no(false);
    EXPECT_EQ(tag(no), 1);
    EXPECT_EQ(no.number().toInt(), 0);
    EXPECT_THROW(no.number().toDouble(), std::invalid_argument);

    // Five characters become eight in the stored form, because the quote, the solidus and the tab
    // each gain one. toWString undoes this.
    const JsonString s(std::wstring(L"a\"b/\t"));
    EXPECT_EQ(s.escapedW(), L"a\\\"b\\/\\t");
    EXPECT_EQ(s.escapedW().size(), 8u);
    EXPECT_EQ(s.toWString(), L"a\"b/\t");

    const JsonString high(std::string("\xE9"));
    EXPECT_EQ(high.escapedW(), std::wstring(1, wchar_t(0xFFE9)));
    EXPECT_EQ(high.toString(), "\xE9");

    const JsonValue str(JsonString(std::string("x")));
    EXPECT_EQ(tag(str), 4);
    // Asking a string value for any other kind is no error: each accessor returns its empty or
    // false form.
    EXPECT_TRUE(str.number().isEmpty());
    EXPECT_TRUE(str.array().values.empty());
    EXPECT_TRUE(str.object().members.empty());
    EXPECT_FALSE(str.boolean());
}

TEST(TrellumJsonTree, NumberTexts)
{
    struct Row {
        JsonNumber number;
        const wchar_t* text;
    };
    // A number is kept as text. One made from a double is written without a needless decimal
    // point, and one made from a string keeps that string exactly, blanks included.
    const Row rows[] = {
        {JsonNumber(2.0), L"2"},
        {JsonNumber(-0.5f), L"-0.5"},
        {JsonNumber(0.0), L"0"},
        {JsonNumber(1.5), L"1.5"},
        {JsonNumber(0.25), L"0.25"},
        {JsonNumber(-7), L"-7"},
        {JsonNumber(-7L), L"-7"},
        {JsonNumber(2147483648L), L"-2147483648"}, // a long is 32 bits
        {JsonNumber(std::string("1e3")), L"1e3"},
        {JsonNumber(std::wstring(L" 12 ")), L" 12 "},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.number.toWString(), row.text);
    }
}

TEST(TrellumJsonTree, NumberReads)
{
    // The two integer reads differ when there are no digits: toInt gives 0, toLong throws. Both
    // stop at the first character that does not belong to the number, and both throw beyond 32
    // bits.
    EXPECT_EQ(JsonNumber(std::string("abc")).toInt(), 0);
    EXPECT_THROW(JsonNumber(std::string("abc")).toLong(), std::invalid_argument);
    EXPECT_THROW(JsonNumber().toLong(), std::invalid_argument);
    EXPECT_EQ(JsonNumber(std::string("12abc")).toInt(), 12);
    EXPECT_EQ(JsonNumber(std::string("-2147483648")).toLong(), INT32_MIN);
    EXPECT_THROW(JsonNumber(std::string("3000000000")).toInt(), std::out_of_range);
    EXPECT_THROW(JsonNumber(std::string("3000000000")).toLong(), std::out_of_range);
    EXPECT_THROW(JsonNumber(std::string("1e999")).toDouble(), std::out_of_range);
    EXPECT_THROW(JsonNumber(std::string("x")).toFloat(), std::invalid_argument);
    EXPECT_DOUBLE_EQ(JsonNumber(std::string("-1.5e3")).toDouble(), -1500.0);
    EXPECT_FLOAT_EQ(JsonNumber(std::string("0.25")).toFloat(), 0.25f);
}

// The number reads of texts near the edges of the plain form and outside it:
// each gives the value or the exception of the standard routines.
TEST(TrellumJsonTree, NumberReadsAtTheEdgesOfThePlainForm)
{
    struct Row {
        const char* text;
        double asDouble; // NAN: throws out_of_range
        int asInt;
        // False by default, so only the row that leaves the int range has to say so.
        bool intOutOfRange = false;
    };
    // Integer reads stop where the integer form ends: "1e5" gives 1 and "0x10" gives 0, while the
    // floating read gives 100000 and 16. "-0X1p3" is minus 1 times 2 to the power 3, so -8.
    const Row rows[] = {
        {"1234.567890123456", 1234.567890123456, 1234},
        {"0x10", 16.0, 0},                // hex is a floating form only
        {"-0X1p3", -8.0, 0},
        {" 12", 12.0, 12},                // leading white space
        {"+5", 5.0, 5},
        {"1e5", 100000.0, 1},
        {"00012.50", 12.5, 12},
        {"-0", -0.0, 0},
        {"0e999", 0.0, 0},
        {"1e-400", NAN, 1},               // below every double
        {"2.5e-320", NAN, 2},             // below the normal range
        {"2147483647", 2147483647.0, 2147483647},
        {"-2147483649", -2147483649.0, 0, true},
        {"1.7976931348623157e308", 1.7976931348623157e308, 1},
        {"1.8e308", NAN, 1},
        {"7.", 7.0, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const JsonNumber number{std::string(row.text)};
        // NAN works as the marker only through isnan, because it compares unequal even to itself.
        if (std::isnan(row.asDouble)) {
            EXPECT_THROW(number.toDouble(), std::out_of_range);
        } else {
            EXPECT_EQ(number.toDouble(), row.asDouble);
            // -0.0 and 0.0 compare equal, so the sign has to be checked separately for the row
            // "-0".
            EXPECT_EQ(std::signbit(number.toDouble()), std::signbit(row.asDouble));
        }
        if (row.intOutOfRange) {
            EXPECT_THROW(number.toInt(), std::out_of_range);
            EXPECT_THROW(number.toLong(), std::out_of_range);
        } else {
            EXPECT_EQ(number.toInt(), row.asInt);
            EXPECT_EQ(number.toLong(), row.asInt);
        }
    }
    // 16777217 is 2 to the power 24 plus 1, which a float cannot hold; it lies halfway between two
    // floats and rounds to the even one, 16777216. The next two texts are too large and too small
    // for a float, although a double could hold them.
    EXPECT_EQ(JsonNumber(std::string("16777217")).toFloat(), 16777216.0f);
    EXPECT_THROW(JsonNumber(std::string("1e39")).toFloat(), std::out_of_range);
    EXPECT_THROW(JsonNumber(std::string("1e-50")).toFloat(), std::out_of_range);
}

TEST(TrellumJsonTree, EscapeAndUnescape)
{
    struct Row {
        std::wstring input;
        std::wstring output;
    };
    const Row unescapeRows[] = {
        {L"x\\q", L"xq"},
        {L"x\\", L"x"},
        {L"\\u0041", L"\\u0041"},
        {L"\\\"\\/\\\\\\b\\f\\n\\r\\t", L"\"/\\\b\f\n\r\t"},
        {L"\\\\u", L"\\u"},
    };
    for (const Row& row : unescapeRows)
        EXPECT_EQ(Trellum::jsonUnescape(row.input), row.output);

    // The control characters 0x01 and 0x7F have no short escape and pass through unchanged in both
    // directions, so the round trip is exact.
    const std::wstring plain = L"\"/\\\b\f\n\r\t\x01\x7F\xFFE9 x";
    const std::wstring escaped = Trellum::jsonEscape(plain);
    EXPECT_EQ(escaped, L"\\\"\\/\\\\\\b\\f\\n\\r\\t\x01\x7F\xFFE9 x");
    EXPECT_EQ(Trellum::jsonUnescape(escaped), plain);
    EXPECT_EQ(Trellum::jsonEscape(std::string("\xE9/")), L"\xFFE9\\/");
}

TEST(TrellumJsonTree, SizeEstimates)
{
    EXPECT_EQ(JsonValue().sizeEstimate(), 73u);
    EXPECT_EQ(JsonNumber(std::string(30, '1')).sizeEstimate(), 30u);
    EXPECT_EQ(JsonString(std::string("a")).sizeEstimate(), 24u);
    JsonArray a;
    a.addNull();
    EXPECT_EQ(a.sizeEstimate(), 12u + 73u);
    JsonObject o;
    o.setNull("ab");
    EXPECT_EQ(o.sizeEstimate(), 8u + 2u + 73u);
    // The sum is 148: the 73 of an empty value plus 75 for the one member, which is made of its
    // two-character key and a null of 73.
    EXPECT_EQ(JsonValue(o).sizeEstimate(), 24u + 5u + 24u + 83u + 12u);
}

TEST(TrellumJsonTree, DocumentsTakeConsecutiveIds)
{
    JsonDocument first;
    JsonDocument second(JsonValue(true));
    // Ids are handed out one after another, so this holds only while no other document is created
    // between the two.
    EXPECT_EQ(second.id(), first.id() + 1);
    EXPECT_EQ(tag(first.value), 2);
    EXPECT_EQ(Trellum::jsonStringify(second), "true");
}

TEST(TrellumJsonTree, KeySettersOnlyInsert)
{
    JsonObject o;
    // The first value set for a key stays, which matches the parser keeping the first of two equal
    // keys. To change a member, a setter by key is not enough.
    o.setInt("a", 1);
    o.setInt("a", 2);
    EXPECT_EQ(o.getInt("a"), 1);

    o.setString("s", "x");
    // A setter of another type doesn't replace the value either, not even setNull.
    o.setNull("s");
    o.setBool(L"s", true);
    EXPECT_FALSE(o.isNull("s"));
    EXPECT_EQ(o.getString("s"), "x");
    EXPECT_EQ(tag(*o.find(L"s")), 4);
}

TEST(TrellumJsonTree, ReadsIgnoreTheTag)
{
    JsonObject o;
    o.setString("str", "12");
    o.setInt("int", 12);
    o.setString("slash", "a/b");
    o.setNumber("big", JsonNumber(std::string("1e999")));

    // The member exists but its number part is empty, so getInt gives 0 even though the string
    // reads "12", and the other numeric reads throw.
    EXPECT_EQ(o.getInt("str"), 0);
    EXPECT_THROW(o.getDouble("str"), std::invalid_argument);
    EXPECT_THROW(o.getFloat("str"), std::invalid_argument);
    EXPECT_THROW(o.getLong("str"), std::invalid_argument);
    EXPECT_TRUE(o.getNumber("str").isEmpty());
    EXPECT_EQ(o.getString("int"), "");
    EXPECT_FALSE(o.getBool("int"));
    EXPECT_EQ(o.getString("slash"), "a/b");
    // find gives access to the stored value, where the solidus is in its escaped form; getString
    // above removes the escape.
    EXPECT_EQ(o.find(L"slash")->string().escapedW(), L"a\\/b");
    EXPECT_THROW(o.getDouble("big"), std::out_of_range);
    EXPECT_EQ(o.getNumber("big").toWString(), L"1e999"); // the tree is unchanged

    // A missing key gives zero, false or empty text without throwing. It is the present member of
    // another type that makes getDouble or getLong throw.
    EXPECT_FALSE(o.getBool("missing"));
    EXPECT_EQ(o.getInt("missing"), 0);
    EXPECT_EQ(o.getLong("missing"), 0);
    EXPECT_DOUBLE_EQ(o.getDouble("missing"), 0.0);
    EXPECT_EQ(o.getString("missing"), "");
    EXPECT_TRUE(o.isNull("missing"));
    EXPECT_FALSE(o.has("missing"));
    EXPECT_EQ(o.get<std::string>("slash"), "a/b");
    EXPECT_EQ(o.get<std::string>(L"slash"), "a/b");
}

TEST(TrellumJsonTree, IndexSettersReplaceOnlyExistingElements)
{
    JsonArray a;
    a.addString("s");
    a.addInt(2);
    a.addDouble(0.5);
    // An index beyond the end is ignored: the array is neither extended nor filled with nulls.
    // This is the reverse of the setters by key, which add what is missing and keep what is there.
    a.setInt(5, 1);
    EXPECT_EQ(a.values.size(), 3u);
    EXPECT_FALSE(a.has(3));
    EXPECT_EQ(a.getInt(5), 0);
    EXPECT_TRUE(a.isNull(5));
    EXPECT_EQ(a.get<std::string>(0), "s");

    // The old value is replaced as a whole, so the former string can no longer be read through the
    // new boolean.
    a.setBool(0, true);
    EXPECT_EQ(tag(a.values[0]), 1);
    EXPECT_TRUE(a.values[0].string().isEmpty());
    EXPECT_TRUE(a.getBool(0));
    a.setNull(1);
    EXPECT_TRUE(a.isNull(1));
    EXPECT_TRUE(a.getNumber(1).isEmpty());
    EXPECT_EQ(Trellum::jsonStringify(a), "[true,null,0.5]");
}

TEST(TrellumJsonTree, NarrowKeysAreWidenedByTheLibraryRule)
{
    JsonObject o;
    // The narrow key k\xE9 widens to U+FFE9 and finds this member, while U+00E9 is a different
    // key.
    o.setStringW(std::wstring(L"k") + wchar_t(0xFFE9), L"v");
    EXPECT_TRUE(o.has("k\xE9"));
    EXPECT_EQ(o.getString("k\xE9"), "v");
    EXPECT_FALSE(o.has(L"k\x00E9"));
}

TEST(TrellumJsonWriter, Table)
{
    JsonObject ordered;
    ordered.setInt("b", 2);
    ordered.setInt("a", 1);

    // Members are written in order of character code, not of the alphabet, so z comes before the
    // key starting with U+00E9.
    JsonObject accented;
    accented.setInt(std::wstring(L"\x00E9t\x00E9"), 1);
    accented.setInt("z", 2);

    JsonArray withEmpty;
    // A number without text is written as nothing, which leaves the bare comma in "[,1]".
    withEmpty.addNumber(JsonNumber());
    withEmpty.addInt(1);

    JsonObject escapedKey;
    // The key is given in plain form and escaped when written, like a string value.
    escapedKey.setString(std::string("a\"/\n"), JsonString(std::string("q")));

    JsonArray mixed;
    mixed.addString(L"t\tab");
    mixed.addString(JsonString(std::string("r/w"))); // already escaped: not again
    mixed.addBool(false);
    mixed.addNull();
    mixed.addArray(JsonArray());
    mixed.addObject(JsonObject());
    mixed.addFloat(-0.5f);
    mixed.addLong(-3L);

    struct Row {
        std::wstring got;
        std::wstring expected;
    };
    const Row rows[] = {
        {Trellum::jsonStringifyW(ordered), L"{\"a\":1,\"b\":2}"},
        {Trellum::jsonStringifyW(accented), L"{\"z\":2,\"\x00E9t\x00E9\":1}"},
        {Trellum::jsonStringifyW(withEmpty), L"[,1]"},
        {Trellum::jsonStringifyW(escapedKey), L"{\"a\\\"\\/\\n\":\"q\"}"},
        {Trellum::jsonStringifyW(mixed), L"[\"t\\tab\",\"r\\/w\",false,null,[],{},-0.5,-3]"},
        {Trellum::jsonStringifyW(), L"null"},
        {Trellum::jsonStringifyW(true), L"true"},
        {Trellum::jsonStringifyW(JsonNumber(std::string("1e3"))), L"1e3"},
        {Trellum::jsonStringifyW(JsonString(std::string("a/b"))), L"\"a\\/b\""},
        {Trellum::jsonStringifyW(JsonValue(JsonObject())), L"{}"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected);

    // The narrow form writes U+00E9 as the single byte 0xE9, not as a UTF-8 sequence.
    EXPECT_EQ(Trellum::jsonStringify(accented), "{\"z\":2,\"\xE9t\xE9\":1}");
}

TEST(TrellumJsonPrettify, Table)
{
    struct Row {
        std::string input;
        std::string indent;
        std::string expected;
    };
    // An empty pair stays together with a tab as indent, because the closing bracket trims the
    // white space written after the opening one; "--" can't be trimmed and stays. A blank between
    // the brackets still puts the closing one on its own line. Brackets inside strings have no
    // effect, and blanks after a colon are kept.
    const Row rows[] = {
        {"{\"a\":[1,2],\"b\":{}}", "\t", "{\r\n\t\"a\":[\r\n\t\t1,\r\n\t\t2\r\n\t],\r\n\t\"b\":{}\r\n}"},
        {"[]", "\t", "[]"},
        {"[ ]", "\t", "[\r\n]"},
        {"[\"{,\"]", "\t", "[\r\n\t\"{,\"\r\n]"},
        {"[\"a\\\"]\"]", "\t", "[\r\n\t\"a\\\"]\"\r\n]"},
        {"[]", "--", "[\r\n--]"},
        {"]]", "\t", "]\r\n]"},
        {"  [1]", "\t", "[\r\n\t1\r\n]"},
        {"{\"a\": 1}", "\t", "{\r\n\t\"a\": 1\r\n}"},
        {"[\xE9]", "\t", "[\r\n\t\xE9\r\n]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(Trellum::jsonPrettify(row.input, row.indent, "\r\n"), row.expected);
    }
}

// A closing bracket trims white space off both ends of everything written so
// far: an indent of white space before it goes, one of other characters stays.
TEST(TrellumJsonPrettify, ClosingBracketTrimsTheWholeOutput)
{
    struct Row {
        std::wstring input;
        std::wstring indent;
        std::wstring lineEnd;
        std::wstring expected;
    };
    // For the inner "[ ]" of the first two rows, the opening bracket writes a line end and two
    // indents. With tabs the closing bracket trims all of that; with "--" it trims only the blank,
    // so "----" is left on a line of its own. Surplus closing brackets are counted below zero:
    // after the four in "]]]]{[", the brackets that open again get a line end but no indent. White
    // space after the last closing bracket is kept, since nothing trims it later.
    const Row rows[] = {
        {L" \t[ [ ] , { \"a\" : [1 , 2 ] } ]  ", L"\t", L"\r\n", L"[\r\n\t [\r\n\t] ,\r\n\t {\r\n\t\t \"a\" : [\r\n\t\t\t1 ,\r\n\t\t\t 2\r\n\t\t]\r\n\t}\r\n]  "},
        {L" \t[ [ ] , { \"a\" : [1 , 2 ] } ]  ", L"--", L"\r\n", L"[\r\n-- [\r\n----\r\n--] ,\r\n-- {\r\n---- \"a\" : [\r\n------1 ,\r\n------ 2\r\n----]\r\n--}\r\n]  "},
        {L"]] ]{ }[", L"  ", L"\n", L"]\n]\n]{\n}[\n"},
        {L"]] ]{ }[", L"", L"\n", L"]\n]\n]{\n}[\n"},
        {L" ] ] [", L"--", L"\r\n", L"]\r\n] [\r\n"},
        {L" ] ] [", L"\t", L"\r\n", L"]\r\n] [\r\n"},
        {L"\n}\n", L"", L"\n", L"\n}\n"},
        {L"\n}\n", L"  ", L"\n", L"\n}\n"},
        {L"[\"\\\"\", \"\\\\\", \"}\" ] \\ [", L"\t", L"\r\n", L"[\r\n\t\"\\\"\",\r\n\t \"\\\\\",\r\n\t \"}\"\r\n] \\ [\r\n\t"},
        {L"[\"\\\"\", \"\\\\\", \"}\" ] \\ [", L"--", L"\r\n", L"[\r\n--\"\\\"\",\r\n-- \"\\\\\",\r\n-- \"}\"\r\n] \\ [\r\n--"},
        {L"[\v1\v]\v", L"  ", L"\n", L"[\n  \v1\n]\v"},
        {L"[\v1\v]\v", L"", L"\n", L"[\n\v1\n]\v"},
        {L"{{{}}}]]]]{[", L"--", L"\r\n", L"{\r\n--{\r\n----{\r\n------}\r\n--}\r\n}\r\n]\r\n]\r\n]\r\n]{\r\n[\r\n"},
        {L"{{{}}}]]]]{[", L"\t", L"\r\n", L"{\r\n\t{\r\n\t\t{}\r\n\t}\r\n}\r\n]\r\n]\r\n]\r\n]{\r\n[\r\n"},
    };
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        SCOPED_TRACE(testing::Message() << "row " << index);
        EXPECT_EQ(Trellum::jsonPrettify(rows[index].input, rows[index].indent, rows[index].lineEnd),
                  rows[index].expected);
    }
}

TEST(TrellumJsonMinify, Table)
{
    struct Row {
        std::wstring input;
        std::wstring expected;
    };
    // Outside strings the vertical tab is kept while backspace, tab, line feed, form feed,
    // carriage return and blank are removed; inside strings all of them stay. In the last row the
    // two backslashes are one escaped pair, so the quote after them ends the string and the blanks
    // that follow are dropped.
    const Row rows[] = {
        {L"{ \"a b\" : [ 1 , 2 ] }", L"{\"a b\":[1,2]}"},
        {L"[\"\\\"  \"]", L"[\"\\\"  \"]"},
        {L"\v\b\t\n\f\r x", L"\vx"},
        {L"\"\t\n \" ,", L"\"\t\n \","},
        {L"[\"\\\\\" , 1]", L"[\"\\\\\",1]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Trellum::jsonMinify(row.input), row.expected);

    // The narrow form returns the same bytes, both within a string and outside one.
    EXPECT_EQ(Trellum::jsonMinify(std::string("[ \"\xE9 \" , \xFF ]")), "[\"\xE9 \",\xFF]");
}
