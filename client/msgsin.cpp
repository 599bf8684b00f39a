/*
 * drain_segments has an empty body, so calling it changes nothing.
 */
#include "client/msgsin.h"

void drain_segments() {}
