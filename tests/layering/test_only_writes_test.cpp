// Every value of the client that a drawing, check or handler reads must have
// a writer in the client itself. A namespace-scope variable declared in a
// header of client/ (an `inline` or `extern` one that is not const) and
// assigned under tests/ but nowhere under client/ is a state the running
// client never reaches while its tests set it by hand: the scan names each
// such variable with the place that declares it and the first test that
// writes it. The few that are test seams on purpose stand in a table below,
// each with its reason; an entry that no longer names such a variable fails
// too, so the table stays short.
//
// "Assigned" is read from the text: `name = `, a compound assignment, ++ or
// --, a mutating member call (`name.push_back(`, `name.set(`, ...), the
// address handed on (`f(&name)`, `T* p = &name;`) or a reference bound to it.
// A same-named local counts as a write, so the scan errs on the quiet side.

#include "scratch_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test_only_writes {
namespace {

namespace fs = std::filesystem;

// Variables that only tests assign on purpose: a switch or a recorder that
// the running client leaves at its initial value by design.
struct Exception {
    const char* name;
    const char* reason;
};
const std::vector<Exception>& exceptions()
{
    static const std::vector<Exception> table = {
        {"grainKeptA", "one of the two world-state flags that keep the film grain after the cloak; no segment or "
                       "handler sets either, and tests set them to reach the kept-grain branch"},
        {"grainKeptB", "the second flag that keeps the film grain; see grainKeptA"},
        {"sideWidth", "the width of a side panel this HUD does not build: at 0 the frame draws no second radar; "
                      "tests give it a width to reach the radar's drawing"},
        {"layerCachingOn", "off, every HUD layer is drawn afresh: the uncached picture the layer-cache display "
                           "tests and the HUD benchmark compare with; the client keeps caching on"},
        {"drawInLayers", "off, ships are drawn as they come: the reference picture of the ship-layer tests and "
                         "the ship-drawing benchmark; the client keeps its layers on"},
        // Not a seam: written where the scan cannot see it.
        {"starField", "filled and moved in place by fill_star_field and drift_star_field, which take it by "
                      "reference (the scan reads no parameter types)"},
    };
    return table;
}

struct Place {
    std::string file;
    int line = 0;
};

struct Declared {
    std::string name;
    Place place;
};

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool hasExtension(const fs::path& path, std::initializer_list<const char*> extensions)
{
    const std::string extension = path.extension().string();
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; });
}

std::vector<std::string> sourcesUnder(const fs::path& root, const char* folder, bool headersOnly)
{
    std::vector<std::string> files;
    if (!fs::is_directory(root / folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file())
            continue;
        const bool wanted = headersOnly ? hasExtension(entry.path(), {".h", ".hpp"})
                                        : hasExtension(entry.path(), {".h", ".hpp", ".cpp"});
        if (wanted)
            files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with comments, string and character literals blanked out (line
// ends kept, so line numbers stay right).
std::string code(const std::string& text)
{
    std::string out = text;
    enum { plain, line, block, quoted, character } state = plain;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case plain:
            if (c == '/' && next == '/')
                state = line;
            else if (c == '/' && next == '*')
                state = block;
            else if (c == '"' && !(i > 0 && out[i - 1] == 'R'))
                state = quoted;
            else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1]))))
                state = character;
            else
                continue;
            out[i] = ' ';
            continue;
        case line:
            if (c == '\n') {
                state = plain;
                continue;
            }
            break;
        case block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = plain;
                continue;
            }
            break;
        case quoted:
        case character:
            if (c == '\\' && next != '\0') {
                out[i] = ' ';
                if (next != '\n')
                    out[i + 1] = ' ';
                ++i;
                continue;
            }
            if ((state == quoted && c == '"') || (state == character && c == '\'') || c == '\n')
                state = plain;
            break;
        }
        if (c != '\n')
            out[i] = ' ';
    }
    return out;
}

