/*
 * Answers every stat name with an empty string, whatever is asked.
 */
#include "client/stat_descriptions.h"

std::string getStatDescription(const std::string&) { return {}; }
