#include "client/asset/asset_patterns.h"

#include <limits>

namespace CVAClient::AssetPatterns {

namespace {

const std::regex collectionRegex("^([a-zA-Z_]+)([0-9]+)\\.([a-z]{3,4})$", std::regex::ECMAScript);
const std::regex collectionStripRegex("^([a-zA-Z_]+)([0-9]+)_strip\\.([a-z]{3,4})$", std::regex::ECMAScript);
const std::regex hullsRegex("^(bigcrawl|crawl|hull)([0-9]+)\\.([a-z]{3,4})$", std::regex::ECMAScript);
const std::regex tilesetRegex("^([a-zA-Z0-9_]+)_strip\\.([a-z]{3,4})$", std::regex::ECMAScript);
const std::regex musicRegex("^(.*)\\.([a-z123]{2,4})$", std::regex::ECMAScript);

} // namespace

const std::regex& collection() { return collectionRegex; }
const std::regex& collectionStrip() { return collectionStripRegex; }
const std::regex& hulls() { return hullsRegex; }
const std::regex& tileset() { return tilesetRegex; }
const std::regex& music() { return musicRegex; }

bool matchNumbered(const std::string& name, const std::regex& pattern, std::string& number, std::string& extension,
                   std::uint32_t& key)
{
    std::smatch match;
    if (!std::regex_match(name, match, pattern) || match[2].str() == "0")
        return false;
    std::uint64_t value = 0;
    for (char digit : match[2].str()) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    number = match[2].str();
    extension = match[3].str();
    key = static_cast<std::uint32_t>(value) - 1;
    return true;
}

} // namespace CVAClient::AssetPatterns
