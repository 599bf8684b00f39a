#pragma once
// The item and ship description tables.

#include <string>

// Loads the tables at start-up (start-up form: nothing to load yet).
void loadDescriptionTables();

// The description of an action by its capitalised name; "?" + key + "?"
// while the tables hold none.
std::string getActionDescription(const std::string& key);
