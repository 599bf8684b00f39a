#pragma once
// What the game window sets up again at every size change, for the drawing
// pieces that depend on the window's size: the star field (stretch_ship.h),
// the space background's tile matrix (setup_bsp, space_background.h), the
// post-processing textures (setupPostProcessing, post_processing.h) and the
// particle engine's covered area.

#include "client/stretch/post_processing.h"
#include "client/stretch/space_background.h"

// Re-creates the star field for the current window size.
void make_stars();
// The particle engine covers w x h pixels (its shaders' size uniforms too).
void resizeParticleArea(int width, int height);
