/*
 * Matches whole file names against patterns compiled before main runs and splits a matching name
 * into its parts. A caller takes a pattern from one of the accessors and passes it to
 * matchNumbered, which reads three groups, or to matchNamed, which reads two. Both write their
 * output parameters only when they return true.
 */
#include "client/asset/asset_patterns.h"

#include <cstddef>
#include <limits>
#include <regex>

namespace CVAClient::AssetPatterns {

class Pattern {
public:
    explicit Pattern(const char* text) : regex(text, std::regex::ECMAScript) {}
    std::regex regex;
};

namespace {

const Pattern collectionRegex("^([a-zA-Z_]+)([0-9]+)\\.([a-z]{3,4})$");
const Pattern collectionStripRegex("^([a-zA-Z_]+)([0-9]+)_strip\\.([a-z]{3,4})$");
const Pattern hullsRegex("^(bigcrawl|crawl|hull)([0-9]+)\\.([a-z]{3,4})$");
// The name group takes digits and underscores too, so "tree12_strip.png" matches here with the
// name "tree12" as well as matching collectionStripRegex.
const Pattern tilesetRegex("^([a-zA-Z0-9_]+)_strip\\.([a-z]{3,4})$");
const Pattern musicRegex("^(.*)\\.([a-z123]{2,4})$");

// No directory entry's name is longer. The pattern matcher recurses once
// per character: a text some 30,000 bytes long would exhaust the stack, so
// nothing longer than a file name is matched.
constexpr std::size_t longestFileName = 255;

} // namespace

const Pattern& collection() { return collectionRegex; }
const Pattern& collectionStrip() { return collectionStripRegex; }
const Pattern& hulls() { return hullsRegex; }
const Pattern& tileset() { return tilesetRegex; }
const Pattern& music() { return musicRegex; }

bool matchNumbered(const std::string& name, const Pattern& pattern, std::string& number, std::string& extension,
                   std::uint32_t& key)
{
    std::smatch match;
    if (name.size() > longestFileName || !std::regex_match(name, match, pattern.regex) || match[2].str() == "0")
        return false;
    std::uint64_t value = 0;
    for (char digit : match[2].str()) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        // Tested after each digit, so value is below 2^32 before the next multiplication and the
        // 64-bit sum cannot overflow, however many digits follow.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    number = match[2].str();
    extension = match[3].str();
    // "12" gives key 11.
    key = static_cast<std::uint32_t>(value) - 1;
    return true;
}

bool matchNamed(const std::string& fileName, const Pattern& pattern, std::string& name, std::string& extension)
{
    std::smatch match;
    if (fileName.size() > longestFileName || !std::regex_match(fileName, match, pattern.regex))
        return false;
    name = match[1].str();
    extension = match[2].str();
    return true;
}

} // namespace CVAClient::AssetPatterns