std::vector<std::string_view> linesOf(const std::string& text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back(text.data() + start, text.size() - start);
            break;
        }
        lines.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool startsWithWord(std::string_view text, std::string_view word)
{
    return text.size() > word.size() && text.substr(0, word.size()) == word && !isIdentifierChar(text[word.size()]);
}

// The variable a header line declares at namespace scope: "inline T name"
// or "extern T name", not const, not a function, not a std::function; ""
// for any other line.
std::string declaredName(std::string_view line)
{
    std::string_view rest = trimmed(line);
    if (startsWithWord(rest, "inline"))
        rest.remove_prefix(6);
    else if (startsWithWord(rest, "extern"))
        rest.remove_prefix(6);
    else
        return "";
    rest = trimmed(rest);
    for (const char* qualifier : {"const", "constexpr", "thread_local"}) {
        if (startsWithWord(rest, qualifier))
            return "";
    }
    if (rest.find("function") != std::string_view::npos || rest.find("const ") != std::string_view::npos)
        return "";
    // A setting: the configuration load writes it through the settings'
    // registry, by its name.
    if (startsWithWord(rest, "ConfigurationProperty") || rest.substr(0, 21) == "ConfigurationProperty")
        return "";
    // The declarator ends at the first "=", "{" or ";" outside template
    // brackets; a "(" before it makes a function.
    int angle = 0;
    std::size_t end = 0;
    for (; end < rest.size(); ++end) {
        const char c = rest[end];
        if (c == '<')
            ++angle;
        else if (c == '>')
            --angle;
        else if (c == '(' && angle == 0)
            return "";
        else if (angle == 0 && (c == '=' || c == '{' || c == ';' || c == '['))
            break;
    }
    if (end == rest.size())
        return "";
    std::string_view head = trimmed(rest.substr(0, end));
    std::size_t begin = head.size();
    while (begin > 0 && isIdentifierChar(head[begin - 1]))
        --begin;
    // A reference is another name of a value, not a value of its own.
    if (trimmed(head.substr(0, begin)).ends_with('&'))
        return "";
    begin = head.size();
    while (begin > 0 && isIdentifierChar(head[begin - 1]))
        --begin;
    // A type must stand before the name.
    if (begin == 0 || begin == head.size())
        return "";
    return std::string(head.substr(begin));
}

std::vector<Declared> declaredValues(const fs::path& root)
{
    std::vector<Declared> found;
    std::set<std::string> seen;
    for (const std::string& file : sourcesUnder(root, "client", true)) {
        const std::string text = code(readFile(root / file));
        const std::vector<std::string_view> lines = linesOf(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string name = declaredName(lines[i]);
            if (!name.empty() && seen.insert(name).second)
                found.push_back({name, {file, static_cast<int>(i) + 1}});
        }
    }
    return found;
}

bool isMutatingMember(std::string_view member)
{
    static const std::set<std::string_view> members = {
        "push_back", "emplace_back", "emplace", "insert", "clear",  "assign",    "resize",   "erase",
        "push",      "pop",          "reset",   "swap",   "fill",   "set",       "append",   "store",
        "exchange",  "fetch_add",    "fetch_sub", "push_front", "emplace_front", "pop_back", "pop_front",
        "setString", "setPosition",  "setSize", "setColor", "setTexture", "create",  "loadFromFile", "operator="};
    return members.count(member) != 0;
}

