#include "client/stretch/window_dependents.h"

// Nothing depends on the window's size here yet.
void make_stars() {}
void setup_bsp() {}
void setupPostProcessing(int, int) {}
void resizeParticleArea(int, int) {}
