/*
 * Both handlers ignore their arguments, and target_key reports every key as unhandled.
 */
#include "client/keyboard_commands.h"

void shift_key_command(std::int32_t) {}

std::int32_t target_key(std::int32_t, bool) { return 0; }
