#pragma once
// The level table of the level chat command, read from "LevelData.tsv" in the
// Data folder.

// Stand-in: will read "LevelData.tsv" into the table the level command reads;
// reads nothing yet, as no command uses the table.
void loadLevelTable();