std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// Past a balanced bracket pair that opens at `at`; npos when it never closes.
std::size_t pastBrackets(std::string_view text, std::size_t at, char open, char close)
{
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] == open)
            ++depth;
        else if (text[i] == close && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

bool assignmentAt(std::string_view text, std::size_t at)
{
    static const std::vector<std::string_view> operators = {"<<=", ">>=", "+=", "-=", "*=", "/=", "%=",
                                                            "|=",  "&=",  "^=", "++", "--"};
    for (std::string_view op : operators) {
        if (text.substr(at, op.size()) == op)
            return true;
    }
    return at < text.size() && text[at] == '=' && (at + 1 >= text.size() || text[at + 1] != '=');
}

// Whether the name that stands at [begin, end) of the text is written there.
bool writtenAt(std::string_view text, std::size_t begin, std::size_t end)
{
    // Before it: ++ or -- (over qualifiers), or its address taken as an
    // argument, an initialiser or a pointer's value.
    std::size_t before = begin;
    while (before >= 2 && text.substr(before - 2, 2) == "::") {
        before -= 2;
        while (before > 0 && isIdentifierChar(text[before - 1]))
            --before;
    }
    std::size_t look = before;
    while (look > 0 && std::isspace(static_cast<unsigned char>(text[look - 1])))
        --look;
    if (look >= 2 && (text.substr(look - 2, 2) == "++" || text.substr(look - 2, 2) == "--"))
        return true;
    if (look >= 1 && text[look - 1] == '&' && !(look >= 2 && text[look - 2] == '&')) {
        std::size_t prior = look - 1;
        while (prior > 0 && std::isspace(static_cast<unsigned char>(text[prior - 1])))
            --prior;
        if (prior > 0 && std::string_view("({,=?:").find(text[prior - 1]) != std::string_view::npos)
            return true;
    }
    // A reference or pointer bound to it: "T& alias = name;".
    if (look >= 1 && text[look - 1] == '=' && !(look >= 2 && std::string_view("=!<>").find(text[look - 2]) !=
                                                               std::string_view::npos)) {
        std::size_t prior = look - 1;
        while (prior > 0 && std::isspace(static_cast<unsigned char>(text[prior - 1])))
            --prior;
        std::size_t word = prior;
        while (word > 0 && isIdentifierChar(text[word - 1]))
            --word;
        std::size_t sigil = word;
        while (sigil > 0 && std::isspace(static_cast<unsigned char>(text[sigil - 1])))
            --sigil;
        if (word < prior && sigil > 0 && (text[sigil - 1] == '&' || text[sigil - 1] == '*')) {
            const std::size_t after = skipSpace(text, end);
            if (after < text.size() && text[after] == ';')
                return true;
        }
    }
    // A reference bound in the statement that names it, as one of two
    // choices: "T& target = which ? name : other;".
    if (look >= 1 && (text[look - 1] == '?' || (text[look - 1] == ':' && !(look >= 2 && text[look - 2] == ':')))) {
        const std::size_t start = text.find_last_of(";{}", look - 1);
        const std::string_view statement =
            text.substr(start == std::string_view::npos ? 0 : start + 1, look - 1 - (start == std::string_view::npos ? 0 : start + 1));
        const std::size_t equals = statement.find('=');
        if (equals != std::string_view::npos && statement.find("const") == std::string_view::npos) {
            std::string_view declarator = trimmed(statement.substr(0, equals));
            while (!declarator.empty() && isIdentifierChar(declarator.back()))
                declarator.remove_suffix(1);
            if (trimmed(declarator).ends_with('&'))
                return true;
        }
    }
    // A range-for that binds each element by a reference it may change:
    // "for (auto& x : name)".
    if (look >= 2 && text[look - 1] == ':' && text[look - 2] != ':') {
        std::size_t prior = look - 1;
        while (prior > 0 && std::isspace(static_cast<unsigned char>(text[prior - 1])))
            --prior;
        while (prior > 0 && isIdentifierChar(text[prior - 1]))
            --prior;
        while (prior > 0 && std::isspace(static_cast<unsigned char>(text[prior - 1])))
            --prior;
        if (prior > 0 && text[prior - 1] == '&') {
            const std::size_t open = text.rfind('(', prior);
            if (open != std::string_view::npos && text.substr(open, prior - open).find("const") == std::string_view::npos)
                return true;
        }
    }
    // After it: subscripts and members, then an assignment or a mutating call.
    std::size_t at = skipSpace(text, end);
    while (at < text.size()) {
        if (text[at] == '[') {
            at = pastBrackets(text, at, '[', ']');
            if (at == std::string_view::npos)
                return false;
            at = skipSpace(text, at);
            continue;
        }
        std::size_t memberStart = std::string_view::npos;
        if (text[at] == '.')
            memberStart = skipSpace(text, at + 1);
        else if (text.substr(at, 2) == "->")
            memberStart = skipSpace(text, at + 2);
        if (memberStart == std::string_view::npos)
            break;
        std::size_t memberEnd = memberStart;
        while (memberEnd < text.size() && isIdentifierChar(text[memberEnd]))
            ++memberEnd;
        if (memberEnd == memberStart)
            return false;
        at = skipSpace(text, memberEnd);
        if (at < text.size() && text[at] == '(' && isMutatingMember(text.substr(memberStart, memberEnd - memberStart)))
            return true;
    }
    if (assignmentAt(text, at))
        return true;
    // Handed to a function that fills it in place.
    if (look >= 1 && text[look - 1] == '(') {
        std::size_t callee = look - 1;
        while (callee > 0 && std::isspace(static_cast<unsigned char>(text[callee - 1])))
            --callee;
        std::size_t calleeStart = callee;
        while (calleeStart > 0 && (isIdentifierChar(text[calleeStart - 1]) || text[calleeStart - 1] == ':'))
            --calleeStart;
        static const std::set<std::string_view> fillers = {"memset", "memcpy",     "strcpy",    "strncpy",
                                                           "snprintf", "std::fill", "std::swap", "std::exchange",
                                                           "swap",   "exchange",   "std::getline", "getline"};
        if (fillers.count(text.substr(calleeStart, callee - calleeStart)) != 0)
            return true;
    }
    return false;
}

// A definition of a namespace-scope variable at the start of a line
// ("int name = 0;", "std::string name{...};"): an initialiser, not a write.
bool definitionAt(std::string_view line, std::size_t begin)
{
    if (line.empty() || std::isspace(static_cast<unsigned char>(line.front())))
        return false;
    std::string_view head = trimmed(line.substr(0, begin));
    if (head.empty() || startsWithWord(head, "return"))
        return false;
    return std::all_of(head.begin(), head.end(), [](char c) {
        return isIdentifierChar(c) || std::isspace(static_cast<unsigned char>(c)) || c == ':' || c == '<' ||
               c == '>' || c == ',' || c == '*' || c == '&';
    });
}

// For each of the names, the first place under the folder that writes it.
std::map<std::string, Place> firstWrites(const fs::path& root, const char* folder, const std::set<std::string>& names)
{
    std::map<std::string, Place> found;
    for (const std::string& file : sourcesUnder(root, folder, false)) {
        const std::string text = code(readFile(root / file));
        const std::vector<std::string_view> lines = linesOf(text);
        for (std::size_t number = 0; number < lines.size(); ++number) {
            const std::string_view line = lines[number];
            if (!declaredName(line).empty())
                continue;
            const std::string_view declaration = trimmed(line);
            const bool aliasLine = startsWithWord(declaration, "inline") || startsWithWord(declaration, "extern");
            for (std::size_t i = 0; i < line.size();) {
                if (!isIdentifierChar(line[i]) || (i > 0 && isIdentifierChar(line[i - 1]))) {
                    ++i;
                    continue;
                }
                std::size_t end = i;
                while (end < line.size() && isIdentifierChar(line[end]))
                    ++end;
                const std::string name(line.substr(i, end - i));
                if (names.count(name) != 0 && found.count(name) == 0) {
                    // The whole text, so that a write spread over lines is seen.
                    const std::size_t offset = static_cast<std::size_t>(line.data() - text.data());
                    // A header's "inline T& alias = name;" hands the value on;
                    // elsewhere a definition's initialiser is no write.
                    if ((aliasLine || !definitionAt(line, i)) && writtenAt(text, offset + i, offset + end))
                        found[name] = {file, static_cast<int>(number) + 1};
                }
                i = end;
            }
        }
    }
    return found;
}

struct Finding {
    std::vector<std::string> testOnly;
    std::vector<std::string> staleExceptions;
};

Finding scan(const fs::path& root, const std::vector<Exception>& allowed)
{
    const std::vector<Declared> declared = declaredValues(root);
    std::set<std::string> names;
    for (const Declared& value : declared)
        names.insert(value.name);
    const std::map<std::string, Place> inClient = firstWrites(root, "client", names);
    const std::map<std::string, Place> inTests = firstWrites(root, "tests", names);
    std::set<std::string> excused;
    for (const Exception& exception : allowed)
        excused.insert(exception.name);
    Finding finding;
    std::set<std::string> testOnly;
    for (const Declared& value : declared) {
        const auto test = inTests.find(value.name);
        if (inClient.count(value.name) != 0 || test == inTests.end())
            continue;
        testOnly.insert(value.name);
        if (excused.count(value.name) == 0)
            finding.testOnly.push_back(value.name + " (" + value.place.file + ":" + std::to_string(value.place.line) +
                                       "): assigned at " + test->second.file + ":" +
                                       std::to_string(test->second.line) + ", never under client/");
    }
    for (const Exception& exception : allowed) {
        if (testOnly.count(exception.name) == 0)
            finding.staleExceptions.push_back(exception.name);
    }
    return finding;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(TestOnlyWrites, EveryValueTheClientReadsHasAWriterInTheClient)
{
    const Finding finding = scan(CORVESSA_SOURCE_DIR, exceptions());
    EXPECT_TRUE(finding.testOnly.empty())
        << "values that only tests assign (a state the running client never reaches):\n"
        << joined(finding.testOnly);
    EXPECT_TRUE(finding.staleExceptions.empty())
        << "exceptions that no longer name a value only tests assign:\n"
        << joined(finding.staleExceptions);
    for (const Exception& exception : exceptions())
        EXPECT_GT(std::string(exception.reason).size(), 10u) << exception.name << " needs a reason";
}

// The scan on a small tree: what it must name and what it must let be.
class TestOnlyWriteScan : public layering::ScratchTree {
protected:
    TestOnlyWriteScan() : ScratchTree("test-only-writes-") {}
};

TEST_F(TestOnlyWriteScan, NamesAValueOnlyATestAssigns)
{
    write("client/world/phase.h", "#pragma once\n"
                                  "// inline int commented = 0;\n"
                                  "inline int phase = 1;\n"
                                  "inline int advanced = 1;\n"
                                  "inline std::vector<int> queue;\n"
                                  "inline int table[4] = {};\n"
                                  "inline constexpr int fixed = 3;\n"
                                  "inline const char* const label = \"x\";\n"
                                  "inline std::function<void()> hook;\n"
                                  "extern int counter;\n"
                                  "inline int readOnly = 2;\n"
                                  "inline int untouched = 0;\n"
                                  "extern ConfigurationPropertyBool someSwitch;\n"
                                  "inline int stepped = 0;\n"
                                  "inline int& stepAlias = stepped;\n");
    write("client/world/phase.cpp", "#include \"phase.h\"\n"
                                    "int counter = 0;\n"
                                    "void step() {\n"
                                    "    if (phase == 2 && readOnly != 1) draw(\"phase = 3\");\n"
                                    "    ++ advanced;\n"
                                    "}\n"
                                    "int look() { return counter + queue.size() + table[1]; }\n");
    write("tests/world/phase_test.cpp", "void a() { phase = 4; ::advanced = 2; }\n"
                                        "void b() { queue.push_back(1); }\n"
                                        "void c() { table[2] = 1; counter++; }\n"
                                        "void d() { if (readOnly == 2) {} }\n"
                                        "void e() { someSwitch.set(true); stepped = 2; stepAlias = 3; }\n");
    const Finding finding = scan(root, {});
    EXPECT_EQ(finding.testOnly,
              (std::vector<std::string>{
                  "phase (client/world/phase.h:3): assigned at tests/world/phase_test.cpp:1, never under client/",
                  "queue (client/world/phase.h:5): assigned at tests/world/phase_test.cpp:2, never under client/",
                  "table (client/world/phase.h:6): assigned at tests/world/phase_test.cpp:3, never under client/",
                  "counter (client/world/phase.h:10): assigned at tests/world/phase_test.cpp:3, never under "
                  "client/"}));
}

TEST_F(TestOnlyWriteScan, EachFormOfAWriteInTheClientCounts)
{
    struct Row {
        const char* write;
    };
    const std::vector<Row> rows = {
        {"value = 1;"},        {"value += 2;"},          {"value <<= 1;"},          {"value++;"},
        {"--value;"},          {"ns::value = 3;"},       {"++ns::value;"},          {"value[2] = 1;"},
        {"value.x = 1;"},      {"value->y.z[1] |= 4;"},  {"value.push_back(1);"},   {"value.clear();"},
        {"value\n    = 5;"},   {"fill(&value);"},        {"int* p = &value;"},      {"int& alias = value;"},
        {"std::swap(value, other);"}, {"memset(&value, 0, 4);"}, {"value.store(1);"},
        {"for (auto& x : value) x = 1;"}, {"inline int& other = value;"},
        {"int& target = pick ? other : value;"}, {"int& target = pick ? value : other;"}};
    for (const Row& row : rows) {
        fs::remove_all(root);
        write("client/a.h", "inline int value = 0;\n");
        write("client/a.cpp", std::string("void f() {\n    ") + row.write + "\n}\n");
        write("tests/a_test.cpp", "void t() { value = 9; }\n");
        EXPECT_TRUE(scan(root, {}).testOnly.empty()) << row.write;
    }
    const std::vector<Row> reads = {{"if (value == 1) {}"}, {"g(value != 2);"}, {"int x = value;"},
                                    {"g(value <= 3, value >= 4);"}, {"g(x == value, x <= value);"},
                                    {"g(\"value = 1\");"},  {"// value = 1;"},  {"x.value = 1;"},
                                    {"for (const auto& x : value) g(x);"},
                                    {"const int& shown = pick ? value : other;"}, {"g(pick ? value : 0);"}};
    for (const Row& row : reads) {
        fs::remove_all(root);
        write("client/a.h", "inline int value = 0;\n");
        write("client/a.cpp", std::string("void f() {\n    ") + row.write + "\n}\n");
        write("tests/a_test.cpp", "void t() { value = 9; }\n");
        const bool named = scan(root, {}).testOnly.size() == 1;
        // A member of the same name is written as if it were the value: the
        // scan errs on the quiet side there.
        EXPECT_EQ(named, std::string(row.write) != "x.value = 1;") << row.write;
    }
}

TEST_F(TestOnlyWriteScan, AnExceptionExcusesItsValueAndAStaleOneFails)
{
    write("client/a.h", "inline bool recorder = false;\ninline int wired = 0;\n");
    write("client/a.cpp", "void f() { wired = 1; }\n");
    write("tests/a_test.cpp", "void t() { recorder = true; wired = 2; }\n");
    const Finding finding =
        scan(root, {{"recorder", "a test recorder"}, {"wired", "no longer test-only"}, {"gone", "removed"}});
    EXPECT_TRUE(finding.testOnly.empty());
    EXPECT_EQ(finding.staleExceptions, (std::vector<std::string>{"wired", "gone"}));
}

} // namespace
} // namespace test_only_writes
