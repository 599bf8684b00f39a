#include "client/description_tables.h"

void loadDescriptionTables() {}
