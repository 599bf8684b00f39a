/*
 * Fills a string table, then compares what iterating it yields, what its lookups return and what
 * its hash gives for fixed texts. The key order belongs to the table and not to the caller, so the
 * tests insert in another order and compare the whole key list. Lookups return a pointer that is
 * null for a missing key.
 */
#include "trellum/parameter_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> keys(const Trellum::ParameterTable& table)
{
    std::vector<std::string> result;
    for (const auto& entry : table)
        result.push_back(entry.first);
    return result;
}

} // namespace

TEST(TrellumParameterTable, UpdateQueryKeysComeInTheServersOrder)
{
    Trellum::ParameterTable table;
    table.set("action", "version");
    table.set("get", "update");
    table.set("token", "t");
    table.set("version", "12");
    // The keys went in as action, get, token, version, so a table that kept insertion order would
    // fail here.
    EXPECT_EQ(keys(table), (std::vector<std::string>{"version", "get", "action", "token"}));
    table.set("mode", "size");
    EXPECT_EQ(keys(table), (std::vector<std::string>{"version", "get", "action", "mode", "token"}));

    // Setting a key again replaces its value in place.
    table.set("action", "archive");
    table.set("version", "7");
    EXPECT_EQ(keys(table), (std::vector<std::string>{"version", "get", "action", "mode", "token"}));
    ASSERT_NE(table.find("action"), nullptr);
    EXPECT_EQ(*table.find("action"), "archive");
    EXPECT_EQ(*table.find("version"), "7");
    EXPECT_EQ(table.find("missing"), nullptr);
    EXPECT_EQ(table.size(), 5u);
}

TEST(TrellumParameterTable, HashIsFnv1a)
{
    // With no byte to mix in, FNV-1a returns its 32-bit offset basis, which pins the start value.
    EXPECT_EQ(Trellum::ParameterTable::hash(""), 2166136261u);
    EXPECT_EQ(Trellum::ParameterTable::hash("a"), 0xE40C292Cu);
    EXPECT_EQ(Trellum::ParameterTable::hash("foobar"), 0xBF9CF968u);
}

TEST(TrellumParameterTable, ManyKeysStayUniqueAndCopiesKeepTheOrder)
{
    Trellum::ParameterTable table;
    for (int i = 0; i < 40; ++i)
        table.set("k" + std::to_string(i), std::to_string(i));
    for (int i = 0; i < 40; ++i)
        table.set("k" + std::to_string(i), "v" + std::to_string(i));
    // Eighty calls of set on forty distinct keys must leave forty entries.
    EXPECT_EQ(table.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const std::string* value = table.find("k" + std::to_string(i));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, "v" + std::to_string(i));
    }
    const Trellum::ParameterTable copy = table;
    EXPECT_EQ(keys(copy), keys(table));
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("k1"), nullptr);
}
