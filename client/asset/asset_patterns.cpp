#include "client/asset/asset_patterns.h"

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

} // namespace CVAClient::AssetPatterns
