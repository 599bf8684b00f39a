#include "client/stretch/window_dependents.h"

// Stand-in: the background parallax will be made for the window's size;
// nothing is made yet.
void setup_bsp() {}
void resizeParticleArea(int, int) {}
