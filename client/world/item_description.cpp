#include "client/world/item_description.h"

#include "client/folders/working_directories.h"
#include "client/legacyui/text_helpers.h"
#include "client/runtime/log.h"
#include "trellum/directory.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace {

const char* const noDescription = "No description available.";
const char* const whiteSpace = " \t\n\r\f\v";
const char* const namePrefix = "ItemDesc.";
const char* const nameSuffix = ".tsv";

struct DescriptionState {
    std::string folder;
    std::map<std::int32_t, std::string> texts;
};

DescriptionState& state()
{
    static DescriptionState descriptions;
    return descriptions;
}

// The text without the white space around it.
std::string_view trimmed(std::string_view text, std::string_view cut = whiteSpace)
{
    const std::size_t first = text.find_first_not_of(cut);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(cut) - first + 1);
}

// An optional sign, then one or more digits up to the first other
// character, after the white space around the text is cut. No digits, or a
// number beyond 32 bits, gives nothing.
std::optional<std::int32_t> readId(std::string_view field)
{
    const std::string_view text = trimmed(field);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > limit)
            return std::nullopt;
    }
    if (at == firstDigit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string expandEscapes(const std::string& text)
{
    static const std::vector<std::string> searches = {"\\0", "\\n", "\\r", "\\t"};
    static const std::vector<std::string> replacements = {" ", "\n", "\r", "\t"};
    if (text.find('\\') == std::string::npos)
        return text;
    return Trellum::replaceAllList(searches, replacements, text);
}

bool isReference(const std::string& text)
{
    return text.size() >= 1 && text.front() == '!' && text.back() == '!';
}

// The trimmed text stored for an id, or nothing.
const std::string* storedText(std::int32_t id)
{
    const auto& texts = state().texts;
    const auto found = texts.find(id);
    return found == texts.end() ? nullptr : &found->second;
}

std::string templateContent(int file)
{
    std::string content = "; <- This is a comment line, a line must begin with ; to recognize it as a comment.\r\n"
                          "; Empty lines will be ignored. Make sure a data line always begins with a number.\r\n"
                          "; This here is a \"tsv\" (tab separated values) file for item descriptions.\r\n"
                          "; It will define text descriptions for items you can watch using the item info window.\r\n"
                          "; The used format and value ordering is very simple: \"Item ID\" [TAB] \"Description "
                          "text\" [NEWLINE]\r\n"
                          "; The file must use windows line endings (\\r\\n).\r\n"
                          "; Use \"!#!\" to reference to description text from another item. # = Item ID.\r\n"
                          "; The item with ID 0 is used for default description text.\r\n"
                          "\r\n";
    content.reserve(content.size() + 1000 * 12);
    for (int id = file * 1000; id < file * 1000 + 1000; ++id) {
        content += std::to_string(id);
        content += id == 0 ? "\tNo description available.\r\n" : "\t!0!\r\n";
    }
    return content;
}

} // namespace

namespace ItemDescription {

void Load()
{
    CVAClient::Log::Profiler profiler("ItemDescription Load");
    if (state().folder.empty())
        state().folder = getProgramWorkingDirectory() + "/Data";
    const std::vector<std::string> files = ListFiles();
    if (files.empty()) {
        Generate();
        return;
    }
    for (const std::string& path : files)
        ParseFile(path);
}

std::vector<std::string> ListFiles()
{
    CVAClient::Log::Profiler profiler("ItemDescription ListFiles");
    std::vector<std::string> paths;
    const std::string& folder = state().folder;
    for (Trellum::FileEntry* entry : Trellum::listDirectory(folder)) {
        const std::string& name = entry->name;
        if (entry->isFile != 0 && name.starts_with(namePrefix) && name.ends_with(nameSuffix))
            paths.push_back(folder + "/" + name);
        delete entry;
    }
    return paths;
}

void ParseFile(const std::string& path)
{
    const std::string& folder = state().folder;
    const std::string shown =
        path.starts_with(folder + "/") ? path.substr(folder.size() + 1) : path;
    CVAClient::Log::Profiler profiler("ItemDescription ParseFile '%s'", shown.c_str());
    auto& texts = state().texts;
    for (const auto& row : readTsvFile(path)) {
        if (row.size() != 2)
            continue;
        const std::optional<std::int32_t> id = readId(row[0]);
        if (!id)
            continue;
        texts.try_emplace(*id, trimmed(row[1]));
    }
}

void Generate()
{
    CVAClient::Log::Profiler profiler("ItemDescription Generate");
    for (int file = 0; file < 10; ++file) {
        const std::string path = state().folder + "/" + namePrefix + std::to_string(file) + nameSuffix;
        // A file a player may have edited is never replaced; a failed write
        // leaves the table empty for this run, as no file does. The templates
        // are written when the listing took no file, yet one of these names
        // can still be there (a link or a folder the listing does not count):
        // writing over it lost what the player had put there.
        if (Trellum::fileExists(path) || Trellum::directoryExists(path))
            continue;
        Trellum::writeFile(path, templateContent(file));
    }
}

std::string Get(std::int32_t id, bool resolve, bool expand)
{
    // References are followed in a loop, not by recursion, so a long chain
    // in a file cannot exhaust the stack; each id followed gets its own
    // profiling block, and the blocks end last-made first, each inside the
    // block of the id that referred to it. A chain that comes back to an id
    // on it ends with the default text.
    struct Blocks : std::deque<CVAClient::Log::Profiler> {
        ~Blocks()
        {
            while (!empty())
                pop_back();
        }
    } blocks;
    blocks.emplace_back("ItemDescription Get #%d", id);
    const std::string* stored = storedText(id);
    if (stored == nullptr)
        return noDescription;
    std::string text(trimmed(*stored));
    if (resolve && isReference(text)) {
        std::unordered_set<std::int32_t> chain{id};
        while (isReference(text)) {
            const std::optional<std::int32_t> target = readId(trimmed(text, " \t\n\r\f\v!"));
            if (!target || !chain.insert(*target).second)
                return noDescription;
            blocks.emplace_back("ItemDescription Get #%d", *target);
            stored = storedText(*target);
            if (stored == nullptr)
                return noDescription;
            text = trimmed(*stored);
        }
        // A resolved text comes back with its escapes expanded; expanding
        // again changes nothing.
        expand = true;
    }
    if (expand)
        text = expandEscapes(text);
    return text;
}

bool Has(std::int32_t id) { return state().texts.contains(id); }

void Reset() { state() = DescriptionState{}; }

} // namespace ItemDescription
