/*
 * These three functions have empty bodies, so calling them does nothing.
 */
#include "client/clientmsgs.h"

void out_client_misc(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void out_input(const char*) {}

void out_logon_again() {}
