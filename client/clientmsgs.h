#pragma once
// The outgoing game messages that the game tick sends. The connection's
// outgoing queue takes them; until it exists they are dropped.

#include <cstdint>

// The generic client message: kind and three values.
void out_client_misc(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c);
// A text command segment ("#SCAN", "#GO#", "$goto ...").
void out_input(const char* text);
// The logon text again, with the values the first logon sent.
void out_logon_again();
