#pragma once
// The level table of the level chat command, read from "LevelData.tsv" in the
// Data folder.

// Loads the table; the level command is not built yet, so nothing reads it.
void loadLevelTable();
