#pragma once
// The item and ship description tables.

// Loads the tables at start-up (start-up form: nothing to load yet).
void loadDescriptionTables();
