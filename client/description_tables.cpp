#include "client/description_tables.h"

void loadDescriptionTables() {}

std::string getActionDescription(const std::string& key) { return "?" + key + "?"; }
