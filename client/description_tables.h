#pragma once
// The item and ship description tables.

#include <string>

// Stand-in: will load the action, skill and stat description tables at
// start-up; loads nothing yet, so only what setActionDescription entered is
// known.
void loadDescriptionTables();

// The description of an action by its capitalised name; "?" + key + "?"
// while the tables hold none for it.
std::string getActionDescription(const std::string& key);
// Enters an action's description (the table loader; tests).
void setActionDescription(const std::string& key, std::string text);
