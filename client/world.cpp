/*
 * Keeps update_bullets as a world step that only reports its name to WorldTrace.
 */
#include "client/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void trace(const char* name)
{
    if (WorldTrace::call)
        WorldTrace::call(name);
}

} // namespace

void update_bullets(float) { trace("update_bullets"); }
