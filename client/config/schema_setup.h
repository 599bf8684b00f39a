#pragma once
// Steps that the settings schema runs while it is created, before main.
// Not for other callers.

namespace CVAClient::Configurator {

// Builds the live action-key table with its default codes and creates the
// 54 "keys" settings in action-id order. Does nothing when they exist.
void buildKeyBindings();

// Creates the (empty) tables of the settings made at run time.
void createDynamicGroupTables();

} // namespace CVAClient::Configurator
