#pragma once
// Connects the asset loader (a lower layer) with the drawing code: the
// loading screen draws the splash and the bitmap-font texts into the game
// window and presents it, and the render images' painters draw into their
// textures through the drawing primitives. Program main installs it before
// the assets load; installing again changes nothing.

void installAssetDrawing();
