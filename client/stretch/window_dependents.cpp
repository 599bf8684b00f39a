#include "client/stretch/window_dependents.h"

// Stand-in: the particle engine will cover the window's size; nothing
// changes yet.
void resizeParticleArea(int, int) {}
