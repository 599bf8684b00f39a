#include "client/stretch/window_dependents.h"

// Stand-in: the star field, the background parallax and the post-processing
// targets will be made for the window's size; nothing is made yet.
void make_stars() {}
void setup_bsp() {}
void setupPostProcessing(int, int) {}
