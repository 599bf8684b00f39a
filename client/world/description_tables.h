#pragma once
// The help texts of actions, skills and stats: "ActionDesc.tsv",
// "SkillDesc.tsv" and "StatDesc.tsv" in the program folder's "Data", one key
// and one text per line, separated by a tab. Read once per process.

#include <string>
#include <unordered_map>

// Key to text, both exactly as the file writes them.
using DescriptionTable = std::unordered_map<std::string, std::string>;

// Loads the three tables, action, skill and stat, the first time it runs;
// later calls read nothing.
void loadDescriptionTables();
// Adds the rows of exactly two fields of one file in the program folder's
// "Data" to the table; of two rows with one key the first stays. A missing
// or unreadable file adds nothing.
void loadDescriptionTable(const std::string& fileName, DescriptionTable& table);

// The text for a key, each backslash-n of it turned into a line feed;
// "?" + key + "?" for a key the table lacks.
std::string getActionDescription(const std::string& key);
std::string getSkillDescription(const std::string& key);
std::string getStatDescription(const std::string& key);

// Enters an action's text, replacing one of that key (tests of the widgets
// that show it).
void setActionDescriptionForTesting(const std::string& key, std::string text);
// Empties the three tables and forgets that they were loaded, as a new
// process starts (tests and fuzzing).
void resetDescriptionTablesForTesting();
