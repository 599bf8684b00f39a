#pragma once
// The definition-file reader of the older game code.

#include <string>

// Reads a definition file: every line beginning with "#" is split at tabs
// and acted on by its keyword ("#DEF_LAUNCH", "#DEF_ACTION_LOC",
// "#DEF_ITEM", "#DEF_RES_FILE" reading a bare-named file beside this one,
// at most 8 deep and never one already being read). A byte outside tab and
// 32..122 (146 reads as 96) ends the file with a warning. The file is opened
// with open_data_file, so a missing one is created empty. Nothing in the
// client calls it.
void read_definition_file(const std::string& path);
