#include "client/chat/level_table.h"

void loadLevelTable() {}
